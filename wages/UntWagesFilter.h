#pragma once

#include "wages/WageForms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

// The list filter of the wage and fixed-asset lists. The opener hands its
// items in ReportCaptions/ReportFields 1..FormMode and its caption in
// ReportTitle; a confirmed choice goes back in ReportCondition (left as it
// was after "退 出").
class TFrmWagesFilter : public wages::TWageDialog
{
    Q_OBJECT
public:
    explicit TFrmWagesFilter(QWidget *parent = nullptr);

    QTreeWidget *TreeView = nullptr;
    QLabel *LabItem = nullptr;
    QComboBox *ComboBoxKind = nullptr;
    QLabel *LabValue = nullptr;
    QLineEdit *EdtValue = nullptr;
    QLabel *LabChosenItem = nullptr;
    QLabel *LabChosenCondition = nullptr;

    void PanOkClick();
    void PanClearClick();

private:
    void showCondition();
};
