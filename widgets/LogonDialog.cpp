/*
 * Builds the logon form and runs each logon attempt when OK is accepted. The password is taken out
 * of its field and the field cleared before the connector runs, with a wait cursor shown during
 * the call. An empty message from the connector closes the dialog as accepted; any other message
 * is shown as an error and the dialog stays open for another try.
 */
#include "widgets/LogonDialog.h"

#include "data/Messages.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LogonDialog::LogonDialog(Connector connector, QWidget* parent)
    : QDialog(parent), m_connector(std::move(connector)), m_user(new QLineEdit(this)),
      m_password(new QLineEdit(this)), m_database(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Logon"));
    setObjectName(QStringLiteral("OL"));
    m_user->setObjectName(QStringLiteral("UserName"));
    m_password->setObjectName(QStringLiteral("Password"));
    m_database->setObjectName(QStringLiteral("Database"));
    m_password->setEchoMode(QLineEdit::Password);
    m_user->setMaxLength(63);
    m_database->setMaxLength(63);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Username"), m_user);
    form->addRow(QStringLiteral("&Password"), m_password);
    form->addRow(QStringLiteral("&Database"), m_database);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Kept for the okButton() and cancelButton() accessors.
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    // OK reaches the overridden accept(), so the dialog closes only when the connector succeeds.
    connect(buttons, &QDialogButtonBox::accepted, this, &LogonDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LogonDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(320);
    m_user->setFocus();
}

void LogonDialog::setUserName(const QString& user) {
    m_user->setText(user);
}
void LogonDialog::setDatabase(const QString& database) {
    m_database->setText(database);
}
QString LogonDialog::userName() const {
    return m_user->text().trimmed();
}
QString LogonDialog::database() const {
    return m_database->text().trimmed();
}

void LogonDialog::accept() {
    // Counted before connecting, so failed attempts count too.
    ++m_attempts;
    QString message;
    {
        // The field is emptied before the connector runs, so it is empty whatever the outcome.
        const QString password = m_password->text();
        m_password->clear();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        message = m_connector(userName(), password, database());
        QApplication::restoreOverrideCursor();
    }
    // Only an empty message means connected.
    if (message.isEmpty()) {
        QDialog::accept();
        return;
    }
    Messages::error(message);
    // Focus returns to the now empty password field for the next try.
    m_password->setFocus();
}
