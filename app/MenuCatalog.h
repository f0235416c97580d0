#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The main menu as data: every menu, submenu, separator and entry in the order the main window
// holds them. The main window builds its menu bar from it, the window openers read their fixed
// arguments from it, and "Buat Menu" of the menu types stores one row per element of it.
// The component names are the keys of the rights data and must not change.
namespace MenuCatalog {

enum class Kind {
    Menu,  // a top-level menu or a submenu
    Entry, // a command or the opener of a window
    Separator,
};

// How the opener of an entry is called (the fixed arguments come from the entry itself).
enum class Args {
    None,        // the window or command needs nothing from the entry
    NameOnly,    // administration windows: component name
    NameCaption, // master windows without department: component name, caption
    Master,      // item and location masters: component name, caption; department from the caption
    Document,    // component name, transaction code, caption, department codes
    Information, // component name, caption, caption, department code
};

struct Entry {
    Kind kind = Kind::Entry;
    QString componentName;
    QString parent;      // component name of the menu holding this element; empty at the top
    QString caption;     // without the accelerator the menu adds ("&" only where fixed);
                         // "-" for separators
    bool hidden = false; // exists with its handler but is never shown
    int lvl = 0;         // the element's group index, stored as LVL by "Buat Menu"
    QString windowClass; // the class the opener creates; empty for the main window's commands
    Args args = Args::None;
    QString kdTransaksi;     // transaction code of document windows
    QStringList departments; // department codes in opener order
    QString extra;           // correction kind of the softcone correction window
    bool rightsCheck = true; // false: the window is created without the rights lookup
    bool modal = false;
    bool oneInstance = false;
    QString windowCaption; // a fixed window caption, where the entry's caption is not used
    // Do nothing while a window of `windowClass` is open (the two softcone correction entries
    // share one window).
    bool skipWhileClassOpen = false;

    bool isCommand() const { return kind == Kind::Entry && windowClass.isEmpty(); }
};

// Every element, depth first, in menu order.
const QList<Entry>& entries();

// The element with this component name, or nullptr.
const Entry* find(const QString& componentName);

// The elements directly inside `parent` (empty: the top level), in menu order.
QList<const Entry*> children(const QString& parent);

// Whether the element is shown: neither it nor any menu holding it is hidden.
bool isShown(const Entry& entry);

// The caption with its first "&" removed, as every opener uses it.
QString removeFirstAccelerator(const QString& caption);

// The department code carried by a caption: its first two characters after removing the first
// "&" (so "2&2. WIP Pengeringan" and "22. &WIP Pengeringan" both give "22").
QString departmentFromCaption(const QString& caption);

// Adds accelerators to captions the way the menu does at run time: captions that carry an "&"
// keep it; every other caption gets one before its first letter or digit that no sibling uses
// yet, nor is in `reserved` (keys taken elsewhere in the window).
QStringList withAccelerators(const QStringList& captions, const QString& reserved = QString());

} // namespace MenuCatalog
