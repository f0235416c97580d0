// The window kit: the example window of documents/README.md driven through its widgets (pick
// mapping, clears and remembered values, the standard checks, the printed note), and the
// database's refusals as the operator reads them: the server's own message alone with the
// technical details behind "Details", and clear texts for what an operator can cause.

#include "../db/DbHelpers.h"
#include "ContohWindow.h"
#include "MessageRecorder.h"
#include "TestDb.h"
#include "data/DMFrm.h"
#include "data/ServerError.h"
#include "widgets/DbGrid.h"
#include "widgets/LookupDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace dbtest;

// Test fixture for the document window kit. m_db is the test database, reached through superuser
// and extra sessions. m_dm is the data module logged on as the operator. m_form holds the window
// opened by the current test so cleanup() can close it; QPointer becomes null if the window is
// deleted elsewhere.
class TestDocumentKit : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests and builds the shared data. It seeds the places, division 311 and
    // transaction 797, then a view and a referencing table. It then creates the operator login and
    // connects the data module as that login, so every window in the tests works through an
    // operator session.
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void exampleWindowPicksAndChecks();
    void lookupStatementChosenByHeader();
    void tooLongTextNamesTheFieldAndKeepsWhatWasTyped();
    void lockDateShowsTheServersMessageAlone();
    void serverErrorsMapped_data();
    void serverErrorsMapped();
    void retryAndLostConnection();
    void piecesFromRatio();

private:
    TContohFrm* openWindow();
    DocumentForm* openForm(DocumentForm* form);
    void newDocument(DocumentForm& form);
    void setCell(DocumentForm& form, const QString& field, const QVariant& value);

    // Owns the test database; cleanupTestCase() releases it after the data module.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TDMFrm> m_dm;
    // Application directory handed to the data module; QTemporaryDir removes it when the fixture
    // is destroyed.
    QTemporaryDir m_appDir;
    QPointer<DocumentForm> m_form;
    // Login name returned by createLogin(), used both for the data module session and for
    // connectAs() in retryAndLostConnection().
    QString m_op;
};

void TestDocumentKit::initTestCase() {
    QVERIFY(m_appDir.isValid());
    m_db = std::make_unique<TestDb>(QStringLiteral("documentkit"));
    m_db->useAsService(QStringLiteral("MLPROD"));
    seedPlaces(*m_db);
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.divisi (kd_div, nama_divisi, lvl) VALUES ('311', 'SOFTCONE', 1)"));
    m_db->exec(QStringLiteral("INSERT INTO korvan_db3.transaksi (kd_transaksi, nama_transaksi) "
                              "VALUES ('797', 'CONTOH')"));
    // The LEFT JOIN with coalesce gives a document without lines quantities of 0 rather than NULL.
    m_db->exec(QStringLiteral(
        "CREATE VIEW korvan_db3.vtestdokfrm AS"
        " SELECT h.ibukti, h.no_nota, h.kd_transaksi, h.tgl AS tanggal, h.no_bukti, h.ispost,"
        "        coalesce(sum(d.qty1), 0) AS qty1, coalesce(sum(d.qty2), 0) AS qty2"
        " FROM korvan_db3.bukti h LEFT JOIN korvan_db3.bukti_detail d ON d.ibukti = h.ibukti"
        " GROUP BY h.ibukti"));
    // The grant lets the tarsel_operator role read the view, since the windows query it through
    // the operator session rather than as superuser.
    m_db->exec(QStringLiteral("GRANT SELECT ON korvan_db3.vtestdokfrm TO tarsel_operator"));
    // A table that refers to a division without cascading: the division cannot go.
    m_db->exec(QStringLiteral("CREATE TABLE public.uji_rujukan (kd_div varchar(5) "
                              "REFERENCES korvan_db3.divisi)"));
    // This row keeps division 311 referenced, so the "still referenced" row of
    // serverErrorsMapped_data gets SQLSTATE 23503 when it deletes the division.
    m_db->exec(QStringLiteral("INSERT INTO public.uji_rujukan VALUES ('311')"));
    // The login must exist before connectSession() below uses it.
    m_op = m_db->createLogin(QStringLiteral("op"), QStringLiteral("op-pass"));
    m_dm = std::make_unique<TDMFrm>(nullptr, m_appDir.path());
    QString error;
    QVERIFY2(
        m_dm->connectSession(m_op, QStringLiteral("op-pass"), QStringLiteral("MLPROD"), &error),
        qPrintable(error));
    // OSAfterLogOn() runs only after the session is connected; on failure the data module's last
    // error text becomes the failure message.
    QVERIFY2(m_dm->OSAfterLogOn(), qPrintable(m_dm->lastError().text()));
}

