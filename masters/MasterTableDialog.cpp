/*
 * Shows the rows of one data set in an editable grid, with buttons that add, save, delete or
 * cancel a row and a close button. Each action returns false when it is refused, after
 * MasterForm::showRefusal has said why. Closing the dialog goes through reject(), which first
 * tries to save a modified row and keeps the dialog open if that save is refused.
 */
#include "masters/MasterTableDialog.h"

#include "data/DataSet.h"
#include "data/Messages.h"
#include "masters/MasterForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

MasterTableDialog::MasterTableDialog(const QString& caption, DataSet* dataSet,
                                     const QList<GridColumn>& columns, QWidget* parent)
    : QDialog(parent), m_ds(dataSet) {
    setWindowTitle(caption);
    setObjectName(QStringLiteral("MasterTableDialog"));
    auto* root = new QVBoxLayout(this);
    m_grid = new DbGrid(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setModel(dataSet);
    m_grid->setColumns(columns);
    // The grid and the button states follow the data set's read-only flag as it is here, at
    // construction; they are set only once.
    m_grid->setReadOnly(dataSet->isReadOnly());
    root->addWidget(m_grid, 1);
    auto* row = new QHBoxLayout;
    auto make = [&](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // With auto-default off, pressing Enter while editing a cell does not press a button that
        // has become the dialog's default.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    BtnTambah = make(QStringLiteral("&Tambah"), QStringLiteral("BtnTambah"));
    BtnSimpan = make(QStringLiteral("&Simpan"), QStringLiteral("BtnSimpan"));
    BtnHapus = make(QStringLiteral("&Hapus"), QStringLiteral("BtnHapus"));
    BtnBatal = make(QStringLiteral("&Batal"), QStringLiteral("BtnBatal"));
    row->addStretch(1);
    // Close goes to reject(), like Escape and the window's close box, so every way out runs the
    // same unsaved-row check.
    QPushButton* close = make(QStringLiteral("&Close"), QStringLiteral("BtnClose"));
    root->addLayout(row);
    for (QPushButton* b : {BtnTambah, BtnSimpan, BtnHapus, BtnBatal})
        b->setEnabled(!dataSet->isReadOnly());
    connect(BtnTambah, &QPushButton::clicked, this, &MasterTableDialog::insertRow);
    connect(BtnSimpan, &QPushButton::clicked, this, &MasterTableDialog::postRow);
    connect(BtnHapus, &QPushButton::clicked, this, &MasterTableDialog::deleteRow);
    connect(BtnBatal, &QPushButton::clicked, this, &MasterTableDialog::cancelRow);
    connect(close, &QPushButton::clicked, this, &MasterTableDialog::reject);
    resize(560, 380);
}

// A read-only data set refuses quietly. After a successful append the cursor moves to the first
// column so typing starts there.
bool MasterTableDialog::insertRow() {
    if (!m_ds || m_ds->isReadOnly())
        return false;
    if (!m_ds->append()) {
        MasterForm::showRefusal(*m_ds);
        return false;
    }
    if (!m_grid->columns().isEmpty())
        m_grid->setCurrentField(m_grid->columns().first().field);
    return true;
}

// Has no read-only check of its own; it leaves the refusal to the data set. A refused post stays
// in edit, so what was typed is kept.
bool MasterTableDialog::postRow() {
    if (!m_ds)
        return false;
    if (!m_ds->post()) {
        MasterForm::showRefusal(*m_ds);
        return false;
    }
    return true;
}

// Needs a current row and the operator's "yes"; answering no changes nothing and returns false.
bool MasterTableDialog::deleteRow() {
    if (!m_ds || m_ds->isReadOnly() || m_ds->currentRow() < 0)
        return false;
    if (!Messages::askYesNo(QStringLiteral("Hapus data ?")))
        return false;
    if (!m_ds->remove()) {
        MasterForm::showRefusal(*m_ds);
        return false;
    }
    return true;
}

void MasterTableDialog::cancelRow() {
    if (m_ds)
        m_ds->cancel();
}

void MasterTableDialog::reject() {
    // What was typed and not saved is not lost silently: it is saved, or the dialog stays.
    if (m_ds && m_ds->isEditing() && m_ds->isModified() && !postRow())
        return;
    // An edit with nothing typed in it, such as a freshly appended row, is dropped rather than
    // saved.
    if (m_ds && m_ds->isEditing())
        m_ds->cancel();
    QDialog::reject();
}
