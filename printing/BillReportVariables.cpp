/*
 * Answers the named variables of bill templates from a table of ready texts that is refilled as
 * the report engine moves through the printed rows. beginDocument empties the table and counts the
 * lines of each bill, pageStarted refills the page's names through fillPage, and firstRow and
 * nextRow refill the row's names through fillRow, which picks the columns by the print group of
 * the bill kind. variable then only reads the table, so a text must be prepared before the engine
 * asks for it. Codes stored in the rows are turned into names by database queries, and split or
 * assembly bills also read a second data set that holds their other half.
 */
#include "printing/BillReportVariables.h"

#include "core/LoginState.h"
#include "core/QueryHelpers.h"
#include "core/TextHelpers.h"

#include "platform/app/AppError.h"

namespace {

using platform::Currency;

// A name listed here keeps its text when fillRow clears the table, and loses it only in fillPage
// or beginDocument. A new variable that is set once per page must be added here, or the next row
// wipes it.
const QStringList PageNames = {
    QStringLiteral("PRINTER"),         QStringLiteral("COMPANY"),           QStringLiteral("SOLVANTA"),
    QStringLiteral("SELLUNITNAME"),    QStringLiteral("SELLUNITADDRESS"),   QStringLiteral("SELLUNITPHONE"),
    QStringLiteral("SELLUNITTAXNO"),   QStringLiteral("SELLUNITACCOUNTNO"), QStringLiteral("SELLUNITBANK"),
    QStringLiteral("INOUTNAME"),       QStringLiteral("MONEYSUM"),          QStringLiteral("POUNDAGE"),
    QStringLiteral("LISTER"),          QStringLiteral("TOTALNO"),
};

// The shop is part of the key because two shops can use the same bill number: shop 3 with number
// 125 gives "3/125". Both parts pass through integers, so a number stored as text and the same
// number stored as an integer meet in one key.
QString billKey(const QVariant &unitSign, const QVariant &listNo)
{
    return QStringLiteral("%1/%2").arg(unitSign.toLongLong()).arg(listNo.toLongLong());
}

// The helper writes into its second argument; this wrapper returns the text so it can be used
// inside an expression. Callers compare the result with ten zeros to recognise a bill that has no
// number.
QString padded(const QString &number)
{
    QString result;
    PadNumber10(number, result);
    return result;
}

// A stored amount as plain decimal text, the same from either database.
QString numberText(const QVariant &value)
{
    // A missing or blank amount prints as nothing, so it can be told apart from a real zero.
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return {};
    try {
        return platform::report::Value::number(Currency::fromVariant(value)).toText();
    } catch (const platform::ConvertError &) {
        // Text that cannot be read as an amount is printed as it is stored, and the print goes on.
        return value.toString();
    }
}

// One line of a code table. Both pointers refer to string literals, which live as long as the
// program, so entries can be copied freely.
struct CodeText
{
    // Compared as Latin-1, so codes must stay plain ASCII.
    const char *code;
    // Read as UTF-8, which the Chinese texts need.
    const char *text;
};

// Compares whole codes in the order of the table, so "1" does not match the entry "10". The code
// must come in without blanks; a code that is not in the table gives an empty text.
QString textOfCode(const QString &code, std::initializer_list<CodeText> map)
{
    for (const CodeText &entry : map) {
        if (code == QLatin1String(entry.code))
            return QString::fromUtf8(entry.text);
    }
    return {};
}

// Codes 1 to 6 are ways an asset comes in, 7 to 12 ways it goes out.
const std::initializer_list<CodeText> FixedMethods = {
    {"1", "购入"}, {"2", "投资转入"}, {"3", "融资租入"}, {"4", "盘盈"}, {"5", "接受捐赠"}, {"6", "其它增加"},
    {"7", "出售"}, {"8", "报废"}, {"9", "毁损"}, {"10", "投资转出"}, {"11", "盘亏"}, {"12", "其它减少"},
};

} // namespace

// Blanks around the code are dropped first, because the table matches exactly: " 7 " still gives
// 出售.
QString FixedMethodText(const QString &code)
{
    return textOfCode(code.trimmed(), FixedMethods);
}

