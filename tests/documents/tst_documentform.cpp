// The document window on a small document of its own (transaction 791 on bukti/bukti_detail),
// driven through its widgets on the offscreen platform against the real server: browse hours,
// period, query by example, sorting, "Cari Nota", numbering and posting, the close question and
// entering the line grid.

#include "../db/DbHelpers.h"
#include "MessageRecorder.h"
#include "TestDb.h"
#include "access/PostGuard.h"
#include "data/DMFrm.h"
#include "data/DisplayFormat.h"
#include "data/ServerError.h"
#include "documents/DocumentBlocks.h"
#include "documents/DocumentForm.h"
#include "documents/DocumentRules.h"
#include "documents/QueryByExample.h"
#include "widgets/DatePicker.h"
#include "widgets/DbGrid.h"
#include "widgets/TextLimit.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace dbtest;

namespace {

// Kilogram display format of the test window; the expected footer texts go through
// DisplayFormat::formatNumber with this same string.
const QString kKg = QStringLiteral("#,0.0000;-#,0.0000;-");
const QString kPcs = QStringLiteral("#,0;-#,0;-");
// The day most test documents are dated; a start on March 15 moves the end to March 31, and the
// numbers given to its documents carry 2303.
const QDate kDay(2023, 3, 15);

// A minimal document window: header and lines of bukti, a browse view of its own with a
// calculated column, totals under the grids, and proc_update_po after posting.
DocumentDef testDefinition() {
    // Columns, footers and totals are kept small so each test can compute the expected figures by
    // hand.
    DocumentDef d;
    d.browseView = QStringLiteral("vtestdokfrm");
    d.browseColumns = {{QStringLiteral("NO_NOTA"), QStringLiteral("Nomer"), QStringLiteral("NOTA")},
                       {QStringLiteral("TANGGAL"), QStringLiteral("Tanggal"),
                        QStringLiteral("NOTA"), QStringLiteral("dd/mm/yyyy hh:nn:ss")},
                       {QStringLiteral("NO_BUKTI"), QStringLiteral("No. Bukti")},
                       {QStringLiteral("QTY1"), QStringLiteral("Kg"), QStringLiteral("QTY"), kKg},
                       {QStringLiteral("QTY2"), QStringLiteral("Pcs"), QStringLiteral("QTY"), kPcs},
                       DocumentColumn(QStringLiteral("RATA"), QStringLiteral("Rata"))
                           .calculated([](const DataSet& ds, int row) -> QVariant {
                               const double pcs = ds.value(row, QStringLiteral("QTY2")).toDouble();
                               return pcs == 0
                                          ? QVariant()
                                          : ds.value(row, QStringLiteral("QTY1")).toDouble() / pcs;
                           })};
    // Sums under the browse grid; wholeDayWithEqualDates expects 12.5 and 4 there.
    d.browseFooter = {{QStringLiteral("QTY1"), kKg, {}}, {QStringLiteral("QTY2"), kPcs, {}}};
    d.referenceCaption = QStringLiteral("No. Rencana Produksi");
    // A new header gets these values, which is why one with only NO_BUKTI typed passes the header
    // checks.
    d.headerDefaults = {{QStringLiteral("KD_DIV"), QStringLiteral("311")},
                        {QStringLiteral("SHIFT"), QStringLiteral("1")},
                        {QStringLiteral("GRUP"), QStringLiteral("A")},
                        {QStringLiteral("STATUS"), QStringLiteral("IN")}};
    // Both quantities start at 0 on a new line, so a refused number in a cell leaves 0 behind.
    d.lineColumns = {
        {QStringLiteral("KD_ITEM"), QStringLiteral("KODE")},
        {QStringLiteral("KETERANGAN"), QStringLiteral("ITEM")},
        DocumentColumn(QStringLiteral("QTY1"), QStringLiteral("Kg"), {}, kKg).byDefault(0),
        DocumentColumn(QStringLiteral("QTY2"), QStringLiteral("Pcs"), {}, kPcs).byDefault(0)};
    // Document totals, bound to the shown document through :ibukti.
    d.totalSql = QStringLiteral("select sum(qty1) as kg, sum(qty2) as pcs "
                                "from korvan_db3.bukti_detail a where ibukti = :ibukti");
    d.inputFooter = {{QStringLiteral("QTY1"), kKg, QStringLiteral("KG")},
                     {QStringLiteral("QTY2"), kPcs, QStringLiteral("PCS")}};
    // After posting, korvan_db3.realisasi_po receives the document's quantity under its NO_BUKTI
    // as plan number (checked with PO-77).
    d.variants.postAction = DocumentVariants::PostAction::ProcUpdatePo;
    return d;
}

} // namespace

// Drives DocumentForm through its widgets against the test database; every test opens its own
// window through openForm, and cleanup closes it and empties the document tables.
class TestDocumentForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void browseHours_data();
    void browseHours();
    void wholeDayWithEqualDates();
    void browseReadInPages();
    void queryByExample_data();
    void queryByExample();
    void sortRefusedOnCalculatedColumn();
    void cariNota();
    void cariNotaFollowsTheDocument();
    void postingNumbersOnceAndNeverAgain();
    void postingOnFirstSaveNumbersIt();
    void failingPostActionUndoesThePosting();
    void refusedSaveLeavesNoStatement_data();
    void refusedSaveLeavesNoStatement();
    void enteringGridWithRefusedHeaderCheck_data();
    void enteringGridWithRefusedHeaderCheck();
    void lineChecks_data();
    void lineChecks();
    void cancellingNewLine_data();
    void cancellingNewLine();
    void postedDocumentRefusesTyping_data();
    void postedDocumentRefusesTyping();
    void closeQuestionOnNewHeader();
    void newDocumentOffersToDeleteTheUnpostedOne();
    void sopTab();
    void typedTextLongerThanItsColumn();
    void typedNumbersThatDoNotParse();
    void divisionNotInTheList();
    void lineGridKeys();
    void lostConnectionKeepsTypedValues();

private:
    // Opens a window the way the application opener does, by default on the test definition.
    DocumentForm* openForm(DocumentDef def = testDefinition());
    qint64 insertDocument(const QString& kd, const QDateTime& tgl, const QString& noBukti,
                          double qty1, double qty2, const QString& noNota = QString());
    QString serverClock();
    QString createOperator();
    int count(const QString& sql);
    void addLine(DocumentForm& form, const QString& item, double qty1, double qty2);
    void setBrowsePeriod(DocumentForm& form, const QDate& from, const QDate& to);

    // The test database, with its superuser connection used for checks and setup.
    std::unique_ptr<TestDb> m_db;
    // Data module whose session the windows use; it connects in initTestCase as the suite's
    // operator.
    std::unique_ptr<TDMFrm> m_dm;
    // Directory handed to TDMFrm; valid for the whole suite.
    QTemporaryDir m_appDir;
    // Becomes null once the window is deleted; closeQuestionOnNewHeader and sopTab wait for that.
    QPointer<DocumentForm> m_form;
    // The operator role, dropped with everything it owns in cleanupTestCase.
    QString m_op;
};

void TestDocumentForm::initTestCase() {
    QVERIFY(m_appDir.isValid());
    m_db = std::make_unique<TestDb>(QStringLiteral("documentform"));
    // The service name MLPROD is the one the data module connects to below.
    m_db->useAsService(QStringLiteral("MLPROD"));
    seedPlaces(*m_db);
    // The soft-cone results posted here take raw yarn that was issued to winding.
    seedRawYarnInProcess(*m_db, QStringLiteral("10.00001"), 1e6);
    // Both items that tests put on lines get plenty of stock in process.
    seedRawYarnInProcess(*m_db, QStringLiteral("10.00002"), 1e6);
    // Division 311 is the header default; transaction 791 carries the signers (TTD1 checked as
    // ANI) and the HTML procedure text shown on the SOP tab; 794 is a second code for the Cari
    // Nota checks.
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.divisi (kd_div, nama_divisi, lvl) VALUES ('311', 'SOFTCONE', 1);"
        "INSERT INTO korvan_db3.transaksi (kd_transaksi, nama_transaksi, ttd1, ttd2, ttd3, ttd4,"
        " div1, jab1, sinopsis) VALUES"
        " ('791', 'HASIL MESIN', 'ANI', 'BUDI', 'CICI', 'DODI', 'Dibuat', 'Operator',"
        "  '<p>Langkah <b>satu</b></p>'),"
        " ('794', 'SERAH TERIMA', NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
        // The browse view of the test window: one row per document with its line totals.
        "CREATE VIEW korvan_db3.vtestdokfrm AS"
        " SELECT h.ibukti, h.no_nota, h.kd_transaksi, h.tgl AS tanggal, h.no_bukti, h.ispost,"
        "        coalesce(sum(d.qty1), 0) AS qty1, coalesce(sum(d.qty2), 0) AS qty2"
        " FROM korvan_db3.bukti h LEFT JOIN korvan_db3.bukti_detail d ON d.ibukti = h.ibukti"
        " GROUP BY h.ibukti;"
        "GRANT SELECT ON korvan_db3.vtestdokfrm TO tarsel_operator;"
        // A plan whose realisation the server refuses: the post action fails.
        "ALTER TABLE korvan_db3.realisasi_po ADD CONSTRAINT uji_gagal CHECK (no_po <> 'GAGAL');"));
    // The role must exist before the data module logs in with it.
    m_op = createOperator();
    m_dm = std::make_unique<TDMFrm>(nullptr, m_appDir.path());
    QString error;
    QVERIFY2(
        m_dm->connectSession(m_op, QStringLiteral("op-pass"), QStringLiteral("MLPROD"), &error),
        qPrintable(error));
    // OSAfterLogOn runs only after a successful connectSession; its failure is reported through
    // lastError.
    QVERIFY2(m_dm->OSAfterLogOn(), qPrintable(m_dm->lastError().text()));
    // Both flags are set for the whole suite before any window opens.
    m_dm->HakDesign = true;
    m_dm->HakExport = true;
}

