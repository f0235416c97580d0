#pragma once

#include "info/InfoDef.h"
#include "reports/BrowseReport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

class DataSet;
class DbGrid;
class GridSpacingBar;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace report {
class BarcodeLabel;
}

// The stock card of one item at one department for a period: the item's header, every
// movement of the period in date order, the opening balance the caller handed over, the period's
// sums, the net movement and the closing balance. It only reads. The printout carries the running
// balance of every line under "SALDO".
//
// The information windows open it through KartuStok::openItemCard (registered as their
// "&Kartu Stok"); the per-colour variant (TKartuStokBBWarnaFrm) is opened with a colour name
// through KartuStok::openColourCard. Several cards may be open at once; each is independent.
class TKartuStokBBFrm : public QWidget {
    Q_OBJECT
public:
    // What a card is opened with.
    struct Parameters {
        QString rightsKey; // the caller's header text; the card's rights are looked up under it
        QString kdItem;
        QString kdLokasi; // department code: the listed movements' kd_lokasi
        QString warna;    // per-colour card: the colour name ("" lists every colour)
        double awal2 = 0; // opening balance, pieces
        double awal1 = 0; // opening balance, kilograms
        QDate akhir;      // last day of the period (included whole)
        QDate awal;       // first day of the period
    };

    explicit TKartuStokBBFrm(QWidget* parent = nullptr);
    ~TKartuStokBBFrm() override;

    // Stores the parameters and refreshes (the opening of a card).
    bool open(const Parameters& parameters);
    const Parameters& parameters() const { return m_params; }
    bool perWarna() const { return m_perWarna; }

    // "Refresh": the item header, the movements, the sums and balances. False when a statement
    // failed (shown).
    bool refresh();

    // What the card shows after a refresh.
    DataSet* item() const { return m_item.get(); }
    DataSet* movements() const { return m_rows.get(); }
    DbGrid* grid() const { return wwDBGrid1; }
    double sumIn1() const { return m_sumIn1; }
    double sumOut1() const { return m_sumOut1; }
    double sumIn2() const { return m_sumIn2; }
    double sumOut2() const { return m_sumOut2; }
    double mutasi1() const { return m_sumIn1 - m_sumOut1; }
    double mutasi2() const { return m_sumIn2 - m_sumOut2; }
    double akhir1() const { return m_params.awal1 + mutasi1(); }
    double akhir2() const { return m_params.awal2 + mutasi2(); }
    // The balance after the row's movement (opening plus the rows up to it), kilograms and pieces.
    double saldo1(int row) const { return m_saldo1.value(row); }
    double saldo2(int row) const { return m_saldo2.value(row); }

    // The printout "&Print" previews; "Design" changes its columns and fonts until the card
    // closes.
    report::Printout printout();
    // "&Export" of the per-colour card: the grid as HTML. False when nothing was written.
    bool exportData();
    // Design visible with the design right.
    void applyRights(bool hakDesign);

    // The quantity format of the grid, the labels and the printed lines.
    static QString quantityFormat();

    // Widgets by their names in the window.
    QLabel* PanelHeader = nullptr;
    QTabWidget* PageControl1 = nullptr;
    report::BarcodeLabel* DBTextKdItem = nullptr;
    QLabel* DBTextNamaItem = nullptr;
    QLabel* DBTextSatuan = nullptr;
    QLabel* DBTextRasio2 = nullptr;
    QLabel* LblWarna = nullptr;
    QCheckBox* DBCheckBoxFixed = nullptr;
    QLabel* LblPeriode = nullptr;
    QLabel* LblAwal1 = nullptr;
    QLabel* LblAwal2 = nullptr;
    QLabel* LblMutasi1 = nullptr;
    QLabel* LblMutasi2 = nullptr;
    QLabel* LblAkhir1 = nullptr;
    QLabel* LblAkhir2 = nullptr;
    QPushButton* BtnRefresh = nullptr;
    QPushButton* BtnExport = nullptr;
    QPushButton* BtnPrint = nullptr;
    QPushButton* BtnDesign = nullptr;
    QPushButton* BtnClose = nullptr;
    DbGrid* wwDBGrid1 = nullptr;
    GridSpacingBar* Spasi = nullptr;

protected:
    // The per-colour card.
    TKartuStokBBFrm(bool perWarna, QWidget* parent);
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void restoreGridLayout();
    bool readItem();
    bool readMovements();
    void showFigures();
    void clearFigures();

    const bool m_perWarna;
    Parameters m_params;
    QString m_caption;
    std::unique_ptr<DataSet> m_item;
    std::unique_ptr<DataSet> m_rows;
    QList<double> m_saldo1;
    QList<double> m_saldo2;
    double m_sumIn1 = 0, m_sumOut1 = 0, m_sumIn2 = 0, m_sumOut2 = 0;
    report::BrowseReport m_design; // the printout's columns and fonts as "Design" leaves them
};

// The per-colour stock card: the colour's movements, with the colour and who entered each one.
class TKartuStokBBWarnaFrm : public TKartuStokBBFrm {
    Q_OBJECT
public:
    explicit TKartuStokBBWarnaFrm(QWidget* parent = nullptr);
};

namespace KartuStok {

// Creates an item card for the request, looks its rights up under the request's header text,
// refreshes it and shows it beside the caller (in the caller's MDI area when it has one).
TKartuStokBBFrm* openItemCard(const StockCardRequest& request, QWidget* caller);
// The same for the per-colour card of `warna` (the request's row carries it as "warna").
TKartuStokBBWarnaFrm* openColourCard(const StockCardRequest& request, const QString& warna,
                                     QWidget* caller);
// The per-colour card of the colour the request's row carries ("warna"): the opener the
// per-colour lists hand to their "&Kartu Stok".
TKartuStokBBWarnaFrm* openColourCard(const StockCardRequest& request, QWidget* caller);

// Makes "&Kartu Stok" of every information window open the item card. Called once at start.
void registerOpener();

} // namespace KartuStok