// The connection and both data sets are kept by reference or pointer, so they must outlive this
// object. The group is worked out once from the kind; without a group, only the login texts of the
// page are filled.
TBillReportVariables::TBillReportVariables(platform::db::Connection &db, const QString &kind,
                                           platform::DataSet &rows, platform::DataSet *otherHalf)
    : m_db(db), m_kind(kind), m_group(PrintGroupOfKind(kind)), m_rows(rows), m_otherHalf(otherHalf)
{
}

// variable() answers only names in this list, so a text inserted under another name never reaches
// a template. Names are in capitals because variable() turns the request into capitals before it
// searches.
const QStringList &TBillReportVariables::Names()
{
    static const QStringList names = {
        QStringLiteral("VOUCHERTYPE"),       QStringLiteral("TOTALNO"),          QStringLiteral("PIFAJIA"),
        QStringLiteral("LINGSHOUJIA"),       QStringLiteral("UPPERMONEY"),       QStringLiteral("PIFAJINE"),
        QStringLiteral("LINGSHOUJINE"),      QStringLiteral("ZONGJINE"),         QStringLiteral("UNITSIGN"),
        QStringLiteral("PRINTER"),           QStringLiteral("COMPANY"),          QStringLiteral("SOLVANTA"),
        QStringLiteral("SELLUNITNAME"),      QStringLiteral("SELLUNITADDRESS"),  QStringLiteral("SELLUNITPHONE"),
        QStringLiteral("SELLUNITTAXNO"),     QStringLiteral("SELLUNITBANK"),     QStringLiteral("SELLUNITACCOUNTNO"),
        QStringLiteral("SELLUNITNAMEA"),     QStringLiteral("SELLUNITADDRESSA"), QStringLiteral("SELLUNITPHONEA"),
        QStringLiteral("SELLUNITTAXNOA"),    QStringLiteral("SELLUNITBANKA"),    QStringLiteral("SELLUNITACCOUNTNOA"),
        QStringLiteral("OUTSTOREROOM"),      QStringLiteral("UNITNAME"),         QStringLiteral("DEPT"),
        QStringLiteral("LISTNO"),            QStringLiteral("SOURCENO"),         QStringLiteral("COMESTOREROOM"),
        QStringLiteral("CLERK"),             QStringLiteral("MONEYTYPE"),        QStringLiteral("WARETYPENAME"),
        QStringLiteral("STOREROOM"),         QStringLiteral("PILING"),           QStringLiteral("PLANUNIT"),
        QStringLiteral("PLANCLERK"),         QStringLiteral("INOUTNAME"),        QStringLiteral("MONEYSUM"),
        QStringLiteral("POUNDAGE"),          QStringLiteral("LISTER"),           QStringLiteral("VOUCHERNO"),
        QStringLiteral("SUBJECTNAME"),       QStringLiteral("WARENAME"),         QStringLiteral("MONEYNAME"),
        QStringLiteral("STOREROOMNAME"),     QStringLiteral("CHECKER"),          QStringLiteral("BIGMONEY"),
        QStringLiteral("USESTATE"),          QStringLiteral("DEPMETHOD"),        QStringLiteral("FIXEDMETHOD"),
        QStringLiteral("FIELDNAME"),         QStringLiteral("FIELDDATA"),
    };
    return names;
}

// Must run before the first page and row, since both rely on the state cleared and counted here.
void TBillReportVariables::beginDocument()
{
    m_texts.clear();
    m_rowDocPre.clear();
    // The index of the other half is dropped so that it is built again from the rows that half
    // holds for this print.
    m_otherHalfRowOfBill.reset();
    // The lines of each bill, counted before the engine starts on the rows.
    m_linesOfBill.clear();
    // Document groups are left out, so their bills have no count in m_linesOfBill.
    if (m_rows.isActive() && m_group && !IsDocumentGroup(*m_group)) {
        for (int row = 0; row < m_rows.recordCount(); ++row) {
            // Counting moves the cursor of the printed rows and leaves it on the last one, which
            // is why it cannot wait until a page asks for the count. Lines of 3/125, 3/125 and
            // 3/126 give the counts 2 and 1, since a new key starts from zero.
            m_rows.moveTo(row);
            ++m_linesOfBill[billKey(m_rows.value(QStringLiteral("UnitSign")), m_rows.value(QStringLiteral("ListNo")))];
        }
    }
    // The handler is optional, and calling an empty std::function would throw.
    if (onBeginDocument)
        onBeginDocument();
}

