#pragma once

#include "masters/LabelSheet.h"
#include "masters/MasterForm.h"
#include "widgets/DbGrid.h"

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace report {
class BarcodeLabel;
}

// "Master Barang": the items of one department (the menu entry's code, "00", "10", "21", "22",
// "30"): the list from vitemall2, the item with its grouping, unit, brand, ratios and recipe,
// the lookup tables' record dialogs, the list report, the label sheet and the single label.
class TOrganisasiItemFrm : public MasterForm {
    Q_OBJECT
public:
    explicit TOrganisasiItemFrm(QWidget* parent = nullptr);

    void setParameters(const OpenParameters& parameters) override;
    void applyRights(const MenuRights& rights) override;

    DataSet* QMaster = nullptr;   // the item
    DataSet* QDetail = nullptr;   // its recipe lines
    DataSet* QKelompok = nullptr; // groups of the department
    DataSet* QSubKel = nullptr;   // sub-groups of the item's group
    DataSet* QMerk = nullptr;     // brands
    DataSet* QSatuan = nullptr;   // units
    DataSet* QKomponen = nullptr; // items of the department, for the recipe

    // --- what the operator does -----------------------------------------------------------
    bool loadItem();      // Enter in "Cari Barang" (or showing "Input")
    bool newItem();       // navigator insert
    bool postItem();      // navigator post: a new item asks for its code first
    bool deleteItem();
    // Picks in the lookups (the row of the lookup's data set): sets code and name.
    bool pickKelompok(int row);
    bool pickSubKelompok(int row);
    bool pickMerk(int row);
    bool pickSatuan(int row);
    // The code offered for a new item; empty (after the message) when it cannot be read.
    QString proposedCode();
    // The prompt "Kode": the proposal, changed by the operator, or nothing when cancelled.
    // Tests answer it here.
    std::function<std::optional<QString>(const QString& proposal)> askCode;

    // The record dialogs ("Master Kelompok", sub-groups, "Master Merk", units); shown modally
    // unless `modal` is false (tests), in which case the open dialog is returned.
    QDialog* openKelompokDialog(bool modal = true);
    QDialog* openSubKelompokDialog(bool modal = true);
    QDialog* openMerkDialog(bool modal = true);
    QDialog* openSatuanDialog(bool modal = true);

    // Prints: the list, the two-column label sheet ("Cetak dg. Barcode"), the single label.
    QList<LabelSheet::Label> labels() const;
    report::ReportDocument labelDocument() const;
    QWidget* printList() override;
    QWidget* printLabel(); // "&Print" on "Input"

    // --- widgets --------------------------------------------------------------------------
    QLineEdit* EdCari = nullptr;
    report::BarcodeLabel* BarKode = nullptr;
    QLineEdit* EdNama = nullptr;
    QPlainTextEdit* MemoDiskripsi = nullptr;
    QLineEdit* EdSatuan = nullptr;
    QLabel* LblNamaSatuan = nullptr;
    QLineEdit* EdLeadTime = nullptr;
    QLineEdit* EdPartNo = nullptr;
    QLineEdit* EdKelompok = nullptr;
    QLabel* LblNamaKelompok = nullptr;
    QLineEdit* EdSubKelompok = nullptr;
    QLabel* LblNamaSubKelompok = nullptr;
    QLineEdit* EdMerk = nullptr;
    QLabel* LblNamaMerk = nullptr;
    QLineEdit* EdNoBenang = nullptr;
    QLineEdit* EdMinStok = nullptr;
    QCheckBox* CbResep = nullptr;
    QCheckBox* CbFixed = nullptr;
    QCheckBox* CbAktif = nullptr;
    QLabel* LblRasio1 = nullptr;
    QLineEdit* EdRasio = nullptr;
    QLabel* LblRasio2 = nullptr;
    QLineEdit* EdRasio2 = nullptr;
    QLabel* LblRasio2Unit = nullptr;
    QLineEdit* EdRasioCones = nullptr;
    QLineEdit* EdRasioPallet = nullptr;
    QLineEdit* EdRasio3 = nullptr;
    QPushButton* BtnKelompok = nullptr; // the labels that open the record dialogs
    QPushButton* BtnSubKelompok = nullptr;
    QPushButton* BtnMerk = nullptr;
    QPushButton* BtnSatuan = nullptr;
    QPushButton* BtnPrintInput = nullptr;
    QPushButton* BtnDesignInput = nullptr;
    QPushButton* BtnCloseInput = nullptr;
    QCheckBox* CbBarcode = nullptr; // "Cetak dg. Barcode"

protected:
    void prepareBrowse() override;
    void inputShown() override;
    bool inputLeaving() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildInput();
    void applyDepartment();
    void refreshNames();
    void composeDescription();
    void recipeFollowsFlag();
    bool openLookups();
    QDialog* recordDialog(const QString& caption, DataSet* ds, const QList<GridColumn>& columns,
                          bool modal);
    bool pickLookup(DataSet* ds, const QString& column, const QList<QPair<QString, QString>>& cols,
                    const std::function<bool(int)>& picked);
};
