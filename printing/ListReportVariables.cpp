/*
 * Answers the variables that the list report templates ask for, from two tables of text. m_fixed
 * holds the texts of the document and page, set in beginDocument and renewed by fillPage on each
 * page; m_texts holds those of the current record and is rebuilt by fillRow on each row event.
 * Which record texts exist depends on the report key, mode and kind in the context. The row event
 * has to come before the variables of that row are read, because variable() only looks texts up
 * and computes nothing.
 */
#include "printing/ListReportVariables.h"

#include "printing/BillReportVariables.h"

#include "core/LoginState.h"
#include "core/WareCostMethod.h"
#include "core/TextHelpers.h"

namespace {

// A code as stored in the database, in ASCII, and the Chinese text printed for it, in UTF-8.
struct CodeText
{
    const char *code;
    const char *text;
};

// Compares the whole code and its case, so "BA" is not taken for "B". A code that is not in the
// map gives an empty text. Nothing is trimmed here; that is left to the caller.
QString textOf(const QString &code, std::initializer_list<CodeText> map)
{
    for (const CodeText &entry : map) {
        if (code == QLatin1String(entry.code))
            return QString::fromUtf8(entry.text);
    }
    return {};
}

// Printed for a flag that is not set, so that the variable still has a text.
const QString TwoBlanks = QStringLiteral("  ");

// The keys whose records show the StopFlag column as STOPFLAG.
const QStringList StopFlagKeys = {
    QStringLiteral("StoreRoom"), QStringLiteral("Corp"),   QStringLiteral("Ware"),      QStringLiteral("Subject"),
    QStringLiteral("Dept"),      QStringLiteral("Personnel"), QStringLiteral("Money"),  QStringLiteral("Brief"),
    QStringLiteral("Cost"),      QStringLiteral("Income"), QStringLiteral("InOutMode"), QStringLiteral("VoucherType"),
};

// For these keys the detail level decides between number and type ("Detail") and the number alone.
const QStringList PlanKeys = {
    QStringLiteral("StockIndentPlanQuery"), QStringLiteral("SellIndentPlanQuery"), QStringLiteral("StockIndentQuery"),
    QStringLiteral("SellIndentQuery"),      QStringLiteral("StockPlanQuery"),      QStringLiteral("SellPlanQuery"),
};

// The order is a contract with the caller: position i here takes entry i of PrintValues, from 0
// for NAME to 14 for REMARK. Inserting a name in the middle would shift every later value.
const QStringList CardNames = {
    QStringLiteral("NAME"),   QStringLiteral("DUTY"),  QStringLiteral("UNITNAME"),     QStringLiteral("ADDRESS"),
    QStringLiteral("TEL"),    QStringLiteral("FAX"),   QStringLiteral("EMAIL"),        QStringLiteral("POSTCODE"),
    QStringLiteral("TRADE"),  QStringLiteral("AREA"),  QStringLiteral("WORKINGRANGE"), QStringLiteral("ACCOUNTS"),
    QStringLiteral("TAXNO"),  QStringLiteral("BANK"),  QStringLiteral("REMARK"),
};

// Wraps PadNumber10, which writes to its second argument, so that it can be used inside an
// expression. The callers treat a result of ten zeros as "no number".
QString padded(const QString &number)
{
    QString result;
    PadNumber10(number, result);
    return result;
}

} // namespace

