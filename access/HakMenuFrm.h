#pragma once

#include "access/AdminForm.h"
#include "widgets/LookupDialog.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The first password of a new account, typed twice by the administrator in masked fields.
// Nothing typed here is shown, logged or kept after the dialog closes.
class BuatUserDialog : public QDialog {
    Q_OBJECT
public:
    explicit BuatUserDialog(const QString& userName, QWidget* parent = nullptr);
    ~BuatUserDialog() override;

    QLineEdit* passwordEdit() const { return m_password; }
    QLineEdit* repeatEdit() const { return m_repeat; }
    QPushButton* okButton() const { return m_ok; }
    // The typed password (valid while the dialog lives).
    QString password() const;

    void accept() override; // refuses an empty password and two different ones

private:
    QLineEdit* m_password;
    QLineEdit* m_repeat;
    QPushButton* m_ok;
};

// "Otoritas User" (caption "Hak Menu"): users with their menu type and division, each user's
// rights per menu entry, and the creation of the user's database account.
class THakMenuFrm : public AdminForm {
    Q_OBJECT
public:
    explicit THakMenuFrm(QWidget* parent = nullptr);

    // A title click on the list: " order by " + the column, for the list's own data columns
    // only; calculated columns are refused with "Maaf, tidak bisa Urut menurut kolom ... !",
    // anything else is ignored. False when refused.
    bool sortBrowse(const QString& field);

    // "Tipe" and "Hak Divisi" lookups (shown without blocking; see activeLookup()).
    bool openTipeLookup();
    bool openDivisiLookup();
    LookupDialog* activeLookup() const { return m_activeLookup; }

    // "&Buat Menu": saves the user, asks "Menu sudah ada !, Buat baru lagi ?" when the user has
    // rights rows (No stops), gives the user the rows of the type's entries it lacks and re-reads
    // the type's entries and the user's rows.
    bool buatMenu();

    // "Buat &User": the database account of the user on screen. The name must be a plain account
    // name (isValidUserName) or nothing happens but the message; then the administrator types the
    // first password (passwordDialog()), and the administrators' routine creates the account in
    // tarsel_operator. Only a verifier of the password reaches the server. False when refused or
    // stopped before the dialog.
    bool buatUser();
    BuatUserDialog* passwordDialog() const { return m_passwordDialog; }

    // Lower-case letters, digits and "_", starting with a letter, at most 30 characters.
    static bool isValidUserName(const QString& name);
    static QString userNameRuleText();

    DataSet* QTipe = nullptr;
    DataSet* QMenu = nullptr;

    QLineEdit* EdVuser = nullptr;
    QLineEdit* EdTipe = nullptr;
    QToolButton* BtnTipe = nullptr;
    QLabel* LblKeterangan = nullptr;
    QLineEdit* EdDivisi = nullptr;
    QToolButton* BtnDivisi = nullptr;
    QLabel* LblNamaDivisi = nullptr;
    QPushButton* BtnBuatMenu = nullptr;
    QPushButton* BtnBuatUser = nullptr;

protected:
    void recordShown() override;
    // A user is saved only with a valid name (when new or renamed), a known type and a known
    // division.
    bool recordValid() override;

private:
    bool createAccount(const QString& name, const QString& password);
    bool reloadRights();
    void setLookedUp(const QString& field, const QVariant& value);

    QPointer<LookupDialog> m_activeLookup;
    QPointer<BuatUserDialog> m_passwordDialog;
};