void TestDocumentForm::cleanupTestCase() {
    // The data module's session ends first; DROP OWNED BY then removes the role's objects and
    // grants so DROP ROLE can go through.
    m_dm.reset();
    if (m_db)
        m_db->exec(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(m_op));
    m_db.reset();
}

// An operator login of this suite. (The password goes through format() with typed parameters:
// the server cannot type the "any" arguments of format() from an untyped bind.)
QString TestDocumentForm::createOperator() {
    // One role per test database name, dropped first when left from an earlier run.
    const QString role = QStringLiteral("op_") + m_db->name();
    QSqlDatabase su = m_db->superuser();
    execOrThrow(su, QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
    // format() quotes the role as an identifier (%I) and the password as a literal (%L); the
    // resulting statement is then run as is.
    const QString create =
        scalar(su,
               QStringLiteral("SELECT format('CREATE ROLE %I LOGIN PASSWORD %L', "
                              "?::text, ?::text)"),
               {role, QStringLiteral("op-pass")})
            .toString();
    execOrThrow(su, create);
    // Membership of tarsel_operator gives the role the rights granted to that group, among them
    // SELECT on the test view.
    execOrThrow(su, QStringLiteral("GRANT tarsel_operator TO %1").arg(role));
    return role;
}

void TestDocumentForm::init() {
    // The browse is open at any hour unless a test says otherwise.
    m_db->exec(QStringLiteral("UPDATE korvan_db1.hak_jam SET jam1 = '2400', jam2 = '2400'"));
}

// Runs after every test, passed or failed, so each test starts with no window and empty document
// tables.
void TestDocumentForm::cleanup() {
    if (m_form) {
        MessageRecorder quiet; // OK to every close question
        m_form->close();
        // Deleting right away nulls m_form, so the next openForm starts clean.
        delete m_form;
    }
    // Posted documents refuse deletion; the test data goes with the triggers switched off.
    m_db->exec(
        QStringLiteral("SET session_replication_role = replica;"
                       "DELETE FROM korvan_db3.bukti_detail; DELETE FROM korvan_db3.bukti;"
                       "DELETE FROM korvan_db3.gd_stok; DELETE FROM korvan_db3.gd_stok4;"
                       "DELETE FROM korvan_db3.nomor_urut; DELETE FROM korvan_db3.nomor_dokumen;"
                       "DELETE FROM korvan_db3.realisasi_po;"
                       "SET session_replication_role = origin;"));
}

// Each call replaces m_form; the previous window is not closed here.
DocumentForm* TestDocumentForm::openForm(DocumentDef def) {
    // What the opener does: parameters, caption, transaction header, layouts, rights, Browse.
    auto* form = new DocumentForm(std::move(def));
    // Transaction code 791 matches the seeded transaksi row the window reads.
    form->setParameters(QStringLiteral("791"), QStringLiteral("10"), QStringLiteral("10"));
    form->setWindowTitle(QStringLiteral("TEST DOKUMEN"));
    // A failed open is only a warning, so the test's own checks report what goes wrong.
    if (!form->openTransaksi())
        qWarning("QTransaksi did not open");
    form->restoreGridLayouts();
    form->setRights(true, true, true);
    form->resize(1000, 700);
    form->show();
    // Tests that move focus or type need a shown, active window; both waits only warn when they
    // time out.
    if (!QTest::qWaitForWindowExposed(form))
        qWarning("window not exposed");
    form->activateWindow();
    QTest::qWaitForWindowActive(form);
    form->showTab(DocumentForm::BrowseTab);
    m_form = form;
    return form;
}

// Writes straight through the superuser session, past the window: an unposted header with one line
// of item 10.00001 at place 10-00000, posted with the given number only when noNota is not empty.
qint64 TestDocumentForm::insertDocument(const QString& kd, const QDateTime& tgl,
                                        const QString& noBukti, double qty1, double qty2,
                                        const QString& noNota) {
    QSqlDatabase su = m_db->superuser();
    QVariantMap header{{"kd_transaksi", kd},  {"tgl", tgl.toString(Qt::ISODate)},
                       {"no_bukti", noBukti}, {"kd_div", "311"},
                       {"shift", "1"},        {"grup", "A"},
                       {"ispost", "0"}};
    const qint64 id = insertHeader(su, QStringLiteral("bukti"), header);
    insertLine(su, QStringLiteral("bukti_detail"),
               {{"ibukti", id},
                {"kd_item", "10.00001"},
                {"kd_sub_lokasi", "10-00000"},
                {"qty1", qty1},
                {"qty2", qty2}});
    // This posting takes no number from the numbering tables, so nomor_urut stays empty for the
    // window's own numbering.
    if (!noNota.isEmpty())
        execOrThrow(su, QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1', no_nota = '%1' "
                                       "WHERE ibukti = %2")
                            .arg(noNota)
                            .arg(id));
    return id;
}

// Hours and minutes of the server clock, e.g. "0937"; browseHours compares two readings to see
// whether a minute turned.
QString TestDocumentForm::serverClock() {
    return scalar(m_db->superuser(), QStringLiteral("SELECT to_char(localtimestamp(0), 'hh24mi')"))
        .toString();
}

int TestDocumentForm::count(const QString& sql) {
    return scalar(m_db->superuser(), sql).toInt();
}

// The start is set first because setting it moves the end to the end of that month.
void TestDocumentForm::setBrowsePeriod(DocumentForm& form, const QDate& from, const QDate& to) {
    form.TglAwal->setDate(from);
    form.TglAkhir->setDate(to);
}

// Goes through the grid's model the way typing does, then saves the line; a failed QVERIFY returns
// from this helper only.
void TestDocumentForm::addLine(DocumentForm& form, const QString& item, double qty1, double qty2) {
    QVERIFY(form.newLine());
    QAbstractItemModel* m = form.wwDBGrid1->model();
    const int row = form.QDetail->currentRow();
    auto set = [&](const QString& field, const QVariant& v) {
        QVERIFY(m->setData(m->index(row, form.QDetail->fieldIndex(field)), v));
    };
    set(QStringLiteral("KD_ITEM"), item);
    set(QStringLiteral("QTY1"), qty1);
    set(QStringLiteral("QTY2"), qty2);
    QVERIFY(form.saveLine());
}

// --- browse ----------------------------------------------------------------------------------

void TestDocumentForm::browseHours_data() {
    // E.g. at server time 09:37, "exactly JAM1" sets 0937–1007 and is refused, while "a minute
    // before JAM1" sets 0938–1007 and opens: the browse is refused from JAM1 up to and including
    // JAM2.
    QTest::addColumn<int>("jam1Offset"); // minutes from the server's clock
    QTest::addColumn<int>("jam2Offset");
    QTest::addColumn<bool>("refused");
    QTest::addRow("exactly JAM1") << 0 << 30 << true;
    QTest::addRow("exactly JAM2") << -30 << 0 << true;
    QTest::addRow("a minute before JAM1") << 1 << 30 << false;
    QTest::addRow("a minute after JAM2") << -30 << -1 << false;
}

