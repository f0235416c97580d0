#include "masters/MasterWindows.h"

#include "access/Openers.h"
#include "access/Rights.h"
#include "app/WindowRegistry.h"
#include "masters/DaftarWarnaFrm.h"
#include "masters/JenisTransaksiFrm.h"
#include "masters/OrganisasiFrm.h"
#include "masters/OrganisasiItemFrm.h"
#include "masters/OrganisasiLokasiFrm.h"

#include <QMdiArea>

namespace MasterWindows {

void registerOpeners() {
    Openers::registerMaster(QStringLiteral("TOrganisasiItemFrm"),
                            [] { return new TOrganisasiItemFrm; });
    Openers::registerMaster(QStringLiteral("TOrganisasiLokasiFrm"),
                            [] { return new TOrganisasiLokasiFrm; });
    Openers::registerMaster(QStringLiteral("TOrganisasiFrm"), [] { return new TOrganisasiFrm; });
    Openers::registerMaster(QStringLiteral("TJenisTransaksiFrm"),
                            [] { return new TJenisTransaksiFrm; }, Openers::MasterOptions{false});
    // The colour list and the item overview look the rights of their menu entries up like every
    // other window: without the input right nothing in them can be changed.
    WindowRegistry::addForClass(
        QStringLiteral("TDaftarWarnaFrm"), [](const WindowRegistry::Request& r) -> QWidget* {
            const MenuRights rights = Rights::lookUp(r.entry.componentName);
            auto* w = new TDaftarWarnaFrm;
            w->applyRights(rights);
            Openers::showChild(w, r.mdiArea);
            return w;
        });
    // One overview at a time: the menu entry brings an open one forward.
    Openers::registerAdministration(QStringLiteral("TInfoSemuaItemFrm"),
                                    [] { return new TInfoSemuaItemFrm; });
    // A modal viewer that changes nothing.
    WindowRegistry::addForClass(QStringLiteral("TJnsBarangFrm"),
                                [](const WindowRegistry::Request& r) -> QWidget* {
                                    auto* d = new TJnsBarangFrm(r.mdiArea ? r.mdiArea->window()
                                                                          : nullptr);
                                    d->setModal(true);
                                    d->show();
                                    return d;
                                });
}

} // namespace MasterWindows
