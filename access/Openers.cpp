#include "access/Openers.h"

#include "access/PostGuard.h"
#include "documents/DocumentForm.h"

#include <QHash>
#include <QHeaderView>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QTableView>

namespace Openers {
namespace {

QHash<QString, QPointer<QWidget>>& administrationWindows() {
    static QHash<QString, QPointer<QWidget>> windows;
    return windows;
}

OpenerTarget* targetOf(QWidget* window) {
    auto* target = dynamic_cast<OpenerTarget*>(window);
    if (!target)
        qWarning("Openers: %s does not offer what its opener needs",
                 window ? window->metaObject()->className() : "nullptr");
    return target;
}

bool hasAncestor(const MenuCatalog::Entry& entry, const QString& menu) {
    for (const MenuCatalog::Entry* e = MenuCatalog::find(entry.parent); e;
         e = e->parent.isEmpty() ? nullptr : MenuCatalog::find(e->parent))
        if (e->componentName == menu)
            return true;
    return false;
}

} // namespace

// --- captions and parameters ----------------------------------------------------------------

QString menuText(const QString& caption) {
    return MenuCatalog::removeFirstAccelerator(caption);
}

bool isWarehouseDocument(const MenuCatalog::Entry& entry) {
    return entry.args == MenuCatalog::Args::Document &&
           hasAncestor(entry, QStringLiteral("GudangWarna1"));
}

QString documentCaption(const MenuCatalog::Entry& entry, const QString& caption) {
    const QString text = menuText(caption).toUpper();
    return isWarehouseDocument(entry) ? entry.kdTransaksi + text : text;
}

OpenParameters documentParameters(const MenuCatalog::Entry& entry, const QString& caption) {
    OpenParameters p;
    p.componentName = entry.componentName;
    p.caption = menuText(caption);
    p.kdTransaksi = entry.kdTransaksi;
    const QStringList& d = entry.departments;
    if (d.size() >= 3) {
        p.kdLokasi = d.at(1);
        p.jnsBrg = d.at(2);
        p.further = {d.at(0)};
    } else {
        p.kdLokasi = d.value(0);
        p.jnsBrg = d.value(1);
    }
    if (!entry.extra.isEmpty())
        p.further.append(entry.extra);
    return p;
}

// --- windows in the MDI area ----------------------------------------------------------------

void showChild(QWidget* window, QMdiArea* mdiArea) {
    if (mdiArea) {
        // The size the window gave itself, if any; the frame comes on top of it.
        const QSize wanted = window->testAttribute(Qt::WA_Resized) ? window->size() : QSize();
        QMdiSubWindow* sub = mdiArea->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // A window that closes itself ("&Close") takes its frame with it.
        QObject::connect(window, &QObject::destroyed, sub, &QMdiSubWindow::close,
                         Qt::QueuedConnection);
        sub->show();
        mdiArea->setActiveSubWindow(sub);
        // Over a maximised window the area maximises the new one too: it fills the area as it
        // is, and a resize now would draw it smaller while it still counts as maximised.
        if (!sub->isMaximized())
            fitInArea(sub, wanted);
    }
    window->show();
}

int gridShortfall(QWidget* window) {
    const QList<QTableView*> grids = window->findChildren<QTableView*>();
    // Grids on hidden tabs have no size of their own yet: they get the room of the shown ones.
    int shownWidth = 0;
    for (const QTableView* g : grids)
        if (g->isVisible())
            shownWidth = std::max(shownWidth, g->width());
    if (shownWidth == 0)
        return 0;
    int shortfall = 0;
    for (const QTableView* g : grids) {
        // Grids inside dialogs and pop-ups of the window are not part of its face.
        if (g->window() != window->window())
            continue;
        int needed = g->horizontalHeader()->length() + 2 * g->frameWidth() +
                     g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g) + 2;
        if (!g->verticalHeader()->isHidden())
            needed += g->verticalHeader()->isVisible() ? g->verticalHeader()->width()
                                                       : g->verticalHeader()->sizeHint().width();
        shortfall = std::max(shortfall, needed - (g->isVisible() ? g->width() : shownWidth));
    }
    return shortfall;
}

void fitInArea(QMdiSubWindow* sub, const QSize& wanted) {
    QWidget* window = sub->widget();
    QMdiArea* area = sub->mdiArea();
    if (!window || !area)
        return;
    const QSize room = area->viewport()->size();
    auto resizeWithin = [&](QSize size) {
        size = size.boundedTo(room).expandedTo(sub->minimumSizeHint().boundedTo(room));
        if (size != sub->size())
            sub->resize(size);
        // The frame lays the window out at once; its grids now have their real widths.
        if (QLayout* layout = window->layout())
            layout->activate();
    };
    // The size the window asked for, then wide enough for its grids' columns.
    resizeWithin(wanted.isValid() ? sub->size() + wanted - window->size() : sub->size());
    if (const int more = gridShortfall(window); more > 0)
        resizeWithin(sub->size() + QSize(more, 0));
    // Wholly inside the area where it fits.
    QPoint at = sub->pos();
    at.setX(std::clamp(at.x(), 0, std::max(0, room.width() - sub->width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, room.height() - sub->height())));
    if (at != sub->pos())
        sub->move(at);
}

void bringForward(QWidget* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        if (sub->isMinimized())
            sub->showNormal();
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        sub->raise();
        return;
    }
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

// --- the family openers ---------------------------------------------------------------------

