#pragma once

#include <QBasicTimer>
#include <QString>
#include <QWidget>

// A one-line banner whose text runs from right to left, one step per timer tick; a pass across
// the widget takes `steps()` ticks. With scrolling off the text stands still at the left.
class ScrollText : public QWidget {
    Q_OBJECT
public:
    explicit ScrollText(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }

    void setScrolling(bool on);
    bool isScrolling() const { return m_scrolling; }

    void setStepInterval(int ms);
    int stepInterval() const { return m_intervalMs; }
    void setSteps(int steps);
    int steps() const { return m_steps; }

    // Left edge of the text, in pixels from the widget's left edge.
    double offset() const { return m_offset; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void restartTimer();
    double textWidth() const;

    QString m_text;
    bool m_scrolling = false;
    int m_intervalMs = 30;
    int m_steps = 2000;
    double m_offset = 0;
    QBasicTimer m_timer;
};
