/*
 * Tests table export: tableFromModel copies chosen model columns into an ExportTable, toSylk and
 * toHtml render it, and exportTable runs the whole sequence of save dialog, writing, message and
 * optional opening. readSylk parses the SYLK output back into cells keyed by (row, column), so the
 * tests check positions and text or number kinds instead of raw bytes. ChooserSink takes the place
 * of the file dialogs while it exists and records every call, and MessageRecorder captures
 * messages and questions in the same way. init puts back the English locale before each test,
 * because the last test switches to Indonesian.
 */
#include "MessageRecorder.h"
#include "ReportSamples.h"
#include "reports/FileDialogs.h"
#include "reports/TableExport.h"

#include <QDir>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTableView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

// A SYLK cell as a spreadsheet reads it back.
struct Cell {
    // True when the cell's K value was quoted, that is, written as text.
    bool text = false;
    QString value;
};

// Reads "C;Y;X;K" records the way spreadsheet programs do: a quoted K is text up to the quote
// that ends the field, ";;" inside it is one ";"; an unquoted K is a number.
QMap<QPair<int, int>, Cell> readSylk(const QByteArray& bytes, QStringList* problems) {
    QMap<QPair<int, int>, Cell> cells;
    const QList<QByteArray> records = bytes.split('\n');
    // Records end in CRLF, so lines are split on '\n' and a trailing '\r' is dropped.
    for (QByteArray record : records) {
        if (record.endsWith('\r'))
            record.chop(1);
        // Only cell records are read; the header, format and end records are ignored.
        if (!record.startsWith("C;"))
            continue;
        const QString line = QString::fromLatin1(record);
        int x = 0, y = 0;
        Cell cell;
        qsizetype p = 2;
        while (p < line.size()) {
            const QChar tag = line.at(p++);
            // A quoted value ends at a quote that closes the line or is followed by a single ';'.
            // In K"PE 30/1;; RW "super"", the quote after "super" is followed by another quote, so
            // only the last quote ends it, and ";;" then becomes ";".
            if (tag == QLatin1Char('K') && p < line.size() && line.at(p) == QLatin1Char('"')) {
                qsizetype q = p + 1;
                QString raw;
                for (; q < line.size(); ++q) {
                    if (line.at(q) == QLatin1Char('"') &&
                        (q + 1 == line.size() ||
                         (line.at(q + 1) == QLatin1Char(';') &&
                          (q + 2 >= line.size() || line.at(q + 2) != QLatin1Char(';')))))
                        break;
                    raw += line.at(q);
                }
                cell.text = true;
                // Only ";;" is undone; quotes inside the text are kept as written.
                cell.value = raw.replace(QStringLiteral(";;"), QStringLiteral(";"));
                p = q + 1;
            } else {
                const qsizetype end = line.indexOf(QLatin1Char(';'), p);
                const QString v = line.mid(p, end < 0 ? -1 : end - p);
                if (tag == QLatin1Char('X'))
                    x = v.toInt();
                else if (tag == QLatin1Char('Y'))
                    y = v.toInt();
                else if (tag == QLatin1Char('K')) {
                    bool ok = false;
                    // An unquoted K value that does not parse as a number is recorded as a
                    // problem.
                    v.toDouble(&ok);
                    if (!ok)
                        *problems << QStringLiteral("not a number: ") + line;
                    cell.value = v;
                }
                // Stops on the ';' that ends the field, or at the end of the line, and the
                // following check steps over that ';'.
                p = end < 0 ? line.size() : end;
            }
            if (p < line.size() && line.at(p) == QLatin1Char(';'))
                ++p;
        }
        // X and Y count from 1, so a missing or zero coordinate means the record has no cell
        // position.
        if (x <= 0 || y <= 0)
            *problems << QStringLiteral("no place: ") + line;
        // The key puts the row first, so the map orders cells row by row and lastKey().first is
        // the last row used.
        cells.insert({y, x}, cell);
    }
    return cells;
}

// Installs itself as the FileDialogs sink in its constructor and puts back the previous sink in
// its destructor, so it works only within the scope of one test.
class ChooserSink final : public FileDialogs::Sink {
public:
    ChooserSink() : m_previous(FileDialogs::sink()) { FileDialogs::setSink(this); }
    ~ChooserSink() override { FileDialogs::setSink(m_previous); }
    // Records each argument and returns the set answer without showing a dialog; an empty answer
    // plays the part of a cancelled dialog.
    QString saveFileName(QWidget*, const QString& suggestedPath, const QString& filter,
                         const QString& defaultSuffix) override {
        suggested << suggestedPath;
        filters << filter;
        suffixes << defaultSuffix;
        return answer;
    }
    // Records the path and reports success without opening anything.
    bool openFile(const QString& path) override {
        opened << path;
        return true;
    }
    QString answer;
    QStringList suggested, filters, suffixes, opened;

private:
    FileDialogs::Sink* m_previous;
};