// The data module is released first so its session closes before the test database it connects to
// goes away.
void TestDocumentKit::cleanupTestCase() {
    m_dm.reset();
    m_db.reset();
}

// Runs after every test. It closes the test's window with close questions answered OK, so no modal
// box blocks the run. It then clears the lock date set by lockDateShowsTheServersMessageAlone and
// deletes all documents, so each test starts from an empty bukti table.
void TestDocumentKit::cleanup() {
    if (m_form) {
        MessageRecorder quiet; // OK to every close question
        m_form->close();
        // Deleting through the QPointer also sets m_form to null, so a later cleanup() with no
        // window skips this block.
        delete m_form;
    }
    m_db->exec(QStringLiteral("UPDATE korvan_db3.tutup_buku SET transaksi = NULL"));
    m_db->exec(QStringLiteral("DELETE FROM korvan_db3.bukti"));
}

TContohFrm* TestDocumentKit::openWindow() {
    // The static_cast holds because openForm() returns the pointer it was given.
    return static_cast<TContohFrm*>(openForm(new TContohFrm));
}

// Opens a window on the seeded transaction 797 with the two parameters "10", grants every right
// and shows it. The parameter "10" is the department whose single place the example test expects.
// It waits for the window to be exposed so that clicks and key presses reach it. A failure here
// only warns; the test's own checks then fail. The window is stored in m_form for cleanup().
DocumentForm* TestDocumentKit::openForm(DocumentForm* form) {
    form->setParameters(QStringLiteral("797"), QStringLiteral("10"), QStringLiteral("10"));
    if (!form->openTransaksi())
        qWarning("QTransaksi did not open");
    form->setRights(true, true, true);
    form->resize(1000, 700);
    form->show();
    if (!QTest::qWaitForWindowExposed(form))
        qWarning("window not exposed");
    m_form = form;
    return form;
}

// Starts a new header on the input tab through the Baru button, then gives it shift 1 and group A
// before the test saves or edits it.
void TestDocumentKit::newDocument(DocumentForm& form) {
    form.showTab(DocumentForm::InputTab);
    form.BtnBaru->click();
    qobject_cast<QComboBox*>(form.EdShift)->setCurrentText(QStringLiteral("1"));
    qobject_cast<QComboBox*>(form.EdGrup)->setCurrentText(QStringLiteral("A"));
}

// Writes through the grid's model at the detail's current row, the way an edit typed into the grid
// arrives. A failed QVERIFY here returns only from this helper, so the calling test carries on
// after it.
void TestDocumentKit::setCell(DocumentForm& form, const QString& field, const QVariant& value) {
    QAbstractItemModel* m = form.wwDBGrid1->model();
    const int row = form.QDetail->currentRow();
    QVERIFY(m->setData(m->index(row, form.QDetail->fieldIndex(field)), value));
}