// The entry hours are set around the server's own clock; a minute that turns during the test
// makes it try again.
void TestDocumentForm::browseHours() {
    QFETCH(int, jam1Offset);
    QFETCH(int, jam2Offset);
    QFETCH(bool, refused);
    DocumentForm* form = openForm();
    MessageRecorder rec;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString before = serverClock();
        const QTime now = QTime::fromString(before, QStringLiteral("HHmm"));
        const int minute = now.hour() * 60 + now.minute();
        // At 23:45 an end 30 minutes later would pass 23:59, and at 00:10 a start 30 minutes
        // earlier would fall before 00:00.
        if (minute + jam1Offset < 0 || minute + jam2Offset > 23 * 60 + 59)
            QSKIP("the hours would wrap around midnight");
        const QTime t1 = now.addSecs(60 * jam1Offset);
        const QTime t2 = now.addSecs(60 * jam2Offset);
        const QString jam2 = t2.toString(QStringLiteral("HHmm"));
        m_db->exec(QStringLiteral("UPDATE korvan_db1.hak_jam SET jam1 = '%1', jam2 = '%2'")
                       .arg(t1.toString(QStringLiteral("HHmm")), jam2));
        rec.clear();
        // Closing the browse first means only the click can have opened it again.
        form->QBrowse->close();
        form->BtnOk->click();
        // When the minute turned between reading the clock and the click, the hours no longer
        // match the case, so the attempt is repeated.
        if (serverClock() != before)
            continue;
        if (refused) {
            // The refusal names the end hour.
            QCOMPARE(rec.messages, QStringList{DocumentRules::entryTimeMessage(jam2)});
            QVERIFY(!form->QBrowse->isOpen());
        } else {
            QCOMPARE(rec.messages, QStringList());
            QVERIFY(form->QBrowse->isOpen());
        }
        return;
    }
    // Three attempts in a row each saw the clock turn.
    QFAIL("the server's clock kept turning");
}

void TestDocumentForm::wholeDayWithEqualDates() {
    // Two documents on the day's first and last second count; one a second before, one the next
    // day and one of another code do not.
    const QDateTime start(kDay, QTime(0, 0));
    insertDocument("791", start, "IN-1", 10.5, 3);
    insertDocument("791", start.addSecs(86399), "IN-2", 2, 1); // 23:59:59
    insertDocument("791", start.addSecs(-1), "OUT-BEFORE", 100, 100);
    insertDocument("791", start.addDays(1), "OUT-AFTER", 100, 100);
    insertDocument("794", start.addSecs(3600), "OTHER-CODE", 100, 100);

    DocumentForm* form = openForm();
    MessageRecorder rec;
    form->TglAwal->setDate(kDay);
    // Setting the start alone moves the end to March 31.
    QCOMPARE(form->TglAkhir->date(), QDate(2023, 3, 31)); // moves to the end of that month
    form->TglAkhir->setDate(kDay);
    form->BtnOk->click();
    QCOMPARE(rec.messages, QStringList());
    QCOMPARE(form->QBrowse->recordCount(), 2);
    QCOMPARE(form->LblStatus->text(), QStringLiteral("Data : 2 Records"));
    // The footers add the two listed documents only: 10.5 + 2 = 12.5 kg and 3 + 1 = 4 pcs.
    QCOMPARE(form->wwDBGrid2->footerText(QStringLiteral("QTY1")),
             DisplayFormat::formatNumber(12.5, kKg));
    QCOMPARE(form->wwDBGrid2->footerText(QStringLiteral("QTY2")),
             DisplayFormat::formatNumber(4, kPcs));
    form->QBrowse->last();
    QCOMPARE(form->LblStatus->text(), QStringLiteral("Record ke 2 dari 2 Records"));

    // An end before the start is refused and the loaded rows stay.
    form->TglAwal->setDate(kDay.addDays(1));
    form->TglAkhir->setDate(kDay);
    form->BtnOk->click();
    QCOMPARE(rec.messages,
             QStringList{QStringLiteral("Tgl. Akhir harus lebih besar dari Tgl. Awal !")});
    QCOMPARE(form->QBrowse->recordCount(), 2);
}

// A browse larger than its first page: the count, the footer and the list are the whole period
// at once, and every row reaches the grid's export and the last-record navigation.
void TestDocumentForm::browseReadInPages() {
    const QDateTime start(kDay, QTime(7, 0));
    // The i-th document is at 07:0i with 1.5·i kg and i pcs, so the nine add up to 67.5 kg and 45
    // pcs.
    for (int i = 1; i <= 9; ++i)
        insertDocument("791", start.addSecs(60 * i), QStringLiteral("IN-%1").arg(i), i * 1.5, i);
    DocumentForm* form = openForm();
    // Paged reading on the reader connection, so that after loading the browse is not fully read,
    // as the next check shows.
    form->QBrowse->setPagedReading(TDMFrm::readerConnectionName(), 2, 3);
    MessageRecorder rec;
    setBrowsePeriod(*form, kDay, kDay);
    form->BtnOk->click();
    QCOMPARE(rec.messages, QStringList());
    // The count and footers already cover all nine though not every row is loaded.
    QVERIFY(!form->QBrowse->isFullyRead());
    QCOMPARE(form->LblStatus->text(), QStringLiteral("Data : 9 Records"));
    QCOMPARE(form->wwDBGrid2->footerText(QStringLiteral("QTY1")),
             DisplayFormat::formatNumber(67.5, kKg));
    QCOMPARE(form->wwDBGrid2->footerText(QStringLiteral("QTY2")),
             DisplayFormat::formatNumber(45, kPcs));
    // Exporting brings in the remaining rows, which is why the browse is fully read afterwards.
    const GridTable table = form->wwDBGrid2->exportTable();
    QCOMPARE(table.rows.size(), 9);
    QStringList bukti;
    const int column = table.fields.indexOf(QStringLiteral("NO_BUKTI"));
    QVERIFY(column >= 0);
    for (const QStringList& row : table.rows)
        bukti << row.at(column);
    // Sorted because the check is about which rows arrived, not their order.
    bukti.sort();
    QCOMPARE(bukti.first(), QStringLiteral("IN-1"));
    QCOMPARE(bukti.last(), QStringLiteral("IN-9"));
    QVERIFY(form->QBrowse->isFullyRead());
    form->QBrowse->last();
    QCOMPARE(form->LblStatus->text(), QStringLiteral("Record ke 9 dari 9 Records"));
}

// The four documents are A-1 (1 kg, 5 pcs), A-2 (2.3, 6), B-1 (1, 7) and O'NEIL;1 (1, 2), all on
// kDay at 08:00.
void TestDocumentForm::queryByExample_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected"); // NO_BUKTI of the rows found
    QTest::addColumn<QString>("message");

    const QStringList all{"A-1", "A-2", "B-1", "O'NEIL;1"};
    QTest::addRow("value") << "NO_BUKTI"
                           << "A-1" << QStringList{"A-1"} << QString();
    QTest::addRow("pattern") << "NO_BUKTI"
                             << "A-%" << QStringList{"A-1", "A-2"} << QString();
    // >5 on pieces keeps 6 and 7, i.e. A-2 and B-1; "<= 5" with blanks keeps 5 and 2.
    QTest::addRow("comparison") << "QTY2"
                                << ">5" << QStringList{"A-2", "B-1"} << QString();
    QTest::addRow("a fraction") << "QTY1"
                                << "2.3" << QStringList{"A-2"} << QString();
    QTest::addRow("comparison with blanks")
        << "QTY2"
        << "<= 5" << QStringList{"A-1", "O'NEIL;1"} << QString();
    // Text with quotes or a semicolon is matched as a value; the table count check afterwards
    // shows nothing was removed.
    QTest::addRow("quote is a value") << "NO_BUKTI"
                                      << "x' or '1'='1" << QStringList() << QString();
    QTest::addRow("semicolon is a value")
        << "NO_BUKTI"
        << "A-1'; delete from korvan_db3.bukti; --" << QStringList() << QString();
    QTest::addRow("quote and semicolon found as typed")
        << "NO_BUKTI"
        << "O'NEIL;1" << QStringList{"O'NEIL;1"} << QString();
    // A bare date matches the whole day, so all four 08:00 documents are found; after that date
    // none is.
    QTest::addRow("a date is the whole day") << "TANGGAL"
                                             << "15/03/2023" << all << QString();
    QTest::addRow("after a date") << "TANGGAL"
                                  << ">15/03/2023" << QStringList() << QString();
    // A word in a number column gives the mismatch message and the list stays as it was.
    QTest::addRow("not a number") << "QTY2"
                                  << "lima" << all << QueryByExample::mismatchText("lima", "Pcs");
}

