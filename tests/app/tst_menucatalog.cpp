/*
 * Checks the menu catalogue against the menu bar that TPembelianFrm builds from it, and checks how
 * WindowRegistry turns a menu trigger into a window. The entries test is data-driven: each row's
 * tag is a component name, which the test function looks up with MenuCatalog::find. It then
 * compares the menu path, caption, visibility, window class, transaction code, department list and
 * extra value. The later tests open real TPembelianFrm windows, trigger menu actions and register
 * openers in WindowRegistry. The registry is global state, so init clears it before every test
 * function. MessageRecorder collects any message a trigger produces.
 */
#include "MessageRecorder.h"
#include "app/MenuCatalog.h"
#include "app/PembelianFrm.h"
#include "app/WindowRegistry.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QtTest>

using MenuCatalog::Entry;

namespace {

// The menu path of an element: the captions of the menus holding it, joined by " / ".
QString pathOf(const Entry& e) {
    // Walks parent links upward until find returns nothing, prepending each caption. An entry
    // under "Penerimaan" thus yields "Transaksi / Gudang Warna / Penerimaan"; the entry's own
    // caption is not included.
    QStringList parts;
    for (const Entry* p = MenuCatalog::find(e.parent); p; p = MenuCatalog::find(p->parent))
        parts.prepend(p->caption);
    return parts.join(QStringLiteral(" / "));
}

} // namespace

// The main menu against the catalogue the rights data depends on.
class TestMenuCatalog : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function so that openers registered by one test cannot answer triggers
    // in the next.
    void init() { WindowRegistry::clear(); }

    void entries_data();
    void entries();
    void everyElementIsInTheMenuBar();
    void groupIndex();
    void departmentFromCaption_data();
    void departmentFromCaption();
    void acceleratorsAreUniqueAmongVisibleSiblings();
    void entryWithoutOpenerSaysNotAvailable();
    void openerGetsEntryAndCaption();
    void correctionEntriesShareOneWindow();
};

