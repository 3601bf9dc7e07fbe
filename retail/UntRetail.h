#pragma once

#include "core/RetailDatasets.h"
#include "retail/CounterStock.h"
#include "retail/RetailOrders.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class TKvPanel;
class TScanCatcher;

namespace platform {
class DataSetModel;
}

// The retail counter: one sale or return order entered, totalled, paid and
// stored, or a stored order shown read-only.
class TFrmRetail : public QDialog, public IRetailWindow
{
    Q_OBJECT
public:
    explicit TFrmRetail(QWidget *parent = nullptr);
    ~TFrmRetail() override;

    int RetailItemCounter = 0;
    QString RetailCashierCode;
    QString RetailListerCode;
    QString RetailMoneyName;
    QString RetailAddSay;
    double RetailReceived = 0;
    double RetailRoundOff = 0;
    double RetailChange = 0;
    bool ReceiptPrintOn = true;

    // IRetailWindow
    void AppendItemRow() override;
    void OpenOrderItems() override;
    // Adds the next empty line through the grid's rows and stands on it.
    void AppendLineOnGrid();
    void ShowOrderTotals(const QString &totalText, const QString &roundOffText, const QString &refundText) override;
    QVariant AvailableOf(const QString &wareCode) override;

    // Handlers.
    void PnlPostClick();
    void PnlNewClick();
    void PnlDelClick();
    void PnlQuitClick();
    void SBtPSClick();
    void EdtPSCodeExit();
    void EdtOrderDiscountExit();
    void EdtSSubTotalChange();
    void EdtDelSubTotalChange();
    void EdtBarCodeEnter();
    void EdtBarCodeStep(int step);
    void DBGridItemColExit();
    void NewItemLine();
    void DeleteItemLine();
    void ToggleReceipt();
    // The ware lookup on the current line (F5, the ellipsis button, a double
    // click, or a code no ware has).
    void WareLookup();

    QLabel *LblTitle = nullptr;
    QLineEdit *EdtListNo = nullptr;
    QLineEdit *EdtDate = nullptr;
    QLineEdit *EdtPSCode = nullptr;
    QLineEdit *EdtPSName = nullptr;
    QToolButton *SBtPS = nullptr;
    QLabel *LblMoneyName = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLabel *LblOrderDiscount = nullptr;
    QLineEdit *EdtOrderDiscount = nullptr;
    QLineEdit *EdtAddSay = nullptr;
    QTableView *DBGridItem = nullptr;
    QLineEdit *EdtAmountSum = nullptr;
    QLineEdit *EdtSSubTotal = nullptr;
    QLineEdit *EdtDelSubTotal = nullptr;
    QLabel *LblZSubTotal = nullptr;
    QLineEdit *EdtZSubTotal = nullptr;
    QLineEdit *EdtBarCode = nullptr;
    QLabel *Label3 = nullptr;
    TKvPanel *PnlNew = nullptr;
    TKvPanel *PnlPost = nullptr;
    TKvPanel *PnlDel = nullptr;
    TKvPanel *PnlQuit = nullptr;
    TKvPanel *PnlPrint = nullptr;
    TKvPanel *PnlHelp = nullptr;

    platform::DataSetModel *GridModel() const { return m_model; }
    const retail::WorkTables &WorkTables() const { return m_work; }
    bool Saved() const { return m_saved; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    bool FormKeyDown(QKeyEvent *event);
    void ShowSequence();
    void InitNewOrder();
    void LoadOrderHead();
    void SetViewOnly();
    void CalcChange();
    void RefreshTotals();
    bool SaveOrder(bool next);
    bool CheckOrder();
    void PrintStoredReceipt();
    retail::OrderHead currentHead() const;
    void postLines();
    void showCurrentLine();
    void message(const QString &text);
    QLineEdit *addEdit(const QString &name, bool readOnly = false);
    QString wareOfBarCode(const QString &barCode) const;
    // A sale line's quantity beyond what the counter room can still give
    // is refused with the stock setting's message and set to 0.
    void HoldLineToStock(int itemNo);
    void HoldCurrentLineToStock();
    // The same for a scanned line, from what the scan read of its ware.
    void HoldScannedLineToStock(int itemNo, const retail::ScannedWare &ware);
    // Says why a line's quantity is refused and sets it to 0.
    void refuseLine(int itemNo, const QString &ware, const std::optional<QString> &refusal);
    bool limitsStock() const;

    platform::DataSetModel *m_model = nullptr;
    retail::WorkTables m_work;
    bool m_shownOnce = false;
    bool m_saved = false;
    bool m_closed = false;
    int m_logId = 0;
    int m_gridColumn = -1;
    TScanCatcher *m_scans = nullptr;
    // What the counter room can still give, per ware, as last read.
    QHash<QString, double> m_available;
};
