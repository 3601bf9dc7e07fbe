#pragma once

// The asset cards: their numbers, the checks and the save of the card
// window, reductions and their undoing.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace wages {

// "使用中", "未使用", "不需用", "租出" for State '1'..'4'.
const QStringList &CardStateNames();
QString CardStateCode(const QString &name);

// The year's next card number: the year followed by the six digits after
// the highest number of that year ("000001" for its first card).
QString NextFixedCardNo(platform::db::Connection &db, const QString &year);

// The texts of the card window, as typed.
struct FixedCardInput
{
    QString cardCode;
    QString fixedCode;
    QString style;
    QString madeIn;
    QString remark;
    QString stateText;
    QString increaseMethod;
    QString fDate;
    QString deptCode;
    QString subjectCode;
    QString moneyCode;
    QString rate;
    QString amount; // 原币
    QString stanMoney; // 本位币
    QString deprection;
    QString netValue;
    QString methodText;
    QString useAge;
    QString totalWork;
    QString workUnit;
    QString beginDate;
    QString netWorth;
    QString clearCost;
    QString netWorthRate;
    bool voucher = false;
};

enum class CardPage { Basic, Depreciation };
enum class CardField {
    FixedCode,
    State,
    IncreaseMethod,
    Dept,
    Subject,
    Currency,
    StanMoney,
    Method,
    UseAge,
    BeginDate,
    TotalWork,
    NetWorth
};

struct CardRefusal
{
    QString message;
    CardPage page;
    CardField field;
};

// The checks of a save in their order; nullopt when the card may be saved.
std::optional<CardRefusal> ValidateFixedCard(platform::db::Connection &db, const FixedCardInput &card);

// The FixedMethod row of that name (0 when there is none).
int FixedMethodIdByName(platform::db::Connection &db, const QString &name);

// How a card is saved: added (modes 0 and 4, opening when opening is set)
// or written again (modes 5 and 6).
struct CardSave
{
    bool adding = true;
    bool opening = false;
    QString cardYear;
    int period = 0;
    QString operatorCode;
};

// Checks and writes the card in one transaction. A new card whose number
// another workstation took meanwhile gets the year's next free number.
// Returns the number saved, or the refusal.
struct CardSaveResult
{
    QString savedCode;
    std::optional<CardRefusal> refusal;
};
CardSaveResult SaveFixedCard(platform::db::Connection &db, const FixedCardInput &card, const CardSave &how);

// Whether a card has a period with depreciation: it can no longer change.
bool FixedCardDepreciated(platform::db::Connection &db, const QString &cardCode);

// The checks of a reduction in their order; nullopt when it may be done.
std::optional<QString> ValidateReduction(
    const QString &cardCode, const QString &decreaseMethod, const QString &cutDate, const QString &fDate);
void ReduceFixedCard(
    platform::db::Connection &db, const QString &cardCode, const QString &decreaseMethod, const QString &cutDate);

// Puts a reduced card back in service; false, changing nothing, when any
// card was depreciated in a period after the reduction month.
bool RestoreReduction(platform::db::Connection &db, const QString &cardCode);
// The card then shows in no list.
void DeleteReduction(platform::db::Connection &db, const QString &cardCode);

} // namespace wages