// The texts are not cleared here, so text() still gives those of the last row and page after the
// print.
void TBillReportVariables::endDocument()
{
    if (onEndDocument)
        onEndDocument();
}

// A column that the rows do not have and a column that is null both give an empty text. This lets
// the fill methods ask for columns that only some bill kinds carry.
QString TBillReportVariables::field(const char *name) const
{
    const platform::Field *f = m_rows.findField(QLatin1String(name));
    if (!f || f->isNull())
        return {};
    return f->value().toString();
}

// Table and column names become part of the SQL, so callers pass fixed names; only the key is
// bound as a parameter.
QString TBillReportVariables::lookup(const QString &nameColumn, const QString &table, const QString &keyColumn,
                                     const QVariant &key) const
{
    // An empty code skips the query and gives an empty name, so callers can pass a field without
    // testing it.
    if (key.isNull() || key.toString().isEmpty())
        return {};
    QString result;
    // The result starts empty and stays so if the query writes nothing, which makes an unknown
    // code print as blank.
    QueryFieldValue(m_db, nameColumn, table, keyColumn + QStringLiteral(" = ?"), result, {key});
    return result;
}

// The shop is looked up by number, so the field is passed as an integer. A null shop is caught
// first, which keeps it from being looked up as a number.
QString TBillReportVariables::shopName() const
{
    const platform::Field *f = m_rows.findField(QStringLiteral("UnitSign"));
    if (!f || f->isNull())
        return {};
    return lookup(QStringLiteral("FullName"), QStringLiteral("EnterpriseShop"), QStringLiteral("EnterpriseID"),
                  f->asInteger());
}

QString TBillReportVariables::corpName(const QString &code) const
{
    return lookup(QStringLiteral("CorpName"), QStringLiteral("CorpFile"), QStringLiteral("CorpCode"), code);
}

QString TBillReportVariables::storeRoomName(const QString &code) const
{
    return lookup(QStringLiteral("StoreRoomName"), QStringLiteral("StoreRoomFile"), QStringLiteral("StoreRoomCode"),
                  code);
}

QString TBillReportVariables::personName(const QString &code) const
{
    return lookup(QStringLiteral("PersonnelName"), QStringLiteral("PersonnelFile"), QStringLiteral("PersonnelCode"),
                  code);
}

// Needs the cursor on the printed row. The prefix is stored before the number is built because
// LISTNO starts with it and rowDocPre() hands it out later: prefix "AB" with number 125 gives
// "AB0000000125".
void TBillReportVariables::setListNo()
{
    m_texts.insert(QStringLiteral("UNITSIGN"), shopName());
    m_rowDocPre = field("ListDocPre");
    m_texts.insert(QStringLiteral("LISTNO"), m_rowDocPre + padded(field("ListNo")));
}

// Fetches the partner's six texts in one query instead of six lookups. When there is no code or no
// matching partner, nothing is inserted; fillRow has already removed these names, so they read as
// empty.
void TBillReportVariables::setPartner()
{
    const QString code = field("Unit");
    if (code.isEmpty())
        return;
    // The values are read below by position, so the order of these columns and the indexes 0 to 5
    // must change together.
    const platform::db::Rows rows =
        QuerySelect(m_db, QStringLiteral("CorpName,Address,Tel,Bank,Accounts,TaxNo"), QStringLiteral("CorpFile"),
                    QStringLiteral("CorpCode = ?"), {code});
    if (rows.empty())
        return;
    const QSqlRecord &r = rows.front();
    m_texts.insert(QStringLiteral("SELLUNITNAMEA"), r.value(0).toString());
    m_texts.insert(QStringLiteral("SELLUNITADDRESSA"), r.value(1).toString());
    m_texts.insert(QStringLiteral("SELLUNITPHONEA"), r.value(2).toString());
    m_texts.insert(QStringLiteral("SELLUNITBANKA"), r.value(3).toString());
    m_texts.insert(QStringLiteral("SELLUNITACCOUNTNOA"), r.value(4).toString());
    m_texts.insert(QStringLiteral("SELLUNITTAXNOA"), r.value(5).toString());
}

