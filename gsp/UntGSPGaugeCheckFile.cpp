/*
 * Describes the history card of one measuring instrument to the base window: a head of single
 * fields stored in sGaugeCheckFile and a list of verification rows stored in sGaugeCheckFileItem.
 * kindOf() supplies the head fields, the search and the print queries, while itemColumns()
 * supplies the row layout. Field names serve as keys throughout, so the names used in
 * clearFields() and the required column must stay identical to those listed in kindOf().
 */
#include "gsp/UntGSPGaugeCheckFile.h"

#include "core/LoginState.h"

#include <QDate>
#include <QLineEdit>

using K = GspFieldKind;

TFrmGSPGaugeCheckFile::TFrmGSPGaugeCheckFile(QWidget *parent)
    : TGspItemCardWindow(parent)
{
    setObjectName(QStringLiteral("FrmGSPGaugeCheckFile"));
    // The same code is returned as kind.code in kindOf(); the two must change together.
    GspType = QStringLiteral("GCF");
    GspTitle = QStringLiteral("强制检定工作计量器具历史记录卡");
}

TFrmGSPGaugeCheckFile::~TFrmGSPGaugeCheckFile()
{
    // Called here while the object is still a TFrmGSPGaugeCheckFile; from a base destructor,
    // virtual calls would no longer reach this class's overrides.
    closeDown();
}

GspCardKind TFrmGSPGaugeCheckFile::kindOf() const
{
    GspCardKind kind;
    kind.code = QStringLiteral("GCF");
    kind.fields = { { QStringLiteral("WareName"), QStringLiteral("器具名称*"), K::Text, 24 },
        { QStringLiteral("CheckCorp"), QStringLiteral("检定单位"), K::Text, 100 },
        { QStringLiteral("EnterpriseFullName"), QStringLiteral("单位名称"), K::Text, 100 },
        { QStringLiteral("DeptCode"), QStringLiteral("使用部门"), K::Dept, 12 },
        { QStringLiteral("CreateCorp"), QStringLiteral("制造厂名"), K::Text, 50 },
        { QStringLiteral("Code"), QStringLiteral("器具编号"), K::Text, 30 },
        { QStringLiteral("Type"), QStringLiteral("型号"), K::Text, 30 },
        { QStringLiteral("MetricalRange"), QStringLiteral("测量范围"), K::Text, 30 },
        { QStringLiteral("Step"), QStringLiteral("分度值"), K::Text, 30 },
        { QStringLiteral("PrecisionLevel"), QStringLiteral("准确度等级"), K::Text, 30 },
        { QStringLiteral("CheckCycle"), QStringLiteral("检定周期"), K::Text, 100, true } };
    // The six results of the authorities' spot checks.
    for (int line = 1; line <= 6; ++line) {
        const QString n = QString::number(line);
        kind.fields.append(
            { QStringLiteral("CheckDate") + n, QStringLiteral("抽检%1 检定日期").arg(line), K::Text, 30 });
        kind.fields.append({ QStringLiteral("Checker") + n, QStringLiteral("检定员签章"), K::Text, 20 });
        kind.fields.append({ QStringLiteral("Conclusion") + n, QStringLiteral("结 论"), K::Text, 200, true });
    }
    kind.fields.append({ QStringLiteral("CreateDate"), QStringLiteral("制卡日期"), K::Date, 10 });
    kind.fields.append({ QStringLiteral("CreateLister"), QStringLiteral("制卡人"), K::Text, 20 });
    kind.requiredColumn = QStringLiteral("WareName");
    kind.requiredMessage = QStringLiteral("请您输入器具名称！");
    kind.helpContext = 60203;
    // WHERE 1=1 holds for every row, so further conditions can be appended with AND. EnterpriseID
    // is selected as well but is not among the displayed findFields.
    kind.findSql = QStringLiteral(
        "SELECT GspNo,WareName,CheckCorp,(SELECT FullName FROM EnterpriseShop WHERE "
        "EnterpriseID=sGaugeCheckFile.EnterpriseID) AS FullName,(SELECT DeptName FROM DeptFile WHERE "
        "DeptCode=sGaugeCheckFile.DeptCode) AS DeptName,CreateDate,CreateLister,EnterpriseID FROM sGaugeCheckFile "
        "WHERE 1=1 ");
    kind.findFields = { QStringLiteral("GspNo"), QStringLiteral("WareName"), QStringLiteral("CheckCorp"),
        QStringLiteral("FullName"), QStringLiteral("DeptName"), QStringLiteral("CreateDate"),
        QStringLiteral("CreateLister") };
    // Captions pair with findFields by position, seven of each, so an entry added to one list
    // needs its partner at the same place in the other.
    kind.findCaptions = { QStringLiteral("单据编号"), QStringLiteral("器具名称"), QStringLiteral("检定单位"),
        QStringLiteral("总分店名称"), QStringLiteral("使用部门"), QStringLiteral("制卡日期"),
        QStringLiteral("制卡人") };
    kind.print = { QStringLiteral("MAINSUBGSP_GRJKYPYZSQB_ENTERPRISID_DBGRID"),
        QStringLiteral("SELECT Distinct sGaugeCheckFile.*,(SELECT DeptName FROM DeptFile WHERE "
                       "DeptFile.DeptCode=sGaugeCheckFile.DeptCode) AS DeptName FROM sGaugeCheckFile WHERE 1=1 "),
        QStringLiteral("SELECT Distinct sGaugeCheckFileItem.* FROM sGaugeCheckFileItem"),
        QStringLiteral("GSPGaugeCheckFile_GCF.frf"), {}, kind.code, {}, {} };
    return kind;
}

QList<GspItemColumn> TFrmGSPGaugeCheckFile::itemColumns() const
{
    return { { QStringLiteral("HappenDate"), QStringLiteral("检定日期"), 70 },
        { QStringLiteral("RecordNo"), QStringLiteral("原始记录编号"), 90 },
        { QStringLiteral("CheckState"), QStringLiteral("检修情况"), 200 },
        { QStringLiteral("Conclusion"), QStringLiteral("结论"), 170 },
        { QStringLiteral("Checker"), QStringLiteral("检验员"), 70 } };
}

void TFrmGSPGaugeCheckFile::clearFields()
{
    // The base class clears first; set before it, the two defaults below could be wiped again.
    TGspItemCardWindow::clearFields();
    Edit(QStringLiteral("EnterpriseFullName"))->setText(ShopFullName);
    // ISO format gives yyyy-MM-dd, exactly the 10 characters allowed for CreateDate.
    Edit(QStringLiteral("CreateDate"))->setText(QDate::currentDate().toString(Qt::ISODate));
}
