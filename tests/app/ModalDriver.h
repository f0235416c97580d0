#pragma once

#include "widgets/LogonDialog.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>

// Answers modal dialogs while it lives: each time a modal widget is active it hands it to the
// next step; with no step left it rejects the dialog so a test never hangs. Records the class
// of every modal widget it met.
class ModalDriver : public QObject {
public:
    using Step = std::function<void(QWidget*)>;

    explicit ModalDriver(QList<Step> steps = {}) : m_steps(std::move(steps)) {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
        m_timer.start();
    }

    QStringList seen;
    int remaining() const { return int(m_steps.size()); }

    // Fills the logon dialog and presses OK.
    static Step logon(const QString& user, const QString& password,
                      const QString& database = QStringLiteral("MLPROD")) {
        return [=](QWidget* w) {
            auto* d = qobject_cast<LogonDialog*>(w);
            if (!d) {
                static_cast<QDialog*>(w)->reject();
                return;
            }
            d->userEdit()->setText(user);
            d->passwordEdit()->setText(password);
            d->databaseEdit()->setText(database);
            d->okButton()->click();
        };
    }
    static Step cancel() {
        return [](QWidget* w) {
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
        };
    }

private:
    void poll() {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || m_busy)
            return;
        m_busy = true;
        seen << QString::fromLatin1(m->metaObject()->className());
        if (m_steps.isEmpty()) {
            if (auto* d = qobject_cast<QDialog*>(m))
                d->reject();
        } else {
            const Step step = m_steps.takeFirst();
            step(m);
        }
        m_busy = false;
    }

    QList<Step> m_steps;
    QTimer m_timer;
    bool m_busy = false;
};
