// Texts, messages, system values, option flags and accounting periods.
#include "session/ClientStatements.h"
#include "session/TdmClient.h"

#include "common/format/NumberRead.h"

namespace ledra::client {
namespace {

constexpr int kVersionKind = 10; // the base kind whose parameter name is "@Version"

// A plain name for a file: letters, digits, "-" and "." stay, the rest "_".
QString fileNamePart(const QString& text)
{
    // Trimming and lower-casing come first, so names that differ only in case or outer blanks give
    // the same part. After that each character is judged alone: "DB-01:A" becomes "db-01_a", and a
    // non-ASCII letter becomes "_" although it is a letter.
    QString out;
    for (QChar c : text.trimmed().toLower())
        out += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'.' ? c : QChar(u'_');
    // Blank input leaves nothing in out. The "_" keeps the part from vanishing: a blank server
    // with database "main" gives "B_Strlb___main.Dat".
    return out.isEmpty() ? QStringLiteral("_") : out;
}

} // namespace

// ---- text library --------------------------------------------------------------------

QString TdmClient::stringLibraryCacheFile() const
{
    // The address takes precedence over the host name. With server "srv1" and database "Main" the
    // path ends in "/B_Strlb_srv1_main.Dat", so the cache is kept apart by server and database.
    const QString server = m_address.isEmpty() ? m_host : m_address;
    return m_programFolder + QStringLiteral("/B_Strlb_") + fileNamePart(server) + u'_' + fileNamePart(m_login.CurrentDbName)
        + QStringLiteral(".Dat");
}

void TdmClient::LoadStringLibrary(LibraryCache cache)
{
    ClientDataSet rows(QStringLiteral("cdsStrlb"));
    // Both branches fetch through this lambda, which fills the captured rows. The loop at the end
    // then copies them the same way, whether they came from the server or from the file.
    const auto fromServer = [&] { OpenProcByKinds(QStringLiteral("Xt_HQ_ALstr"), {kVersionKind}, {m_login.TextVersion}, rows); };
    if (cache == LibraryCache::None) {
        fromServer();
    } else {
        // The server's content version of the library: it changes whenever a
        // text does, so an edited text is never missed the way a row count
        // would miss it. A server that cannot tell gets the library fetched.
        QString serverVersion;
        // A ServerError, or a query that returns false, leaves serverVersion empty, and the test
        // further down then fetches the library. Other exceptions are not caught here and end the
        // load.
        try {
            ClientDataSet version(QStringLiteral("cdsStrVersion"));
            if (OpenSQLData(QString::fromUtf16(stmt::StringLibraryVersion), version))
                serverVersion = version.fieldByName(u"ContentVersion").asString();
        } catch (const ServerError&) {
            serverVersion.clear();
        }
        const QString cacheFile = stringLibraryCacheFile();
        QString cachedVersion;
        // The column check rejects a file that loads but lacks a field the copy loop reads; such a
        // file is replaced by a fresh fetch.
        const bool cached = rows.loadFromFile(cacheFile, &cachedVersion) && rows.hasField(u"stringno") && rows.hasField(u"strings");
        // The empty test is needed besides the comparison: an unknown server version would equal a
        // cached version that is empty too, and old texts would pass as current. With "17" cached
        // and "18" on the server, the rows are fetched and saved under "18".
        if (!cached || serverVersion.isEmpty() || cachedVersion != serverVersion) {
            fromServer();
            // The throw comes before the copy loop, so when the file cannot be written none of the
            // fetched texts reach m_tables.
            if (!rows.saveToFile(cacheFile, serverVersion))
                throw UserError(QStringLiteral("不能写入文本库缓存文件 %1。").arg(cacheFile));
        }
    }
    const ClientField number = rows.fieldByName(u"stringno");
    const ClientField text = rows.fieldByName(u"strings");
    for (rows.first(); !rows.eof(); rows.next())
        m_tables.setLibString(int(number.asInteger()), text.asString());
}

QString TdmClient::GetLibStringByName(const QString& name)
{
    controls::TParams out;
    // Names and values pair up by position. The empty QString holds the place of the output
    // parameter, whose result is then picked from out by name.
    ExecProc(QStringLiteral("X_HQ_strbymc;1"), {QStringLiteral("@version"), QStringLiteral("@str_mc"), QStringLiteral("@strings")},
             {m_login.TextVersion, name, QString()}, &out);
    return outputText(out, u"@strings");
}

// ---- messages --------------------------------------------------------------------------

QString TdmClient::GetServerMessage(int number)
{
    // The sign is dropped, so -12 and 12 fetch the same message.
    return call(u"GetMessages", {m_login.TextVersion, std::abs(number)}).result.toString();
}

QString TdmClient::GetServerMessageByName(const QString& name)
{
    controls::TParams out;
    ExecProc(QStringLiteral("X_HQ_xxbymc;1"), {QStringLiteral("@version"), QStringLiteral("@mesg_mc"), QStringLiteral("@messages")},
             {m_login.TextVersion, name, QString()}, &out);
    return outputText(out, u"@messages");
}

// ---- system values -----------------------------------------------------------------------

QString TdmClient::outputText(const controls::TParams& outputs, QStringView name) const
{
    const controls::TParam* p = outputs.FindParam(name);
    // A parameter that did not come back reads as an empty string, so callers cannot tell it from
    // an empty value.
    return p ? p->Value.toString() : QString();
}

QString TdmClient::readValue(const QString& procedure, const QString& nameParam, const QString& returnParam, const QString& name)
{
    controls::TParams out;
    ExecProc(procedure, {nameParam, returnParam}, {name, QString()}, &out);
    return outputText(out, returnParam);
}

QString TdmClient::ReadSysValue(const QString& name)
{
    return readValue(QStringLiteral("X_HQ_sysvalue;1"), QStringLiteral("@szName"), QStringLiteral("@szReturn"), name);
}

void TdmClient::WriteSysValue(const QString& name, const QString& value)
{
    ExecProc(QStringLiteral("X_SET_sysvalue1;1"), {QStringLiteral("@szName"), QStringLiteral("@szValue")}, {name, value});
}

QString TdmClient::ReadSysValueCW(const QString& name)
{
    return readValue(QStringLiteral("Xt_getsysvalue_cw;1"), QStringLiteral("@prm_Name"), QStringLiteral("@prm_Return"), name);
}

void TdmClient::SetSysValueCW(const QString& name, const QString& value)
{
    ExecProc(QStringLiteral("X_SET_sysvalue1CW;1"), {QStringLiteral("@szName"), QStringLiteral("@szValue")}, {name, value});
}

int TdmClient::GetAccPeriod()
{
    return StrToIntSafe(ReadSysValue(QStringLiteral("Period")));
}

int TdmClient::GetJxcPeriod()
{
    // Capped at 12: a stored 13 gives 12, while 7 stays 7.
    return std::min(StrToIntSafe(ReadSysValue(QStringLiteral("JxcPeriod"))), 12);
}

QString TdmClient::GetCurrentYear()
{
    return ReadSysValue(QStringLiteral("CurrentYear"));
}

bool TdmClient::IsNotIniOver()
{
    // Exactly "1" means finished; a missing or empty value therefore counts as not finished.
    return ReadSysValue(QStringLiteral("iniover")) != u"1";
}

bool TdmClient::IsNotFactStocks()
{
    return ReadSysValue(QStringLiteral("factstocks")) != u"1";
}

int TdmClient::GetUseSameCostMode()
{
    bool ok = false;
    const int mode = ReadSysValueCW(QStringLiteral("UseSameCostMode")).trimmed().toInt(&ok);
    // Text that is blank or no whole number gives mode 0, while " 4 " gives 4.
    return ok ? mode : 0;
}

bool TdmClient::IsSameCostMode4()
{
    return ReadSysValueCW(QStringLiteral("usesamecostmode")) == u"4";
}

bool TdmClient::IsEndStateIn()
{
    // The second value is read only when the mode is 0, which spares a server call otherwise.
    return GetUseSameCostMode() == 0 && ReadSysValue(QStringLiteral("EndState")).toLower() == u"in";
}

int TdmClient::GetSameCostModeCW()
{
    ClientDataSet rows(QStringLiteral("cdsCostMode"));
    if (!OpenSQLData(QString::fromUtf16(stmt::SameCostModeCW), rows))
        return 0;
    return int(rows.fieldByName(u"SubValue").asInteger());
}

bool TdmClient::IsCwEndStateIn()
{
    ClientDataSet rows(QStringLiteral("cdsEndState"));
    if (!OpenSQLData(QString::fromUtf16(stmt::CwEndStateIn), rows))
        return false;
    return rows.fieldByName(u"subvalue").asString().toLower() == u"in";
}

// ---- options -----------------------------------------------------------------------------

void TdmClient::LoadSysOptions()
{
    ClientDataSet rows(QStringLiteral("cdsSysCon"));
    OpenSQLData(QString::fromUtf16(stmt::SysOptions), rows);
    const ClientField id = rows.fieldByName(u"conid");
    const ClientField stats = rows.fieldByName(u"stats");
    // A stats value of 1 switches the option on; any other number switches it off.
    for (rows.first(); !rows.eof(); rows.next())
        m_tables.setSysOption(int(id.asInteger()), stats.asInteger() == 1);
}

// ---- accounting periods --------------------------------------------------------------------

bool TdmClient::periodDates(const QString& procedure, int mode, int period, const QString& date, QString& begin, QString& end,
                            controls::TParams* all)
{
    // The mode picks the question: callers pass 1 for the current period, 2 to find the period of
    // a date, and 3 for the dates of a given period. @szBeginDate works both ways, carrying the
    // date in for mode 2 and the begin date out.
    controls::TParams out;
    ExecProc(procedure,
             {QStringLiteral("@lMode"), QStringLiteral("@lPeriod"), QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate")},
             {mode, period, date, QString()}, &out);
    // Without output parameters the caller's begin and end stay untouched, so they must not be
    // used after false.
    if (out.Count() == 0)
        return false;
    begin = outputText(out, u"@szBeginDate");
    end = outputText(out, u"@szEndDate");
    if (all)
        *all = out;
    return true;
}

bool TdmClient::GetCurPeriodDates(QString& begin, QString& end)
{
    return periodDates(QStringLiteral("X_HQ_Pidorday;1"), 1, 0, QString(), begin, end);
}

bool TdmClient::GetCurPeriodDatesSuc(QString& begin, QString& end)
{
    return periodDates(QStringLiteral("X_HQ_Pidorday_suc;1"), 1, 0, QString(), begin, end);
}

int TdmClient::GetPeriodOfDate(const QString& dateText)
{
    QString begin;
    QString end;
    controls::TParams out;
    if (!periodDates(QStringLiteral("X_HQ_Pidorday;1"), 2, 0, dateText, begin, end, &out))
        return 1;
    // In mode 2 the answer comes back in @lPeriod, which is why the full output list is requested.
    // Period 1 is the fallback.
    const controls::TParam* p = out.FindParam(u"@lPeriod");
    return p ? p->Value.toInt() : 1;
}

bool TdmClient::GetPeriodDates(int period, QString& begin, QString& end)
{
    return periodDates(QStringLiteral("X_HQ_Pidorday;1"), 3, period, QString(), begin, end);
}

QString TdmClient::GetCurPeriodBegin()
{
    QString begin;
    QString end;
    // The call must stand left of &&, since it fills begin before isEmpty() looks at it. A failed
    // call or an empty date gives the login date.
    return GetCurPeriodDates(begin, end) && !begin.isEmpty() ? begin : m_login.LoginDateText;
}

QString TdmClient::GetCurPeriodEnd()
{
    QString begin;
    QString end;
    return GetCurPeriodDates(begin, end) && !end.isEmpty() ? end : m_login.LoginDateText;
}

QString TdmClient::GetCurPeriodBeginSuc()
{
    QString begin;
    QString end;
    return GetCurPeriodDatesSuc(begin, end) && !begin.isEmpty() ? begin : m_login.LoginDateText;
}

QString TdmClient::GetCurPeriodEndSuc()
{
    QString begin;
    QString end;
    return GetCurPeriodDatesSuc(begin, end) && !end.isEmpty() ? end : m_login.LoginDateText;
}

QString TdmClient::GetPeriodBegin(int period)
{
    QString begin;
    QString end;
    // The login date replaces only a failed call; an empty begin date is returned as it is.
    return GetPeriodDates(period, begin, end) ? begin : m_login.LoginDateText;
}

QString TdmClient::GetPeriodEnd(int period)
{
    QString begin;
    QString end;
    return GetPeriodDates(period, begin, end) ? end : m_login.LoginDateText;
}

int TdmClient::GetPeriodYear(int period)
{
    QString begin;
    QString end;
    // The year is the first four characters, so "2024-03-01" gives 2024. A text that does not
    // start with four digits, such as an empty one, normally ends in the UserError below.
    const QString year = (GetPeriodDates(period, begin, end) ? begin : m_login.LoginDateText).left(4);
    bool ok = false;
    const int value = year.toInt(&ok);
    if (!ok)
        throw UserError(QStringLiteral("“%1”不是有效的整数。").arg(year));
    return value;
}

} // namespace ledra::client
