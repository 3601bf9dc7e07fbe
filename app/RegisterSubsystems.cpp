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
#include "retail/RegisterRetail.h"
#include "wages/RegisterWages.h"

void RegisterSubsystems()
{
    RegisterCoreWindows();
    RegisterMasterData();
    RegisterMasterDataLists();
    RegisterOpeningWindows();
    RegisterBills();
    RegisterPrintingWindows();
    RegisterGsp();
    RegisterAdminWindows();
    RegisterRetail();
    RegisterDeskTools();
    RegisterWages();
}