// The example window: a pick copies what its mapping says only on a choice, empties the fields
// it clears and remembers the kind of place; the standard checks refuse a repeated item and a
// line without a lot (the program's own refusal: a warning, no details); the note prints.
void TestDocumentKit::exampleWindowPicksAndChecks() {
    TContohFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form);
    // The header is saved before the first line is added.
    QVERIFY(form->saveDocument());
    QVERIFY(form->newLine());
    // A lot is entered first so the test can see whether the pick clears it.
    setCell(*form, QStringLiteral("KD_ITEM2"), QStringLiteral("LOT-LAMA"));

    // Closed without a choice: nothing changes.
    QVERIFY(form->openLineLookup(QStringLiteral("KD_SUB_LOKASI")));
    // The lookup for KD_SUB_LOKASI runs on the window's QLokasi data set.
    QCOMPARE(form->activeLookup()->dataSet(), form->lookupData(QStringLiteral("QLokasi")));
    form->activeLookup()->reject();
    QCOMPARE(form->QDetail->text(QStringLiteral("KD_ITEM2")), QStringLiteral("LOT-LAMA"));
    // A rejected lookup leaves the lot in place and remembers nothing.
    QVERIFY(form->remembered(QStringLiteral("JNS_LOKASI")).isEmpty());

    QVERIFY(form->openLineLookup(QStringLiteral("KD_SUB_LOKASI")));
    const DataSet* places = form->activeLookup()->dataSet();
    QCOMPARE(places->recordCount(), 1); // department 10 only
    // Picking row 0 copies the place 10-00000, empties the lot typed before and remembers the kind
    // of place LOKASI.
    QVERIFY(form->activeLookup()->pickRow(0));
    QCOMPARE(form->QDetail->text(QStringLiteral("KD_SUB_LOKASI")), QStringLiteral("10-00000"));
    QVERIFY(form->QDetail->isBlank(QStringLiteral("KD_ITEM2")));
    QCOMPARE(form->remembered(QStringLiteral("JNS_LOKASI")), QStringLiteral("LOKASI"));

    setCell(*form, QStringLiteral("KD_ITEM"), QStringLiteral("10.00001"));
    setCell(*form, QStringLiteral("QTY1"), 5);
    // The pick left the lot blank, so the save is refused. There is one warning and its details
    // entry is an empty string, since this refusal is the program's own and not the server's.
    QVERIFY(!form->saveLine());
    QCOMPARE(rec.messages, QStringList{QStringLiteral("NO LOT harus diisi !")});
    QCOMPARE(rec.kinds, QList<Messages::Kind>{Messages::Kind::Warning});
    QCOMPARE(rec.details, QStringList{QString()});
    setCell(*form, QStringLiteral("KD_ITEM2"), QStringLiteral("LOT-1"));
    QVERIFY(form->saveLine());

    rec.clear();
    // A second line with the same item 10.00001 is refused as a repeat, even though its lot
    // differs.
    QVERIFY(form->newLine());
    setCell(*form, QStringLiteral("KD_ITEM"), QStringLiteral("10.00001"));
    setCell(*form, QStringLiteral("QTY1"), 2);
    setCell(*form, QStringLiteral("KD_ITEM2"), QStringLiteral("LOT-2"));
    QVERIFY(!form->saveLine());
    QCOMPARE(rec.messages, QStringList{DocumentBlocks::duplicateItemText()});
    // Another item with quantity 0 is refused for the quantity. cancel() then drops this unsaved
    // line, leaving one saved line.
    setCell(*form, QStringLiteral("KD_ITEM"), QStringLiteral("10.00002"));
    setCell(*form, QStringLiteral("QTY1"), 0);
    rec.clear();
    QVERIFY(!form->saveLine());
    QCOMPARE(rec.messages, QStringList{QStringLiteral("QTY harus diisi !")});
    form->QDetail->cancel();

    // The note carries that one saved line and the name SOFTCONE of division 311 seeded in
    // initTestCase().
    const std::optional<report::Printout> note = form->notePrintout();
    QVERIFY(note);
    QCOMPARE(note->layout.name, QStringLiteral("Contoh"));
    QCOMPARE(note->data.lines->rowCount(), 1);
    QCOMPARE(note->data.values.value(QStringLiteral("NAMA_DIVISI")).toString(),
             QStringLiteral("SOFTCONE"));
}

// A lookup's statement chosen by a header field: "Jenis" PROSES lists the process places of
// the other departments, anything else the department's own places.
void TestDocumentKit::lookupStatementChosenByHeader() {
    // A copy of the example definition whose first line lookup gets a statement chosen by the
    // header. Returning an empty string leaves the lookup's own statement in use; the second query
    // below shows this.
    DocumentDef def = TContohFrm::definition();
    def.lineLookups[0].sqlFor = [](const DocumentForm& f) {
        if (f.QMaster->text(QStringLiteral("JENIS")) != u"PROSES")
            return QString();
        // With :pkd_lokasi as the window's department, this lists the PROSES places of every other
        // department in code order.
        return QStringLiteral("select kd_sub_lokasi, jns_lokasi from korvan_db3.sub_lokasi "
                              "where kd_lokasi <> :pkd_lokasi and jns_lokasi = 'PROSES' "
                              "order by kd_sub_lokasi");
    };
    // A plain DocumentForm built from the changed definition, not the example window class.
    DocumentForm* form = openForm(new DocumentForm(std::move(def)));
    MessageRecorder rec;
    newDocument(*form);
    auto* jenis = qobject_cast<QLineEdit*>(form->headerEditor(QStringLiteral("JENIS")));
    QTest::keyClicks(jenis, QStringLiteral("PROSES"));
    QVERIFY(form->saveDocument());
    // Opens the lookup, collects its codes and rejects it so nothing is copied into the line. It
    // gives an empty list if the lookup does not open.
    auto listed = [&] {
        QStringList places;
        if (!form->openLineLookup(QStringLiteral("KD_SUB_LOKASI")))
            return places;
        const DataSet* ds = form->activeLookup()->dataSet();
        for (int r = 0; r < ds->recordCount(); ++r)
            places << ds->value(r, QStringLiteral("KD_SUB_LOKASI")).toString();
        form->activeLookup()->reject();
        return places;
    };
    QCOMPARE(listed(), (QStringList{"21-10000", "22-10000", "30-10000", "40-10000"}));
    // Drops the line edit before the header field changes.
    form->QDetail->cancel();
    jenis->clear();
    // The header is not saved again; the chosen statement follows the current text of JENIS, so
    // LAIN switches back to the department's own place.
    QTest::keyClicks(jenis, QStringLiteral("LAIN"));
    QCOMPARE(listed(), QStringList{QStringLiteral("10-00000")});
    // Neither query produced a message.
    QCOMPARE(rec.messages, QStringList());
}

