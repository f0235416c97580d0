#include "data/DMFrm.h"

#include "app/LogonMessages.h"
#include "data/DataSet.h"
#include "data/Libpq.h"
#include "data/Messages.h"
#include "data/SqlText.h"
#include "data/Transaction.h"
#include "widgets/DbGrid.h"
#include "widgets/LogonDialog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QSqlQuery>
#include <QUuid>

TDMFrm* DMFrm = nullptr;

namespace {

const QString GridDefault = QStringLiteral("Grid Default");

// Names of libpq services and the like: letters, digits and a few marks, nothing that could
// add a parameter to the connection string.
bool isPlainName(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.-]{1,63}$"));
    return re.match(s).hasMatch();
}

QString serverMessage(const QSqlError& e) {
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    return text;
}

// --- SCRAM-SHA-256 verifier ---------------------------------------------------------------

// libpq's own function, so the verifier is computed exactly as the server expects (including
// the normalisation of non-ASCII passwords).
QString libpqVerifier(QSqlDatabase db, const QString& password) {
    PGconn* conn = pgConnection(db);
    if (!conn)
        return {};
    QByteArray pw = password.toUtf8();
    const QByteArray user = db.userName().toUtf8();
    char* out = PQencryptPasswordConn(conn, pw.constData(), user.constData(), "scram-sha-256");
    pw.fill('\0');
    if (!out)
        return {};
    const QString verifier = QString::fromLatin1(out);
    PQfreemem(out);
    return verifier;
}

QByteArray hmac(const QByteArray& key, const QByteArray& message) {
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

} // namespace

QString scramSha256Verifier(const QString& password, const QByteArray& salt, int iterations) {
    // Without libpq only ASCII passwords are computed here: those need no normalisation.
    for (const QChar c : password)
        if (c.unicode() > 0x7F)
            return {};
    QByteArray s = salt;
    if (s.isEmpty()) {
        s.resize(16);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(s.data()), 4);
    }
    const QByteArray pw = password.toUtf8();
    // PBKDF2-HMAC-SHA-256 with one block.
    QByteArray u = hmac(pw, s + QByteArray::fromHex("00000001"));
    QByteArray salted = u;
    for (int i = 1; i < iterations; ++i) {
        u = hmac(pw, u);
        for (int j = 0; j < salted.size(); ++j)
            salted[j] = char(salted[j] ^ u[j]);
    }
    const QByteArray clientKey = hmac(salted, "Client Key");
    const QByteArray storedKey = QCryptographicHash::hash(clientKey, QCryptographicHash::Sha256);
    const QByteArray serverKey = hmac(salted, "Server Key");
    return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(iterations)
        .arg(QString::fromLatin1(s.toBase64()), QString::fromLatin1(storedKey.toBase64()),
             QString::fromLatin1(serverKey.toBase64()));
}

// --- CompanyInfo ----------------------------------------------------------------------------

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
    return c;
}

// --- TDMFrm ---------------------------------------------------------------------------------

QString TDMFrm::applicationTitle(const QString& executablePath) {
    const QString name = QFileInfo(executablePath).fileName();
    const QString stem = name.left(
        name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
    return stem.left(1) + stem.mid(1).toLower();
}

TDMFrm::TDMFrm(QObject* parent, const QString& appPath) : QObject(parent) {
    // 1. The program's folder and the two grid files named after the application title.
    AppPath = appPath.isEmpty() ? QCoreApplication::applicationDirPath() : appPath;
    if (!AppPath.endsWith(QLatin1Char('/')) && !AppPath.endsWith(QLatin1Char('\\')))
        AppPath += QLatin1Char('/');
    const QString title = applicationTitle(QCoreApplication::applicationFilePath());
    LayoutIni = AppPath + title + QStringLiteral(".ini");
    ColumnIni = AppPath + title + QStringLiteral("2.ini");
    m_layoutIni.setPath(LayoutIni);

    // 2. Grid colours.
    vclGridEdit = m_layoutIni.readInteger(GridDefault, QStringLiteral("vclGridEdit"),
                                          GridColors::DefaultEdit);
    vclGridEditFont = m_layoutIni.readInteger(GridDefault, QStringLiteral("vclGridEditFont"),
                                              GridColors::DefaultEditFont);
    vclGridRead = m_layoutIni.readInteger(GridDefault, QStringLiteral("vclGridRead"),
                                          GridColors::DefaultRead);
    vclGridReadFont = m_layoutIni.readInteger(GridDefault, QStringLiteral("vclGridReadFont"),
                                              GridColors::DefaultReadFont);

    company = CompanyInfo::read(AppPath + QStringLiteral("Perusahaan.ini"));

    // 3. The session: no user, no password, database "MLPROD".
    QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName());
    QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), readerConnectionName());
    createDataSets();
    DMFrm = this;
}

