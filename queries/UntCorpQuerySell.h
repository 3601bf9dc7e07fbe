#pragma once

#include "queries/UntQueryBase.h"

#include <QSet>

class QLineEdit;
class TKvPanel;

// The sales lines behind one row of the sales ranking, over a date range
// the user may change; lines of a reversed bill show in red.
class TFrmCorpQuerySell : public TFrmQueryBase
{
    Q_OBJECT
public:
    explicit TFrmCorpQuerySell(QWidget *parent = nullptr);

    // Set by the ranking window before the window is shown.
    QString QueryKey; // the ranking's result key
    QString RankProcedure;
    QString RankCode;
    QString DateFrom;
    QString DateTo;

    QLineEdit *EditFirst = nullptr;
    QLineEdit *EditEnd = nullptr;
    TKvPanel *SBtnFirst = nullptr;
    TKvPanel *SBtnEnd = nullptr;
    TKvPanel *PanelSearch = nullptr;
    TKvPanel *PanelExit = nullptr;

    // Fills the lines; the opener calls it once the fields are set.
    void FormShow();
    void PanelSearchClick();
    bool IsRedRow(int row) const { return m_redRows.contains(row); }

protected:
    QString GridSql() const override;
    QVariantList GridParams() const override;
    void GridOpened() override;
    QString TitleSortField(int column) const override;
    void Resort() override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Fill();
    void PickDate(QLineEdit *edit);

    QSet<int> m_redRows;
};
