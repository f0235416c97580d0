#pragma once

#include <QColor>

// Colours as the grid settings store them: 32-bit integers with red in the lowest byte
// (65535 is yellow, 15780518 sky blue, 128 maroon).
inline QColor colorFromStored(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
inline int colorToStored(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// Cell colours of document grids: editable columns and read-only columns.
struct GridColors {
    static constexpr int DefaultEdit = 65535;        // yellow
    static constexpr int DefaultEditFont = 0;        // black
    static constexpr int DefaultRead = 15780518;     // sky blue
    static constexpr int DefaultReadFont = 128;      // maroon

    int vclGridEdit = DefaultEdit;
    int vclGridEditFont = DefaultEditFont;
    int vclGridRead = DefaultRead;
    int vclGridReadFont = DefaultReadFont;
};