void TBillReportVariables::fillRow()
{
    // The row's texts replace those of the row before; the page's stay.
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        // The iterator moves on by itself only when the entry stays; erase already returns the
        // next one, and the erased iterator may not be used again.
        if (PageNames.contains(it.key()))
            ++it;
        else
            it = m_texts.erase(it);
    }
    m_rowDocPre.clear();
    // Leaving here after the clearing means that an empty or closed row set shows blanks, not the
    // texts of an earlier row.
    if (!m_group || !m_rows.isActive() || m_rows.isEmpty())
        return;
    // Split bills, vouchers and cards have columns of their own and fill all their row texts
    // themselves, so they must leave before setListNo reads the common bill columns.
    if (*m_group == PrintGroup::SplitAssembly)
        return fillJoinedRow();
    if (*m_group == PrintGroup::Vouchers)
        return fillVoucherRow();
    if (*m_group == PrintGroup::FixedCards)
        return fillCardRow();
    const PrintGroup group = *m_group;
    setListNo();
    // Plans name their columns differently: CLERK comes from PlanClerk while PLANCLERK comes from
    // Clerk, so text and column cannot be paired by name. WareType is looked up as a ware code.
    if (group == PrintGroup::Plans) {
        m_texts.insert(QStringLiteral("DEPT"), lookup(QStringLiteral("DeptName"), QStringLiteral("DeptFile"),
                                                      QStringLiteral("DeptCode"), field("PlanDept")));
        m_texts.insert(QStringLiteral("CLERK"), personName(field("PlanClerk")));
        m_texts.insert(QStringLiteral("WARETYPENAME"), lookup(QStringLiteral("WareName"), QStringLiteral("WareFile"),
                                                              QStringLiteral("WareCode"), field("WareType")));
        m_texts.insert(QStringLiteral("PLANCLERK"), personName(field("Clerk")));
        m_texts.insert(QStringLiteral("PLANUNIT"), corpName(field("PlanUnit")));
        return;
    }
    // A bill without a source gets ten zeros here; the last step of this method blanks them.
    m_texts.insert(QStringLiteral("SOURCENO"), padded(field("SourceNo")));
    m_texts.insert(QStringLiteral("UNITNAME"), corpName(field("Unit")));
    m_texts.insert(QStringLiteral("DEPT"), lookup(QStringLiteral("DeptName"), QStringLiteral("DeptFile"),
                                                  QStringLiteral("DeptCode"), field("Dept")));
    m_texts.insert(QStringLiteral("CLERK"), personName(field("Clerk")));
    if (group != PrintGroup::StockMovements)
        m_texts.insert(QStringLiteral("MONEYTYPE"), lookup(QStringLiteral("MoneyName"), QStringLiteral("MoneyFile"),
                                                           QStringLiteral("MoneyCode"), field("MoneyType")));
    // These bills have one store room column, so the same name is put under both variables and a
    // template can use either.
    if (group == PrintGroup::Sales || group == PrintGroup::Purchases) {
        const QString room = storeRoomName(field("StorageCode"));
        m_texts.insert(QStringLiteral("OUTSTOREROOM"), room);
        m_texts.insert(QStringLiteral("COMESTOREROOM"), room);
    } else if (group == PrintGroup::StockMovements) {
        // A movement has two rooms, one that gives and one that receives, each with its own
        // column.
        m_texts.insert(QStringLiteral("OUTSTOREROOM"), storeRoomName(field("OutStorageCode")));
        m_texts.insert(QStringLiteral("COMESTOREROOM"), storeRoomName(field("ComeStorageCode")));
    } else if (group == PrintGroup::Consignment) {
        m_texts.insert(QStringLiteral("STOREROOM"), storeRoomName(field("StorageCode")));
    }
    if (group == PrintGroup::Sales || group == PrintGroup::Purchases || group == PrintGroup::Orders)
        // PLSign holds the source's kind code; the prefix may differ from it.
        m_texts.insert(QStringLiteral("PILING"), lookup(QStringLiteral("DocType"), QStringLiteral("DocSet"),
                                                        QStringLiteral("ListType"), field("PLSign"))
                                                     .trimmed());
    if (group == PrintGroup::Sales || group == PrintGroup::Purchases || group == PrintGroup::Consignment
        || group == PrintGroup::Orders)
        setPartner();
    if (group == PrintGroup::Sales) {
        // The quantity is taken as a number for the two amounts below. Prices come from the ware
        // file, not from the bill line, so they are the prices at the time of printing.
        const double numb = m_rows.fieldByName(QStringLiteral("Numb")).asFloat();
        const QString ware = field("WareCode");
        const QString trade = lookup(QStringLiteral("TradePrice"), QStringLiteral("WareFile"),
                                     QStringLiteral("WareCode"), ware);
        const QString retail = lookup(QStringLiteral("RetailPrice"), QStringLiteral("WareFile"),
                                      QStringLiteral("WareCode"), ware);
        // Only the printed price goes through numberText; the amounts below are worked out from
        // the looked-up text. A price of 2.5 and a quantity of 4 give an amount of 10.
        m_texts.insert(QStringLiteral("PIFAJIA"), numberText(trade));
        m_texts.insert(QStringLiteral("LINGSHOUJIA"), numberText(retail));
        // A ware without a price prints no amount rather than stopping the print.
        if (!trade.isEmpty())
            m_texts.insert(QStringLiteral("PIFAJINE"), GeneralNumberText(trade.toDouble() * numb));
        if (!retail.isEmpty())
            m_texts.insert(QStringLiteral("LINGSHOUJINE"), GeneralNumberText(retail.toDouble() * numb));
        QString upper;
        // The amount in capitals is that of this line, not the total of the bill.
        MoneyToChineseUpper(upper, Currency::fromVariant(m_rows.value(QStringLiteral("AgioMoney"))));
        m_texts.insert(QStringLiteral("UPPERMONEY"), upper);
    }
    // Stands at the end so that it covers each group that got a SOURCENO above.
    if (m_texts.value(QStringLiteral("SOURCENO")) == QLatin1String("0000000000"))
        m_texts.insert(QStringLiteral("SOURCENO"), QString());
}

