#include "TestDb.h"
#include "app/PembelianFrm.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString sourceDir() { return qEnvironmentVariable("PRODUKSI_SOURCE_DIR"); }

struct RunResult {
    int exitCode;
    QString output;
};

RunResult migrate(const QString& db, const QString& dir = QString()) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{sourceDir() + QStringLiteral("/scripts/migrate.sh"), db};
    if (!dir.isEmpty())
        args << dir;
    p.start(QStringLiteral("bash"), args);
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAll())};
}

int scalar(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

class TestFoundation : public QObject {
    Q_OBJECT
private slots:
    void migrationBuildsTheTemplate();
    void migrationAppliesOnlyNewFilesAndStopsAtBrokenOne();
    void migrationRefusesEditedFileAndReappliesChangedDefinitions();
    void mainWindowOpensAndCloses();
};

// The template every suite copies was built by the migration tool: each ordered schema file is
// recorded, and the definitions as one.
void TestFoundation::migrationBuildsTheTemplate() {
    TestDb db(QStringLiteral("foundation_template"));
    const int files = QDir(sourceDir() + QStringLiteral("/documents/schema"))
                          .entryList({QStringLiteral("*.sql")}, QDir::Files)
                          .size();
    QCOMPARE(scalar(db.superuser(),
                    QStringLiteral("SELECT count(*) FROM public.schema_version "
                                   "WHERE file_name LIKE 'schema/%' AND file_name <> 'schema/definitions'")),
             files);
    QCOMPARE(scalar(db.superuser(),
                    QStringLiteral("SELECT count(*) FROM public.schema_version "
                                   "WHERE file_name = 'schema/definitions'")),
             1);
    // Running it again applies nothing.
    const RunResult again = migrate(db.name());
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(again.output.contains(QStringLiteral("0 file(s) applied")), qPrintable(again.output));
    QVERIFY2(!again.output.contains(QStringLiteral("definitions applied")), qPrintable(again.output));
}

void TestFoundation::migrationAppliesOnlyNewFilesAndStopsAtBrokenOne() {
    TestDb db(QStringLiteral("foundation_broken"));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("001_good.sql")),
              "CREATE TABLE public.mig_good (id int PRIMARY KEY);\n");
    writeFile(dir.filePath(QStringLiteral("002_broken.sql")),
              "CREATE TABLE public.mig_half (id int);\n"
              "INSERT INTO public.mig_nowhere VALUES (1);\n");
    writeFile(dir.filePath(QStringLiteral("003_later.sql")),
              "CREATE TABLE public.mig_later (id int);\n");

    const RunResult r = migrate(db.name(), dir.path());
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.output.contains(QStringLiteral("002_broken.sql")), qPrintable(r.output));
    QVERIFY2(r.output.contains(QStringLiteral(":2:")), qPrintable(r.output)); // the statement's line
    QVERIFY2(r.output.contains(QStringLiteral("mig_nowhere")), qPrintable(r.output));

    QSqlDatabase su = db.superuser();
    QCOMPARE(scalar(su, QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename='mig_good'")), 1);
    // Nothing of the broken file stays, and nothing after it ran.
    QCOMPARE(scalar(su, QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename='mig_half'")), 0);
    QCOMPARE(scalar(su, QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename='mig_later'")), 0);

    // Mended, the run picks up where it stopped.
    writeFile(dir.filePath(QStringLiteral("002_broken.sql")), "CREATE TABLE public.mig_half (id int);\n");
    const RunResult mended = migrate(db.name(), dir.path());
    QCOMPARE(mended.exitCode, 0);
    QVERIFY2(mended.output.contains(QStringLiteral("2 file(s) applied")), qPrintable(mended.output));
    QCOMPARE(scalar(su, QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename='mig_later'")), 1);
}

// Ordered files are applied once and guarded by their checksum; the definitions are applied again,
// all of them, whenever one changed, also when a view changes its columns under a view that is
// built on it in another file.
void TestFoundation::migrationRefusesEditedFileAndReappliesChangedDefinitions() {
    TestDb db(QStringLiteral("foundation_definitions"));
    QSqlDatabase su = db.superuser();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("definitions")));
    const QByteArray table = "CREATE TABLE public.mig_barang (kode text PRIMARY KEY, kg numeric);\n"
                             "INSERT INTO public.mig_barang VALUES ('A', 2), ('B', 3);\n";
    writeFile(dir.filePath(QStringLiteral("001_barang.sql")), table);
    writeFile(dir.filePath(QStringLiteral("definitions/a_vbarang.sql")),
              "CREATE OR REPLACE VIEW public.mig_vbarang AS SELECT kode, kg FROM public.mig_barang;\n");
    writeFile(dir.filePath(QStringLiteral("definitions/b_total.sql")),
              "CREATE OR REPLACE VIEW public.mig_vtotal AS SELECT sum(kg) AS kg FROM public.mig_vbarang;\n"
              "CREATE OR REPLACE FUNCTION public.mig_kali(p numeric) RETURNS numeric\n"
              "  LANGUAGE sql RETURN p * 2;\n");

    RunResult r = migrate(db.name(), dir.path());
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.output.contains(QStringLiteral("definitions applied")), qPrintable(r.output));
    QCOMPARE(scalar(su, QStringLiteral("SELECT public.mig_kali(kg) FROM public.mig_vtotal")), 10);
    const QString viewOid = QStringLiteral("SELECT 'public.mig_vtotal'::regclass::oid::int");
    const int firstOid = scalar(su, viewOid);

    // Unchanged: nothing is applied again (the view is the same object).
    r = migrate(db.name(), dir.path());
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.output.contains(QStringLiteral("0 file(s) applied")), qPrintable(r.output));
    QVERIFY2(!r.output.contains(QStringLiteral("definitions applied")), qPrintable(r.output));
    QCOMPARE(scalar(su, viewOid), firstOid);

    // A view changes its columns and a function its body: both files come again, and the view
    // that builds on the changed one is there again.
    writeFile(dir.filePath(QStringLiteral("definitions/a_vbarang.sql")),
              "CREATE OR REPLACE VIEW public.mig_vbarang AS\n"
              "  SELECT kode, lower(kode) AS kecil, kg * 10 AS kg FROM public.mig_barang;\n");
    // A syntax error inside a PL/pgSQL body, which CREATE FUNCTION alone would let through when
    // bodies are not checked: refused, nothing applied.
    writeFile(dir.filePath(QStringLiteral("definitions/b_total.sql")),
              "CREATE OR REPLACE VIEW public.mig_vtotal AS SELECT sum(kg) AS kg FROM public.mig_vbarang;\n"
              "CREATE OR REPLACE FUNCTION public.mig_salah() RETURNS void LANGUAGE plpgsql AS $$\n"
              "BEGIN\n  PERFORM 1 FORM public.mig_barang;\n  IF THEN END IF;\nEND\n$$;\n");
    r = migrate(db.name(), dir.path());
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.output.contains(QStringLiteral("syntax error")), qPrintable(r.output));
    QCOMPARE(scalar(su, QStringLiteral("SELECT count(*) FROM pg_proc WHERE proname = 'mig_salah'")), 0);
    writeFile(dir.filePath(QStringLiteral("definitions/b_total.sql")),
              "CREATE OR REPLACE VIEW public.mig_vtotal AS SELECT sum(kg) AS kg FROM public.mig_vbarang;\n"
              "CREATE OR REPLACE FUNCTION public.mig_kali(p numeric) RETURNS numeric\n"
              "  LANGUAGE sql RETURN p * 3;\n");
    r = migrate(db.name(), dir.path());
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.output.contains(QStringLiteral("definitions applied")), qPrintable(r.output));
    QCOMPARE(scalar(su, QStringLiteral("SELECT public.mig_kali(kg) FROM public.mig_vtotal")), 150);
    QCOMPARE(scalar(su, QStringLiteral("SELECT count(*) FROM public.mig_vbarang WHERE kecil = 'a'")), 1);

    // A broken definition: none of them is applied, what was there stays.
    writeFile(dir.filePath(QStringLiteral("definitions/b_total.sql")),
              "CREATE OR REPLACE VIEW public.mig_vtotal AS SELECT sum(kg) AS kg FROM public.mig_vbarang;\n"
              "CREATE OR REPLACE VIEW public.mig_rusak AS SELECT * FROM public.mig_tidak_ada;\n");
    r = migrate(db.name(), dir.path());
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.output.contains(QStringLiteral("b_total.sql")), qPrintable(r.output));
    QVERIFY2(r.output.contains(QStringLiteral("mig_tidak_ada")), qPrintable(r.output));
    QCOMPARE(scalar(su, QStringLiteral("SELECT public.mig_kali(kg) FROM public.mig_vtotal")), 150);
    // A syntax error inside a PL/pgSQL body, which CREATE FUNCTION alone would let through when
    // bodies are not checked: refused, nothing applied.
    writeFile(dir.filePath(QStringLiteral("definitions/b_total.sql")),
              "CREATE OR REPLACE VIEW public.mig_vtotal AS SELECT sum(kg) AS kg FROM public.mig_vbarang;\n"
              "CREATE OR REPLACE FUNCTION public.mig_salah() RETURNS void LANGUAGE plpgsql AS $$\n"
              "BEGIN\n  PERFORM 1 FORM public.mig_barang;\n  IF THEN END IF;\nEND\n$$;\n");
    r = migrate(db.name(), dir.path());
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.output.contains(QStringLiteral("syntax error")), qPrintable(r.output));
    QCOMPARE(scalar(su, QStringLiteral("SELECT count(*) FROM pg_proc WHERE proname = 'mig_salah'")), 0);
    writeFile(dir.filePath(QStringLiteral("definitions/b_total.sql")),
              "CREATE OR REPLACE VIEW public.mig_vtotal AS SELECT sum(kg) AS kg FROM public.mig_vbarang;\n"
              "CREATE OR REPLACE FUNCTION public.mig_kali(p numeric) RETURNS numeric\n"
              "  LANGUAGE sql RETURN p * 3;\n");

    // An applied ordered file edited afterwards: the run stops naming it, and applies nothing
    // after it.
    writeFile(dir.filePath(QStringLiteral("001_barang.sql")),
              table + "INSERT INTO public.mig_barang VALUES ('C', 4);\n");
    writeFile(dir.filePath(QStringLiteral("002_lagi.sql")), "CREATE TABLE public.mig_lagi (id int);\n");
    r = migrate(db.name(), dir.path());
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.output.contains(QStringLiteral("001_barang.sql was changed after it was applied")),
             qPrintable(r.output));
    QCOMPARE(scalar(su, QStringLiteral("SELECT count(*) FROM public.mig_barang")), 2);
    QCOMPARE(scalar(su, QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename='mig_lagi'")), 0);

    // An earlier content listed as superseded (the same tables and data, its definitions moved
    // out) is accepted: the record takes the current checksum and the run goes on.
    QProcess sha;
    sha.start(QStringLiteral("sha256sum"), {QStringLiteral("-")});
    sha.write(table);
    sha.closeWriteChannel();
    QVERIFY(sha.waitForFinished());
    const QByteArray oldSum = sha.readAll().left(64);
    // Listed alone, the earlier content does not vouch for whatever the file holds now.
    writeFile(dir.filePath(QStringLiteral("superseded.sha256")), oldSum + "  001_barang.sql\n");
    r = migrate(db.name(), dir.path());
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.output.contains(QStringLiteral("is not one of")), qPrintable(r.output));
    QCOMPARE(scalar(su, QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename='mig_lagi'")), 0);
    QProcess current;
    current.start(QStringLiteral("sha256sum"), {dir.filePath(QStringLiteral("001_barang.sql"))});
    QVERIFY(current.waitForFinished());
    writeFile(dir.filePath(QStringLiteral("superseded.sha256")),
              oldSum + "  001_barang.sql\n" + current.readAll().left(64) + "  001_barang.sql\n");
    r = migrate(db.name(), dir.path());
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.output.contains(QStringLiteral("001_barang.sql: its views and routines")), qPrintable(r.output));
    QVERIFY2(r.output.contains(QStringLiteral("1 file(s) applied")), qPrintable(r.output));
    QCOMPARE(scalar(su, QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename='mig_lagi'")), 1);
}

void TestFoundation::mainWindowOpensAndCloses() {
    TPembelianFrm w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Aplikasi - PRODUKSI 1 - PT. MERTALANA"));
    QVERIFY(w.close());
}

QTEST_MAIN(TestFoundation)
#include "tst_foundation.moc"
