// The programs' locale before the application is made: the time category
// Qt's own widgets format dates by (the file dialogs' dates were English).
#include "common/text/ProgramLocale.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The variables as they were before the test.
struct SavedEnvironment {
    std::vector<std::pair<const char*, QByteArray>> saved;
    SavedEnvironment()
    {
        for (const char* name : {"LC_ALL", "LC_TIME", "LANG"})
            saved.emplace_back(name, qgetenv(name));
    }
    ~SavedEnvironment()
    {
        for (const auto& [name, value] : saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
};

} // namespace

TEST(ProgramLocale, DatesOfQtsOwnWidgetsFollowChineseWhateverTheSystemSays)
{
    SavedEnvironment restore;
    qunsetenv("LC_ALL");
    qputenv("LANG", "C.UTF-8");
    ledra::prepareProgramLocale();
    EXPECT_EQ(qgetenv("LC_TIME"), "zh_CN.UTF-8");
    EXPECT_EQ(qgetenv("LANG"), "C.UTF-8") << "the other categories stay";

    // LC_ALL would override the time category: its value goes on in LANG.
    qputenv("LC_ALL", "en_US.UTF-8");
    ledra::prepareProgramLocale();
    EXPECT_FALSE(qEnvironmentVariableIsSet("LC_ALL"));
    EXPECT_EQ(qgetenv("LANG"), "en_US.UTF-8");
    EXPECT_EQ(qgetenv("LC_TIME"), "zh_CN.UTF-8");
}
