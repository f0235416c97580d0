#pragma once

#include "reports/ReportLayout.h"

#include <QList>
#include <QString>
#include <functional>

// The printed note of a document ("&Print" on the input tab), as every document prints it: the
// company and "No. Doc" at the top, the transaction's name as title (with "Model : " and its
// prefix where the note shows it), the number and date block in two columns, an introducing
// line, the numbered lines with their totals, "Catatan :" with the document's note, the
// signature boxes of the transaction type (or of the document), and the printed-by line with the
// distribution at the foot of every page. A5 unless "Ukuran Ketas" says A4.
//
// Values the note finds: {PERUSAHAAN}, {DOC_ISO}, {VUSER_CETAK}, {DISTRIBUSI} (context),
// {NAMA_TRANSAKSI}, {PREFIX} (the transaction type), {NAMA_DIVISI}, {CATATAN} (the document's
// division and note) and every field of the document's header.
struct StandardNote {
    struct Entry {
        QString caption; // "No. Nota"
        QString value;   // "{NO_NOTA}"
        bool bold = false;
    };

    QString name;
    double fontSize = 8;
    double numberWidth = 8; // the line number column, mm
    QList<report::Column> columns;
    QList<Entry> left;  // the number and date block, left column
    QList<Entry> right; // and right column
    QString intro;      // "Telah diproduksi barang-barang berikut :"
    bool model = true;  // "Model : {PREFIX}" under the title
    bool catatan = true;
    int signatures = 3;
    bool everyPage = false; // the head on every page instead of the first only
    // The block's geometry: the right column starts this far right of the middle, with captions
    // this wide; right captions carry their own colon ("Tanggal :") unless `rightColons` is off.
    double rightFrom = 25;
    double leftLabel = 20;
    double rightLabel = 22;
    bool rightColons = true;
    // What a note draws under the introducing line (group captions over the columns), and the
    // height it takes.
    std::function<void(report::Band& head, double y)> underIntro;
    double underIntroHeight = 0;

    report::Layout layout() const;
};
