#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

// The logon dialog: user name, password (masked) and database (a connection service name).
// "OK" calls the connector; on failure the dialog shows the server's message, clears the
// password and stays open for another try; "Cancel" gives up. The password leaves the dialog
// only through the connector and is cleared from the field after every attempt.
class LogonDialog : public QDialog {
    Q_OBJECT
public:
    // Returns an empty string when connected, otherwise the message to show.
    using Connector = std::function<QString(const QString& user, const QString& password,
                                            const QString& database)>;

    LogonDialog(Connector connector, QWidget* parent = nullptr);

    void setUserName(const QString& user);
    void setDatabase(const QString& database);
    QString userName() const;
    QString database() const;

    QLineEdit* userEdit() const { return m_user; }
    QLineEdit* passwordEdit() const { return m_password; }
    QLineEdit* databaseEdit() const { return m_database; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Attempts made so far in this dialog.
    int attempts() const { return m_attempts; }

    void accept() override;

private:
    Connector m_connector;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLineEdit* m_database;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    int m_attempts = 0;
};