// "value too long for type character varying(22)" never reaches the operator: the message names
// the field as the window captions it, and its limit; what was typed stays to be corrected.
void TestDocumentKit::tooLongTextNamesTheFieldAndKeepsWhatWasTyped() {
    TContohFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form);
    auto* jenis = qobject_cast<QLineEdit*>(form->headerEditor(QStringLiteral("JENIS")));
    QVERIFY(jenis);
    const QString longJenis(25, u'J');
    // Twenty-five characters are typed, five more than the column holds.
    QTest::keyClicks(jenis, longJenis);
    // The editor takes no more than the column holds; a longer value from elsewhere (a lookup,
    // a default) is refused by the server, in the same words.
    QCOMPARE(jenis->text(), QString(20, u'J'));
    // Setting the value directly bypasses the editor's limit, as a lookup or default would, so the
    // save reaches the server.
    QVERIFY(form->QMaster->setValue(QStringLiteral("JENIS"), longJenis));
    form->BtnSimpan->click();
    // The server's "value too long" becomes a message with the caption Jenis and the limit 20. The
    // details keep SQLSTATE 22001 and the server's type.
    QCOMPARE(rec.messages, QStringList{QStringLiteral(
                               "Isian Jenis terlalu panjang, paling banyak 20 karakter !")});
    QCOMPARE(rec.kinds, QList<Messages::Kind>{Messages::Kind::Error});
    QVERIFY2(rec.details.first().contains(QStringLiteral("SQLSTATE: 22001")),
             qPrintable(rec.details.first()));
    QVERIFY(rec.details.first().contains(QStringLiteral("character varying(20)")));
    // The rejected text stays in the header, which is still being inserted, so the operator can
    // correct it.
    QCOMPARE(form->QMaster->text(QStringLiteral("JENIS")), longJenis);
    QCOMPARE(form->QMaster->state(), DataSet::State::Insert);

    jenis->clear();
    QTest::keyClicks(jenis, QStringLiteral("BIASA"));
    rec.clear();
    QVERIFY(form->saveDocument());
    QVERIFY(form->newLine());
    setCell(*form, QStringLiteral("KD_ITEM"), QStringLiteral("10.00001"));
    setCell(*form, QStringLiteral("QTY1"), 5);
    const QString longLot(30, u'L');
    QAbstractItemModel* m = form->wwDBGrid1->model();
    // Through the grid the 30-character lot is refused before any save. The data set's last error
    // uses the caption NO LOT and the limit 22.
    QVERIFY(!m->setData(m->index(form->QDetail->currentRow(),
                                 form->QDetail->fieldIndex(QStringLiteral("KD_ITEM2"))),
                        longLot));
    QCOMPARE(form->QDetail->lastError().text(),
             QStringLiteral("Isian NO LOT terlalu panjang, paling banyak 22 karakter !"));
    // Set directly, the same value reaches the server on saveLine(). The refusal reads the same
    // and the typed lot is kept.
    QVERIFY(form->QDetail->setValue(QStringLiteral("KD_ITEM2"), longLot));
    QVERIFY(!form->saveLine());
    QCOMPARE(rec.messages, QStringList{QStringLiteral(
                               "Isian NO LOT terlalu panjang, paling banyak 22 karakter !")});
    QVERIFY(!rec.messages.first().contains(QStringLiteral("value too long")));
    QCOMPARE(form->QDetail->text(QStringLiteral("KD_ITEM2")), longLot);
    setCell(*form, QStringLiteral("KD_ITEM2"), QStringLiteral("LOT-1"));
    QVERIFY(form->saveLine());
}

