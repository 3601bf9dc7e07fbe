#pragma once

#include "gsp/GspFrame.h"

#include <QColor>
#include <QSet>

class QTableView;

namespace platform {
class DataSet;
class DataSetModel;
} // namespace platform

// The purchase-return (GspKind 0, "JHTHD") and sales-return (1, "XSTHD")
// ledgers: built from the posted return bills whenever the window opens,
// the newest ledger of the shop shown, six texts of each line typed in.
class TFrmGSPBackAccount : public TGspFrame
{
    Q_OBJECT
public:
    explicit TFrmGSPBackAccount(QWidget *parent = nullptr);
    ~TFrmGSPBackAccount() override;

    QTableView *DBGrid1 = nullptr;
    QString TempTableName;

    platform::DataSet &Lines() const;
    QString LedgerKind() const { return m_kind; }
    // True while the window's own texts take the reversal colour.
    bool ShowsReversal() const { return m_reversed; }
    // Is the grid's row a line of a reversed bill?
    bool IsReversedRow(int row) const { return m_reversedRows.contains(row); }
    // The text colour of a grid row: reversal, else dimmed while read-only.
    QColor LineTextColor(int row) const;
    // Opens the ledger of number and shop as the pick list does.
    void LoadLedger(const QString &number, int shop);
    bool SaveLedger();
    GspPrintOrder PrintOrder() const;

protected:
    void FormShow() override;
    void PnlFindClick() override;
    void PnlAddClick() override { }
    void PnlEditClick() override;
    void PnlDelClick() override { }
    void PnlOkClick() override { }
    void PnlHelpClick() override;
    void PnlPrintClick() override;
    void FormClose() override;
    void stateChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLedger();
    void ShowLedger();
    void reopenLines();
    void showReversal(bool reversed);

    QString m_kind;
    platform::DataSetModel *m_model = nullptr;
    bool m_reversed = false;
    QSet<int> m_reversedRows;
};