void TestMenuCatalog::entries_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<QString>("kd");
    QTest::addColumn<QStringList>("departments");
    QTest::addColumn<QString>("extra");

    // Menu paths as pathOf builds them, shared by many rows below.
    const QString F = QStringLiteral("File"), M = QStringLiteral("Master"),
                  SC = QStringLiteral("Transaksi / SoftCone"),
                  PC = QStringLiteral("Transaksi / Pencelupan"),
                  JD = QStringLiteral("Transaksi / Jet Dyeing"),
                  GW = QStringLiteral("Transaksi / Gudang Warna"),
                  IN = QStringLiteral("Transaksi / Gudang Warna / Penerimaan"),
                  OUT = QStringLiteral("Transaksi / Gudang Warna / Pengeluaran"),
                  L = QStringLiteral("Laporan"), W = QStringLiteral("Window");
    const QStringList none;
    // The row's name is the data tag and must be the exact component name, because the entries
    // test looks the entry up by that tag.
    auto row = [](const char* name, const QString& path, const char* caption, bool hidden,
                  const char* cls, const char* kd, const QStringList& deps,
                  const char* extra = "") {
        QTest::newRow(name) << path << QString::fromUtf8(caption) << hidden
                            << QString::fromLatin1(cls) << QString::fromLatin1(kd) << deps
                            << QString::fromLatin1(extra);
    };
    // The departments column is compared as a whole list, so the count matters: "792. Hasil
    // Pencelupan" carries three items and "791. Hasil Mesin" two.
    const QStringList d00{"00"}, d10{"10"}, d21{"21"}, d22{"22"}, d30{"30"};
    const QStringList dd10{"10", "10"}, dd21{"21", "21"}, dd22{"22", "22"}, dd30{"30", "30"},
        dd40{"40", "40"};

    // Component names such as "ipeMenu1" are checked verbatim and are not normalised anywhere in
    // this test.
    row("ipeMenu1", F, "Tipe Menu", false, "TTipeMenuFrm", "", none);
    row("OtoritasUser1", F, "Otoritas User", false, "THakMenuFrm", "", none);
    row("JenisjenisTransaksiBukti1", F, "Jenis-jenis Transaksi/ Bukti", false, "TJenisTransaksiFrm",
        "", none);
    row("InfoGlobal1", F, "Info Aplikasi dan Banner", false, "", "", none);
    row("Backup1", F, "Backup", true, "", "", none);
    row("UnpostNota1", F, "Unpost Nota", true, "TDaftarUnpostFrm", "", none);
    row("PermintaanUnpost1", F, "Permintaan Unpost", false, "TPermintaanUnpostFrm", "", none);
    row("EksekusiUnpost1", F, "Eksekusi Unpost", false, "TUnpostFrm", "", none);
    row("ProsesAwalTahun1", F, "Kunci Transaksi", false, "TProsesAwalTahunFrm", "", none);
    row("GantiPassword1", F, "Ganti Password", false, "", "", none);
    row("Login1", F, "Login", false, "", "", none);
    row("Keluar1", F, "Keluar", false, "", "", none);
    row("N00KonstruksiSarung1", M, "00. Konstruksi Sarung", false, "TOrganisasiItemFrm", "", d00);
    row("BahanBakuBenang2", M, "10. WIP SoftCone", false, "TOrganisasiItemFrm", "", d10);
    row("SparepartdanPelumas1", M, "21. WIP Pencelupan", false, "TOrganisasiItemFrm", "", d21);
    row("N22WIPPengeringan1", M, "22. WIP Pengeringan", false, "TOrganisasiItemFrm", "", d22);
    row("BengkeldanPeralatan1", M, "30. Benang Warna", false, "TOrganisasiItemFrm", "", d30);
    row("Warna1", M, "Warna", false, "TDaftarWarnaFrm", "", none);
    row("LokasiBarang1", M, "10. Lokasi/ Proses/ Mesin di SoftCone", false, "TOrganisasiLokasiFrm",
        "", d10);
    row("LokasiBahan1", M, "21. Lokasi/ Proses/ Mesin di  Pencelupan", false,
        "TOrganisasiLokasiFrm", "", d21);
    row("N22LokasiProsesMesinPengeringan1", M, "22. Lokasi/ Proses/ Mesin Pengeringan", false,
        "TOrganisasiLokasiFrm", "", d22);
    row("LokasiBahanBakuKimia1", M, "30. Lokasi Gudang Benang Warna", true, "TOrganisasiLokasiFrm",
        "", d30);
    row("Divisi1", M, "Divisi", false, "TOrganisasiFrm", "", none);
    row("JenisBarang1", M, "Jenis Barang", false, "TJnsBarangFrm", "", none);
    row("InfoSemuaItem1", M, "Info Semua Item dan Pengelompokan", false, "TInfoSemuaItemFrm", "",
        none);
    row("HasilMesin1", SC, "791. Hasil Mesin", false, "THasilSoftConesFrm", "791", dd10);
    row("PindahLokasi32", SC, "794. Serah Terima Hasil Softcones", false, "TPindahLokasiFrm", "794",
        dd10);
    // The two 799 entries share a window class and transaction code and differ only in extra; the
    // shared-window test relies on that.
    row("Koreksi1", SC, "799. Koreksi Dalam Proses", false, "TPermintaanKoreksiFrm", "799", dd10,
        "DALAM_PROSES");
    row("KoreksiHSC", SC, "799. Koreksi Hasil Proses", false, "TPermintaanKoreksiFrm", "799", dd10,
        "HASIL_PROSES");
    row("InfoMutasiHasilProduksi1", SC, "Info WIP SoftCones", false, "TInfoRealisasiPOFrm", "",
        d10);
    row("HasilPencelupan1", PC, "792. Hasil Pencelupan", false, "THasilCelupFrm", "792",
        {"21", "21", "21"});
    row("SerahTerimaHasilCelup1", PC, "795. Serah Terima Hasil Celup", false, "TPindahLokasi2Frm",
        "795", dd21);
    row("Koreksi2", PC, "804. Koreksi", false, "TPermintaanKoreksiCelupFrm", "804", dd21);
    row("InfoWIP2", PC, "Info WIP Celup", false, "TInfoWIPCelupFrm", "", d21);
    row("HasilPengeringan1", PC, "793. Hasil Pengeringan", false, "THasilPengeringFrm", "793",
        {"21", "22", "22"});
    row("PindahLokasi3", PC, "796. Serah Terima Hasil Pengeringan", false, "TPindahLokasi2Frm",
        "796", dd22);
    row("Koreksi3", PC, "807. Koreksi", false, "TPermintaanKoreksiCelupFrm", "807", dd22);
    row("InfoMutasiHasilProduksi2", PC, "Info WIP Pengeringan", false, "TInfoWIPPengeringanFrm", "",
        d22);
    row("N797SJMaklon1", PC, "797. Surat Jalan Maklon", false, "TSJMaklonFrm", "797", dd21);
    row("N798TerimaHasilMaklon1", PC, "798. Terima Hasil Maklon", false, "TTerimaMaklonFrm", "798",
        dd40);
    // These rows are not hidden themselves, yet the entries test expects isShown to be false for
    // them because their submenu is hidden.
    row("erimaKain1", JD, "810. Terima Order", false, "", "810", d22);
    row("HasilJetDyeing1", JD, "811. Hasil Jet Dyeing", false, "", "811", d22);
    row("Pengeluaran2", JD, "812. Pengeluaran", false, "", "812", d22);
    row("KoreksiMasuk1", JD, "813. Koreksi Masuk", false, "", "813", d22);
    row("KoreksiKeluar1", JD, "814. Koreksi Keluar", false, "", "814", d22);
    row("WIPJetDyeing1", JD, "Info WIP Jet Dyeing", false, "", "", d22);
    row("HasilProduksiCelup1", IN, "881. Hasil Produksi Celup", false, "TPenerimaanHasilCelupFrm",
        "881", dd30);
    row("HasilKelos1", IN, "882. Gudang Benang Grey", false, "TPenerimaanKGFrm", "882", dd30);
    row("ReturDariProduksi1", IN, "883. Retur Dari Produksi", false, "TPenerimaanKGFrm", "883",
        dd30);
    row("Lainnya1", IN, "884. Lainnya/ Koreksi", false, "TValidasiPenyerahanBBFrm", "884", dd30);
    row("erimaHasilDoubling1", IN, "885. Terima Hasil Doubling", false, "TValidasiPenyerahanBBFrm",
        "885", dd30);
    row("PenerimaanJasaKelos", IN, "886. Penerimaan Jasa Kelos", false, "TPenerimaan_JasaKelosFrm",
        "886", dd30);
    // The code "884" appears twice with different window classes, so the transaction code is not
    // unique across entries.
    row("ReturDariMitra1", IN, "884. Retur Dari Mitra", false, "TPenerimaanKGFrm", "884", dd30);
    row("KePersiapan1", OUT, "681. Ke Persiapan", false, "TPengeluaranPCSFrm", "681", dd30);
    row("KeTenun1", OUT, "682. Ke Tenun", false, "TValidasiKeluarBBFrm", "682", dd30);
    row("KeFinishing1", OUT, "683. Ke Jahit / Finishing", false, "TValidasiKeluarBBFrm", "683",
        dd30);
    row("UntukDiKelos1", OUT, "684. Retur ke Pencelupan", false, "TValidasiKeluarBBFrm", "684",
        dd30);
    row("PenggantiReturProduksi1", OUT, "685. Pengganti Retur Produksi", false,
        "TValidasiKeluarBBFrm", "685", dd30);
    row("Lainnya2", OUT, "686. Lainnya/ Koreksi", false, "TValidasiKeluarBBFrm", "686", dd30);
    row("N687JasaKelos1", OUT, "687. Jasa Kelos", false, "TValidasiKeluarBBFrm", "687", dd30);
    row("N688KeMitra1", OUT, "688. Ke Mitra", false, "TValidasiKeluarKeMitraFrm", "688", dd30);
    row("SuratJalanDoubling1", OUT, "689. Surat Jalan Doubling", false, "TValidasiKeluarBBFrm",
        "689", dd30);
    row("LapKeluarGWFrm", OUT, "Laporan Pengeluaran Gudang Warna", false, "TLapKeluarGWFrm", "",
        d22);
    row("InfoMutasiStok1", GW, "Info Mutasi Stok", false, "TInfoMutasiGWFrm", "", d30);
    row("InfoMutasiStok21", GW, "Info Mutasi Stok 2", true, "TInfoMutasiGW2Frm", "", d30);
    row("OrderCelup1", GW, "Order Celup", true, "TOrderCelupFrm", "687", dd30);
    row("LaporanProduksi1", L, "Laporan Produksi Dept Dyeing", false, "TLapProduksiFrm", "", d22);
    row("LaporanMutasiStokDeptDyeing1", L, "Laporan Mutasi Stok Dept Dyeing", true,
        "TLapMutStokDyeingFrm", "", d22);
    row("LaporanMutasiStokGudangWarna1", L, "Laporan Mutasi Stok Gudang Warna", true,
        "TLapMutStokGWFrm", "", d30);
    row("About1", W, "About", false, "", "", none);
    // Captions are stored with their '&' accelerator marks.
    row("Cascade1", W, "&Cascade", false, "", "", none);
    row("ile1", W, "&Tile Vertically", false, "", "", none);
    row("ileHorizontally1", W, "Tile &Horizontally", false, "", "", none);
    row("Close1", W, "C&lose", false, "", "", none);
}

