/*
 * Lists the operators of the current unit under one root node and lets the user add, delete or
 * authorise them. The constructor reads them once; after that the tree and OperatorCodes are
 * changed together in memory, since a node carries only the name and its position finds the code.
 * Deleting and granting start from SelectedCode() and run their refusal check before the right is
 * checked.
 */
#include "admin/UntSetRange.h"

#include "admin/Operators.h"
#include "admin/UntAddUser.h"
#include "admin/UntRange.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/Rights.h"
#include "core/Sound.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "core/UntHelp.h"

#include <QTreeWidget>
#include <QVBoxLayout>

TFrmSetRange *FrmSetRange = nullptr;

namespace {
// Needed for adding, deleting and granting alike.
constexpr int RightsMenuNo = 1111;
}

TFrmSetRange::TFrmSetRange(QWidget *parent)
    : TAdminWindow(
        QStringLiteral("FrmSetRange"), QStringLiteral("权限设置"), QStringLiteral("  操作权限设置  "), true, parent)
{
    SetWindowHelpContext(this, 708);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setMinimumSize(320, 280);
    RootNode = new QTreeWidgetItem(TreeView1, { QStringLiteral("操作员列表") });
    body()->addWidget(TreeView1);
    for (const OperatorEntry &entry : ReadOperators(DM->accountSet(), CurrentUnitSign))
        AddOperatorNode(entry.code, entry.name);
    TreeView1->expandAll();
    TreeView1->setCurrentItem(RootNode);

    PanNewUser = addButton(QStringLiteral("增加用户(&A)"), QStringLiteral("PanNewUser"));
    PanDelUser = addButton(QStringLiteral("删除用户(&D)"), QStringLiteral("PanDelUser"));
    PanSetRange = addButton(QStringLiteral("授权(&G)"), QStringLiteral("PanSetRange"));
    PanBack = addButton(QStringLiteral("退出(&Q)"), QStringLiteral("PanBack"));
    connect(PanNewUser, &TKvPanel::clicked, this, &TFrmSetRange::PanNewUserClick);
    connect(PanDelUser, &TKvPanel::clicked, this, &TFrmSetRange::PanDelUserClick);
    connect(PanSetRange, &TKvPanel::clicked, this, &TFrmSetRange::PanSetRangeClick);
    connect(PanBack, &TKvPanel::clicked, this, &TFrmSetRange::PanBackClick);
    FrmSetRange = this;
}

TFrmSetRange::~TFrmSetRange()
{
    // Another instance may have set the pointer since, and that value must survive the end of this
    // one.
    if (FrmSetRange == this)
        FrmSetRange = nullptr;
}

// The node becomes the root's last child and the code the last entry, so child n and code n belong
// to the same operator.
void TFrmSetRange::AddOperatorNode(const QString &code, const QString &name)
{
    new QTreeWidgetItem(RootNode, { name });
    OperatorCodes << code;
    RootNode->setExpanded(true);
}

QString TFrmSetRange::SelectedCode() const
{
    QTreeWidgetItem *item = TreeView1->currentItem();
    // The root has no parent item, so it falls out here and deleting or granting does nothing for
    // it.
    if (!item || item->parent() != RootNode)
        return {};
    const int index = RootNode->indexOfChild(item);
    return index >= 0 && index < OperatorCodes.size() ? OperatorCodes.at(index) : QString();
}

// A code that is not in the list leaves the selection as it was.
void TFrmSetRange::SelectOperator(const QString &code)
{
    const int index = OperatorCodes.indexOf(code);
    if (index >= 0)
        TreeView1->setCurrentItem(RootNode->child(index));
}

void TFrmSetRange::PanNewUserClick()
{
    PlayActionSound(2);
    if (!RequireRight(RightsMenuNo))
        return;
    TFrmAddUser window(this);
    window.exec();
}

void TFrmSetRange::PanDelUserClick()
{
    PlayActionSound(2);
    const QString code = SelectedCode();
    if (code.isEmpty())
        return;
    // The refusal comes before the question, so nobody is asked to confirm a deletion that will
    // not be carried out.
    if (const auto refusal = DeleteOperatorRefusal(code, CurrentUserCode)) {
        ShowRefusal(*refusal);
        return;
    }
    const int index = OperatorCodes.indexOf(code);
    QTreeWidgetItem *node = RootNode->child(index);
    if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"),
            QStringLiteral("确实要删除用户【") + node->text(0) + QStringLiteral("】吗？"), QStringLiteral("确定"),
            QStringLiteral("取消"))
        != 1)
        return;
    if (!RequireRight(RightsMenuNo))
        return;
    DeleteOperator(DM->accountSet(), code);
    // The code and its node go together; dropping only one would pair the later names with the
    // wrong codes. Deleting the item also takes it out of the tree.
    OperatorCodes.removeAt(index);
    delete node;
}

void TFrmSetRange::PanSetRangeClick()
{
    PlayActionSound(2);
    const QString code = SelectedCode();
    if (code.isEmpty())
        return;
    if (const auto refusal = GrantRefusal(code)) {
        ShowRefusal(*refusal);
        return;
    }
    if (!RequireRight(RightsMenuNo))
        return;
    TFrmRange window(this);
    // The code and name are set before exec(), which does not return until the window is closed.
    window.OperatorCode = code;
    window.SetOperatorName(TreeView1->currentItem()->text(0));
    window.exec();
}

void TFrmSetRange::PanBackClick()
{
    PlayActionSound(2);
    reject();
}
