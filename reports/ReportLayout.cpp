/*
 * Builds report bands by appending positioned elements to a band's list, and derives page and
 * column geometry from the layout's paper, orientation and columns. Each builder returns the band,
 * so calls chain. Text elements take their height from the style's minHeight. A field is made of
 * two texts: a label that never wraps and a value that follows it.
 */
#include "reports/ReportLayout.h"

#include "reports/ReportEngine.h"

#include <algorithm>

namespace report {

Band& Band::height(double mm) {
    m_height = mm;
    return *this;
}

Band& Band::text(double x, double y, double width, const QString& tmpl, const Style& style) {
    Element e;
    e.kind = Element::Kind::Text;
    e.rect = QRectF(x, y, width, style.minHeight);
    e.text = tmpl;
    e.style = style;
    m_elements << e;
    return *this;
}

Band& Band::field(double x, double y, double labelWidth, double width, const QString& label,
                  const QString& valueTmpl, const Style& style) {
    Style labelStyle = style;
    // The label stays on one left-aligned line whatever the value's style asks, so only the value
    // wraps or aligns.
    labelStyle.wraps = false;
    labelStyle.alignment = Align::Left;
    text(x, y, labelWidth, label, labelStyle);
    // The value starts where the label ends and takes the rest of the width; e.g. width 60 and
    // labelWidth 20 give a 40 mm value at x + 20.
    return text(x + labelWidth, y, width - labelWidth, QStringLiteral(": ") + valueTmpl, style);
}

Band& Band::line(double x1, double y, double x2, double pen) {
    Element e;
    e.kind = Element::Kind::Line;
    e.rect = QRectF(x1, y, x2 - x1, 0);
    e.pen = pen;
    m_elements << e;
    return *this;
}

Band& Band::box(double x, double y, double width, double height, double pen) {
    Element e;
    e.kind = Element::Kind::Box;
    e.rect = QRectF(x, y, width, height);
    e.pen = pen;
    m_elements << e;
    return *this;
}

Band& Band::barcode(double x, double y, double width, double height, const QString& tmpl) {
    Element e;
    e.kind = Element::Kind::Barcode;
    e.rect = QRectF(x, y, width, height);
    e.text = tmpl;
    m_elements << e;
    return *this;
}

Band& Band::companyHeader(double x, double y, double width, double size, const QString& family) {
    const double base = size > 0 ? size : 8;
    // Spaced by the measured heights of the fonts the texts will have.
    const QString measured = family.isEmpty() ? QStringLiteral("Arial") : family;
    // The name is three points larger and bold; e.g. size 0 falls back to base 8, so the name is
    // set at 11 pt.
    const double nameHeight = measure::lineHeight(measure::font(measured, base + 3, true));
    const double lineHeight = measure::lineHeight(measure::font(measured, base));
    text(x, y, width, QStringLiteral("{PERUSAHAAN}"), Style().size(base + 3).bold().family(family));
    text(x, y + nameHeight, width, QStringLiteral("{ALAMAT1} {ALAMAT2} {ALAMAT3}"),
         Style().size(base).family(family));
    return text(x, y + nameHeight + lineHeight, width,
                QStringLiteral("{TELEPON1} {TELEPON2} {TELEPON3}"), Style().size(base).family(family));
}

Band& Band::signatures(double y, int count, double boxHeight, double x, double width) {
    Element e;
    e.kind = Element::Kind::Signatures;
    e.rect = QRectF(x, y, width, boxHeight);
    e.count = count;
    m_elements << e;
    return *this;
}

bool Layout::hasTotals() const {
    for (const Column& c : columns)
        if (c.total)
            return true;
    return false;
}

QSizeF Layout::pageSize() const {
    const QSizeF portrait(paper.widthMm, paper.heightMm);
    // Landscape swaps the paper's sides, e.g. 210 × 297 becomes 297 × 210.
    return orientation == Orientation::Landscape ? portrait.transposed() : portrait;
}

double Layout::columnsWidth() const {
    double w = 0;
    for (const Column& c : columns)
        w += c.width;
    return w;
}

double Layout::detailColumnRoom() const {
    // At least one column, so there is never a division by zero; e.g. 190 mm printable, 2 columns
    // and a 10 mm gap give (190 − 10) / 2 = 90 mm each.
    const int n = std::max(1, detailColumns);
    return (printableWidth() - (n - 1) * detailColumnGap) / n;
}

} // namespace report
