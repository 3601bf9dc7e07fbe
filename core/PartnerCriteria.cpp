/*
 * Holds the shared hand-over object and resets it to its default values.
 */
#include "core/PartnerCriteria.h"

PartnerCriteriaHandOver PartnerCriteriaRequest;

void ClearPartnerCriteriaRequest()
{
    PartnerCriteriaRequest = {};
}
