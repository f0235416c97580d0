#pragma once

#include "app/MenuCatalog.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QMdiArea;

// Where the window units register their openers. The main menu looks an entry up by its
// component name first and by its window class second; an entry without an opener says that the
// function is not available yet.
//
//   WindowRegistry::addForClass("THasilSoftConesFrm", openHasilSoftCones);
//   WindowRegistry::add("HasilSoftCones1", openSomethingElse);
namespace WindowRegistry {

struct Request {
    const MenuCatalog::Entry& entry; // fixed arguments: transaction code, departments, flags
    QString caption;                 // the caption as the menu shows it, accelerator included
    QMdiArea* mdiArea;               // where MDI children go
};

// Opens the window (or brings it forward) and returns it; nullptr when nothing was opened.
using Opener = std::function<QWidget*(const Request&)>;

void add(const QString& componentName, Opener opener);
void addForClass(const QString& windowClass, Opener opener);
// Removes every registration (tests).
void clear();

// The opener for an entry, or an empty function.
Opener openerFor(const MenuCatalog::Entry& entry);

// The unit's current window: the latest window an opener of that class returned, while it lives.
QWidget* currentWindow(const QString& windowClass);

// Runs the entry: honours "do nothing while the class's window is open", calls the opener and
// records the window it returns. Without an opener shows the "not yet available" message.
// Returns the opened window or nullptr.
QWidget* open(const MenuCatalog::Entry& entry, const QString& caption, QMdiArea* mdiArea);

// The message shown for an entry without an opener.
QString notAvailableText();

} // namespace WindowRegistry
