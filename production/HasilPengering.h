#pragma once

#include "documents/DocumentForm.h"

class QPushButton;

// "793. Hasil Pengeringan": what the drying department dried, one line per machine load: the
// drying machine, the drying item of the machine's yarn kind, the colour and batch of the yarn
// dried, the pieces and their kilograms by the item's content ratio. The colour lookup offers,
// per colour and batch, what the dyeing hand-overs ("795") brought into drying and drying results
// have not yet reported, less the open document's lines; a line may not report more pieces than
// the position picked. Posting brings the dried yarn in at "22-00000" with colour and batch and
// updates the realisation of the production plan named on the document.
//
// The opener gives three department codes: unused here, the department of the machines and of
// the lines' place (KdLokasi), the items' department (JnsBrg).
class THasilPengeringFrm : public DocumentForm {
    Q_OBJECT
public:
    explicit THasilPengeringFrm(QWidget* parent = nullptr);

    // The machines of the department.
    DataSet* QLokasi = nullptr;
    // The drying items of the machine's yarn kind.
    DataSet* QItem = nullptr;
    // The colour-and-batch positions of the line's item (korvan_db3.stok_pengeringan).
    DataSet* QLookItemBaru = nullptr;
    // The first "&Export" of the browse tab (HTML); the second is the spreadsheet export.
    QPushButton* BtnExportHtml = nullptr;

    bool exportHtml();

private:
    static DocumentDef definition();
};
