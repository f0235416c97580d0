/*
 * Builds the main-menu catalogue once, as a flat list of entries in menu order, each knowing its
 * parent menu and group index, and answers lookups on it. build() feeds a Builder with menu(),
 * window(), command() and separator() calls. The Builder stamps each entry with the innermost open
 * menu and the current group() level, and end() closes a menu. entries() keeps the result in a
 * function-local static. find() indexes it by component name, and children(), isShown() and the
 * caption helpers read it without changing it, so pointers into it stay valid.
 */
#include "app/MenuCatalog.h"

#include <QHash>
#include <QSet>

namespace MenuCatalog {
namespace {

// Builds the list in menu order; `menu()` opens a menu that the following elements go into
// until `end()`. The group index is set per stretch of elements with `group()`.
class Builder {
public:
    // A menu is itself an entry of the menu that encloses it; only after it is added does its name
    // become the parent of the entries that follow.
    Builder& menu(const QString& name, const QString& caption, bool hidden = false) {
        Entry e;
        e.kind = Kind::Menu;
        e.componentName = name;
        e.caption = caption;
        e.hidden = hidden;
        add(e);
        m_parents.append(name);
        return *this;
    }
    Builder& end() {
        // Each end() must match an earlier menu(); it drops the innermost open menu and leaves the
        // group level as it is.
        m_parents.removeLast();
        return *this;
    }
    // Takes effect from the next added entry; the level stays in force across menus until changed,
    // so each top-level menu in build() sets its own.
    Builder& group(int lvl) {
        m_lvl = lvl;
        return *this;
    }
    Builder& separator() {
        Entry e;
        e.kind = Kind::Separator;
        // Separators are numbered across the whole catalogue, N1, N2 and so on, so each gets its
        // own component name and find() can tell them apart.
        e.componentName = QStringLiteral("N%1").arg(++m_separators);
        e.caption = QStringLiteral("-");
        add(e);
        return *this;
    }
    // The main window's own commands.
    Builder& command(const QString& name, const QString& caption, bool hidden = false) {
        // No window class or arguments are set here; apart from name, caption and hidden, the
        // entry keeps Entry's defaults.
        Entry e;
        e.componentName = name;
        e.caption = caption;
        e.hidden = hidden;
        add(e);
        return *this;
    }
    // Adds an entry built elsewhere as it is, except that add() overwrites its parent and level.
    Builder& window(Entry e) {
        add(e);
        return *this;
    }

    // Moves the list out; the builder is empty afterwards and is used once.
    QList<Entry> take() { return std::move(m_entries); }

private:
    void add(Entry& e) {
        // Entries outside any menu have no parent and level 0 whatever group() says; inside a menu
        // they take the innermost open menu and the current level.
        e.parent = m_parents.isEmpty() ? QString() : m_parents.last();
        e.lvl = m_parents.isEmpty() ? 0 : m_lvl;
        m_entries.append(e);
    }

