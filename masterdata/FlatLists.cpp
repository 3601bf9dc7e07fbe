/*
 * Describes the simple code lists as data and builds from it the SQL to show, sort, delete and
 * stop their rows. buildLists fills the table once, and the other functions work on an entry of
 * it, usually found with FindFlatList. Three of the lists, and the income and expense modes, lie
 * in one table, so rowCondition adds the list type wherever a single row is addressed. A deletion
 * first passes FlatListDeleteRefusal, which looks at the stored flag and then at the list's use
 * view.
 */
#include "masterdata/FlatLists.h"

#include "core/GridTitleSort.h"
#include "core/QueryHelpers.h"
#include "platform/db/Connection.h"

namespace masterdata {

namespace {

// Captions are given as UTF-8 bytes and widths in the same pair, so a caption cannot lose its
// width when columns are reordered.
QList<FlatListColumn> columns(std::initializer_list<std::pair<const char *, int>> list)
{
    QList<FlatListColumn> result;
    for (const auto &[caption, width] : list)
        result << FlatListColumn { QString::fromUtf8(caption), width };
    return result;
}

// The letter after & is the menu's access key, the same for every list: N for new, E for edit, D
// for delete.
QStringList menu(const QString &noun)
{
    return { QStringLiteral("新增%1(&N)").arg(noun), QStringLiteral("修改%1(&E)").arg(noun),
        QStringLiteral("删除%1(&D)").arg(noun) };
}

// Fills in what the lists stored in InOutFile share. kind serves three times: as the list's name,
// as the InOutType of its rows and as the ending of the view name, so "Cost" gives "VerifyCost".
// The query and columns are left to the caller.
FlatListInfo inOutList(const QString &kind, const QString &node, const QString &noun, const QString &dataSet)
{
    FlatListInfo list;
    list.kind = kind;
    list.node = node;
    list.noun = noun;
    list.table = QStringLiteral("InOutFile");
    list.keyColumn = QStringLiteral("InOutCode");
    list.verifyView = QStringLiteral("Verify") + kind;
    list.inOutType = kind;
    list.recordDialog = QStringLiteral("TFrmInOutInfo");
    list.dataSet = dataSet;
    return list;
}

// Each query must return StopFlag first and then its fields in the order of the columns entry,
// since the grid pairs them by position.
QList<FlatListInfo> buildLists()
{
    QList<FlatListInfo> lists;

    FlatListInfo dept;
    dept.kind = QStringLiteral("Dept");
    dept.node = QStringLiteral("部门档案");
    dept.noun = QStringLiteral("部门");
    dept.table = QStringLiteral("DeptFile");
    dept.keyColumn = QStringLiteral("DeptCode");
    dept.selectText = QStringLiteral("SELECT StopFlag,DeptCode,DeptName,ReMark FROM DeptFile");
    dept.columns = columns({ { "停用", 30 }, { "部门编码", 120 }, { "部门名称", 180 }, { "备注", 150 } });
    dept.verifyView = QStringLiteral("VerifyDept");
    dept.recordDialog = QStringLiteral("TFrmDeptInfo");
    dept.dataSet = QStringLiteral("QryDept");
    lists << dept;

    FlatListInfo staff;
    staff.kind = QStringLiteral("Personnel");
    staff.node = QStringLiteral("员工档案");
    staff.noun = QStringLiteral("员工");
    staff.table = QStringLiteral("PersonnelFile");
    staff.keyColumn = QStringLiteral("PersonnelCode");
    // The built-in administrator is no member of the staff.
    staff.selectText = QStringLiteral(
        "SELECT StopFlag,PersonnelCode,PersonnelName,"
        "(SELECT FullName FROM EnterpriseShop WHERE EnterpriseID = PersonnelFile.EnterpriseID) AS EnterpriseID,"
        "(SELECT DeptName FROM DeptFile WHERE DeptCode = PersonnelFile.DeptCode) AS DeptCode,"
        "EmployDate,Sex,Birthday,Culture,"
        "(SELECT DutyName FROM DutyFile WHERE DutyCode = PersonnelFile.DutyCode) AS DutyCode,"
        "Tel,BP,Address,Postcode,ReMark,ImagePath,MoveFlag FROM PersonnelFile WHERE PersonnelCode<>'guanliyuan'");
    // The query returns two more fields than are described here, ImagePath and MoveFlag; the grid
    // model adds those itself, so they must stay last in the query.
    staff.columns = columns({ { "停用", 30 }, { "员工编码", 50 }, { "员工姓名", 100 }, { "所属分店", 100 },
        { "所属部门", 80 }, { "雇用日期", 80 }, { "性别", 30 }, { "生日", 80 }, { "学历", 70 }, { "职务", 80 },
        { "电话", 100 }, { "传呼", 100 }, { "地址", 250 }, { "邮编", 70 }, { "备注", 250 } });
    staff.verifyView = QStringLiteral("VerifyPersonnel");
    staff.recordDialog = QStringLiteral("TFrmPersonnelInfo");
    staff.dataSet = QStringLiteral("QryPersonnel");
    lists << staff;

    FlatListInfo money;
    money.kind = QStringLiteral("Money");
    money.node = QStringLiteral("币种汇率");
    money.noun = QStringLiteral("币种");
    money.table = QStringLiteral("MoneyFile");
    money.keyColumn = QStringLiteral("MoneyCode");
    money.selectText = QStringLiteral("SELECT StopFlag,MoneyCode,MoneyName,ExchRate FROM MoneyFile");
    // The base currency is never listed.
    money.condition = QStringLiteral(" WHERE MoneyCode<>'benweibi'");
    // This list keeps its WHERE clause in condition, apart from selectText; FlatListSql joins the
    // two.
    money.columns = columns({ { "停用", 30 }, { "币种编码", 80 }, { "币种名称", 200 }, { "汇率", 160 } });
    money.verifyView = QStringLiteral("VerifyMoney");
    money.recordDialog = QStringLiteral("TFrmMoneyInfo");
    money.dataSet = QStringLiteral("QryDept");
    lists << money;

    FlatListInfo brief;
    brief.kind = QStringLiteral("Brief");
    brief.node = QStringLiteral("摘要编码");
    brief.noun = QStringLiteral("摘要");
    brief.table = QStringLiteral("BriefFile");
    brief.keyColumn = QStringLiteral("BriefCode");
    brief.selectText = QStringLiteral("SELECT StopFlag,BriefCode,BriefZJF,BriefContent FROM BriefFile");
    brief.columns = columns({ { "停用", 30 }, { "摘要编码", 100 }, { "摘要助记符", 100 }, { "摘要内容", 240 } });
    // No verifyView is set for this list, so a deletion is decided by the stored UsedFlag alone.
    brief.recordDialog = QStringLiteral("TFrmBriefInfo");
    brief.dataSet = QStringLiteral("QryDept");
    lists << brief;

    FlatListInfo cost = inOutList(
        QStringLiteral("Cost"), QStringLiteral("费用编码"), QStringLiteral("费用"), QStringLiteral("QryDept"));
    // The subject's name is returned under the alias SubjectCode, so the field of that name holds
    // text for display, not the stored code.
    cost.selectText = QStringLiteral("SELECT StopFlag,InOutCode,InOutName,(SELECT SubjectName FROM SubjectFile "
                                     "WHERE SubjectCode=InOutFile.SubjectCode)AS SubjectCode,ReMark FROM InOutFile "
                                     "WHERE InOutType='Cost'");
    cost.columns
        = columns({ { "停用", 30 }, { "费用编码", 100 }, { "费用名称", 130 }, { "对应科目", 120 }, { "备注", 200 } });
    lists << cost;

    FlatListInfo income = inOutList(
        QStringLiteral("Income"), QStringLiteral("收入编码"), QStringLiteral("收入"), QStringLiteral("QryDept"));
    income.selectText = QStringLiteral("SELECT StopFlag,InOutCode,InOutName,(SELECT SubjectName FROM SubjectFile "
                                       "WHERE SubjectCode=InOutFile.SubjectCode)AS SubjectCode,ReMark FROM InOutFile "
                                       "WHERE InOutType='Income'");
    income.columns
        = columns({ { "停用", 30 }, { "收入编码", 100 }, { "收入名称", 130 }, { "对应科目", 120 }, { "备注", 200 } });
    lists << income;

    FlatListInfo mode = inOutList(QStringLiteral("InOutMode"), QStringLiteral("收支方式"), QStringLiteral("收支方式"),
        QStringLiteral("QryInOutMode"));
    // Kind must stay the fourth field, because the grid model translates column 3 of this list
    // into text.
    mode.selectText = QStringLiteral("SELECT StopFlag,InOutCode,InOutName,Kind,(SELECT SubjectName FROM SubjectFile "
                                     "WHERE SubjectCode=InOutFile.SubjectCode)AS SubjectCode FROM InOutFile "
                                     "WHERE InOutType='InOutMode'");
    mode.columns = columns(
        { { "停用", 30 }, { "收支方式编码", 100 }, { "收支方式名称", 180 }, { "属性", 30 }, { "对应科目", 200 } });
    lists << mode;

    FlatListInfo voucher;
    voucher.kind = QStringLiteral("VoucherType");
    voucher.node = QStringLiteral("凭证类别");
    voucher.noun = QStringLiteral("凭证类别");
    voucher.table = QStringLiteral("VoucherTypeFile");
    voucher.keyColumn = QStringLiteral("VTypeCode");
    voucher.selectText = QStringLiteral("SELECT StopFlag,VTypeCode,VTypeName,VTypeProperty FROM VoucherTypeFile");
    voucher.columns
        = columns({ { "停用", 30 }, { "凭证类别编码", 90 }, { "凭证类别全名", 260 }, { "凭证类别属性", 90 } });
    voucher.verifyView = QStringLiteral("VerifyVoucherType");
    voucher.recordDialog = QStringLiteral("TFrmVTypeInfo");
    voucher.dataSet = QStringLiteral("QryVoucherType");
    lists << voucher;

    // Fills only what an entry left empty, so a list can set its own wording above. For "部门档案" the
    // caption becomes "基础信息—【部门档案】".
    for (FlatListInfo &list : lists) {
        if (list.windowCaption.isEmpty())
            list.windowCaption = QStringLiteral("基础信息—【%1】").arg(list.node);
        if (list.gridTitle.isEmpty())
            list.gridTitle = list.node;
        if (list.menuCaptions.isEmpty())
            list.menuCaptions = menu(list.noun);
    }
    return lists;
}

// The row's own condition: its key, and for InOutFile its list.
QString rowCondition(const FlatListInfo &list, const QString &code, QVariantList &params)
{
    // Replaces whatever params held, so further values must be added after the call. For code "01"
    // of the Cost list it gives "InOutCode = ? AND InOutType = ?" with "01" and "Cost"; without
    // the type, a row of another list with the same code would match too.
    params = { code };
    QString condition = list.keyColumn + QStringLiteral(" = ?");
    if (!list.inOutType.isEmpty()) {
        condition += QStringLiteral(" AND InOutType = ?");
        params << list.inOutType;
    }
    return condition;
}

} // namespace

const QList<FlatListInfo> &FlatLists()
{
    // Built on first use and never changed afterwards, so pointers to its entries stay valid.
    static const QList<FlatListInfo> lists = buildLists();
    return lists;
}

const FlatListInfo *FindFlatList(const QString &kind)
{
    for (const FlatListInfo &list : FlatLists()) {
        // Letter case is ignored here, so "dept" finds "Dept"; an unknown word gives nullptr.
        if (list.kind.compare(kind, Qt::CaseInsensitive) == 0)
            return &list;
    }
    return nullptr;
}

QString DefaultListOrder(const FlatListInfo &list)
{
    // Begins with a blank because it is appended directly to the query, and ToggledListOrder
    // expects exactly this beginning.
    return QStringLiteral(" ORDER BY ") + list.keyColumn;
}

QString FlatListSql(const FlatListInfo &list, int unitSign, const QString &order, QVariantList &params)
{
    // Cleared first, so that values from an earlier call cannot shift the placeholders.
    params.clear();
    QString sql = list.selectText + list.condition;
    // Only staff are limited to one shop, and 0 means all shops. The added AND relies on the WHERE
    // already in the staff query. The table name is needed for clarity, since the query also
    // returns the shop's name as EnterpriseID.
    if (list.kind == QLatin1String("Personnel") && unitSign != 0) {
        sql += QStringLiteral(" AND PersonnelFile.EnterpriseID = ?");
        params << unitSign;
    }
    return sql + order;
}

QString ToggledListOrder(const QString &currentOrder, const QString &fieldName, bool &descending)
{
    const QString prefix = QStringLiteral(" ORDER BY ");
    // Cuts off the 10 characters of the prefix without testing for them, so " ORDER BY DeptCode"
    // hands over "DeptCode". currentOrder must therefore begin with that prefix.
    const QString order = ToggledOrder(currentOrder.mid(prefix.size()), fieldName);
    // The direction is read from the finished order, so the sort mark in the grid agrees with the
    // query.
    descending = order.endsWith(QStringLiteral(" DESC"));
    return prefix + order;
}

QString UsedRowMessage(const FlatListInfo &list)
{
    return QStringLiteral("该") + list.noun + QStringLiteral("已经被单据引用，\r不允许删除！");
}

// Returns the message to show when the row is in use, or nullopt when it may go. The use view is
// asked only if the flag is not set, and a hit there means that MarkCodeUsed found a use.
std::optional<QString> FlatListDeleteRefusal(
    platform::db::Connection &db, const FlatListInfo &list, const QString &code)
{
    QVariantList params;
    const QString condition = rowCondition(list, code, params);
    // Goes last because the UsedFlag placeholder follows those of the row condition.
    params << 1;
    if (db.exists(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND UsedFlag = ?").arg(list.keyColumn, list.table, condition),
            params))
        return UsedRowMessage(list);
    if (list.verifyView.isEmpty())
        return std::nullopt;
    // Lists in InOutFile pass their type on as well, so that the check concerns the row of this
    // list and not another with the same code.
    const QString extra = list.inOutType.isEmpty() ? QString() : QStringLiteral("InOutType = ?");
    const QVariantList extraParams = list.inOutType.isEmpty() ? QVariantList() : QVariantList { list.inOutType };
    if (MarkCodeUsed(db, list.verifyView, list.table, list.keyColumn, code, extra, extraParams))
        return UsedRowMessage(list);
    return std::nullopt;
}

std::optional<QString> DeleteFlatListRow(platform::db::Connection &db, const FlatListInfo &list, const QString &code)
{
    // Another workstation may have used the code since the question was
    // asked: the use is checked again where the row goes.
    platform::db::Transaction transaction(db);
    if (std::optional<QString> refusal = FlatListDeleteRefusal(db, list, code))
        return refusal;
    QVariantList params;
    const QString condition = rowCondition(list, code, params);
    // Uses the same row condition as the check, so the row deleted is the one that was found
    // unused.
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(list.table, condition), params);
    transaction.commit();
    return std::nullopt;
}

int SwitchStopFlag(platform::db::Connection &db, const FlatListInfo &list, const QString &code)
{
    QVariantList params;
    const QString condition = rowCondition(list, code, params);
    const int current
        = db.scalar(QStringLiteral("SELECT StopFlag FROM %1 WHERE %2").arg(list.table, condition), params).toInt();
    // Any value other than 0 counts as stopped and turns to 0; 0 or NULL turns to 1.
    const int next = current != 0 ? 0 : 1;
    // The new flag is put before the row's parameters because SET comes before WHERE in the
    // statement.
    db.exec(QStringLiteral("UPDATE %1 SET StopFlag = ? WHERE %2").arg(list.table, condition),
        QVariantList { next } + params);
    return next;
}

} // namespace masterdata
