#pragma once

#include "documents/DocumentForm.h"

// "795. Serah Terima Hasil Celup" and "796. Serah Terima Hasil Pengeringan": dyed yarn handed on
// by item, colour and batch, out of a finished-goods place of one department (dyeing "21",
// drying "22") into a process place of the next (drying "22-10000", the colour-yarn warehouse
// "30-10000"). The item lookup offers the positions of the ledger per item, place, colour and
// batch at the end of the document's day, less what the open document already hands over of
// the same position. A line hands over pieces; its kilograms follow from the position's own
// kilograms per piece, and may not exceed what the position held when it was picked.
//
// The opener gives two department codes: the source department (KdLokasi) and the items'
// department (JnsBrg).
class TPindahLokasi2Frm : public DocumentForm {
    Q_OBJECT
public:
    explicit TPindahLokasi2Frm(QWidget* parent = nullptr);

    // The positions (korvan_db3.stok_serah_celup).
    DataSet* QItem = nullptr;
    // The process places of the next department (the destinations).
    DataSet* QLokasi = nullptr;

    // The department the yarn goes to, and the title of the browse list printout.
    QString destinationDepartment() const;
    QString listTitle() const;
    // The destination a new line starts with: "<next>-10000" when the destination list has it,
    // else the first place of that list.
    QString defaultDestination();

private:
    static DocumentDef definition();
};

// The figures of a hand-over line, apart from the window.
namespace PindahLokasi2Rules {

// Kilograms handed over: with pieces at the source, the position's own kilograms per piece
// times the pieces handed over; without, the pieces times the ratio copied at the pick. To 4
// decimals; handing over all the pieces gives exactly the position's kilograms.
double handedOverKg(double sourceKg, double sourcePcs, double pieces, double ratio);

} // namespace PindahLokasi2Rules
