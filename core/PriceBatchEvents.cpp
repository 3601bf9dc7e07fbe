/*
 * Hooks handlers onto two datasets of the data module, which fill dependent fields and stop
 * incomplete rows. In the price list, a changed ware code is checked against WareFile and the
 * ware's seven prices are copied into the row. In the parcels, a new record is first written to
 * InitWareBatchFz by SQL and the dataset is then reopened on it, while a changed quantity
 * recomputes the amount. InstallPriceBatchEvents has to run before any of this takes effect. The
 * parcel handlers share the dialog's state through FrmInitWareInfo and must cope with it being
 * null.
 */
#include "core/PriceBatchEvents.h"

#include "core/LoginState.h"
#include "core/QueryHelpers.h"
#include "core/Sound.h"
#include "core/StockPostingLedger.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "platform/app/AppError.h"
#include "platform/dataset/DataSet.h"

#include <QRegularExpression>

using platform::Currency;
using platform::DataSet;
using platform::Field;
using platform::db::Connection;

IInitWareBatchWindow *FrmInitWareInfo = nullptr;

namespace {

// The order matters: ChangePriceWareCodeChange joins this list into its SELECT and assigns result
// column i to the field named at index i.
const QStringList &priceColumns()
{
    static const QStringList columns { QStringLiteral("BuyPrice"), QStringLiteral("RetailPrice"),
        QStringLiteral("TradePrice"), QStringLiteral("Price1"), QStringLiteral("Price2"), QStringLiteral("Price3"),
        QStringLiteral("Price4") };
    return columns;
}

// A ware without these prices can no longer be used on any bill, so the
// work list never takes an emptied cell of them.
const QStringList &requiredPriceColumns()
{
    static const QStringList columns { QStringLiteral("BuyPrice"), QStringLiteral("RetailPrice"),
        QStringLiteral("TradePrice") };
    return columns;
}

// Set while the ware's own prices are copied in: a ware that never had a
// price keeps it empty.
bool fillingPrices = false;

// Callers rely on abortSilently() leaving the event, so whatever has to be recorded about the
// refusal must be set before the call.
void refuse(const QString &text)
{
    PlayActionSound(5);
    ShowMsgBox(QString(), QStringLiteral("I"), text, QStringLiteral("确定"));
    platform::abortSilently();
}

// The table name is pasted into SQL text because a name cannot be bound, so just a plain
// identifier is let through. "SELECT * FROM Work1 ORDER BY ID" gives Work1; a quoted or dotted
// name, or a statement without FROM, throws DatabaseError.
QString checkedScratchName(const DataSet &prices)
{
    const QString name = TableAfterFirstFrom(prices.sql());
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw platform::DatabaseError(QStringLiteral("%1: no work table in its statement").arg(prices.name()));
    return name;
}

void ChangePriceWareCodeChange(Field &field)
{
    const QString code = field.asString();
    // An emptied code leaves the prices as they are. It also ends the handler at once should
    // clearing the field below raise the change event again.
    if (code.isEmpty())
        return;
    DataSet &prices = *field.dataSet();
    Connection &db = *prices.connection();
    const QString scratch = checkedScratchName(prices);
    QString found;
    // Accepts a detail ware that is not stopped and not yet in the scratch table, so one ware
    // cannot be entered on two rows. LookupCode hands back the code itself or an empty string.
    LookupCode(db, QStringLiteral("WareFile"), QStringLiteral("WareCode"), code,
        QStringLiteral(" And DetailFlag = 1 And StopFlag = 0 And WareCode Not In (Select WareCode From %1)")
            .arg(scratch),
        found);
    if (found.isEmpty()) {
        field.setValue(QString());
        return;
    }
    const platform::db::Rows rows = db.select(
        QStringLiteral("SELECT %1 FROM WareFile WHERE WareCode = ? AND StopFlag = 0").arg(priceColumns().join(u',')),
        { code });
    if (rows.empty())
        return;
    // Raised because setNull() on a required price would otherwise run into
    // ChangePriceRequiredPriceValidate. It must come down on the exception path too, or emptied
    // cells would be accepted from then on.
    fillingPrices = true;
    try {
        for (int i = 0; i < priceColumns().size(); ++i) {
            const QVariant stored = rows.front().value(i);
            if (stored.isNull())
                prices.fieldByName(priceColumns()[i]).setNull();
            else
                prices.fieldByName(priceColumns()[i]).setValue(Currency::fromVariant(stored));
        }
    } catch (...) {
        fillingPrices = false;
        throw;
    }
    fillingPrices = false;
}

// Only an empty cell is refused; a price of 0 passes.
void ChangePriceRequiredPriceValidate(Field &field)
{
    if (!fillingPrices && field.isNull())
        refuse(QStringLiteral("买入价、零售价和批发价不能为空！"));
}

// Drops a row whose code is blank, for instance after ChangePriceWareCodeChange rejected and
// cleared it.
void ChangePriceBeforePost(DataSet &prices)
{
    if (prices.fieldByName(QStringLiteral("WareCode")).asString().trimmed().isEmpty())
        prices.cancel();
}

// On success the dataset has already been reopened and stands in edit state on the stored row.
// When nothing was added and the dataset is still inserting, the insert is aborted so that no
// second blank row appears.
void InitWareBatchNewRecordEvent(DataSet &parcels)
{
    if (!QryInitWareBatchNewRecord(parcels) && parcels.state() == platform::DataSetState::Insert)
        platform::abortSilently();
}

// Takes the price from the same row: InitPrice 2.50 with a quantity of 4 gives InitMoney 10.00.
void InitWareBatchInitNumberChange(Field &field)
{
    DataSet &parcels = *field.dataSet();
    const Currency price = parcels.fieldByName(QStringLiteral("InitPrice")).asCurrency();
    parcels.fieldByName(QStringLiteral("InitMoney")).setValue(price.multipliedBy(field.asFloat()));
}

// Checks the rules in table order and stops at the first zero field. With UsefulLife 12 and
// InitNumber 0, the quantity message appears and the price is not looked at. The flag is cleared
// first, so it reflects the latest attempt to post.
void InitWareBatchBeforePost(DataSet &parcels)
{
    if (FrmInitWareInfo)
        FrmInitWareInfo->InitBatchCheckFailed = 0;
    struct Rule
    {
        const char *field;
        const char *message;
    };
    static const Rule rules[] = {
        { "UsefulLife", "有效期不能为零，请填写！" },
        { "InitNumber", "数量不能为零，请填写！" },
        { "InitPrice", "价格不能为零，请填写！" },
        { "InitMoney", "金额不能为零，请填写！" },
    };
    for (const Rule &rule : rules) {
        if (parcels.fieldByName(QString::fromLatin1(rule.field)).asFloat() != 0.0)
            continue;
        if (FrmInitWareInfo)
            FrmInitWareInfo->InitBatchCheckFailed = 1;
        // The messages hold Chinese text in narrow literals and need fromUtf8; the field names are
        // plain ASCII.
        refuse(QString::fromUtf8(rule.message));
    }
}

} // namespace

