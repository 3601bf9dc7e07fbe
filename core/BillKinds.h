#pragma once

// The bill kinds of the system: code, Chinese name, bill table, DocSet
// counter and stock effect, and the texts that show kind codes in lists.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// How a kind moves goods when it is posted into the stock ledger.
enum class StockEffect {
    None,      // plans, orders, money bills, conversions, settlements, requisitions
    In,        // into the line's receiving room
    Out,       // out of the line's issuing room
    OutThenIn  // transfers and cost adjustments: out of one room, then into the other
};

// What amount an incoming or outgoing line moves.
enum class StockAmount {
    None,
    // PaymentForGoods - AgioSum (purchases and consignment in): the goods
    // without the tax a bill carries apart, which is recovered, not stocked,
    // and net of their discount.
    GoodsLessAgio,
    Payment,         // PaymentAndTax (movement bills)
    Cost             // the line's Cost (sales, returns, outgoing movements)
};

struct BillKind
{
    QString code;        // ListType as stored; "SPCFD" and "SPZZD" store their halves as code + "A" / "B"
    QString name;        // the Chinese name; empty for the kinds only bill lists name
    QString table;       // bill table
    int docSetId = 0;    // DocSet counter row
    QString listName;    // the name the bill lists show (also for the kinds without a name)
};

// Every kind in DocSet order (56 kinds).
const std::vector<BillKind> &BillKinds();
// The standard filters wherever a bill is offered as a source or printed as
// formal: no draft, and not part of a red-letter reversal.
inline const QString FormalBillsFilter = QStringLiteral("(Sign IS NULL OR Sign NOT LIKE '%D%')");
inline const QString NotReversedFilter = QStringLiteral("(RedNo = 0 OR RedNo IS NULL)");

// The kind of a stored code; the halves "SPCFDA" ... "SPZZDB" give their bill's kind.
const BillKind *FindBillKind(const QString &code);

// The Chinese name of a stored kind code; empty for any other code, the
// list-only kinds and the bill codes "SPCFD" and "SPZZD" included.
QString BillTypeName(const QString &code);

// Stock effect of a stored kind code (halves included).
StockEffect StockEffectOfKind(const QString &code);
// Amount moved in and out by a kind.
StockAmount InAmountOfKind(const QString &code);
StockAmount OutAmountOfKind(const QString &code);
// Outgoing kinds whose lines of an individually costed ware draw from a parcel.
bool DrawsFromParcel(const QString &code);
// The tables whose posted lines take ids from TBLpm.
bool IsStockTable(const QString &table);
// The canonical spelling of a stock table name ("stockfade" -> "StockFade");
// empty when the name is none of the four.
QString StockTableName(const QString &table);

// The ten bill-line datasets of the data module, one per bill table and two
// for the halves of split and assembly bills.
enum class BillLines { Indent, SellFade, StockFade, Trust, BorrowLoan, JoinA, JoinB, Plan, Getpayment, IncomeCost };
QString BillLinesTable(BillLines lines);
// The datasets whose posted lines move stock and take line ids.
bool IsStockLines(BillLines lines);

// Get-text events of the data module that name kind codes. displayText is
// false when the field is asked for its edit text, which stays empty.
QString QryBillFindListTypeGetText(const QString &code, bool displayText);
QString QryStorageListListTypeGetText(const QString &code, bool displayText);

// Get-text events of the data module that show bill numbers, fixed codes,
// flags, looked-up names, quantities and prices. Each answers the display
// text, or with displayText false the edit text.
QString QryBillFindListNoGetText(const QVariant &number, bool displayText);
QString QryStorageListListNoGetText(const QVariant &number, bool displayText);
QString QryShowCollectListNoGetText(const QVariant &number, bool displayText);
QString QryRetailFindOrderNameGetText(const QVariant &orderName, const QString &prefix, bool displayText);

QString QrySubjectKindGetText(const QVariant &code, bool displayText);
QString QrySubjectPropertiyGetText(const QVariant &code, bool displayText);
QString QrySubjectDirectionFlagGetText(const QVariant &code, bool displayText);
QString QryWarePriceMethodGetText(const QVariant &code, bool displayText);
QString QryTracePeriodNumberGetText(const QVariant &code, bool displayText);
QString QryInOutModeKindGetText(const QVariant &code, bool displayText);
QString TblFixedMethFixedMethodTypeGetText(const QVariant &code, bool displayText);
QString QryVoucherTypeVTypePropertyGetText(const QVariant &code, bool displayText);

QString QryPersonnelSexGetText(const QVariant &flag, bool displayText);
QString QryCorpDealerFlagGetText(const QVariant &flag, bool displayText);
QString QryGSPHealthExamSexGetText(const QVariant &code, bool displayText);
QString QryRetailFindPreFixGetText(const QVariant &prefix, bool displayText);

// Names looked up by code (the store room of a split or assembly line, the
// plan's partner and clerk, a partner); the edit text is the code.
QString StoreRoomNameGetText(platform::db::Connection &db, const QVariant &code, bool displayText);
QString CorpNameGetText(platform::db::Connection &db, const QVariant &code, bool displayText);
QString PersonnelNameGetText(platform::db::Connection &db, const QVariant &code, bool displayText);

// Prices and amounts of the bill lines: empty for 0, else the currency
// symbol and the money decimals; the edit text is the stored value.
QString LinePriceGetText(const QVariant &value, bool displayText);
// Retail order prices: the same text for display and editing.
QString QryPosOrderItemsPriceGetText(const QVariant &value, bool displayText);
// Stock list quantities and money: empty for 0 on display, else the
// quantity or money decimals.
QString QryStorageListaComeNumbGetText(const QVariant &value, bool displayText);
QString QryStorageListaComePriceGetText(const QVariant &value, bool displayText);
// Cash and bank limits: empty on display when both limits of the row are 0.
QString QryCashBankWarnMaxMoneyGetText(const QVariant &value, const QVariant &maxMoney, const QVariant &minMoney,
                                       bool displayText);
