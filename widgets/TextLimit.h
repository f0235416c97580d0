#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;

// Text editors that take no more characters than their column holds. What goes beyond the limit
// (typed or pasted) is refused where it is typed, and a note by the editor says why ("Isian
// <caption> terlalu panjang, paling banyak <n> karakter !"). A limit of 0 leaves the editor as it
// is. Applying again replaces the limit.
namespace TextLimit {

void apply(QLineEdit* edit, int limit, const QString& caption);
void apply(QPlainTextEdit* edit, int limit, const QString& caption);

// The note shown for a refused text.
QString text(const QString& caption, int limit);

} // namespace TextLimit
