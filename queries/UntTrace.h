#pragma once

#include "queries/TraceChart.h"
#include "queries/TraceQueries.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QPrinter;
class QListWidget;
class QScrollBar;
class QStackedWidget;
class QTimer;
class QToolButton;
class TKvPanel;

namespace platform {
class DataSet;
}

// The chart window: one measure of a dataset as vertical or horizontal
// bars, a pie, arrows or bubbles, with a depth view the user turns and
// animates, zoom, scroll and print. The opener sets the public fields, shows
// the window modally and frees it.
class TFrmTrace : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmTrace(QWidget *parent = nullptr);

    // A TraceChartKind: 99 charts the opener's open dataset; 1 to 4 make the
    // window read income and expenses into ChartDataSet itself.
    int ChartKind = TracePrepared;
    platform::DataSet *ChartDataSet = nullptr;
    QString ChartTitle;
    QString LabelField;
    QString PositionField;
    QString ValueField;
    // Kinds 3 and 4: the opener's row, bill-amount and opening-amount
    // conditions over IncomeCost.
    TraceFilters ChartFilters;

    QListWidget *ListBox1 = nullptr;
    QStackedWidget *Notebook1 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "3&D:"
    QScrollBar *ScrollBar2 = nullptr; // depth
    QScrollBar *ScrollBar3 = nullptr; // rotation or elevation
    QCheckBox *CheckBox2 = nullptr; // "动态(&A)"
    QScrollBar *ScrollBar1 = nullptr; // speed
    QTimer *Timer1 = nullptr;
    QList<QToolButton *> SpeedButtons;
    TKvPanel *PanelRet = nullptr;
    TKvPanel *PanelZOut = nullptr;
    TKvPanel *PanelZIn = nullptr;
    TKvPanel *PanelPrint = nullptr;
    TKvPanel *PanelClose = nullptr;

    // What showing the window does: reads the rows of kinds 1 to 4, fills
    // the kind list and draws the chosen kind. Runs once.
    void FormShow();
    // The chart on the current page.
    TTraceChart *CurrentChart() const;
    TTraceChart *Chart(TraceStyle style) const;

    void ListBox1Click(int row);
    void CheckBox1Click();
    void CheckBox2Click();
    void Timer1Timer();
    void PanelZoomClick(double factor);
    void PanelRetClick();
    void SpeedButtonClick(int index);
    void PanelPrintClick();
    // Prints the current chart in landscape on the printer given.
    bool PrintChart(QPrinter &printer);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void ApplyChartKind();
    void EnableReset(bool enabled);
    void EnableScrolling(bool enabled);
    void ShowViewState();

    QList<TTraceChart *> m_charts;
    QWidget *m_scrollPanel = nullptr;
    bool m_shown = false;
    bool m_showingState = false;
};
