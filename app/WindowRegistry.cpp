/*
 * Keeps process-wide tables of window openers keyed by component name or by window class, plus the
 * last window each class produced. open() chooses an opener with openerFor(), calls it, and
 * records the window it returns so that currentWindow() can answer later.
 */
#include "app/WindowRegistry.h"

#include "data/Messages.h"

#include <QHash>

namespace WindowRegistry {
namespace {

struct Store {
    // When the same name or class is registered twice, QHash::insert keeps only the later opener.
    QHash<QString, Opener> byName;
    QHash<QString, Opener> byClass;
    // A QPointer turns null once the window is destroyed, so a closed window no longer counts as
    // current.
    QHash<QString, QPointer<QWidget>> current;
};

Store& store() {
    // A function-local static is built on first use, so registering openers needs no start-up
    // order.
    static Store s;
    return s;
}

} // namespace

void add(const QString& componentName, Opener opener) {
    store().byName.insert(componentName, std::move(opener));
}

void addForClass(const QString& windowClass, Opener opener) {
    store().byClass.insert(windowClass, std::move(opener));
}

void clear() {
    store().byName.clear();
    store().byClass.clear();
    store().current.clear();
}

Opener openerFor(const MenuCatalog::Entry& entry) {
    const Store& s = store();
    // A component-name registration takes precedence over a class registration for the same entry.
    if (const auto it = s.byName.constFind(entry.componentName); it != s.byName.cend())
        return *it;
    // An entry without a window class can only be found by its name.
    if (!entry.windowClass.isEmpty())
        if (const auto it = s.byClass.constFind(entry.windowClass); it != s.byClass.cend())
            return *it;
    return {};
}

QWidget* currentWindow(const QString& windowClass) {
    return store().current.value(windowClass).data();
}

QString notAvailableText() {
    return QStringLiteral("Maaf, fungsi ini belum tersedia.");
}

QWidget* open(const MenuCatalog::Entry& entry, const QString& caption, QMdiArea* mdiArea) {
    // The skip applies only when the entry asks for it and a live window of its class exists. The
    // message is not shown then.
    if (entry.skipWhileClassOpen && currentWindow(entry.windowClass))
        return nullptr;
    const Opener opener = openerFor(entry);
    if (!opener) {
        Messages::info(notAvailableText());
        return nullptr;
    }
    QWidget* w = opener(Request{entry, caption, mdiArea});
    // Only a non-null window with a class is recorded, and it replaces the class's earlier window.
    if (w && !entry.windowClass.isEmpty())
        store().current.insert(entry.windowClass, w);
    return w;
}

} // namespace WindowRegistry