    QList<Entry> m_entries;
    QStringList m_parents;
    int m_lvl = 0;
    int m_separators = 0;
};

// The plain window entry; the other helpers start from it and add departments, a transaction code
// or flags.
Entry make(const QString& name, const QString& caption, const QString& windowClass, Args args) {
    Entry e;
    e.componentName = name;
    e.caption = caption;
    e.windowClass = windowClass;
    e.args = args;
    return e;
}

// A document window with its transaction code, departments list and an optional extra value.
Entry document(const QString& name, const QString& caption, const QString& windowClass,
               const QString& kd, const QStringList& departments, const QString& extra = {}) {
    Entry e = make(name, caption, windowClass, Args::Document);
    e.kdTransaksi = kd;
    e.departments = departments;
    e.extra = extra;
    return e;
}

// Takes one department, stored as a one-element list.
Entry information(const QString& name, const QString& caption, const QString& windowClass,
                  const QString& department) {
    Entry e = make(name, caption, windowClass, Args::Information);
    e.departments = {department};
    return e;
}

Entry master(const QString& name, const QString& caption, const QString& windowClass,
             const QString& department) {
    Entry e = make(name, caption, windowClass, Args::Master);
    e.departments = {department};
    return e;
}

Entry hide(Entry e) {
    e.hidden = true;
    return e;
}

// Windows created directly, without the rights lookup.
Entry unchecked(Entry e, bool modal = false, bool oneInstance = false,
                const QString& windowCaption = {}) {
    // Turns off the rights check; modal, oneInstance and windowCaption default to false, false and
    // empty.
    e.rightsCheck = false;
    e.modal = modal;
    e.oneInstance = oneInstance;
    e.windowCaption = windowCaption;
    return e;
}

// Both correction entries share the window class, the code "799" and the departments; only the
// extra value (DALAM_PROSES or HASIL_PROSES) tells them apart, and skipWhileClassOpen is set for
// both.
Entry correction(const QString& name, const QString& caption, const QString& kind) {
    Entry e = document(name, caption, QStringLiteral("TPermintaanKoreksiFrm"),
                       QStringLiteral("799"), {QStringLiteral("10"), QStringLiteral("10")}, kind);
    e.skipWhileClassOpen = true;
    return e;
}

QList<Entry> build() {
    const QString d10 = QStringLiteral("10"), d21 = QStringLiteral("21"),
                  d22 = QStringLiteral("22"), d30 = QStringLiteral("30"),
                  d40 = QStringLiteral("40");
    const QString itemMaster = QStringLiteral("TOrganisasiItemFrm");
    const QString locationMaster = QStringLiteral("TOrganisasiLokasiFrm");
    const QString handOver2 = QStringLiteral("TPindahLokasi2Frm");
    const QString dyeCorrection = QStringLiteral("TPermintaanKoreksiCelupFrm");
    const QString byWeight = QStringLiteral("TPenerimaanKGFrm");
    const QString otherReceipt = QStringLiteral("TValidasiPenyerahanBBFrm");
    const QString issue = QStringLiteral("TValidasiKeluarBBFrm");
    // Every warehouse document uses the departments list {"30", "30"}.
    auto wh = [&](const QString& name, const QString& caption, const QString& cls,
                  const QString& kd) {
        return document(name, caption, cls, kd, {d30, d30});
    };
    // Jet dyeing documents have no window class and the single department "22".
    auto jet = [&](const QString& name, const QString& caption, const QString& kd) {
        return document(name, caption, QString(), kd, {d22});
    };

    Builder b;
    // File1 is top-level and gets level 0; group(1) gives its contents level 1.
    b.menu(QStringLiteral("File1"), QStringLiteral("File")).group(1);
    // Component names are used exactly as written: they are the keys find() uses and the
    // nama_component values menuJson() sends.
    b.window(make(QStringLiteral("ipeMenu1"), QStringLiteral("Tipe Menu"),
                  QStringLiteral("TTipeMenuFrm"), Args::NameOnly))
        .window(make(QStringLiteral("OtoritasUser1"), QStringLiteral("Otoritas User"),
                     QStringLiteral("THakMenuFrm"), Args::NameOnly))
        .window(make(QStringLiteral("JenisjenisTransaksiBukti1"),
                     QStringLiteral("Jenis-jenis Transaksi/ Bukti"),
                     QStringLiteral("TJenisTransaksiFrm"), Args::NameCaption))
        .separator()
        .command(QStringLiteral("InfoGlobal1"), QStringLiteral("Info Aplikasi dan Banner"))
        .command(QStringLiteral("Backup1"), QStringLiteral("Backup"), true)
        .separator()
        .window(hide(unchecked(make(QStringLiteral("UnpostNota1"), QStringLiteral("Unpost Nota"),
                                    QStringLiteral("TDaftarUnpostFrm"), Args::None),
                               true)))
        .window(
            unchecked(make(QStringLiteral("PermintaanUnpost1"), QStringLiteral("Permintaan Unpost"),
                           QStringLiteral("TPermintaanUnpostFrm"), Args::None),
                      false, false, QStringLiteral("Permintaan Unpost Bukti")))
        .window(unchecked(make(QStringLiteral("EksekusiUnpost1"), QStringLiteral("Eksekusi Unpost"),
                               QStringLiteral("TUnpostFrm"), Args::None),
                          false, false, QStringLiteral("Eksekusi Unpost Bukti")))
        .window(make(QStringLiteral("ProsesAwalTahun1"), QStringLiteral("Kunci Transaksi"),
                     QStringLiteral("TProsesAwalTahunFrm"), Args::NameOnly))
        .separator()
        .command(QStringLiteral("GantiPassword1"), QStringLiteral("Ganti Password"))
        .command(QStringLiteral("Login1"), QStringLiteral("Login"))
        .separator()
        .command(QStringLiteral("Keluar1"), QStringLiteral("Keluar"))
        .end();

    // After menu(), group(0) gives only the first master entry level 0; the group(1) that follows
    // it applies to the rest.
    b.menu(QStringLiteral("Master1"), QStringLiteral("Master")).group(0);
    b.window(master(QStringLiteral("N00KonstruksiSarung1"), QStringLiteral("00. Konstruksi Sarung"),
                    itemMaster, QStringLiteral("00")))
        .group(1)
        .separator()
        .window(master(QStringLiteral("BahanBakuBenang2"), QStringLiteral("10. WIP SoftCone"),
                       itemMaster, d10))
        .window(master(QStringLiteral("SparepartdanPelumas1"), QStringLiteral("21. WIP Pencelupan"),
                       itemMaster, d21))
        .window(master(QStringLiteral("N22WIPPengeringan1"), QStringLiteral("22. WIP Pengeringan"),
                       itemMaster, d22))
        .window(master(QStringLiteral("BengkeldanPeralatan1"), QStringLiteral("30. Benang Warna"),
                       itemMaster, d30))
        .separator()
        .window(unchecked(make(QStringLiteral("Warna1"), QStringLiteral("Warna"),
                               QStringLiteral("TDaftarWarnaFrm"), Args::None)))
        .separator()
        .window(master(QStringLiteral("LokasiBarang1"),
                       QStringLiteral("10. Lokasi/ Proses/ Mesin di SoftCone"), locationMaster,
                       d10))
        .window(master(QStringLiteral("LokasiBahan1"),
                       QStringLiteral("21. Lokasi/ Proses/ Mesin di  Pencelupan"), locationMaster,
                       d21))
        .window(master(QStringLiteral("N22LokasiProsesMesinPengeringan1"),
                       QStringLiteral("22. Lokasi/ Proses/ Mesin Pengeringan"), locationMaster,
                       d22))
        .window(hide(master(QStringLiteral("LokasiBahanBakuKimia1"),
                            QStringLiteral("30. Lokasi Gudang Benang Warna"), locationMaster, d30)))
        .separator()
        .window(make(QStringLiteral("Divisi1"), QStringLiteral("Divisi"),
                     QStringLiteral("TOrganisasiFrm"), Args::NameCaption))
        .window(unchecked(make(QStringLiteral("JenisBarang1"), QStringLiteral("Jenis Barang"),
                               QStringLiteral("TJnsBarangFrm"), Args::None),
                          true))
        .window(unchecked(make(QStringLiteral("InfoSemuaItem1"),
                               QStringLiteral("Info Semua Item dan Pengelompokan"),
                               QStringLiteral("TInfoSemuaItemFrm"), Args::None),
                          false, true))
        .end();

    // group(0) stays in force through every submenu of Transaksi, so all its entries, nested ones
    // included, get level 0.
    b.menu(QStringLiteral("Transaksi1"), QStringLiteral("Transaksi")).group(0);
    // SoftCone1 is opened inside Transaksi1 and closed by the end() at the close of this chain.
    b.menu(QStringLiteral("SoftCone1"), QStringLiteral("SoftCone"))
        .window(document(QStringLiteral("HasilMesin1"), QStringLiteral("791. Hasil Mesin"),
                         QStringLiteral("THasilSoftConesFrm"), QStringLiteral("791"), {d10, d10}))
        .window(document(QStringLiteral("PindahLokasi32"),
                         QStringLiteral("794. Serah Terima Hasil Softcones"),
                         QStringLiteral("TPindahLokasiFrm"), QStringLiteral("794"), {d10, d10}))
        .separator()
        .window(correction(QStringLiteral("Koreksi1"), QStringLiteral("799. Koreksi Dalam Proses"),
                           QStringLiteral("DALAM_PROSES")))
        .window(correction(QStringLiteral("KoreksiHSC"),
                           QStringLiteral("799. Koreksi Hasil Proses"),
                           QStringLiteral("HASIL_PROSES")))
        .separator()
        .window(information(QStringLiteral("InfoMutasiHasilProduksi1"),
                            QStringLiteral("Info WIP SoftCones"),
                            QStringLiteral("TInfoRealisasiPOFrm"), d10))
        .end();
    // Some documents list three departments, e.g. Hasil Pengeringan with {"21", "22", "22"}.
    b.menu(QStringLiteral("Pencelupan1"), QStringLiteral("Pencelupan"))
        .window(document(QStringLiteral("HasilPencelupan1"),
                         QStringLiteral("792. Hasil Pencelupan"), QStringLiteral("THasilCelupFrm"),
                         QStringLiteral("792"), {d21, d21, d21}))
        .window(document(QStringLiteral("SerahTerimaHasilCelup1"),
                         QStringLiteral("795. Serah Terima Hasil Celup"), handOver2,
                         QStringLiteral("795"), {d21, d21}))
        .window(document(QStringLiteral("Koreksi2"), QStringLiteral("804. Koreksi"), dyeCorrection,
                         QStringLiteral("804"), {d21, d21}))
        .window(information(QStringLiteral("InfoWIP2"), QStringLiteral("Info WIP Celup"),
                            QStringLiteral("TInfoWIPCelupFrm"), d21))
        .separator()
        .window(
            document(QStringLiteral("HasilPengeringan1"), QStringLiteral("793. Hasil Pengeringan"),
                     QStringLiteral("THasilPengeringFrm"), QStringLiteral("793"), {d21, d22, d22}))
        .window(document(QStringLiteral("PindahLokasi3"),
                         QStringLiteral("796. Serah Terima Hasil Pengeringan"), handOver2,
                         QStringLiteral("796"), {d22, d22}))
        .window(document(QStringLiteral("Koreksi3"), QStringLiteral("807. Koreksi"), dyeCorrection,
                         QStringLiteral("807"), {d22, d22}))
        .window(information(QStringLiteral("InfoMutasiHasilProduksi2"),
                            QStringLiteral("Info WIP Pengeringan"),
                            QStringLiteral("TInfoWIPPengeringanFrm"), d22))
        .separator()
        .window(document(QStringLiteral("N797SJMaklon1"), QStringLiteral("797. Surat Jalan Maklon"),
                         QStringLiteral("TSJMaklonFrm"), QStringLiteral("797"), {d21, d21}))
        .window(document(QStringLiteral("N798TerimaHasilMaklon1"),
                         QStringLiteral("798. Terima Hasil Maklon"),
                         QStringLiteral("TTerimaMaklonFrm"), QStringLiteral("798"), {d40, d40}))
        .end();
    // The Jet Dyeing menu is hidden, so isShown() is false for every entry under it even though
    // none of them is hidden itself.
    b.menu(QStringLiteral("JetDyeing1"), QStringLiteral("Jet Dyeing"), true)
        .window(jet(QStringLiteral("erimaKain1"), QStringLiteral("810. Terima Order"),
                    QStringLiteral("810")))
        .window(jet(QStringLiteral("HasilJetDyeing1"), QStringLiteral("811. Hasil Jet Dyeing"),
                    QStringLiteral("811")))
        .window(jet(QStringLiteral("Pengeluaran2"), QStringLiteral("812. Pengeluaran"),
                    QStringLiteral("812")))
        .window(jet(QStringLiteral("KoreksiMasuk1"), QStringLiteral("813. Koreksi Masuk"),
                    QStringLiteral("813")))
        .window(jet(QStringLiteral("KoreksiKeluar1"), QStringLiteral("814. Koreksi Keluar"),
                    QStringLiteral("814")))
        .separator()
        .window(information(QStringLiteral("WIPJetDyeing1"), QStringLiteral("Info WIP Jet Dyeing"),
                            QString(), d22))
        .end();
    // Gudang Warna stays open over the next two submenus and the separator and windows after them;
    // it is closed at the end() marked Gudang Warna.
    b.menu(QStringLiteral("GudangWarna1"), QStringLiteral("Gudang Warna"));
    // Codes 882, 883 and the second 884 share TPenerimaanKGFrm, and the first 884 and 885 share
    // TValidasiPenyerahanBBFrm; they differ by transaction code.
    b.menu(QStringLiteral("Penerimaan1"), QStringLiteral("Penerimaan"))
        .window(wh(QStringLiteral("HasilProduksiCelup1"),
                   QStringLiteral("881. Hasil Produksi Celup"),
                   QStringLiteral("TPenerimaanHasilCelupFrm"), QStringLiteral("881")))
        .window(wh(QStringLiteral("HasilKelos1"), QStringLiteral("882. Gudang Benang Grey"),
                   byWeight, QStringLiteral("882")))
        .window(wh(QStringLiteral("ReturDariProduksi1"), QStringLiteral("883. Retur Dari Produksi"),
                   byWeight, QStringLiteral("883")))
        .window(wh(QStringLiteral("Lainnya1"), QStringLiteral("884. Lainnya/ Koreksi"),
                   otherReceipt, QStringLiteral("884")))
        .window(wh(QStringLiteral("erimaHasilDoubling1"),
                   QStringLiteral("885. Terima Hasil Doubling"), otherReceipt,
                   QStringLiteral("885")))
        .window(wh(QStringLiteral("PenerimaanJasaKelos"),
                   QStringLiteral("886. Penerimaan Jasa Kelos"),
                   QStringLiteral("TPenerimaan_JasaKelosFrm"), QStringLiteral("886")))
        .window(wh(QStringLiteral("ReturDariMitra1"), QStringLiteral("884. Retur Dari Mitra"),
                   byWeight, QStringLiteral("884")))
        .end();
    // Most of these documents share TValidasiKeluarBBFrm and differ by transaction code.
    b.menu(QStringLiteral("Pengeluaran1"), QStringLiteral("Pengeluaran"))
        .window(wh(QStringLiteral("KePersiapan1"), QStringLiteral("681. Ke Persiapan"),
                   QStringLiteral("TPengeluaranPCSFrm"), QStringLiteral("681")))
        .window(wh(QStringLiteral("KeTenun1"), QStringLiteral("682. Ke Tenun"), issue,
                   QStringLiteral("682")))
        .window(wh(QStringLiteral("KeFinishing1"), QStringLiteral("683. Ke Jahit / Finishing"),
                   issue, QStringLiteral("683")))
        .window(wh(QStringLiteral("UntukDiKelos1"), QStringLiteral("684. Retur ke Pencelupan"),
                   issue, QStringLiteral("684")))
        .window(wh(QStringLiteral("PenggantiReturProduksi1"),
                   QStringLiteral("685. Pengganti Retur Produksi"), issue, QStringLiteral("685")))
        .window(wh(QStringLiteral("Lainnya2"), QStringLiteral("686. Lainnya/ Koreksi"), issue,
                   QStringLiteral("686")))
        .window(wh(QStringLiteral("N687JasaKelos1"), QStringLiteral("687. Jasa Kelos"), issue,
                   QStringLiteral("687")))
        .window(wh(QStringLiteral("N688KeMitra1"), QStringLiteral("688. Ke Mitra"),
                   QStringLiteral("TValidasiKeluarKeMitraFrm"), QStringLiteral("688")))
        .window(wh(QStringLiteral("SuratJalanDoubling1"),
                   QStringLiteral("689. Surat Jalan Doubling"), issue, QStringLiteral("689")))
        .separator()
        .window(information(QStringLiteral("LapKeluarGWFrm"),
                            QStringLiteral("Laporan Pengeluaran Gudang Warna"),
                            QStringLiteral("TLapKeluarGWFrm"), d22))
        .end();
    // This separator and the windows after it belong to Gudang Warna, not to Pengeluaran, which
    // was closed just before.
    b.separator()
        .window(information(QStringLiteral("InfoMutasiStok1"), QStringLiteral("Info Mutasi Stok"),
                            QStringLiteral("TInfoMutasiGWFrm"), d30))
        .window(hide(information(QStringLiteral("InfoMutasiStok21"),
                                 QStringLiteral("Info Mutasi Stok 2"),
                                 QStringLiteral("TInfoMutasiGW2Frm"), d30)))
        .window(hide(document(QStringLiteral("OrderCelup1"), QStringLiteral("Order Celup"),
                              QStringLiteral("TOrderCelupFrm"), QStringLiteral("687"), {d30, d30})))
        .end(); // Gudang Warna
    // Closes Transaksi; after it no menu is open.
    b.end();    // Transaksi

    b.menu(QStringLiteral("Laporan1"), QStringLiteral("Laporan")).group(0);
    b.window(information(QStringLiteral("LaporanProduksi1"),
                         QStringLiteral("Laporan Produksi Dept Dyeing"),
                         QStringLiteral("TLapProduksiFrm"), d22))
        .window(hide(information(QStringLiteral("LaporanMutasiStokDeptDyeing1"),
                                 QStringLiteral("Laporan Mutasi Stok Dept Dyeing"),
                                 QStringLiteral("TLapMutStokDyeingFrm"), d22)))
        .window(hide(information(QStringLiteral("LaporanMutasiStokGudangWarna1"),
                                 QStringLiteral("Laporan Mutasi Stok Gudang Warna"),
                                 QStringLiteral("TLapMutStokGWFrm"), d30)))
        .end();

    // group(0) before menu() does not affect the top-level Window entry, which gets level 0
    // anyway; group(1) sets the level of its commands.
    b.group(0).menu(QStringLiteral("Window1"), QStringLiteral("Window")).group(1);
    // About and the window-arrangement entries are main-window commands, not windows.
    b.command(QStringLiteral("About1"), QStringLiteral("About"))
        .separator()
        .command(QStringLiteral("Cascade1"), QStringLiteral("&Cascade"))
        .command(QStringLiteral("ile1"), QStringLiteral("&Tile Vertically"))
        .command(QStringLiteral("ileHorizontally1"), QStringLiteral("Tile &Horizontally"))
        .command(QStringLiteral("Close1"), QStringLiteral("C&lose"))
        .end();
    return b.take();
}

} // namespace

const QList<Entry>& entries() {
    // Built on the first call and kept for the program's life; C++ initialises the static once
    // even when first calls run concurrently.
    static const QList<Entry> all = build();
    return all;
}

const Entry* find(const QString& componentName) {
    // The index is built on the first find() from entries(); if two entries shared a component
    // name, the later one would win, since insert() replaces.
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> h;
        const auto& all = entries();
        for (qsizetype i = 0; i < all.size(); ++i)
            h.insert(all[i].componentName, i);
        return h;
    }();
    const auto it = index.constFind(componentName);
    // Returns a pointer into the static list, which is never changed, so it stays valid; an
    // unknown name gives nullptr.
    return it == index.cend() ? nullptr : &entries()[*it];
}

