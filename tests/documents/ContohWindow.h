/*
 * Describes a whole document window in one DocumentDef, which the TContohFrm constructor hands to
 * DocumentForm; the class itself adds only its caption. definition() names the browse view and
 * columns, the header fields (shiftAndGroup plus JENIS) and defaults, the line columns and checks,
 * one place lookup on the lines, the printed note and the list report. Because definition() is
 * static, the same description can be built and read without opening a window.
 */
#pragma once

// "Contoh": the smallest real document window of the kit, the example of documents/README.md.
// One header (shift and group, a type of its own), lines with an item, a place picked from the
// department's places (the pick copies the place and remembers its kind), kilograms and a lot;
// the standard checks, the standard printed note and the list report.

#include "documents/DocumentBlocks.h"
#include "documents/DocumentForm.h"
#include "documents/StandardNote.h"
#include "reports/BrowseReport.h"

// A document window whose whole behaviour comes from definition(); the caption is the only thing
// set in the window itself.
class TContohFrm : public DocumentForm {
public:
    explicit TContohFrm(QWidget* parent = nullptr) : DocumentForm(definition(), parent) {
        setWindowTitle(QStringLiteral("Contoh"));
    }

    static DocumentDef definition() {
        using namespace DocumentBlocks;
        DocumentDef d; // the table pair bukti / bukti_detail, opened by IBUKTI or NO_NOTA
        d.browseView = QStringLiteral("vtestdokfrm");
        // Browse grid columns: number, a DateTime column with width 16, and kilograms in the
        // DocFormat::Kg display.
        d.browseColumns = {
            column(QStringLiteral("NO_NOTA"), QStringLiteral("Nomer")),
            column(QStringLiteral("TANGGAL"), QStringLiteral("Tanggal"), {}, 16,
                   DocFormat::DateTime),
            column(QStringLiteral("QTY1"), QStringLiteral("Kg"), {}, 0, DocFormat::Kg)};

        HeaderField jenis;
        jenis.field = QStringLiteral("JENIS");
        jenis.caption = QStringLiteral("Jenis");
        // JENIS is added after the fields returned by shiftAndGroup(), so it comes after them in
        // the header.
        d.headerFields = shiftAndGroup() << jenis;
        // Each new header starts with KD_DIV 311 and STATUS IN.
        d.headerDefaults = {{QStringLiteral("KD_DIV"), QStringLiteral("311")},
                            {QStringLiteral("STATUS"), QStringLiteral("IN")}};

        // LOKASI is read-only in the grid and filled through the lookup below; QTY1 starts at 0 on
        // a new line, and NO LOT is marked needed.
        d.lineColumns = {
            column(QStringLiteral("KD_ITEM"), QStringLiteral("KODE")),
            column(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("LOKASI")).readonly(),
            column(QStringLiteral("QTY1"), QStringLiteral("Kg"), {}, 0, DocFormat::Kg).byDefault(0),
            column(QStringLiteral("KD_ITEM2"), QStringLiteral("NO LOT")).needed(),
        };
        // A line is refused when its item repeats another line's, or when QTY1 is not positive,
        // with the message naming it QTY.
        d.lineChecks = {duplicateItem(),
                        requiredPositive(QStringLiteral("QTY1"), QStringLiteral("QTY"))};

        // The picker lists the sub-locations of one kd_lokasi, bound as :pkd_lokasi, with each
        // one's kind.
        LineLookup lokasi = LineLookup::query(
            QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("QLokasi"),
            QStringLiteral("select kd_sub_lokasi, jns_lokasi from korvan_db3.sub_lokasi "
                           "where kd_lokasi = :pkd_lokasi order by kd_sub_lokasi"));
        // :pkd_lokasi is filled through LookupBind::kdLokasi when the picker opens.
        lokasi.binds = {LookupBind::kdLokasi(QStringLiteral("pkd_lokasi"))};
        lokasi.columns = {{QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("LOKASI")},
                          {QStringLiteral("JNS_LOKASI"), QStringLiteral("JENIS")}};
        // Picking copies the chosen KD_SUB_LOKASI into the line, empties the lot column KD_ITEM2
        // and keeps JNS_LOKASI.
        lokasi.copies = {{QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("KD_SUB_LOKASI")}};
        lokasi.clears = {QStringLiteral("KD_ITEM2")};
        lokasi.remember = {QStringLiteral("JNS_LOKASI")};
        d.lineLookups = {lokasi};

        // The note layout is built in a lambda, so it is made only when the note is asked for.
        d.note.layout = [] {
            StandardNote n;
            n.name = QStringLiteral("Contoh");
            // Two 30-wide columns; the kilogram column is right-aligned in the NoteKg format and
            // summed.
            n.columns = {report::Column(QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), 30),
                         report::Column(QStringLiteral("QTY1"), QStringLiteral("KG"), 30)
                             .fmt(DocFormat::NoteKg)
                             .right()
                             .sum()};
            // Left-hand header items; the {NO_NOTA} item carries an extra true flag, and the date
            // on the right goes through the dd mmm yyyy pattern.
            n.left = {{QStringLiteral("No. Nota"), QStringLiteral("{NO_NOTA}"), true},
                      {QStringLiteral("Divisi"), QStringLiteral("{NAMA_DIVISI}")}};
            n.right = {{QStringLiteral("Tanggal"), QStringLiteral("{TGL|dd mmm yyyy}")}};
            n.intro = QStringLiteral("Telah dicatat barang-barang berikut :");
            return n.layout();
        };
        // The note's lines are those of the shown document, bound as :ibukti, in entry order.
        d.note.linesSql = QStringLiteral("select a.* from korvan_db3.bukti_detail a "
                                         "where a.ibukti = :ibukti order by a.ibukti_detail");
        // The list report shows the number and a right-aligned kilogram column, summed.
        d.listReport = listReport(
            {report::BrowseColumn(QStringLiteral("NO_NOTA"), QStringLiteral("NO. NOTA"), 30),
             report::BrowseColumn(QStringLiteral("QTY1"), QStringLiteral("KG"), 20,
                                  DocFormat::ListQty)
                 .right()
                 .sum()});
        return d;
    }
};