void TestDocumentForm::queryByExample() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QFETCH(QString, message);
    const QDateTime at(kDay, QTime(8, 0));
    insertDocument("791", at, "A-1", 1, 5);
    insertDocument("791", at, "A-2", 2.3, 6);
    insertDocument("791", at, "B-1", 1, 7);
    insertDocument("791", at, "O'NEIL;1", 1, 2);

    DocumentForm* form = openForm();
    MessageRecorder rec;
    setBrowsePeriod(*form, kDay, kDay);
    form->BtnOk->click();
    QCOMPARE(form->QBrowse->recordCount(), 4);

    // Query mode shows the example row in place of the browse grid's row selection.
    form->BtnModeCari->click();
    QVERIFY(form->isQueryMode());
    QCOMPARE(form->BrowseStack->currentWidget(), static_cast<QWidget*>(form->QbeRow));
    QVERIFY(!form->wwDBGrid2->rowSelect());
    // The example row is addressed with the grid's visible-field index, found by field name
    // ignoring case.
    const int column = int(form->wwDBGrid2->visibleFields().indexOf(QRegularExpression(
        QStringLiteral("^%1$").arg(field), QRegularExpression::CaseInsensitiveOption)));
    QVERIFY(column >= 0);
    form->QbeRow->item(0, column)->setText(typed);
    form->BtnOke->click();

    QCOMPARE(rec.messages, message.isEmpty() ? QStringList() : QStringList{message});
    QStringList found;
    for (int r = 0; r < form->QBrowse->recordCount(); ++r)
        found << form->QBrowse->value(r, QStringLiteral("NO_BUKTI")).toString();
    found.sort();
    QCOMPARE(found, expected);
    // Whatever was typed, the table still holds the four documents.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti")), 4);
    // Only an accepted example leaves query mode and narrows the list.
    if (message.isEmpty()) {
        QVERIFY(!form->isQueryMode());
        QVERIFY(form->wwDBGrid2->rowSelect());
        QCOMPARE(form->LblStatus->text(), DocumentRules::dataStatus(int(expected.size())));
        // The narrowed list says so, and by what.
        QVERIFY(form->LblFilter->isVisible());
        QVERIFY2(form->LblFilter->text().contains(typed.trimmed()),
                 qPrintable(form->LblFilter->text()));
        // A title click keeps the criteria.
        form->sortBrowse(QStringLiteral("NO_BUKTI"));
        QCOMPARE(form->QBrowse->recordCount(), int(expected.size()));
        QVERIFY(form->LblFilter->isVisible());
        // "&Ok" lists the whole period and says nothing of a filter.
        form->BtnOk->click();
        QCOMPARE(form->QBrowse->recordCount(), 4);
        QVERIFY(!form->LblFilter->isVisible());
        // The next "Mode &Cari" starts from an empty row.
        form->BtnModeCari->click();
        QVERIFY(form->isQueryMode());
        for (int c = 0; c < form->QbeRow->columnCount(); ++c)
            QCOMPARE(form->QbeRow->item(0, c)->text(), QString());
        form->QbeRow->item(0, column)->setText(typed);
        form->BtnOke->click();
        QCOMPARE(form->QBrowse->recordCount(), int(expected.size()));
        // "Mode &Cari" twice clears the example and lists everything again.
        form->BtnModeCari->click();
        form->BtnModeCari->click();
        QCOMPARE(form->QBrowse->recordCount(), 4);
        QVERIFY(!form->LblFilter->isVisible());
    }
}

