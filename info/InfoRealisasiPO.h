#pragma once

#include "info/InfoWindow.h"
#include "reports/ReportOutput.h"

#include <memory>

class QPushButton;
class QStandardItemModel;

// "Info WIP SoftCones" (department 10): the soft-cone department's work in process for a period,
// per item, in two kinds:
//   "Dalam Proses"  raw yarn received and not yet wound (kilograms, bales), as the results' and
//                   in-process corrections' lookups count it;
//   "Hasil Proses"  wound soft cones on hand (kilograms, pieces), as the hand-over's lookup does.
// The server fills the session's work tables (korvan_db3.proc_temp_mutasi_softcone0/1); the
// window reads korvan_db3.vmutasisoft0/1 and adds the closing balances. Besides the information
// window's own actions: "Mode &Cari"/"&Oke", the monthly report ("&Print Bulanan") and the daily
// report ("&Print Harian"), both of the "Dalam Proses" rows shown, signed by the transaction type
// "L01".
class TInfoRealisasiPOFrm : public InfoWindow {
    Q_OBJECT
public:
    explicit TInfoRealisasiPOFrm(QWidget* parent = nullptr);
    ~TInfoRealisasiPOFrm() override;

    static InfoDef definition();
    // Registers the window with the menu's information opener.
    static void registerOpener();

    // The printouts of the "Dalam Proses" rows shown (what the buttons preview).
    report::Printout monthlyPrintout();
    report::Printout dailyPrintout();

    QPushButton* BtnPrintBulanan = nullptr;
    QPushButton* BtnPrintHarian = nullptr;

private:
    // The print context with the "L01" row: DOC_ISO and the signatories DIV/TTD/JAB 1..2.
    report::ReportContext reportContext() const;
    bool printable();

    std::unique_ptr<QStandardItemModel> m_printRows;
};
