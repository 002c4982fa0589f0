// The hand-overs in a process without an application of windows (a
// service, a script): the print layer cannot work there and says so.
#include "common/error/UserError.h"
#include "forms/print/FormPrint.h"
#include "print/PrintReport.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::forms;

TEST(PrintWithoutWindows, EveryHandOverSaysTheLayerCannotBeLoaded)
{
    EXPECT_EQ(print::printLibraryEntries(), nullptr);
    const std::function<void()> handOvers[] = {
        [] { EditTemplate(QStringLiteral("销售单")); },
        [] { PreviewTemplate(QStringLiteral("销售单")); },
        [] { PrintReport(QStringLiteral("销售单")); },
        [] { RunReport(QStringLiteral("销售单"), print::pmPdf); },
    };
    for (const auto& handOver : handOvers) {
        try {
            handOver();
            ADD_FAILURE() << "no error";
        } catch (const UserError& e) {
            EXPECT_EQ(e.message(), u"无法加载 Tavrel.Dll");
        }
    }
}