// The printed name of a bill type, such as "进货单" for "JHD". The code must match exactly; an
// unknown one gives an empty text.
QString ListTypeText(const QString &listType)
{
    // Filled once, on the first call, since the function is needed for each printed record of the
    // bill lists.
    static const QHash<QString, QString> names = [] {
        const CodeText map[] = {
            {"QHDJD", "缺货登记单"}, {"XJD", "询价单"}, {"BJD", "报价单"}, {"PHDRD", "配货调入单"},
            {"PHDCD", "配货调出单"}, {"YHD", "要货单"}, {"SPCFDA", "货品拆分单"}, {"SPZZDA", "货品组装单"},
            {"WTDXD", "委托代销单"}, {"WTDXTHD", "委托代销退回单"}, {"STDXD", "受托代销单"},
            {"STDXTHD", "受托代销退回单"}, {"WTJSD", "委托结算单"}, {"STJSD", "受托结算单"}, {"JHD", "进货单"},
            {"JHTHD", "进货退货单"}, {"ZYJHD", "直运进货单"}, {"JRZJHD", "借入转进货单"}, {"JRD", "借入单"},
            {"JRHCD", "借入还出单"}, {"JCD", "借出单"}, {"JCHRD", "借出还入单"}, {"ZYD", "自用单"},
            {"BSD", "报损单"}, {"BYD", "报溢单"}, {"JZD", "捐赠单"}, {"SZD", "受赠单"}, {"TJDBD", "同价调拨单"},
            {"YJDBD", "异价调拨单"}, {"SPTJD", "成本调价单"}, {"CGDD", "采购订单"}, {"XSDD", "销售订单"},
            {"SKD", "收款单"}, {"FKD", "付款单"}, {"YSD", "预收单"}, {"YFD", "预付单"}, {"YBFYD", "一般费用单"},
            {"XJFYD", "现金费用单"}, {"QTSRD", "其他收入单"}, {"TXCKZZD", "提现存款转账单"},
            {"DTFYFSD", "待摊费用发生单"}, {"DTFYTXD", "待摊费用摊销单"}, {"YSZKZJD", "应收帐款增加单"},
            {"YSZKJSD", "应收帐款减少单"}, {"YFZKZJD", "应付帐款增加单"}, {"YFZKJSD", "应付帐款减少单"},
            {"ZJZJD", "资金增加单"}, {"ZJJSD", "资金减少单"}, {"SRZQCD", "收入转期初单"}, {"FYZQCD", "费用转期初单"},
            {"XSJHD", "销售计划单"}, {"CGJHD", "采购计划单"}, {"XSD", "销售单"}, {"XSTHD", "销售退货单"},
            {"ZYXSD", "直运销售单"}, {"JCZXSD", "借出转销售单"},
        };
        QHash<QString, QString> table;
        for (const CodeText &entry : map)
            table.insert(QLatin1String(entry.code), QString::fromUtf8(entry.text));
        return table;
    }();
    return names.value(listType);
}

// The heading is a prefix chosen by the form mode followed by the caller's subtitle. Only key
// "List" with modes 20 to 22 gets a prefix; all other reports show the subtitle alone.
QString ListReportName(const ListPrintContext &context)
{
    const QString subtitle = context.request.ReportSubtitle;
    if (context.key != QLatin1String("List"))
        return subtitle;
    switch (context.formMode) {
    case 20:
        // The parentheses are needed because + binds more tightly than the conditional operator;
        // without them only "单据查询" would be followed by the subtitle. A flag of 0 gives "经营历程",
        // any other value "单据查询".
        return (context.businessHistoryFlag == 0 ? QStringLiteral("经营历程") : QStringLiteral("单据查询")) + subtitle;
    case 21:
        return QStringLiteral("草稿过账") + subtitle;
    case 22:
        return QStringLiteral("红字冲销") + subtitle;
    default:
        return subtitle;
    }
}

// The rows may be null, in which case the record variables stay empty. Only the pointer is kept,
// so the dataset has to live as long as row events arrive.
TListReportVariables::TListReportVariables(ListPrintContext context, platform::DataSet *rows)
    : m_context(std::move(context)), m_rows(rows)
{
}

// The names variable() will answer. They must be written in capitals, because the requested name
// is turned to capitals before it is looked up here. A text stored under a name missing from this
// list can never reach a template.
const QStringList &TListReportVariables::Names()
{
    static const QStringList names = QStringList{
        QStringLiteral("SSUMSTRING1"),  QStringLiteral("SSUMSTRING2"),   QStringLiteral("UNITSIGN"),
        QStringLiteral("COMPANY"),      QStringLiteral("PRINTER"),       QStringLiteral("SOLVANTA"),
    } + CardNames + QStringList{
        QStringLiteral("STOPFLAG"),     QStringLiteral("GONGYINGSHANG"), QStringLiteral("KEHU"),
        QStringLiteral("PRICEMETHOD"),  QStringLiteral("DIRECTIONFLAG"), QStringLiteral("KIND"),
        QStringLiteral("PROPERTIY"),    QStringLiteral("SEX"),           QStringLiteral("VTYPEPROPERTY"),
        QStringLiteral("VALIDWARN"),    QStringLiteral("MAXWARN"),       QStringLiteral("MINWARN"),
        QStringLiteral("SELECTFLAG"),   QStringLiteral("RECFLAG"),       QStringLiteral("PAYFLAG"),
        QStringLiteral("LISTNO"),       QStringLiteral("LISTTYPE"),      QStringLiteral("REPORTNAME"),
        QStringLiteral("SUMMONEY"),     QStringLiteral("SELECTDATE"),    QStringLiteral("METHOD"),
        QStringLiteral("WAREINFO"),     QStringLiteral("BEGINDATE"),     QStringLiteral("ENDDATE"),
        QStringLiteral("PRONAME"),      QStringLiteral("PRODATA"),       QStringLiteral("USESTATE"),
        QStringLiteral("DEPMETHOD"),    QStringLiteral("FIXEDMETHOD"),   QStringLiteral("AGENTFLAG"),
        QStringLiteral("MONEYCODE"),    QStringLiteral("MONEYNAME"),     QStringLiteral("EXCHRATE"),
        QStringLiteral("PERSONNAME"),
    };
    return names;
}

