#include "wages/FixedCards.h"

#include "wages/Depreciation.h"

#include "platform/money/Currency.h"

using platform::Currency;
using platform::db::Connection;

namespace wages {

namespace {

// Key of the lock that keeps two workstations numbering one year apart.
constexpr int CardNumberLockKey = 7151904;

bool yearsShown(const QString &methodCode)
{
    return methodCode == QLatin1String("2") || methodCode == QLatin1String("4") || methodCode == QLatin1String("5");
}

Currency moneyOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    try {
        return Currency::fromString(t);
    } catch (const std::exception &) {
        return {};
    }
}

double numberOf(const QString &text)
{
    return text.trimmed().remove(QLatin1Char(',')).toDouble();
}

CardRefusal refusal(const char *text, CardPage page, CardField field)
{
    return { QString::fromUtf8(text), page, field };
}

} // namespace

const QStringList &CardStateNames()
{
    static const QStringList names { QStringLiteral("使用中"), QStringLiteral("未使用"), QStringLiteral("不需用"),
        QStringLiteral("租出") };
    return names;
}

QString CardStateCode(const QString &name)
{
    const int at = CardStateNames().indexOf(name.trimmed());
    return at < 0 ? QString() : QString::number(at + 1);
}

QString NextFixedCardNo(Connection &db, const QString &year)
{
    const QVariant highest
        = db.scalar(QStringLiteral("SELECT MAX(FixedCardCode) FROM FixedCard WHERE FCardYear = ?"), { year });
    if (highest.isNull() || highest.toString().trimmed().isEmpty())
        return year + QStringLiteral("000001");
    const QString next = QString::number(highest.toString().trimmed().toLongLong() + 1);
    return year + next.mid(4, 6);
}

int FixedMethodIdByName(Connection &db, const QString &name)
{
    return db
        .scalar(QStringLiteral("SELECT FixedMethodID FROM FixedMethod WHERE FixedMethodName = ? "
                               "ORDER BY FixedMethodID"),
            { name.trimmed() })
        .toInt();
}

std::optional<CardRefusal> ValidateFixedCard(Connection &db, const FixedCardInput &card)
{
    using P = CardPage;
    using F = CardField;
    if (card.fixedCode.trimmed().isEmpty())
        return refusal("请您选择固资编码！", P::Basic, F::FixedCode);
    if (CardStateCode(card.stateText).isEmpty())
        return refusal("请您选择使用状态！", P::Basic, F::State);
    if (card.increaseMethod.trimmed().isEmpty()
        || !db.exists(QStringLiteral("SELECT 1 FROM FixedMethod WHERE FixedMethodName = ? AND FixedMethodType = '1'"),
            { card.increaseMethod.trimmed() }))
        return refusal("请您选择增加方式！", P::Basic, F::IncreaseMethod);
    if (card.deptCode.trimmed().isEmpty())
        return refusal("请您选择使用部门！", P::Basic, F::Dept);
    if (card.subjectCode.trimmed().isEmpty())
        return refusal("请您选择折旧费用科目！", P::Basic, F::Subject);
    if (card.rate.trimmed().isEmpty())
        return refusal("请您选择币种！", P::Depreciation, F::Currency);
    if (card.stanMoney.trimmed().isEmpty())
        return refusal("请您输入本位币！", P::Depreciation, F::StanMoney);
    const QString method = DepMethodCode(card.methodText);
    if (method.isEmpty())
        return refusal("请您选择折旧方法！", P::Depreciation, F::Method);
    const int years = card.useAge.trimmed().toInt();
    if (yearsShown(method) && years == 0)
        return refusal("使用年限不许为零！", P::Depreciation, F::UseAge);
    // With one year the double-declining rate 1 - 2/N is -1, which has no powers.
    if (method == QLatin1String("4") && years < 2)
        return refusal("双倍余额递减法的使用年限不许小于2年！", P::Depreciation, F::UseAge);
    if (yearsShown(method) && card.stateText.trimmed() == CardStateNames().at(0)
        && (card.beginDate > card.fDate || card.beginDate.left(7) != card.fDate.left(7)))
        return refusal("开始使用日期不正确！", P::Depreciation, F::BeginDate);
    if (method == QLatin1String("3") && card.totalWork.trimmed().isEmpty())
        return refusal("请您输入工作量！", P::Depreciation, F::TotalWork);
    if (card.netWorth.trimmed().isEmpty())
        return refusal("请您输入预计净残值！", P::Depreciation, F::NetWorth);
    if (moneyOf(card.netWorth) > moneyOf(card.stanMoney))
        return refusal("您输入预计净残值大于本位币！", P::Depreciation, F::NetWorth);
    return std::nullopt;
}

bool FixedCardDepreciated(Connection &db, const QString &cardCode)
{
    return db.exists(QStringLiteral("SELECT 1 FROM FixedBalance b INNER JOIN FixedCard c ON c.FixedCardID = "
                                    "b.FixedCardID WHERE c.FixedCardCode = ? AND b.NowDeprection <> 0"),
        { cardCode.trimmed() });
}