// The first row of the other half that belongs to the printed row's bill;
// -1 when there is none. The other half is not being printed meanwhile, so
// moving through it disturbs nothing.
int TBillReportVariables::otherHalfRow()
{
    // Without an open second data set there is no other half, and callers get -1 just as for a
    // bill that is not found.
    if (!m_otherHalf || !m_otherHalf->isActive())
        return -1;
    // The index is built on the first call of a print and kept until beginDocument resets it, so
    // the whole other half is walked once and not for each printed row.
    if (!m_otherHalfRowOfBill) {
        m_otherHalfRowOfBill.emplace();
        for (int row = 0; row < m_otherHalf->recordCount(); ++row) {
            m_otherHalf->moveTo(row);
            const QString key = billKey(m_otherHalf->value(QStringLiteral("UnitSign")),
                                        m_otherHalf->value(QStringLiteral("ListNo")));
            // Later lines of a bill must not replace its first: rows 3/7, 3/7, 3/8 give 3/7 the
            // row 0 and 3/8 the row 2.
            if (!m_otherHalfRowOfBill->contains(key))
                m_otherHalfRowOfBill->insert(key, row);
        }
    }
    const QString key = billKey(m_rows.value(QStringLiteral("UnitSign")), m_rows.value(QStringLiteral("ListNo")));
    return m_otherHalfRowOfBill->value(key, -1);
}

