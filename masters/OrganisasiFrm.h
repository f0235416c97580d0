#pragma once

#include "masters/MasterForm.h"

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// "Divisi": the divisions, a tree by parent code and level.
class TOrganisasiFrm : public MasterForm {
    Q_OBJECT
public:
    explicit TOrganisasiFrm(QWidget* parent = nullptr);

    DataSet* QMaster = nullptr; // every division

    bool loadDivisi(); // showing "Input" (or Enter in "Cari Lokasi")

    QLineEdit* EdCari = nullptr;
    QPushButton* BtnCloseInput = nullptr;

protected:
    void inputShown() override;
    bool inputLeaving() override;
};

// "Jenis Barang": the item kinds of the four production departments, read only.
class TJnsBarangFrm : public QDialog {
    Q_OBJECT
public:
    explicit TJnsBarangFrm(QWidget* parent = nullptr);

    DataSet* QJnsItem = nullptr;
    DbGrid* Grid = nullptr;
    QLabel* LblNama = nullptr;

    // Refused: "Maaf, tidak diperkenankan menghapus data !".
    bool deleteRow();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
