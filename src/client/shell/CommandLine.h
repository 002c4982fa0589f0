#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::client {

// What the client's command line asks for. Parsed before anything else runs,
// so that "--help", "--version" and a mistyped option print and end the
// program without a display and without creating the program folder.
struct ClientCommandLine {
    enum class Action {
        Run,     // start the program
        Help,    // print `text` (the usage) to standard output, exit 0
        Version, // print `text` to standard output, exit 0
        Error,   // print `text` to standard error, exit 2
    };
    Action action = Action::Run;
    QString text;
    QString dataDir; // "--data-dir <folder>"; empty for the default folder
};

// args[0] is the program. The window system's own options ("-platform
// offscreen", "-style", "-display" and the like) are accepted and left to the
// application object.
ClientCommandLine parseClientCommandLine(const QStringList& args);

// The program's version, as its files carry it.
QString clientVersion();

} // namespace ledra::client
