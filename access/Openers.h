#pragma once

#include "access/Rights.h"
#include "app/MenuCatalog.h"
#include "app/WindowRegistry.h"

#include <QString>
#include <QStringList>
#include <functional>

class DocumentForm;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

// What an opener hands to the window it creates.
struct OpenParameters {
    QString componentName;
    QString caption;     // the menu caption without its first "&"
    QString kdTransaksi; // document windows
    QString kdLokasi;    // document windows; the department of information and master windows
    QString jnsBrg;      // document windows
    QStringList further; // the remaining department code of the three-code windows, or the
                         // correction kind of the softcone correction window
};

// What information, master and administration windows offer their openers (document windows
// are DocumentForms and need nothing more). A window class derives from QWidget and from this.
class OpenerTarget {
public:
    virtual ~OpenerTarget() = default;
    // The second tab ("Browse").
    virtual void showBrowseTab() = 0;
    // HakInput: read-only data sets where the family applies it; HakExport and HakDesign: the
    // "&Export" and "Design" buttons.
    virtual void applyRights(const MenuRights& rights) = 0;
    virtual void setParameters(const OpenParameters& parameters) = 0;
    virtual void setHeaderText(const QString& text) = 0;
    // Information windows open their transaction type row here; false after showing an error.
    virtual bool openTransaksi() { return true; }
    // Column layouts from ColumnIni and appearance from the grid appearance file for the grids
    // "1" (input) and "2" (browse), sections window caption + number.
    virtual void restoreGridLayouts() = 0;
};

// The openers of the four window families. Each main-menu entry calls the opener of its window
// class with the entry (fixed arguments) and the caption as the menu shows it. Rights never
// refuse a window: they make it read-only and hide export and design.
//
// Window units register themselves once, before the menu is used:
//
//     Openers::registerDocument("THasilSoftConesFrm",
//                               [](const OpenParameters&) { return new THasilSoftConesFrm; });
//     Openers::registerInformation("TInfoWIPCelupFrm", [] { return new TInfoWIPCelupFrm; });
//     Openers::registerAdministration("TTipeMenuFrm", [] { return new TTipeMenuFrm; });
namespace Openers {

// --- captions and parameters ----------------------------------------------------------------
// The caption with its first "&" removed.
QString menuText(const QString& caption);
// The warehouse document windows (everything under "Gudang Warna" that is a document).
bool isWarehouseDocument(const MenuCatalog::Entry& entry);
// The window caption of a document window: the menu text in capitals, for warehouse windows
// preceded directly by the transaction code ("881881. HASIL PRODUKSI CELUP").
QString documentCaption(const MenuCatalog::Entry& entry, const QString& caption);
// KdTransaksi, KdLokasi, JnsBrg and further values of a document entry. Two codes: KdLokasi the
// first, JnsBrg the second. Three codes: KdLokasi the second, JnsBrg the third, the first
// further. The correction kind of the softcone correction entries is the further value.
OpenParameters documentParameters(const MenuCatalog::Entry& entry, const QString& caption);

// --- windows in the MDI area ----------------------------------------------------------------
// Puts a new window into the MDI area (on its own without one) and shows it.
void showChild(QWidget* window, QMdiArea* mdiArea);
// Shows an open window in front of the others.
void bringForward(QWidget* window);
// Sizes a window in the area that is not maximised: `wanted` (the size the window gave itself,
// if valid) plus the frame, wide enough for the columns of its grids, within the area and
// wholly inside it.
void fitInArea(QMdiSubWindow* sub, const QSize& wanted = QSize());
// How many pixels the window lacks to show every column of its widest grid (0 when none).
int gridShortfall(QWidget* window);

// --- the family openers ---------------------------------------------------------------------
// Creates the document window of the unit (the parameters are there for units that need them
// before construction).
using DocumentFactory = std::function<DocumentForm*(const OpenParameters&)>;
// What only the unit does, after the transaction header is set and before the grid layouts are
// restored (its own header text, further values).
using DocumentCustomize = std::function<void(DocumentForm&, const OpenParameters&)>;
// A window that is also an OpenerTarget.
using WindowFactory = std::function<QWidget*()>;

// Document windows: rights; a new window on every call; the browse tab; read-only without
// input right; caption; parameters; transaction header; the posted-document guard; grid layouts;
// shown.
DocumentForm* openDocument(const WindowRegistry::Request& request, const DocumentFactory& create,
                           const DocumentCustomize& customize = {});

// Information and report windows: rights (export and design only), a new window on every call,
// header = menu text + `headerSuffix`, window caption = the header in capitals, department code,
// transaction type, layout of the browse grid, shown.
struct InformationOptions {
    QString headerSuffix; // " - LAPORAN PRODUKSI SOFTCONE", " - LAPORAN STOCK CELUP"
};
QWidget* openInformation(const WindowRegistry::Request& request, const WindowFactory& create,
                         const InformationOptions& options = {});

// Master windows: rights, a new window, the browse tab, read-only without input right, the
// department from the caption's first two characters (item and location masters), window
// caption "Master " + menu text (or the menu text alone), header = menu text in capitals, both
// grid layouts, shown.
struct MasterOptions {
    bool masterPrefix = true; // false for the transaction types window
};
QWidget* openMaster(const WindowRegistry::Request& request, const WindowFactory& create,
                    const MasterOptions& options = {});

// Administration windows: rights (input applied as everywhere else, so that a user without
// input right cannot change rights), one window per class: created when there is none, brought
// forward when there is.
QWidget* openAdministration(const WindowRegistry::Request& request, const WindowFactory& create);
// The open administration window of a class, or nullptr.
QWidget* administrationWindow(const QString& windowClass);

// --- registration with the main menu (by window class) --------------------------------------
void registerDocument(const QString& windowClass, DocumentFactory create,
                      DocumentCustomize customize = {});
void registerInformation(const QString& windowClass, WindowFactory create,
                         InformationOptions options = {});
void registerMaster(const QString& windowClass, WindowFactory create, MasterOptions options = {});
void registerAdministration(const QString& windowClass, WindowFactory create);

} // namespace Openers