// The name holds a ';' and quotes to exercise escaping, and the codes look like numbers but must
// stay text.
std::unique_ptr<QStandardItemModel> stockList() {
    return samples::table({"KD_ITEM", "NAMA_ITEM", "QTY1", "QTY2", "TGL"},
                          {{"10.00001", "PE 30/1; RW \"super\"", 12.5, 3, QDate(2024, 3, 1)},
                           {"10.00002", "CD 40/1", 6.5, 4, QDate(2024, 3, 2)}});
}

// Each entry gives the field, the column title and a format; an empty format leaves the value as
// it is.
const QList<ExportColumn> kColumns{{"KD_ITEM", "Kode", ""},
                                   {"NAMA_ITEM", "Nama", ""},
                                   {"QTY1", "Kg", "#,0.00"},
                                   {"QTY2", "Pcs", "#,0"},
                                   {"TGL", "Tanggal", "dd/mm/yyyy"}};

// Shows figures the way a grid does in Indonesian: "1.234,50".
class GridTexts : public QIdentityProxyModel {
public:
    explicit GridTexts(QAbstractItemModel* source) { setSourceModel(source); }
    // Display texts are built from the source's edit value, so a double shows as "1.234,50" while
    // the EditRole keeps the number; other roles and non-double values pass through unchanged.
    QVariant data(const QModelIndex& index, int role) const override {
        const QVariant v = QIdentityProxyModel::data(index, role == Qt::DisplayRole ? Qt::EditRole : role);
        if (role == Qt::DisplayRole && v.typeId() == QMetaType::Double)
            return QLocale(QLocale::Indonesian, QLocale::Indonesia).toString(v.toDouble(), 'f', 2);
        return v;
    }
};

} // namespace

class TestReportExport : public QObject {
    Q_OBJECT
private slots:
    // Separators of the figures below are the English ones.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void sylkHoldsTitleNumberedRowsAndFooter();
    void sylkWithoutTitleHoldsOnlyTheRows();
    void htmlEscapesEveryText();
    void fileNamesFromDataAreCleaned();
    void exportAsksSavesAndTells_data();
    void exportAsksSavesAndTells();
    void exportRefusesAListThatIsNotOpen();
    void exportOfAViewTakesItsVisibleColumnsInOrder();
    void gridTextsForHtmlNumbersForTheSpreadsheet();

private:
    QTemporaryDir m_dir;
};

