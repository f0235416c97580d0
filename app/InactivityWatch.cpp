/*
 * Runs a single-shot timer that emits timedOut() after the interval; while it runs, the
 * application-wide filter restarts it on each mouse move or key press.
 */
#include "app/InactivityWatch.h"

#include <QCoreApplication>
#include <QEvent>

InactivityWatch::InactivityWatch(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(DefaultIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &InactivityWatch::timedOut);
}

InactivityWatch::~InactivityWatch() {
    // The filter is removed only if start() installed it.
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void InactivityWatch::start() {
    if (!m_installed && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        m_installed = true;
    }
    m_timer.start();
}

void InactivityWatch::stop() {
    m_timer.stop();
}

void InactivityWatch::setInterval(int ms) {
    m_timer.setInterval(ms);
}

bool InactivityWatch::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    // A stopped watch stays stopped: activity restarts only a running timer.
    if ((t == QEvent::MouseMove || t == QEvent::KeyPress) && m_timer.isActive())
        m_timer.start();
    return QObject::eventFilter(watched, event);
}
