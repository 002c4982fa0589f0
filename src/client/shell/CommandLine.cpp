/*
 * Turns the argument list into an action with its text, printing nothing and ending nothing
 * itself. The parser is told the client's three options and the window system's names, then the
 * outcomes are tested in a fixed order: parse error, stray argument, help, version, and at last a
 * normal run with the data folder. It needs no application object, so it can run before one
 * exists.
 */
#include "client/shell/CommandLine.h"

#include <QtCore/QCommandLineParser>

#ifndef LEDRA_VERSION
#error "LEDRA_VERSION (the project's version) must be defined by the build"
#endif

namespace ledra::client {
namespace {

// Qt's own options of a widget program: with a value, and without.
constexpr const char* kQtValueOptions[] = {"platform",
                                           "platformpluginpath",
                                           "platformtheme",
                                           "plugin",
                                           "style",
                                           "stylesheet",
                                           "display",
                                           "geometry",
                                           "qwindowgeometry",
                                           "title",
                                           "qwindowtitle",
                                           "qwindowicon",
                                           "session",
                                           "name",
                                           "visual",
                                           "fn",
                                           "font",
                                           "bg",
                                           "background",
                                           "fg",
                                           "foreground",
                                           "btn",
                                           "button",
                                           "im",
                                           "inputstyle",
                                           "qmljsdebugger"};
// Kept apart from the list above because these take no value; with one expected, "-sync" would
// swallow the argument after it.
constexpr const char* kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

} // namespace

QString clientVersion()
{
    // QStringLiteral needs a string literal, so the build must define the macro with its quotes.
    return QStringLiteral(LEDRA_VERSION);
}

ClientCommandLine parseClientCommandLine(const QStringList& args)
{
    QCommandLineParser parser;
    // "-platform offscreen" as Qt writes its own options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("LedraEnt2: the desktop client of the Ledra business suite. "
                                                    "It logs in to a Vorn_server (server name and port are asked "
                                                    "by the log-in wizard and kept in the program folder's CONFIG.INI)."));
    // In the mode set above a single dash does not group letters: "-h" works, but "-hv" is looked
    // up as one option named hv and fails.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the program's version and exit."));
    const QCommandLineOption
        dataDir(QStringLiteral("data-dir"),
                QStringLiteral("The program folder: CONFIG.INI, data/, LogError/, help/ (default: ~/.local/share/Ledra/LedraEnt2)."),
                QStringLiteral("folder"));
    parser.addOptions({help, version, dataDir});
    for (const char* name : kQtValueOptions) {
        // Registered merely so that parse() accepts them; the values are not read here. Naming a
        // value makes "offscreen" in "-platform offscreen" belong to the option rather than count
        // as a stray argument.
        QCommandLineOption qt(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qt);
    }
    for (const char* name : kQtFlagOptions) {
        QCommandLineOption qt(QString::fromLatin1(name));
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qt);
    }

    ClientCommandLine out;
    // parse() just reports failure, whereas process() would print and exit by itself.
    if (!parser.parse(args)) {
        out.action = ClientCommandLine::Action::Error;
        out.text = QStringLiteral("LedraEnt2: %1\nTry 'LedraEnt2 --help'.\n").arg(parser.errorText());
        return out;
    }
    // The client takes no plain arguments; if several are given, the first is named.
    if (!parser.positionalArguments().isEmpty()) {
        out.action = ClientCommandLine::Action::Error;
        out.text =
            QStringLiteral("LedraEnt2: unexpected argument '%1'\nTry 'LedraEnt2 --help'.\n").arg(parser.positionalArguments().constFirst());
        return out;
    }
    // Tested after the errors, so "--help --bogus" is an error, and before the version, so "-h -v"
    // shows the help.
    if (parser.isSet(help)) {
        out.action = ClientCommandLine::Action::Help;
        // Without an application object the parser cannot know the name.
        out.text = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("LedraEnt2"));
        return out;
    }
    if (parser.isSet(version)) {
        out.action = ClientCommandLine::Action::Version;
        out.text = QStringLiteral("LedraEnt2 %1\n").arg(clientVersion());
        return out;
    }
    // Empty when the option was not given, as it has no default value.
    out.dataDir = parser.value(dataDir);
    return out;
}

} // namespace ledra::client
