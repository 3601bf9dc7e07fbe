#pragma once

#include "admin/AdminWindow.h"

#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;
class TKvPanel;

// The operators of the shop: add one, delete one, or grant him functions.
class TFrmSetRange : public TAdminWindow
{
    Q_OBJECT
public:
    explicit TFrmSetRange(QWidget *parent = nullptr);
    ~TFrmSetRange() override;

    QTreeWidget *TreeView1 = nullptr;
    QTreeWidgetItem *RootNode = nullptr;
    // Operator codes in the order of the root's children.
    QStringList OperatorCodes;
    TKvPanel *PanNewUser = nullptr;
    TKvPanel *PanDelUser = nullptr;
    TKvPanel *PanSetRange = nullptr;
    TKvPanel *PanBack = nullptr;

    void AddOperatorNode(const QString &code, const QString &name);
    // The operator code of the selected node; empty for the root.
    QString SelectedCode() const;
    void SelectOperator(const QString &code);

    void PanNewUserClick();
    void PanDelUserClick();
    void PanSetRangeClick();
    void PanBackClick();
};

// The window while it is shown; the add-operator window writes into it.
extern TFrmSetRange *FrmSetRange;
