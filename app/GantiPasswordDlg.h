#pragma once

#include <QDialog>

class QLineEdit;

// Changes the session user's password: the current one, the new one twice, all masked.
// The new password reaches the server only as a verifier (see TDMFrm::changePassword).
class GantiPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit GantiPasswordDlg(QWidget* parent = nullptr);

    QLineEdit* oldEdit() const { return m_old; }
    QLineEdit* newEdit() const { return m_new; }
    QLineEdit* confirmEdit() const { return m_confirm; }

    void accept() override;

private:
    void clearFields();

    QLineEdit* m_old;
    QLineEdit* m_new;
    QLineEdit* m_confirm;
};