// Matches in any letter case and ends the name at a space, comma, semicolon or parenthesis. For
// "from (select A from B)" the first FROM has no name after it, so the result is B.
QString TableAfterFirstFrom(const QString &sql)
{
    static const QRegularExpression from(
        QStringLiteral("\\bfrom\\s+([^\\s,;()]+)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = from.match(sql);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString InitWareBatchSql()
{
    // ComputerName completes the key: another workstation may hold a copy of
    // the same parcel under the same ID.
    return QStringLiteral("SELECT BatchNumber, Valid, UsefulLife, InitNumber, InitPrice, InitMoney, ID, ComputerName "
                          "FROM InitWareBatchFz WHERE ComputerName = ? ORDER BY ID");
}

bool QryInitWareBatchNewRecord(DataSet &parcels)
{
    if (!FrmInitWareInfo)
        return false;
    Connection &db = *parcels.connection();
    const QString computer = FrmInitWareInfo->InitBatchComputerName;
    if (db.exists(QStringLiteral("SELECT ID FROM InitWareBatchFz WHERE ComputerName = ? AND InitNumber = 0 "
                                 "AND InitPrice = 0 AND InitMoney = 0"),
            { computer }))
        return false;
    // The id is committed before the row is inserted, so an INSERT that fails afterwards costs an
    // unused id but cannot give the same id out twice.
    int id = 0;
    {
        platform::db::Transaction transaction(db);
        id = TakeLineId(db);
        transaction.commit();
    }
    // Null when the ware is unknown or has no shelf life. The row then starts with 0, which
    // InitWareBatchBeforePost refuses until it is filled in.
    const QVariant life = db.scalar(
        QStringLiteral("SELECT UsefulLife FROM WareFile WHERE WareCode = ?"), { FrmInitWareInfo->InitBatchWareCode });
    // The zero quantity, price and amount are what the exists() query above looks for, so a second
    // call before the row is filled adds nothing.
    db.exec(QStringLiteral("INSERT INTO InitWareBatchFz (Valid, UsefulLife, ID, InitNumber, InitPrice, InitMoney, "
                           "ComputerName) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        { LoginDate, life.isNull() ? 0.0 : life.toDouble(), id, 0.0, Currency().toVariant(), Currency().toVariant(),
            computer });
    // Bound controls stay detached while the dataset is closed and reopened; both the normal and
    // the exception path must attach them again.
    parcels.disableControls();
    try {
        parcels.close();
        parcels.setSql(InitWareBatchSql(), { computer });
        parcels.open();
        parcels.locate(QStringLiteral("ID"), id);
        // Edit rather than insert, because the row is already stored and posting has to update it.
        parcels.edit();
    } catch (...) {
        parcels.enableControls();
        throw;
    }
    parcels.enableControls();
    return true;
}

// Each column becomes a data field before its handler is attached. The descriptive columns are
// lookup fields that follow WareCode into TblLookup, so they are shown without being stored in the
// work list.
void InstallPriceBatchEvents(TDM &dm)
{
    DataSet &prices = dm.QryChangePrice;
    prices.addDataField(QStringLiteral("WareCode")).onChange = ChangePriceWareCodeChange;
    for (const QString &column : priceColumns()) {
        Field &price = prices.addDataField(column);
        if (requiredPriceColumns().contains(column))
            price.onValidate = ChangePriceRequiredPriceValidate;
    }
    prices.beforePost = ChangePriceBeforePost;
    static const char *const wareColumns[] = { "WareName", "Unit", "Standard", "Type", "Trademark", "Home", "ReMark" };
    for (const char *column : wareColumns) {
        const QString name = QString::fromLatin1(column);
        prices.addLookupField(name, QStringLiteral("WareCode"), &dm.TblLookup, QStringLiteral("WareCode"), name);
    }

    DataSet &parcels = dm.QryInitWareBatch;
    parcels.onNewRecord = InitWareBatchNewRecordEvent;
    parcels.addDataField(QStringLiteral("InitNumber")).onChange = InitWareBatchInitNumberChange;
    parcels.beforePost = InitWareBatchBeforePost;
}
