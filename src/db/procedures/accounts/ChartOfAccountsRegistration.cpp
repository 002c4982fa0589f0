// The chart of accounts' own procedures: the chart list, the code
// proposals, storing an account from the edit dialogs, reading one
// account, the business-use check, copying a sub-tree, and the statements
// the dialogs read their choices with.
#include "db/procedures/accounts/ChartRules.h"

#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/DataRights.h"

namespace ledra::db {
namespace {

using param::InOut;
using param::integer;
using param::text;

// The chart's function ("会计科目"): every change of an account needs its right.
constexpr int kChartFunction = 3039;

// Builds one column of a result packet. The size is given for text columns; integer and boolean
// columns leave it at 0.
FieldInfo field(const char* name, FieldType type, int size = 0)
{
    return {QString::fromLatin1(name), type, size, 0, 0};
}

// Text of the list's JC_QTY column: the unit stands for the flag, so a filled cell means that the
// account keeps quantities and an empty one that it does not.
QString kindsText(const chart::Account& a)
{
    return a.quantity ? a.qtyUnit : QString();
}

// "@prm_Pid" "CALSS" (also "CLASS"): the classes; "00000" or empty: every
// account below the classes; any other id: the accounts below it. Code
// order, so that every account follows its parent.
void chartList(ProcedureCall& call)
{
    const QString pid = call.text(u"@prm_Pid").trimmed();
    // Both spellings select the same mode, in any letter case. The flag then steers three things
    // below: which rows are read, which are kept and how the level is written.
    const bool classes = pid.compare(u"CALSS", Qt::CaseInsensitive) == 0 || pid.compare(u"CLASS", Qt::CaseInsensitive) == 0;
    // A class has an id of 5 characters, and each level below adds 5 more. For the accounts the
    // whole chart is read, and the branch is cut out in the loop.
    const chart::Snapshot s = classes ? chart::loadChart(call.connection(), QStringLiteral("length(a.dataid) = 5"))
                                      : chart::loadChart(call.connection());
    // The appends in the loop fill these columns by position. A column added, dropped or moved
    // here needs the same change there, or the values land under the wrong names.
    DataPacket rows({field("lel", FieldType::Integer), field("wh_mc", FieldType::String, 60), field("ACode", FieldType::String, 25),
                     field("direction", FieldType::String, 2), field("WaibiName", FieldType::String, 30),
                     field("MName", FieldType::String, 66), field("child", FieldType::Integer), field("JC_QTY", FieldType::String, 26),
                     field("JC_BM", FieldType::String, 10), field("JC_ZY", FieldType::String, 10), field("JC_DW", FieldType::String, 10),
                     field("JC_KH", FieldType::String, 10), field("JC_jtion", FieldType::String, 10),
                     field("AtypePath", FieldType::String, 255), field("dataid", FieldType::String, 50), field("SUK", FieldType::Integer),
                     field("pid", FieldType::String, 50)});
    // An empty value stands for "no branch filter" from here on, so the root id and a missing id
    // take the same path.
    const QString below = (pid.isEmpty() || pid == u"00000") ? QString() : pid;
    for (const chart::Row& r : s.rows) {
        const chart::Account& a = r.a;
        // Keeps exactly one sort of row per mode: the classes in class mode, the accounts below
        // them otherwise.
        if (classes != a.isClass())
            continue;
        // An id begins with the ids of all its ancestors, so the prefix test finds the whole
        // branch at any depth. The chosen record itself passes that test too and has to be left
        // out by name. With "0000100002", the id "000010000200001" stays and "0000100002" goes.
        if (!classes && !below.isEmpty() && (!a.id.startsWith(below) || a.id == below))
            continue;
        rows.beginRow();
        // lel counts the class as 1, so a first-level account (lel 2) is shown as level 1. Classes
        // are written as level 0.
        rows.appendInteger(classes ? 0 : a.lel - 1);
        rows.appendValue(a.name);
        rows.appendValue(a.code);
        // "d" is the debit side; any other stored value is shown as credit.
        rows.appendValue(a.direction == u"d" ? QStringLiteral("借") : QStringLiteral("贷"));
        rows.appendValue(r.wbName);
        rows.appendValue(r.mName);
        rows.appendInteger(a.child);
        rows.appendValue(kindsText(a));
        // This column and the four after it carry a caption in place of a flag: the fixed word
        // when the account has that kind of accounting, an empty text when not.
        rows.appendValue(a.department ? QStringLiteral("部门") : QString());
        rows.appendValue(a.employee ? QStringLiteral("个人往来") : QString());
        rows.appendValue(a.supplier ? QStringLiteral("供应商往来") : QString());
        rows.appendValue(a.client ? QStringLiteral("客户往来") : QString());
        rows.appendValue(a.settlement ? QStringLiteral("结算方式") : QString());
        rows.appendValue(r.path);
        rows.appendValue(a.id);
        rows.appendInteger(a.sealed);
        rows.appendValue(a.parent);
    }
    call.setResult(rows);
    // An empty class list is answered with -1. An empty branch is a normal result and gives 0,
    // since an account may have nothing below it.
    call.setReturnValue(classes && rows.rowCount() == 0 ? -1 : 0);
}

// "@Prm_dataid": -1 when the trade side posts to the account (a costing
// method, a business type or a key account names it, or bills carry it),
// else 0.
void businessUse(ProcedureCall& call)
{
    const QString id = call.text(u"@Prm_dataid").trimmed();
    // Table and column names cannot be bound as parameters, so they are put into the SQL text from
    // this fixed list; the id, which comes from the caller, is bound. A new place that names an
    // account needs one more pair here.
    static const struct {
        const char* table;
        const char* column;
    } kUses[] = {{"xb_sp_pro", "Pacid"}, {"xb_sp_pro", "Iacid"}, {"xb_sp_pro", "Oacid"}, {"xb_sp_pro", "Cacid"},
                 {"xb_sp_pro", "Wacid"}, {"Xb_OType", "acid"},   {"Pz_KMDB", "acid"},    {"dly", "acid"}};
    int result = 0;
    for (const auto& u : kUses) {
        // "<> ''" (an empty id names no account): the posted rows' index of accounts holds only rows on an account.
        SqlQuery q(call.connection(),
                   QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :id AND %2 <> ''")
                       .arg(QLatin1StringView(u.table), QLatin1StringView(u.column)));
        q.bind(QStringLiteral("id"), id).exec();
        // An empty id counts as unused whatever the rows hold, so the answer for it is 0.
        if (!id.isEmpty() && q.next()) {
            result = -1;
            // One hit settles the answer, and the remaining tables are not read.
            break;
        }
    }
    call.setReturnValue(result);
}

// The number after the last of the codes, left-padded with zeros to the
// segment's width; empty when it no longer fits.
QString nextSegment(const QString& last, int width)
{
    // With width 2, an empty last gives "01" and "09" gives "10". "99" becomes "100", three digits
    // for two places, and the empty text returned tells the caller that the level is full.
    const qulonglong next = (last.isEmpty() ? 0 : last.toULongLong()) + 1;
    const QString text = QStringLiteral("%1").arg(next, width, 10, QLatin1Char('0'));
    return text.size() > width ? QString() : text;
}

// The largest segment that the children of the parent have at the level.
QString lastChildSegment(Connection& c, const chart::Account& parent, int prefixLength, int width)
{
    // Reads the direct children by pid, not the whole branch: deeper accounts have longer codes
    // and do not take part in the numbering of this level.
    SqlQuery q(c, QStringLiteral("SELECT aCode FROM ation_pz WHERE pid = :p AND deled <> 1"));
    q.bind(QStringLiteral("p"), parent.id).exec();
    QString best;
    while (q.next()) {
        const QString code = q.value(0).toString();
        // Codes of another length do not fit the segment asked for and would spoil the comparison
        // below, so they are passed over.
        if (code.size() != prefixLength + width)
            continue;
        const QString seg = code.mid(prefixLength);
        // Comparing the texts gives the numeric order because all the segments have the same
        // width: "09" < "10" holds as text, while "9" < "10" would not.
        if (best.isEmpty() || seg > best)
            best = seg;
    }
    return best;
}

// "JB_greateKmnextid;1": "@szdataid" the account that gets a sub-account;
// "@createdid" its proposed code (the account's code and the next segment
// of the level below). -101 no such account, -3 no level below in the
// settings, -103 the level below is full.
void proposeChildCode(ProcedureCall& call)
{
    Connection& c = call.connection();
    // The output is emptied first, so each refusal below leaves no stale proposal in it.
    call.setValue(u"@createdid", QString());
    const auto a = chart::readAccount(c, call.text(u"@szdataid").trimmed());
    if (!a)
        return call.setReturnValue(chart::kNotFound);
    const QList<int> lengths = chart::levelLengths(c);
    // lel counts the class as 1 and account levels start below it, so the parent's lel equals the
    // account level of its child: class (lel 1) to level 1, first-level account (lel 2) to level
    // 2.
    const int level = a->lel; // the child's account level
    const int length = chart::codeLength(lengths, level);
    // A length of 0 means that the settings define no such level.
    if (length == 0)
        return call.setReturnValue(-3);
    // The code of a class is no part of its accounts' codes, so a first-level account is numbered
    // over its full length.
    const QString prefix = a->isClass() ? QString() : a->code;
    // With the level lengths 4-2-2 and the parent "1001" (lel 2), the child's code has 6 digits
    // and the prefix 4, which leaves a width of 2. If the children are 100101 and 100102, the
    // proposal is "100103".
    const int width = length - int(prefix.size());
    // The parent's own code can already be as long as the settings allow for the child's level;
    // then there is no room for a segment.
    if (width <= 0)
        return call.setReturnValue(-3);
    const QString seg = nextSegment(lastChildSegment(c, *a, int(prefix.size()), width), width);
    if (seg.isEmpty())
        return call.setReturnValue(-103);
    call.setValue(u"@createdid", prefix + seg);
    call.setReturnValue(0);
}

// "JB_greateKmmaxid;1": "@szdataid" an account; "@Fcode" the code of its
// parent ("" under a class), "@newcode" the largest code segment of it and
// its siblings. -3 for a class, -101 for no such account.
void proposeSiblingCode(ProcedureCall& call)
{
    Connection& c = call.connection();
    // Both outputs are emptied before the first check, so a refused call returns no half answer.
    call.setValue(u"@Fcode", QString());
    call.setValue(u"@newcode", QString());
    const auto a = chart::readAccount(c, call.text(u"@szdataid").trimmed());
    if (!a)
        return call.setReturnValue(chart::kNotFound);
    // A class has no parent account whose code could be returned.
    if (a->isClass())
        return call.setReturnValue(-3);
    const auto parent = chart::readAccount(c, a->parent);
    if (!parent)
        return call.setReturnValue(chart::kNotFound);
    const QString prefix = parent->isClass() ? QString() : parent->code;
    // The width comes from the account's own code and not from the level settings, so the siblings
    // are compared at the length this account really has. "100102" below "1001" gives 2.
    const int width = int(a->code.size() - prefix.size());
    call.setValue(u"@Fcode", prefix);
    // This is the largest segment in use and not the next free one; the step to the next number is
    // not made here. The account itself is among the children read, so with a width above 0 there
    // is at least one segment to return.
    call.setValue(u"@newcode", width > 0 ? lastChildSegment(c, *parent, int(prefix.size()), width) : QString());
    call.setReturnValue(0);
}

// "suc_Insert_aa": "@prm_cMode" A (beside the account "@prm_Pid"), C (a
// copy beside it) or N (below it); the fields of the dialog.
void insertFromChart(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString mode = call.text(u"@prm_cMode").trimmed().toUpper();
    const QString selected = call.text(u"@prm_Pid").trimmed();
    QString parent = selected;
    // A and C find the parent in the same way. They differ in what the dialog filled in, and those
    // values arrive through readFields in both cases.
    if (mode == u"A" || mode == u"C") {
        const auto a = chart::readAccount(c, selected);
        if (!a) {
            // No selected account (the pickers' add without a row): the
            // parent is the account or class whose code heads the new code.
            const chart::Fields f = chart::readFields(call);
            parent.clear();
            // Tries the longest proper prefix first, so the nearest ancestor wins: "100201" is
            // looked up as "10020", "1002", "100", "10" and "1", stopping at the first hit. An
            // empty code does not enter the loop and ends in the refusal below.
            for (qsizetype n = f.code.size() - 1; n > 0 && parent.isEmpty(); --n)
                if (const auto p = chart::accountByCode(c, f.code.left(n)))
                    parent = p->id;
            if (parent.isEmpty())
                return chart::answer(call, chart::Refusal{chart::kNotFound, QStringLiteral("没有找到新科目的上级科目！")});
        } else {
            // Beside an account means below its parent. A class holds accounts rather than
            // standing among them, so for a selected class the new account goes directly below it.
            parent = a->isClass() ? a->id : a->parent;
        }
    } else if (mode != u"N") {
        // An unknown mode is an error in the call and not in the user's input, so it is thrown and
        // not answered through the output parameters.
        throw DbError(QStringLiteral("过程 suc_Insert_aa 不认识参数 @prm_cMode 的值 '%1'。").arg(mode));
    }
    // The parent is settled by now. Whether the code fits below it, and whether it may take
    // children at all, is decided by insertAccount.
    const chart::Inserted r = chart::insertAccount(c, parent, chart::readFields(call));
    chart::answer(call, r.refusal);
}

// "suc_Insert_a": a new account below "@prm_Pid" (the base list's dialog).
void insertBelow(ProcedureCall& call)
{
    // The given id is the parent itself; no mode shifts it to a neighbour. An empty or unknown id
    // comes back as insertAccount's refusal.
    const chart::Inserted r = chart::insertAccount(call.connection(), call.text(u"@prm_Pid").trimmed(), chart::readFields(call));
    chart::answer(call, r.refusal);
}

// Body of both change procedures, the chart's and the base list's. Their parameter names differ in
// places, and readFields picks the right ones from the definition of the procedure that was
// called, so no switch is needed here.
void updateAccount(ProcedureCall& call)
{
    chart::answer(call, chart::updateAccount(call.connection(), call.text(u"@prm_dataid").trimmed(), chart::readFields(call)));
}

// "suc_Update_aa": the warning before a change. -1 with the text when the
// account has postings or openings and the change touches its direction
// or its auxiliary accounting; 0 otherwise. Stores nothing.
void updateWarning(ProcedureCall& call)
{
    Connection& c = call.connection();
    // An unknown account raises no warning and answers 0. The refusal for it comes from the change
    // itself, in updateAccount.
    const auto a = chart::readAccount(c, call.text(u"@prm_dataid").trimmed());
    chart::Outcome warning;
    if (a) {
        const chart::Fields f = chart::readFields(call);
        // The currency and the project class are compared only while their flag is set in the new
        // values. readFields empties them when the flag is off, so without the guard a leftover
        // value in the stored row would look like a change.
        const bool touches = f.direction != a->direction || f.department != a->department || f.employee != a->employee
            || f.client != a->client || f.supplier != a->supplier || f.quantity != a->quantity || f.project != a->project
            || f.currency != a->currency || (f.currency && f.currencyId != a->currencyId)
            || (f.project && f.projectClass != a->projectClass);
        // The postings are looked up only for a change that matters; a new name or memo costs no
        // reads of the posting tables.
        const QString use = touches ? chart::postingUse(c, a->id) : QString();
        if (!use.isEmpty())
            warning = chart::Refusal{-1,
                                     QStringLiteral("会计科目【%1】已有%2，修改借贷方向或辅助核算后已有数据将与科目设置不一致，")
                                         .arg(a->name.trimmed(), use)};
    }
    chart::answer(call, warning);
}

// "suc_HQ_ationonexx;1": one account for the edit dialog.
void oneAccount(ProcedureCall& call)
{
    // The joins go by the stored ids alone, while loadChart also asks for the flags JC_Mtion and
    // JC_WB. COALESCE turns a missing partner into an empty name, so the account's row is returned
    // either way.
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT a.wh_mc, a.aCode AS ACode, a.mc_py, a.Notes, a.direction AS DIRECTION2, a.SYSROW, a.JC_XJ, "
                              "a.JC_BM AS JC_BM2, a.JC_ZY AS JC_ZY2, a.JC_QTY AS JC_QTY2, a.JC_KH AS JC_KH2, a.JC_DW AS JC_DW2, "
                              "a.JC_Mtion, a.JC_WB, a.JC_jtion AS JC_jtion2, a.SUK, a.QtyUnit AS QTYUNIT, a.Checkmcid AS checkmcid, "
                              "COALESCE(m.wh_mc, '') AS MName, COALESCE(w.Name, '') AS WaibiName, a.JC_WBid, a.child "
                              "FROM ation_pz a LEFT JOIN Mtion m ON m.dataid = a.Checkmcid LEFT JOIN Pz_Wb w ON w.Wbid = a.JC_WBid "
                              "WHERE a.dataid = :id AND a.deled <> 1 AND :seen = 1"));
    // An account the caller's data rights leave out of his lists reads as none.
    const QString id = call.text(u"@prm_dataid").trimmed();
    // The right is worked out before the query and bound as 1 or 0. With 0 the condition fails for
    // every row, and the caller gets an empty packet with the usual columns.
    q.bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("seen"), seesRecord(call.connection(), call.caller(), QStringLiteral("A"), id) ? 1 : 0)
        .exec();
    const auto i = [](const char* n) { return field(n, FieldType::Integer); };
    const auto b = [](const char* n) { return field(n, FieldType::Boolean); };
    const auto s = [](const char* n, int size) { return field(n, FieldType::String, size); };
    // The fields repeat the aliases of the select in the same order. Change both lists together.
    call.setResult(
        q.fetchPacket({s("wh_mc", 60), s("ACode", 25),     s("mc_py", 255), s("Notes", 256), s("DIRECTION2", 1), i("SYSROW"),
                       i("JC_XJ"),     b("JC_BM2"),        b("JC_ZY2"),     b("JC_QTY2"),    b("JC_KH2"),        b("JC_DW2"),
                       b("JC_Mtion"),  b("JC_WB"),         b("JC_jtion2"),  b("SUK"),        s("QTYUNIT", 26),   s("checkmcid", 25),
                       s("MName", 66), s("WaibiName", 30), i("JC_WBid"),    i("child")}));
    // The return value is 0 even when no row came back; the caller has to look at the result
    // itself.
    call.setReturnValue(0);
}