void TestMenuCatalog::entries() {
    QFETCH(QString, path);
    QFETCH(QString, caption);
    QFETCH(bool, hidden);
    QFETCH(QString, windowClass);
    QFETCH(QString, kd);
    QFETCH(QStringList, departments);
    QFETCH(QString, extra);
    const Entry* e = MenuCatalog::find(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(e);
    QCOMPARE(e->kind, MenuCatalog::Kind::Entry);
    QCOMPARE(pathOf(*e), path);
    QCOMPARE(e->caption, caption);
    QCOMPARE(e->hidden, hidden);
    QCOMPARE(e->windowClass, windowClass);
    QCOMPARE(e->kdTransaksi, kd);
    QCOMPARE(e->departments, departments);
    QCOMPARE(e->extra, extra);
    // The jet-dyeing entries are never shown: their whole submenu is hidden.
    QCOMPARE(MenuCatalog::isShown(*e), !hidden && !path.contains(QStringLiteral("Jet Dyeing")));
}

void TestMenuCatalog::everyElementIsInTheMenuBar() {
    // The real main window is built and shown, so each QAction's visibility reflects the
    // catalogue's hidden flag.
    TPembelianFrm w;
    w.show();
    QSet<QString> names;
    for (const Entry& e : MenuCatalog::entries()) {
        // Component names must be unique, since the menu looks actions up by them.
        QVERIFY2(!names.contains(e.componentName), qPrintable(e.componentName));
        names.insert(e.componentName);
        QAction* a = w.menuAction(e.componentName);
        QVERIFY2(a, qPrintable(e.componentName));
        QCOMPARE(a->objectName(), e.componentName);
        QCOMPARE(a->isVisible(), !e.hidden);
        QCOMPARE(a->isSeparator(), e.kind == MenuCatalog::Kind::Separator);
        if (e.kind != MenuCatalog::Kind::Separator)
            QCOMPARE(MenuCatalog::removeFirstAccelerator(a->text()),
                     MenuCatalog::removeFirstAccelerator(e.caption));
    }
    // Exactly the entries of the table, plus menus and separators.
    int entries = 0;
    for (const Entry& e : MenuCatalog::entries())
        entries += e.kind == MenuCatalog::Kind::Entry;
    // Equals the number of rows in entries_data, so a new catalogue entry needs a row there and an
    // updated count here.
    QCOMPARE(entries, 74);
    // The top level, in order.
    QStringList top;
    for (const Entry* e : MenuCatalog::children(QString()))
        top << e->caption;
    QCOMPARE(top, (QStringList{"File", "Master", "Transaksi", "Laporan", "Window"}));
    QStringList transaksi;
    for (const Entry* e : MenuCatalog::children(QStringLiteral("Transaksi1")))
        transaksi << e->caption;
    QCOMPARE(transaksi, (QStringList{"SoftCone", "Pencelupan", "Jet Dyeing", "Gudang Warna"}));
    // The hidden Jet Dyeing submenu is why isShown is false for its entries while their own hidden
    // flag stays false.
    QVERIFY(!w.menuAction(QStringLiteral("JetDyeing1"))->isVisible());
}

void TestMenuCatalog::groupIndex() {
    for (const Entry& e : MenuCatalog::entries()) {
        int expected = 0;
        // Direct children of File1 and Window1 get 1. So do those of Master1 except
        // N00KonstruksiSarung1, which gets 0 like everything else, including the menus themselves
        // and the whole Transaksi tree.
        if (e.parent == QLatin1String("File1") || e.parent == QLatin1String("Window1"))
            expected = 1;
        else if (e.parent == QLatin1String("Master1") &&
                 e.componentName != QLatin1String("N00KonstruksiSarung1"))
            expected = 1;
        QVERIFY2(e.lvl == expected, qPrintable(e.componentName));
    }
}

void TestMenuCatalog::departmentFromCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("department");
    QTest::newRow("no accelerator")
        << QStringLiteral("22. WIP Pengeringan") << QStringLiteral("22");
    QTest::newRow("before the digits")
        << QStringLiteral("&22. WIP Pengeringan") << QStringLiteral("22");
    QTest::newRow("between the digits")
        << QStringLiteral("2&2. WIP Pengeringan") << QStringLiteral("22");
    QTest::newRow("after the digits")
        << QStringLiteral("22. &WIP Pengeringan") << QStringLiteral("22");
    QTest::newRow("only the first & goes")
        << QStringLiteral("3&0&. Benang") << QStringLiteral("30");
}

