#pragma once

#include "core/SqlCondition.h"
#include "wages/WageForms.h"

#include <QList>

class QComboBox;
class QLabel;
class QTableView;
class TKvPanel;

namespace platform {
class DataSetModel;
}
namespace wages {
class FixedGrid;
}

// FormMode 11: the change methods of the asset cards, switched off and on
// in the "停用" column. FormMode 12: the customer price tracking.
class TFrmFixedMethod : public wages::TWageDialog
{
    Q_OBJECT
public:
    explicit TFrmFixedMethod(QWidget *parent = nullptr);

    int mode() const { return m_mode; }
    wages::FixedGrid *Methods = nullptr;
    QTableView *GridMethods = nullptr;
    wages::FixedGrid *Prices = nullptr;
    QComboBox *ComboBoxShop = nullptr;
    TKvPanel *PanQuery = nullptr;
    TKvPanel *PanRestore = nullptr;
    TKvPanel *PanPrint = nullptr;
    SqlCondition Criteria;

    // Mode 11: switches the current method off or on.
    void ToggleActive();
    void ShopChosen(int index);
    void QueryClick();
    void RestoreClick();
    void PrintClick();
    void LoadPriceTracking();

protected:
    bool formKeyDown(QKeyEvent *event) override;
    void closing() override;

private:
    void buildMethods();
    void buildPrices();

    int m_mode = 11;
    QString m_computer;
    QList<int> m_shopIds; // parallel to the shop choice; -1 for every shop
};