// "B_copyation": every sub-account of the account coded "@prm_CopyAtype",
// with its sub-tree, is created anew below the account coded
// "@prm_CopyInAtype". A copy keeps its name, mnemonic, memo and its own
// code segments, laid out at the lengths of the levels below B; it takes
// B's direction and auxiliary accounting. All or nothing.
void copySubTree(ProcedureCall& call)
{
    Connection& c = call.connection();
    // Shortens the refusals of this procedure. It fills the outputs but does not leave the
    // procedure by itself: each use stands behind a return.
    const auto refuse = [&](int code, const QString& text) { chart::answer(call, chart::Refusal{code, text}); };
    const QString codeA = call.text(u"@prm_CopyAtype").trimmed();
    const QString codeB = call.text(u"@prm_CopyInAtype").trimmed();
    const auto a = chart::accountByCode(c, codeA);
    if (!a)
        return refuse(chart::kNotFound, QStringLiteral("没有找到科目编号为【%1】的科目！").arg(codeA));
    const auto b = chart::accountByCode(c, codeB);
    if (!b)
        return refuse(chart::kNotFound, QStringLiteral("没有找到科目编号为【%1】的科目！").arg(codeB));
    if (a->child == 0)
        return refuse(chart::kBadInput, QStringLiteral("科目【%1】没有下级科目，不需要复制！").arg(a->name.trimmed()));
    // The prefix test covers both cases at once, B being A itself (equal ids) and B lying anywhere
    // below A.
    if (b->id.startsWith(a->id))
        return refuse(chart::kBadInput, QStringLiteral("不能将科目【%1】的下级科目复制到它自己或它的下级科目中！").arg(a->name.trimmed()));
    const QList<int> lengths = chart::levelLengths(c);
    // The sub-tree of A in tree order (every account before its children).
    SqlQuery q(c,
               QStringLiteral("SELECT dataid, aCode, wh_mc, Name, mc_py, Notes, lel FROM ation_pz "
                              "WHERE substr(dataid, 1, :n) = :a AND dataid <> :a2 AND deled <> 1 ORDER BY dataid"));
    // The length of A's id is bound along with the id, so substr cuts each row's id to the length
    // of A's and the equality finds the branch. A's own row is taken out by the second condition.
    q.bind(QStringLiteral("n"), int(a->id.size())).bind(QStringLiteral("a"), a->id).bind(QStringLiteral("a2"), a->id).exec();
    struct Source {
        QString id, code, name, shortName, mnemonic, notes;
        int lel;
    };
    // The list is read to its end before the first insert, so the rows created by the loop cannot
    // turn up among the sources.
    QList<Source> sources;
    while (q.next())
        sources.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                        q.value(5).toString(), q.value(6).toInt()});
    // Three maps keyed by the source's id: the id of its copy, the code of its copy, and its own
    // code. They start with A standing for B, so A's children are handled by the same lines as all
    // deeper accounts.
    QHash<QString, QString> copyOf{{a->id, b->id}};
    QHash<QString, QString> codeOf{{a->id, b->code}};
    QHash<QString, QString> sourceCodeOf{{a->id, a->code}};
    for (const Source& s : sources) {
        // Cutting the last 5 characters off an id gives the parent's id. The parent is A or was
        // handled in an earlier round, so the maps know it.
        const QString parentSource = s.id.left(s.id.size() - 5);
        const int levelBelowA = s.lel - a->lel; // 1 for A's children
        // What remains of the code behind the parent's code is the account's own segment: "100203"
        // below "1002" leaves "03".
        const QString digits = s.code.mid(sourceCodeOf.value(parentSource).size());
        // If A is a first-level account (lel 2) and B a second-level one (lel 3), a child of A has
        // lel 3, so levelBelowA is 1 and the target level is 2 + 1 = 3.
        const int targetLevel = (b->lel - 1) + levelBelowA;
        // Cumulated lengths are subtracted to get the width of one level: with 4-2-3, level 3
        // gives 9 - 6 = 3. The value has a meaning only once the next test has found that the
        // level exists.
        const int targetWidth = chart::codeLength(lengths, targetLevel) - chart::codeLength(lengths, targetLevel - 1);
        if (chart::codeLength(lengths, targetLevel) == 0)
            return refuse(chart::kWrongCode,
                          QStringLiteral("复制后的科目超过了科目级长设置的级数（科目级长：%1）！").arg(chart::levelLengthsText(lengths)));
        const qulonglong number = digits.toULongLong();
        // The segment is read as a number and padded anew, which drops or adds leading zeros:
        // "003" becomes "03" at width 2, and "03" becomes "003" at width 3. "123" does not fit
        // width 2 and is refused.
        const QString seg = QStringLiteral("%1").arg(number, targetWidth, 10, QLatin1Char('0'));
        if (seg.size() > targetWidth)
            return refuse(chart::kWrongCode, QStringLiteral("科目【%1】的编号段放不进%2位的科目级长！").arg(s.code).arg(targetWidth));
        // sealed is left unset here, so insertAccount stores 0 for the copies, whatever the source
        // holds.
        chart::Fields f;
        f.name = s.name;
        f.shortName = s.shortName;
        f.mnemonic = s.mnemonic;
        f.notes = s.notes;
        // The new code hangs on the code of the parent's copy, not on B's directly; this carries
        // the deeper levels along.
        f.code = codeOf.value(parentSource) + seg;
        f.direction = b->direction;
        f.cashFlow = b->cashFlow;
        f.department = b->department;
        f.employee = b->employee;
        f.client = b->client;
        f.supplier = b->supplier;
        f.quantity = b->quantity;
        f.qtyUnit = b->qtyUnit;
        f.project = b->project;
        f.projectClass = b->projectClass;
        f.currency = b->currency;
        f.currencyId = b->currencyId;
        f.settlement = b->settlement;
        // Each copy passes the full checks of a new account. A segment already taken below B is
        // refused as a duplicate, and a B without children that has postings is refused at the
        // first copy.
        const chart::Inserted r = chart::insertAccount(c, copyOf.value(parentSource), f);
        // Copies made in earlier rounds exist at this point. They are undone through the commit
        // rule in the registration, which commits from @prm_AppCode 0 upwards, so a refusal in
        // this loop needs a code below 0.
        if (r.refusal)
            return chart::answer(call, r.refusal);
        // Recorded after the insert, because the id of the copy is known only then; the children
        // in later rounds look it up.
        copyOf.insert(s.id, r.id);
        codeOf.insert(s.id, f.code);
        sourceCodeOf.insert(s.id, s.code);
    }
    chart::answer(call, std::nullopt);
}

