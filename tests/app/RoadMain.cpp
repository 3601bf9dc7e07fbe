#include "platform/app/Application.h"

#include <gtest/gtest.h>

// The road tests run inside the program's own application object, whose
// event dispatch hands errors to the program's handler as it does in use.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
