/*
 * Holds the shared criteria request; clearing it restores the struct's defaults.
 */
#include "core/BillCriteria.h"

BillCriteriaHandOver BillCriteriaRequest;

void ClearBillCriteriaRequest()
{
    BillCriteriaRequest = BillCriteriaHandOver{};
}
