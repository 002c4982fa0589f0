/*
 * Reads, checks and stores the accounts of the table ation_pz and finds out which of them are in
 * use. A change begins in readFields, which turns a call's parameters into Fields; insertAccount
 * and updateAccount then lock the tree record, apply checkFields and checkCode and write when
 * nothing was refused. A refusal is passed up as a value and ends in answer, which fills the
 * call's outputs. The tree is held in the ids, 5 characters to a level, so a prefix test finds a
 * branch. The lengths of the codes come from the settings through levelLengths, and loadChart is
 * the common read for lists and searches.
 */
#include "db/procedures/accounts/ChartRules.h"

#include "common/text/Cp936.h"
#include "db/catalogue/ProcedureCatalogue.h"
#include "db/engine/Connection.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/basedata/BaseTree.h"
#include "db/procedures/system/SysValues.h"

namespace ledra::db::chart {
namespace {

// The description of this tree that the shared tree functions take for locking a record, numbering
// a child and counting children.
const BaseKind& accountKind()
{
    return kindByClientTable(QStringLiteral("ation_pz"));
}

// Texts arrive padded with blanks to their byte length: only the trailing
// blanks go.
QString withoutTrailingBlanks(const QString& text)
{
    // Leading blanks stay; callers that do not want them trim the result as well.
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    return text.left(n);
}

// A text to bind: never null (a null QString binds as NULL).
QVariant nn(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

Refusal refuse(int code, const QString& message)
{
    return {code, message};
}

// Columns of one account, read by position in accountFrom: 25 of them, at 0 to 24. A new column
// goes at the end and moves the extra columns of loadChart, which start at 25. The table needs the
// alias "a" in the query.
const char* const kColumns =
    "a.dataid, a.pid, a.aCode, a.wh_mc, a.Name, a.mc_py, a.Notes, a.direction, a.QtyUnit, a.Checkmcid, a.lel, a.child, a.SYSROW, "
    "a.SUK, a.JC_XJ, a.JC_BM, a.JC_ZY, a.JC_KH, a.JC_DW, a.JC_QTY, a.JC_Mtion, a.JC_WB, a.JC_WBid, a.JC_jtion, a.Rec";

// Needs a query that stands on a row and selects kColumns first. The numbers follow the order of
// that list.
Account accountFrom(const SqlQuery& q)
{
    Account a;
    a.id = q.value(0).toString();
    a.parent = q.value(1).toString();
    a.code = q.value(2).toString();
    a.name = q.value(3).toString();
    a.shortName = q.value(4).toString();
    a.mnemonic = q.value(5).toString();
    a.notes = q.value(6).toString();
    a.direction = q.value(7).toString();
    a.qtyUnit = q.value(8).toString();
    a.projectClass = q.value(9).toString();
    a.lel = q.value(10).toInt();
    a.child = q.value(11).toInt();
    a.sysRow = q.value(12).toInt();
    a.sealed = q.value(13).toInt();
    a.cashFlow = q.value(14).toInt();
    a.department = q.value(15).toInt();
    a.employee = q.value(16).toInt();
    a.client = q.value(17).toInt();
    a.supplier = q.value(18).toInt();
    a.quantity = q.value(19).toInt();
    a.project = q.value(20).toInt();
    a.currency = q.value(21).toInt();
    a.currencyId = q.value(22).toInt();
    a.settlement = q.value(23).toInt();
    a.rec = q.value(24).toLongLong();
    return a;
}

// True when the query finds at least one row. The SQL must use the one placeholder ":v"; a text
// goes through nn so that it is compared as text and not as NULL.
bool exists(Connection& c, const QString& sql, const QVariant& value)
{
    SqlQuery q(c, sql);
    q.bind(QStringLiteral("v"), value.typeId() == QMetaType::QString ? nn(value.toString()) : value).exec();
    return q.next();
}

// Any non-zero value becomes 1. checkFields adds the flags up to count them, and updateWarning
// compares them with the stored ones, so both rely on 0 and 1.
int flag(const ProcedureCall& call, QStringView name)
{
    return call.integer(name) != 0 ? 1 : 0;
}

// Byte limits of the stored texts (code page 936, the columns' widths).
struct Limit {
    // A pointer to the member lets one loop in checkFields test all the texts; the caption names
    // the field in the refusal.
    const QString Fields::*field;
    int bytes;
    const char16_t* caption;
};
// The order decides which text is reported first when several are too long.
const Limit kLimits[] = {
    {&Fields::name, 60, u"科目全名"},   {&Fields::shortName, 30, u"科目简名"}, {&Fields::mnemonic, 255, u"助记码"},
    {&Fields::notes, 256, u"用户注解"}, {&Fields::qtyUnit, 26, u"数量单位"},
};

} // namespace

// Returns nine entries, one for each account level. The first level without a positive length ends
// the list: the settings 4, 2, empty, 2 give 4, 2, 0, 0 and so on, as a level cannot exist below a
// missing one.
QList<int> levelLengths(Connection& c)
{
    QList<int> lengths;
    bool ended = false;
    for (int level = 1; level <= 9; ++level) {
        const int n = leadingInteger(readSysValue(c, QStringLiteral("AcIDLength%1").arg(level), SysValueSide::Finance));
        ended = ended || n <= 0;
        lengths.append(ended ? 0 : n);
    }
    return lengths;
}

// The lengths as shown in messages. Unset levels leave empty places, so 4, 2, 2 and six zeros read
// "4-2-2------".
QString levelLengthsText(const QList<int>& lengths)
{
    QStringList parts;
    for (int n : lengths)
        parts.append(n > 0 ? QString::number(n) : QString());
    return parts.join(u'-');
}

// The full length of a code at a level, that is the sum of the lengths down to it. With 4-2-2,
// level 2 gives 6 and level 3 gives 8. A level outside the list or without a length gives 0, which
// the callers read as "no such level".
int codeLength(const QList<int>& lengths, int level)
{
    if (level < 1 || level > lengths.size())
        return 0;
    int total = 0;
    for (int i = 0; i < level; ++i) {
        if (lengths.at(i) <= 0)
            return 0;
        total += lengths.at(i);
    }
    return total;
}

// The account or class with the id; nothing when it does not exist or is marked deleted.
std::optional<Account> readAccount(Connection& c, const QString& id)
{
    SqlQuery q(c, QStringLiteral("SELECT %1 FROM ation_pz a WHERE a.dataid = :id AND a.deled <> 1").arg(QLatin1StringView(kColumns)));
    q.bind(QStringLiteral("id"), id).exec();
    if (!q.next())
        return std::nullopt;
    return accountFrom(q);
}

// Finds accounts, not classes: the ids of classes have 5 characters and are left out. Should two
// rows carry the code, the one with the smaller id is taken.
std::optional<Account> accountByCode(Connection& c, const QString& code)
{
    SqlQuery q(c,
               QStringLiteral("SELECT %1 FROM ation_pz a WHERE a.aCode = :c AND a.deled <> 1 AND length(a.dataid) > 5 "
                              "ORDER BY a.dataid")
                   .arg(QLatin1StringView(kColumns)));
    q.bind(QStringLiteral("c"), code).exec();
    if (!q.next())
        return std::nullopt;
    return accountFrom(q);
}

// Collects the account's fields from a call, whichever dialog made it. It brings them into one
// form, with flags as 0 or 1, the direction in lower case and dependent values emptied, so that
// the checks and comparisons need not care about spelling. It refuses nothing; that is left to
// checkFields.
Fields readFields(const ProcedureCall& call)
{
    Fields f;
    // Takes the first name that has a value; null values are passed over, and without any the text
    // is empty.
    const auto textOf = [&](std::initializer_list<const char16_t*> names) {
        for (const char16_t* n : names) {
            const QVariant v = call.value(n);
            if (!v.isNull())
                return withoutTrailingBlanks(v.toString());
        }
        return QString();
    };
    // Asks the definition of the procedure and not the values sent. This is how the dialects of
    // the dialogs are told apart, and how an undeclared parameter differs from one sent as 0.
    const auto has = [&](QStringView name) {
        for (const ProcParam& p : call.definition().params)
            if (p.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // The base list's change procedure declares the first name, the others the second. The names
    // keep their leading blanks, while the code and the remaining texts are trimmed on both sides.
    f.name = textOf({has(u"@prm_wh_mx") ? u"@prm_wh_mx" : u"@prm_wh_mc"});
    f.shortName = textOf({u"@prm_Name"});
    f.code = textOf({u"@prm_aCode"}).trimmed();
    f.notes = textOf({has(u"@prm_BZ") ? u"@prm_BZ" : u"@prm_Notes"}).trimmed();
    f.mnemonic = textOf({u"@prm_mc_py"}).trimmed();
    // The stored directions are the small letters "d" and "l", and checkFields accepts nothing
    // else; "D" passes thanks to this step.
    f.direction = textOf({u"@prm_Direction"}).trimmed().toLower();
    f.qtyUnit = textOf({u"@prm_QtyUnit"}).trimmed();
    f.projectClass = textOf({u"@prm_Checkmcid"}).trimmed();
    f.cashFlow = flag(call, u"@prm_JC_XJ");
    f.department = flag(call, u"@prm_JC_BM");
    f.employee = flag(call, u"@prm_JC_ZY");
    f.client = flag(call, u"@prm_JC_KH");
    f.supplier = flag(call, u"@prm_JC_DW");
    f.quantity = flag(call, u"@prm_JC_QTY");
    f.project = flag(call, u"@prm_JC_Mtion");
    f.currency = flag(call, u"@prm_JC_WB");
    // Without currency accounting the id is stored as 0, even if the dialog still sends its last
    // choice.
    f.currencyId = f.currency ? int(call.integer(u"@prm_JC_WBID")) : 0;
    f.settlement = flag(call, u"@prm_JC_jtion");
    // Left unset when the procedure does not know the parameter: updateAccount then keeps the
    // stored value, where a plain 0 would lift the seal.
    if (has(u"@prm_SUK"))
        f.sealed = flag(call, u"@prm_SUK");
    // A unit or a project class without its flag is dropped, so that no leftover of the dialog is
    // stored or taken for a change.
    if (!f.quantity)
        f.qtyUnit.clear();
    if (!f.project)
        f.projectClass.clear();
    return f;
}

// Checks the fields by themselves, without regard to the place in the tree, and returns the first
// refusal. Later tests build on earlier ones, and the sum near the end needs the flags to be 0 or
// 1.
Outcome checkFields(Connection& c, const Fields& f)
{
    if (f.name.trimmed().isEmpty())
        return refuse(kBadInput, QStringLiteral("科目全名不能全为空!"));
    for (const Limit& l : kLimits) {
        // Counts bytes of code page 936 and not characters. A Chinese character takes two, so 60
        // bytes hold 30 of them, which is the second number in the message.
        if (cp936::byteLength(f.*(l.field)) > l.bytes)
            return refuse(kBadInput,
                          QStringLiteral("%1【%2】超过了%3个字节（%4个汉字）！")
                              .arg(QString::fromUtf16(l.caption), f.*(l.field))
                              .arg(l.bytes)
                              .arg(l.bytes / 2));
    }
    if (f.code.isEmpty())
        return refuse(kBadInput, QStringLiteral("科目编号不能全为空!"));
    if (f.code.size() > 25)
        return refuse(kBadInput, QStringLiteral("科目编号的总长度不能超过25位!"));
    // Together with the fixed lengths of checkCode, digits alone make it possible to compare and
    // number code segments as text.
    for (QChar ch : f.code)
        if (ch < u'0' || ch > u'9')
            return refuse(kBadInput, QStringLiteral("科目编号里面不能有非0~9的字母出现！"));
    if (f.direction != u"d" && f.direction != u"l")
        return refuse(kBadInput, QStringLiteral("科目的借贷方向只能是借或贷！"));
    if (f.quantity && f.qtyUnit.isEmpty())
        return refuse(kBadInput, QStringLiteral("如果您选择了核算数量，就必须录入单位信息！"));
    if (f.project) {
        // The empty class is refused before the query runs; only a filled one is looked up.
        if (f.projectClass.isEmpty()
            || !exists(c, QStringLiteral("SELECT 1 FROM Mtion WHERE dataid = :v AND deled = 0"), nn(f.projectClass)))
            return refuse(kBadInput, QStringLiteral("如果您选择了核算项目，就必须选择项目大类信息！"));
        // Ids of up to 10 characters pass; a longer one belongs to a deeper level of the project
        // tree.
        if (f.projectClass.size() >= 11)
            return refuse(kBadInput, QStringLiteral("核算项目只能选择第一级！"));
    }
    if (f.currency && !exists(c, QStringLiteral("SELECT 1 FROM Pz_Wb WHERE Wbid = :v AND deled <> 1"), f.currencyId))
        return refuse(kBadInput, QStringLiteral("如果您选择了核算外币，就必须选择外币币种信息！"));
    // The sum counts the kinds in use: three pass, four are refused. Currency, cash flow and
    // settlement are not part of it.
    if (f.department + f.employee + f.client + f.supplier + f.quantity + f.project >= 4)
        return refuse(kBadInput, QStringLiteral("辅助核算种类的数量（不包括使用外币和核算现金流量）不能超过三个，请您重新选择！"));
    if (f.client && f.supplier)
        return refuse(kBadInput, QStringLiteral("一个科目不能同时核算客户往来和供应商往来！"));
    return std::nullopt;
}

// Checks whether a code fits below the parent: level, length, prefix and uniqueness, in this
// order. self is the id of the account that is being renumbered.
Outcome checkCode(Connection& c, const Account& parent, const QString& code, const QString& self)
{
    const QList<int> lengths = levelLengths(c);
    const int level = parent.lel; // a class (lel 1) holds first-level accounts
    const int length = codeLength(lengths, level);
    // The parent already stands on the last level that has a length.
    if (length == 0)
        return refuse(kWrongCode, QStringLiteral("该科目已经分级不能在分级！（科目级长：%1）").arg(levelLengthsText(lengths)));
    // With 4-2-2 and the parent "1001" (lel 2), level 2 asks for 6 digits: "100101" passes,
    // "10011" is refused.
    if (code.size() != length)
        return refuse(kWrongCode,
                      QStringLiteral("第%1级科目的编号【%2】应为%3位（科目级长：%4）！")
                          .arg(level)
                          .arg(code)
                          .arg(length)
                          .arg(levelLengthsText(lengths)));
    // First-level accounts are free of this rule, as the code of a class does not head the codes
    // of its accounts.
    if (!parent.isClass() && !code.startsWith(parent.code))
        return refuse(kWrongCode, QStringLiteral("科目编号【%1】必须以上级科目的编号【%2】开头！").arg(code, parent.code));
    // Codes are unique over the whole chart and not just among siblings. Deleted accounts free
    // their code, and classes do not count.
    SqlQuery q(c, QStringLiteral("SELECT wh_mc FROM ation_pz WHERE aCode = :c AND deled <> 1 AND dataid <> :s AND length(dataid) > 5"));
    q.bind(QStringLiteral("c"), nn(code)).bind(QStringLiteral("s"), nn(self)).exec();
    if (q.next())
        return refuse(kDuplicateCode, QStringLiteral("科目编号【%1】已经被科目【%2】使用！").arg(code, q.value(0).toString()));
    return std::nullopt;
}

namespace {

// True for a row that holds any opening amount or quantity. It is a chain of OR without brackets,
// so a query that adds a condition with AND must put brackets around it, as openingUse does.
const char* const kOpeningColumns = "JF_T00 <> 0 OR DF_T00 <> 0 OR JF_PR00 <> 0 OR DF_PR00 <> 0 OR JFDF_T <> 0 OR wJF_T00 <> 0 OR "
                                    "wDF_T00 <> 0 OR wJF_PR00 <> 0 OR wDF_PR00 <> 0 OR wJFDF_T <> 0 OR Qty00 <> 0";

// The tables whose rows post to an account (column acid), with how a
// refusal names them.
const struct {
    // The order matters to postingUse, which reports the first table that has a row, so a voucher
    // is named before a draft.
    const char* table;
    const char16_t* what;
} kPostings[] = {{"Pz_sd", u"凭证"}, {"pz_qsd", u"凭证"}, {"dly", u"已过账的单据"}, {"cddraft", u"单据草稿"}, {"Pz_qc", u"期初余额"}};

} // namespace

// Returns the word for openings, or an empty text when there are none. Looks both at the amounts
// in the account's own row and at the separate opening rows.
QString openingUse(Connection& c, const QString& id)
{
    if (exists(c, QStringLiteral("SELECT 1 FROM ation_pz WHERE dataid = :v AND (%1)").arg(QLatin1StringView(kOpeningColumns)), id)
        || exists(c, QStringLiteral("SELECT 1 FROM Pz_qc WHERE acid = :v"), id))
        return QStringLiteral("期初余额");
    return {};
}

// Says what an account is used by, ready to be put into a message; empty means unused. It looks at
// this account alone, and postings on its sub-accounts do not count. The amounts in the account's
// own row are reached last, through openingUse.
QString postingUse(Connection& c, const QString& id)
{
    for (const auto& p : kPostings)
        // "acid <> ''": the posted rows' index of accounts holds only rows on an account.
        if (exists(c, QStringLiteral("SELECT 1 FROM %1 WHERE acid = :v AND acid <> ''").arg(QLatin1StringView(p.table)), id))
            return QString::fromUtf16(p.what);
    return openingUse(c, id);
}

// Tells whether anything at all is posted or opened. Each read stops at its first row, and the
// first hit ends the loop, so the tables are not counted through.
bool chartHasPostings(Connection& c)
{
    QStringList reads{QStringLiteral("SELECT 1 FROM ation_pz WHERE %1 LIMIT 1").arg(QLatin1StringView(kOpeningColumns))};
    for (const auto& p : kPostings)
        reads.append(QStringLiteral("SELECT 1 FROM %1 WHERE acid <> '' LIMIT 1").arg(QLatin1StringView(p.table)));
    for (const QString& sql : reads) {
        SqlQuery q(c, sql);
        q.exec();
        if (q.next())
            return true;
    }
    return false;
}

// The ids in use, fetched in one query for the whole chart instead of calling postingUse for each
// account. UNION removes ids that occur in several tables. Parents appear only if they have rows
// or openings of their own.
QSet<QString> accountsWithPostings(Connection& c)
{
    QSet<QString> ids;
    QStringList parts{QStringLiteral("SELECT dataid FROM ation_pz WHERE %1").arg(QLatin1StringView(kOpeningColumns))};
    for (const auto& p : kPostings)
        parts.append(QStringLiteral("SELECT DISTINCT acid FROM %1 WHERE acid <> ''").arg(QLatin1StringView(p.table)));
    SqlQuery q(c, parts.join(QStringLiteral(" UNION ")));
    q.exec();
    while (q.next())
        ids.insert(q.value(0).toString());
    return ids;
}

// Reports the outcome in one form: code and message of the refusal, or 0 and an empty text. The
// code goes into the return value as well as into @prm_AppCode, which the commit rule of the
// writing procedures looks at.
void answer(ProcedureCall& call, const Outcome& outcome)
{
    call.setValue(u"@prm_AppCode", outcome ? outcome->code : 0);
    call.setValue(u"@prm_ErrorMsg", outcome ? outcome->message : QString());
    call.setReturnValue(outcome ? outcome->code : 0);
}

// Adds an account below the parent and returns its id, or a refusal with an empty id. The checks
// come before the insert, so a refused call has written nothing here. It neither commits nor rolls
// back: that is left to the caller.
Inserted insertAccount(Connection& c, const QString& parentId, const Fields& f)
{
    if (auto bad = checkFields(c, f))
        return {bad, {}};
    const BaseKind& kind = accountKind();
    // The parent's row stays locked while its new child is numbered.
    if (!readTreeRecord(c, kind, parentId, true))
        return {refuse(kNotFound, QStringLiteral("没有找到上级科目！")), {}};
    // Read after the lock was taken, so the child count and the code tested below are those of the
    // locked row.
    const auto parent = readAccount(c, parentId);
    if (!parent)
        return {refuse(kNotFound, QStringLiteral("没有找到上级科目！")), {}};
    if (auto bad = checkCode(c, *parent, f.code))
        return {bad, {}};
    // The first child turns a posting account into a heading, and its existing postings would then
    // sit on a heading. A parent that already has children needs no test, which saves the reads,
    // and classes are exempt.
    if (!parent->isClass() && parent->child == 0) {
        const QString use = postingUse(c, parent->id);
        if (!use.isEmpty())
            return {refuse(kParentUsed, QStringLiteral("会计科目【%1】已有%2，不能再增加下级科目！").arg(parent->name, use)), {}};
    }
    const QString id = newChildId(c, kind, parent->id);
    // A new account starts with no children, one level below its parent, and keeps the parent's
    // record number in F_jlid.
    SqlQuery q(c,
               QStringLiteral(
                   "INSERT INTO ation_pz (dataid, pid, lel, child, F_jlid, aCode, wh_mc, Name, mc_py, Notes, direction, SUK, JC_XJ, JC_BM, "
                   "JC_ZY, JC_KH, JC_DW, JC_QTY, QtyUnit, JC_Mtion, Checkmcid, JC_WB, JC_WBid, JC_jtion) VALUES (:id, :pid, :lel, 0, :fj, "
                   ":code, :name, :short, :py, :notes, :dir, :suk, :xj, :bm, :zy, :kh, :dw, :qty, :unit, :mt, :mc, :wb, :wbid, :jt)"));
    q.bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("pid"), parent->id)
        .bind(QStringLiteral("lel"), parent->lel + 1)
        .bind(QStringLiteral("fj"), parent->rec)
        .bind(QStringLiteral("code"), nn(f.code))
        .bind(QStringLiteral("name"), nn(f.name))
        .bind(QStringLiteral("short"), nn(f.shortName))
        .bind(QStringLiteral("py"), nn(f.mnemonic))
        .bind(QStringLiteral("notes"), nn(f.notes))
        .bind(QStringLiteral("dir"), nn(f.direction))
        .bind(QStringLiteral("suk"), f.sealed.value_or(0))
        .bind(QStringLiteral("xj"), f.cashFlow)
        .bind(QStringLiteral("bm"), f.department)
        .bind(QStringLiteral("zy"), f.employee)
        .bind(QStringLiteral("kh"), f.client)
        .bind(QStringLiteral("dw"), f.supplier)
        .bind(QStringLiteral("qty"), f.quantity)
        .bind(QStringLiteral("unit"), nn(f.qtyUnit))
        .bind(QStringLiteral("mt"), f.project)
        .bind(QStringLiteral("mc"), nn(f.projectClass))
        .bind(QStringLiteral("wb"), f.currency)
        .bind(QStringLiteral("wbid"), f.currencyId)
        .bind(QStringLiteral("jt"), f.settlement)
        .exec();
    // Goes with the insert: the child count decides about renumbering and sealing in updateAccount
    // and about the test for a used parent above.
    addToChildCount(c, kind, parent->id, 1);
    return {std::nullopt, id};
}

// Changes the fields of an account; its place in the tree stays. Classes are refused. The record
// is locked first, so that the row compared below cannot change before it is written.
Outcome updateAccount(Connection& c, const QString& id, const Fields& f)
{
    if (!readTreeRecord(c, accountKind(), id, true))
        return refuse(kNotFound, QStringLiteral("没有找到科目！"));
    const auto a = readAccount(c, id);
    if (!a)
        return refuse(kNotFound, QStringLiteral("没有找到科目！"));
    if (a->isClass())
        return refuse(kBadInput, QStringLiteral("科目类型【%1】不能修改！").arg(a->name));
    if (auto bad = checkFields(c, f))
        return bad;
    // The code is tested only when it changes. An account whose code no longer matches the level
    // settings can therefore still get a new name or memo.
    if (f.code != a->code) {
        // The codes of the children begin with this code, and the change does not reach them, so a
        // new one would break the prefix rule of checkCode.
        if (a->child > 0)
            return refuse(kWrongCode, QStringLiteral("会计科目【%1】有下级科目，不能修改科目编号！").arg(a->name));
        const auto parent = readAccount(c, a->parent);
        if (!parent)
            return refuse(kNotFound, QStringLiteral("没有找到上级科目！"));
        if (auto bad = checkCode(c, *parent, f.code, id))
            return bad;
    }
    // A row with a non-zero SYSROW keeps its direction; its other fields may change.
    if (a->sysRow != 0 && f.direction != a->direction)
        return refuse(kBadInput, QStringLiteral("系统科目【%1】不能修改借贷方向！").arg(a->name));
    // An account with children is stored unsealed whatever was sent. Otherwise the sent value
    // counts, and without one the stored value stays.
    const int sealed = a->child > 0 ? 0 : f.sealed.value_or(a->sealed);
    // dataid, pid, lel and child are not among the columns set, so the tree and its counts stay as
    // they are.
    SqlQuery q(c,
               QStringLiteral("UPDATE ation_pz SET aCode = :code, wh_mc = :name, Name = :short, mc_py = :py, Notes = :notes, "
                              "direction = :dir, SUK = :suk, JC_XJ = :xj, JC_BM = :bm, JC_ZY = :zy, JC_KH = :kh, JC_DW = :dw, "
                              "JC_QTY = :qty, QtyUnit = :unit, JC_Mtion = :mt, Checkmcid = :mc, JC_WB = :wb, JC_WBid = :wbid, "
                              "JC_jtion = :jt WHERE dataid = :id"));
    q.bind(QStringLiteral("code"), nn(f.code))
        .bind(QStringLiteral("name"), nn(f.name))
        .bind(QStringLiteral("short"), nn(f.shortName))
        .bind(QStringLiteral("py"), nn(f.mnemonic))
        .bind(QStringLiteral("notes"), nn(f.notes))
        .bind(QStringLiteral("dir"), nn(f.direction))
        .bind(QStringLiteral("suk"), sealed)
        .bind(QStringLiteral("xj"), f.cashFlow)
        .bind(QStringLiteral("bm"), f.department)
        .bind(QStringLiteral("zy"), f.employee)
        .bind(QStringLiteral("kh"), f.client)
        .bind(QStringLiteral("dw"), f.supplier)
        .bind(QStringLiteral("qty"), f.quantity)
        .bind(QStringLiteral("unit"), nn(f.qtyUnit))
        .bind(QStringLiteral("mt"), f.project)
        .bind(QStringLiteral("mc"), nn(f.projectClass))
        .bind(QStringLiteral("wb"), f.currency)
        .bind(QStringLiteral("wbid"), f.currencyId)
        .bind(QStringLiteral("jt"), f.settlement)
        .bind(QStringLiteral("id"), id)
        .exec();
    return std::nullopt;
}

// Reads the accounts that meet the condition, in code order, with the names of their project class
// and currency, an index by id and the path of names. The condition is SQL text and must come from
// the program; values belong in binds.
Snapshot loadChart(Connection& c, const QString& where, const Binds& binds)
{
    Snapshot s;
    // The condition is put in brackets so that an OR inside it cannot bring deleted accounts back.
    // The joins ask for the flags first: a leftover class or currency id without its flag shows no
    // name.
    SqlQuery q(c,
               QStringLiteral("SELECT %1, COALESCE(m.wh_mc, ''), COALESCE(w.Name, ''), a.CUSSECT, a.WBLid FROM ation_pz a "
                              "LEFT JOIN Mtion m ON a.JC_Mtion = 1 AND m.dataid = a.Checkmcid "
                              "LEFT JOIN Pz_Wb w ON a.JC_WB = 1 AND w.Wbid = a.JC_WBid "
                              "WHERE a.deled <> 1%2 ORDER BY a.aCode, a.dataid")
                   .arg(QLatin1StringView(kColumns), where.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(where)));
    for (const auto& [name, value] : binds)
        q.bind(name, value.typeId() == QMetaType::QString ? nn(value.toString()) : value);
    q.exec();
    while (q.next()) {
        Row r;
        r.a = accountFrom(q);
        // The extra columns follow the 25 of kColumns, hence 25 to 28.
        r.mName = q.value(25).toString();
        r.wbName = q.value(26).toString();
        r.cusSect = q.value(27).toString();
        r.wblId = q.value(28).toInt();
        // The size before the append is the position the row is about to get. This line has to
        // stay ahead of the move, which empties r.
        s.byId.insert(r.a.id, s.rows.size());
        s.rows.append(std::move(r));
    }
    // Paths: the names of the levels below the class, parents first; the
    // levels outside the rows read in one more query.
    QHash<QString, QString> names;
    QStringList missing;
    for (const Row& r : s.rows) {
        names.insert(r.a.id, r.a.name.trimmed());
        // Runs over the ancestors below the class: lengths 10, 15 and so on, short of the id
        // itself. An id of 20 characters asks for its prefixes of 10 and 15. Under a filter these
        // may be absent from the rows read.
        for (qsizetype n = 10; n < r.a.id.size(); n += 5)
            if (!s.byId.contains(r.a.id.left(n)))
                missing.append(r.a.id.left(n));
    }
    missing.removeDuplicates();
    // Asks for at most 200 ids at a time, which keeps the number of placeholders in one statement
    // bounded; 450 missing ids take three queries.
    for (qsizetype from = 0; from < missing.size(); from += 200) {
        const QStringList part = missing.mid(from, 200);
        QStringList marks;
        for (int k = 0; k < part.size(); ++k)
            marks.append(QStringLiteral(":i%1").arg(k));
        SqlQuery p(c, QStringLiteral("SELECT dataid, wh_mc FROM ation_pz WHERE dataid IN (%1)").arg(marks.join(u',')));
        for (int k = 0; k < part.size(); ++k)
            p.bind(QStringLiteral("i%1").arg(k), part.at(k));
        p.exec();
        while (p.next())
            names.insert(p.value(0).toString(), p.value(1).toString().trimmed());
    }
    for (Row& r : s.rows) {
        QStringList path;
        // Here the full length is included, so the account's own name ends the path: an id of 15
        // characters gives "parent-account". A level without a known name is left out.
        for (qsizetype n = 10; n <= r.a.id.size(); n += 5) {
            const auto it = names.constFind(r.a.id.left(n));
            if (it != names.constEnd())
                path.append(*it);
        }
        r.path = r.a.isClass() ? r.a.name : path.join(u'-');
    }
    return s;
}

// Finds accounts by code, name or mnemonic. Full matches win; only when none is left are the
// beginnings compared. Case is ignored for the mnemonic alone.
QList<Row> searchChart(Connection& c, const QString& text, const std::function<bool(const Row&)>& admits)
{
    const auto pick = [&](const Snapshot& s) {
        QList<Row> out;
        for (const Row& r : s.rows)
            if (admits(r))
                out.append(r);
        return out;
    };
    // The filter is applied before the result is judged, so full matches that the caller does not
    // admit do not keep the search by beginnings from running.
    QList<Row> exact = pick(loadChart(c, QStringLiteral("a.aCode = :t1 OR a.wh_mc = :t2 OR upper(a.mc_py) = upper(:t3)"),
                                      {{QStringLiteral("t1"), text}, {QStringLiteral("t2"), text}, {QStringLiteral("t3"), text}}));
    if (!exact.isEmpty())
        return exact;
    const int n = int(text.size());
    // Compares the first n characters with substr and not with LIKE, so "%" and "_" in the text
    // stand for themselves.
    return pick(loadChart(c,
                          QStringLiteral("substr(a.aCode, 1, :n1) = :t1 OR substr(a.wh_mc, 1, :n2) = :t2 OR "
                                         "upper(substr(a.mc_py, 1, :n3)) = upper(:t3)"),
                          {{QStringLiteral("n1"), n},
                           {QStringLiteral("t1"), text},
                           {QStringLiteral("n2"), n},
                           {QStringLiteral("t2"), text},
                           {QStringLiteral("n3"), n},
                           {QStringLiteral("t3"), text}}));
}

// Gives the ids of the branches that belong to a kind. Nothing at all means an unknown kind; an
// empty list means a known kind for which no account is set up, and callers should keep the two
// apart.
std::optional<QStringList> branchesOfKind(Connection& c, int kind)
{
    // Collects the accounts listed under the given attributes, attribute by attribute and sorted
    // by id within each.
    const auto attributes = [&](std::initializer_list<int> classes) {
        QStringList ids;
        for (int sx : classes) {
            SqlQuery q(c, QStringLiteral("SELECT acid FROM Pz_szationlb WHERE SX_ID = :s ORDER BY acid"));
            q.bind(QStringLiteral("s"), sx).exec();
            while (q.next())
                ids.append(q.value(0).toString());
        }
        return ids;
    };
    // Collects the accounts that the key table holds under the given names. Keys without an
    // account are skipped, so no empty branch gets into the list from here.
    const auto keys = [&](std::initializer_list<const char*> names) {
        QStringList ids;
        for (const char* name : names) {
            SqlQuery q(c, QStringLiteral("SELECT acid FROM Pz_KMDB WHERE dbxm_mcEn = :n AND acid <> ''"));
            q.bind(QStringLiteral("n"), QString::fromLatin1(name)).exec();
            while (q.next())
                ids.append(q.value(0).toString());
        }
        return ids;
    };
    switch (kind) {
    case 1:
        return attributes({1});
    case 2:
        return attributes({2});
    case 3:
        // Kinds 3, 4 and 12 are unions of simpler ones: 3 joins 1 and 2, 4 joins 5 to 7, and 12
        // joins 10 and 11. A key changed in a simple kind has to be changed in its union too.
        return attributes({1, 2});
    case 4:
        return keys({"Business_Expense_ID", "Overhead_Expenses_ID", "Financial_Expenses_ID"});
    case 5:
        return keys({"Business_Expense_ID"});
    case 6:
        return keys({"Overhead_Expenses_ID"});
    case 7:
        return keys({"Financial_Expenses_ID"});
    case 8:
        return keys({"ZICHAN_ID"});
    case 9:
        return keys({"FUZHAI_ID"});
    case 10:
        return keys({"SHOURU_ID"});
    case 11:
        return keys({"ZHICHU_ID"});
    case 12:
        return keys({"SHOURU_ID", "ZHICHU_ID"});
    case 13:
        return keys({"QUANYI_ID"});
    case 14:
        return keys({"COST_ID"});
    default:
        return std::nullopt;
    }
}

// True when the account is one of the branches or lies below one. An empty branch is skipped
// because every id begins with the empty text and would match; an empty list matches nothing.
bool inBranches(const QString& id, const QStringList& branches)
{
    for (const QString& b : branches)
        if (!b.isEmpty() && id.startsWith(b))
            return true;
    return false;
}

} // namespace ledra::db::chart
