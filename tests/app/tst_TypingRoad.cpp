#include "tests/app/TypingRoad.h"

#include "tests/fixtures/TestDatabase.h"

INSTANTIATE_ON_BOTH_BACKENDS(TypingRoad);