// The lock-date refusal comes from a trigger: the operator reads the server's message, nothing of
// its CONTEXT lines or SQLSTATE; support finds them behind "Details".
void TestDocumentKit::lockDateShowsTheServersMessageAlone() {
    TContohFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form);
    QVERIFY(form->saveDocument());
    // Moving the lock date to tomorrow makes the document just saved fall inside the locked
    // period, so the next change to it is refused by the trigger.
    m_db->exec(
        QStringLiteral("UPDATE korvan_db3.tutup_buku SET transaksi = now() + interval '1 day'"));
    QTest::keyClicks(form->EdKeterangan, QStringLiteral("diubah"));
    form->BtnSimpan->click();
    QCOMPARE(rec.messages.size(), 1);
    const QString shown = rec.messages.first();
    // Only the server's message line is shown; its SQLSTATE TS002 and CONTEXT lines, naming
    // cek_kunci, appear only in the details.
    QVERIFY2(shown.startsWith(QStringLiteral("Maaf, transaksi tanggal ")), qPrintable(shown));
    QVERIFY2(shown.endsWith(QStringLiteral("tidak bisa diubah !")), qPrintable(shown));
    QVERIFY(!shown.contains(QStringLiteral("CONTEXT")));
    QVERIFY(!shown.contains(QStringLiteral("TS002")));
    QVERIFY(!shown.contains(u'\n'));
    QVERIFY(rec.details.first().contains(QStringLiteral("SQLSTATE: TS002")));
    QVERIFY(rec.details.first().contains(QStringLiteral("CONTEXT: ")));
    QVERIFY(rec.details.first().contains(QStringLiteral("cek_kunci")));
}

// Each refusal from the real server, as Messages::databaseError() shows it.
void TestDocumentKit::serverErrorsMapped_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sqlState");
    // The raw statement names no window field, so the message gets an empty field name. The
    // six-character code exceeds the limit 5.
    QTest::addRow("too long, no field known")
        << "INSERT INTO korvan_db3.divisi (kd_div, nama_divisi, lvl) VALUES ('123456', 'X', 1)"
        << ServerErrorText::tooLong(QString(), 5) << "22001";
    // Division 311 already exists from initTestCase(), so inserting it again breaks the key.
    QTest::addRow("duplicate key")
        << "INSERT INTO korvan_db3.divisi (kd_div, nama_divisi, lvl) VALUES ('311', 'X', 1)"
        << "Data dengan KD_DIV = 311 sudah ada, tidak boleh ganda !"
        << "23505";
    // No document has ibukti -7, so the detail's reference fails.
    QTest::addRow("referenced row missing")
        << "INSERT INTO korvan_db3.bukti_detail (ibukti, kd_item) VALUES (-7, 'X')"
        << "IBUKTI = -7 tidak ada di data BUKTI !"
        << "23503";
    QTest::addRow("still referenced")
        << "DELETE FROM korvan_db3.divisi WHERE kd_div = '311'"
        << "Data ini masih dipakai di data UJI_RUJUKAN, tidak bisa dihapus atau diubah !"
        << "23503";
    // The DO block raises the deadlock code directly, giving SQLSTATE 40P01 from a single session.
    QTest::addRow("deadlock")
        << "DO $$ BEGIN RAISE EXCEPTION USING ERRCODE = '40P01', MESSAGE = 'deadlock detected'; "
           "END $$"
        << ServerErrorText::retry() << "40P01";
    // A code with no mapping of its own shows the server's message unchanged.
    QTest::addRow("anything else: the server's own message") << "SELECT 1 / 0"
                                                             << "division by zero"
                                                             << "22012";
}

// Each statement runs as superuser, so that rights do not change the error. The statement is
// handed to databaseError() as context. The details start with the SQLSTATE and contain the
// statement with its whitespace collapsed by simplified(). For example, the DO block's line break
// becomes one space.
void TestDocumentKit::serverErrorsMapped() {
    QFETCH(QString, statement);
    QFETCH(QString, shown);
    QFETCH(QString, sqlState);
    QSqlDatabase db = m_db->superuser();
    QSqlQuery q(db);
    QVERIFY(!q.exec(statement));
    MessageRecorder rec;
    Messages::databaseError(q.lastError(), {{}, statement});
    QCOMPARE(rec.messages, QStringList{shown});
    QCOMPARE(rec.kinds, QList<Messages::Kind>{Messages::Kind::Error});
    QVERIFY2(rec.details.first().startsWith(QStringLiteral("SQLSTATE: ") + sqlState),
             qPrintable(rec.details.first()));
    QVERIFY(rec.details.first().contains(QStringLiteral("STATEMENT: ") + statement.simplified()));
}

