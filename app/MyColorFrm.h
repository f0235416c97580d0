#pragma once

#include "data/GridColors.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QSettings;

// The Reset Grid window: one button that throws away every saved grid appearance and layout
// and puts the grid colours back to their defaults.
class TMyColorFrm : public QDialog {
    Q_OBJECT
public:
    explicit TMyColorFrm(QWidget* parent = nullptr);

    QPushButton* resetButton() const { return m_reset; }
    // The colours read from the per-user key at creation (defaults when absent).
    const GridColors& colors() const { return m_colors; }

    // Deletes the per-user key, sets the data module's colours, deletes the two grid files and
    // closes the window (accepted). The caller shows doneText() and logs on again.
    void resetGrid();

    static QString doneText();
    // The per-user settings key "produksi" (the registry on Windows, a settings file elsewhere).
    static std::unique_ptr<QSettings> userKey();

private:
    QPushButton* m_reset;
    GridColors m_colors;
};
