#pragma once

#include "masters/MasterForm.h"

#include <QList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
namespace report {
class BarcodeLabel;
}

// "Jenis-jenis Transaksi/ Bukti": the transaction (document) types with their number prefix,
// print options, distribution line, signature blocks and the procedure text (rich text) that
// the documents' SOP tab shows.
class TJenisTransaksiFrm : public MasterForm {
    Q_OBJECT
public:
    explicit TJenisTransaksiFrm(QWidget* parent = nullptr);

    DataSet* QMaster = nullptr;

    bool loadTransaksi(); // Enter in the search box (or showing "Input")
    bool newTransaksi();
    bool postTransaksi();

    QLineEdit* EdCari = nullptr;
    report::BarcodeLabel* BarKode = nullptr;
    QLineEdit* EdKode = nullptr;
    QLineEdit* EdModel = nullptr;
    QLineEdit* EdNama = nullptr;
    QLineEdit* EdDistribusi = nullptr;
    QCheckBox* CbHeader = nullptr;
    QCheckBox* CbLine = nullptr;
    QList<QLineEdit*> EdTtd, EdDiv, EdJab; // 1 .. 4
    QTextEdit* MemoSinopsis = nullptr;
    QPushButton* BtnCloseInput = nullptr;

protected:
    void prepareBrowse() override {}
    void inputShown() override;
    bool inputLeaving() override;
    void closeEvent(QCloseEvent* event) override;
};
