/*
 * Moves the first-use settings between the server's system values and IniConfigValues. load()
 * turns stored codes into zero-based entries, with -1 for no choice, and saveSteps() turns them
 * back, so a change to one mapping needs its counterpart changed as well. save() runs the steps in
 * one server transaction and afterwards reloads the key subjects. readState() has to run before
 * shownAtStart() can reflect the stored state, and load() before costMethodUnset() and
 * storedTradeEntry().
 */
#include "modules/desktop/IniConfig.h"

#include "session/TdmClient.h"
#include "common/error/UserError.h"
#include "common/format/NumberRead.h"

namespace ledra::desktop {
namespace {

// The stored sense is inverted: a tick is written as "0", and load() takes only "0" as ticked.
QString bit(bool ticked)
{
    return ticked ? QStringLiteral("0") : QStringLiteral("1"); // "0": used together
}

// Strict on purpose of the two required numbers: blank or partly numeric text such as "12a"
// throws, while blanks around a number are accepted. The message quotes the text untrimmed, with
// the value's name.
int wholeNumber(const QString& name, const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw UserError(QStringLiteral("'%1' is not a valid integer value (%2)").arg(text, name));
    return value;
}

} // namespace

// Index i means the same company field here, in companyWriteNames() and in
// IniConfigValues::company. The two lists differ only in letter case, so reorder all three
// together.
const std::array<const char*, 10>& IniConfig::companyReadNames()
{
    static const std::array<const char*, 10> names{"companyfullname", "companyname", "address", "Tel",          "FaxNo",
                                                   "LegalMan",        "PostCode",    "taxno",   "bankandtaxno", "UnitMemo"};
    return names;
}

const std::array<const char*, 10>& IniConfig::companyWriteNames()
{
    static const std::array<const char*, 10> names{"companyfullname", "companyname", "ADDRESS", "TEL",          "FaxNo",
                                                   "LEGALMAN",        "POSTCODE",    "TAXNO",   "BANKANDTAXNO", "UNITMEMO"};
    return names;
}

// Entries 0, 1 and 2 stand for trades 1, 2 and 5. The gap is why the entry cannot simply be raised
// by one; anything else gives 0.
int IniConfig::tradeOfEntry(int entry)
{
    static constexpr int kTrades[] = {1, 2, 5};
    return entry >= 0 && entry < 3 ? kTrades[entry] : 0;
}

// The inverse of tradeOfEntry(): its 0 for no choice comes back as -1.
int IniConfig::entryOfTrade(int trade)
{
    switch (trade) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 5:
        return 2;
    default:
        return -1;
    }
}

void IniConfig::readState()
{
    m_initSetup = m_dm.ReadSysValue(QStringLiteral("InitSetup"));
    // Only the exact text "1" counts as opened.
    m_opened = m_dm.ReadSysValue(QStringLiteral("iniover")) == u"1";
}

IniConfigValues IniConfig::load()
{
    IniConfigValues v;
    for (size_t i = 0; i < v.company.size(); ++i)
        v.company[i] = m_dm.ReadSysValue(QString::fromLatin1(companyReadNames()[i]));
    v.stockWithBooks = m_dm.ReadSysValue(QStringLiteral("JXCAndCW")) == u"0";
    v.fixedWithBooks = m_dm.ReadSysValue(QStringLiteral("FixAndCW")) == u"0";
    v.option73 = m_dm.SysOption(73);
    // The stored group counts from 1 and the entry from 0: "2" loads as entry 1, and saveSteps()
    // adds the 1 again.
    v.voucherGroupEntry = StrToIntSafe(m_dm.ReadSysValue(QStringLiteral("vtGroupNo"))) - 1;
    const QString cost = m_dm.ReadSysValue(QStringLiteral("usesamecostmode"));
    // Unset means an empty value only. A stored code other than "0" and "3" also leaves costEntry
    // at -1, but does not raise this flag.
    m_costUnset = cost.isEmpty();
    if (cost == u"0")
        v.costEntry = 0;
    else if (cost == u"3")
        v.costEntry = 1;
    m_storedTradeEntry = entryOfTrade(StrToIntSafe(m_dm.ReadSysValue(QStringLiteral("TradeAtype"))));
    v.tradeEntry = m_storedTradeEntry;
    // Level 1 is not read but starts at "4". Level n sits at index n - 1, so levels 2 to 9 must be
    // appended in order.
    v.lengths = {QStringLiteral("4")};
    for (int level = 2; level <= 9; ++level)
        v.lengths.append(m_dm.ReadSysValue(QStringLiteral("AcIDLength%1").arg(level)));
    v.currencyCode = m_dm.ReadSysValue(QStringLiteral("CurrencyCode"));
    v.currencyName = m_dm.ReadSysValue(QStringLiteral("CurrencyName"));
    // This line and the next may throw. The cost flag and the stored trade entry are already
    // updated by then, though the caller gets no values.
    v.enterpriseType = wholeNumber(QStringLiteral("EnterpriseType"), m_dm.ReadSysValue(QStringLiteral("EnterpriseType")));
    v.enterCharacter = wholeNumber(QStringLiteral("EnterCharacter"), m_dm.ReadSysValue(QStringLiteral("EnterCharacter")));
    v.adminName = m_dm.ReadSysValue(QStringLiteral("AdminName"));
    v.adminId = m_dm.ReadSysValue(QStringLiteral("AdminID"));
    return v;
}

