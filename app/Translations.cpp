/*
 * Loads Qt's own translation and the program's translation for one locale and installs each one
 * that loads. Any file that fails to load is dropped, and the result says whether at least one was
 * installed.
 */
#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace Translations {

QString defaultFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
}

bool install(QCoreApplication& app, const QLocale& locale, const QString& folder) {
    bool any = false;
    auto load = [&](const QString& name, const QString& where) {
        // Parenting each translator to the application keeps it alive as long as the application.
        // A translator that fails to load is deleted at once.
        auto* translator = new QTranslator(&app);
        // QTranslator::load with a locale tries the locale's UI languages in turn, joining name,
        // "_" and the language, such as produksi_id.qm.
        if (translator->load(locale, name, QStringLiteral("_"), where)) {
            QCoreApplication::installTranslator(translator);
            any = true;
        } else {
            delete translator;
        }
    };
    // Qt's own first, ours after: the translator installed last is asked first.
    load(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    load(QStringLiteral("produksi"), folder);
    // True when either file loaded, even if only Qt's own did.
    return any;
}

} // namespace Translations
