// The client's command line: what prints and ends, what runs, what is refused.
#include "client/shell/CommandLine.h"

#include <gtest/gtest.h>

using namespace ledra::client;
using Action = ClientCommandLine::Action;

// Each row is a full argument list, program name first, parsed on its own. The action and the data
// folder must match exactly, so rows ending in Help, Version or Error also prove that no folder is
// reported. Both spellings of the option, with a blank and with "=", must give the same folder.
TEST(ClientCommandLine, HelpVersionAndMistakesEndBeforeTheProgramStarts)
{
    struct Case {
        QStringList args;
        Action action;
        const char* textPart;
        const char* dataDir;
    };
    const Case cases[] = {
        {{"LedraEnt2"}, Action::Run, "", ""},
        {{"LedraEnt2", "--data-dir", "/srv/ledra"}, Action::Run, "", "/srv/ledra"},
        {{"LedraEnt2", "--data-dir=/srv/ledra"}, Action::Run, "", "/srv/ledra"},
        // Qt's own options stay the application object's business.
        {{"LedraEnt2", "-platform", "offscreen", "-style", "fusion", "-reverse"}, Action::Run, "", ""},
        {{"LedraEnt2", "--help"}, Action::Help, "--data-dir", ""},
        {{"LedraEnt2", "-h"}, Action::Help, "Vorn_server", ""},
        {{"LedraEnt2", "--version"}, Action::Version, "LedraEnt2 ", ""},
        {{"LedraEnt2", "--verbose"}, Action::Error, "verbose", ""},
        {{"LedraEnt2", "--data-dir"}, Action::Error, "data-dir", ""},
        {{"LedraEnt2", "stray"}, Action::Error, "stray", ""},
    };
    for (const Case& c : cases) {
        const ClientCommandLine parsed = parseClientCommandLine(c.args);
        const std::string where = c.args.join(u' ').toStdString();
        EXPECT_EQ(parsed.action, c.action) << where;
        // An empty textPart is contained in every text, so the Run rows check nothing here.
        EXPECT_TRUE(parsed.text.contains(QString::fromUtf8(c.textPart))) << where << ": " << parsed.text.toStdString();
        EXPECT_EQ(parsed.dataDir, QString::fromUtf8(c.dataDir)) << where;
    }
    // The table can only pin the program name before the version, because the number itself comes
    // from clientVersion().
    EXPECT_TRUE(parseClientCommandLine({"LedraEnt2", "--version"}).text.contains(clientVersion()));
}
