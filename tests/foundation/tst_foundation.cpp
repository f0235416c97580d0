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
    void mainWindowOpensAndCloses();
};

// The template every suite copies was built by the migration tool: each schema file is recorded.
void TestFoundation::migrationBuildsTheTemplate() {
    TestDb db(QStringLiteral("foundation_template"));
    const int files = QDir(sourceDir() + QStringLiteral("/documents/schema"))
                          .entryList({QStringLiteral("*.sql")}, QDir::Files)
                          .size();
    QCOMPARE(scalar(db.superuser(),
                    QStringLiteral("SELECT count(*) FROM public.schema_version "
                                   "WHERE file_name LIKE 'schema/%'")),
             files);
    // Running it again applies nothing.
    const RunResult again = migrate(db.name());
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(again.output.contains(QStringLiteral("0 file(s) applied")), qPrintable(again.output));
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

void TestFoundation::mainWindowOpensAndCloses() {
    TPembelianFrm w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Aplikasi - PRODUKSI 1 - PT. MERTALANA"));
    QVERIFY(w.close());
}

QTEST_MAIN(TestFoundation)
#include "tst_foundation.moc"