// Inserted in the order C, A, B with RATA 1, 4 and 9.
void TestDocumentForm::sortRefusedOnCalculatedColumn() {
    const QDateTime at(kDay, QTime(8, 0));
    insertDocument("791", at, "C", 1, 1);
    insertDocument("791", at.addSecs(60), "A", 4, 1);
    insertDocument("791", at.addSecs(120), "B", 9, 1);
    DocumentForm* form = openForm();
    MessageRecorder rec;
    setBrowsePeriod(*form, kDay, kDay);
    form->BtnOk->click();
    auto order = [&] {
        QStringList out;
        for (int r = 0; r < form->QBrowse->recordCount(); ++r)
            out << form->QBrowse->value(r, QStringLiteral("NO_BUKTI")).toString();
        return out;
    };
    auto clickTitle = [&](const QString& field) {
        const int column = form->wwDBGrid2->columnOfField(field);
        QHeaderView* header = form->wwDBGrid2->horizontalHeader();
        // The click goes to the horizontal middle of the column's title section.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() * 3 / 4);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    const QStringList before = order();

    clickTitle(QStringLiteral("RATA"));
    // The refusal names the field behind the RATA column.
    QCOMPARE(rec.messages, QStringList{DbGrid::sortRefusalText(form->wwDBGrid2->fieldOfColumn(
                               form->wwDBGrid2->columnOfField("RATA")))});
    QCOMPARE(order(), before);
    // The porder substitution of the browse query stays empty, so no new order reached the SQL.
    QVERIFY(form->QBrowse->substitution(QStringLiteral("porder")).isEmpty());

    rec.clear();
    clickTitle(QStringLiteral("NO_BUKTI"));
    QCOMPARE(rec.messages, QStringList());
    // A stored column sorts: A, B, C instead of the listed C, A, B.
    QCOMPARE(order(), (QStringList{"A", "B", "C"}));
}

// --- the input tab -------------------------------------------------------------------------

void TestDocumentForm::cariNota() {
    const QDateTime at(kDay, QTime(8, 0));
    const qint64 a = insertDocument("791", at, "A", 1, 1, "791-2303-00001");
    insertDocument("791", at, "C", 1, 1, "791-2303-00002");
    insertDocument("794", at, "X", 1, 0, "794-2303-00001"); // no movement: no places needed
    DocumentForm* form = openForm();
    MessageRecorder rec;
    form->showTab(DocumentForm::InputTab);
    QVERIFY(!form->hasDocument());

    auto search = [&](const QString& text) {
        form->EdCariNota->setText(text);
        QTest::keyClick(form->EdCariNota, Qt::Key_Return);
    };
    search(QStringLiteral("791-2303-00001")); // no document shown: nothing to compare with
    QCOMPARE(rec.messages, QStringList{QStringLiteral("Kode transaksi tidak sesuai")});

    // Opening by IBUKTI puts the document's number into the search box.
    QVERIFY(form->openDocument(a, QString()));
    QCOMPARE(form->EdCariNota->text(), QStringLiteral("791-2303-00001"));
    rec.clear();
    // A number of another transaction code is refused and document A stays shown.
    search(QStringLiteral("794-2303-00001"));
    QCOMPARE(rec.messages, QStringList{QStringLiteral("Kode transaksi tidak sesuai")});
    QCOMPARE(form->QMaster->text(QStringLiteral("NO_BUKTI")), QStringLiteral("A"));

    rec.clear();
    // A number of the same code replaces the shown document, with its number label and its one
    // line.
    search(QStringLiteral("791-2303-00002"));
    QCOMPARE(rec.messages, QStringList());
    QCOMPARE(form->QMaster->text(QStringLiteral("NO_BUKTI")), QStringLiteral("C"));
    QCOMPARE(form->LblNoNota->text(), QStringLiteral("791-2303-00002"));
    QCOMPARE(form->QDetail->recordCount(), 1);
}

// The search box names the document on the input tab: its number, the IBUKTI of an unnumbered
// one, nothing for a new header that has neither yet.
void TestDocumentForm::cariNotaFollowsTheDocument() {
    const qint64 a =
        insertDocument("791", QDateTime(kDay, QTime(8, 0)), "A", 1, 1, "791-2303-00001");
    DocumentForm* form = openForm();
    MessageRecorder rec;
    form->showTab(DocumentForm::InputTab);
    QVERIFY(form->openDocument(a, QString()));
    QCOMPARE(form->EdCariNota->text(), QStringLiteral("791-2303-00001"));

    // A new header has neither number nor IBUKTI yet, so the box empties.
    form->BtnBaru->click();
    QCOMPARE(form->QMaster->state(), DataSet::State::Insert);
    QCOMPARE(form->EdCariNota->text(), QString());

    // The unposted save assigns IBUKTI, which the box shows until there is a number.
    form->BtnSimpan->click();
    const QString ibukti = form->QMaster->text(QStringLiteral("IBUKTI"));
    QVERIFY(!ibukti.isEmpty());
    QCOMPARE(form->EdCariNota->text(), ibukti);

    form->CbPosting->click();
    form->BtnSimpan->click();
    const QString number = form->QMaster->text(QStringLiteral("NO_NOTA"));
    QVERIFY(!number.isEmpty());
    QCOMPARE(form->EdCariNota->text(), number);
    QCOMPARE(rec.messages, QStringList());
}

// A new header takes the transaction code, the first signer of transaction 791 and the data
// module's JAM as date.
void TestDocumentForm::postingNumbersOnceAndNeverAgain() {
    DocumentForm* form = openForm();
    MessageRecorder rec;
    form->showTab(DocumentForm::InputTab);
    form->BtnBaru->click();
    QCOMPARE(form->QMaster->text(QStringLiteral("KD_TRANSAKSI")), QStringLiteral("791"));
    QCOMPARE(form->QMaster->text(QStringLiteral("TTD1")), QStringLiteral("ANI"));
    QCOMPARE(form->QMaster->value(QStringLiteral("TGL")),
             m_dm->QTime->value(QStringLiteral("JAM")));
    QVERIFY(form->EdTgl->isEnabled());
    // PO-77 is the plan number the post action later records.
    QTest::keyClicks(form->EdNoBukti, QStringLiteral("PO-77"));
    form->BtnSimpan->click();
    QCOMPARE(rec.messages, QStringList());
    const qint64 id = form->QMaster->value(QStringLiteral("IBUKTI")).toLongLong();
    QVERIFY(id > 0);
    // Saving without Posting gives no number.
    QVERIFY(form->QMaster->isBlank(QStringLiteral("NO_NOTA")));
    // Saved but not posted: the window keeps it until it is posted.
    QVERIFY(!form->PageControl->isTabVisible(DocumentForm::BrowseTab));

    addLine(*form, QStringLiteral("10.00001"), 12.5, 10);
    QVERIFY(!form->EdTgl->isEnabled()); // the date is fixed once lines exist
    // The place was not typed; the line has it after saving.
    QCOMPARE(form->QDetail->text(QStringLiteral("KD_SUB_LOKASI")), QStringLiteral("10-00000"));
    QCOMPARE(form->wwDBGrid1->footerText(QStringLiteral("QTY1")),
             DisplayFormat::formatNumber(12.5, kKg));

    form->CbPosting->click();
    form->BtnSimpan->click();
    QCOMPARE(rec.messages, QStringList());
    // The number is the code, the server's YYMM and the month's counter, e.g. 791-2403-00001; it
    // starts at 00001 because cleanup empties nomor_urut.
    const QString yymm =
        scalar(m_db->superuser(), QStringLiteral("SELECT to_char(localtimestamp, 'YYMM')"))
            .toString();
    const QString number = QStringLiteral("791-%1-00001").arg(yymm);
    QCOMPARE(
        scalar(m_db->superuser(),
               QStringLiteral("SELECT ispost || no_nota FROM korvan_db3.bukti WHERE ibukti = %1")
                   .arg(id))
            .toString(),
        QStringLiteral("1") + number);
    QCOMPARE(form->LblNoNota->text(), number);
    QVERIFY(form->PageControl->isTabVisible(DocumentForm::BrowseTab));
    // The post action ran with the plan number.
    QCOMPARE(rows(m_db->superuser(),
                  QStringLiteral("SELECT kd_transaksi, qty_kg FROM korvan_db3.realisasi_po "
                                 "WHERE no_po = 'PO-77'")),
             QStringList{QStringLiteral("791|12.5")});

    // A posted document is never saved again, so never renumbered.
    rec.clear();
    // Editing the posted document and saving is refused with postedText; Batal then drops the
    // typed remark.
    QTest::keyClicks(form->EdKeterangan, QStringLiteral("lagi"));
    form->BtnSimpan->click();
    QCOMPARE(rec.messages, QStringList{DocumentForm::postedText()});
    form->BtnBatal->click();
    QCOMPARE(
        scalar(m_db->superuser(),
               QStringLiteral("SELECT no_nota || coalesce(keterangan, '') FROM korvan_db3.bukti "
                              "WHERE ibukti = %1")
                   .arg(id))
            .toString(),
        number);
    // The counter was taken once only.
    QCOMPARE(count(QStringLiteral("SELECT max(nomor) FROM korvan_db3.nomor_urut")), 1);
}

void TestDocumentForm::postingOnFirstSaveNumbersIt() {
    DocumentForm* form = openForm();
    MessageRecorder rec;
    form->showTab(DocumentForm::InputTab);
    form->BtnBaru->click();
    // Posting ticked before the first save: that one save stores and numbers the document.
    form->CbPosting->click();
    form->BtnSimpan->click();
    QCOMPARE(rec.messages, QStringList());
    QVERIFY(!form->QMaster->isBlank(QStringLiteral("NO_NOTA")));
    QCOMPARE(
        rows(m_db->superuser(), QStringLiteral("SELECT ispost, no_nota FROM korvan_db3.bukti")),
        QStringList{QStringLiteral("1|") + form->QMaster->text(QStringLiteral("NO_NOTA"))});
    QVERIFY(form->isPosted());
}

// The posting save and its post actions are one: a failing action leaves the document
// unposted, unnumbered and out of the ledger, with "Posting" still ticked in the window.
void TestDocumentForm::failingPostActionUndoesThePosting() {
    // Captured by reference, so the same window's hook behaves differently on the second save.
    bool fail = true;
    DocumentDef def = testDefinition();
    def.hooks.postActions = [&fail](DocumentForm& form, QString* error) {
        if (!fail)
            return true;
        // Runs on the window's own connection, inside the posting save; the division by zero fails
        // that transaction.
        QSqlQuery q(form.QMaster->database());
        if (!q.exec(QStringLiteral("SELECT 1 / 0"))) {
            *error = q.lastError().databaseText();
            return false;
        }
        return true;
    };
    DocumentForm* form = openForm(def);
    MessageRecorder rec;
    form->showTab(DocumentForm::InputTab);
    form->BtnBaru->click();
    // First saved unposted, so it has an IBUKTI to check against.
    form->BtnSimpan->click();
    const qint64 id = form->QMaster->value(QStringLiteral("IBUKTI")).toLongLong();
    addLine(*form, QStringLiteral("10.00001"), 3, 2);

    form->CbPosting->click();
    form->BtnSimpan->click();
    // One message, carrying the server's error text.
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY(rec.messages.first().contains(QStringLiteral("division by zero")));
    QCOMPARE(
        rows(m_db->superuser(),
             QStringLiteral(
                 "SELECT ispost, coalesce(no_nota, '-') FROM korvan_db3.bukti WHERE ibukti = %1")
                 .arg(id)),
        QStringList{QStringLiteral("0|-")});
    // No stock ledger row was written.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM korvan_db3.gd_stok")), 0);
    // The window stays in Edit with Posting still ticked, so another save tries the posting again.
    QCOMPARE(form->QMaster->state(), DataSet::State::Edit);
    QVERIFY(form->CbPosting->isChecked());
    QVERIFY(form->QMaster->isBlank(QStringLiteral("NO_NOTA")));

    // Once the action succeeds the same save posts it, with the first number of the month.
    rec.clear();
    fail = false;
    form->BtnSimpan->click();
    QCOMPARE(rec.messages, QStringList());
    // The failed attempt used up no number.
    QVERIFY(form->QMaster->text(QStringLiteral("NO_NOTA")).endsWith(QStringLiteral("-00001")));
    // One ledger row for the one line.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM korvan_db3.gd_stok")), 1);
}

void TestDocumentForm::refusedSaveLeavesNoStatement_data() {
    QTest::addColumn<QString>("plan");       // NO_BUKTI
    QTest::addColumn<QString>("keterangan"); // typed before the save
    QTest::addColumn<bool>("posting");
    // A remark longer than its column; a plan whose realisation the server refuses.
    QTest::addRow("header write") << "PO-1" << QString(300, u'x') << false;
    QTest::addRow("post action") << "GAGAL" << QString() << true;
}

// A save the server refuses inside its transaction leaves no prepared statement behind.
void TestDocumentForm::refusedSaveLeavesNoStatement() {
    QFETCH(QString, plan);
    QFETCH(QString, keterangan);
    QFETCH(bool, posting);
    // Any Qt warning about a statement that cannot be freed fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Unable to free statement")));
    DocumentForm* form = openForm();
    MessageRecorder rec;
    form->showTab(DocumentForm::InputTab);
    form->BtnBaru->click();
    QTest::keyClicks(form->EdNoBukti, plan);
    form->BtnSimpan->click();
    addLine(*form, QStringLiteral("10.00001"), 1, 1);
    // Counts prepared statements on the window's own session; -1 when the query fails.
    auto statements = [&] {
        QSqlQuery q(form->QMaster->database());
        return q.exec(QStringLiteral("SELECT count(*) FROM pg_prepared_statements")) && q.next()
                   ? q.value(0).toInt()
                   : -1;
    };
    // Counted after the line is saved, so only the refused save is measured.
    const int before = statements();
    // (Past the editor, which takes no more than the column holds.)
    if (!keterangan.isEmpty())
        QVERIFY(form->QMaster->setValue(QStringLiteral("KETERANGAN"), keterangan));
    if (posting)
        form->CbPosting->click();
    form->BtnSimpan->click();
    QCOMPARE(rec.messages.size(), 1); // the server's refusal
    // The refused save leaves the header in Edit.
    QCOMPARE(form->QMaster->state(), DataSet::State::Edit);
    QCOMPARE(statements(), before);
}

void TestDocumentForm::enteringGridWithRefusedHeaderCheck_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    // Each row blanks one field that a new header gets filled; the last blanks none.
    QTest::addRow("date") << "TGL"
                          << "TANGGAL harus diisi !";
    QTest::addRow("division") << "KD_DIV"
                              << "DIVISI harus diisi !";
    QTest::addRow("shift") << "SHIFT"
                           << "SHIFT harus diisi !";
    QTest::addRow("group") << "GRUP"
                           << "GRUP harus diisi !";
    QTest::addRow("nothing missing") << ""
                                     << "";
}

