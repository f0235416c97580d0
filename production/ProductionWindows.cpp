/*
 * Registers each production window class with Openers under its own class name, so that an entry
 * naming that class creates the window. Every factory except the 799 one ignores the open
 * parameters; that one passes the first further parameter to the constructor and also registers a
 * second callback that sets the header panel on the created form.
 */
#include "production/ProductionWindows.h"

#include "access/Openers.h"
#include "production/HasilCelup.h"
#include "production/HasilPengering.h"
#include "production/HasilSoftCones.h"
#include "production/PermintaanKoreksi.h"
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
    // Both 799 entries open the same class; the entry's mode is fixed for the window's life and
    // names the panel.
    Openers::registerDocument(
        QStringLiteral("TPermintaanKoreksiFrm"),
        [](const OpenParameters& p) { return new TPermintaanKoreksiFrm(p.further.value(0)); },
        [](DocumentForm& f, const OpenParameters&) {
            const auto& form = static_cast<const TPermintaanKoreksiFrm&>(f);
            // Example: code "799" with dalamProses() true gives the panel "799. KOREKSI DALAM
            // PROSES SOFTCONE".
            f.setHeaderPanel(f.KdTransaksi() + QStringLiteral(". ") +
                             (form.dalamProses()
                                  ? QStringLiteral("KOREKSI DALAM PROSES SOFTCONE")
                                  : QStringLiteral("KOREKSI HASIL PROSES SOFTCONE")));
        });
    Openers::registerDocument(QStringLiteral("TPermintaanKoreksiCelupFrm"),
                              [](const OpenParameters&) { return new TPermintaanKoreksiCelupFrm; });
    Openers::registerDocument(QStringLiteral("TPindahLokasi2Frm"),
                              [](const OpenParameters&) { return new TPindahLokasi2Frm; });
    Openers::registerDocument(QStringLiteral("THasilPengeringFrm"),
                              [](const OpenParameters&) { return new THasilPengeringFrm; });
}

} // namespace ProductionWindows
