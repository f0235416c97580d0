#pragma once

#include "documents/DocumentForm.h"

#include <functional>

struct StandardNote;

// "794. Serah Terima Hasil Softcones": the wound soft cones that leave the soft-cone department's
// position "10-00000" for a process place of the dyeing department ("21-10000"). One line per
// item: the pieces handed over, their kilograms by the item's content ratio, the lot. The item
// lookup shows what the department has of every item at the document's date; a line may not
// hand over more kilograms than the lookup showed, nor name an item twice. Posting moves the
// yarn in the ledger: out of the source position, into the destination under the same item code,
// where the dyeing results ("792") find it.
//
// Everything that is not particular to this document comes from DocumentForm.
class TPindahLokasiFrm : public DocumentForm {
    Q_OBJECT
public:
    explicit TPindahLokasiFrm(QWidget* parent = nullptr);

    // The department's stock per item at the document's date (korvan_db3.stok_serah_softcone).
    DataSet* QItem = nullptr;
    // The process places of the next department (the destinations).
    DataSet* QLokasi = nullptr;
    // The four sums of the document open on the input tab, from the browse view.
    DataSet* QTotal1 = nullptr;

private:
    static DocumentDef definition();

    void showDocumentTotals();
};

// What the hand-overs of soft cones ("794") and of dyed and dried yarn ("795", "796") declare
// alike: the variants with the browse's order and sums, the source and destination columns of
// a line, the line checks after each window's first steps, the destination lookup, the input
// footer and the note's document fields. Each window adds what is its own.
namespace SerahTerima {
// No place of the line's own, the procedure text, the export `style` titled "SERAH TERIMA";
// the browse in the order the lines were made, with the four sums under their columns.
void common(DocumentDef& d, DocumentVariants::Export style);
// Under "ASAL": the source place and its kilograms and pieces, as the pick copied them.
QList<DocumentColumn> sourceColumns();
// Under "TUJUAN": the destination place (from its list), the kilograms (computed) and the
// pieces handed over (typed).
DocumentColumn destinationColumn();
DocumentColumn destinationKg();
DocumentColumn destinationPcs();
// In this order: the item, the destination (given, not the source), the kilograms (positive,
// not more than the source by `exceeds`), a source that has stock, the place.
QList<DocumentCheck> destinationChecks(std::function<bool(const DataSet& line)> exceeds);
// The process places of the next department (PindahLokasiRules::nextDepartment), read again
// on every entry.
LineLookup destinationLookup();
// The four sums under the source and destination columns, from the QTotal columns named.
QList<FooterSum> inputFooter(const QString& kgAsal, const QString& pcsAsal,
                             const QString& kgTujuan, const QString& pcsTujuan);
// Every page with the document's fields: number, reference, division; date, shift and group.
void noteFields(StandardNote& n);
} // namespace SerahTerima

// The figures and rules of a hand-over line, apart from the window.
namespace PindahLokasiRules {

// The department that takes over from `department`: "10" gives "21", "21" gives "22", "22" gives
// "30"; any other gives nothing.
QString nextDepartment(const QString& department);

// Kilograms handed over: the pieces times the item's content ratio, to 4 decimals (the precision
// of every stock figure, so that no floating-point dust reaches the ledger).
double handedOverKg(double pieces, double ratio);

// The kilograms handed over may exceed the kilograms on hand by at most 0.0001.
bool exceedsSource(double handedOverKg, double sourceKg);

} // namespace PindahLokasiRules