CardSaveResult SaveFixedCard(Connection &db, const FixedCardInput &card, const CardSave &how)
{
    CardSaveResult result;
    result.refusal = ValidateFixedCard(db, card);
    if (result.refusal)
        return result;
    const QString method = DepMethodCode(card.methodText);
    int years = card.useAge.trimmed().toInt();
    double totalWork = 0;
    QString workUnit;
    if (method == QLatin1String("1")) {
        years = 0;
    } else if (method == QLatin1String("3")) {
        years = 0;
        totalWork = numberOf(card.totalWork);
        workUnit = card.workUnit.trimmed();
    }
    const Currency deprection = moneyOf(card.deprection);
    const Currency netValue = moneyOf(card.netValue);
    const Currency clearCost = moneyOf(card.clearCost);

    platform::db::Transaction transaction(db);
    QString code = card.cardCode.trimmed();
    if (how.adding) {
        if (db.isPostgres())
            db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"), { CardNumberLockKey, how.cardYear.toInt() });
        if (code.isEmpty() || db.exists(QStringLiteral("SELECT 1 FROM FixedCard WHERE FixedCardCode = ?"), { code }))
            code = NextFixedCardNo(db, how.cardYear);
        db.exec(QStringLiteral("INSERT INTO FixedCard (FixedCardCode, AlterType, FCardYear, Period, Init) "
                               "VALUES (?, 1, ?, ?, ?)"),
            { code, how.cardYear, how.period, how.opening ? 1 : 0 });
    } else if (FixedCardDepreciated(db, code)) {
        // A depreciated card is only looked at; the window disables its save.
        return result;
    }
    db.exec(QStringLiteral(
                "UPDATE FixedCard SET FixedCode = ?, Style = ?, MadeIn = ?, ReMark = ?, State = ?, DepMethod = ?, "
                "UseAge = ?, TotalWork = ?, ClearCost = ?, NetWorthRate = ?, Amount = ?, ExchRate = ?, StanMoney = ?, "
                "AlterDep = ?, Deprection = ?, NetWorth = ?, FDate = ?, UserID = ?, DeptCode = ?, SubjectCode = ?, "
                "MoneyCode = ?, Voucher = ?, FixedMethodID = ?, WorkUnit = ?, BeginDate = ?, CutAlterDep = ?, "
                "AddDeprection = ? WHERE FixedCardCode = ?"),
        { card.fixedCode.trimmed(), card.style.trimmed(), card.madeIn.trimmed(), card.remark.trimmed(),
            CardStateCode(card.stateText), method, years, totalWork, clearCost.toVariant(), numberOf(card.netWorthRate),
            moneyOf(card.amount).toVariant(), numberOf(card.rate), moneyOf(card.stanMoney).toVariant(),
            netValue.toVariant(), deprection.toVariant(), moneyOf(card.netWorth).toVariant(), card.fDate,
            how.operatorCode, card.deptCode.trimmed(), card.subjectCode.trimmed(), card.moneyCode.trimmed(),
            card.voucher ? 1 : 0, FixedMethodIdByName(db, card.increaseMethod), workUnit, card.beginDate,
            (netValue + clearCost).toVariant(), deprection.toVariant(), code });
    transaction.commit();
    result.savedCode = code;
    return result;
}

std::optional<QString> ValidateReduction(
    const QString &cardCode, const QString &decreaseMethod, const QString &cutDate, const QString &fDate)
{
    if (cardCode.trimmed().isEmpty())
        return QStringLiteral("请您选择卡片编号！");
    if (decreaseMethod.trimmed().isEmpty())
        return QStringLiteral("请您选择减少方式！");
    if (cutDate < fDate)
        return QStringLiteral("请您选择正确的减少日期！");
    return std::nullopt;
}

void ReduceFixedCard(Connection &db, const QString &cardCode, const QString &decreaseMethod, const QString &cutDate)
{
    db.exec(QStringLiteral("UPDATE FixedCard SET CutMethodID = ?, AlterType = 2, CUTDate = ? WHERE FixedCardCode = ?"),
        { FixedMethodIdByName(db, decreaseMethod), cutDate, cardCode.trimmed() });
}

bool RestoreReduction(Connection &db, const QString &cardCode)
{
    platform::db::Transaction transaction(db);
    const QString cut
        = db.scalar(QStringLiteral("SELECT CUTDate FROM FixedCard WHERE FixedCardCode = ?"), { cardCode.trimmed() })
              .toString()
              .trimmed();
    const int year = cut.left(4).toInt();
    const int month = cut.mid(5, 2).toInt();
    // Restoring after a later period was calculated would leave the card
    // without those months.
    if (db.exists(QStringLiteral("SELECT 1 FROM FixedBalance WHERE (FixedYear > ? OR (FixedYear = ? AND "
                                 "FixedPeriod > ?)) AND NowDeprection <> 0"),
            { year, year, month }))
        return false;
    db.exec(QStringLiteral("UPDATE FixedCard SET AlterType = 1, CUTDate = '' WHERE FixedCardCode = ?"),
        { cardCode.trimmed() });
    transaction.commit();
    return true;
}

void DeleteReduction(Connection &db, const QString &cardCode)
{
    db.exec(QStringLiteral("UPDATE FixedCard SET AlterType = 3 WHERE FixedCardCode = ?"), { cardCode.trimmed() });
}

} // namespace wages
