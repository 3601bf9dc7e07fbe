/*
 * Translates between the kind controls of a voucher type and its stored property code, and checks,
 * saves and loads the rows of VoucherTypeFile. The code's first letter gives the kind and an
 * optional second letter splits receipts and payments into cash (A) or bank (B). VoucherPropertyOf
 * builds the code and VoucherControlsOf takes it apart, so a new kind must be added to both and to
 * the list text. A save expects CheckVoucherType to have passed first, as SaveVoucherType makes no
 * checks.
 */
#include "masterdata/VoucherTypeRecord.h"

#include "core/CodeUniqueness.h"
#include "platform/db/Connection.h"

namespace masterdata {

// The name comes with the code, so the user's choice of kind fixes both. A payment with the box
// ticked and Bank chosen gives "CB"; with the box clear it gives "C", whatever cashOrBank holds.
VoucherProperty VoucherPropertyOf(VoucherKind kind, bool cashBankTicked, CashOrBank cashOrBank)
{
    switch (kind) {
    case VoucherKind::General:
        return { QStringLiteral("A"), QStringLiteral("记帐凭证") };
    case VoucherKind::Transfer:
        return { QStringLiteral("D"), QStringLiteral("转帐凭证") };
    case VoucherKind::Receipt:
        if (!cashBankTicked)
            return { QStringLiteral("B"), QStringLiteral("收款凭证") };
        if (cashOrBank == CashOrBank::Cash)
            return { QStringLiteral("BA"), QStringLiteral("现金收款凭证") };
        // Once the box is ticked, every choice other than Cash counts as bank.
        return { QStringLiteral("BB"), QStringLiteral("银行收款凭证") };
    case VoucherKind::Payment:
        if (!cashBankTicked)
            return { QStringLiteral("C"), QStringLiteral("付款凭证") };
        if (cashOrBank == CashOrBank::Cash)
            return { QStringLiteral("CA"), QStringLiteral("现金付款凭证") };
        return { QStringLiteral("CB"), QStringLiteral("银行付款凭证") };
    }
    // Reached only for a value outside the enumerators; code and name are then both empty.
    return {};
}

bool VoucherControlsOf(const QString &property, VoucherControls &controls)
{
    // Reset first, so that a false result leaves the defaults and not the controls of an earlier
    // call.
    controls = VoucherControls();
    const QString code = property.trimmed();
    if (code.isEmpty())
        return false;
    switch (code.at(0).unicode()) {
    case 'A':
        controls.kind = VoucherKind::General;
        // General and transfer return at once because they have no cash or bank split; a second
        // letter after A or D is ignored.
        return true;
    case 'D':
        controls.kind = VoucherKind::Transfer;
        return true;
    case 'B':
        controls.kind = VoucherKind::Receipt;
        break;
    case 'C':
        controls.kind = VoucherKind::Payment;
        break;
    default:
        return false;
    }
    // A one-letter code has no second character to read; the null QChar matches neither letter, so
    // "B" stays an unsplit receipt, while "BA" ticks the box and picks Cash.
    const QChar second = code.size() > 1 ? code.at(1) : QChar();
    if (second == u'A') {
        controls.cashBankTicked = true;
        controls.cashOrBank = CashOrBank::Cash;
    } else if (second == u'B') {
        controls.cashBankTicked = true;
        controls.cashOrBank = CashOrBank::Bank;
    }
    return true;
}

// These texts are for display only and differ from the VTypeName that VoucherPropertyOf supplies,
// so neither can be used to look up the other.
QString QryVoucherTypeVTypePropertyGetText(const QString &property)
{
    const QString code = property.trimmed();
    if (code.isEmpty())
        return QString();
    const QChar second = code.size() > 1 ? code.at(1) : QChar();
    // Any second letter but A or B falls back to the plain text: "BB" gives 银行收款, "B" gives 收款.
    const auto refined = [second](const QString &plain, const QString &cash, const QString &bank) {
        return second == u'A' ? cash : second == u'B' ? bank : plain;
    };
    switch (code.at(0).unicode()) {
    case 'A':
        return QStringLiteral("记账");
    case 'B':
        return refined(QStringLiteral("收款"), QStringLiteral("现金收款"), QStringLiteral("银行收款"));
    case 'C':
        return refined(QStringLiteral("付款"), QStringLiteral("现金付款"), QStringLiteral("银行付款"));
    case 'D':
        return QStringLiteral("转账");
    default:
        return QString();
    }
}

RefusalResult CheckVoucherType(
    platform::db::Connection &db, RecordMode mode, const QString &editKey, const VoucherTypeRecord &record)
{
    const QString code = record.code.trimmed();
    if (code.isEmpty())
        return Refusal { QStringLiteral("I"), QStringLiteral("凭证类别编码不能为空，请填写！"),
            QStringLiteral("VTypeCode") };
    const UniqueCodeRule unique { QStringLiteral("VoucherTypeFile"), QStringLiteral("VTypeCode"), {}, {},
        QStringLiteral("VTypeName") };
    // The name follows from the property, so two types with the same property clash even when
    // their codes differ. An edit passes its old code to identify its own row; a new type has none
    // and passes a null value.
    if (CodeHeldByAnother(
            db, unique, { code, {}, record.property.name, mode == RecordMode::Edit ? QVariant(editKey) : QVariant() }))
        return Refusal { QStringLiteral("I"), QStringLiteral("已经存在相同的凭证类别！"), QStringLiteral("VTypeCode") };
    return std::nullopt;
}

void SaveVoucherType(
    platform::db::Connection &db, RecordMode mode, const QString &editKey, const VoucherTypeRecord &record)
{
    // The order must match the column lists of both statements below.
    const QVariantList values { record.code.trimmed(), record.property.name, record.property.code };
    if (mode == RecordMode::New) {
        db.exec(QStringLiteral("INSERT INTO VoucherTypeFile (VTypeCode, VTypeName, VTypeProperty) VALUES (?, ?, ?)"),
            values);
        return;
    }
    // The row is found by the code it had before the edit, so the code itself may change: from 01
    // to 02, the SET part gets 02 and the WHERE part 01.
    db.exec(QStringLiteral("UPDATE VoucherTypeFile SET VTypeCode = ?, VTypeName = ?, VTypeProperty = ? "
                           "WHERE VTypeCode = ?"),
        QVariantList(values) << editKey);
}

std::optional<LoadedVoucherType> LoadVoucherType(platform::db::Connection &db, const QString &code)
{
    const platform::db::Rows rows = db.select(
        QStringLiteral("SELECT VTypeName, VTypeProperty, UsedFlag FROM VoucherTypeFile WHERE VTypeCode = ?"), { code });
    if (rows.empty())
        return std::nullopt;
    // Values are read by position, so the indexes must follow the SELECT list. Any UsedFlag other
    // than zero counts as used, and a null one as unused.
    return LoadedVoucherType { rows.front().value(0).toString().trimmed(), rows.front().value(1).toString().trimmed(),
        rows.front().value(2).toInt() != 0 };
}

} // namespace masterdata
