#include "app/PembelianFrm.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TPembelianFrm mainWindow;
    mainWindow.showMaximized();
    return app.exec();
}
