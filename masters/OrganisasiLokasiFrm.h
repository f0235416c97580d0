#pragma once

#include "masters/MasterForm.h"

class QLineEdit;
class QPushButton;
namespace report {
class BarcodeLabel;
}

// "Master Lokasi": the places, processes and machines of one department (the menu entry's code).
class TOrganisasiLokasiFrm : public MasterForm {
    Q_OBJECT
public:
    explicit TOrganisasiLokasiFrm(QWidget* parent = nullptr);

    DataSet* QMaster = nullptr; // the sub-location typed in "Cari Lokasi" and the rows inserted

    bool loadLokasi(); // Enter in "Cari Lokasi" (or showing "Input")
    bool newLokasi();
    bool postLokasi();
    // "BENANG": the yarn sub-groups of the shared data module; the picked row's code.
    bool pickBenang(int row);

    QLineEdit* EdCari = nullptr;
    report::BarcodeLabel* BarKode = nullptr;
    QPushButton* BtnBenang = nullptr;
    QPushButton* BtnCloseInput = nullptr;

    static QStringList jenisLokasi(); // "LOKASI", "PROSES", "MESIN"

protected:
    void prepareBrowse() override;
    void inputShown() override;
    bool inputLeaving() override;
    report::ExportFormat exportFormat() const override { return report::ExportFormat::Sylk; }
    // "MASTER " and the department code, as the export's name.
    QString listCaption() const override { return QStringLiteral("MASTER ") + kode(); }
};
