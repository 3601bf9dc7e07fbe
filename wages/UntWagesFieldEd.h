#pragma once

#include "wages/WageForms.h"

class QLabel;
class QLineEdit;

// Renames a wage item: the old name comes in ReportKind, the new one goes
// back in ReportColumnCount (the old one after an empty box, nothing after
// "退 出").
class TFrmWagesFieldEd : public wages::TWageDialog
{
    Q_OBJECT
public:
    explicit TFrmWagesFieldEd(QWidget *parent = nullptr);

    QLabel *LabOld = nullptr;
    QLineEdit *EdtNew = nullptr;

    void PanOkClick();
};
