#pragma once

#include <QMainWindow>

class QMdiArea;

// The MDI main window of the client.
class TPembelianFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit TPembelianFrm(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_mdi; }

private:
    QMdiArea* m_mdi;
};
