#pragma once

#include "core/GridTitleSort.h"
#include "core/UntColor.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QTableView;
class QVBoxLayout;
class TKvPanel;

namespace platform {
class DataSet;
class DataSetModel;
} // namespace platform

// The frame of every query window: the title, period and totals labels, a
// read-only grid whose columns are built in code and sorted by a click on a
// title, a row of buttons, the operation-log row, and the per-workstation
// result rows it removes when it closes.
class TFrmQueryBase : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmQueryBase(WindowFamily family, QWidget *parent = nullptr);
    ~TFrmQueryBase() override;

    QLabel *LblCaption = nullptr;
    QLabel *LblDate = nullptr;
    QLabel *LblSum = nullptr;
    QTableView *DBGrid = nullptr;
    // The status row of a window that shows one in place of the totals
    // label: PanelL and PanelM share the width, PanelR (the operator) closes
    // it; null until ShowStatusRow.
    QLabel *PanelL = nullptr;
    QLabel *PanelM = nullptr;
    QLabel *PanelR = nullptr;

    QString ResultKey() const { return m_resultKey; }
    QString OrderText() const { return m_sort.orderText(); }
    const GridTitleSort &TitleSort() const { return m_sort; }
    platform::DataSet *GridDataSet() const { return m_dataSet; }
    QStringList ColumnTitles() const;

    void DBGridTitleClick(int column);
    void done(int result) override;

protected:
    // What a window sets up before its first fill.
    void SetResultKey(const QString &key) { m_resultKey = key; }
    void SetResultTables(const QStringList &tables) { m_resultTables = tables; }
    // Also when a window starts over in another order: no title is marked.
    void SetInitialOrder(const QString &order) { m_sort = GridTitleSort(order); }
    void SetColumnTitle(int column, const QString &title) { m_titles[column] = title; }
    void SetSortKeys(const QStringList &fields) { m_sortKeys = fields; }
    // boldTitles: the columns whose titles are bold.
    void SetColumnLayout(const QStringList &titles, const QList<int> &widths, const QList<int> &boldTitles = {});
    void SetGridDataSet(platform::DataSet *dataSet);
    TKvPanel *AddButton(const QString &caption, std::function<void()> click);

    // The grid's query without ORDER BY, its result key condition included,
    // and its values; each window gives its own.
    virtual QString GridSql() const = 0;
    virtual QVariantList GridParams() const { return {m_resultKey}; }
    // After the grid's dataset opened: display formats and the like.
    virtual void GridOpened() { }
    // The field a click on a column's title sorts by; the column's own.
    virtual QString TitleSortField(int column) const;
    // What a re-sort runs: reading the grid again, unless a window fills
    // its rows anew for every order.
    virtual void Resort() { OpenGrid(); }
    // The window's own keys, after the shared ones; true when used up.
    virtual bool FormKeyDown(QKeyEvent *event) { (void)event; return false; }

    void StartOperationLog(const QString &content);
    // Shows the wait window and disables this window while work runs; both
    // are restored however the work ends. False when the work failed (the
    // failure was reported).
    bool RunWithWait(const std::function<void()> &work);
    // Reads the grid again in the current order, keeping the current row.
    void OpenGrid();
    void ShowStatusRow();
    // Caption, title label and the period label of an analysis.
    void ShowCaption(const QString &caption);
    void ShowPeriod(const QString &from, const QString &to);
    // The rows (from 0) of the grid's dataset whose field is not 0; the
    // dataset ends on its first row.
    QSet<int> RowsWithFlag(const QString &field) const;
    // Opens the list print dialog once it is there.
    void OpenListPrint(const QString &reportKey);
    bool PrintAvailable() const;

    QVBoxLayout *MainLayout = nullptr;
    QHBoxLayout *ButtonRow = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildColumns();

    WindowFamily m_family;
    platform::DataSet *m_dataSet = nullptr;
    platform::DataSetModel *m_model = nullptr;
    GridTitleSort m_sort;
    QStringList m_sortKeys;
    QStringList m_titles;
    QList<int> m_widths;
    QList<int> m_boldTitles;
    QString m_resultKey;
    QStringList m_resultTables;
    int m_logId = -1;
    bool m_closed = false;
};

// A sum in fixed notation with exactly the decimals and no digit grouping;
// a sum over no rows (null) reads as zero.
QString FixedDecimalText(const QVariant &sum, int decimals);