void TestReportExport::sylkHoldsTitleNumberedRowsAndFooter() {
    const auto model = stockList();
    ExportTable table = tableFromModel(*model, kColumns);
    table.title = QStringLiteral("SERAH TERIMA; MARET");
    table.footer = {QVariant(), QVariant(), 19.0, 7.0, QVariant()};
    // Rows of the SYLK output: 1 holds the title, 2 the column titles, data starts at 3, and
    // column 1 holds the record number.
    const QByteArray sylk = toSylk(table);

    QVERIFY(sylk.startsWith("ID;P\r\n"));
    QVERIFY(sylk.endsWith("\r\nE\r\n"));
    // Row 3, column 4 is QTY1 of the first record, written without quotes.
    QVERIFY(sylk.contains("C;Y3;X4;K12.5\r\n")); // numbers bare
    QVERIFY(sylk.contains("K\"10.00001\""));     // a code that looks like a number stays text
    QVERIFY(sylk.contains("K\"PE 30/1;; RW \"super\"\"")); // ';' doubled inside text

    QStringList problems;
    const auto cells = readSylk(sylk, &problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    const auto at = [&](int y, int x) { return cells.value({y, x}); };
    QCOMPARE(at(1, 1).value, QStringLiteral("SERAH TERIMA; MARET"));
    QCOMPARE(at(2, 2).value, QStringLiteral("Kode"));
    QCOMPARE(at(2, 6).value, QStringLiteral("Tanggal"));
    // Rows under the titles, each preceded by its record number.
    QCOMPARE(at(3, 1).value, QStringLiteral("1"));
    QVERIFY(!at(3, 1).text);
    QCOMPARE(at(4, 1).value, QStringLiteral("2"));
    QCOMPARE(at(3, 3).value, QStringLiteral("PE 30/1; RW \"super\""));
    QVERIFY(at(3, 3).text);
    QCOMPARE(at(4, 4).value, QStringLiteral("6.5"));
    QVERIFY(!at(4, 4).text);
    QCOMPARE(at(4, 6).value, QStringLiteral("02/03/2024"));
    QVERIFY(at(4, 6).text);
    // The footer row after the last row, under its columns.
    QCOMPARE(at(5, 4).value, QStringLiteral("19"));
    QCOMPARE(at(5, 5).value, QStringLiteral("7"));
    // Empty footer entries write no cell, so the footer row has only its two totals.
    QVERIFY(!cells.contains({5, 1}));
    QCOMPARE(cells.lastKey().first, 5);
    // Column widths fitted to the longest content of each column.
    QVERIFY(sylk.contains("F;W3 3 "));
    const QRegularExpression nameWidth(QStringLiteral("F;W3 3 (\\d+)"));
    QVERIFY(nameWidth.match(QString::fromLatin1(sylk)).captured(1).toInt() >=
            QStringLiteral("PE 30/1; RW \"super\"").size());
}

void TestReportExport::sylkWithoutTitleHoldsOnlyTheRows() {
    const auto model = stockList();
    ExportTable table = tableFromModel(*model, kColumns);
    table.title = QStringLiteral("HASIL MESIN SOFTCONES");
    table.footer = {QVariant(), QVariant(), 19.0, 7.0, QVariant()};
    // Without titles, neither the title row nor the column titles are written, and the first
    // record moves up to row 1.
    table.titles = false;
    const QByteArray sylk = toSylk(table);
    QVERIFY(!sylk.contains("HASIL MESIN"));
    QVERIFY(!sylk.contains("\"Kode\""));
    QStringList problems;
    const auto cells = readSylk(sylk, &problems);
    QVERIFY(problems.isEmpty());
    QCOMPARE(cells.value({1, 1}).value, QStringLiteral("1"));
    QCOMPARE(cells.value({1, 2}).value, QStringLiteral("10.00001"));
    QCOMPARE(cells.value({2, 1}).value, QStringLiteral("2"));
    QCOMPARE(cells.lastKey().first, 2);
}

void TestReportExport::htmlEscapesEveryText() {
    const QString hostile = QStringLiteral("<b>&\"30/1\"");
    const auto model = samples::table({"KD_ITEM", "NAMA_ITEM", "QTY1"},
                                      {{"10.00001", hostile, 1.5},
                                       {"<script>alert(1)</script>", "PE", 2500.25}});
    ExportTable table = tableFromModel(
        *model, {{"KD_ITEM", "Kode", ""}, {"NAMA_ITEM", hostile, ""}, {"QTY1", "Kg", "#,0.00"}});
    table.title = QStringLiteral("KARTU STOK ") + hostile;
    table.subtitle = QStringLiteral("01/03/2024 sd 31/03/2024 <i>");
    table.footer = {QVariant(), QVariant(), 2501.75};
    const QString html = toHtml(table);

    // Each of '<', '>', '&' and '"' must be replaced by its entity.
    const QString escaped = QStringLiteral("&lt;b&gt;&amp;&quot;30/1&quot;");
    QVERIFY(!html.contains(hostile));
    QVERIFY(!html.contains(QLatin1String("<script>")));
    QVERIFY(!html.contains(QLatin1String("<i>")));
    // The same text appears as the page title, the heading, a column title and a cell, and must be
    // escaped in all four places.
    QCOMPARE(html.count(escaped), 4); // <title>, heading, column title, cell
    QVERIFY(html.contains(QLatin1String("<title>KARTU STOK ") + escaped + "</title>"));
    QVERIFY(html.contains(QLatin1String("<font size=4>KARTU STOK ") + escaped + "</font><br>"
                          "<font size=1>01/03/2024 sd 31/03/2024 &lt;i&gt;</font>"));
    // Numbers are formatted with the column's "#,0.00" in the English locale and get the "num"
    // class.
    QVERIFY(html.contains(QLatin1String("<td class=\"num\">2,500.25</td>")));
    QVERIFY(html.contains(QLatin1String("<td class=\"num\">2,501.75</td>")));
    // Title row, two rows, footer; every row closed.
    QCOMPARE(html.count(QLatin1String("<tr")), 4);
    QCOMPARE(html.count(QLatin1String("</tr>")), 4);
    QCOMPARE(html.count(QLatin1String("<td")), 3 * 4 - 1 + 1); // numbers + cells + footer
}

void TestReportExport::fileNamesFromDataAreCleaned() {
    const QString name = safeFileName(QStringLiteral("Kartu Stok <b>&\"30/1\".html"));
    // Characters such as '<', '>', '"' and '/' become '_', while '&' and spaces are kept.
    QCOMPARE(name, QStringLiteral("Kartu Stok _b_&_30_1_.html"));
    QFile file(QDir(m_dir.path()).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Creating and then listing the file shows that the cleaned name is accepted by the file
    // system and stored unchanged.
    QCOMPARE(QDir(m_dir.path()).entryList({name}, QDir::Files), QStringList{name});
    // Expected results for path separators, drive-style colons, wildcards and a newline.
    QCOMPARE(safeFileName(QStringLiteral("../..\\x:y*z?|\n")), QStringLiteral("_.._x_y_z___"));
    // A name made only of spaces and dots becomes "_".
    QCOMPARE(safeFileName(QStringLiteral(" . ")), QStringLiteral("_"));
}

void TestReportExport::exportAsksSavesAndTells_data() {
    QTest::addColumn<bool>("html");
    QTest::addColumn<bool>("askToOpen");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("opened");
    const QString ask = QStringLiteral("Ekspor Data Sukses, Lihat Hasil ?");
    // Each row gives the format, whether to ask about opening the file, whether the target is
    // writable, the answer to any question, the expected message, the expected question and
    // whether the file gets opened. Success and failure texts differ between SYLK and HTML.
    QTest::newRow("sylk") << false << false << true << true << "Simpan Sukses !" << "" << false;
    QTest::newRow("sylk fails") << false << false << false << true << "Simpan Gagal !" << ""
                                << false;
    QTest::newRow("sylk, look yes") << false << true << true << true << "" << ask << true;
    QTest::newRow("html, look no") << true << true << true << false << "" << ask << false;
    QTest::newRow("html fails") << true << true << false << true << "Ekspor Data Gagal !" << ""
                                << false;
    QTest::newRow("html, no question") << true << false << true << true << "Simpan Sukses !"
                                       << "" << false;
}

void TestReportExport::exportAsksSavesAndTells() {
    QFETCH(bool, html);
    QFETCH(bool, askToOpen);
    QFETCH(bool, writable);
    QFETCH(bool, answer);
    QFETCH(QString, message);
    QFETCH(QString, question);
    QFETCH(bool, opened);
    const auto model = stockList();
    MessageRecorder messages;
    messages.defaultAnswer = answer;
    ChooserSink chooser;
    // A subdirectory that does not exist makes writing fail without changing any permissions.
    const QString dir = writable ? m_dir.path() : m_dir.filePath(QStringLiteral("no/such/dir"));
    chooser.answer = QDir(dir).filePath(QStringLiteral("out.") + (html ? "html" : "xlK"));
    // The directory is shared by every data row, so a file left by an earlier row is removed
    // first.
    QFile::remove(chooser.answer);

    ExportRequest request;
    request.format = html ? ExportFormat::Html : ExportFormat::Sylk;
    request.model = model.get();
    request.columns = kColumns;
    request.title = QStringLiteral("TRANSAKSI MASUK");
    request.askToOpen = askToOpen;
    // periodFileName joins the name and the period with " sd ", and the '/' in "30/1" is later
    // cleaned to '_'.
    request.fileName = periodFileName(QStringLiteral("881. Penerimaan PE 30/1"),
                                      QStringLiteral("01 Mar 2024"), QStringLiteral("31 Mar 2024"),
                                      html ? QStringLiteral(".html") : QStringLiteral(".xlK"));
    // exportTable returns true only when the file was written.
    QCOMPARE(exportTable(nullptr, request), writable);

    QCOMPARE(chooser.suggested.size(), 1);
    QCOMPARE(QFileInfo(chooser.suggested.first()).fileName(),
             QStringLiteral("881. Penerimaan PE 30_1 01 Mar 2024 sd 31 Mar 2024.") +
                 (html ? "html" : "xlK"));
    QCOMPARE(chooser.filters.first(),
             html ? QStringLiteral("HTML File (*.html)") : QStringLiteral("Excel files (*.XLK)"));
    QCOMPARE(chooser.suffixes.first(), html ? QStringLiteral("html") : QStringLiteral("XLK"));
    QCOMPARE(messages.messages, message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(messages.kinds.first(),
                 writable ? Messages::Kind::Information : Messages::Kind::Error);
    QCOMPARE(messages.questions, question.isEmpty() ? QStringList() : QStringList{question});
    // The file is opened only when the user answered yes to the question.
    QCOMPARE(chooser.opened, opened ? QStringList{chooser.answer} : QStringList());
    QCOMPARE(QFile::exists(chooser.answer), writable);
    if (writable) {
        QFile f(chooser.answer);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray content = f.readAll();
        QVERIFY(html ? content.contains("<table>") : content.startsWith("ID;P"));
        QVERIFY(content.contains("TRANSAKSI MASUK"));
    }
}

void TestReportExport::exportRefusesAListThatIsNotOpen() {
    MessageRecorder messages;
    ChooserSink chooser;
    chooser.answer = m_dir.filePath(QStringLiteral("never.xlK"));
    ExportRequest request;
    request.columns = kColumns;
    // A request with no model is refused before any save dialog appears.
    QVERIFY(!exportTable(nullptr, request));
    QCOMPARE(messages.messages, QStringList{QStringLiteral("Tabel belum di-OPEN !")});
    QVERIFY(chooser.suggested.isEmpty());

    // A cancelled save dialog writes nothing and says nothing.
    messages.clear();
    const auto model = stockList();
    request.model = model.get();
    // An empty answer stands for a cancelled dialog; exportTable then returns false and shows no
    // message.
    chooser.answer.clear();
    QVERIFY(!exportTable(nullptr, request));
    QVERIFY(messages.messages.isEmpty());
}

void TestReportExport::exportOfAViewTakesItsVisibleColumnsInOrder() {
    const auto model = stockList();
    QTableView view;
    view.setModel(model.get());
    view.setColumnHidden(1, true);                 // NAMA_ITEM
    // Moves TGL to the front in visual order only; the model's own column order stays the same.
    view.horizontalHeader()->moveSection(4, 0);    // TGL first
    const QList<ExportColumn> columns = visibleColumns(view);
    QStringList fields;
    for (const ExportColumn& c : columns)
        fields << c.field;
    // visibleColumns follows the header's visual order and skips hidden columns.
    QCOMPARE(fields, (QStringList{"TGL", "KD_ITEM", "QTY1", "QTY2"}));
    const ExportTable table = tableFromModel(*model, columns);
    // In the reordered columns, index 2 is QTY1, and row 1 is the second record.
    QCOMPARE(table.rows.at(1).at(2).toDouble(), 6.5);
}

void TestReportExport::gridTextsForHtmlNumbersForTheSpreadsheet() {
    // init resets the locale before the next test.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    const auto source = samples::table({"NAMA_ITEM", "QTY1"}, {{"PE", 1234.5}, {"CD", 0.25}});
    GridTexts grid(source.get());
    ExportTable table = tableFromModel(grid, {{"NAMA_ITEM", "Nama", ""}, {"QTY1", "Kg", ""}});
    table.footer = {QStringLiteral("Jumlah"), QStringLiteral("1.234,75")};

    const QString html = toHtml(table);
    // HTML takes the grid's display texts, so the figures keep the Indonesian separators.
    QVERIFY(html.contains(QLatin1String("<td class=\"num\">1.234,50</td>")));
    QVERIFY(html.contains(QLatin1String("<td class=\"num\">0,25</td>")));
    QVERIFY(html.contains(QLatin1String("<td class=\"num\">1.234,75</td>")));
    QVERIFY(html.contains(QLatin1String("<td>Jumlah</td>")));

    QStringList problems;
    const auto cells = readSylk(toSylk(table), &problems);
    QVERIFY(problems.isEmpty());
    // SYLK takes the raw values instead: row 3, column 3 is the first record's QTY1, written as a
    // plain number.
    QCOMPARE(cells.value({3, 3}).value, QStringLiteral("1234.5"));
    // The footer text "1.234,75" is read as the number 1234.75 under the Indonesian locale and
    // written unquoted in row 5, after the two records.
    QCOMPARE(cells.value({5, 3}).value, QStringLiteral("1234.75"));
    QVERIFY(!cells.value({5, 3}).text);
    QCOMPARE(cells.value({5, 2}).value, QStringLiteral("Jumlah"));
}

QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