DocumentForm* openDocument(const WindowRegistry::Request& request, const DocumentFactory& create,
                           const DocumentCustomize& customize) {
    // 1. Rights, before the window exists: it reads HakDesign and HakExport while it is built.
    const MenuRights rights = Rights::lookUp(request.entry.componentName);
    const OpenParameters p = documentParameters(request.entry, request.caption);
    // 2. Always a new window.
    DocumentForm* form = create(p);
    if (!form)
        return nullptr;
    // Posted documents stay as they are (the framework asks the guard before every change).
    form->setGuard(PostGuard::forDocument());
    // 3.-4. The browse tab; without input right nothing can be created or changed.
    form->setRights(rights.input, rights.design, rights.exportData);
    form->showTab(DocumentForm::BrowseTab);
    // 5. Caption; the grid-layout sections are named after it.
    form->setWindowTitle(documentCaption(request.entry, request.caption));
    // 6. Parameters.
    form->setParameters(p.kdTransaksi, p.kdLokasi, p.jnsBrg, p.further);
    // 7. Transaction type and the header panel (an error is shown; the window still opens).
    form->openTransaksi();
    if (customize)
        customize(*form, p);
    // 8. Grid layouts and appearance.
    form->restoreGridLayouts();
    // 9. Shown.
    showChild(form, request.mdiArea);
    form->showTab(DocumentForm::BrowseTab);
    return form;
}

QWidget* openInformation(const WindowRegistry::Request& request, const WindowFactory& create,
                         const InformationOptions& options) {
    const MenuRights rights = Rights::lookUp(request.entry.componentName);
    QWidget* window = create();
    OpenerTarget* target = targetOf(window);
    if (!target) {
        delete window;
        return nullptr;
    }
    // Input rights mean nothing to a window that only reads.
    MenuRights shown = rights;
    shown.input = true;
    target->applyRights(shown);
    const QString header = menuText(request.caption) + options.headerSuffix;
    window->setWindowTitle(header.toUpper());
    target->setHeaderText(header);
    OpenParameters p;
    p.componentName = request.entry.componentName;
    p.caption = menuText(request.caption);
    p.kdLokasi = request.entry.departments.value(0);
    target->setParameters(p);
    target->openTransaksi();
    target->restoreGridLayouts();
    showChild(window, request.mdiArea);
    return window;
}

QWidget* openMaster(const WindowRegistry::Request& request, const WindowFactory& create,
                    const MasterOptions& options) {
    const MenuRights rights = Rights::lookUp(request.entry.componentName);
    QWidget* window = create();
    OpenerTarget* target = targetOf(window);
    if (!target) {
        delete window;
        return nullptr;
    }
    target->showBrowseTab();
    target->applyRights(rights);
    const QString text = menuText(request.caption);
    OpenParameters p;
    p.componentName = request.entry.componentName;
    p.caption = text;
    if (request.entry.args == MenuCatalog::Args::Master)
        p.kdLokasi = MenuCatalog::departmentFromCaption(request.caption);
    target->setParameters(p);
    window->setWindowTitle(options.masterPrefix ? QStringLiteral("Master ") + text : text);
    target->setHeaderText(text.toUpper());
    target->restoreGridLayouts();
    showChild(window, request.mdiArea);
    target->showBrowseTab();
    return window;
}

QWidget* openAdministration(const WindowRegistry::Request& request, const WindowFactory& create) {
    const MenuRights rights = Rights::lookUp(request.entry.componentName);
    const QString key = request.entry.windowClass.isEmpty() ? request.entry.componentName
                                                            : request.entry.windowClass;
    if (QWidget* open = administrationWindow(key)) {
        // Its rights were fixed when it opened.
        bringForward(open);
        return open;
    }
    QWidget* window = create();
    OpenerTarget* target = targetOf(window);
    if (!target) {
        delete window;
        return nullptr;
    }
    target->applyRights(rights);
    OpenParameters p;
    p.componentName = request.entry.componentName;
    p.caption = menuText(request.caption);
    target->setParameters(p);
    target->restoreGridLayouts();
    target->showBrowseTab();
    administrationWindows().insert(key, window);
    showChild(window, request.mdiArea);
    return window;
}

QWidget* administrationWindow(const QString& windowClass) {
    return administrationWindows().value(windowClass).data();
}

// --- registration ---------------------------------------------------------------------------

void registerDocument(const QString& windowClass, DocumentFactory create,
                      DocumentCustomize customize) {
    WindowRegistry::addForClass(windowClass,
                                [create = std::move(create), customize = std::move(customize)](
                                    const WindowRegistry::Request& r) -> QWidget* {
                                    return openDocument(r, create, customize);
                                });
}

void registerInformation(const QString& windowClass, WindowFactory create,
                         InformationOptions options) {
    WindowRegistry::addForClass(windowClass,
                                [create = std::move(create),
                                 options = std::move(options)](const WindowRegistry::Request& r) {
                                    return openInformation(r, create, options);
                                });
}

void registerMaster(const QString& windowClass, WindowFactory create, MasterOptions options) {
    WindowRegistry::addForClass(
        windowClass, [create = std::move(create), options](const WindowRegistry::Request& r) {
            return openMaster(r, create, options);
        });
}

void registerAdministration(const QString& windowClass, WindowFactory create) {
    WindowRegistry::addForClass(windowClass,
                                [create = std::move(create)](const WindowRegistry::Request& r) {
                                    return openAdministration(r, create);
                                });
}

} // namespace Openers