void TestMenuCatalog::departmentFromCaption() {
    QFETCH(QString, caption);
    QFETCH(QString, department);
    QCOMPARE(MenuCatalog::departmentFromCaption(caption), department);
}

void TestMenuCatalog::acceleratorsAreUniqueAmongVisibleSiblings() {
    TPembelianFrm w;
    // The menu as it appears: "21." takes the "2", so "22." gets its accelerator after the
    // digits and still yields "22".
    const QString text = w.menuAction(QStringLiteral("N22WIPPengeringan1"))->text();
    QVERIFY2(!text.startsWith(QLatin1Char('&')), qPrintable(text));
    QCOMPARE(MenuCatalog::departmentFromCaption(text), QStringLiteral("22"));
    // For each menu, the shown non-separator children must use different accelerator keys,
    // compared in upper case. Hidden children are skipped and may repeat a key.
    for (const Entry& parent : MenuCatalog::entries()) {
        if (parent.kind != MenuCatalog::Kind::Menu)
            continue;
        QSet<QChar> keys;
        for (const Entry* e : MenuCatalog::children(parent.componentName)) {
            if (e->hidden || e->kind == MenuCatalog::Kind::Separator)
                continue;
            const QString t = w.menuAction(e->componentName)->text();
            const qsizetype at = t.indexOf(QLatin1Char('&'));
            // A caption without '&' has no accelerator and cannot clash.
            if (at < 0)
                continue;
            const QChar key = t.at(at + 1).toUpper();
            QVERIFY2(!keys.contains(key), qPrintable(t));
            keys.insert(key);
        }
    }
}

