/*
 * Supplies the import pages and actions for the shared exchange wizard: an introduction, the table
 * list and a closing page. Each show starts from a cleared table choice, and finishing runs the
 * import on the account set.
 */
#include "admin/UntDataIn.h"

#include "core/UntDm.h"
#include "platform/report/ReportPrompts.h"

TFrmDataIn::TFrmDataIn()
    : TExchangeWizard(QStringLiteral("  数据转入  "), QStringLiteral("恢复文件名"), 71302)
{
    setObjectName(QStringLiteral("FrmDataIn"));
    addTextPage({ QStringLiteral("欢迎您使用本系统的数据转入程序！它可以使您轻"),
        QStringLiteral("松的完成数据恢复，如果您备份过多个文件，那么您可"),
        QStringLiteral("以选择要恢复的文件。本向导将让您顺利完成！"), QStringLiteral("单击“下一步”继续。") });
    addListPage({ QStringLiteral("说明：数据转入可以同时恢复多张表，在“选中”列双击或按空格键。打上"),
        QStringLiteral("“√”标志。如想更改恢复文件名，则双击“恢复文件名”列进行修改。") });
    addTextPage({ QStringLiteral("点击“完成”则进行数据恢复，请点击“完成按钮”。") });
}

void TFrmDataIn::showEvent(QShowEvent *event)
{
    TExchangeWizard::showEvent(event);
    // Clear before loading, so that the list is built from the reset choice.
    exchange::ClearTableChoice(DM->accountSet());
    LoadTableList();
}

// The current name is ignored, so the open dialog is not preset with it.
QString TFrmDataIn::askFileName(const QString &)
{
    return platform::report::askOpenFileName(
        this, QStringLiteral("Veltaro数据转入"), QStringLiteral("数据文件(*.txt)"));
}

void TFrmDataIn::finish()
{
    exchange::ImportTables(DM->accountSet(), prompts());
}