TDMFrm::~TDMFrm() {
    if (DMFrm == this)
        DMFrm = nullptr;
    forgetSession();
    // The data sets hold handles of the connection: they go before it.
    const auto children = findChildren<DataSet*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
    for (const QString& name : {readerConnectionName(), connectionName()}) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

QSqlDatabase TDMFrm::OS() const {
    return QSqlDatabase::database(connectionName(), false);
}

bool TDMFrm::isConnected() const {
    return OS().isOpen();
}

GridColors TDMFrm::gridColors() const {
    GridColors c;
    c.vclGridEdit = vclGridEdit;
    c.vclGridEditFont = vclGridEditFont;
    c.vclGridRead = vclGridRead;
    c.vclGridReadFont = vclGridReadFont;
    return c;
}

void TDMFrm::setGridColors(const GridColors& c) {
    vclGridEdit = c.vclGridEdit;
    vclGridEditFont = c.vclGridEditFont;
    vclGridRead = c.vclGridRead;
    vclGridReadFont = c.vclGridReadFont;
}

void TDMFrm::createDataSets() {
    const QSqlDatabase db = OS();
    auto make = [&](const QString& name, const QString& sql) {
        auto* ds = new DataSet(db, this);
        ds->setObjectName(name);
        ds->setSql(sql);
        return ds;
    };
    auto label = [](DataSet* ds, const QString& field, const QString& text, int width = 0) {
        Field& f = ds->field(field);
        f.label = text;
        if (width > 0)
            f.displayWidth = width;
    };
    auto hide = [](DataSet* ds, const QString& field) { ds->field(field).visible = false; };

    QTime = make(
        QStringLiteral("QTime"),
        QStringLiteral("select current_user::varchar(30) as vuser, localtimestamp(0) as jam, "
                       "(current_user || ', ' || to_char(localtimestamp(0), 'dd Mon yyyy hh24:mi'))"
                       "::varchar(49) as vuser_cetak, b.kd_div "
                       "from (select 1) a left join korvan_db3.vuser b on b.vuser = current_user"));
    QDateTime = make(
        QStringLiteral("QDateTime"),
        QStringLiteral("select localtimestamp(0) as vnow, "
                       "(current_user || ', ' || to_char(localtimestamp(0), 'dd/mm/yyyy hh24:mi'))"
                       "::varchar(48) as vuser_cetak, "
                       "to_char(localtimestamp(0), 'dd-mm-yyyy')::varchar(10) as tgl, "
                       "current_user::varchar(30) as \"user\""));
    QUserTime = make(
        QStringLiteral("QUserTime"),
        QStringLiteral("select (current_user || ', ' || "
                       "to_char(localtimestamp(0), 'dd Mon yyyy hh24:mi'))::varchar(49) as vuser, "
                       "to_char(localtimestamp(0), 'dd Mon yyyy hh24:mi')::varchar(17) as vtgl, "
                       "to_char(localtimestamp(0), 'hh24mi')::varchar(4) as vjam"));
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
    QMyInfo->events.beforePost = [this](DataSet& ds) {
        // Who changed the banner and when, from the server.
        if (!refreshTime()) {
            Messages::databaseError(m_error);
            return false;
        }
        return ds.setValue(QStringLiteral("OPR_INSERT"), QTime->value(QStringLiteral("VUSER"))) &&
               ds.setValue(QStringLiteral("TGL_INSERT"), QTime->value(QStringLiteral("JAM")));
    };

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

    RekGL = make(QStringLiteral("RekGL"),
                 QStringLiteral("select a.kd_rek_gl, "
                                "repeat(' ', 2 * greatest(coalesce(a.lvl, 1)::int - 1, 0)) || "
                                "coalesce(a.nama_rekening, '') as nama_rekening, "
                                "a.lvl, a.isdetail, a.nama_rekening as lnama_rekening "
                                "from seltra.rek_gl a order by a.kd_rek_gl"));
    RekGL->setReadOnly(true);
    hide(RekGL, QStringLiteral("LNAMA_REKENING"));

    QWarna = make(QStringLiteral("QWarna"),
                  QStringLiteral("select a.* from :myparam where a.isfixed = '1' order by warna"));
    setWarnaTable(QStringLiteral("korvan_db3.warna_baru"));
    label(QWarna, QStringLiteral("WARNA"), QStringLiteral("WARNA"), 50);
    label(QWarna, QStringLiteral("KD_WARNA"), QStringLiteral("KODE"), 6);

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

bool TDMFrm::setWarnaTable(const QString& qualifiedName) {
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

void TDMFrm::setResepFilter(const QString& text) {
    // An empty filter matches nothing, as the default condition did.
    const SqlFragment condition =
        text.isEmpty()
            ? SqlFragment::compare(QStringLiteral("no_resep"), QStringLiteral("like"), QString())
            : SqlFragment::compare(QStringLiteral("no_resep"), QStringLiteral("like"),
                                   QLatin1Char('%') + text + QLatin1Char('%'));
    QResep->setSubstitution(QStringLiteral("myparam"), condition);
}

// --- session --------------------------------------------------------------------------------

bool TDMFrm::connectSession(const QString& user, const QString& password, const QString& database,
                            QString* error) {
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (user.isEmpty())
        return fail(QStringLiteral("Username harus diisi !"));
    if (!isPlainName(database))
        return fail(QStringLiteral("Nama database tidak dikenal: hanya huruf, angka, '_', '.' "
                                   "dan '-'."));
    disconnectSession();
    QSqlDatabase db = OS();
    db.setHostName(QString());
    db.setDatabaseName(QString());
    // Login roles are lower case, as the server folds unquoted names.
    db.setUserName(user.toLower());
    db.setConnectOptions(QStringLiteral("service=%1").arg(database));
    db.setPassword(password);
    const bool ok = db.open();
    // The password is not kept once the connection is made (or refused).
    db.setPassword(QString());
    if (!ok) {
        return fail(LogonMessages::connectionFailure(db.lastError(), database));
    }
    // The reading session opens now, while the password is at hand. Without it large browses
    // are read at once on the main session: slower, nothing else changes.
    QSqlDatabase reader = QSqlDatabase::database(readerConnectionName(), false);
    reader.setHostName(QString());
    reader.setDatabaseName(QString());
    reader.setUserName(db.userName());
    reader.setConnectOptions(db.connectOptions());
    reader.setPassword(password);
    m_readerOpen = reader.open();
    if (!m_readerOpen)
        qWarning("TDMFrm: no reading session: %s", qPrintable(reader.lastError().text()));
    reader.setPassword(QString());
    // Kept in memory only, to open the session again when its connection is lost (libpq keeps
    // it as long as a connection lives, too); wiped at logoff.
    m_secret = password.toUtf8();
    m_sessionOpen = true;
    m_logonUser = user;
    m_database = database;
    emit connectedChanged(true);
    return true;
}

void TDMFrm::disconnectSession() {
    forgetSession();
    QSqlDatabase db = OS();
    if (!db.isOpen())
        return;
    clearSharedData();
    QSqlDatabase reader = QSqlDatabase::database(readerConnectionName(), false);
    if (reader.isOpen())
        reader.close();
    db.close();
    emit connectedChanged(false);
}

namespace {

// Opened by the logon and gone since: the driver closes a connection the server dropped, or
// libpq knows it is broken.
bool isBroken(const QSqlDatabase& db) {
    if (!db.isOpen())
        return true;
    PGconn* conn = pgConnection(db);
    return !conn || PQstatus(conn) == CONNECTION_BAD;
}

// Opens `db` again with the parameters of the logon.
bool reopen(QSqlDatabase db, const QByteArray& password) {
    if (db.isOpen())
        db.close();
    db.setPassword(QString::fromUtf8(password));
    const bool ok = db.open();
    db.setPassword(QString());
    return ok;
}

} // namespace

bool TDMFrm::isSessionLost() const {
    if (!m_sessionOpen)
        return false;
    return isBroken(OS()) ||
           (m_readerOpen && isBroken(QSqlDatabase::database(readerConnectionName(), false)));
}

bool TDMFrm::reconnect(QString* error) {
    if (!isSessionLost())
        return true;
    QSqlDatabase db = OS();
    if (Transaction::isOpen(db)) {
        if (error)
            *error = QStringLiteral("Transaksi masih terbuka.");
        return false;
    }
    if (isBroken(db) && !reopen(db, m_secret)) {
        // The server does not answer yet: a later call tries again.
        if (error)
            *error = LogonMessages::connectionFailure(db.lastError(), m_database);
        return false;
    }
    QSqlDatabase reader = QSqlDatabase::database(readerConnectionName(), false);
    if (m_readerOpen && isBroken(reader) && !reopen(reader, m_secret)) {
        // Without it browses read at once (see connectSession).
        qWarning("TDMFrm: no reading session: %s", qPrintable(reader.lastError().text()));
        m_readerOpen = false;
    }
    return true;
}

void TDMFrm::forgetSession() {
    m_sessionOpen = false;
    m_readerOpen = false;
    m_secret.fill('\0');
    m_secret.clear();
}

void TDMFrm::clearSharedData() {
    const auto sets = findChildren<DataSet*>(QString(), Qt::FindDirectChildrenOnly);
    for (DataSet* ds : sets)
        ds->close();
}

TDMFrm::LogonOutcome TDMFrm::logon(QWidget* parent) {
    LogonDialog dialog(
        [this](const QString& user, const QString& password, const QString& database) {
            QString error;
            return connectSession(user, password, database, &error) ? QString() : error;
        },
        parent);
    dialog.setUserName(m_logonUser);
    dialog.setDatabase(m_database);
    // At start-up the main window is not shown yet: the dialog goes to the middle of the screen,
    // over the splash.
    if (!parent || !parent->isVisible()) {
        dialog.adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    }
    if (dialog.exec() != QDialog::Accepted)
        return LogonOutcome::Cancelled;
    if (isConnected() && !OSAfterLogOn()) {
        // A half-loaded session (no user, no rights) is worse than none.
        Messages::databaseError(m_error);
        disconnectSession();
        return LogonOutcome::LoadFailed;
    }
    return LogonOutcome::Accepted;
}

bool TDMFrm::openOrFail(DataSet* ds) {
    ds->close();
    if (ds->open())
        return true;
    m_error = ds->lastError();
    return false;
}

bool TDMFrm::refreshTime() {
    return openOrFail(QTime);
}

bool TDMFrm::OSAfterLogOn() {
    if (!isConnected())
        return false;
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
    if (!openOrFail(Perusahaan) || !openOrFail(QTime) || !openOrFail(QMyInfo) ||
        !openOrFail(QSatuan) || !openOrFail(QJnsItem))
        return false;
    const QString vuser = QTime->text(QStringLiteral("VUSER"));
    QUser->setBind(QStringLiteral("vuser"), vuser);
    if (!openOrFail(QUser))
        return false;
    QMenuUser->setBind(QStringLiteral("vuser"), vuser);
    return openOrFail(QMenuUser);
}

bool TDMFrm::changePassword(const QString& oldPassword, const QString& newPassword,
                            QString* error) {
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!isConnected())
        return fail(QStringLiteral("Belum login."));
    QSqlDatabase db = OS();

    // The current password is checked by a connection of its own, so an unattended workstation
    // cannot be used to take over the account.
    {
        const QString name =
            QStringLiteral("OS_check_") + QUuid::createUuid().toString(QUuid::Id128);
        bool ok = false;
        QString message;
        {
            QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            check.setUserName(db.userName());
            check.setConnectOptions(db.connectOptions());
            check.setPassword(oldPassword);
            ok = check.open();
            check.setPassword(QString());
            if (!ok)
                message = LogonMessages::connectionFailure(check.lastError(), m_database);
            check.close();
        }
        QSqlDatabase::removeDatabase(name);
        if (!ok)
            return fail(message == LogonMessages::wrongUserOrPasswordText()
                            ? QStringLiteral("Password lama salah !")
                            : message);
    }

    QString verifier = libpqVerifier(db, newPassword);
    if (verifier.isEmpty())
        verifier = scramSha256Verifier(newPassword);
    if (verifier.isEmpty())
        return fail(QStringLiteral("Password baru hanya boleh berisi huruf, angka dan tanda baca "
                                   "biasa."));
    // The statement cannot take a bind value; the verifier is our own text of base64 parts.
    static const QRegularExpression shape(QStringLiteral(
        "^SCRAM-SHA-256\\$[0-9]+:[A-Za-z0-9+/=]+\\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$"));
    if (!shape.match(verifier).hasMatch())
        return fail(QStringLiteral("Password tidak dapat diproses."));
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("ALTER ROLE CURRENT_USER PASSWORD '%1'").arg(verifier))) {
        m_error = q.lastError();
        return fail(serverMessage(q.lastError()));
    }
    m_secret.fill('\0');
    m_secret = newPassword.toUtf8();
    return true;
}

