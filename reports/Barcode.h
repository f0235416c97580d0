#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace report {

// The symbologies the program prints: Code 128 everywhere, Code 39 on the single item label.
enum class Symbology { Code128, Code39 };

// A Code 128 (or Code 39) symbol as libzint encodes it: the bars in module units (one module = the narrowest
// bar), or the reason the text could not be encoded.
struct Code128 {
    bool ok = false;
    QString error;
    QString text;       // the text the symbol carries, as libzint read it back
    QList<QRectF> bars; // x and width in modules, y and height in the symbol's own units
    double modules = 0; // width of the symbol without quiet zones
    double height = 0;

    static Code128 encode(const QString& text, Symbology symbology = Symbology::Code128);
};

// Paints the symbol into `target` (device units), bars centred with quiet zones, at most
// `maxModule` device units per module. Returns the rectangle the bars took (empty when the text
// could not be encoded).
QRectF paintBars(QPainter& painter, const QRectF& target, const Code128& symbol, double maxModule);

// The document number on the input tab: its Code 128 bars with the plain number beside them.
class BarcodeLabel : public QWidget {
    Q_OBJECT
public:
    explicit BarcodeLabel(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    // Empty when the number is encoded, otherwise why it is shown without bars.
    QString error() const { return m_symbol.ok || m_text.isEmpty() ? QString() : m_symbol.error; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    Code128 m_symbol;
};

} // namespace report
