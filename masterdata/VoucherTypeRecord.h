#pragma once

#include "masterdata/ListRecords.h"

#include <QString>

#include <optional>

namespace platform::db {
class Connection;
}

namespace masterdata {

// The four kinds of voucher a type can be; receipts and payments may be
// split into cash and bank.
enum class VoucherKind { General, Receipt, Payment, Transfer };
enum class CashOrBank { None, Cash, Bank };

struct VoucherProperty
{
    QString code; // VTypeProperty: "A", "B", "BA", ...
    QString name; // VTypeName that goes with it
};

// The property the kind controls give: cashOrBank counts only for receipts
// and payments, and only while 现金银行 is ticked (cashBankTicked).
VoucherProperty VoucherPropertyOf(VoucherKind kind, bool cashBankTicked, CashOrBank cashOrBank);

// The kind controls a stored property sets; false for an unknown first letter.
struct VoucherControls
{
    VoucherKind kind = VoucherKind::General;
    bool cashBankTicked = false;
    CashOrBank cashOrBank = CashOrBank::None;
};
bool VoucherControlsOf(const QString &property, VoucherControls &controls);

// The text a list shows for a stored property ("现金收款", "转账", ...).
QString QryVoucherTypeVTypePropertyGetText(const QString &property);

struct VoucherTypeRecord
{
    QString code;
    VoucherProperty property;
};

// An empty code, or another type with the code or the name.
RefusalResult CheckVoucherType(
    platform::db::Connection &db, RecordMode mode, const QString &editKey, const VoucherTypeRecord &record);
void SaveVoucherType(
    platform::db::Connection &db, RecordMode mode, const QString &editKey, const VoucherTypeRecord &record);

struct LoadedVoucherType
{
    QString name;
    QString property;
    bool used = false;
};
std::optional<LoadedVoucherType> LoadVoucherType(platform::db::Connection &db, const QString &code);

} // namespace masterdata
