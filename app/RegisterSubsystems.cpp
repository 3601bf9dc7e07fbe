/*
 * Runs the registration functions of the subsystems one after another and does nothing else. Each
 * function comes from its own subsystem's header, so a new subsystem needs both an include and a
 * call here; without the call its windows stay unregistered.
 */
#include "app/RegisterSubsystems.h"

#include "admin/RegisterAdmin.h"
#include "admin/RegisterDeskTools.h"
#include "bills/RegisterBills.h"
#include "core/RegisterCoreWindows.h"
#include "gsp/RegisterGsp.h"
#include "masterdata/RegisterMasterData.h"
#include "masterdata/RegisterMasterDataLists.h"
#include "masterdata/RegisterOpening.h"
#include "printing/UntPrint.h"
#include "queries/RegisterQueries.h"
#include "retail/RegisterRetail.h"
#include "vouchers/RegisterVouchers.h"
#include "wages/RegisterWages.h"

void RegisterSubsystems()
{
    RegisterCoreWindows();
    RegisterMasterData();
    RegisterMasterDataLists();
    RegisterOpeningWindows();
    RegisterBills();
    RegisterPrintingWindows();
    RegisterQueries();
    RegisterGsp();
    RegisterAdminWindows();
    RegisterRetail();
    RegisterDeskTools();
    RegisterWages();
    RegisterVouchers();
}