QStringList IniConfig::voucherWords(int group)
{
    client::ClientDataSet rows(QStringLiteral("voucherWords"));
    m_dm.OpenProcData(QStringLiteral("X_HQ_Onetabledata"), {QStringLiteral("@prm_TableName")}, {QStringLiteral("B_cwpz_lx")}, rows);
    // The procedure is given only the table name, so the choice of group happens here, before the
    // walk starts.
    rows.setFieldFilter(u"zu_No", group);
    QStringList words;
    for (rows.first(); !rows.eof(); rows.next())
        words.append(rows.fieldByName(u"cwpz_jm").asString());
    return words;
}

// The list is taken by value, so putting the typed length into it for the sum leaves the caller's
// cells alone. Column 4 is index 0.
IniConfig::LengthCheck IniConfig::checkLength(int column, const QString& typed, QStringList lengths, int greatestTotal)
{
    LengthCheck result;
    const int value = StrToIntSafe(typed.trimmed());
    result.text = QString::number(value);
    const int index = column - 4;
    if (index >= 0 && index < lengths.size())
        lengths[index] = result.text;
    // The first level is tested first, so a 6 there gives 6083 and not 6084. The sum is checked
    // only for a length that passed: 4 and seven times 3 make 25 and pass, one more makes 26 and
    // gives 6085.
    if (column == 4 && value != 3 && value != 4)
        result.message = 6083;
    else if (value >= 6)
        result.message = 6084;
    else {
        int total = 0;
        for (const QString& length : lengths)
            total += StrToIntSafe(length.trimmed());
        if (total > greatestTotal)
            result.message = 6085;
    }
    return result;
}

// Opens no transaction itself: called alone its values are written one by one, called from
// saveSteps() they belong to the transaction of save().
void IniConfig::saveCompany(const IniConfigValues& v)
{
    for (size_t i = 0; i < v.company.size(); ++i)
        m_dm.WriteSysValue(QString::fromLatin1(companyWriteNames()[i]), v.company[i]);
}

void IniConfig::save(const IniConfigValues& v)
{
    m_dm.RunInServerTransaction([&] { saveSteps(v); });
    // Reached only when the transaction did not throw, so the subjects are read from the saved
    // state.
    m_dm.LoadKeySubjects();
}

void IniConfig::saveSteps(const IniConfigValues& v)
{
    // This "T" makes shownAtStart() false once readState() has run again.
    m_dm.WriteSysValue(QStringLiteral("InitSetup"), QStringLiteral("T"));
    saveCompany(v);
    m_dm.WriteSysValue(QStringLiteral("JXCAndCW"), bit(v.stockWithBooks));
    m_dm.WriteSysValue(QStringLiteral("FixAndCW"), bit(v.fixedWithBooks));
    m_dm.RunSQL(QStringLiteral("ShowIniConfig.SaveOption73"), {{QStringLiteral("stats"), v.option73 ? 1 : 0}});
    // No method chosen: the stored one stays (never a method 255 for every goods).
    if (v.costEntry == 0 || v.costEntry == 1)
        m_dm.ExecProc(QStringLiteral("Jb_XG_cbsf"), {QStringLiteral("@szOrder11")},
                      {v.costEntry == 0 ? QStringLiteral("0") : QStringLiteral("3")});
    const int trade = tradeOfEntry(v.tradeEntry);
    m_dm.ExecProc(QStringLiteral("X_Changeation_pz"), {QStringLiteral("@prm_TradeID")}, {QString::number(trade)});
    m_dm.WriteSysValue(QStringLiteral("TradeAtype"), QString::number(trade));
    // Level 1 is left out, as in load(). A list that is too short yields an empty length through
    // value() instead of failing.
    for (int level = 2; level <= 9; ++level) {
        const QString length = v.lengths.value(level - 1).trimmed();
        m_dm.WriteSysValue(QStringLiteral("AcIDLength%1").arg(level), length);
        m_dm.ExecProc(QStringLiteral("j_AtypeLenManager"), {QStringLiteral("@btCustom01"), QStringLiteral("@btCustom02")},
                      {QString::number(level), length});
    }
    m_dm.WriteSysValue(QStringLiteral("CurrencyCode"), v.currencyCode);
    m_dm.WriteSysValue(QStringLiteral("CurrencyName"), v.currencyName);
    m_dm.WriteSysValue(QStringLiteral("EnterpriseType"), QString::number(v.enterpriseType));
    m_dm.WriteSysValue(QStringLiteral("EnterCharacter"), QString::number(v.enterCharacter));
    m_dm.WriteSysValue(QStringLiteral("AdminName"), v.adminName);
    m_dm.WriteSysValue(QStringLiteral("AdminID"), v.adminId);
    m_dm.WriteSysValue(QStringLiteral("vtGroupNo"), QString::number(v.voucherGroupEntry + 1));
    // The purchase bill's tax-rate column follows the method chosen (none chosen: as it is).
    if (v.costEntry == 0 || v.costEntry == 1) {
        // Entry 1 gives 0 and entry 0 gives 1; the statement receives the same figure under both
        // names.
        const int shown = v.costEntry == 1 ? 0 : 1;
        m_dm.RunSQL(QStringLiteral("ShowIniConfig.PurchaseCostColumn"),
                    {{QStringLiteral("shown"), shown}, {QStringLiteral("shown2"), shown}});
    }
}

} // namespace ledra::desktop
