#pragma once

#include <QObject>
#include <QTimer>

// Logs the user out after a period without keyboard or mouse-move activity: an application-wide
// event filter restarts the timer on every mouse move and key press. Nothing else counts, clicks
// included. The filter only looks; every event goes on unchanged.
class InactivityWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultIntervalMs = 3600000; // 60 minutes

    explicit InactivityWatch(QObject* parent = nullptr);
    ~InactivityWatch() override;

    // Starts (or restarts) the full interval and installs the filter.
    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }

    void setInterval(int ms);
    int interval() const { return m_timer.interval(); }
    // Milliseconds left before the logout; -1 when not running.
    int remainingTime() const { return m_timer.remainingTime(); }

signals:
    void timedOut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer m_timer;
    bool m_installed = false;
};
