#pragma once

#include "documents/DocumentDef.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace report {
struct BrowseColumn;
class BrowseReport;
} // namespace report

// The display formats of the document windows, by name: a window says what a column holds, the
// format follows.
namespace DocFormat {
inline const QString Kg = QStringLiteral("#,0.0000;-#,0.0000;-"); // stock kilograms
inline const QString Kg2 = QStringLiteral("#,0.00;-#,0.00;-");    // kilograms, 2 decimals
inline const QString Pcs = QStringLiteral("#,0;-#,0;-");          // pieces, crates
inline const QString Rasio = QStringLiteral("#,0.0000");          // kilograms per piece
inline const QString Eff = QStringLiteral("0.0,0 %");             // efficiency
inline const QString Persen = QStringLiteral("#,0.00;-#,0.00");   // a deviation in percent
inline const QString Kps = QStringLiteral("#,0.00");              // machine capacity
inline const QString Count = QStringLiteral("#,#");               // spindles, machines
inline const QString Date = QStringLiteral("dd/mm/yyyy");
inline const QString DateTime = QStringLiteral("dd/mm/yyyy hh:nn");
// On paper.
inline const QString ListQty = QStringLiteral("#,##0.##;(#,##0.##)"); // list report quantities
inline const QString NoteKg = QStringLiteral("0.0,0;(0.0,0);-");      // note kilograms
inline const QString NotePcs = QStringLiteral("#,0;-#,0");            // note pieces
inline const QString NoteDate = QStringLiteral("dd mmm yyyy");
} // namespace DocFormat

// The pieces the document windows repeat: header fields, line checks with their texts, the
// quantity pair by ratio, the list report.
namespace DocumentBlocks {

// --- header fields ---------------------------------------------------------------------------
HeaderField choice(const QString& field, const QString& caption, const QStringList& choices);
HeaderField number(const QString& field, const QString& caption, const QString& format,
                   const QString& suffix = QString());
// "Shift" 0 to 4 and "Grup" A to G, as choices.
QList<HeaderField> shiftAndGroup();

// --- grid columns ------------------------------------------------------------------------------
// A column: field, title, group, width in characters, display format.
DocumentColumn column(const QString& field, const QString& title, const QString& group = QString(),
                      int chars = 0, const QString& format = QString());

// --- line checks -------------------------------------------------------------------------------
// Refuses with `message` when `refused` says so.
DocumentCheck refuse(const QString& id, const QString& message,
                     std::function<bool(const DataSet& line)> refused);
// "<LABEL> harus diisi !" when the field is empty.
DocumentCheck required(const QString& field, const QString& label);
// "<LABEL> harus diisi !" unless the field is above zero.
DocumentCheck requiredPositive(const QString& field, const QString& label);
// "<LABEL> tidak boleh minus !" when the field is below zero (a header or a line check).
DocumentCheck notNegative(const QString& field, const QString& label);
// The stock shown for the line is already below zero: "QTY STOK MINUS, ANDA TIDAK BISA ENTRY
// !!!", the quantities `cleared` go to 0 and the save stops.
DocumentCheck stockNotNegative(const QString& stock, const QStringList& cleared);
// More than the stock shown: "QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!", the
// quantities `cleared` go to 0 to be entered again; the save goes on (and stops at the check
// that asks for a quantity).
DocumentCheck notMoreThanStock(const QString& quantity, const QString& stock,
                               const QStringList& cleared);
// The item is already on the document (a saved line with the same `KD_ITEM` in the window's line
// table; a saved line counts itself): "Kode Item SUDAH DI-PILIH, ...".
DocumentCheck duplicateItem();
QString duplicateItemText();
// The quantity pair: `target` := `quantity` x `ratio` (to 4 decimals).
DocumentCheck quantityByRatio(const QString& id, const QString& target, const QString& quantity,
                              const QString& ratio);
// Pieces from kilograms: with a ratio above zero `pieces` := `kg` / `ratio`; without one "CEK
// RASIO MASTER !" (information) and the line is saved with the pieces as they are.
DocumentCheck piecesFromRatio(const QString& id, const QString& pieces, const QString& kg,
                              const QString& ratio);

// `quantity` x `ratio` to 4 decimals (the precision of every stock figure, so that no
// floating-point dust reaches the ledger); nothing without a quantity.
double byRatio(double quantity, double ratio);

// --- printouts ---------------------------------------------------------------------------------
// The printed note's lines (bound with :ibukti) with the colour's name as WARNA: from the
// colour table, or the old one for colours only it knows.
QString noteLinesWithColour();

// --- the list report (the browse tab's "&Print") ----------------------------------------------
std::function<void(report::BrowseReport&)> listReport(QList<report::BrowseColumn> columns,
                                                      int signatures = 3);

} // namespace DocumentBlocks