// Parameters shared by the add and change procedures, in two dialects: the chart's dialog and the
// base list's. readFields looks for the same names, so a name changed here has to be changed there
// too.
QList<ProcParam> fieldParams(bool baseList, bool update)
{
    QList<ProcParam> p;
    // The base list's change procedure alone calls the full name "@prm_wh_mx".
    p.append(text(update && baseList ? "@prm_wh_mx" : "@prm_wh_mc", 256));
    p.append(text("@prm_Name", 128));
    p.append(text("@prm_aCode", 30));
    p.append(text(baseList ? "@prm_BZ" : "@prm_Notes", 600));
    p.append(text("@prm_mc_py", 255));
    p.append(text("@prm_Direction", 2));
    for (const char* flag : {"@prm_JC_XJ", "@prm_JC_BM", "@prm_JC_ZY", "@prm_JC_KH", "@prm_JC_DW", "@prm_JC_QTY"})
        p.append(integer(flag));
    p.append(text("@prm_QtyUnit", 60));
    p.append(integer("@prm_JC_Mtion"));
    p.append(text("@prm_Checkmcid", 25));
    p.append(integer("@prm_JC_WB"));
    p.append(integer("@prm_JC_WBID"));
    p.append(integer("@prm_JC_jtion"));
    // The base list has no parameter for the seal. readFields then leaves the value unset: a
    // change keeps what is stored, and a new account gets 0.
    if (!baseList)
        p.append(integer("@prm_SUK"));
    // The outputs that chart::answer fills; the code also decides about the commit.
    p.append(integer("@prm_AppCode", InOut));
    p.append(text("@prm_ErrorMsg", 256, InOut));
    return p;
}

} // namespace

