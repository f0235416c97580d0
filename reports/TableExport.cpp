/*
 * Exports the rows of an item model to a SYLK spreadsheet file or to an HTML table. visibleColumns
 * reads the export columns off a table view in on-screen order. tableFromModel turns each model
 * row into raw cell values and display texts, and toSylk or toHtml serialises that ExportTable.
 * exportTable ties these together: it asks for a file name, builds the table, writes the bytes
 * through QSaveFile and tells the user the outcome.
 */
#include "reports/TableExport.h"

#include "data/Messages.h"
#include "reports/FileDialogs.h"
#include "reports/ReportEngine.h"
#include "reports/ValueFormat.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QHeaderView>
#include <QLocale>
#include <QSaveFile>
#include <QTableView>

#include <algorithm>

namespace report {

namespace {

// Fields are matched case-insensitively, first against every header's FieldNameRole and only then
// against the shown titles, so a field name wins over a title that happens to be equal to it; -1
// means not found.
int findColumn(const QAbstractItemModel& model, const QString& field) {
    for (const int role : {FieldNameRole, int(Qt::DisplayRole)})
        for (int c = 0; c < model.columnCount(); ++c)
            if (model.headerData(c, Qt::Horizontal, role)
                    .toString()
                    .compare(field, Qt::CaseInsensitive) == 0)
                return c;
    return -1;
}

QString shownText(const QAbstractItemModel& model, int row, int column,
                  const ExportColumn& spec) {
    // A column that was not found gives an empty text in every row.
    if (column < 0)
        return QString();
    const QModelIndex index = model.index(row, column);
    // With a format, the edit value is formatted; otherwise the model's display text is used, and
    // display values that are not strings, such as numbers, go through formatValue with no format.
    if (!spec.format.isEmpty())
        return formatValue(model.data(index, Qt::EditRole), spec.format);
    const QVariant shown = model.data(index, Qt::DisplayRole);
    return shown.typeId() == QMetaType::QString ? shown.toString() : formatValue(shown, QString());
}

// Picks what the spreadsheet cell holds: numbers as doubles, dates as text, numeric strings as
// doubles when the column has a format, and anything else as its display text.
QVariant cellValue(const QAbstractItemModel& model, int row, int column,
                   const ExportColumn& spec) {
    if (column < 0)
        return QString();
    const QModelIndex index = model.index(row, column);
    const QVariant raw = model.data(index, Qt::EditRole);
    if (isNumeric(raw))
        return raw.toDouble();
    const int type = raw.typeId();
    // Dates become text, in the column's format or as the model displays them.
    if (type == QMetaType::QDate || type == QMetaType::QDateTime)
        return spec.format.isEmpty() ? model.data(index, Qt::DisplayRole).toString()
                                     : formatValue(raw, spec.format);
    if (type == QMetaType::QString && !spec.format.isEmpty()) {
        // Exact numerics may come as text; a numeric display format says they are numbers.
        bool ok = false;
        // For example "1250.50" becomes 1250.5, while "A-12" fails and falls through to the
        // display text.
        const double d = raw.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    const QVariant shown = model.data(index, Qt::DisplayRole);
    // When the display role gives nothing, the text of the edit value is used.
    return (shown.isValid() ? shown : raw).toString();
}

// Numbers are formatted with the column's format and anything else is its plain string; this sizes
// SYLK columns and fills HTML cells that have no shown text.
QString cellText(const QVariant& v, const QString& format) {
    if (!isNumeric(v))
        return v.toString();
    return formatValue(v, format);
}

// Up to 15 significant digits in 'g' form: 1250.5 stays 1250.5 and 1e20 is written as 1e+20.
QByteArray sylkNumber(double v) { return QByteArray::number(v, 'g', 15); }

// Grid footers hold the sums as the grid shows them; the spreadsheet gets the numbers.
QVariant footerValue(const QVariant& v) {
    if (v.typeId() != QMetaType::QString)
        return v;
    bool ok = false;
    // Parses with the default locale, so under a locale with a decimal comma "1.250,50" becomes
    // 1250.5; a text that is not a number stays text.
    const double d = QLocale().toDouble(v.toString().trimmed(), &ok);
    return ok ? QVariant(d) : v;
}

// Text in a SYLK K field: in double quotes, ';' doubled, no line breaks, no control characters.
QByteArray sylkText(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    // Line breaks and tabs become spaces, and other control characters become a null QChar that
    // the next step removes.
    for (const QChar c : text)
        clean += (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
                     ? QChar(QLatin1Char(' '))
                 : c.unicode() < 32 ? QChar()
                                    : c;
    clean.remove(QChar());
    // A single ';' would end the field, so each one is written twice.
    clean.replace(QLatin1Char(';'), QStringLiteral(";;"));
    QByteArray bytes;
    bytes.reserve(clean.size() + 2);
    bytes += '"';
    // Characters up to 255 are written as single Latin-1 bytes and all others as '?'.
    for (const QChar c : clean)
        bytes += c.unicode() < 256 ? char(c.unicode()) : '?';
    bytes += '"';
    return bytes;
}

} // namespace

// Columns come in visual order, as the user may have moved them, with hidden ones left out; each
// gets an empty format.
QList<ExportColumn> visibleColumns(const QTableView& view) {
    QList<ExportColumn> columns;
    const QAbstractItemModel* model = view.model();
    if (!model)
        return columns;
    const QHeaderView* header = view.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (view.isColumnHidden(logical))
            continue;
        QString field = model->headerData(logical, Qt::Horizontal, FieldNameRole).toString();
        const QString title = model->headerData(logical, Qt::Horizontal).toString();
        // Without a field name the title is used, which findColumn then matches against the
        // display header.
        if (field.isEmpty())
            field = title;
        columns << ExportColumn{field, title, QString()};
    }
    return columns;
}

ExportTable tableFromModel(const QAbstractItemModel& model, const QList<ExportColumn>& columns) {
    ExportTable table;
    table.columns = columns;
    QList<int> index;
    // Column positions are looked up once for all rows; -1 gives empty cells.
    for (const ExportColumn& c : columns)
        index << findColumn(model, c.field);
    for (int row = 0; row < model.rowCount(); ++row) {
        QVariantList cells;
        QStringList texts;
        for (int i = 0; i < columns.size(); ++i) {
            cells << cellValue(model, row, index.at(i), columns.at(i));
            texts << shownText(model, row, index.at(i), columns.at(i));
        }
        // rows and shown run in parallel: for each row, the raw values and the texts the grid
        // would show.
        table.rows << cells;
        table.shown << texts;
    }
    return table;
}

QByteArray toSylk(const ExportTable& table) {
    // With record numbers, SYLK column 1 holds the running number and every data column moves one
    // to the right.
    const int offset = table.recordNumbers ? 1 : 0;
    const int columnCount = int(table.columns.size()) + offset;
    // Every column starts at a width of 4 characters.
    QList<int> widths(columnCount, 4);
    QByteArray cells;
    int y = 0;
    // Writes one cell at column x (1-based) of the current row y; invalid, null and empty-text
    // values write nothing and do not widen the column.
    const auto put = [&](int x, const QVariant& v) {
        if (!v.isValid() || v.isNull() || (!isNumeric(v) && v.toString().isEmpty()))
            return;
        // The record-number column (x ≤ offset) has no format; data column x takes the format of
        // columns[x - 1 - offset].
        const QString shown = cellText(v, x > offset ? table.columns.at(x - 1 - offset).format
                                                     : QString());
        // The width grows to the shown text plus 2, never shrinks and stops at 60: a 10-character
        // text widens a 4 to 12, and a 70-character one only to 60.
        widths[x - 1] = std::clamp(int(shown.size()) + 2, widths.at(x - 1), 60);
        // Each cell is one record "C;Y<row>;X<column>;K<value>" ending in CRLF.
        cells += "C;Y" + QByteArray::number(y) + ";X" + QByteArray::number(x) + ";K";
        cells += isNumeric(v) ? sylkNumber(v.toDouble()) : sylkText(v.toString());
        cells += "\r\n";
    };
    if (table.titles) {
        ++y;
        // With titles, row 1 holds the title and row 2 the column titles, so data starts at row 3;
        // without titles it starts at row 1.
        put(1, table.title.isEmpty() ? QVariant() : QVariant(table.title));
        // The title alone must not widen the first column.
        widths[0] = 4;
        ++y;
        for (int i = 0; i < table.columns.size(); ++i)
            put(i + 1 + offset, table.columns.at(i).title);
    }
    for (int r = 0; r < table.rows.size(); ++r) {
        ++y;
        if (table.recordNumbers)
            put(1, r + 1);
        const QVariantList& row = table.rows.at(r);
        for (int i = 0; i < row.size() && i < table.columns.size(); ++i)
            put(i + 1 + offset, row.at(i));
    }
    // The footer row is written only together with the titles, directly below the last data row.
    if (table.titles && !table.footer.isEmpty()) {
        ++y;
        for (int i = 0; i < table.footer.size() && i < table.columns.size(); ++i)
            put(i + 1 + offset, footerValue(table.footer.at(i)));
    }
    // The widths are known only after all cells are written, which is why the cells are collected
    // first and placed after the "ID" header and the "F;W" width records, followed by the closing
    // "E".
    QByteArray out = "ID;P\r\n";
    for (int x = 0; x < columnCount; ++x)
        out += "F;W" + QByteArray::number(x + 1) + ' ' + QByteArray::number(x + 1) + ' ' +
               QByteArray::number(widths.at(x)) + "\r\n";
    out += cells;
    out += "E\r\n";
    return out;
}

// Uses the grid's shown texts where there are any, so the HTML looks like the grid; numeric values
// get the right-aligned "num" class.
QString toHtml(const ExportTable& table) {
    const auto esc = [](const QString& s) { return s.toHtmlEscaped(); };
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
    h += esc(table.title) + QStringLiteral("</title>\n<style>\n"
                                           "table { border-collapse: collapse; }\n"
                                           "th, td { border: 1px solid #808080; padding: 2px 4px; }\n"
                                           "th { background: #e0e0e0; }\n"
                                           "tr.alt td { background: #f0f0f0; }\n"
                                           "td.num { text-align: right; }\n"
                                           "</style>\n</head>\n<body>\n");
    if (table.titles) {
        h += QStringLiteral("<font size=4>") + esc(table.title) + QStringLiteral("</font><br>");
        h += QStringLiteral("<font size=%1>").arg(table.subtitleSize) + esc(table.subtitle) +
             QStringLiteral("</font>\n");
    }
    h += QStringLiteral("<table>\n");
    if (table.titles) {
        h += QStringLiteral("<tr>");
        if (table.recordNumbers)
            h += QStringLiteral("<th>No</th>");
        for (const ExportColumn& c : table.columns)
            h += QStringLiteral("<th>") + esc(c.title) + QStringLiteral("</th>");
        h += QStringLiteral("</tr>\n");
    }
    const auto cell = [&](const QVariant& v, const QString& format, const QString* shown) {
        return (isNumeric(v) ? QStringLiteral("<td class=\"num\">") : QStringLiteral("<td>")) +
               esc(shown ? *shown : cellText(v, format)) + QStringLiteral("</td>");
    };
    for (int r = 0; r < table.rows.size(); ++r) {
        // Every odd row index gets the "alt" class, so the rows are banded.
        h += r % 2 ? QStringLiteral("<tr class=\"alt\">") : QStringLiteral("<tr>");
        if (table.recordNumbers)
            h += cell(r + 1, QString(), nullptr);
        const QVariantList& row = table.rows.at(r);
        // A row without shown texts falls back to cellText on its raw values.
        const QStringList texts = r < table.shown.size() ? table.shown.at(r) : QStringList();
        for (int i = 0; i < table.columns.size(); ++i)
            h += cell(i < row.size() ? row.at(i) : QVariant(), table.columns.at(i).format,
                      i < texts.size() ? &texts.at(i) : nullptr);
        h += QStringLiteral("</tr>\n");
    }
    if (table.titles && !table.footer.isEmpty()) {
        h += QStringLiteral("<tr>");
        if (table.recordNumbers)
            h += QStringLiteral("<td></td>");
        for (int i = 0; i < table.columns.size(); ++i) {
            const QVariant f = i < table.footer.size() ? table.footer.at(i) : QVariant();
            const QString text = f.toString();
            // String footers keep their own text but are tested as numbers through footerValue, so
            // a footer that parses as a number is still right-aligned.
            h += cell(footerValue(f), table.columns.at(i).format,
                      f.typeId() == QMetaType::QString ? &text : nullptr);
        }
        h += QStringLiteral("</tr>\n");
    }
    h += QStringLiteral("</table>\n</body>\n</html>\n");
    return h;
}

bool exportTable(QWidget* parent, const ExportRequest& request) {
    if (!request.model) {
        Messages::warning(QStringLiteral("Tabel belum di-OPEN !"));
        return false;
    }
    // The request's filter, suffix and failure text win when set; otherwise they follow the chosen
    // format.
    const bool html = request.format == ExportFormat::Html;
    const QString filter = !request.filter.isEmpty() ? request.filter
                           : html ? QStringLiteral("HTML File (*.html)")
                                  : QStringLiteral("Excel files (*.XLK)");
    const QString suffix = !request.defaultSuffix.isEmpty() ? request.defaultSuffix
                           : html                            ? QStringLiteral("html")
                                                             : QStringLiteral("XLK");
    const QString failure = !request.failureText.isEmpty() ? request.failureText
                            : html && request.askToOpen    ? QStringLiteral("Ekspor Data Gagal !")
                                                           : QStringLiteral("Simpan Gagal !");
    // An empty path means the user cancelled, and nothing is exported.
    const QString path = FileDialogs::saveFileName(
        parent, QDir::home().filePath(safeFileName(request.fileName)), filter, suffix);
    if (path.isEmpty())
        return false;

    ExportTable table = tableFromModel(*request.model, request.columns);
    table.title = request.title;
    table.subtitle = request.subtitle;
    table.subtitleSize = request.subtitleSize;
    table.footer = request.footer;
    table.titles = request.titles;
    // HTML is written as UTF-8, matching its meta charset; SYLK is written as the bytes toSylk
    // built.
    const QByteArray bytes = html ? toHtml(table).toUtf8() : toSylk(table);

    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file at that path as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Messages::error(failure);
        return false;
    }
    // Without askToOpen a plain success message is shown; with it, the user may open the exported
    // file.
    if (!request.askToOpen)
        Messages::info(QStringLiteral("Simpan Sukses !"));
    else if (Messages::askYesNo(QStringLiteral("Ekspor Data Sukses, Lihat Hasil ?")))
        FileDialogs::openFile(path);
    return true;
}

QString periodFileName(const QString& header, const QString& from, const QString& to,
                       const QString& extension) {
    // For example header "Stok", from "X1", to "X9" and extension ".html" give "Stok X1 sd
    // X9.html"; no dot is added, so the extension must carry its own.
    return header + QLatin1Char(' ') + from + QStringLiteral(" sd ") + to + extension;
}

} // namespace report