// A serialization failure between two sessions asks to try again; a session the server ended
// says that the connection was lost.
void TestDocumentKit::retryAndLostConnection() {
    QSqlDatabase first = m_db->superuser(QStringLiteral("satu"));
    QSqlDatabase second = m_db->connectAs(m_op, QStringLiteral("op-pass"), QStringLiteral("dua"));
    QSqlQuery a(first), b(second);
    // Session a takes a repeatable-read snapshot by reading the divisions.
    QVERIFY(a.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ")));
    QVERIFY(a.exec(QStringLiteral("SELECT nama_divisi FROM korvan_db3.divisi")));
    // A third session changes division 311 and commits. a's update of the same row then fails with
    // 40001, which maps to the retry text.
    m_db->exec(
        QStringLiteral("UPDATE korvan_db3.divisi SET nama_divisi = 'SOFT' WHERE kd_div = '311'"));
    QVERIFY(!a.exec(
        QStringLiteral("UPDATE korvan_db3.divisi SET nama_divisi = 'X' WHERE kd_div = '311'")));
    QCOMPARE(a.lastError().nativeErrorCode(), QStringLiteral("40001"));
    MessageRecorder rec;
    Messages::databaseError(a.lastError());
    QCOMPARE(rec.messages, QStringList{ServerErrorText::retry()});
    // The rollback ends a's transaction; the update after it restores the name SOFTCONE that the
    // example test's printout expects.
    QVERIFY(a.exec(QStringLiteral("ROLLBACK")));
    m_db->exec(QStringLiteral(
        "UPDATE korvan_db3.divisi SET nama_divisi = 'SOFTCONE' WHERE kd_div = '311'"));

    // The backend of the operator session is ended from the superuser side. The 100 ms wait lets
    // the termination happen before session b's next query.
    const QVariant pid = scalar(second, QStringLiteral("SELECT pg_backend_pid()"));
    m_db->exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid.toInt()));
    QTest::qWait(100);
    QVERIFY(!b.exec(QStringLiteral("SELECT 1")));
    rec.clear();
    QVERIFY2(ServerError::isConnectionLost(b.lastError()), qPrintable(b.lastError().text()));
    Messages::databaseError(b.lastError());
    QCOMPARE(rec.messages, QStringList{ServerErrorText::connectionLost()});
    // The details are not empty even for a lost connection.
    QVERIFY(!rec.details.first().isEmpty());
    second.close();
}

// "CEK RASIO MASTER !": pieces follow the kilograms by the ratio; without a ratio the operator is
// told and the line keeps its pieces.
void TestDocumentKit::piecesFromRatio() {
    TContohFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form);
    QVERIFY(form->saveDocument());
    QVERIFY(form->newLine());
    // The check fills QTY6 from QTY1 and RASIO: 12 kg at ratio 1.5 gives 12 / 1.5 = 8 pieces.
    const DocumentCheck check =
        DocumentBlocks::piecesFromRatio(QStringLiteral("PCS"), QStringLiteral("QTY6"),
                                        QStringLiteral("QTY1"), QStringLiteral("RASIO"));
    DataSet& line = *form->QDetail;
    line.setValue(QStringLiteral("QTY1"), 12);
    line.setValue(QStringLiteral("QTY6"), 3);
    line.setValue(QStringLiteral("RASIO"), 0);
    // With ratio 0 the check still returns true: it shows the information "CEK RASIO MASTER !" and
    // leaves QTY6 at 3 instead of refusing the line.
    QVERIFY(check.run(*form, line));
    QCOMPARE(rec.messages, QStringList{QStringLiteral("CEK RASIO MASTER !")});
    QCOMPARE(rec.kinds, QList<Messages::Kind>{Messages::Kind::Information});
    QCOMPARE(line.number(QStringLiteral("QTY6")), 3.0);
    line.setValue(QStringLiteral("RASIO"), 1.5);
    rec.clear();
    QVERIFY(check.run(*form, line));
    QVERIFY(rec.messages.isEmpty());
    QCOMPARE(line.number(QStringLiteral("QTY6")), 8.0);
    // The line is cancelled so cleanup() finds no unsaved line.
    line.cancel();
}

// QTEST_MAIN creates the application object and runs the private slots in order, with cleanup()
// after each test.
QTEST_MAIN(TestDocumentKit)
#include "tst_documentkit.moc"