void TestDocumentForm::enteringGridWithRefusedHeaderCheck() {
    QFETCH(QString, field);
    QFETCH(QString, message);
    DocumentForm* form = openForm();
    MessageRecorder rec;
    form->showTab(DocumentForm::InputTab);
    form->BtnBaru->click();
    QTest::keyClicks(form->EdNoBukti, QStringLiteral("REF"));
    // Line edits are cleared by keys; any other editor is cleared through the dataset.
    if (auto* edit = qobject_cast<QLineEdit*>(form->headerEditor(field))) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
    } else if (!field.isEmpty()) {
        QVERIFY(form->QMaster->setValue(field, QVariant()));
    }
    // With no field given, NO_NOTA is checked instead, which is blank on any new header.
    QCOMPARE(form->QMaster->isBlank(field.isEmpty() ? QStringLiteral("NO_NOTA") : field), true);

    // Focusing the line grid saves the header first.
    form->wwDBGrid1->setFocus(Qt::MouseFocusReason);
    if (message.isEmpty()) {
        QCOMPARE(rec.messages, QStringList());
        // Accepted: the header is stored once and the grid keeps focus.
        QCOMPARE(form->QMaster->state(), DataSet::State::Browse);
        QCOMPARE(
            count(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti WHERE no_bukti = 'REF'")),
            1);
        QVERIFY(form->wwDBGrid1->hasFocus());
        return;
    }
    // Refused: the field's own message comes first, then the general header refusal.
    QCOMPARE(rec.messages,
             (QStringList{message, QStringLiteral("Maaf, ada masalah di pengisian MASTER !")}));
    // Nothing saved, the typed header stays, the focus goes back to it.
    QCOMPARE(form->QMaster->state(), DataSet::State::Insert);
    QCOMPARE(form->QMaster->text(QStringLiteral("NO_BUKTI")), QStringLiteral("REF"));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti")), 0);
    QVERIFY(!form->wwDBGrid1->hasFocus());
}

void TestDocumentForm::lineChecks_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::addRow("no item") << "KD_ITEM"
                             << "BARANG harus diisi !";
    QTest::addRow("no place") << "KD_SUB_LOKASI"
                              << "LOKASI harus diisi !";
}

void TestDocumentForm::lineChecks() {
    QFETCH(QString, field);
    QFETCH(QString, message);
    DocumentForm* form = openForm();
    MessageRecorder rec;
    form->showTab(DocumentForm::InputTab);
    form->BtnBaru->click();
    QVERIFY(form->newLine());
    // The item is set first, so in the "no item" row it is set and then cleared.
    QVERIFY(form->QDetail->setValue(QStringLiteral("KD_ITEM"), QStringLiteral("10.00001")));
    QVERIFY(form->QDetail->setValue(field, QVariant()));
    // The refused line stays in Insert and nothing reaches bukti_detail.
    QVERIFY(!form->saveLine());
    QCOMPARE(rec.messages, QStringList{message});
    QCOMPARE(form->QDetail->state(), DataSet::State::Insert);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti_detail")), 0);
}

void TestDocumentForm::cancellingNewLine_data() {
    QTest::addColumn<bool>("byEsc"); // Esc in the grid, otherwise "Ba&tal"
    QTest::addColumn<int>("before"); // lines already there
    QTest::addRow("Batal, first line") << false << 0;
    QTest::addRow("Batal, other lines") << false << 2;
    QTest::addRow("Esc, other lines") << true << 2;
}

// A new line that is cancelled goes without a word, whatever lines are above it.
void TestDocumentForm::cancellingNewLine() {
    QFETCH(bool, byEsc);
    QFETCH(int, before);
    DocumentForm* form = openForm();
    MessageRecorder rec;
    form->showTab(DocumentForm::InputTab);
    form->BtnBaru->click();
    // The header is saved so lines can be added under it.
    form->BtnSimpan->click();
    for (int i = 0; i < before; ++i)
        addLine(*form, QStringLiteral("10.00001"), 1, 1);
    QVERIFY(form->newLine());
    QCOMPARE(form->QDetail->state(), DataSet::State::Insert);
    if (byEsc)
        QTest::keyClick(form->wwDBGrid1, Qt::Key_Escape);
    else
        form->BtnBatal->click();
    QCOMPARE(rec.messages, QStringList());
    QCOMPARE(form->QDetail->state(), DataSet::State::Browse);
    // The earlier lines stay, on screen and in the table.
    QCOMPARE(form->QDetail->recordCount(), before);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti_detail")), before);
}

void TestDocumentForm::postedDocumentRefusesTyping_data() {
    QTest::addColumn<QString>("widget"); // where the user types
    QTest::addRow("reference") << "EdNoBukti";
    QTest::addRow("division") << "EdDivisi";
    QTest::addRow("remarks") << "EdKeterangan";
    QTest::addRow("line grid") << "wwDBGrid1";
}

// Typing into a posted document is one attempt: one message, nothing changed. A new document
// takes input in the same places again.
void TestDocumentForm::postedDocumentRefusesTyping() {
    QFETCH(QString, widget);
    const qint64 a =
        insertDocument("791", QDateTime(kDay, QTime(8, 0)), "A", 1, 1, "791-2303-00001");
    DocumentForm* form = openForm();
    // The window gets the posted-document guard before the posted document opens.
    form->setGuard(PostGuard::forDocument());
    MessageRecorder rec;
    form->showTab(DocumentForm::InputTab);
    QVERIFY(form->openDocument(a, QString()));
    auto* target = form->findChild<QWidget*>(widget);
    QVERIFY(target);
    auto readOnly = [&] {
        if (auto* e = qobject_cast<QLineEdit*>(target))
            return e->isReadOnly();
        if (auto* e = qobject_cast<QPlainTextEdit*>(target))
            return e->isReadOnly();
        return form->wwDBGrid1->isReadOnly();
    };
    // Several keys in the same place count as one attempt, so one message.
    target->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(target, QStringLiteral("abc"));
    QTest::keyClick(target, Qt::Key_Backspace);
    QCOMPARE(rec.messages, QStringList{DocumentForm::postedText()});
    QVERIFY(readOnly());
    // The Posting box is disabled on a posted document.
    QVERIFY(!form->CbPosting->isEnabled());
    QCOMPARE(form->QMaster->state(), DataSet::State::Browse);
    QCOMPARE(form->QDetail->state(), DataSet::State::Browse);
    // The stored header and line are unchanged.
    QCOMPARE(rows(m_db->superuser(),
                  QStringLiteral("SELECT h.no_bukti, h.kd_div, coalesce(h.keterangan, '-'),"
                                 " d.kd_item FROM korvan_db3.bukti h JOIN"
                                 " korvan_db3.bukti_detail d ON d.ibukti = h.ibukti")),
             QStringList{QStringLiteral("A|311|-|10.00001")});

    // Another place is another attempt.
    form->EdNoBukti->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form->EdNoBukti, QStringLiteral("x"));
    // Typing again where the first attempt was gives no new message; another widget gives a second
    // one.
    QCOMPARE(rec.messages.size(), widget == u"EdNoBukti" ? 1 : 2);

    rec.clear();
    // A new document lifts the read-only state without a message.
    form->BtnBaru->click();
    QVERIFY(!readOnly());
    QVERIFY(form->CbPosting->isEnabled());
    QCOMPARE(rec.messages, QStringList());
}

