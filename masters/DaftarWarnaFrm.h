#pragma once

#include "access/Openers.h"
#include "data/SqlText.h"

#include <QHash>
#include <QWidget>

class DataSet;
class DbGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Warna": the colour list of the colour-yarn warehouse. The grid is read-only until
// "&Editing"; changed, new and deleted rows stay pending until "&Simpan" writes them all in one
// transaction (the server stamps each written row with its time and login). "Filte&r" lists the
// confirmed colours containing the text of "Cari Data" in any column (the text is a bound
// value); title clicks sort ascending, then descending; "Otomatis" follows the typing.
class TDaftarWarnaFrm : public QWidget, public OpenerTarget {
    Q_OBJECT
public:
    explicit TDaftarWarnaFrm(QWidget* parent = nullptr);

    // --- OpenerTarget ---------------------------------------------------------------------
    void showBrowseTab() override {}
    void applyRights(const MenuRights& rights) override;
    void setParameters(const OpenParameters&) override {}
    void setHeaderText(const QString&) override {}
    void restoreGridLayouts() override {}

    DataSet* QWarna = nullptr;

    bool openList();
    void editing();     // "&Editing"
    bool browseMode();  // the browse-mode button: refused while changes are pending
    bool simpan();      // "&Simpan"
    bool filter();      // "Filte&r"
    bool sortBy(const QString& field);
    bool hasPending() const;
    void setOtomatis(bool on);
    bool searchLeftColumn(const QString& text);

    DbGrid* Grid = nullptr;
    QPushButton* BtnBrowse = nullptr;
    QPushButton* BtnEditing = nullptr;
    QLineEdit* EdCari = nullptr;
    QCheckBox* CbOtomatis = nullptr;
    QLabel* LblOtomatis = nullptr;
    QPushButton* BtnFilter = nullptr;
    QLabel* LblJml = nullptr;
    QPushButton* BtnSimpan = nullptr;
    QPushButton* BtnExport = nullptr;
    QPushButton* BtnClose = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void takeSnapshot();
    void markPending();
    void showCount();
    bool reopen();

    bool m_hakInput = true;
    bool m_pending = false;
    bool m_descending = false;
    SqlFragment m_filter; // "where ..." of the last filter
    QHash<QString, QVariantList> m_saved; // rows as read, by code
    QHash<QString, qlonglong> m_versi;    // their versions as read, by code
};

// "Info Semua Item": how items correspond across the departments, item conversions, and the
// yarn groups of the colour-yarn items (the one editable grid).
class TInfoSemuaItemFrm : public QWidget, public OpenerTarget {
    Q_OBJECT
public:
    explicit TInfoSemuaItemFrm(QWidget* parent = nullptr);

    void showBrowseTab() override {}
    void applyRights(const MenuRights& rights) override;
    void setParameters(const OpenParameters&) override {}
    void setHeaderText(const QString&) override {}
    void restoreGridLayouts() override {}

    DataSet* QProduksi = nullptr;  // vitem_produksi
    DataSet* QKonversi = nullptr;  // vkonversi_item_nama
    DataSet* QBenang30 = nullptr;  // vkonversi_item_benang30
    DataSet* QKelBenang = nullptr; // konversi_kel_benang (editable)
    DataSet* QRekap = nullptr;     // vkonversi_item_benang30_kel
    DataSet* QItem30 = nullptr;    // colour-yarn items, for the lookups and the names
    DataSet* QGroup30 = nullptr;   // those marked as yarn groups

    // A title click in any grid: that grid re-read in the order of the clicked field.
    bool sortGrid(DbGrid* grid, const QString& field);
    bool showTabIndex(int index);
    bool postGrouping();
    bool pickItem30(int row);
    bool pickGroup(int row);

    QTabWidget* Tabs = nullptr;
    DbGrid* GridProduksi = nullptr;
    DbGrid* GridKonversi = nullptr;
    DbGrid* GridBenang30 = nullptr;
    DbGrid* GridKelBenang = nullptr;
    DbGrid* GridRekap = nullptr;
    QPushButton* BtnItem = nullptr;
    QPushButton* BtnKelompok = nullptr;

private:
    bool reopen(DataSet* ds);
    bool m_hakInput = true;
};
