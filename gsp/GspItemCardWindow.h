#pragma once

// The cards with item rows (instrument cards, upkeep files): the head is a
// card, the rows are edited in a grid over a scratch copy of the item table
// and written with the head in one transaction.

#include "gsp/GspCardWindow.h"

class QMenu;
class QTableView;

namespace platform {
class DataSet;
class DataSetModel;
} // namespace platform

struct GspItemColumn
{
    QString field;
    QString caption;
    int width = 90;
};

class TGspItemCardWindow : public TGspCardWindow
{
    Q_OBJECT
public:
    explicit TGspItemCardWindow(QWidget *parent = nullptr);
    ~TGspItemCardWindow() override;

    QTableView *DBGrid1 = nullptr;
    QMenu *PmuAddandDel = nullptr;
    QString TempTableName;

    platform::DataSet &ItemRows() const;
    void AppendRow();
    void DeleteRow();
    // F5 on the date column: the date picker.
    void PickRowDate();

protected:
    virtual QString itemTable() const = 0;
    virtual QList<GspItemColumn> itemColumns() const = 0;

    std::optional<GspCardItems> items() const override;
    void loadItems(const QString &number, int shop) override;
    void clearItems() override;
    void enableItems(bool editable) override;
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void postRows() const;
    void reopenRows();
    platform::DataSetModel *m_model = nullptr;
    bool m_editable = true;
};