void TestDocumentForm::closeQuestionOnNewHeader() {
    const QString question = QStringLiteral("Data belum di POSTING/ Disimpan akan terhapus !");
    DocumentForm* form = openForm();
    MessageRecorder rec;
    form->showTab(DocumentForm::InputTab);
    form->BtnBaru->click();
    QTest::keyClicks(form->EdNoBukti, QStringLiteral("BARU"));

    // The recorder answers the first question with no, which keeps the window.
    rec.answers = {false};
    form->BtnCloseInput->click();
    QCOMPARE(rec.questions, QStringList{question});
    QVERIFY(m_form && m_form->isVisible());

    // Yes closes the window, which is then deleted, and the unsaved header is never written.
    rec.answers = {true};
    form->BtnCloseInput->click();
    QCOMPARE(rec.questions, (QStringList{question, question}));
    QTRY_VERIFY(!m_form);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti")), 0);

    // A saved, unposted document with its lines goes the same way.
    form = openForm();
    rec.clear();
    form->showTab(DocumentForm::InputTab);
    form->BtnBaru->click();
    form->BtnSimpan->click();
    addLine(*form, QStringLiteral("10.00001"), 1, 1);
    // Yes to the close question deletes the saved header and its line.
    rec.answers = {true};
    form->close();
    QCOMPARE(rec.questions, QStringList{question});
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti")), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti_detail")), 0);
}

void TestDocumentForm::newDocumentOffersToDeleteTheUnpostedOne() {
    // An unposted document already in the database, opened in the window.
    const QString question = QStringLiteral("Data belum di-POSTING, batalkan ?");
    const qint64 id = insertDocument("791", QDateTime(kDay, QTime(8, 0)), "LAMA", 1, 1);
    DocumentForm* form = openForm();
    MessageRecorder rec;
    form->showTab(DocumentForm::InputTab);
    QVERIFY(form->openDocument(id, QString()));

    // No keeps it shown.
    rec.answers = {false};
    form->BtnBaru->click();
    QCOMPARE(rec.questions, QStringList{question});
    QCOMPARE(form->QMaster->text(QStringLiteral("NO_BUKTI")), QStringLiteral("LAMA"));

    // Yes deletes the header and its line and starts a new one.
    rec.answers = {true};
    form->BtnBaru->click();
    QCOMPARE(form->QMaster->state(), DataSet::State::Insert);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti")), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti_detail")), 0);
}

void TestDocumentForm::sopTab() {
    DocumentForm* form = openForm();
    form->showTab(DocumentForm::SopTab);
    // The test definition leaves the procedure text out.
    QCOMPARE(form->SopText->toPlainText(), QString()); // a window without procedure text
    form->close();
    QTRY_VERIFY(!m_form);

    DocumentDef def = testDefinition();
    // With sopFilled, the tab shows transaction 791's HTML procedure text read-only; its bold part
    // shows up as font-weight in the HTML.
    def.variants.sopFilled = true;
    form = openForm(def);
    form->showTab(DocumentForm::SopTab);
    QCOMPARE(form->SopText->toPlainText(), QStringLiteral("Langkah satu"));
    QVERIFY(form->SopText->isReadOnly());
    QVERIFY(form->SopText->toHtml().contains(QStringLiteral("font-weight")));
}

// Creates the application object the widgets need.
QTEST_MAIN(TestDocumentForm)
// --- typed values ------------------------------------------------------------------------------

namespace {

// The editor the line grid opens on the current line's cell of `field`.
QLineEdit* openCellEditor(DocumentForm& form, const QString& field) {
    // Makes the current line's cell of the field current and opens its editor; returns the first
    // line edit found in the viewport, or null when none opened.
    const QModelIndex index = form.wwDBGrid1->model()->index(form.QDetail->currentRow(),
                                                             form.wwDBGrid1->columnOfField(field));
    form.wwDBGrid1->setCurrentIndex(index);
    form.wwDBGrid1->edit(index);
    return form.wwDBGrid1->viewport()->findChild<QLineEdit*>();
}

} // namespace

// Header fields and grid cells take no more characters than their columns hold
// (no_bukti varchar(25), keterangan varchar(255), bukti_detail.keterangan varchar(255)).
void TestDocumentForm::typedTextLongerThanItsColumn() {
    DocumentForm* form = openForm();
    MessageRecorder rec;
    form->showTab(DocumentForm::InputTab);
    form->BtnBaru->click();
    // 30 characters typed, 25 kept, in the editor and in the dataset alike.
    QTest::keyClicks(form->EdNoBukti, QString(30, u'R'));
    QCOMPARE(form->EdNoBukti->text(), QString(25, u'R'));
    QCOMPARE(form->QMaster->text(QStringLiteral("NO_BUKTI")), QString(25, u'R'));
    form->EdKeterangan->setFocus();
    // With 250 characters in, only 5 of the 9 typed fit, making 255.
    form->EdKeterangan->insertPlainText(QString(250, u'k'));
    QTest::keyClicks(form->EdKeterangan, QStringLiteral("123456789"));
    QCOMPARE(form->EdKeterangan->toPlainText(), QString(250, u'k') + QStringLiteral("12345"));
    QCOMPARE(form->QMaster->text(QStringLiteral("KETERANGAN")).size(), 255);
    form->BtnSimpan->click();
    QCOMPARE(rec.messages, QStringList());
    QCOMPARE(form->QMaster->state(), DataSet::State::Browse);

    // A grid cell: its editor holds as many characters as the column, and a longer value put
    // into the cell is refused with the field's name and limit.
    QVERIFY(form->newLine());
    QLineEdit* cell = openCellEditor(*form, QStringLiteral("KETERANGAN"));
    QVERIFY(cell);
    QCOMPARE(cell->maxLength(), 255);
    QTest::keyClick(cell, Qt::Key_Escape);
    QAbstractItemModel* m = form->wwDBGrid1->model();
    const QModelIndex ket = m->index(form->QDetail->currentRow(),
                                     form->QDetail->fieldIndex(QStringLiteral("KETERANGAN")));
    // A 256-character value set through the model is refused with the message naming the column
    // caption ITEM and 255, and the cell stays blank.
    QVERIFY(!m->setData(ket, QString(256, u'x')));
    QCOMPARE(form->QDetail->lastError().text(), TextLimit::text(QStringLiteral("ITEM"), 255));
    QVERIFY(form->QDetail->isBlank(QStringLiteral("KETERANGAN")));
}

// "abc" in a number field is refused with a message; the field shows the stored value again and
// nothing is kept silently (the header's own field and a grid cell).
void TestDocumentForm::typedNumbersThatDoNotParse() {
    DocumentDef def = testDefinition();
    // A numeric header field Berat Krat with default 1.8, added for this test only.
    def.headerFields << DocumentBlocks::number(QStringLiteral("QTY_RESEP"),
                                               QStringLiteral("Berat Krat"), kKg);
    def.headerDefaults.insert(QStringLiteral("QTY_RESEP"), 1.8);
    DocumentForm* form = openForm(def);
    MessageRecorder rec;
    form->showTab(DocumentForm::InputTab);
    form->BtnBaru->click();
    QTest::keyClicks(form->EdNoBukti, QStringLiteral("NUM"));
    auto* krat = qobject_cast<QLineEdit*>(form->headerEditor(QStringLiteral("QTY_RESEP")));
    QVERIFY(krat);

    // Saving with the text in the field.
    krat->selectAll();
    QTest::keyClicks(krat, QStringLiteral("abc"));
    form->BtnSimpan->click();
    QCOMPARE(rec.messages, QStringList{DataSet::notANumberText(QStringLiteral("abc"),
                                                               QStringLiteral("Berat Krat"))});
    QCOMPARE(form->QMaster->state(), DataSet::State::Insert); // not saved
    QCOMPARE(krat->text(), QLocale().toString(1.8));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti")), 0);

    // Leaving the field with it.
    rec.clear();
    krat->setFocus();
    krat->selectAll();
    // "2,5x" is not a number either; the message comes once focus leaves, after event processing,
    // hence QTRY_COMPARE.
    QTest::keyClicks(krat, QStringLiteral("2,5x"));
    form->EdNoBukti->setFocus();
    QTRY_COMPARE(rec.messages.size(), 1);
    QCOMPARE(krat->text(), QLocale().toString(1.8));
    QCOMPARE(form->QMaster->number(QStringLiteral("QTY_RESEP")), 1.8);

    // A number typed as a number is taken.
    rec.clear();
    krat->selectAll();
    // Typed in the locale's own format, 2.25 is taken and stored.
    QTest::keyClicks(krat, QLocale().toString(2.25));
    form->BtnSimpan->click();
    QCOMPARE(rec.messages, QStringList());
    QCOMPARE(scalar(m_db->superuser(), QStringLiteral("SELECT qty_resep FROM korvan_db3.bukti"))
                 .toDouble(),
             2.25);

    // A grid cell.
    QVERIFY(form->newLine());
    QLineEdit* cell = openCellEditor(*form, QStringLiteral("QTY1"));
    QVERIFY(cell);
    // In a cell, "abc" is refused and QTY1 keeps its default 0.
    cell->setText(QStringLiteral("abc"));
    QTest::keyClick(cell, Qt::Key_Return); // the grid takes the value once the key is handled
    QTRY_COMPARE(rec.messages,
                 QStringList{DataSet::notANumberText(QStringLiteral("abc"), QStringLiteral("Kg"))});
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY1")), 0.0);
}

