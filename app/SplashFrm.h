#pragma once

#include <QBasicTimer>
#include <QWidget>

// The start-up picture: borderless, centred on the screen. Its timer ticks every 100 ms and
// stops itself at the 30th tick; main() waits for that before it goes on.
class TSplashFrm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashFrm(const QString& picturePath, QWidget* parent = nullptr);

    bool isTimerEnabled() const { return m_timer.isActive(); }
    int count() const { return m_count; }

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    QBasicTimer m_timer;
    int m_count = 0;
};
