#include "access/AccessWindows.h"
#include "app/PembelianFrm.h"
#include "app/SplashFrm.h"
#include "app/Translations.h"
#include "data/DMFrm.h"
#include "info/InfoWindows.h"
#include "masters/MasterWindows.h"
#include "production/ProductionWindows.h"
#include "widgets/MessageBoxSink.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>

int main(int argc, char* argv[]) {
    // 1. The application object.
    QApplication app(argc, argv);
    QApplication::setApplicationName(TDMFrm::applicationTitle(QApplication::applicationFilePath()));
    QApplication::setApplicationVersion(QStringLiteral(PRODUKSI_VERSION));
    // Qt's own texts (buttons of questions, file and print dialogs) in the workstation's
    // language; month and day names come from the locale itself.
    Translations::install(app);
    MessageBoxSink messageBoxes;
    Messages::setSink(&messageBoxes);
    AccessWindows::registerOpeners();
    ProductionWindows::registerOpeners();
    MasterWindows::registerOpeners();
    InfoWindows::registerOpeners();

    // 2. The splash, three seconds before anything else happens.
    auto splash = std::make_unique<TSplashFrm>(QApplication::applicationDirPath() +
                                               QStringLiteral("/Images/SPLASH.png"));
    splash->show();
    while (splash->isTimerEnabled())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);

    // 3. The data module, 4. the main window and its logon (the splash still showing).
    TDMFrm dataModule;
    TPembelianFrm mainWindow;
    QObject::connect(&mainWindow, &TPembelianFrm::terminateRequested, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    splash->raise();
    const auto logon = mainWindow.FormCreate();

    // 5. Away with the splash, into the message loop.
    splash.reset();
    if (logon == TPembelianFrm::LogonResult::Terminated)
        return 0;
    mainWindow.showMaximized();
    return app.exec();
}
