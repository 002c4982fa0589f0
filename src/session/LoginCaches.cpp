// The caches an account-set selection and a log-in load, and the right
// and help queries over the account set's function table.
#include "session/ClientStatements.h"
#include "session/TdmClient.h"

namespace ledra::client {
namespace {

// Base kind whose default parameter name is "@Version"; the loaders below pass the text version
// under it.
constexpr int kVersionKind = 10;
// Detail rights are numbered 1 to 137.
constexpr int kDetailRights = 137;
// The function list is indexed by function number, and numbers may run past the count of rows.
// With 300 rows the list starts with 10300 slots, and setFunction grows it for numbers beyond
// that.
constexpr int kExtraFunctionSlots = 10000;

QString statement(const char16_t* name)
{
    return QString::fromUtf16(name);
}

} // namespace

void TdmClient::LoadBasicTypeAttrs()
{
    ClientDataSet rows(QStringLiteral("cdsSjlx"));
    OpenProcByKinds(QStringLiteral("Xt_HQ_ALsjlx"), {kVersionKind}, {m_login.TextVersion}, rows);
    // The fields are fetched once before the loop and read the row the set stands on, so they
    // follow next().
    const ClientField tag = rows.fieldByName(u"tag");
    const ClientField caption = rows.fieldByName(u"dis_fsName");
    const ClientField param = rows.fieldByName(u"ParamName");
    // Overwrites the kinds named by the rows; the others keep their earlier caption and parameter
    // name.
    for (rows.first(); !rows.eof(); rows.next())
        m_tables.setBasicTypeAttr(int(tag.asInteger()), caption.asString(), param.asString());
}

void TdmClient::LoadBillStyleNames()
{
    ClientDataSet rows(QStringLiteral("cdsBillStyle"));
    OpenProcByKinds(QStringLiteral("X_HQ_allbillstyle"), {kVersionKind}, {m_login.TextVersion}, rows);
    const ClientField style = rows.fieldByName(u"billstyle");
    const ClientField name = rows.fieldByName(u"dis_fsName");
    for (rows.first(); !rows.eof(); rows.next()) {
        // Kept in 64 bits until the range is checked, so that a large value cannot wrap into a
        // valid type when narrowed.
        const qint64 type = style.asInteger();
        if (type > 1 && type <= kBillStyleCount)
            m_tables.setBillStyleName(int(type), name.asString());
    }
}

// The first option that reads "1" decides, so the order matters: with SYS_HH21_IN and SYS_CW_IN
// both set the kind is 1. When none of the three is set the kind is 3.
void TdmClient::LoadModuleKind()
{
    const auto installed = [this](const char* name) { return ReadSysValue(QString::fromLatin1(name)).trimmed() == u"1"; };
    m_moduleKind = installed("SYS_HH21_IN") ? 1 : installed("SYS_CW_IN") ? 2 : installed("SYS_SC_IN") ? 4 : 3;
}

// The text library is loaded first because button captions and fixed texts are copied out of it;
// in another order they would be empty or come from the previous account set.
void TdmClient::LoadAccountSetCaches()
{
    LoadStringLibrary();
    LoadBasicTypeAttrs();
    LoadButtonTypes();
    LoadUITexts();
    LoadBillStyleNames();
    LoadSysOptions();
}

// Returns false instead of throwing. If it fails midway, keys already handled have their new ids
// and the rest keep the old ones.
bool TdmClient::LoadKeySubjects()
{
    try {
        ClientDataSet rows(QStringLiteral("cdsKmdb"));
        OpenSQLData(statement(stmt::KeySubjects), rows);
        for (const QString& key : keySubjectNames()) {
            QString id;
            // The rows are searched with the upper-case name ("Goods_ID" as "GOODS_ID"), but the
            // id is stored under the original spelling, which keySubject needs. A key without a
            // row gets an empty id, so no earlier id stays behind.
            if (rows.locate(u"projectnameEn", key.toUpper()))
                id = rows.fieldByName(u"AcID").asString();
            m_tables.setKeySubject(key, id);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// With an empty list function() answers a zero entry, so HasRight refuses everyone but the
// manager.
void TdmClient::ClearOperatorRights()
{
    m_tables.resetFunctionList(0);
}

void TdmClient::LoadFunctionTable()
{
    // The previous operator's rights go first, so an empty answer leaves
    // the next operator with none rather than with someone else's.
    ClearOperatorRights();
    ClientDataSet rows(QStringLiteral("cdsFuclb"));
    OpenProcData(QStringLiteral("X_all_fuc;1"), {QStringLiteral("@szzcid"), QStringLiteral("@zdy1")}, {m_login.LoginOperatorId, QString()},
                 rows);
    if (rows.isEmpty())
        return;
    m_tables.resetFunctionList(rows.recordCount() + kExtraFunctionSlots);
    const ClientField number = rows.fieldByName(u"Fuc_no");
    const ClientField caption = rows.fieldByName(u"Caption");
    const ClientField limit = rows.fieldByName(u"LIMIT");
    // A row allows its function unless LIMIT is exactly "no". Numbers without a row keep the
    // default entry and are not allowed.
    for (rows.first(); !rows.eof(); rows.next())
        m_tables.setFunction({qint32(number.asInteger()), caption.asString(), limit.asString() != u"no"});
}

bool TdmClient::HasRight(int functionNumber) const
{
    // The manager passes without a look at the table, so his rights do not depend on
    // LoadFunctionTable.
    return m_login.LoginOperatorIsManager || m_tables.function(functionNumber).Allowed;
}

bool TdmClient::IsFunctionOn(const QString& caption)
{
    ClientDataSet rows(QStringLiteral("cdsFucJc"));
    OpenProcData(QStringLiteral("X_Fuc_jc;1"), {QStringLiteral("@Caption"), QStringLiteral("@zcID"), QStringLiteral("@Ver")},
                 {caption, m_login.LoginOperatorId, QStringLiteral("e")}, rows);
    // Asks the server on each call instead of using the function table. No row and a zero in the
    // first column both mean off.
    return !rows.isEmpty() && rows.fieldCount() > 0 && rows.field(0).asInteger() != 0;
}

// Appends 137 characters of '0' or '1' to the text and leaves what it already holds; a caller that
// wants the rights alone passes an empty string.
void TdmClient::GetFunctionDetailRights(const QString& caption, QString& text)
{
    QString rights(kDetailRights, u'0');
    if (m_login.LoginOperatorIsManager) {
        rights.fill(u'1');
    } else {
        ClientDataSet rows(QStringLiteral("cdsDetailRights"));
        OpenSQLData(statement(stmt::FunctionDetailRights), rows, {{QStringLiteral("caption"), caption}});
        const ClientField number = rows.fieldByName(u"DetailNo");
        const ClientField held = rows.fieldByName(u"Held");
        for (rows.first(); !rows.eof(); rows.next()) {
            const qint64 d = number.asInteger();
            // Right d stands at index d - 1, so right 5 sets the fifth character. Numbers outside
            // the range are skipped, as they would fall outside the string.
            if (d >= 1 && d <= kDetailRights && held.asInteger() != 0)
                rights[int(d - 1)] = u'1';
        }
    }
    text += rights;
}

void TdmClient::GetDetailRightFlags(const QString& caption, QList<int>& flags)
{
    // Here the index is the right's number itself, so 138 slots are needed for right 137 and slot
    // 0 goes unused. Entries are raised to 1 but not reset, so a reused list must be cleared by
    // the caller.
    if (flags.size() <= kDetailRights)
        flags.resize(kDetailRights + 1);
    ClientDataSet rows(QStringLiteral("cdsDetailFlags"));
    OpenSQLData(statement(stmt::DetailRightFlags), rows, {{QStringLiteral("caption"), caption}});
    const ClientField number = rows.fieldByName(u"DetailNo");
    for (rows.first(); !rows.eof(); rows.next()) {
        const qint64 d = number.asInteger();
        if (d >= 1 && d <= kDetailRights)
            flags[int(d)] = 1;
    }
}

bool TdmClient::HasLimitPower(int functionNumber, int position)
{
    // The manager holds every detail right (no group text lists his).
    if (m_login.LoginOperatorIsManager)
        return true;
    ClientDataSet rows(QStringLiteral("cdsLimitPower"));
    if (!OpenSQLData(statement(stmt::LimitPower), rows, {{QStringLiteral("fucno"), functionNumber}}))
        return false;
    const QString power = rows.fieldByName(u"limitpower").asString();
    // Positions count from 1. With the text "101", position 2 gives false, position 3 gives true,
    // and position 4 lies past the end and gives false.
    if (power.trimmed().isEmpty() || position < 1 || position > power.size())
        return false;
    return power[position - 1] != u'0';
}

QString TdmClient::GetFunctionHelp(const QString& caption)
{
    ClientDataSet rows(QStringLiteral("cdsHelp"));
    if (!OpenSQLData(statement(stmt::FunctionHelp), rows, {{QStringLiteral("caption"), caption}}))
        return {};
    return rows.fieldByName(u"Help").asString().trimmed();
}

QString TdmClient::GetBillStyleHelp(int billType)
{
    // Types outside 1 to 999 get an empty text without a call to the server.
    if (billType < 1 || billType > 999)
        return {};
    ClientDataSet rows(QStringLiteral("cdsHelp"));
    if (!OpenSQLData(statement(stmt::BillStyleHelp), rows, {{QStringLiteral("billstyle"), billType}}))
        return {};
    return rows.fieldByName(u"HELP").asString().trimmed();
}

void TdmClient::RecordFunctionUse(const QString& caption)
{
    const QString c = caption.trimmed();
    // Changing the account set, the operator or the password is not recorded as function use. The
    // caption is trimmed first so that blanks around it neither defeat this test nor reach the
    // record.
    if (c == u"更换账套" || c == u"更换操作员" || c == u"修改密码")
        return;
    RunSQL(statement(stmt::FunctionUse), {{QStringLiteral("caption"), c}});
}

} // namespace ledra::client