// "Divisi" typed by hand must be one of the divisions list.
void TestDocumentForm::divisionNotInTheList() {
    DocumentForm* form = openForm();
    MessageRecorder rec;
    form->showTab(DocumentForm::InputTab);
    form->BtnBaru->click();
    QTest::keyClicks(form->EdNoBukti, QStringLiteral("DIV"));
    form->EdDivisi->selectAll();
    // The typed text reaches KD_DIV as is; only the save checks it.
    QTest::keyClicks(form->EdDivisi, QStringLiteral("9';x"));
    QCOMPARE(form->QMaster->text(QStringLiteral("KD_DIV")), QStringLiteral("9';x"));
    form->BtnSimpan->click();
    QCOMPARE(rec.messages, QStringList{DocumentForm::unknownDivisionText(QStringLiteral("9';x"))});
    QCOMPARE(form->QMaster->state(), DataSet::State::Insert);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti")), 0);

    // Entering the grid says the same, then the header's general refusal.
    rec.clear();
    // Entering the grid runs the same header check, so the same two messages follow.
    form->wwDBGrid1->setFocus(Qt::MouseFocusReason);
    QCOMPARE(rec.messages,
             (QStringList{DocumentForm::unknownDivisionText(QStringLiteral("9';x")),
                          QStringLiteral("Maaf, ada masalah di pengisian MASTER !")}));

    // A division of the list, also one added since the list was read.
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.divisi (kd_div, nama_divisi, lvl) VALUES ('315', 'BARU', 1)"));
    rec.clear();
    form->EdDivisi->selectAll();
    QTest::keyClicks(form->EdDivisi, QStringLiteral("315"));
    form->BtnSimpan->click();
    QCOMPARE(rec.messages, QStringList());
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti WHERE kd_div = '315'")),
             1);
    // Documents go back to 311 (with versi raised) so none refers to 315 when it is deleted.
    m_db->exec(QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, kd_div = '311'"));
    m_db->exec(QStringLiteral("DELETE FROM korvan_db3.divisi WHERE kd_div = '315'"));
}

// The grid's keys are shown under it and on it; Tab in "Keterangan" goes on to the next field.
void TestDocumentForm::lineGridKeys() {
    DocumentForm* form = openForm();
    MessageRecorder rec;
    form->showTab(DocumentForm::InputTab);
    QVERIFY(form->LblKeys->isVisible());
    for (const QString& key : {QStringLiteral("Insert"), QStringLiteral("F4"),
                               QStringLiteral("Ctrl+Del"), QStringLiteral("\u2193")}) {
        QVERIFY2(form->LblKeys->text().contains(key), qPrintable(key));
        QVERIFY2(form->wwDBGrid1->toolTip().contains(key), qPrintable(key));
    }
    form->BtnBaru->click();
    form->EdKeterangan->setFocus();
    QTest::keyClicks(form->EdKeterangan, QStringLiteral("satu"));
    // Tab leaves the remarks instead of adding a tab character to them.
    QTest::keyClick(form->EdKeterangan, Qt::Key_Tab);
    QCOMPARE(form->EdKeterangan->toPlainText(), QStringLiteral("satu"));
    QVERIFY(!form->EdKeterangan->hasFocus());
}

// The server ends the session while a document is being typed: the save says the connection
// was lost and keeps what was typed; the next save opens the session again and stores it.
void TestDocumentForm::lostConnectionKeepsTypedValues() {
    DocumentForm* form = openForm();
    MessageRecorder rec;
    // The new document takes the server's day, which is not the workstation's near midnight.
    const QDate serverDay = QDate::fromString(
        scalar(m_db->superuser(), QStringLiteral("SELECT localtimestamp::date::text")).toString(),
        Qt::ISODate);
    // The browse period is the server's day, so the final reload lists the document made here.
    setBrowsePeriod(*form, serverDay, serverDay);
    form->showTab(DocumentForm::InputTab);
    form->BtnBaru->click();
    QTest::keyClicks(form->EdNoBukti, QStringLiteral("PUTUS"));
    form->BtnSimpan->click();
    QCOMPARE(rec.messages, QStringList());
    const qint64 ibukti = form->QMaster->value(QStringLiteral("IBUKTI")).toLongLong();

    form->EdKeterangan->setFocus();
    QTest::keyClicks(form->EdKeterangan, QStringLiteral("diketik sebelum putus"));
    // Ends every server session of the operator, the window's among them; at least one must end.
    auto endSessions = [&] {
        const int ended = scalar(m_db->superuser(),
                                 QStringLiteral("SELECT count(pg_terminate_backend(pid)) "
                                                "FROM pg_stat_activity WHERE usename = ?"),
                                 {m_op})
                              .toInt();
        QVERIFY(ended >= 1);
    };
    endSessions();
    // The save reports the lost connection and keeps the header in Edit with the typed remark.
    form->BtnSimpan->click();
    QCOMPARE(rec.messages, QStringList{ServerErrorText::connectionLost()});
    QCOMPARE(form->QMaster->state(), DataSet::State::Edit);
    QCOMPARE(form->QMaster->text(QStringLiteral("KETERANGAN")),
             QStringLiteral("diketik sebelum putus"));
    QCOMPARE(form->EdKeterangan->toPlainText(), QStringLiteral("diketik sebelum putus"));
    QVERIFY(m_dm->isSessionLost());

    // The server is there again: the same save goes through on a new session.
    rec.clear();
    // The next save opens a new session and stores the remark.
    form->BtnSimpan->click();
    QCOMPARE(rec.messages, QStringList());
    QCOMPARE(form->QMaster->state(), DataSet::State::Browse);
    QVERIFY(!m_dm->isSessionLost());
    QCOMPARE(scalar(m_db->superuser(),
                    QStringLiteral("SELECT keterangan FROM korvan_db3.bukti WHERE ibukti = ?"),
                    {ibukti})
                 .toString(),
             QStringLiteral("diketik sebelum putus"));

    // A line typed when the connection goes: kept, saved once it is back; the browse reads again.
    addLine(*form, QStringLiteral("10.00001"), 1, 1);
    // A second line is typed, then the session is ended before saving it.
    QVERIFY(form->newLine());
    QAbstractItemModel* m = form->wwDBGrid1->model();
    const int row = form->QDetail->currentRow();
    QVERIFY(m->setData(m->index(row, form->QDetail->fieldIndex(QStringLiteral("KD_ITEM"))),
                       QStringLiteral("10.00002")));
    QVERIFY(m->setData(m->index(row, form->QDetail->fieldIndex(QStringLiteral("QTY1"))), 2.5));
    endSessions();
    // The refused line stays in Insert with its item; the next saveLine stores it.
    QVERIFY(!form->saveLine());
    QCOMPARE(rec.messages, QStringList{ServerErrorText::connectionLost()});
    QCOMPARE(form->QDetail->state(), DataSet::State::Insert);
    QCOMPARE(form->QDetail->text(QStringLiteral("KD_ITEM")), QStringLiteral("10.00002"));
    rec.clear();
    QVERIFY(form->saveLine());
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti_detail "
                                  "WHERE kd_item = '10.00002' AND qty1 = 2.5")),
             1);
    endSessions();
    // A reload on a lost session fails with the same message; the next one reconnects and lists
    // the one document of the day.
    QVERIFY(!form->loadBrowse());
    QCOMPARE(rec.messages, QStringList{ServerErrorText::connectionLost()});
    rec.clear();
    QVERIFY(form->loadBrowse());
    QCOMPARE(rec.messages, QStringList());
    QCOMPARE(form->QBrowse->recordCount(), 1);
}

#include "tst_documentform.moc"
