#include "app/RegisterSubsystems.h"

#include "admin/RegisterAdmin.h"
#include "bills/RegisterBills.h"
#include "core/RegisterCoreWindows.h"
#include "masterdata/RegisterMasterData.h"
#include "masterdata/RegisterMasterDataLists.h"
#include "masterdata/RegisterOpening.h"
#include "printing/UntPrint.h"
#include "queries/RegisterQueries.h"

void RegisterSubsystems()
{
    RegisterCoreWindows();
    RegisterMasterData();
    RegisterMasterDataLists();
    RegisterOpeningWindows();
    RegisterBills();
    RegisterPrintingWindows();
    RegisterQueries();
    RegisterAdminWindows();
}
