#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

// The program's translation of Qt's own texts for the workstation's language (today Indonesian
// only): installed at start, before the first window.
namespace Translations {

// The folder of the compiled translations beside the executable.
QString defaultFolder();

// Installs the translation of `locale`'s language found in `folder` (produksi_<lang>.qm) and, if
// the system has one, Qt's own (qtbase_<lang>.qm). Returns true when one was installed; a
// language without a file leaves Qt's English texts.
bool install(QCoreApplication& app, const QLocale& locale = QLocale(),
             const QString& folder = defaultFolder());

} // namespace Translations
