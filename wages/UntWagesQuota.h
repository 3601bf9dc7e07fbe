#pragma once

#include "wages/WageForms.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

// The cash breakdown setup of the run in FormMode: the paid item, the
// sheet's title and the notes and coins that may be used.
class TFrmWagesQuota : public wages::TWageDialog
{
    Q_OBJECT
public:
    explicit TFrmWagesQuota(QWidget *parent = nullptr);

    QTabWidget *Pages = nullptr;
    QLineEdit *EdtTitle = nullptr;
    QComboBox *ComboBoxItem = nullptr;
    QList<QCheckBox *> Denominations;

    void PanOkClick();
};