QList<const Entry*> children(const QString& parent) {
    QList<const Entry*> out;
    // Linear scan in menu order returning direct children only; an empty parent returns the
    // top-level entries.
    for (const Entry& e : entries())
        if (e.parent == parent)
            out.append(&e);
    return out;
}

bool isShown(const Entry& entry) {
    // Walks from the entry up through its parents by find(); one hidden ancestor hides it, e.g.
    // HasilJetDyeing1 is not shown because JetDyeing1 is hidden.
    for (const Entry* e = &entry; e; e = e->parent.isEmpty() ? nullptr : find(e->parent))
        if (e->hidden)
            return false;
    return true;
}

QString removeFirstAccelerator(const QString& caption) {
    QString out = caption;
    const qsizetype at = out.indexOf(QLatin1Char('&'));
    // Only the first "&" goes: "Tile &Horizontally" becomes "Tile Horizontally", and a caption
    // without one comes back unchanged.
    if (at >= 0)
        out.remove(at, 1);
    return out;
}

QString departmentFromCaption(const QString& caption) {
    // The department is the first two characters of the cleaned caption: "10. WIP SoftCone" gives
    // "10"; a shorter caption gives what there is.
    return removeFirstAccelerator(caption).left(2);
}

QStringList withAccelerators(const QStringList& captions, const QString& reserved) {
    QSet<QChar> used;
    // Reserved letters and the accelerators the captions already have are taken first, compared in
    // upper case, so no new accelerator repeats them.
    for (const QChar c : reserved)
        used.insert(c.toUpper());
    for (const QString& c : captions) {
        const qsizetype at = c.indexOf(QLatin1Char('&'));
        // A trailing "&" with nothing after it reserves nothing.
        if (at >= 0 && at + 1 < c.size())
            used.insert(c.at(at + 1).toUpper());
    }
    QStringList out;
    out.reserve(captions.size());
    for (const QString& c : captions) {
        QString text = c;
        // Captions that already contain a "&" are left as they are.
        if (!c.contains(QLatin1Char('&'))) {
            for (qsizetype i = 0; i < c.size(); ++i) {
                const QChar ch = c.at(i).toUpper();
                // Picks the first letter or digit not yet used, e.g. {"File", "Form"} with nothing
                // reserved gives "&File" and "F&orm"; if every letter is taken the caption stays
                // without one.
                if (c.at(i).isLetterOrNumber() && !used.contains(ch)) {
                    used.insert(ch);
                    text.insert(i, QLatin1Char('&'));
                    break;
                }
            }
        }
        out.append(text);
    }
    return out;
}

} // namespace MenuCatalog
