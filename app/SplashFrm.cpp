/*
 * Shows the start-up window, either the picture loaded from the given path or a filled purple area
 * with centred text. It counts its own 100 ms ticks so that a caller can poll isTimerEnabled()
 * until the window has stood for about three seconds.
 */
#include "app/SplashFrm.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

TSplashFrm::TSplashFrm(const QString& picturePath, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("SplashFrm"));
    m_picture.load(picturePath);
    // A missing or unreadable picture gives a 480×300 window, which paintEvent fills with the
    // fallback colour and text.
    const QSize size = m_picture.isNull() ? QSize(480, 300) : m_picture.size();
    resize(size);
    // Without a primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    m_timer.start(100, this);
}

void TSplashFrm::timerEvent(QTimerEvent* event) {
    // Only this widget's own QBasicTimer is counted; any other timer goes to the base class.
    if (event->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // Thirty ticks of 100 ms make about three seconds. After the thirtieth tick m_count stays at
    // 30 and isTimerEnabled() turns false.
    if (++m_count >= 30)
        m_timer.stop();
}

void TSplashFrm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_picture.isNull()) {
        p.drawPixmap(rect(), m_picture);
        return;
    }
    p.fillRect(rect(), QColor(128, 0, 128));
    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(24);
    f.setBold(true);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("PRODUKSI 1"));
}
