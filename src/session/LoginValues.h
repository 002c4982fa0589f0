#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>

namespace ledra::client {

// What the log-in wizard sets for every other window: the account set, the
// log-in date and operator, and the connection values passed on to the
// report program.
struct LoginValues {
    QString CurrentDbName;
    QString CurrentAccountSetName;
    QDate LoginDate;
    QString LoginDateText; // LoginDate as "yyyy-mm-dd"
    QString LoginOperatorId;
    QString LoginOperatorName;
    QString LoginOperatorCode;
    bool LoginOperatorIsManager = false;
    int ModuleNo = 1;
    int TextVersion = 1;
    QString LoginServerName;
    QString LoginConnectMode;
    QString LoginRelayIP;
    QString LoginRelayAlias;
};

} // namespace ledra::client
