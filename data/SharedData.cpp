/*
 * Builds the data sets every window shares and reads the company texts that printed documents
 * carry. CompanyInfo comes from an ini file, and SharedData::load binds it into the Perusahaan
 * query. The constructor only defines each set: its SQL, update table, labels and hidden fields.
 * Nothing is read until load() runs after logon. load() opens the sets in a fixed order, because
 * QUser and QMenuUser are bound to the user that the session's QTime reports. QWarna and QResep
 * take their table and filter as checked SQL fragments substituted for :myparam, never as spliced
 * text.
 */
#include "data/SharedData.h"

#include "data/GridAppearance.h"
#include "data/DataSet.h"
#include "data/Messages.h"
#include "data/Session.h"
#include "data/SqlText.h"

// Every key except PERUSAHAAN gets whatever readString returns as its default. PERUSAHAAN keeps
// the built-in company name when the key is missing.
CompanyInfo CompanyInfo::read(const QString& iniPath) {
    CompanyInfo c;
    const IniFile ini(iniPath);
    const QString s = QStringLiteral("Perusahaan");
    c.perusahaan = ini.readString(s, QStringLiteral("PERUSAHAAN"), c.perusahaan);
    c.alamat1 = ini.readString(s, QStringLiteral("ALAMAT1"));
    c.alamat2 = ini.readString(s, QStringLiteral("ALAMAT2"));
    c.alamat3 = ini.readString(s, QStringLiteral("ALAMAT3"));
    c.telepon1 = ini.readString(s, QStringLiteral("TELEPON1"));
    c.telepon2 = ini.readString(s, QStringLiteral("TELEPON2"));
    c.telepon3 = ini.readString(s, QStringLiteral("TELEPON3"));
    c.website = ini.readString(s, QStringLiteral("WEBSITE"));
    c.email = ini.readString(s, QStringLiteral("EMAIL"));
    c.npwp = ini.readString(s, QStringLiteral("NPWP"));
    c.kota = ini.readString(s, QStringLiteral("KOTA"));
    // Logins are trimmed and lowercased so that fullName() matches regardless of case. Entries
    // whose login or name is blank are dropped. Two logins that differ only in case land on one
    // key, and the later insert replaces the earlier.
    for (const auto& [login, name] : ini.readSection(QStringLiteral("NamaLengkap")))
        if (!login.trimmed().isEmpty() && !name.trimmed().isEmpty())
            c.namaLengkap.insert(login.trimmed().toLower(), name.trimmed());
    return c;
}

// The lookup trims and lowercases, but the fallback returns the login exactly as passed. For
// example, " ADMIN " is looked up as "admin" and, when that key is absent, comes back as " ADMIN "
// with its spaces.
QString CompanyInfo::fullName(const QString& login) const {
    return namaLengkap.value(login.trimmed().toLower(), login);
}

