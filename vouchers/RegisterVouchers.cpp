/*
 * Maps three window-name strings to callbacks that show the matching voucher form modally; a form
 * opens inside its callback, not during registration, and lookups need the same spelling.
 */
#include "vouchers/RegisterVouchers.h"

#include "core/FormHelpers.h"
#include "core/WindowRegistry.h"
#include "vouchers/UntCreateVoucher.h"
#include "vouchers/UntQueryVoucher.h"
#include "vouchers/UntUpdateVoucher.h"

void RegisterVouchers()
{
    WindowRegistry::registerWindow(QStringLiteral("TFrmCreateVoucher"), [] { ShowFormModal<TFrmCreateVoucher>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmQueryVoucher"), [] { ShowFormModal<TFrmQueryVoucher>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmUpdateVoucher"), [] { ShowFormModal<TFrmUpdateVoucher>(); });
}
