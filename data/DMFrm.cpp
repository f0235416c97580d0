/*
 * Builds the program-wide data module and publishes it in the global DMFrm. The constructor
 * derives the two grid file paths from the executable's title, reads the grid colours and company
 * header, and creates the session and the shared data sets, wired so that a disconnect closes the
 * shared sets first. Most methods forward to Session or SharedData and copy their lastError into
 * m_error on failure, so callers read errors in one place. The destructor releases the shared data
 * sets before the session.
 */
#include "data/DMFrm.h"

#include "data/DataSet.h"

#include <QCoreApplication>
#include <QFileInfo>

TDMFrm* DMFrm = nullptr;

namespace {

const QString GridDefault = QStringLiteral("Grid Default");

} // namespace

QString TDMFrm::applicationTitle(const QString& executablePath) {
    const QString name = QFileInfo(executablePath).fileName();
    // For example, "/opt/PRODUKSI1.exe" gives the stem "PRODUKSI1" and the title "Produksi1"; a
    // name without a dot is used whole.
    const QString stem = name.left(
        name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
    return stem.left(1) + stem.mid(1).toLower();
}

TDMFrm::TDMFrm(QObject* parent, const QString& appPath) : QObject(parent) {
    // 1. The program's folder and the two grid files named after the application title.
    AppPath = appPath.isEmpty() ? QCoreApplication::applicationDirPath() : appPath;
    // A separator is added only when neither a slash nor a backslash ends the path, so file names
    // can be appended directly.
    if (!AppPath.endsWith(QLatin1Char('/')) && !AppPath.endsWith(QLatin1Char('\\')))
        AppPath += QLatin1Char('/');
    const QString title = applicationTitle(QCoreApplication::applicationFilePath());
    LayoutIni = AppPath + title + QStringLiteral(".ini");
    // With the title "Produksi1" this gives "Produksi1.ini" for appearance and "Produksi12.ini"
    // for column layouts.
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

    // 3. The session (no user, no password, database "MLPROD") and the shared data sets.
    m_session = std::make_unique<Session>();
    m_shared = std::make_unique<SharedData>(*m_session);
    // aboutToDisconnect closes every shared data set before the connection goes away.
    connect(m_session.get(), &Session::aboutToDisconnect, m_shared.get(), &SharedData::closeAll);
    connect(m_session.get(), &Session::connectedChanged, this, &TDMFrm::connectedChanged);

    // These are raw pointers into data sets owned by the session, valid only while m_session
    // lives.
    QTime = m_session->QTime;
    QDateTime = m_session->QDateTime;
    QUserTime = m_session->QUserTime;
    // Assigns the SharedDataSets values of m_shared to this object's inherited SharedDataSets
    // part, so windows reach the shared sets directly through DMFrm.
    static_cast<SharedDataSets&>(*this) = *m_shared;
    DMFrm = this;
}

TDMFrm::~TDMFrm() {
    // The global is cleared only while it still points here, so a module created later stays
    // registered.
    if (DMFrm == this)
        DMFrm = nullptr;
    // The shared data sets hold handles of the connection: they go before the session.
    m_shared.reset();
    m_session.reset();
}

QSqlDatabase TDMFrm::OS() const {
    return m_session->OS();
}

bool TDMFrm::isConnected() const {
    return m_session->isConnected();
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

bool TDMFrm::setWarnaTable(const QString& qualifiedName) {
    return m_shared->setWarnaTable(qualifiedName);
}

void TDMFrm::setResepFilter(const QString& text) {
    m_shared->setResepFilter(text);
}

// --- session --------------------------------------------------------------------------------

bool TDMFrm::connectSession(const QString& user, const QString& password, const QString& database,
                            QString* error) {
    return m_session->open(user, password, database, error);
}

void TDMFrm::disconnectSession() {
    m_session->close();
}

bool TDMFrm::OSAfterLogOn() {
    if (!isConnected())
        return false;
    // Cleared first, so a stale error is not reported after a successful load.
    m_error = QSqlError();
    if (m_shared->load(company))
        return true;
    m_error = m_shared->lastError();
    return false;
}

bool TDMFrm::refreshTime() {
    if (m_session->refreshTime())
        return true;
    m_error = m_session->lastError();
    return false;
}

bool TDMFrm::changePassword(const QString& oldPassword, const QString& newPassword,
                            QString* error) {
    const bool ok = m_session->changePassword(oldPassword, newPassword, error);
    // Only a valid session error replaces m_error; a failure reported only through `error` leaves
    // m_error unchanged.
    if (!ok && m_session->lastError().isValid())
        m_error = m_session->lastError();
    return ok;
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
    c.town = company.kota;
    // The printed-by and preparer lines are filled only when QTime reopens; otherwise they stay
    // empty while the company texts are still set.
    if (refreshTime()) {
        c.printedBy = QTime->text(QStringLiteral("VUSER_CETAK"));
        c.preparer = company.fullName(QTime->text(QStringLiteral("VUSER")));
    }
    return c;
}

// --- grid appearance ------------------------------------------------------------------------

void TDMFrm::ProcReadIni(const QString& title, const QString& section, StyledGrid* grid) const {
    if (!grid)
        return;
    const QString name = title + section;
    // A grid never saved keeps its built-in appearance.
    if (!m_layoutIni.sectionExists(name))
        return;
    // The appearance read from the section is applied to the grid as a whole.
    GridAppearance::read(m_layoutIni, name).applyTo(*grid);
}

void TDMFrm::ProcWtiteIni(const QString& title, const QString& section,
                          const StyledGrid* grid) const {
    if (!grid)
        return;
    // Writes through its own IniFile opened on LayoutIni, so the const method leaves m_layoutIni
    // untouched.
    IniFile ini(LayoutIni);
    GridAppearance::of(*grid).write(ini, title + section);
}

// --- numbering ------------------------------------------------------------------------------

QString TDMFrm::FNoUrut(const QString& kdTransaksi, const QString& separator, const QDate& tgl,
                        qlonglong ibukti) {
    const QString n = m_session->FNoUrut(kdTransaksi, separator, tgl, ibukti);
    // An empty number signals failure, and the session's error is kept for lastError().
    if (n.isEmpty())
        m_error = m_session->lastError();
    return n;
}

QString TDMFrm::FNoUrut2(const QString& kdTransaksi, const QString& separator, const QDate& tgl,
                         qlonglong ibukti) {
    // Same contract as FNoUrut, through the session's second numbering routine.
    const QString n = m_session->FNoUrut2(kdTransaksi, separator, tgl, ibukti);
    if (n.isEmpty())
        m_error = m_session->lastError();
    return n;
}

bool TDMFrm::QUnPost(const QString& noNota) {
    // Failure keeps the session's error for lastError().
    if (m_session->QUnPost(noNota))
        return true;
    m_error = m_session->lastError();
    return false;
}
