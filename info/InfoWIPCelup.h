#pragma once

#include "info/InfoWindow.h"
#include "reports/ReportOutput.h"

// "Info WIP Celup": the dyeing department's work in process for a period, per item, in kilograms
// and pieces. "Jenis WIP" chooses between "Dalam Proses" (what dyeing took over from the
// soft-cone department and has not yet dyed) and "Hasil Proses" (the results it holds, listed
// "PER KONSTRUKSI", "PER WARNA" or "PER BATCH"). The server fills the session's rows of
// korvan_db3.vinfomutasicelup (definitions/991_wip_celup.sql); the window computes the closing
// balances, prints the daily and the monthly report and opens the stock card of a row.
class TInfoWIPCelupFrm : public InfoWindow {
    Q_OBJECT
public:
    explicit TInfoWIPCelupFrm(QWidget* parent = nullptr);
    ~TInfoWIPCelupFrm() override;

    static InfoDef definition();
    // Registers the window with the main menu's information opener.
    static void registerOpener();

    // "&Print Harian" (A4 portrait) and "&Print Bulanan" (folio landscape) over the rows shown.
    report::Printout dailyPrintout();
    report::Printout monthlyPrintout();

    QPushButton* BtnPrintHarian = nullptr;
    QPushButton* BtnPrintBulanan = nullptr;

private:
    report::Printout printout(report::Layout layout);

    std::unique_ptr<QAbstractItemModel> m_printRows;
};