// Starts from empty tables so that a second run, such as a print after a preview, does not show
// texts left from the first. Texts that stay the same for the whole document are set here, the
// others in fillPage.
void TListReportVariables::beginDocument()
{
    m_texts.clear();
    m_fixed.clear();
    const ListPrintRequest &r = m_context.request;
    m_fixed.insert(QStringLiteral("SSUMSTRING1"), r.SumText1);
    m_fixed.insert(QStringLiteral("SSUMSTRING2"), r.SumText2);
    m_fixed.insert(QStringLiteral("BEGINDATE"), r.BeginDateText);
    m_fixed.insert(QStringLiteral("ENDDATE"), r.EndDateText);
    // Positions the caller left out of PrintValues give empty texts, so a short list does no harm.
    for (int i = 0; i < CardNames.size(); ++i)
        m_fixed.insert(CardNames[i], r.PrintValues.value(i));
    // Called before the first page as well, so that the page texts are ready for the callback and
    // for anything read before pageStarted.
    fillPage();
    // The callback is optional and runs last, when both tables are in their starting state.
    if (onBeginDocument)
        onBeginDocument();
}

void TListReportVariables::endDocument()
{
    if (onEndDocument)
        onEndDocument();
}

// Inserting replaces the earlier entry, so calling this for each page only renews the values.
// User, shop and account set are read from the login state at that moment.
void TListReportVariables::fillPage()
{
    const ListPrintRequest &r = m_context.request;
    m_fixed.insert(QStringLiteral("PRINTER"), CurrentUserName);
    m_fixed.insert(QStringLiteral("COMPANY"), ShopFullName);
    m_fixed.insert(QStringLiteral("UNITSIGN"), ShopFullName);
    m_fixed.insert(QStringLiteral("SOLVANTA"), QStringLiteral("帐套名称：") + AccountSetName);
    m_fixed.insert(QStringLiteral("REPORTNAME"), ListReportName(m_context));
    m_fixed.insert(QStringLiteral("SUMMONEY"), r.SumMoneyText);
    m_fixed.insert(QStringLiteral("SELECTDATE"), r.SelectDateText);
    m_fixed.insert(QStringLiteral("METHOD"), r.MethodText);
    m_fixed.insert(QStringLiteral("WAREINFO"), r.WareInfoText);
    // Set only for the cash denomination report, kind "1". In other reports the name has no entry
    // and variable() answers with an empty text.
    if (isWageList() && m_context.reportKind == QLatin1String("1"))
        m_fixed.insert(QStringLiteral("PRONAME"), m_context.reportItem);
}

// The page number is not used; every page gets the same set of texts.
void TListReportVariables::pageStarted(int)
{
    fillPage();
}

// The source name is ignored, because the record texts always come from the one dataset given to
// the constructor, at the row where it stands.
void TListReportVariables::firstRow(const QString &)
{
    fillRow();
}

void TListReportVariables::nextRow(const QString &)
{
    fillRow();
}

// No dataset, a missing column and a NULL value all give an empty text. The callers can therefore
// name a column without first checking that this report's dataset has it.
QString TListReportVariables::field(const QString &name) const
{
    const platform::Field *f = m_rows ? m_rows->findField(name) : nullptr;
    if (!f || f->isNull())
        return {};
    return f->value().toString();
}

// True for "1", "-1" and "true" in any case and with blanks around them. Everything else,
// including an empty or missing field and a number such as 2, counts as not set.
bool TListReportVariables::flag(const QString &name) const
{
    const QString value = field(name).trimmed().toLower();
    return value == QLatin1String("1") || value == QLatin1String("-1") || value == QLatin1String("true");
}

