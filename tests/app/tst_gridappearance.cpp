/*
 * Checks that grid appearance written to the layout ini file through TDMFrm reads back the same,
 * and that CompanyInfo reads the company file with its fallbacks. Each test builds a TDMFrm on a
 * temporary directory and writes either through ProcWtiteIni or straight into the file with
 * IniFile or QFile. It then reads back through ProcReadIni or GridAppearance::read. A grid's
 * section is the window caption followed by the grid number, so "791. HASIL MESIN" and "1" give
 * the section "791. HASIL MESIN1". Two of the tests share m_dir but write different sections.
 */
#include "data/DMFrm.h"
#include "data/GridAppearance.h"
#include "data/SharedData.h"
#include "widgets/DbGrid.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Grid appearance in the grid-appearance file: what a window writes when it closes comes back
// when it opens again; missing keys read as the defaults.
class TestGridAppearance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTripThroughTheFile();
    void readingSetsExactlyTheStoredStyle();
    void missingKeysAndSectionsGiveDefaults();
    void colorsFromTheFileAtCreation();
    void companySettingsWithTownAndFullNames();

private:
    // Lives for the whole test case and is shared by the round-trip and stored-style tests;
    // initTestCase checks it before either runs.
    QTemporaryDir m_dir;
};

void TestGridAppearance::initTestCase() {
    QVERIFY(m_dir.isValid());
}

void TestGridAppearance::roundTripThroughTheFile() {
    TDMFrm dm(nullptr, m_dir.path());
    DbGrid written;
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPointSize(11);
    f.setBold(true);
    f.setUnderline(true);
    written.setGridFont(f);
    written.setFontColor(QColor(0, 0, 128)); // navy
    written.setRowHeightPercent(150);
    // Writes section "791. HASIL MESIN1"; the second grid below goes to "791. HASIL MESIN2" in the
    // same file.
    dm.ProcWtiteIni(QStringLiteral("791. HASIL MESIN"), QStringLiteral("1"), &written);
    // Another grid of the same window is a section of its own.
    DbGrid browse;
    browse.setRowHeightPercent(80);
    dm.ProcWtiteIni(QStringLiteral("791. HASIL MESIN"), QStringLiteral("2"), &browse);

    // The file as a person would read it.
    const IniFile ini(dm.LayoutIni);
    QCOMPARE(ini.readString(QStringLiteral("791. HASIL MESIN1"), QStringLiteral("FontName")),
             QStringLiteral("DejaVu Serif"));
    // The colour is stored as an integer with blue in the high byte: navy (0, 0, 128) is expected
    // as 128 << 16, which is 8388608.
    QCOMPARE(ini.readInteger(QStringLiteral("791. HASIL MESIN1"), QStringLiteral("FontColor"), -1),
             128 << 16);
    // Section and key are given in lower case here and still find the row height of 80, so the
    // file's lookup must ignore case.
    QCOMPARE(ini.readInteger(QStringLiteral("791. hasil mesin2"), QStringLiteral("gridline"), -1),
             80);

    DbGrid read;
    dm.ProcReadIni(QStringLiteral("791. HASIL MESIN"), QStringLiteral("1"), &read);
    // Comparing the whole GridAppearance catches any field that ProcWtiteIni writes but
    // ProcReadIni does not restore; the lines below spot-check single fields.
    QCOMPARE(GridAppearance::of(read), GridAppearance::of(written));
    QCOMPARE(read.rowHeightPercent(), 150);
    QCOMPARE(read.fontColor(), QColor(0, 0, 128));
    QVERIFY(read.gridFont().bold() && read.gridFont().underline() && !read.gridFont().italic());
}

void TestGridAppearance::readingSetsExactlyTheStoredStyle() {
    TDMFrm dm(nullptr, m_dir.path());
    IniFile ini(dm.LayoutIni);
    // "GAYA" plus grid "2" is the section "GAYA2"; only two font keys are written and every other
    // key is left missing.
    QVERIFY(ini.writeSection(QStringLiteral("GAYA2"),
                             {{QStringLiteral("FontItalic"), QStringLiteral("1")},
                              {QStringLiteral("FontBold"), QStringLiteral("0")}}));
    DbGrid grid;
    QFont f = grid.gridFont();
    f.setBold(true);
    f.setStrikeOut(true);
    grid.setGridFont(f);
    // The grid starts bold and struck out with its own defaults; after the read, strike-out is
    // off, the size is 8 and the row height is 100. Once the section exists, each missing key
    // therefore takes the default instead of keeping the grid's earlier value.
    dm.ProcReadIni(QStringLiteral("GAYA"), QStringLiteral("2"), &grid);
    QVERIFY(grid.gridFont().italic());
    QVERIFY(!grid.gridFont().bold());
    QVERIFY(!grid.gridFont().strikeOut());
    QCOMPARE(grid.gridFont().pointSize(), 8);
    QCOMPARE(grid.rowHeightPercent(), 100);
}

