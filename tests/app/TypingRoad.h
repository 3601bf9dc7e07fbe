#pragma once

#include "tests/app/RoadFixture.h"

// The program driven by real keys and clicks: what a clerk types into a
// grid, a field or a lookup must land where it was typed.
class TypingRoad : public road::RoadTestBase
{
};