// Fills LISTNO and LISTTYPE for reports about bills. Reports fall into three groups: number and
// type, number only, and neither. "StockIndentQuery" shows both for "Detail" but only the number
// for "All".
void TListReportVariables::setListNoAndType()
{
    const QString &key = m_context.key;
    const int mode = m_context.formMode;
    const bool detail = m_context.request.DetailLevel == QLatin1String("Detail");
    // "StockFind" needs its mode checked: modes 0 to 4 list single bills, and mode 5 does so only
    // in detail, since its summary has one row per partner.
    const bool both = key == QLatin1String("List") || key == QLatin1String("BillDispose")
        || (key == QLatin1String("StockFind") && ((mode >= 0 && mode <= 4) || (mode == 5 && detail)))
        || key == QLatin1String("StockDetail") || key == QLatin1String("SellDetail")
        || key == QLatin1String("SellCost") || key == QLatin1String("StorageList") || (PlanKeys.contains(key) && detail);
    const bool numberOnly = (key == QLatin1String("StockFind") && mode == 31) || (PlanKeys.contains(key) && !detail);
    // Retail slips have their own columns for prefix, number and style, so they are handled
    // completely here and do not go on to the general case.
    if (key == QLatin1String("RetailFind")) {
        const QString number = field(QStringLiteral("PreFix")) + padded(field(QStringLiteral("OrderLinkNo")));
        // The test is made on prefix and number together: an empty prefix with ten zeros prints
        // blank, while a prefix in front of the zeros is printed with them.
        m_texts.insert(QStringLiteral("LISTNO"), number == QLatin1String("0000000000") ? QString() : number);
        m_texts.insert(QStringLiteral("LISTTYPE"), field(QStringLiteral("OrderStyle")).trimmed() == QLatin1String("1")
                                                       ? QStringLiteral("零售退货单")
                                                       : QStringLiteral("零售单"));
        return;
    }
    // The variables then have no entry for this record and are answered as empty.
    if (!both && !numberOnly)
        return;
    const QString number = padded(field(QStringLiteral("ListNo")));
    // A record without a bill number would otherwise print as a row of zeros.
    m_texts.insert(QStringLiteral("LISTNO"), number == QLatin1String("0000000000") ? QString() : number);
    if (both)
        m_texts.insert(QStringLiteral("LISTTYPE"), ListTypeText(field(QStringLiteral("ListType"))));
}