void TestGridAppearance::missingKeysAndSectionsGiveDefaults() {
    QTemporaryDir empty;
    // The file does not exist, so every key is missing and the result must equal a
    // default-constructed GridAppearance.
    const GridAppearance a = GridAppearance::read(
        IniFile(empty.filePath(QStringLiteral("none.ini"))), QStringLiteral("X1"));
    QCOMPARE(a, GridAppearance());
    QCOMPARE(a.fontSize, 8);
    QCOMPARE(a.fontName, QStringLiteral("Arial"));
    QCOMPARE(a.gridLine, 100);

    // A grid whose section was never written keeps its own look.
    TDMFrm dm(nullptr, empty.path());
    DbGrid grid;
    grid.setRowHeightPercent(130);
    // When no section at all exists, the grid is left as it was, so its 130 survives. This
    // contrasts with the stored-style test, where a present section resets the unlisted keys.
    dm.ProcReadIni(QStringLiteral("BELUM ADA"), QStringLiteral("1"), &grid);
    QCOMPARE(grid.rowHeightPercent(), 130);
}

void TestGridAppearance::colorsFromTheFileAtCreation() {
    QTemporaryDir dir;
    {
        TDMFrm dm(nullptr, dir.path());
        QCOMPARE(dm.gridColors().vclGridEdit, 65535);
        QCOMPARE(dm.gridColors().vclGridRead, 15780518);
        QFile f(dm.LayoutIni);
        // WriteOnly truncates whatever the first TDMFrm may have left in the file, so only the two
        // keys below exist afterwards.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Grid Default]\nvclGridEdit=255\nvclGridReadFont=0\n");
    }
    TDMFrm dm(nullptr, dir.path());
    QCOMPARE(dm.vclGridEdit, 255);
    QCOMPARE(dm.vclGridEditFont, 0);
    // vclGridRead is not in the written section, so it keeps the value the first instance showed.
    QCOMPARE(dm.vclGridRead, 15780518);
    QCOMPARE(dm.vclGridReadFont, 0);
}

// The company file gives the reports' town and the full names printed for logins; a login
// without one prints as itself, and the file's spelling of a login does not matter.
void TestGridAppearance::companySettingsWithTownAndFullNames() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Perusahaan.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The full-name section holds a mixed-case key, a key and value padded with spaces, and a key
    // with an empty value. The checks below expect names to match regardless of case, padding to
    // be trimmed, and an empty name to fall back to the login.
    f.write("[Perusahaan]\nPERUSAHAAN=PT. UJI\nKOTA=Sukoharjo\n"
            "[NamaLengkap]\nAdmDye=Siti Aminah\n  budi = Budi Santoso \nkosong=\n");
    f.close();
    const CompanyInfo c = CompanyInfo::read(path);
    QCOMPARE(c.perusahaan, QStringLiteral("PT. UJI"));
    QCOMPARE(c.kota, QStringLiteral("Sukoharjo"));
    QCOMPARE(c.fullName(QStringLiteral("admdye")), QStringLiteral("Siti Aminah"));
    QCOMPARE(c.fullName(QStringLiteral("BUDI")), QStringLiteral("Budi Santoso"));
    QCOMPARE(c.fullName(QStringLiteral("kosong")), QStringLiteral("kosong"));
    QCOMPARE(c.fullName(QStringLiteral("operator1")), QStringLiteral("operator1"));
    // With no file, the company name falls back to a built-in value, the town is empty and every
    // login prints as itself.
    const CompanyInfo none = CompanyInfo::read(dir.filePath(QStringLiteral("tidak-ada.ini")));
    QCOMPARE(none.perusahaan, QStringLiteral("PT. MERTALANA"));
    QVERIFY(none.kota.isEmpty());
    QCOMPARE(none.fullName(QStringLiteral("x")), QStringLiteral("x"));
}

QTEST_MAIN(TestGridAppearance)
#include "tst_gridappearance.moc"
