#pragma once

#include <QMap>
#include <QObject>
#include <QSqlError>
#include <QString>

class DataSet;
class Session;
// The company texts of printed documents. They come from the section [Perusahaan] of the file
// "Perusahaan.ini" in the program's folder (keys as the field names below); a missing file or key
// leaves the built-in value.
struct CompanyInfo {
    QString perusahaan = QStringLiteral("PT. MERTALANA");
    QString alamat1, alamat2, alamat3;
    QString telepon1, telepon2, telepon3;
    QString website, email, npwp;
    // The mill's town, printed before the date of the signature blocks of the reports (KOTA).
    QString kota;
    // Full names printed for logins in the signature blocks of the reports: section
    // [NamaLengkap], one "login=Full Name" per line.
    QMap<QString, QString> namaLengkap;

    // The full name of a login, or the login itself when none is set.
    QString fullName(const QString& login) const;

    static CompanyInfo read(const QString& iniPath);
};

// The shared data sets by their names (the data module shows them under the same names).
struct SharedDataSets {
    DataSet* QHak_jam = nullptr;
    DataSet* QUser = nullptr;
    DataSet* QMenuUser = nullptr;
    DataSet* QMyInfo = nullptr;
    DataSet* Perusahaan = nullptr;
    DataSet* QDivisi = nullptr;
    DataSet* QItemAll = nullptr;
    DataSet* QSatuan = nullptr;
    DataSet* QJnsItem = nullptr;
    DataSet* RekGL = nullptr;
    DataSet* QWarna = nullptr;
    DataSet* QResep = nullptr;
    DataSet* QMesin = nullptr;
    DataSet* QBenang = nullptr;
    DataSet* QMitra_Kerja = nullptr;
    DataSet* QKonstruksi = nullptr;
};

// The data sets every window shares: entry hours, the user and the user's menu rights, the
// banner, the company header, and the master lists the lookups read. They read through the
// session's main connection and close when it closes.
class SharedData : public QObject, public SharedDataSets {
    Q_OBJECT
public:
    explicit SharedData(Session& session, QObject* parent = nullptr);
    ~SharedData() override;
    SharedData(const SharedData&) = delete;
    SharedData& operator=(const SharedData&) = delete;

    // What is read after the logon: Perusahaan (from `company`), the session's QTime, QMyInfo,
    // QSatuan, QJnsItem, QUser, QMenuUser. Stops at the first error and returns false
    // (lastError() says why).
    bool load(const CompanyInfo& company);
    void closeAll();

    bool setWarnaTable(const QString& qualifiedName);
    void setResepFilter(const QString& text);

    QSqlError lastError() const { return m_error; }

private:
    bool openOrFail(DataSet* ds);

    Session& m_session;
    QSqlError m_error;
};
