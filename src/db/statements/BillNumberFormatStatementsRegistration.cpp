// Statements of the bill number format dialog (单据编号格式设置): the format,
// name and prefix of a bill type, storing a format for one type or for all,
// resetting the number counters, and its three numbering options (13, 48,
// 72). The changes need the dialog's function.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {
namespace {

constexpr int kNumberFormatRight = 3096;

} // namespace

void registerBillNumberFormatStatements(Catalogues& c)
{
    auto read = [&](const char* name, const char* sql, const char* what) {
        c.statements.add(
            {.name = QString::fromLatin1(name), .sql = QString::fromUtf8(sql), .description = QString::fromUtf8(what), .readOnly = true});
    };
    auto change = [&](const char* name, const char* sql, const char* what) {
        c.statements.add({.name = QString::fromLatin1(name),
                          .sql = QString::fromUtf8(sql),
                          .description = QString::fromUtf8(what),
                          .readOnly = false,
                          .functionRight = kNumberFormatRight});
    };
    read("NumberFormat.OfType", "SELECT DJBH_FORT, Name, DJ_head FROM Xb_billstyle WHERE billstyle = :billstyle",
         "the number format, name and number prefix of a bill type");
    read("NumberFormat.Options", "SELECT conid, Name, Stats FROM Xb_syscon WHERE conid IN (13, 48, 72) ORDER BY conid",
         "the numbering options 13, 48 and 72");
    change("NumberFormat.Store", "UPDATE Xb_billstyle SET DJBH_FORT = :format WHERE billstyle = :billstyle",
           "stores the number format of a bill type");
    change("NumberFormat.StoreAll", "UPDATE Xb_billstyle SET DJBH_FORT = :format", "stores a number format for every bill type");
    change("NumberFormat.ResetTypeCounters", "UPDATE Xb_billstyle SET DJBH_Max = 0", "sets every bill type's number counter to 0");
    change("NumberFormat.ResetDayCounters", "UPDATE XT_djdayNum SET MaxNo = 0", "sets every daily number counter to 0");
    change("NumberFormat.ResetMonthCounters", "UPDATE XT_djmonthNum SET MaxNo = 0", "sets every monthly number counter to 0");
    change("NumberFormat.SetOption", "UPDATE Xb_syscon SET Stats = :stats WHERE conid = :conid AND conid IN (13, 48, 72)",
           "switches one of the numbering options 13, 48 and 72");
}

} // namespace ledra::db
