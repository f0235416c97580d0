#pragma once

#include "widgets/DbGrid.h"

#include <QDialog>
#include <QPointer>

class DataSet;
class QPushButton;

// The small record dialogs of the item master ("Master Kelompok", the sub-groups, "Master Merk",
// the units): the rows of one lookup table in an editable grid with "&Tambah", "&Simpan",
// "&Hapus", "&Batal" and "&Close". A refused save shows why and keeps what was typed; a data set
// that is read-only (no input right) shows its rows and changes nothing.
class MasterTableDialog : public QDialog {
    Q_OBJECT
public:
    MasterTableDialog(const QString& caption, DataSet* dataSet, const QList<GridColumn>& columns,
                      QWidget* parent = nullptr);

    DbGrid* grid() const { return m_grid; }
    bool insertRow();
    bool postRow();
    bool deleteRow();
    void cancelRow();

    QPushButton* BtnTambah = nullptr;
    QPushButton* BtnSimpan = nullptr;
    QPushButton* BtnHapus = nullptr;
    QPushButton* BtnBatal = nullptr;

    void reject() override;

private:
    QPointer<DataSet> m_ds;
    DbGrid* m_grid;
};
