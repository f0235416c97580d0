/*
 * Paints one line of text on a purple strip and, while scrolling, moves it left by a fixed
 * fraction of its run on each timer tick. m_offset is the shared state: setText and setScrolling
 * reset it, timerEvent advances and wraps it, and paintEvent draws at it. The timer runs only
 * while scrolling is on, the widget is visible and there is text, and the show and hide events
 * start and stop it.
 */
#include "widgets/ScrollText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimerEvent>

namespace {
// Left inset, in pixels, of the text when it stands still.
constexpr int StillMargin = 8;
}

ScrollText::ScrollText(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rect itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    QFont f;
    // The first of these families found on the system is used.
    f.setFamilies({QStringLiteral("Book Antiqua"), QStringLiteral("Palatino Linotype"),
                   QStringLiteral("P052"), QStringLiteral("DejaVu Serif")});
    f.setPixelSize(19);
    f.setBold(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 0, 128)); // purple
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    m_offset = StillMargin;
}

QSize ScrollText::sizeHint() const {
    return {400, QFontMetrics(font()).height() + 8};
}

void ScrollText::setText(const QString& text) {
    // The banner is one line: line breaks of the stored text become blanks.
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    m_text = line;
    // Scrolling text starts again from the right edge; still text sits at the margin.
    m_offset = m_scrolling ? width() : StillMargin;
    update();
}

void ScrollText::setScrolling(bool on) {
    if (m_scrolling == on)
        return;
    m_scrolling = on;
    m_offset = on ? width() : StillMargin;
    restartTimer();
    update();
}

void ScrollText::setStepInterval(int ms) {
    // Values below 1 become 1 ms, just as setSteps keeps at least one step, so timerEvent never
    // divides by zero.
    m_intervalMs = qMax(1, ms);
    restartTimer();
}

void ScrollText::setSteps(int steps) {
    m_steps = qMax(1, steps);
}

double ScrollText::textWidth() const {
    return QFontMetricsF(font()).horizontalAdvance(m_text);
}

void ScrollText::restartTimer() {
    if (m_scrolling && isVisible() && !m_text.isEmpty())
        m_timer.start(m_intervalMs, this);
    else
        m_timer.stop();
}

void ScrollText::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    restartTimer();
}

void ScrollText::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_timer.stop();
}

void ScrollText::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // Each tick moves one steps-th of the way from fully right to fully gone; e.g. a 400 px widget
    // and 600 px text give 1000 px, which at 2000 steps is 0.5 px per tick, a 60 s pass at 30 ms.
    const double run = width() + textWidth();
    m_offset -= run / m_steps;
    // Once the text's right end passes the left edge, it comes in again from the right.
    if (m_offset < -textWidth())
        m_offset = width();
    update();
}

void ScrollText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    if (m_text.isEmpty())
        return;
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    const QFontMetricsF fm(font());
    // Centres the font's line height vertically and draws at its baseline.
    const double baseline = (height() - fm.height()) / 2.0 + fm.ascent();
    p.drawText(QPointF(m_offset, baseline), m_text);
}
