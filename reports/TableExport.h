#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

class QAbstractItemModel;
class QTableView;
class QWidget;

namespace report {

struct ExportColumn {
    QString field;  // model column name
    QString title;  // column title
    QString format; // display format for the HTML text; empty = the model's display text
};

// The cells to export: numbers stay numbers, everything else is text.
struct ExportTable {
    QString title;
    QString subtitle;     // HTML: the small line under the title (period, item name)
    int subtitleSize = 1; // HTML font size of that line
    QList<ExportColumn> columns;
    QList<QVariantList> rows;
    // The text each cell shows on the screen (HTML writes it); a missing text is made from the
    // value and the column's format.
    QList<QStringList> shown;
    // One cell per column; empty = no footer row. Footer texts that read as numbers in the
    // program's locale ("1.234,50") go into SYLK as numbers.
    QVariantList footer;
    bool recordNumbers = true; // each row preceded by its record number
    bool titles = true;        // title, column titles and footer row
};

// The columns a table view shows, in the order it shows them.
QList<ExportColumn> visibleColumns(const QTableView& view);

// All rows of the model under the given columns, values and shown texts.
ExportTable tableFromModel(const QAbstractItemModel& model, const QList<ExportColumn>& columns);

// A SYLK spreadsheet: "ID;P", column widths fitted to the content, one "C;Y;X;K" record per cell
// (numbers bare, text in double quotes with ";" doubled), "E" at the end. Windows-1252 bytes.
QByteArray toSylk(const ExportTable& table);

// An HTML page with the table; every text from the data is escaped.
QString toHtml(const ExportTable& table);

enum class ExportFormat { Sylk, Html };

// "&Export" of a list window.
struct ExportRequest {
    ExportFormat format = ExportFormat::Sylk;
    const QAbstractItemModel* model = nullptr; // nullptr while the list is not open
    QList<ExportColumn> columns;
    QString title;
    QString subtitle;
    int subtitleSize = 1;
    QVariantList footer;
    bool titles = true;    // false: only the numbered rows
    QString fileName;      // proposed name, extension included; cleaned before use
    QString filter;        // default "Excel files (*.XLK)" / "HTML File (*.html)"
    QString defaultSuffix; // default "XLK" / "html"
    // After success ask "Ekspor Data Sukses, Lihat Hasil ?" and open the file on Yes, instead
    // of "Simpan Sukses !".
    bool askToOpen = false;
    QString failureText; // default "Simpan Gagal !" ("Ekspor Data Gagal !" for HTML with the question)
};

// Asks for the file, writes it and tells the outcome. "Tabel belum di-OPEN !" when there is no
// open list. Returns true when the file was written.
bool exportTable(QWidget* parent, const ExportRequest& request);

// header + " " + from + " sd " + to + extension, the name the list windows propose.
QString periodFileName(const QString& header, const QString& from, const QString& to,
                       const QString& extension);

} // namespace report
