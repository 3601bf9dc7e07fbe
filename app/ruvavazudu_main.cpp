/*
 * Chooses between two runs of the program: preparing the embedded server under a core application,
 * or registering all windows and starting the full one. Either way the result becomes the exit
 * code.
 */
#include "app/RegisterSubsystems.h"
#include "core/UntStartup.h"

#include "platform/app/Application.h"
#include "platform/system/MachineInfo.h"

#include <QCoreApplication>

#include <cstring>

namespace {

bool hasOption(int argc, char **argv, const char *option)
{
    // Starts at 1 because argv[0] is the program's name; an argument has to match the option in
    // full.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Run by the installer without a screen: no windows, no display needed.
    if (hasOption(argc, argv, "--prepare-embedded")) {
        QCoreApplication app(argc, argv);
        return PrepareEmbeddedServer(platform::programFolder());
    }
    platform::Application app(argc, argv);
    RegisterSubsystems();
    return RunRuvavazudu(platform::programFolder());
}
