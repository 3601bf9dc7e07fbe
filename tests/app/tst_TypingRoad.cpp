#include "tests/app/TypingRoad.h"

#include "tests/fixtures/TestDatabase.h"

// The cases live in the files beside this one; until a build holds any, the
// instantiation stays valid.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TypingRoad);
INSTANTIATE_ON_BOTH_BACKENDS(TypingRoad);