// Split and assembly bills: the head's texts come from the bill's first
// half, the store rooms from the half that moves them, both of the same
// bill whichever half is being printed.
void TBillReportVariables::fillJoinedRow()
{
    // A list type that ends in A marks the first half; any other ending counts as the second.
    const bool printingFirstHalf = m_rows.value(QStringLiteral("ListType")).toString().endsWith(QLatin1Char('A'));
    platform::DataSet *other = m_otherHalf;
    const int otherRow = otherHalfRow();
    // Moves to the bill's row on each call, so the reading does not depend on where otherHalfRow
    // left the cursor. Without a matching row, the texts of that half stay empty.
    auto otherValue = [&](const char *name) -> QString {
        if (!other || otherRow < 0)
            return {};
        other->moveTo(otherRow);
        const platform::Field *f = other->findField(QLatin1String(name));
        return f && !f->isNull() ? f->value().toString() : QString();
    };
    // These two helpers hide which half is being printed: when it is the first, its values come
    // from the printed rows and those of the second from the other set, and the reverse otherwise.
    auto firstHalfValue = [&](const char *name) { return printingFirstHalf ? field(name) : otherValue(name); };
    auto secondHalfValue = [&](const char *name) { return printingFirstHalf ? otherValue(name) : field(name); };

    // An empty shop is tested before toInt, which would turn it into 0 and look up shop number 0.
    const QString firstHalfShop = firstHalfValue("UnitSign");
    m_texts.insert(QStringLiteral("UNITSIGN"),
                   firstHalfShop.isEmpty() ? QString()
                                           : lookup(QStringLiteral("FullName"), QStringLiteral("EnterpriseShop"),
                                                    QStringLiteral("EnterpriseID"), firstHalfShop.toInt()));
    m_rowDocPre = firstHalfValue("ListDocPre");
    m_texts.insert(QStringLiteral("LISTNO"), m_rowDocPre + padded(firstHalfValue("ListNo")));
    m_texts.insert(QStringLiteral("DEPT"), lookup(QStringLiteral("DeptName"), QStringLiteral("DeptFile"),
                                                  QStringLiteral("DeptCode"), firstHalfValue("Dept")));
    m_texts.insert(QStringLiteral("CLERK"), personName(firstHalfValue("Clerk")));
    // In a split the first half sends goods out and the second takes them in; for the other kind
    // the roles are swapped, so each room is read from the half that moves it.
    const bool split = m_kind == QLatin1String("SPCFD");
    m_texts.insert(QStringLiteral("OUTSTOREROOM"),
                   storeRoomName(split ? firstHalfValue("OutStorageCode") : secondHalfValue("OutStorageCode")));
    m_texts.insert(QStringLiteral("COMESTOREROOM"),
                   storeRoomName(split ? secondHalfValue("ComeStorageCode") : firstHalfValue("ComeStorageCode")));
    // LISTER belongs to the page, yet it is set here because fillPage calls this method too. The
    // field is printed as stored, without a lookup.
    m_texts.insert(QStringLiteral("LISTER"), firstHalfValue("Lister"));
}

