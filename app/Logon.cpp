#include "app/Logon.h"

#include "data/Messages.h"
#include "widgets/LogonDialog.h"

#include <QGuiApplication>
#include <QScreen>

TDMFrm::LogonOutcome Logon::run(TDMFrm& dm, QWidget* parent) {
    LogonDialog dialog(
        [&dm](const QString& user, const QString& password, const QString& database) {
            QString error;
            return dm.connectSession(user, password, database, &error) ? QString() : error;
        },
        parent);
    dialog.setUserName(dm.logonUserName());
    dialog.setDatabase(dm.databaseName());
    // At start-up the main window is not shown yet: the dialog goes to the middle of the screen,
    // over the splash.
    if (!parent || !parent->isVisible()) {
        dialog.adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    }
    if (dialog.exec() != QDialog::Accepted)
        return TDMFrm::LogonOutcome::Cancelled;
    if (dm.isConnected() && !dm.OSAfterLogOn()) {
        // A half-loaded session (no user, no rights) is worse than none.
        Messages::databaseError(dm.lastError());
        dm.disconnectSession();
        return TDMFrm::LogonOutcome::LoadFailed;
    }
    return TDMFrm::LogonOutcome::Accepted;
}