void TestMenuCatalog::entryWithoutOpenerSaysNotAvailable() {
    MessageRecorder rec;
    TPembelianFrm w;
    // The registry was cleared by init, so no opener exists for this entry's class; the trigger
    // must produce only the not-available message and open no subwindow.
    w.menuAction(QStringLiteral("HasilMesin1"))->trigger();
    QCOMPARE(rec.messages, QStringList{WindowRegistry::notAvailableText()});
    QVERIFY(w.mdiArea()->subWindowList().isEmpty());
}

void TestMenuCatalog::openerGetsEntryAndCaption() {
    MessageRecorder rec;
    TPembelianFrm w;
    QString gotName, gotCaption, gotKd;
    QStringList gotDeps;
    // The caption handed to the opener is the menu text with its accelerator, so the test removes
    // it before comparing.
    WindowRegistry::addForClass(QStringLiteral("TOrganisasiItemFrm"),
                                [&](const WindowRegistry::Request& r) -> QWidget* {
                                    gotName = r.entry.componentName;
                                    gotCaption = r.caption;
                                    gotDeps = r.entry.departments;
                                    auto* sub = r.mdiArea->addSubWindow(new QWidget);
                                    // Closing the subwindow destroys it, which WindowRegistry
                                    // relies on to forget the class's window.
                                    sub->setAttribute(Qt::WA_DeleteOnClose);
                                    sub->show();
                                    return sub;
                                });
    // A registration by component name wins over the one by class.
    WindowRegistry::add(QStringLiteral("HasilMesin1"), [&](const WindowRegistry::Request& r) {
        gotKd = r.entry.kdTransaksi;
        // Returning nullptr opens nothing; the empty message list checked below shows this gives
        // no not-available message.
        return nullptr;
    });
    w.menuAction(QStringLiteral("N22WIPPengeringan1"))->trigger();
    QCOMPARE(gotName, QStringLiteral("N22WIPPengeringan1"));
    QCOMPARE(MenuCatalog::departmentFromCaption(gotCaption), QStringLiteral("22"));
    QCOMPARE(MenuCatalog::removeFirstAccelerator(gotCaption),
             QStringLiteral("22. WIP Pengeringan"));
    QCOMPARE(gotDeps, QStringList{QStringLiteral("22")});
    QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
    // With one subwindow open, the Window menu's Close entry is enabled.
    QVERIFY(w.menuAction(QStringLiteral("Close1"))->isEnabled());
    w.menuAction(QStringLiteral("HasilMesin1"))->trigger();
    QCOMPARE(gotKd, QStringLiteral("791"));
    QVERIFY(rec.messages.isEmpty());
}

