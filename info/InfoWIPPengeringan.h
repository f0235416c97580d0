#pragma once

#include "info/InfoWindow.h"
#include "reports/ReportOutput.h"

#include <QStandardItemModel>
#include <memory>

class DataSet;
class QPushButton;

// "Info WIP Pengeringan" (department "22"): the drying department's work in process per item for
// a period, in kilograms and pieces, of two kinds: "Dalam Proses" (dyed yarn handed over to drying
// and not yet dried) and "Hasil Proses" (dried yarn not yet handed on). The lists, the history,
// the chart and the stock card come with InfoWindow; this window adds the monthly and the daily
// printout, both signed from the transaction type "L03".
class TInfoWIPPengeringanFrm : public InfoWindow {
    Q_OBJECT
public:
    enum Kind { DalamProses = 0, HasilProses = 1 };

    explicit TInfoWIPPengeringanFrm(QWidget* parent = nullptr);
    ~TInfoWIPPengeringanFrm() override;

    static InfoDef definition();
    // Registers the window class with the information opener.
    static void registerOpener();

    // "&Print Bulanan": the chosen kind's monthly report of the rows shown, landscape.
    report::Printout monthlyPrintout();
    // "&Print Harian": the chosen kind's daily report of the rows shown, portrait, framed.
    report::Printout dailyPrintout();

    bool openTransaksi() override;
    void applyRights(const MenuRights& rights) override;
    void setParameters(const OpenParameters& parameters) override;

    QPushButton* BtnPrintHarian = nullptr;
    QPushButton* BtnPrintBulanan = nullptr;
    DataSet* QTransaksi = nullptr; // the "L03" row: DOC_ISO, DIV/TTD/JAB 1..2

private:
    void kindChosen(int kind);
    report::ReportContext signedContext() const;
    // The rows shown of the chosen list with the given fields (the model the printouts read).
    QStandardItemModel* shownRows(const QStringList& fields,
                                  const std::function<QVariant(int row, const QString&)>& value);

    QString m_caption = QStringLiteral("Info WIP Pengeringan");
    std::unique_ptr<DataSet> m_transaksi;
    std::unique_ptr<QStandardItemModel> m_printRows;
};
