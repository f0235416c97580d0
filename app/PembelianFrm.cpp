#include "app/PembelianFrm.h"

#include <QMdiArea>

TPembelianFrm::TPembelianFrm(QWidget* parent) : QMainWindow(parent), m_mdi(new QMdiArea(this)) {
    setWindowTitle(QStringLiteral("Aplikasi - PRODUKSI 1 - PT. MERTALANA"));
    setCentralWidget(m_mdi);
}
