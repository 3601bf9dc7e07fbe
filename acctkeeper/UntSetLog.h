/*
 * Declares a dialog whose controls are public pointers that start as null, and whose result is an
 * optional LogFilter that starts empty. prepare takes the mode and the account names; input hands
 * back the entered values as a copy.
 */
#pragma once

#include "acctkeeper/LogBrowser.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QToolButton;
class TKvPanel;

namespace acctkeeper {

// The filter dialog of the log page: "自定义查找" (mode 1) or "自定义清除" (2).
class TFrmSetLog : public QDialog
{
public:
    explicit TFrmSetLog(QWidget *parent = nullptr);

    void prepare(int mode, const QStringList &accountNames);
    LogFilterInput input() const;
    // After OK: the filter the dialog built.
    const std::optional<LogFilter> &filter() const { return m_filter; }

    QComboBox *ComboAccount = nullptr;
    QLineEdit *EditStartDate = nullptr;
    QToolButton *BtnStartDate = nullptr;
    QLineEdit *EditEndDate = nullptr;
    QToolButton *BtnEndDate = nullptr;
    QLineEdit *EditUser = nullptr;
    QLineEdit *EditContent = nullptr;
    QLineEdit *EditComputer = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanCancel = nullptr;
    TKvPanel *PanClear = nullptr;
    TKvPanel *PanHelp = nullptr;

    void PanOkClick();
    bool BuildLogFilter();
    void PanClearClick();
    void BtnStartDateClick();
    void BtnEndDateClick();

private:
    void buildUi();

    // filter() returns a reference to this member, so a caller tests it before use and copies what
    // must outlive the dialog.
    std::optional<LogFilter> m_filter;
};

} // namespace acctkeeper
