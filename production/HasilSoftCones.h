#pragma once

#include "documents/DocumentForm.h"

class QLabel;
class QPushButton;

// "791. Hasil Mesin": what the soft-cone winding machines of department 10 wound in one shift.
// Per line a machine and a yarn, the crates and gross weight weighed, the pieces; the window
// works out the net weight, the standard weight, the deviation from it and the machine's
// efficiency, and refuses more pieces than the section still has of that yarn. Posting puts the
// net kilograms and pieces into the department's general place and updates the realisation of
// the production plan named on the document.
//
// Everything but what is particular to this document comes from DocumentForm; the window's own
// part is its definition (columns, queries, checks, printouts).
class THasilSoftConesFrm : public DocumentForm {
    Q_OBJECT
public:
    explicit THasilSoftConesFrm(QWidget* parent = nullptr);

    // Machines ("MESIN") or places ("LOKASI") of the department, bound when a lookup is entered.
    DataSet* QLokasi = nullptr;
    // The yarn still available to wind, per item (see korvan_db3.fstok_softcone).
    DataSet* QItem = nullptr;

    // The place of the current line: its lookup beside the grid and what the line holds.
    QPushButton* BtnLokasi = nullptr;
    QLabel* LblLokasi = nullptr;

    // The yarn group of the machine chosen last: the item lookup offers only that yarn.
    QString machineYarnGroup() const { return remembered(QStringLiteral("KD_BENANG")); }

private:
    static DocumentDef definition();
};
