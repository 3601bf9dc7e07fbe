#pragma once

// The frame of the two stock pickers: two information labels over a
// read-only list, sortable by a click on a column title, an OK and a help
// button. OK, a double click or Enter in the list take the current row.

#include "core/GridTitleSort.h"
#include "core/StockChoice.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QTableView;
class TKvPanel;

namespace platform {
class DataSetModel;
}

class TStockPickerDialog : public QDialog
{
    Q_OBJECT
public:
    struct Column
    {
        QString field;
        QString title;
        int width;
    };

    TStockPickerDialog(const QString &caption, const QList<Column> &columns, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QTableView *DBGrid = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanHelp = nullptr;

    // Shows the list: the labels and the rows it reads again to sort.
    void SetList(StockPickList &list);
    void PanOkClick();
    void PanHelpClick();
    // A click on a column title: ascending first, descending on a second
    // click on the same column, alternating after that.
    void DBGridTitleClick(int column);
    QString ColumnTitle(int column) const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    virtual bool FormKeyDown(class QKeyEvent *event);

private:
    QList<Column> m_columns;
    StockPickList *m_list = nullptr;
    platform::DataSetModel *m_model = nullptr;
    GridTitleSort m_sort;
};

// The pickers have a page of their own beside the stock status (516).
inline constexpr int StockPickerHelpContext = 51601;

// Installs the two windows as the pickers of the stock choice.
void InstallStockPickers();