void TBillReportVariables::fillVoucherRow()
{
    // The raw number is kept for the sum below, since the padded form is only for printing.
    const QString voucherNo = field("VoucherNo");
    m_texts.insert(QStringLiteral("VOUCHERNO"), padded(voucherNo));
    m_texts.insert(QStringLiteral("VOUCHERTYPE"), lookup(QStringLiteral("VTypeName"), QStringLiteral("VoucherTypeFile"),
                                                         QStringLiteral("VTypeCode"), field("VoucherTypeCode")));
    m_texts.insert(QStringLiteral("SUBJECTNAME"), lookup(QStringLiteral("SubjectName"), QStringLiteral("SubjectFile"),
                                                         QStringLiteral("SubjectCode"), field("SubjectCode")));
    m_texts.insert(QStringLiteral("DEPT"), lookup(QStringLiteral("DeptName"), QStringLiteral("DeptFile"),
                                                  QStringLiteral("DeptCode"), field("DeptCode")));
    m_texts.insert(QStringLiteral("CLERK"), personName(field("PersonnelCode")));
    m_texts.insert(QStringLiteral("UNITNAME"), corpName(field("CorpCode")));
    m_texts.insert(QStringLiteral("WARENAME"), lookup(QStringLiteral("WareName"), QStringLiteral("WareFile"),
                                                      QStringLiteral("WareCode"), field("WareCode")));
    // INOUTNAME is one of the page names that fillRow does not clear. It is inserted for each row
    // even when empty, so the name from the row before cannot remain.
    m_texts.insert(QStringLiteral("INOUTNAME"), lookup(QStringLiteral("InOutName"), QStringLiteral("InOutFile"),
                                                       QStringLiteral("InOutCode"), field("InOutCode")));
    m_texts.insert(QStringLiteral("MONEYNAME"), lookup(QStringLiteral("MoneyName"), QStringLiteral("MoneyFile"),
                                                       QStringLiteral("MoneyCode"), field("MoneyCode")));
    m_texts.insert(QStringLiteral("STOREROOMNAME"), storeRoomName(field("StoreRoomCode")));
    const QString listNo = padded(field("ListNo"));
    // A voucher line that comes from no bill prints a blank, not ten zeros.
    m_texts.insert(QStringLiteral("LISTNO"), listNo == QLatin1String("0000000000") ? QString() : listNo);
    m_texts.insert(QStringLiteral("LISTER"), personName(field("Lister")));
    // The voucher's total is its debit side, which its credit side balances.
    Currency total;
    // The sum is read from the table and not from the printed rows, so it covers the whole voucher
    // even if only some lines are printed. Debits of 300 and 200 give 500 on each row of that
    // voucher. COALESCE turns a voucher with no lines into 0, and an empty number skips the query.
    if (!voucherNo.isEmpty())
        total = Currency::fromVariant(m_db.scalar(
            QStringLiteral("SELECT COALESCE(SUM(DebitMoney), 0) FROM Voucher WHERE VoucherNo = ?"), {voucherNo.toInt()}));
    QString capitals;
    MoneyToChineseUpper(capitals, total);
    m_texts.insert(QStringLiteral("BIGMONEY"), capitals);
}

void TBillReportVariables::fillCardRow()
{
    // Codes are trimmed before the match, and an unknown state prints as blank.
    m_texts.insert(QStringLiteral("USESTATE"), textOfCode(field("State").trimmed(), {{"1", "使用中"}, {"2", "未使用"},
                                                                                   {"3", "不需用"}, {"4", "租出"}}));
    const QString method = field("DepMethod").trimmed();
    m_texts.insert(QStringLiteral("DEPMETHOD"),
                   textOfCode(method, {{"1", "不计提折旧"}, {"2", "平均年限法"}, {"3", "工作量法"},
                                       {"4", "双倍余额递减法"}, {"5", "年数总和法"}}));
    // The depreciation method decides what the card's free field shows. Method 3 prints the label
    // of the work unit with its value, method 1 the same label with no value, methods 2, 4 and 5
    // the start date, and any other method leaves both empty.
    const bool byWork = method == QLatin1String("1") || method == QLatin1String("3");
    const bool byDate = method == QLatin1String("2") || method == QLatin1String("4") || method == QLatin1String("5");
    m_texts.insert(QStringLiteral("FIELDNAME"), byWork ? QStringLiteral("工作量计量单位")
                                                : byDate ? QStringLiteral("开始使用日期")
                                                         : QString());
    // Ten characters keep the date and drop a time behind it: "2004-05-01 00:00:00" becomes
    // "2004-05-01".
    m_texts.insert(QStringLiteral("FIELDDATA"), method == QLatin1String("3") ? field("WorkUnit")
                                                : byDate                     ? field("BeginDate").left(10)
                                                                             : QString());
    m_texts.insert(QStringLiteral("FIXEDMETHOD"), FixedMethodText(field("FixedMethodID")));
}

