#pragma once

// The report program's start: the ten command-line values from the client,
// the connection they name and the log-in with the one-time token.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace ledra::client {
class TdmClient;
}

namespace ledra::report {

// Values 1 to 10 of the command line (missing ones empty):
// server, mode, alias, alias password or token, account-set name, database
// name, operator name, operator id, log-in date, report file.
struct ReportArguments {
    QStringList values;

    static ReportArguments fromCommandLine(const QStringList& arguments); // arguments after the program
    QString value(int number) const { return values.value(number - 1); }
    // Values 1 to 9 are all given: the client started the program.
    bool fromClient() const;
    // The folder whose CONFIG.INI (port, TLS) and known hosts the connection
    // takes: started by the client, the client's own (the client starts it
    // in its program folder, so it reaches the server the client reached,
    // on whatever port); otherwise the report program's.
    QString settingsFolder(const QString& workingFolder, const QString& programFolder) const;
};

// Digits and dots only, exactly three dots.
bool IsIPAddress(const QString& text);

// What the start-up needs of the windows: a message with its icon
// (0 warning, 1 error) and the relay look-up.
struct StartupUi {
    std::function<void(const QString& text, int icon)> message;
    std::function<QString(const QString& relay, const QString& alias, const QString& password)> lookupServerAddress;
};

// Connects to the server of the command line, moves to the account set,
// logs in with the token the client passed as value 4 (connection mode
// other than "1") and loads the log-in caches (base kinds, button types,
// text library, interface texts, bill type names, module kind). True when
// connected and logged in; every failure shows its message first.
bool connectFromArguments(client::TdmClient& dm, const ReportArguments& args, const StartupUi& ui);

// The accounting period of the log-in date, which a statement opened from
// the client is computed for: the books' year and the period whose dates
// hold the log-in date. Without one, problem says why.
struct LoginPeriod {
    int year = 0;
    int period = 0;
    QString problem;
};
LoginPeriod loginPeriodOf(client::TdmClient& dm);

} // namespace ledra::report
