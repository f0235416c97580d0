#include "widgets/TextLimit.h"

#include "data/DataSet.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QToolTip>
#include <algorithm>

namespace {

const char* const kLimit = "textLimit";
const char* const kCaption = "textLimitCaption";

void note(QWidget* editor) {
    const int limit = editor->property(kLimit).toInt();
    QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())),
                       TextLimit::text(editor->property(kCaption).toString(), limit), editor);
}

// First use on an editor: the refusal is watched once, whatever limit is set later.
bool firstUse(QWidget* editor) {
    const bool first = !editor->property(kLimit).isValid();
    return first;
}

} // namespace

namespace TextLimit {

QString text(const QString& caption, int limit) {
    return DataSet::tooLongText(caption, limit);
}

void apply(QLineEdit* edit, int limit, const QString& caption) {
    if (!edit || limit <= 0)
        return;
    const bool first = firstUse(edit);
    edit->setProperty(kLimit, limit);
    edit->setProperty(kCaption, caption);
    edit->setMaxLength(limit);
    if (first)
        QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit] {
            if (edit->text().size() >= edit->maxLength())
                note(edit);
        });
}

void apply(QPlainTextEdit* edit, int limit, const QString& caption) {
    if (!edit || limit <= 0)
        return;
    const bool first = firstUse(edit);
    edit->setProperty(kLimit, limit);
    edit->setProperty(kCaption, caption);
    if (!first)
        return;
    // A plain-text editor has no length of its own: what goes beyond is taken out again at once,
    // the cursor staying where the typing stopped.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        const int most = edit->property(kLimit).toInt();
        const QString all = edit->toPlainText();
        if (most <= 0 || all.size() <= most)
            return;
        QTextCursor cursor = edit->textCursor();
        const int over = int(all.size()) - most;
        const int end = cursor.position();
        const int start = std::max(0, end - over);
        QTextCursor cut(edit->document());
        if (end - start == over) {
            cut.setPosition(start);
            cut.setPosition(end, QTextCursor::KeepAnchor);
        } else {
            cut.setPosition(most);
            cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        }
        cut.removeSelectedText(); // textChanged again, now within the limit
        note(edit);
    });
}

} // namespace TextLimit
