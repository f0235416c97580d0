#include "production/ProductionWindows.h"

#include "access/Openers.h"
#include "production/HasilCelup.h"
#include "production/HasilPengering.h"
#include "production/HasilSoftCones.h"
#include "production/PindahLokasi.h"
#include "production/PindahLokasi2.h"

namespace ProductionWindows {

void registerOpeners() {
    Openers::registerDocument(QStringLiteral("THasilSoftConesFrm"),
                              [](const OpenParameters&) { return new THasilSoftConesFrm; });
    Openers::registerDocument(QStringLiteral("TPindahLokasiFrm"),
                              [](const OpenParameters&) { return new TPindahLokasiFrm; });
    Openers::registerDocument(QStringLiteral("THasilCelupFrm"),
                              [](const OpenParameters&) { return new THasilCelupFrm; });
    Openers::registerDocument(QStringLiteral("TPindahLokasi2Frm"),
                              [](const OpenParameters&) { return new TPindahLokasi2Frm; });
    Openers::registerDocument(QStringLiteral("THasilPengeringFrm"),
                              [](const OpenParameters&) { return new THasilPengeringFrm; });
}

} // namespace ProductionWindows