// Fills the names that hold for a whole page, reading the row on which the cursor stands when the
// page starts.
void TBillReportVariables::fillPage()
{
    // Not all groups set all page names, so they are removed first; otherwise a text of the page
    // before would show again. The row's texts are left alone.
    for (const QString &name : PageNames)
        m_texts.remove(name);
    // The login texts need no rows, so they are set before the test below and print even on an
    // empty report.
    m_texts.insert(QStringLiteral("PRINTER"), CurrentUserName);
    m_texts.insert(QStringLiteral("COMPANY"), ShopFullName);
    m_texts.insert(QStringLiteral("SOLVANTA"), QStringLiteral("帐套名称：") + AccountSetName);
    m_texts.insert(QStringLiteral("SELLUNITNAME"), ShopFullName);
    m_texts.insert(QStringLiteral("SELLUNITADDRESS"), ShopAddress);
    m_texts.insert(QStringLiteral("SELLUNITPHONE"), ShopPhone);
    m_texts.insert(QStringLiteral("SELLUNITTAXNO"), ShopTaxNumber);
    m_texts.insert(QStringLiteral("SELLUNITACCOUNTNO"), ShopAccountNumber);
    m_texts.insert(QStringLiteral("SELLUNITBANK"), ShopBank);
    if (!m_group || !m_rows.isActive() || m_rows.isEmpty())
        return;
    const PrintGroup group = *m_group;
    // The head texts of a split bill depend on both halves, so the row method is used for the page
    // as well.
    if (group == PrintGroup::SplitAssembly) {
        fillJoinedRow();
        return;
    }
    if (group == PrintGroup::Vouchers) {
        // A voucher stores its lister as a personnel code that needs a lookup; the other bills
        // print the field as it stands.
        m_texts.insert(QStringLiteral("LISTER"), personName(field("Lister")));
        return;
    }
    if (group == PrintGroup::FixedCards)
        return;
    // Only these groups have a payment method and a paid sum; for the others both variables stay
    // empty.
    const bool payments = group == PrintGroup::Purchases || group == PrintGroup::Sales
                       || group == PrintGroup::Consignment || group == PrintGroup::IncomeExpense;
    if (payments) {
        const QString code = field("InOutCode");
        if (!code.isEmpty()) {
            QString name;
            // The file is narrowed by type as well as by code, which lookup() cannot do with its
            // single key. A code with no match gives an empty name.
            QueryFieldValue(m_db, QStringLiteral("InOutName"), QStringLiteral("InOutFile"),
                            QStringLiteral("InOutCode = ? AND InOutType = 'InOutMode'"), name, {code});
            m_texts.insert(QStringLiteral("INOUTNAME"), name);
        }
        m_texts.insert(QStringLiteral("MONEYSUM"), numberText(m_rows.value(QStringLiteral("MoneySum"))));
    }
    if (group == PrintGroup::Purchases || group == PrintGroup::Consignment)
        m_texts.insert(QStringLiteral("POUNDAGE"), numberText(m_rows.value(QStringLiteral("Poundage"))));
    m_texts.insert(QStringLiteral("LISTER"), field("Lister"));
    if (group == PrintGroup::Sales) {
        // The count was made in beginDocument under the same key. A bill that was not counted
        // gives 0.
        const QString key = billKey(m_rows.value(QStringLiteral("UnitSign")), m_rows.value(QStringLiteral("ListNo")));
        m_texts.insert(QStringLiteral("TOTALNO"), QString::number(m_linesOfBill.value(key)));
    }
}

// The page number is not needed, as the texts depend only on the login state and the current row.
void TBillReportVariables::pageStarted(int)
{
    fillPage();
}

// The first row and the following ones are treated alike, whatever source they come from. The
// cursor must already be on the new row.
void TBillReportVariables::firstRow(const QString &)
{
    fillRow();
}

void TBillReportVariables::nextRow(const QString &)
{
    fillRow();
}

// No value tells the engine that the name is not known here, while a known name without a text
// answers with an empty string.
std::optional<QVariant> TBillReportVariables::variable(const QString &name)
{
    const QString upper = name.toUpper();
    if (!Names().contains(upper))
        return std::nullopt;
    return QVariant(m_texts.value(upper));
}

// Handles one format name in any case. Another name, or a value that is not a number, gives no
// result, so the caller cannot tell these two apart.
std::optional<QString> TBillReportVariables::customFormat(const QString &name, const platform::report::Value &value)
{
    if (name.compare(QLatin1String("capitals"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    try {
        QString text;
        MoneyToChineseUpper(text, value.toNumber());
        return text;
    } catch (const platform::ConvertError &) {
        return std::nullopt;
    }
}
