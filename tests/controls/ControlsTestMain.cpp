// The gtest main of the controls tests: widget tests need a QApplication
// (offscreen, set by the test helper), which also serves the windowless ones.
#include "common/format/FileRoutines.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Nothing a test does may reach the real program folder.
    QTemporaryDir programFolder;
    ledra::setProgramFolder(programFolder.path());
    return RUN_ALL_TESTS();
}