// Enters the procedures and the fixed statements into the catalogues. The ones that only read are
// marked readOnly; each one that stores carries the chart's function right and the commit rule. A
// new storing procedure needs both, and its body has to report through chart::answer.
void registerChartOfAccounts(Catalogues& c)
{
    // A writing procedure is committed when its @prm_AppCode is 0 or more. The bodies report
    // success as 0, so a refusal has to carry a negative code to leave nothing behind.
    const CommitRule appCode = CommitRule::appCodeAtLeast(0);
    c.procedures.add({.name = QStringLiteral("Jb_HQ_ationlb;1"),
                      .params = {text("@prm_Pid", 50)},
                      .body = chartList,
                      .description = QStringLiteral("the chart list: the classes (\"CALSS\") or the accounts below an id"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("B_Kmifcunhuo;1"),
                      .params = {text("@Prm_dataid", 50)},
                      .body = businessUse,
                      .description = QStringLiteral("-1 when the trade side posts to the account"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("JB_greateKmnextid;1"),
                      .params = {text("@szdataid", 50), text("@createdid", 30, InOut)},
                      .body = proposeChildCode,
                      .description = QStringLiteral("the proposed code of a new sub-account"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("JB_greateKmmaxid;1"),
                      .params = {text("@szdataid", 50), text("@Fcode", 30, InOut), text("@newcode", 30, InOut)},
                      .body = proposeSiblingCode,
                      .description = QStringLiteral("the parent's code and the largest sibling segment"),
                      .readOnly = true});
    // Parameters of the position come first, then those of the account itself, which all four add
    // and change lists take from fieldParams.
    QList<ProcParam> insertParams{text("@prm_cMode", 1), text("@prm_Pid", 50), text("@prm_dbname", 30), integer("@prm_Total00")};
    insertParams.append(fieldParams(false, false));
    c.procedures.add({.name = QStringLiteral("suc_Insert_aa"),
                      .params = insertParams,
                      .body = insertFromChart,
                      .description = QStringLiteral("adds an account beside (A, C) or below (N) the selected one"),
                      .functionRight = kChartFunction,
                      .commitRule = appCode});
    // The warning and the change that follows it take one and the same list, so a dialog can send
    // identical values to both.
    QList<ProcParam> updateParams{text("@prm_dataid", 50)};
    updateParams.append(fieldParams(false, true));
    // Has neither function right nor commit rule, since it stores nothing; the right is checked on
    // the change itself.
    c.procedures.add({.name = QStringLiteral("suc_Update_aa"),
                      .params = updateParams,
                      .body = updateWarning,
                      .description = QStringLiteral("the warning before changing an account with postings"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("suc_Update_aaa"),
                      .params = updateParams,
                      .body = updateAccount,
                      .description = QStringLiteral("changes an account"),
                      .functionRight = kChartFunction,
                      .commitRule = appCode});
    QList<ProcParam> baseInsert{text("@prm_Pid", 50), text("@prm_dbname", 30), integer("@prm_Total00")};
    baseInsert.append(fieldParams(true, false));
    c.procedures.add({.name = QStringLiteral("suc_Insert_a"),
                      .params = baseInsert,
                      .body = insertBelow,
                      .description = QStringLiteral("adds an account below the given one (base list)"),
                      .functionRight = kChartFunction,
                      .commitRule = appCode});
    QList<ProcParam> baseUpdate{text("@prm_dataid", 50)};
    baseUpdate.append(fieldParams(true, true));
    // Same body as "suc_Update_aaa", with the base list's parameter names.
    c.procedures.add({.name = QStringLiteral("suc_Update_a"),
                      .params = baseUpdate,
                      .body = updateAccount,
                      .description = QStringLiteral("changes an account (base list)"),
                      .functionRight = kChartFunction,
                      .commitRule = appCode});
    c.procedures.add({.name = QStringLiteral("suc_HQ_ationonexx;1"),
                      .params = {text("@prm_dataid", 50)},
                      .body = oneAccount,
                      .description = QStringLiteral("one account for the account edit dialog"),
                      .readOnly = true});
    // Takes codes and not ids. The two outputs are declared by hand because the account fields of
    // fieldParams are not wanted here.
    c.procedures.add({.name = QStringLiteral("B_copyation"),
                      .params = {text("@prm_CopyAtype", 66), text("@prm_CopyInAtype", 66), integer("@prm_AppCode", InOut),
                                 text("@prm_ErrorMsg", 256, InOut)},
                      .body = copySubTree,
                      .description = QStringLiteral("copies the sub-accounts of one account below another"),
                      .functionRight = kChartFunction,
                      .commitRule = appCode});

    // The choices of the edit dialogs and the pickers' class nodes.
    const auto read = [&](const char* name, const char* sql, const char* what) {
        c.statements.add(
            {.name = QString::fromLatin1(name), .sql = QString::fromUtf8(sql), .description = QString::fromUtf8(what), .readOnly = true});
    };
    // Only top-level records are offered, in line with checkFields, which refuses a project class
    // from a deeper level or a deleted one.
    read("AccountProjectClasses", "SELECT * FROM Mtion WHERE Pid = '00000' AND deled = 0 ORDER BY trans_bh, dataid",
         "the project classes an account can be analysed by");
    // Deleted currencies are left out with the same condition that checkFields applies to the
    // chosen one.
    read("AccountCurrencies", "SELECT * FROM Pz_Wb WHERE deled <> 1 ORDER BY Wbid", "the currencies an account can be kept in");
    // lel 1 marks the classes, the same records that chartList returns in class mode.
    read("AccountClassNodes", "SELECT dataid, wh_mc, child FROM ation_pz WHERE lel = 1 AND deled <> 1 ORDER BY aCode",
         "the classes of the chart of accounts");
}

} // namespace ledra::db
