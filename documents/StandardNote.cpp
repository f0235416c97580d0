/*
 * Builds the report layout of a document note from the struct's settings. It uses an A5 page with
 * a numbered first column followed by the given columns. The head band holds the company, the
 * document code, the title, the two-column number and date block and the introducing line; the
 * summary holds the note and the signatures; the footer holds the printed-by and distribution
 * texts. Every position is in millimetres from the printable width.
 */
#include "documents/StandardNote.h"

#include <algorithm>

report::Layout StandardNote::layout() const {
    using report::Style;
    report::Layout l;
    l.name = name;
    l.paper = report::PaperA5;
    l.fontSize = fontSize;
    l.column(report::Column::number(QStringLiteral("NO"), numberWidth));
    for (const report::Column& c : columns)
        l.column(c);

    const double w = l.printableWidth();
    const double half = w / 2;
    const double rightX = half + rightFrom;
    const Style label = Style().size(8);
    const Style strong = Style().size(8).bold();
    // everyPage puts the head in the page header; otherwise it goes in the title band.
    report::Band& head = everyPage ? l.pageHeader() : l.title();
    // With rightColons, the caption gets its own " :" and the value starts rightLabel further
    // right. Otherwise Band::field draws the caption and the value together.
    auto rightEntry = [&](double y, const QString& caption, const QString& value,
                          const Style& style) {
        if (rightColons)
            head.text(rightX, y, rightLabel, caption + QStringLiteral(" :"), style)
                .text(rightX + rightLabel, y, w - rightX - rightLabel, value, style);
        else
            head.field(rightX, y, rightLabel, w - rightX, caption, value, style);
    };

    head.text(0, 0, half, QStringLiteral("{PERUSAHAAN}"), Style().size(11).bold());
    rightEntry(0, QStringLiteral("No. Doc"), QStringLiteral("{DOC_ISO}"), label);
    head.text(0, 6, w, QStringLiteral("{NAMA_TRANSAKSI}"), Style().size(12).bold().center());
    if (model)
        head.text(0, 11.5, w, QStringLiteral("Model : {PREFIX}"), Style().size(7).center());
    // Without the model line, the block starts 3 mm higher.
    const double top = model ? 16 : 13;
    for (int i = 0; i < left.size(); ++i) {
        const Entry& e = left.at(i);
        head.field(0, top + 4 * i, leftLabel, half, e.caption, e.value, e.bold ? strong : label);
    }
    for (int i = 0; i < right.size(); ++i) {
        const Entry& e = right.at(i);
        rightEntry(top + 4 * i, e.caption, e.value, e.bold ? strong : label);
    }
    const auto rows = std::max(left.size(), right.size());
    // The intro sits 5 mm under the last block row, at 4 mm per row. With 3 rows and top 16,
    // introY = 16 + 8 + 5 = 29. An empty block still counts as one row.
    const double introY = top + 4 * double(std::max<qsizetype>(rows, 1) - 1) + 5;
    head.text(0, introY, w, intro, label);
    if (underIntro)
        underIntro(head, introY + 5);
    // The head's height covers the intro line plus whatever underIntro draws.
    head.height(introY + 5 + underIntroHeight);

    if (catatan)
        l.summary()
            .text(0, 1, 16, QStringLiteral("Catatan :"), label)
            .text(16, 1, w - 16, QStringLiteral("{CATATAN}"), Style().size(8).wrap())
            .signatures(6, signatures, 22)
            .height(30);
    else
        l.summary().signatures(3, signatures, 22).height(27);
    l.pageFooter()
        .line(0, 0.5, w)
        .text(0, 1, half, QStringLiteral("{VUSER_CETAK}"), Style().size(7).italic())
        .text(half, 1, half, QStringLiteral("{DISTRIBUSI}"), Style().size(7).right());
    return l;
}