void TestMenuCatalog::correctionEntriesShareOneWindow() {
    TPembelianFrm w;
    QStringList opened;
    // Both correction entries use this class, and the opener records which extra it was called
    // with.
    WindowRegistry::addForClass(QStringLiteral("TPermintaanKoreksiFrm"),
                                [&](const WindowRegistry::Request& r) -> QWidget* {
                                    opened << r.entry.extra;
                                    auto* sub = r.mdiArea->addSubWindow(new QWidget);
                                    sub->setAttribute(Qt::WA_DeleteOnClose);
                                    sub->show();
                                    return sub;
                                });
    w.menuAction(QStringLiteral("Koreksi1"))->trigger();
    // While a window of the class is open, neither entry calls the opener again, so the first
    // entry's extra decides what that window shows.
    w.menuAction(QStringLiteral("KoreksiHSC"))->trigger(); // nothing: the window is open
    w.menuAction(QStringLiteral("Koreksi1"))->trigger();
    QCOMPARE(opened, QStringList{QStringLiteral("DALAM_PROSES")});
    // Closed, the other kind opens.
    w.mdiArea()->closeAllSubWindows();
    // Closing deletes the subwindows later from the event loop, so the test waits until the
    // registry no longer reports a current window for the class.
    QTRY_VERIFY(!WindowRegistry::currentWindow(QStringLiteral("TPermintaanKoreksiFrm")));
    w.menuAction(QStringLiteral("KoreksiHSC"))->trigger();
    QCOMPARE(opened, (QStringList{QStringLiteral("DALAM_PROSES"), QStringLiteral("HASIL_PROSES")}));
}

QTEST_MAIN(TestMenuCatalog)
#include "tst_menucatalog.moc"
