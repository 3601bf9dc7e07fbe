#pragma once

// The walks of a clerk's hands through the bill grids: a partner who buys
// and sells (S01), a store room (01), two moving-average wares (A01, A02)
// and two cost items.

#include "tests/app/RoadFixture.h"

namespace road {

class GridWalk : public RoadTestBase
{
protected:
    void SetUp() override;
};

} // namespace road
