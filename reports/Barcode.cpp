/*
 * Turns text into bar rectangles through libzint and paints them, either into any painter through
 * paintBars or in the BarcodeLabel widget. encode converts zint's vector output to module units,
 * so the bars can later be scaled to any device. paintBars picks that scale from the target width,
 * with quiet zones on both sides. BarcodeLabel re-encodes on every setText and keeps the result
 * for both sizing and painting.
 */
#include "reports/Barcode.h"

#include <QPainter>
#include <QPaintEvent>

#include <zint.h>

#include <memory>

namespace report {

namespace {

// Blank modules kept free on each side of the bars whenever the module size is derived from a
// width.
constexpr double kQuietModules = 10;

// Lets unique_ptr free the zint symbol on every return path of encode.
struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

} // namespace

Code128 Code128::encode(const QString& text, Symbology symbology) {
    Code128 result;
    result.text = text;
    const QByteArray utf8 = text.toUtf8();
    // Empty input is refused before zint is called: the error text is set and ok stays false.
    if (utf8.isEmpty()) {
        result.error = QStringLiteral("Nomor kosong");
        return result;
    }
    const std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        result.error = QStringLiteral("Out of memory");
        return result;
    }
    symbol->symbology = symbology == Symbology::Code39 ? BARCODE_CODE39 : BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    // Return codes below ZINT_ERROR do not stop the encoding here; the symbol is still read.
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
        int(utf8.size()), 0);
    if (rc >= ZINT_ERROR || !symbol->vector) {
        result.error = QString::fromUtf8(symbol->errtxt);
        return result;
    }
    // The narrowest bar is one module wide (the stop pattern always has one).
    double module = 0;
    // Every rectangle is compared, so the smallest width becomes the module whatever scale zint
    // used for the vector.
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        if (module == 0 || r->width < module)
            module = r->width;
    if (module <= 0) {
        result.error = QStringLiteral("No bars");
        return result;
    }
    double left = -1;
    double right = 0;
    // Example: with a module of 2, a bar at x 20 and width 6 is stored at x 10 with width 3. left
    // and right track the outermost bar edges in modules, and height keeps the lowest bar bottom
    // in zint's units.
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
        result.bars << QRectF(r->x / module, r->y, r->width / module, r->height);
        left = left < 0 ? r->x / module : std::min(left, r->x / module);
        right = std::max(right, (r->x + r->width) / module);
        result.height = std::max(result.height, double(r->y + r->height));
    }
    // Shifts the bars so that the first starts at 0, making modules the width of the bars alone.
    for (QRectF& bar : result.bars)
        bar.translate(-left, 0);
    result.modules = right - left;
    result.text = QString::fromUtf8(reinterpret_cast<const char*>(symbol->text));
    // Falls back to the given text when zint leaves its readable text empty.
    if (result.text.isEmpty())
        result.text = text;
    result.ok = true;
    return result;
}

QRectF paintBars(QPainter& painter, const QRectF& target, const Code128& symbol,
                 double maxModule) {
    if (!symbol.ok || symbol.modules <= 0 || target.isEmpty())
        return QRectF();
    // Example: 100 modules in 240 device units gives 240 / (100 + 20) = 2 per module, unless
    // maxModule is lower; the 200 units of bars are then centred, starting 20 units in.
    const double module =
        std::min(maxModule, target.width() / (symbol.modules + 2 * kQuietModules));
    const double width = symbol.modules * module;
    const double x0 = target.x() + (target.width() - width) / 2;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Each bar fills the full target height; the bars' own y and height are not used here.
    for (const QRectF& bar : symbol.bars)
        painter.drawRect(QRectF(x0 + bar.x() * module, target.y(), bar.width() * module,
                                target.height()));
    painter.restore();
    return QRectF(x0, target.y(), width, target.height());
}

BarcodeLabel::BarcodeLabel(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void BarcodeLabel::setText(const QString& text) {
    m_text = text;
    // Always encoded as Code 128; an empty text gets a blank symbol without calling zint.
    m_symbol = text.isEmpty() ? Code128() : Code128::encode(text);
    // The tooltip shows why a number has no bars, and is cleared once it encodes.
    setToolTip(error());
    updateGeometry();
    update();
}

QSize BarcodeLabel::sizeHint() const {
    // The hint reserves two pixels a module plus the quiet zones for the bars, the text width
    // (that of "0" when empty) and 12 pixels of margin, and is at least 36 pixels high.
    const int textWidth = fontMetrics().horizontalAdvance(m_text.isEmpty() ? QStringLiteral("0")
                                                                           : m_text);
    const int bars = m_symbol.ok ? int((m_symbol.modules + 2 * kQuietModules) * 2) : 0;
    return QSize(bars + textWidth + 12, std::max(36, fontMetrics().height() + 8));
}

void BarcodeLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_text.isEmpty())
        return;
    int textX = 4;
    if (m_symbol.ok) {
        // Bars on the left at up to two pixels a module, the number after their quiet zone.
        const int textWidth = fontMetrics().horizontalAdvance(m_text) + 8;
        const double span = m_symbol.modules + 2 * kQuietModules;
        // When the widget is narrower than the text, module becomes 0, so the area is empty,
        // paintBars returns an empty rectangle and the text stays at the left edge.
        const double module = std::min(2.0, std::max(0, width() - textWidth) / span);
        const QRectF area(0, 3, span * module, height() - 6);
        if (!paintBars(painter, area, m_symbol, module).isEmpty())
            textX = int(area.right());
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(textX, 0, width() - textX, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace report
