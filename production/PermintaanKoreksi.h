#pragma once

#include "documents/DocumentForm.h"

#include <QStringList>

class QPushButton;

// "799. Koreksi Dalam Proses" and "799. Koreksi Hasil Proses": corrections of the soft-cone
// department's positions at "10-00000". One window class serves both menu entries; the mode the
// entry hands over is fixed for the life of the window:
//   "DALAM_PROSES"  raw yarn in process, in kilograms and bales of 181.44 kg (the bales follow
//                   the kilograms typed);
//   "HASIL_PROSES"  wound soft cones on hand (what "794" hands over), in kilograms and pieces.
// The header's kind (NO_RESEP) says whether the lines add to the position ("_IN") or take from
// it ("_OUT"); a line may not take more than the position it copied at the pick. Posting moves the
// corrections in the ledger, where the availability lookups of "791" and "794" count them. Only
// one 799 window is open at a time (the menu's rule).
class TPermintaanKoreksiFrm : public DocumentForm {
    Q_OBJECT
public:
    explicit TPermintaanKoreksiFrm(const QString& mode, QWidget* parent = nullptr);

    static const QString DalamProses; // "DALAM_PROSES"
    static const QString HasilProses; // "HASIL_PROSES"

    const QString& mode() const { return m_mode; }
    bool dalamProses() const { return m_mode == DalamProses; }

    // The positions of the mode at the document's date.
    DataSet* QItem = nullptr;
    // "&Print Mitra": the partner copy.
    QPushButton* BtnPrintMitra = nullptr;
    void printMitra();

private:
    static DocumentDef define(const QString& mode);
    QString m_mode;
};

// "804. Koreksi" (dyeing) and "807. Koreksi" (drying): signed corrections of a position by item,
// colour and batch. The kind decides the position corrected: "KOREKSI1" the dyeing process place
// "21-10000", "KOREKSI3" the drying process place "22-10000", any other the position picked.
class TPermintaanKoreksiCelupFrm : public DocumentForm {
    Q_OBJECT
public:
    explicit TPermintaanKoreksiCelupFrm(QWidget* parent = nullptr);

    // The positions of the department (korvan_db3.vlook_koreksi_hsl_celup_kering).
    DataSet* QItem = nullptr;

private:
    static DocumentDef define();
};

// The figures of a correction line, apart from the windows.
namespace KoreksiRules {

inline constexpr double KgPerBall = 181.44;

// The kinds each mode offers, the first the default of a new header.
QStringList kinds(const QString& mode);
// +1 for a kind of `mode` that adds ("_IN"), -1 for one that takes ("_OUT"), 0 for any other.
int direction(const QString& mode, const QString& kind);
// Bales of `kg` (unrounded; 0 for 0).
double bales(double kg);
// An "_OUT" correction of `kg` / `pcs` is more than the position `stockKg` / `stockPcs`
// copied at the pick. In process the kilograms decide (the bales are the same figure rounded on
// one side only); on hand both.
bool exceedsStock(const QString& mode, double kg, double pcs, double stockKg, double stockPcs);
// The position corrected by a dyeing/drying line of `kind` picked at `picked`.
QString correctedPlace(const QString& kind, const QString& picked);

} // namespace KoreksiRules