SharedData::SharedData(Session& session, QObject* parent)
    : QObject(parent), m_session(session) {
    const QSqlDatabase db = session.OS();
    // Each set reads through the session's main connection and is a direct child of this object.
    // That is how closeAll() and the destructor find them.
    auto make = [&](const QString& name, const QString& sql) {
        auto* ds = new DataSet(db, this);
        ds->setObjectName(name);
        ds->setSql(sql);
        return ds;
    };
    // A width of 0 (the default) leaves the field's display width as it was.
    auto label = [](DataSet* ds, const QString& field, const QString& text, int width = 0) {
        Field& f = ds->field(field);
        f.label = text;
        if (width > 0)
            f.displayWidth = width;
    };
    auto hide = [](DataSet* ds, const QString& field) { ds->field(field).visible = false; };

    QHak_jam = make(QStringLiteral("QHak_jam"),
                    QStringLiteral("select jam1, jam2, tgl_aplikasi from korvan_db1.hak_jam"));
    QUser = make(QStringLiteral("QUser"),
                 QStringLiteral("select a.*, b.nama_divisi from korvan_db3.vuser a "
                                "left join korvan_db3.divisi b on a.kd_div = b.kd_div "
                                "where a.vuser = :vuser"));
    QUser->field(QStringLiteral("IUPDATE")).required = true;
    QMenuUser = make(QStringLiteral("QMenuUser"),
                     QStringLiteral("select a.nama_component, b.hak_browse, b.hak_input, "
                                    "b.hak_export, b.hak_design "
                                    "from korvan_db3.menu_tipe_detail a, korvan_db3.vuser_menu b "
                                    "where a.imenu = b.imenu and b.vuser = :vuser"));
    QMenuUser->setReadOnly(true);

    QMyInfo =
        make(QStringLiteral("QMyInfo"), QStringLiteral("select a.* from korvan_db3.myinfo a"));
    QMyInfo->setUpdateTable(QStringLiteral("korvan_db3.myinfo"), QStringLiteral("id"));
    // The banner row is stamped with the server's user and time, not the workstation's. The post
    // is refused when QTime cannot be refreshed or either value cannot be set.
    QMyInfo->events.beforePost = [this](DataSet& ds) {
        // Who changed the banner and when, from the server.
        if (!m_session.refreshTime()) {
            Messages::databaseError(m_session.lastError());
            return false;
        }
        DataSet* time = m_session.QTime;
        return ds.setValue(QStringLiteral("OPR_INSERT"), time->value(QStringLiteral("VUSER"))) &&
               ds.setValue(QStringLiteral("TGL_INSERT"), time->value(QStringLiteral("JAM")));
    };

    // None of these columns comes from a table; each is one of the values load() binds from
    // CompanyInfo. The casts give every parameter a definite type. kota is not among them.
    Perusahaan = make(QStringLiteral("Perusahaan"),
                      QStringLiteral("select cast(:perusahaan as varchar) as perusahaan, "
                                     "cast(:alamat1 as varchar) as alamat1, "
                                     "cast(:alamat2 as varchar) as alamat2, "
                                     "cast(:alamat3 as varchar) as alamat3, "
                                     "cast(:telepon1 as varchar) as telepon1, "
                                     "cast(:telepon2 as varchar) as telepon2, "
                                     "cast(:telepon3 as varchar) as telepon3, "
                                     "cast(:website as varchar) as website, "
                                     "cast(:email as varchar) as email, "
                                     "cast(:npwp as varchar) as npwp"));
    Perusahaan->setReadOnly(true);

    QDivisi =
        make(QStringLiteral("QDivisi"), QStringLiteral("select a.* from korvan_db3.vdivisi a"));
    QDivisi->setReadOnly(true);
    label(QDivisi, QStringLiteral("KD_DIV"), QStringLiteral("KODE"), 5);
    label(QDivisi, QStringLiteral("LNAMA_DIVISI"), QStringLiteral("DIVISI"), 80);
    hide(QDivisi, QStringLiteral("NAMA_DIVISI"));
    hide(QDivisi, QStringLiteral("LVL"));

    QItemAll =
        make(QStringLiteral("QItemAll"), QStringLiteral("select a.* from korvan_db3.vitemall a"));
    QItemAll->setReadOnly(true);

    QSatuan = make(QStringLiteral("QSatuan"),
                   QStringLiteral("select a.* from korvan_db3.satuan a order by a.satuan"));
    QSatuan->setUpdateTable(QStringLiteral("korvan_db3.satuan"), QStringLiteral("kd_satuan"));
    label(QSatuan, QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), 12);
    label(QSatuan, QStringLiteral("KD_SATUAN"), QStringLiteral("KODE"), 2);

    QJnsItem = make(QStringLiteral("QJnsItem"),
                    QStringLiteral("select * from korvan_db3.jns_item order by kd_jns_item"));
    QJnsItem->setUpdateTable(QStringLiteral("korvan_db3.jns_item"), QStringLiteral("kd_jns_item"));

    // Each name is indented two spaces per level below 1, and a null lvl counts as 1. For example,
    // lvl 3 gives four leading spaces, while lvl 0 or 1 gives none. lnama_rekening keeps the plain
    // name.
    RekGL = make(QStringLiteral("RekGL"),
                 QStringLiteral("select a.kd_rek_gl, "
                                "repeat(' ', 2 * greatest(coalesce(a.lvl, 1)::int - 1, 0)) || "
                                "coalesce(a.nama_rekening, '') as nama_rekening, "
                                "a.lvl, a.isdetail, a.nama_rekening as lnama_rekening "
                                "from seltra.rek_gl a order by a.kd_rek_gl"));
    RekGL->setReadOnly(true);
    hide(RekGL, QStringLiteral("LNAMA_REKENING"));

    // The table name is not bound as a value; :myparam is replaced by the fragment that
    // setWarnaTable builds. The substitution must be set before the first open.
    QWarna = make(QStringLiteral("QWarna"),
                  QStringLiteral("select a.* from :myparam where a.isfixed = '1' order by warna"));
    setWarnaTable(QStringLiteral("korvan_db3.warna_baru"));
    label(QWarna, QStringLiteral("WARNA"), QStringLiteral("WARNA"), 50);
    label(QWarna, QStringLiteral("KD_WARNA"), QStringLiteral("KODE"), 6);

    // :myparam stands for a whole condition, supplied by setResepFilter() right below.
    QResep = make(QStringLiteral("QResep"),
                  QStringLiteral("select * from korvan_db3.vresep where :myparam"));
    setResepFilter(QString());
    label(QResep, QStringLiteral("VERSI"), QStringLiteral("NO.Reg"));
    label(QResep, QStringLiteral("TGL"), QStringLiteral("TANGGAL"));
    label(QResep, QStringLiteral("NO_DESAIN"), QStringLiteral("NO REG."));

    QMesin = make(QStringLiteral("QMesin"),
                  QStringLiteral("select * from korvan_db3.sub_lokasi where jns_lokasi = 'MESIN'"));
    QBenang = make(QStringLiteral("QBenang"),
                   QStringLiteral("select * from korvan_db3.sub_kelompok where kd_kel = '10'"));
    QMitra_Kerja = make(QStringLiteral("QMitra_Kerja"),
                        QStringLiteral("select * from korvan_db3.pabrik_mitra"));
    QMitra_Kerja->setReadOnly(true);
    QKonstruksi =
        make(QStringLiteral("QKonstruksi"),
             QStringLiteral("select * from korvan_db2.konstruksi order by nama_konstruksi"));
}

