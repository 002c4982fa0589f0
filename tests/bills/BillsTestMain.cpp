// The main of the bill tests: a QApplication on the offscreen platform, a
// program folder of its own, the manager's initial password of the test
// servers, and the servers released before the application object goes.
#include "BillFixture.h"
#include "common/format/FileRoutines.h"

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LEDRA_MANAGER_INITIAL_PASSWORD", ledra::test::kManagerPassword);
    QApplication app(argc, argv);
    QTemporaryDir programFolder;
    ledra::setProgramFolder(programFolder.path());
    const int result = RUN_ALL_TESTS();
    // Windows left open go before their data module. Only the parentless
    // ones: a dialog owned by a grid of a window goes with that window.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            windows.append(w);
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
    ledra::test::releaseDemoClients();
    ledra::test::releaseSharedClients();
    return result;
}
