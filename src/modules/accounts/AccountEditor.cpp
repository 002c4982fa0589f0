/*
 * Fills, checks and stores one account entry for two callers, the chart and the base list, which
 * differ in procedures, column names and parameters. The caller first supplies the record set or
 * accountId; loadChoices() then comes before prepare(), because loading a record needs
 * currencyShown. propose() suggests a code for a new account, and save() runs check(), builds
 * matching name and value lists and hands them to a procedure through store(). After a successful
 * save, prepareNext() continues from savedCode. The mode letter decides throughout whether an
 * account is added (A, C, N), modified (M) or only viewed (V).
 */
#include "modules/accounts/AccountEditor.h"

#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "common/routines/NumberParsers.h"
#include "common/text/Cp936.h"
#include "common/text/Pinyin.h"
#include "controls/dataset/QueryDataSet.h"
#include "session/messages/Messages.h"

namespace ledra::accounts {

using forms::TMsgButton;
using forms::TMsgKind;

namespace {

constexpr int kCurrencyOption = 88;
constexpr int kBankAccount = 2; // the settlement check's answer for a bank account

void notice(const QString& text)
{
    forms::ShowMsg(text, QStringLiteral("提示"), TMsgKind::mkInformation, TMsgButton::mbtOK);
}

// Only the OK button counts as yes; any other way of closing the message is a refusal.
bool question(const QString& text)
{
    return forms::ShowMsg(text, QStringLiteral("提示"), TMsgKind::mkInformation, TMsgButton::mbtOK | TMsgButton::mbtCancel) == forms::mrOk;
}

// A missing column or a row out of range reads as an empty text. Callers rely on this: with record
// number 0 they ask for row -1 and get an empty id.
QString cell(const DataPacket& rows, qsizetype r, QStringView name)
{
    const int i = rows.fieldIndex(name);
    return i < 0 || r < 0 || r >= rows.rowCount() ? QString() : rows.value(r, i).toString().trimmed();
}

bool flag(const DataPacket& rows, qsizetype r, QStringView name)
{
    const QString v = cell(rows, r, name);
    return v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0;
}

// An output parameter that is absent reads as an empty text, which toInt() turns into 0.
QString output(const controls::TParams& out, QStringView name)
{
    const controls::TParam* p = out.FindParam(name);
    return p ? p->AsString().trimmed() : QString();
}

bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

} // namespace

AccountEditor::AccountEditor(client::TdmClient& dm, QChar mode, Kind kind)
    : m_dm(dm)
    , m_mode(mode.toUpper())
    , m_kind(kind)
{
    // mode was upper-cased just before, so 'v' opens in view state too.
    editing = m_mode != u'V';
}

void AccountEditor::setRecordSet(const DataPacket& rows, int recNo)
{
    m_rows = rows;
    m_recNo = recNo;
}

QString AccountEditor::recordId(int recNo) const
{
    return cell(m_rows, recNo - 1, u"dataid");
}

bool AccountEditor::openOnAccount(const QString& dataid)
{
    client::ClientDataSet rows;
    m_dm.OpenProcData(QStringLiteral("Jb_HQ_ationlb;1"), {QStringLiteral("@prm_Pid")}, {QStringLiteral("00000")}, rows);
    // The record set is replaced before the search; when the account is not found, the new rows
    // stay and the record number keeps its old value.
    m_rows = rows.data();
    for (qsizetype r = 0; r < m_rows.rowCount(); ++r)
        if (cell(m_rows, r, u"dataid") == dataid) {
            // Record numbers are 1-based while rows are 0-based: row 0 is record 1.
            m_recNo = int(r) + 1;
            return true;
        }
    return false;
}

bool AccountEditor::confirmSubAccounts(const QString& dataid, const QString& name)
{
    const int business = m_dm.ExecProc(QStringLiteral("B_Kmifcunhuo;1"), {QStringLiteral("@Prm_dataid")}, {dataid});
    // At most one of the two notices appears: the answer -1 takes precedence, and the reminder
    // about the report formulas is for the chart only, when the selected account's code has four
    // characters. Neither stops the action.
    if (business == -1)
        notice(QStringLiteral("进销存与财务结合使用，建议不对该科目分类，否则进销存数据将对应到分类后的第一个科目中！"));
    else if (m_kind == Kind::Chart && cell(m_rows, m_recNo - 1, u"ACode").size() == 4)
        notice(QStringLiteral("请同时在资产负债表，利润表等财务报表公式中添加该科目，否则可能造成报表数据不准确！"));
    controls::TParams out;
    m_dm.ExecProc(QStringLiteral("B_ifused;1"),
                  {QStringLiteral("@Prm_dataid"), QStringLiteral("@Prm_TableName"), QStringLiteral("@Prm_Used"),
                   QStringLiteral("@prm_ErrorMsg")},
                  {dataid, QStringLiteral("ation_pz"), 0, QString()}, &out);
    // Only the answer -5 asks the user; with any other value the sub-account may be created at
    // once.
    if (output(out, u"@Prm_Used").toInt() == -5)
        return question(QStringLiteral("会计科目【%1】已经使用过，是否分类！").arg(name.trimmed()));
    return true;
}

bool AccountEditor::propose()
{
    const QString id = recordId(m_recNo);
    controls::TParams out;
    if (m_mode == u'N') {
        entry.code.clear();
        // Mode N takes the finished code from the procedure. Three answers (-3, -101, -103) refuse
        // with a message and leave the code empty; every other answer is accepted.
        const int r = m_dm.ExecProc(QStringLiteral("JB_greateKmnextid;1"), {QStringLiteral("@szdataid"), QStringLiteral("@createdid")},
                                    {id, 0}, &out);
        const QString refusal = r == -3 ? QStringLiteral("该科目已经分级不能在分级！")
            : r == -101                 ? QStringLiteral("没有找到科目！")
            : r == -103                 ? QStringLiteral("生成科目id失败！")
                                        : QString();
        if (!refusal.isEmpty()) {
            notice(refusal);
            return false;
        }
        entry.code = output(out, u"@createdid");
        return true;
    }
    // Modes other than A and N, and mode A without a selected record, have nothing to propose;
    // that counts as success and leaves the code as it is.
    if (m_mode != u'A' || m_recNo <= 0)
        return true;
    const int r = m_dm.ExecProc(QStringLiteral("JB_greateKmmaxid;1"),
                                {QStringLiteral("@szdataid"), QStringLiteral("@Fcode"), QStringLiteral("@newcode")},
                                {id, QString(), QString()}, &out);
    if (r == -3) {
        notice(QStringLiteral("该科目已经分级不能在分级！"));
        return false;
    }
    // With a last segment, the proposal is the parent code followed by the segment after it.
    // Without one, a numeric parent code is counted up by one: "1001" gives "1002".
    const QString parentCode = output(out, u"@Fcode");
    const QString last = output(out, u"@newcode");
    bool numeric = false;
    const qulonglong whole = parentCode.toULongLong(&numeric);
    // Neither a segment nor a numeric parent code: the code stays empty for the user.
    entry.code = !last.isEmpty() ? parentCode + NextCodeText(last) : numeric ? QString::number(whole + 1) : QString();
    return true;
}

void AccountEditor::loadChoices()
{
    // A choice list counts as available only when the call did not answer -2 and at least one row
    // came back. The has flags also guard the loops below, so a failed read leaves the lists
    // empty.
    const auto read = [&](const QString& statement, client::ClientDataSet& rows) {
        return m_dm.OpenProcData(QStringLiteral("P_GBL_ExecSQL"), {QStringLiteral("@szSQL")}, {statement}, rows) != -2
            && rows.recordCount() > 0;
    };
    client::ClientDataSet projects, currencies;
    hasProjectClasses = read(QStringLiteral("AccountProjectClasses"), projects);
    projectNames.clear();
    projectIds.clear();
    for (qsizetype r = 0; hasProjectClasses && r < projects.data().rowCount(); ++r) {
        // Names and ids are appended in pairs, so the same index in both lists means the same
        // class; the currency lists below work alike.
        projectNames.append(cell(projects.data(), r, u"wh_mc"));
        projectIds.append(cell(projects.data(), r, u"dataid"));
    }
    hasCurrencies = read(QStringLiteral("AccountCurrencies"), currencies);
    currencyNames.clear();
    currencyIds.clear();
    for (qsizetype r = 0; hasCurrencies && r < currencies.data().rowCount(); ++r) {
        currencyNames.append(cell(currencies.data(), r, u"Name"));
        currencyIds.append(cell(currencies.data(), r, u"Wbid").toInt());
    }
    currencyShown = m_dm.SysOption(kCurrencyOption);
    // With the option off, the currency flag is dropped here, and loadRecord() and values() test
    // currencyShown again so that it cannot come back with a loaded record.
    if (!currencyShown)
        entry.currency = false;
    // A new account: settlement methods when its parent is a bank account.
    if (m_mode == u'A' || m_mode == u'C' || m_mode == u'N') {
        const QString selected = m_kind == Kind::BaseList ? accountId : recordId(m_recNo);
        // In mode N and in the base list the selected account itself is the parent. In the chart's
        // modes A and C the new account stands beside the selected one, so the parent is that
        // record's pid.
        const QString parent = m_mode == u'N' || m_kind == Kind::BaseList ? selected : cell(m_rows, m_recNo - 1, u"pid");
        settlementShown = !parent.isEmpty() && m_dm.CheckAccountSetation(parent) == kBankAccount;
        entry.settlement = settlementShown;
    }
}

void AccountEditor::prepare()
{
    // Viewing and modifying work on the loaded record and skip the defaults for new accounts
    // below. Only mode M asks again whether the settlement box is shown.
    if (m_mode == u'V' || m_mode == u'M') {
        editing = m_mode == u'M';
        loadRecord(m_recNo);
        if (m_mode == u'M')
            settlementShown = m_dm.CheckAccountSetation(accountId) == kBankAccount;
        return;
    }
    sealedShown = false;
    entry.debit = true;
    editing = true;
    // Mode C uses the selected account as a template: all its values are taken over except the
    // code and the sealed state. sealedShown is reset once more because loadRecord() sets it from
    // the record.
    if (m_mode == u'C') {
        loadRecord(m_recNo);
        entry.sealed = false;
        entry.code.clear();
        sealedShown = false;
    }
    parentId = m_kind == Kind::BaseList ? accountId : recordId(m_recNo);
}

// Reads one account into entry. When no row comes back, the method returns before it changes
// anything, so the record number, accountId and entry still describe the previous account.
bool AccountEditor::loadRecord(int recNo)
{
    const QString id = m_kind == Kind::BaseList ? accountId : recordId(recNo);
    client::ClientDataSet rows;
    if (m_kind == Kind::BaseList)
        m_dm.OpenProcData(QStringLiteral("B_HQ_Base;1"), {QStringLiteral("@cBase"), QStringLiteral("@szdataid")},
                          {QStringLiteral("AC"), id}, rows);
    else
        m_dm.OpenProcData(QStringLiteral("suc_HQ_ationonexx;1"), {QStringLiteral("@prm_dataid")}, {id}, rows);
    const DataPacket& r = rows.data();
    if (r.rowCount() == 0) {
        notice(m_kind == Kind::BaseList ? QStringLiteral("该记录有误，请检查！") : QStringLiteral("没有您要查找的数据！"));
        return false;
    }
    m_recNo = recNo;
    accountId = id;
    const bool base = m_kind == Kind::BaseList;
    // Both procedures give the same flags, but some columns have different names; the first
    // argument is the chart's column, the second the base list's.
    const auto f = [&](const char16_t* chart, const char16_t* baseName) { return flag(r, 0, base ? baseName : chart); };
    entry.name = cell(r, 0, u"wh_mc");
    entry.code = cell(r, 0, u"ACode");
    // The base list's mode A loads the parent of the new account, so its mnemonic is not taken
    // over; values() derives one from the name when the field is blank.
    if (!(base && m_mode == u'A'))
        entry.mnemonic = cell(r, 0, u"mc_py");
    entry.notes = cell(r, 0, u"Notes");
    entry.shortName = base ? cell(r, 0, u"Name") : QString();
    entry.debit = cell(r, 0, base ? u"direction" : u"DIRECTION2") == u"d";
    directionLocked = cell(r, 0, u"SYSROW").toInt() != 0;
    entry.cashFlow = cell(r, 0, u"JC_XJ").toInt() == 1;
    entry.department = f(u"JC_BM2", u"JC_BM");
    entry.employee = f(u"JC_ZY2", u"JC_ZY");
    entry.quantity = f(u"JC_QTY2", u"JC_QTY");
    entry.client = f(u"JC_KH2", u"JC_KH");
    entry.supplier = f(u"JC_DW2", u"JC_DW");
    entry.project = f(u"JC_Mtion", u"JC_Mtion");
    // A currency account loads as a plain one while currencies are not shown, and the currency id
    // and name below then stay empty as well.
    entry.currency = f(u"JC_WB", u"JC_WB") && currencyShown;
    entry.settlement = f(u"JC_jtion2", u"JC_jtion");
    entry.sealed = !base && f(u"SUK", u"SUK");
    // The unit, like the project and currency details, is read only when its flag is set, so no
    // leftover text remains from a record loaded earlier.
    entry.unit = entry.quantity ? cell(r, 0, u"QTYUNIT") : QString();
    // A class or currency deleted since keeps its stored id; its name is what the row says.
    entry.projectId = entry.project ? cell(r, 0, u"checkmcid") : QString();
    entry.projectName = entry.project ? cell(r, 0, base ? u"MtypeName" : u"MName") : QString();
    entry.currencyId = entry.currency ? cell(r, 0, u"JC_WBid").toInt() : 0;
    entry.currencyName = entry.currency ? cell(r, 0, u"WaibiName") : QString();
    // Only an account of the chart without children shows the sealed box.
    sealedShown = !base && cell(r, 0, u"child").toInt() == 0;
    // The loaded account becomes the parent here, and its code must not pass for the new one's.
    if (base && m_mode == u'A') {
        parentId = accountId;
        entry.code.clear();
    }
    return true;
}

// The checks stop at the first failure, and the order decides which message and field the user
// sees. Nothing is changed, so save() can run it before any call to the database.
std::optional<AccountEditor::Failure> AccountEditor::check() const
{
    const bool base = m_kind == Kind::BaseList;
    if (blank(entry.name))
        return Failure{QStringLiteral("科目全名不能全为空!"), EntryField::Name};
    // Exactly 25 characters still pass. The length is tested before trimming, so blanks count.
    if (entry.code.size() > 25)
        return Failure{base ? QStringLiteral("科目编号的总长度不能超过25位!") : QStringLiteral("科目编号的总长度不能25位!"),
                       EntryField::Code};
    if (blank(entry.code))
        return Failure{QStringLiteral("科目编号不能全为空!"), EntryField::Code};
    // Blanks are not digits either: a code with a leading or trailing blank fails here although
    // values() would trim it.
    for (QChar ch : entry.code)
        if (ch < u'0' || ch > u'9')
            return Failure{QStringLiteral("科目编号里面不能有非0~9的字母出现！"), EntryField::Code};
    if (entry.quantity && blank(entry.unit))
        return Failure{QStringLiteral("如果您选择了核算数量，就必须录入单位信息！"), EntryField::Unit};
    if (entry.project) {
        if (blank(entry.projectName))
            return Failure{QStringLiteral("如果您选择了核算项目，就必须选择项目大类信息！"), EntryField::Project};
        // In the chart, an id of 10 characters passes and one of 11 is refused as below the first
        // level.
        if (!base && entry.projectId.size() >= 11)
            return Failure{QStringLiteral("核算项目只能选择第一级！"), EntryField::Project};
    }
    if (entry.currency && blank(entry.currencyName))
        return Failure{QStringLiteral("如果您选择了核算外币，就必须选择外币币种信息！"), EntryField::Currency};
    // Six kinds count towards the limit; cash flow, currency and settlement do not. Department,
    // client and project together give 3 and pass; quantity added to them gives 4 and fails.
    const int kinds = int(entry.department) + int(entry.employee) + int(entry.client) + int(entry.supplier) + int(entry.quantity)
        + int(entry.project);
    if (kinds >= 4)
        return Failure{QStringLiteral("辅助核算种类的数量（不包括使用外币和核算现金流量）不能超过三个，请您重新选择！"),
                       EntryField::Department};
    return std::nullopt;
}

QString AccountEditor::shortNameOf(const QString& fullName)
{
    // Eight bytes hold four Chinese characters or eight ASCII ones, since a Chinese character
    // takes two bytes in this code page.
    return cp936::leftBytes(fullName, 8);
}

QString AccountEditor::mnemonicOf(const QString& fullName)
{
    return PinyinConvert(fullName, PinyinOption::WholeSyllable | PinyinOption::KeepOthers, 255).trimmed();
}

QString AccountEditor::padded(const QString& text)
{
    // The blanks are counted in bytes, not characters: "现金" has 4 bytes and gets 4 blanks, which
    // makes 8 bytes in 6 characters.
    return text + QString(cp936::byteLength(text), u' ');
}

// Builds the parameter names in the exact order in which values() builds the values; the two lists
// are matched by position, so a change in one needs the same change in the other. Twenty entries
// are common. The chart adds the sealed flag, an insert adds the parent, table name and total (for
// the chart also the mode), and an update adds the account id. A chart insert thus has 25 entries,
// a base list update 21.
QStringList AccountEditor::names(bool withMode) const
{
    const bool base = m_kind == Kind::BaseList;
    const bool update = !(m_mode == u'A' || m_mode == u'C' || m_mode == u'N');
    QStringList n{update && base ? QStringLiteral("@prm_wh_mx") : QStringLiteral("@prm_wh_mc"),
                  QStringLiteral("@prm_Name"),
                  update ? QStringLiteral("@prm_ACode") : QStringLiteral("@prm_aCode"),
                  base ? QStringLiteral("@prm_BZ") : QStringLiteral("@prm_Notes"),
                  QStringLiteral("@prm_mc_py"),
                  QStringLiteral("@prm_Direction"),
                  QStringLiteral("@prm_JC_XJ"),
                  QStringLiteral("@prm_JC_BM"),
                  QStringLiteral("@prm_JC_ZY"),
                  QStringLiteral("@prm_JC_KH"),
                  QStringLiteral("@prm_JC_DW"),
                  QStringLiteral("@prm_JC_QTY"),
                  QStringLiteral("@prm_QtyUnit"),
                  QStringLiteral("@prm_JC_Mtion"),
                  QStringLiteral("@prm_Checkmcid"),
                  QStringLiteral("@prm_JC_WB"),
                  QStringLiteral("@prm_JC_WBID"),
                  QStringLiteral("@prm_JC_jtion"),
                  QStringLiteral("@prm_AppCode"),
                  QStringLiteral("@prm_ErrorMsg")};
    if (!base)
        n.append(QStringLiteral("@prm_SUK"));
    if (withMode) {
        if (!base)
            n.append(QStringLiteral("@prm_cMode"));
        n << QStringLiteral("@prm_Pid") << QStringLiteral("@prm_dbname") << QStringLiteral("@prm_Total00");
    } else {
        n.append(QStringLiteral("@prm_dataid"));
    }
    return n;
}

QVariantList AccountEditor::values(bool withMode) const
{
    const bool base = m_kind == Kind::BaseList;
    // The base list keeps a short name or mnemonic the user typed and derives only a blank one.
    // The chart derives both from the full name on every store.
    const QString shortName = base && !blank(entry.shortName) ? entry.shortName.trimmed() : shortNameOf(entry.name.trimmed());
    const QString mnemonic = base && !blank(entry.mnemonic) ? entry.mnemonic.trimmed() : mnemonicOf(entry.name.trimmed());
    // Blank notes and units go out as one blank, which padded() makes two, so these parameters are
    // never empty texts.
    const QString notes = blank(entry.notes) ? QStringLiteral(" ") : entry.notes;
    const QString unit = blank(entry.unit) ? QStringLiteral(" ") : entry.unit;
    QVariantList v{padded(entry.name.trimmed()),
                   padded(shortName),
                   entry.code.trimmed(),
                   padded(notes),
                   mnemonic,
                   entry.debit ? QStringLiteral("d") : QStringLiteral("l"),
                   int(entry.cashFlow),
                   int(entry.department),
                   int(entry.employee),
                   int(entry.client),
                   int(entry.supplier),
                   int(entry.quantity),
                   padded(unit),
                   int(entry.project),
                   entry.project ? entry.projectId : QString(),
                   int(entry.currency && currencyShown),
                   entry.currency && currencyShown ? entry.currencyId : 0,
                   int(entry.settlement),
                   0,
                   QString(256, u' ')};
    if (!base)
        v.append(int(entry.sealed));
    if (withMode) {
        if (!base)
            v.append(QString(m_mode));
        v << parentId << (base ? QStringLiteral("ation_Pz") : QStringLiteral("ation_pz")) << 0;
    } else {
        v.append(accountId);
    }
    return v;
}

// The result is the procedure's own output code, not the return value of ExecProc; a negative code
// means refusal, with the reason in message.
int AccountEditor::store(const QString& procedure, bool withMode, QString& message)
{
    controls::TParams out;
    m_dm.ExecProc(procedure, names(withMode), values(withMode), &out);
    message = output(out, u"@prm_ErrorMsg");
    return output(out, u"@prm_AppCode").toInt();
}

bool AccountEditor::save()
{
    if (const auto failure = check()) {
        notice(failure->message);
        return false;
    }
    const bool adding = m_mode == u'A' || m_mode == u'C' || m_mode == u'N';
    const bool base = m_kind == Kind::BaseList;
    QString message;
    int code = 0;
    if (adding) {
        code = store(base ? QStringLiteral("suc_Insert_a") : QStringLiteral("suc_Insert_aa"), true, message);
    } else if (base) {
        code = store(QStringLiteral("suc_Update_a"), false, message);
    } else {
        // A chart update takes two calls. A negative answer from the first only asks the user, and
        // declining ends the save before the second call; the second call's code then decides
        // about success.
        if (store(QStringLiteral("suc_Update_aa"), false, message) < 0 && !question(message + QStringLiteral("请确认是否继续修改科目！")))
            return false;
        code = store(QStringLiteral("suc_Update_aaa"), false, message);
    }
    if (code < 0) {
        notice(message);
        return false;
    }
    // savedCode is set only after a successful store, so it names the last account really stored;
    // saved stays true even if a later save fails.
    savedCode = entry.code.trimmed();
    saved = true;
    if (base && blank(entry.shortName))
        entry.shortName = shortNameOf(entry.name.trimmed());
    return true;
}

void AccountEditor::prepareNext()
{
    // Needs a preceding successful save(), because the next code is counted from savedCode. Apart
    // from code and name, entry keeps its values for the next account.
    entry.code = NextCodeText(savedCode);
    entry.name.clear();
}

} // namespace ledra::accounts
