#pragma once

#include "documents/DocumentForm.h"
#include "reports/BrowseReport.h"

#include <optional>

class QPushButton;

// What the dyeing ("792") and drying ("793") results declare alike: the variants, the browse and
// the header, the parts of the line grid, the line checks in their order with the totals, the
// machine lookup of the department (read again on every entry; each window adds what a pick
// does), the efficiency of a line, the first "&Export" and the printed note.
namespace HasilMesin {
QList<DocumentColumn> browseColumns();
// Variants, browse (order, columns, footer) and header (fields, notice, defaults with the
// window's division `kdDiv`); the window names its browse view and export title.
void browseAndHeader(DocumentDef& d, const QString& kdDiv);
// The line grid's parts, each declared once; a window puts them in its order.
struct LineColumns {
    QList<DocumentColumn> machine; // NO_MESIN, QTY3, QTY4 under "MESIN"
    QList<DocumentColumn> item;    // KD_ITEM, KETERANGAN
    QList<DocumentColumn> stock;   // QTY8, QTY7 under "STOK"
    DocumentColumn ratio;          // RASIO
    QList<DocumentColumn> colour;  // KD_WARNA, WARNA (its name from the shared colour list)
    DocumentColumn batch;          // NO_BATCH
    QList<DocumentColumn> result;  // QTY2, QTY1 under "QTY", EFF, KD_ITEM2
};
LineColumns lineColumns();
void lineChecksAndTotals(DocumentDef& d);
LineLookup machineLookup();
QVariant efficiency(const DataSet& ds, int row);
// The first "&Export" of the browse tab (the browse as an HTML page), before the window's
// spreadsheet export and shown with the same right.
DocumentButton exportHtmlButton();
// The result note on the half sheet named `name`.
report::Layout noteLayout(const QString& name);
// The browse list printout: number, day, group, machine, the window's `afterMachine`, item
// name, colour, the window's `afterColour`, lot, and the pieces and kilograms with their sums.
std::function<void(report::BrowseReport&)>
listReport(const QList<report::BrowseColumn>& afterMachine,
           const QList<report::BrowseColumn>& afterColour);
} // namespace HasilMesin

// "792. Hasil Pencelupan": what the dyeing department dyed, one line per machine load: the
// machine, the dyed item, its colour, batch and lot, the pieces and their kilograms by the item's
// content ratio. The item lookup offers the soft cones handed over to dyeing ("794") and not yet
// reported dyed, for the yarn kind of the machine picked last; a line may not report more pieces
// than the lookup showed. Posting brings the dyed yarn in at "21-00000" with colour and batch and
// updates the realisation of the production plan named on the document.
//
// The opener gives three department codes: the items' department (the first, furtherCodes()),
// the department of the machines and of the lines' place (KdLokasi) and the stock-card
// department (JnsBrg).
class THasilCelupFrm : public DocumentForm {
    Q_OBJECT
public:
    explicit THasilCelupFrm(QWidget* parent = nullptr);

    // The dyeable stock of the machine's yarn kind (korvan_db3.stok_celup).
    DataSet* QItem = nullptr;
    // The machines of the department.
    DataSet* QLokasi = nullptr;
    // The first "&Export" of the browse tab: the browse as an HTML page titled with the window's
    // header and period. (The second is the window's spreadsheet export.)
    QPushButton* BtnExportHtml = nullptr;

    // The yarn kind of the machine picked last; until one is picked the item lookup is empty.
    QString machineYarnKind() const { return remembered(QStringLiteral("KD_BENANG")); }
    // The department of the items (the first of the three codes).
    QString itemDepartment() const;

    // The first "&Export".
    bool exportHtml();

private:
    static DocumentDef definition();
};

// The figures of a result line, apart from the window.
namespace HasilCelupRules {

// Kilograms dyed: the pieces times the item's content ratio, to 4 decimals; nothing without
// pieces.
double dyedKg(double pieces, double ratio);

// The load in percent of the machine's capacity, when the capacity is known.
std::optional<double> efficiency(double kg, double capacity);

} // namespace HasilCelupRules