// Rebuilds the texts from the dataset's current record, so the dataset must already stand on the
// row to be printed. The branches follow the report key; setListNoAndType adds the bill number at
// the end.
void TListReportVariables::fillRow()
{
    // Cleared even when there is no record to read, so a text of the previous row cannot appear
    // beside the next one.
    m_texts.clear();
    if (!m_rows || !m_rows->isActive() || m_rows->isEmpty())
        return;
    const QString &key = m_context.key;
    // Stores the given text when the column's flag is set and two blanks when it is not.
    auto mark = [&](const char *variable, const char *column, const char *shown) {
        m_texts.insert(QLatin1String(variable), flag(QLatin1String(column)) ? QString::fromUtf8(shown) : TwoBlanks);
    };
    // Kept apart from the chain below because keys such as "Corp" and "Subject" need both this
    // mark and a branch of their own.
    if (StopFlagKeys.contains(key))
        mark("STOPFLAG", "StopFlag", "停用");
    if (key == QLatin1String("Corp")) {
        m_texts.insert(QStringLiteral("GONGYINGSHANG"),
                       flag(QStringLiteral("DealerFlag")) ? QStringLiteral("是") : QStringLiteral("否  "));
        m_texts.insert(QStringLiteral("KEHU"), flag(QStringLiteral("CustomerFlag")) ? QStringLiteral("是")
                                                                                     : QStringLiteral("否"));
    } else if (key == QLatin1String("Ware")) {
        // The stored cost method is turned into its name by the shared helper, so the report uses
        // that helper's wording.
        m_texts.insert(QStringLiteral("PRICEMETHOD"), WareCostMethodNameOf(field(QStringLiteral("PriceMethod"))));
    } else if (key == QLatin1String("Subject") || key == QLatin1String("InOutMode")) {
        const QString kind = field(QStringLiteral("Kind"));
        // An empty kind prints as one blank and a kind of blanks only as two. The same letter
        // differs by key: "C" is "应收" for "Subject" but "支票" for "InOutMode", so the two maps
        // cannot be merged.
        QString kindText;
        if (kind.isEmpty())
            kindText = QStringLiteral(" ");
        else if (kind.trimmed().isEmpty())
            kindText = TwoBlanks;
        else if (key == QLatin1String("Subject"))
            kindText = textOf(kind, {{"A", "现金"}, {"B", "银行"}, {"C", "应收"}, {"D", "应付"}, {"E", "存货"}, {"F", "其它"}});
        else
            kindText = textOf(kind, {{"A", "现金"}, {"B", "银行"}, {"C", "支票"}, {"D", "其他"}});
        m_texts.insert(QStringLiteral("KIND"), kindText);
        if (key == QLatin1String("Subject")) {
            // The direction is a signed code: "-1" gives "贷", "0" gives "不定" and "1" gives "借".
            m_texts.insert(QStringLiteral("DIRECTIONFLAG"), textOf(field(QStringLiteral("DirectionFlag")).trimmed(),
                                                                   {{"-1", "贷"}, {"0", "不定"}, {"1", "借"}}));
            m_texts.insert(QStringLiteral("PROPERTIY"),
                           textOf(field(QStringLiteral("Propertiy")).trimmed(),
                                  {{"A", "资产"}, {"B", "负债"}, {"C", "权益"}, {"D", "成本"}, {"E", "损益"}}));
        }
    } else if (key == QLatin1String("Personnel")) {
        // Sex is read as a flag: set prints "男", and everything else, including an empty field,
        // prints "女".
        m_texts.insert(QStringLiteral("SEX"), flag(QStringLiteral("Sex")) ? QStringLiteral("男") : QStringLiteral("女"));
    } else if (key == QLatin1String("VoucherType")) {
        // The two-letter codes refine the one-letter ones: "B" is a receipt, "BA" one in cash and
        // "BB" one through the bank.
        m_texts.insert(QStringLiteral("VTYPEPROPERTY"),
                       textOf(field(QStringLiteral("VTypeProperty")).trimmed(),
                              {{"A", "记账"}, {"B", "收款"}, {"C", "付款"}, {"D", "转账"}, {"BA", "现金收款"},
                               {"BB", "银行收款"}, {"CA", "现金付款"}, {"CB", "银行付款"}}));
    } else if (key == QLatin1String("ValidWarn")) {
        mark("VALIDWARN", "ValidWarn", "警告");
    } else if (key == QLatin1String("CashBankWarn") || key == QLatin1String("MaxMinWarn")) {
        mark("MAXWARN", "MaxWarn", "警告");
        mark("MINWARN", "MinWarn", "警告");
    } else if (key == QLatin1String("StockFind")) {
        if (m_context.formMode == 3 || m_context.formMode == 4)
            mark("SELECTFLAG", "SelectedSign", "选中");
        // RecFull and PayFull are columns of the partner summary statement. The detail statement
        // does not select them, so the marks are made only for "All".
        if (m_context.formMode == 5 && m_context.request.DetailLevel == QLatin1String("All")) {
            mark("RECFLAG", "RecFull", "越限");
            mark("PAYFLAG", "PayFull", "越限");
        }
    } else if (isWageList()) {
        // The column name is the one the cash denomination statement selected. Without it that
        // statement does not run and there is nothing to read.
        if (m_context.reportKind == QLatin1String("1") && !m_context.wageItemColumn.isEmpty())
            m_texts.insert(QStringLiteral("PRODATA"), field(m_context.wageItemColumn));
        // The asset reports are told apart by their title, which must equal this text exactly, or
        // state and depreciation method stay empty.
        if (m_context.reportTitle == QStringLiteral("固定资产清单")) {
            m_texts.insert(QStringLiteral("USESTATE"),
                           textOf(field(QStringLiteral("State")).trimmed(),
                                  {{"1", "使用中"}, {"2", "未使用"}, {"3", "不需用"}, {"4", "租出"}}));
            m_texts.insert(QStringLiteral("DEPMETHOD"),
                           textOf(field(QStringLiteral("DepMethod")).trimmed(),
                                  {{"1", "不计提折旧"}, {"2", "平均年限法"}, {"3", "工作量法"},
                                   {"4", "双倍余额递减法"}, {"5", "年数总和法"}}));
        }
        // Only grouping "1" lists single cards with their FixedMethodID; the other groupings hold
        // totals, for which a method has no meaning.
        if (m_context.reportTitle == QStringLiteral("固定资产汇总表") && m_context.firstCaption == QLatin1String("1"))
            m_texts.insert(QStringLiteral("FIXEDMETHOD"), FixedMethodText(field(QStringLiteral("FixedMethodID"))));
    }
    // Runs for every key, after the branches, because bill numbers depend on a different division
    // of the keys than the chain above.
    setListNoAndType();
}

// Separates two cases: an unknown name gives no answer, so that it is not taken for one of these
// variables, while a known name without a text gives an empty string.
std::optional<QVariant> TListReportVariables::variable(const QString &name)
{
    const QString upper = name.toUpper();
    if (!Names().contains(upper))
        return std::nullopt;
    // The document and page texts are looked up first. No name is stored in both tables, so the
    // order does not change an answer.
    const auto fixed = m_fixed.constFind(upper);
    if (fixed != m_fixed.constEnd())
        return QVariant(fixed.value());
    return QVariant(m_texts.value(upper));
}
