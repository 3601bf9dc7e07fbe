/*
 * Describes the upkeep card of a ware to the item card window it derives from, and fills in the
 * alias once a ware is known. The base class works from what kindOf and itemColumns return: the
 * head fields, the search list, the print queries and the columns of the item lines. Field names
 * are plain column names, so the same spelling has to be kept in the field list, the queries and
 * the calls to Edit. Choosing a ware runs through wareChosen, where the base step comes before the
 * alias.
 */
#include "gsp/UntGSPUpkeepFile.h"

#include "core/QueryHelpers.h"
#include "core/UntDm.h"

#include <QLineEdit>

using K = GspFieldKind;

TFrmGSPUpkeepFile::TFrmGSPUpkeepFile(QWidget *parent)
    : TGspItemCardWindow(parent)
{
    setObjectName(QStringLiteral("FrmGSPUpkeepFile"));
    // This is the same code that kindOf puts into kind.code and the print entry, so a change here
    // has to be made there too.
    GspType = QStringLiteral("UKF");
    GspTitle = QStringLiteral("商品养护档案表");
}

TFrmGSPUpkeepFile::~TFrmGSPUpkeepFile()
{
    // While this body runs, virtual calls still reach the overrides of this class; once the base
    // destructor has started they no longer do.
    closeDown();
}

GspCardKind TFrmGSPUpkeepFile::kindOf() const
{
    GspCardKind kind;
    kind.code = QStringLiteral("UKF");
    kind.wareInUseOnly = true;
    kind.fields = { { QStringLiteral("WareCode"), QStringLiteral("养护商品*"), K::Ware, 24 },
        { QStringLiteral("Alias"), QStringLiteral("别    名"), K::Text, 30 },
        { QStringLiteral("Standard"), QStringLiteral("货品规格"), K::Info },
        { QStringLiteral("Home"), QStringLiteral("生产厂家"), K::Info },
        { QStringLiteral("UsefulLife"), QStringLiteral("有效期(个月)"), K::Info },
        { QStringLiteral("AuthorizeCode"), QStringLiteral("批准文号"), K::Info },
        { QStringLiteral("Trademark"), QStringLiteral("注册商标"), K::Info },
        { QStringLiteral("Address"), QStringLiteral("地    址"), K::Text, 100 },
        { QStringLiteral("AnswerForTime"), QStringLiteral("负责期"), K::Text, 30 },
        { QStringLiteral("ForeignName"), QStringLiteral("外 文 名"), K::Text, 100 },
        { QStringLiteral("UseTime"), QStringLiteral("使用期"), K::Text, 30 },
        { QStringLiteral("Purpose"), QStringLiteral("用    途"), K::Text, 100 },
        { QStringLiteral("LicenseNo"), QStringLiteral("生产许可证号"), K::Text, 30 },
        { QStringLiteral("MassStan"), QStringLiteral("质量标准"), K::Text, 100 },
        { QStringLiteral("CheckItem"), QStringLiteral("检 验 项 目"), K::Text, 100 },
        { QStringLiteral("State"), QStringLiteral("性    状"), K::Text, 100 },
        { QStringLiteral("PackMassInside"), QStringLiteral("包装情况：内"), K::Text, 50 },
        { QStringLiteral("PackMassMiddle"), QStringLiteral("中"), K::Text, 50 },
        { QStringLiteral("PackMassOutside"), QStringLiteral("外"), K::Text, 50 },
        { QStringLiteral("Volume"), QStringLiteral("体积"), K::Text, 50 },
        { QStringLiteral("StoreAsk"), QStringLiteral("储藏要求"), K::Memo, 100 } };
    kind.requiredColumn = QStringLiteral("WareCode");
    kind.requiredMessage = QStringLiteral("请您输入养护商品！");
    kind.helpContext = 60114;
    // EnterpriseID is selected last and left out of findFields, so it comes with the found row
    // without being a listed column. The closing WHERE 1=1 lets further conditions be added with
    // AND.
    kind.findSql = QStringLiteral(
        "SELECT GspNo,(SELECT FullName FROM EnterpriseShop WHERE EnterpriseID=sUpkeepFile.EnterpriseID) AS FullName,"
        "WareCode,(SELECT WareName FROM WareFile WHERE WareCode=sUpkeepFile.WareCode) AS WareName,"
        "(SELECT Standard FROM WareFile WHERE WareCode=sUpkeepFile.WareCode) AS Standard,(SELECT Home FROM WareFile "
        "WHERE WareCode=sUpkeepFile.WareCode) AS Home,(SELECT Trademark FROM WareFile WHERE "
        "WareCode=sUpkeepFile.WareCode) AS Trademark,EnterpriseID FROM sUpkeepFile WHERE 1=1 ");
    // These names and the captions below are matched by position, seven of both, so a column added
    // to one list needs its partner at the same place in the other.
    kind.findFields = { QStringLiteral("GspNo"), QStringLiteral("FullName"), QStringLiteral("WareCode"),
        QStringLiteral("WareName"), QStringLiteral("Standard"), QStringLiteral("Home"), QStringLiteral("Trademark") };
    kind.findCaptions = { QStringLiteral("单据编号"), QStringLiteral("总分店名称"), QStringLiteral("货品编码"),
        QStringLiteral("货品名称"), QStringLiteral("货品规格"), QStringLiteral("生产厂家"),
        QStringLiteral("注册商标") };
    kind.print = { QStringLiteral("MAINSUBGSP_GRJKYPYZSQB_ENTERPRISID_DBGRID"),
        QStringLiteral("SELECT Distinct sUpkeepFile.*,WareFile.* FROM WareFile,sUpkeepFile WHERE "
                       "sUpkeepFile.WareCode=WareFile.WareCode "),
        QStringLiteral("SELECT Distinct sUpkeepFileItem.* FROM sUpkeepFileItem"),
        QStringLiteral("GSPUpkeepFile_UKF.frf"), {}, kind.code, {}, {} };
    return kind;
}

QList<GspItemColumn> TFrmGSPUpkeepFile::itemColumns() const
{
    // The fields are columns of the table that itemTable names, which is also the one the second
    // print query reads.
    return { { QStringLiteral("HappenDate"), QStringLiteral("日期"), 100 },
        { QStringLiteral("BatchNumb"), QStringLiteral("生产批号"), 250 },
        { QStringLiteral("MassQuestion"), QStringLiteral("质量问题"), 250 } };
}

void TFrmGSPUpkeepFile::wareChosen(const QString &code, bool picked)
{
    TGspItemCardWindow::wareChosen(code, picked);
    // A ware picked from the list names the file; a typed code only fills an empty alias.
    QLineEdit *alias = Edit(QStringLiteral("Alias"));
    // Blanks count as an empty alias. With the alias " " a typed code goes on to the lookup, with
    // "ABC" it stops here, and a picked ware goes on in both cases.
    if (code.isEmpty() || (!picked && !alias->text().trimmed().isEmpty()))
        return;
    QString name;
    QueryFieldValue(DM->accountSet(), QStringLiteral("WareName"), QStringLiteral("WareFile"),
        QStringLiteral("WareCode = ?"), name, { code });
    alias->setText(name);
}
