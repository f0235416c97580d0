/*
 * Collects the old password and the new one twice in masked fields, checks the new pair locally,
 * and only then hands old and new to DMFrm->changePassword(). The dialog closes only after the
 * change succeeds; every other outcome keeps it open.
 */
#include "app/GantiPasswordDlg.h"

#include "data/DMFrm.h"
#include "data/Messages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

GantiPasswordDlg::GantiPasswordDlg(QWidget* parent)
    : QDialog(parent), m_old(new QLineEdit(this)), m_new(new QLineEdit(this)),
      m_confirm(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Ganti Password"));
    for (QLineEdit* e : {m_old, m_new, m_confirm})
        e->setEchoMode(QLineEdit::Password);
    m_old->setObjectName(QStringLiteral("OldPassword"));
    m_new->setObjectName(QStringLiteral("NewPassword"));
    m_confirm->setObjectName(QStringLiteral("ConfirmPassword"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User"),
                 new QLabel(DMFrm ? DMFrm->logonUserName().toUpper() : QString(), this));
    form->addRow(QStringLiteral("Password &Lama"), m_old);
    form->addRow(QStringLiteral("Password &Baru"), m_new);
    form->addRow(QStringLiteral("&Ulangi Password Baru"), m_confirm);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK goes to the overridden accept(), which decides whether QDialog::accept() runs.
    connect(buttons, &QDialogButtonBox::accepted, this, &GantiPasswordDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(340);
}

void GantiPasswordDlg::clearFields() {
    for (QLineEdit* e : {m_old, m_new, m_confirm})
        e->clear();
    m_old->setFocus();
}

void GantiPasswordDlg::accept() {
    // An empty new password is refused before the comparison, so two empty fields never pass.
    if (m_new->text().isEmpty()) {
        Messages::warning(QStringLiteral("Password baru harus diisi !"));
        m_new->setFocus();
        return;
    }
    if (m_new->text() != m_confirm->text()) {
        Messages::warning(QStringLiteral("Password baru dan ulangannya tidak sama !"));
        // Only the two new fields are cleared; the old password stays for the next try.
        m_new->clear();
        m_confirm->clear();
        m_new->setFocus();
        return;
    }
    QString error;
    // Without a data module the change counts as failed.
    const bool ok = DMFrm && DMFrm->changePassword(m_old->text(), m_new->text(), &error);
    // All three fields are cleared after the call whatever its outcome, so no password stays in
    // the dialog.
    clearFields();
    if (!ok) {
        Messages::error(error);
        return;
    }
    Messages::info(QStringLiteral("Password sudah diganti."));
    QDialog::accept();
}