report::ReportContext TDMFrm::printContext() {
    report::ReportContext c;
    c.company = company.perusahaan;
    c.address1 = company.alamat1;
    c.address2 = company.alamat2;
    c.address3 = company.alamat3;
    c.phone1 = company.telepon1;
    c.phone2 = company.telepon2;
    c.phone3 = company.telepon3;
    c.website = company.website;
    c.email = company.email;
    c.npwp = company.npwp;
    if (refreshTime())
        c.printedBy = QTime->text(QStringLiteral("VUSER_CETAK"));
    return c;
}

// --- grid appearance ------------------------------------------------------------------------

void TDMFrm::ProcReadIni(const QString& title, const QString& section, DbGrid* grid) const {
    if (!grid)
        return;
    const QString name = title + section;
    // A grid never saved keeps its built-in appearance.
    if (!m_layoutIni.sectionExists(name))
        return;
    GridAppearance::read(m_layoutIni, name).applyTo(*grid);
}

void TDMFrm::ProcWtiteIni(const QString& title, const QString& section, const DbGrid* grid) const {
    if (!grid)
        return;
    IniFile ini(LayoutIni);
    GridAppearance::of(*grid).write(ini, title + section);
}

// --- numbering ------------------------------------------------------------------------------

QString TDMFrm::numbering(const QString& function, const QString& kd, const QString& separator,
                          const QDate& tgl) {
    QSqlQuery q(OS());
    q.prepare(QStringLiteral("select korvan_db3.%1(?, ?, ?::date)").arg(function));
    q.addBindValue(kd);
    q.addBindValue(separator);
    q.addBindValue(tgl.toString(Qt::ISODate));
    if (!q.exec() || !q.next()) {
        m_error = q.lastError();
        return {};
    }
    return q.value(0).toString();
}

QString TDMFrm::FNoUrut(const QString& kdTransaksi, const QString& separator, const QDate& tgl) {
    return numbering(QStringLiteral("fno_urut"), kdTransaksi, separator, tgl);
}

QString TDMFrm::FNoUrut2(const QString& kdTransaksi, const QString& separator, const QDate& tgl) {
    return numbering(QStringLiteral("fno_urut2"), kdTransaksi, separator, tgl);
}

bool TDMFrm::QUnPost(const QString& noNota) {
    QSqlQuery q(OS());
    q.prepare(QStringLiteral("select korvan_db3.unpost(?)"));
    q.addBindValue(noNota);
    if (!q.exec()) {
        m_error = q.lastError();
        return false;
    }
    return true;
}
