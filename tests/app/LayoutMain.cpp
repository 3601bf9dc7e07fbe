#include "platform/app/Application.h"

#include "tests/app/ClippedTexts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The layout road runs inside the program's own application object on an
// offscreen screen the size of the smallest screen a clerk works at, so that
// windows are fitted to it as they are at the counter.
int main(int argc, char **argv)
{
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(
        QStringLiteral("{\"screens\": [{\"name\": \"small\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2, "
                       "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
            .arg(road::SmallScreen.width())
            .arg(road::SmallScreen.height())
            .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    platform::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