// Only the two listed tables are accepted, after trimming and lowercasing, so "KORVAN_DB3.Warna "
// passes as korvan_db3.warna. An unknown name returns false and leaves both the substitution and
// the update table as they were.
bool SharedData::setWarnaTable(const QString& qualifiedName) {
    static const QStringList known{QStringLiteral("korvan_db3.warna_baru"),
                                   QStringLiteral("korvan_db3.warna")};
    const QString name = qualifiedName.trimmed().toLower();
    if (!known.contains(name))
        return false;
    QWarna->setSubstitution(QStringLiteral("myparam"),
                            SqlFragment::table(name, QStringLiteral("a")));
    QWarna->setUpdateTable(name, QStringLiteral("kd_warna"));
    return true;
}

// The search text travels as a bound value of the like, wrapped in % so it matches anywhere in
// no_resep. Any % or _ typed by the user still acts as a wildcard.
void SharedData::setResepFilter(const QString& text) {
    // An empty filter matches nothing, as the default condition did.
    const SqlFragment condition =
        text.isEmpty()
            ? SqlFragment::compare(QStringLiteral("no_resep"), QStringLiteral("like"), QString())
            : SqlFragment::compare(QStringLiteral("no_resep"), QStringLiteral("like"),
                                   QLatin1Char('%') + text + QLatin1Char('%'));
    QResep->setSubstitution(QStringLiteral("myparam"), condition);
}

// The sets are deleted here, while m_session and the other members still exist. QObject's
// destructor would delete them only after those members are gone, and the beforePost handler
// captures this.
SharedData::~SharedData() {
    const auto children = findChildren<DataSet*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

// The sets are closed, not deleted, so a later load() can open them again with the same
// definitions.
void SharedData::closeAll() {
    const auto sets = findChildren<DataSet*>(QString(), Qt::FindDirectChildrenOnly);
    for (DataSet* ds : sets)
        ds->close();
}

// Closing first makes open() run the query again with the current binds instead of keeping rows
// from an earlier open. On failure, the data set's own error becomes this object's lastError().
bool SharedData::openOrFail(DataSet* ds) {
    ds->close();
    if (ds->open())
        return true;
    m_error = ds->lastError();
    return false;
}

// The error is cleared first, so a true return always leaves lastError() empty.
bool SharedData::load(const CompanyInfo& company) {
    m_error = QSqlError();
    Perusahaan->setBind(QStringLiteral("perusahaan"), company.perusahaan);
    Perusahaan->setBind(QStringLiteral("alamat1"), company.alamat1);
    Perusahaan->setBind(QStringLiteral("alamat2"), company.alamat2);
    Perusahaan->setBind(QStringLiteral("alamat3"), company.alamat3);
    Perusahaan->setBind(QStringLiteral("telepon1"), company.telepon1);
    Perusahaan->setBind(QStringLiteral("telepon2"), company.telepon2);
    Perusahaan->setBind(QStringLiteral("telepon3"), company.telepon3);
    Perusahaan->setBind(QStringLiteral("website"), company.website);
    Perusahaan->setBind(QStringLiteral("email"), company.email);
    Perusahaan->setBind(QStringLiteral("npwp"), company.npwp);
    if (!openOrFail(Perusahaan))
        return false;
    // refreshTime() must come before QUser and QMenuUser, whose :vuser is taken from QTime's
    // VUSER.
    if (!m_session.refreshTime()) {
        m_error = m_session.lastError();
        return false;
    }
    if (!openOrFail(QMyInfo) || !openOrFail(QSatuan) || !openOrFail(QJnsItem))
        return false;
    const QString vuser = m_session.QTime->text(QStringLiteral("VUSER"));
    QUser->setBind(QStringLiteral("vuser"), vuser);
    if (!openOrFail(QUser))
        return false;
    QMenuUser->setBind(QStringLiteral("vuser"), vuser);
    return openOrFail(QMenuUser);
}
