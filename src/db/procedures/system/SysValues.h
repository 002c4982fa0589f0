#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::db {

class Connection;

// The named system values of an account set live in two tables: SysData
// (the trade side, "X_HQ_sysvalue;1") and Xb_xtdata_cw (the finance side,
// "Xt_getsysvalue_cw;1"). The programs read many values through either
// side ("Period", "iniover", "CurrentYear"), so the two tables act as one
// store: a read looks in its own side's table first and then in the other;
// a write changes the row of the table that already holds the name, and
// adds a row to its own side's table only when neither does. Names match
// ignoring letter case.
enum class SysValueSide { Trade, Finance };

QString readSysValue(Connection& c, const QString& name, SysValueSide side);
void writeSysValue(Connection& c, const QString& name, const QString& value, SysValueSide side);

// The system values a client may write, each with the functions whose
// right lets an operator write it (the windows that maintain it; any one
// of them suffices); empty for a name no client may write. The version values (VERSION2, versionnoDetail,
// DBVersion, Versionno) are not on the list: only the server's own
// upgrade script writes them.
QList<int> sysValueWriteRights(const QString& name);
QStringList clientWritableSysValues();

// The leading whole number of a text ("7abc" is 7); 0 when it has none.
int leadingInteger(const QString& text);

} // namespace ledra::db
