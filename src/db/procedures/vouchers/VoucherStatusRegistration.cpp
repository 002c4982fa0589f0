// The state changes of saved vouchers and the lists that offer them:
// audit, error marks and cashier signing ("Pz_HQ_JC"), posting and
// unposting, batch un-audit, void and restore, red reversal, unfinished
// copies, renumbering, and the statements of the audit list and of the
// cashier's signing. Sections: the line lists, the single-voucher calls,
// the batches, copies and unfinished vouchers, renumbering, registration.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/VoucherLifecycle.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/system/SysValues.h"
#include "db/procedures/vouchers/VoucherLists.h"

namespace ledra::db {
namespace {

using namespace ledger;
using param::InOut;
using param::integer;
using param::text;

// These numbers reach the rights check as functionRight, either fixed when a procedure or
// statement is registered or picked for each call by a rightOfCall function such as
// stateChangeRight.
constexpr int kVoucherEntryRight = 3287; // 凭证录入
constexpr int kDraftsRight = 3289;       // 凭证草稿
constexpr int kAuditRight = 3292;        // 审核
constexpr int kUnauditRight = 3293;      // 反审核
constexpr int kPostRight = 3294;         // 记账
constexpr int kUnpostRight = 3295;       // 反记账
constexpr int kRenumberRight = 3300;     // 凭证自动编号
constexpr int kCleanUpRight = 3301;      // 凭证整理
constexpr int kVoidRight = 3307;         // 凭证作废
constexpr int kRedRight = 3308;          // 凭证红冲
constexpr int kCashierRight = 3406;      // 出纳签字

// Trimming and upper-casing make "r " and "R" the same mode. The procedure bodies and the
// functions that choose the right both read the mode through here, so the right checked belongs to
// the branch that runs.
QString modeOf(const ProcedureCall& call, QStringView name)
{
    return call.text(name).trimmed().toUpper();
}

// ---- the line lists --------------------------------------------------------

// The lines of saved vouchers with their header's state, the account's
// flags and the items, one row per line, the lines of a voucher together
// in (date, type, number, id, line) order. A red voucher's amounts come
// back as the positive figures the lists show in red.
DataPacket voucherLineRows(Connection& c, const QString& condition, const QList<std::pair<QString, QVariant>>& binds)
{
    // The custom item columns are spliced into the middle of the select list, and the text after
    // them begins with its own comma. customItemFields() must describe the same columns in the
    // same order, at the same place in the field list below.
    const QString custom = customItemColumns();
    // Many columns are expressions without an alias, so the field list below matches by position:
    // a column added here needs its field at the same index. The condition follows "AND "
    // directly, so it must not be empty, and it may use the aliases h, l, a and the other joined
    // tables. The left joins keep lines whose account or item has no row, with an empty name.
    // Ordering by dcode before LineNo keeps two vouchers with equal date, type and number from
    // mixing their lines.
    SqlQuery q(c,
               QStringLiteral("SELECT h.TS_type, h.RED_ndx, h.dcode, h.Date, h.pz_no, h.CHECKE, h.accte, l.Notes, COALESCE(a.aCode, ''), "
                              "h.ZY, CASE WHEN l.red_Z = 'T' THEN -l.JF_TTotal ELSE l.JF_TTotal END, "
                              "CASE WHEN l.red_Z = 'T' THEN -l.DF_TTotal ELSE l.DF_TTotal END, COALESCE(a.Rec, 0), h.RED_Z, "
                              "COALESCE(a.JC_BM, 0), l.proctid, COALESCE(a.JC_ZY, 0), l.zcid, COALESCE(a.JC_KH, 0), l.dcid, "
                              "COALESCE(a.JC_DW, 0), COALESCE(a.JC_Mtion, 0), l.McID, COALESCE(a.JC_jtion, 0), l.jcid, l.JDate, l.J_djNo, "
                              "COALESCE(a.CUSSECT, '')")
                   + custom
                   + QStringLiteral(", h.Qxren_no, h.JC_err, h.ZDR, h.skrid, l.acid, COALESCE(m.wh_mc, ''), COALESCE(k.wh_mc, ''), "
                                    "COALESCE(d.wh_mc, ''), COALESCE(e.wh_mc, ''), COALESCE(p.wh_mc, ''), COALESCE(j.wh_mc, ''), "
                                    "COALESCE(t.wh_mc, '') FROM Pz_sd l JOIN Pz_sd_lead h ON h.dcode = l.dcode "
                                    "LEFT JOIN ation_pz a ON a.dataid = l.acid LEFT JOIN Pz_sdsup s ON s.dj_jlid = l.dj_jlid "
                                    "LEFT JOIN etion m ON m.dataid = h.ZDR LEFT JOIN etion k ON k.dataid = h.skrid "
                                    "LEFT JOIN department d ON d.dataid = l.proctid LEFT JOIN etion e ON e.dataid = l.zcid "
                                    "LEFT JOIN ction p ON p.dataid = l.dcid LEFT JOIN Mtion j ON j.dataid = l.McID "
                                    "LEFT JOIN jtion t ON t.dataid = l.jcid WHERE h.Draft = 2 AND ")
                   + condition + QStringLiteral(" ORDER BY h.Date, h.TS_type, h.pz_no, h.dcode, l.LineNo"));
    // The condition becomes part of the SQL as it stands, so values from the call travel only
    // through these pairs. Each name is given without its colon and must occur as a placeholder in
    // the condition.
    for (const auto& [name, value] : binds)
        q.bind(name, value);
    q.exec();
    // The sign is turned by the line's own red_Z, while the RED_Z field is the header's flag. A
    // line with red_Z 'T' and a stored -100.00 comes back as 100.00 in JF_TTOTAL; other lines keep
    // their stored sign.
    QList<FieldInfo> fields{intField("TS_TYPE"),    textField("RED_ndx", 1),  intField("dCODE"),        textField("DATE", 10),
                            intField("NUMBER"),     textField("CHECKE", 25),  textField("ACCTE", 25),   textField("Notes", 250),
                            textField("aCODE", 25), textField("Notes1", 250), decField("JF_TTOTAL", 4), decField("DF_TTOTAL", 4),
                            intField("Rec"),        textField("RED_Z", 1),    intField("JC_BM"),        textField("proctid", 25),
                            intField("JC_ZY"),      textField("zcid", 25),    intField("JC_KH"),        textField("dcid", 25),
                            intField("JC_DW"),      intField("JC_mtion"),     textField("McID"),        intField("JC_jtion"),
                            textField("JcID", 25),  textField("JDate", 10),   textField("j_djno", 30),  textField("CUSSECT", 30)};
    fields += customItemFields();
    // The names follow the join order: einame is the maker (h.ZDR), ecname the cashier (h.skrid),
    // then come the line's department, employee, partner, project and settlement. auditListRows
    // and lineSummary look these fields up by name, so renaming one here affects both.
    fields += QList<FieldInfo>{
        textField("Qxren_no", 25), textField("JC_err", 25),      textField("ZDR", 25),         textField("skrid", 25),
        textField("acid"),         textField("einame", 60),      textField("ecname", 60),      textField("deptname", 66),
        textField("empname", 60),  textField("partnername", 66), textField("projectname", 66), textField("settlename", 66)};
    return q.fetchPacket(fields);
}

// Audit list: "@cMode" 'R', the lines of the saved vouchers dated
// "@StartDate".."@endDate" ("" no bound); "@IF_DJSH" "TRUE" includes the
// audited ones; Notes1 the line's auxiliary items.
DataPacket auditListRows(ProcedureCall& call)
{
    // A term that is true for every row, so that the query stays valid when no filter is added and
    // each later filter can start with " AND ".
    QString condition = QStringLiteral("1 = 1");
    QList<std::pair<QString, QVariant>> binds;
    // A date that does not parse adds neither the filter nor its bind, so it acts as no bound,
    // just like an empty one. The placeholder and the bound value have to be added together.
    if (const QDate from = parseDate(call.text(u"@StartDate")); from.isValid()) {
        condition += QStringLiteral(" AND h.Date >= :from");
        binds.append({QStringLiteral("from"), dateText(from)});
    }
    // Both bounds are inclusive. With a start of the 10th and an end of the 5th no row qualifies
    // and the list comes back empty.
    if (const QDate to = parseDate(call.text(u"@endDate")); to.isValid()) {
        condition += QStringLiteral(" AND h.Date <= :to");
        binds.append({QStringLiteral("to"), dateText(to)});
    }
    // Only the word TRUE, in either case, lets the audited vouchers in. Other values, the empty
    // string and "1" among them, leave just the vouchers without an auditor.
    if (call.text(u"@IF_DJSH").trimmed().toUpper() != u"TRUE")
        condition += QStringLiteral(" AND h.CHECKE = ''");
    // At this point Notes1 still holds the header's summary (h.ZY); the loop below replaces it.
    // cashierList uses the same rows but keeps that summary.
    DataPacket rows = voucherLineRows(call.connection(), condition, binds);
    // The list's 辅助核算 column (Notes1) names the line's items: its
    // department, employee, partner, project and settlement.
    const int notes1 = rows.fieldIndex(QStringLiteral("Notes1"));
    DataPacket out(rows.fields());
    // Only the items that have a name are joined. A line with department "Sales", no employee and
    // project "P1" gets "Sales-P1", and a line without items gets an empty Notes1. The names are
    // read from the untouched source rows, and the output keeps their field layout.
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList row = rows.row(r);
        QStringList items;
        for (const char* name : {"deptname", "empname", "partnername", "projectname", "settlename"})
            if (const QString v = rows.value(r, rows.fieldIndex(QString::fromLatin1(name))).toString().trimmed(); !v.isEmpty())
                items.append(v);
        row[notes1] = items.join(u'-');
        out.appendRow(row);
    }
    return out;
}

} // namespace

// Builds the text shown for one line: its Notes, followed by the items whose positions in flags
// hold '1', each after a hyphen. Notes "Rent" with department "Sales" and flags "1" gives
// "Rent-Sales". The packet must carry the column names that voucherLineRows produces. It stands
// outside the unnamed namespace, so other source files can call it too.
QString lineSummary(const DataPacket& rows, int r, const QString& flags)
{
    auto cell = [&](const char* name) { return rows.value(r, rows.fieldIndex(QString::fromLatin1(name))).toString().trimmed(); };
    QString out = cell("Notes");
    // Empty items add nothing, so no doubled hyphens appear. The hyphen is put before the item
    // even when Notes is empty: an empty Notes with department "Sales" gives "-Sales".
    auto add = [&](const QString& v) {
        if (!v.isEmpty())
            out += QStringLiteral("-") + v;
    };
    // Positions count from 1, and a position past the end of the string is off. A short string is
    // therefore valid, and an empty one leaves just the Notes.
    auto on = [&](int k) { return k <= flags.size() && flags.at(k - 1) == u'1'; };
    // Flags 3 and 4 both govern the partner name: flag 3 applies when the account's JC_KH is 1,
    // flag 4 otherwise. The two tests exclude each other, so the partner appears at most once even
    // when both flags are set.
    const bool customer = rows.value(r, rows.fieldIndex(QStringLiteral("JC_KH"))).toInt() == 1;
    if (on(1))
        add(cell("deptname"));
    if (on(2))
        add(cell("empname"));
    if (on(3) && customer)
        add(cell("partnername"));
    if (on(4) && !customer)
        add(cell("partnername"));
    if (on(5))
        add(cell("projectname"));
    if (on(6))
        add(cell("settlename"));
    if (on(7))
        add(cell("j_djno"));
    if (on(8))
        add(cell("JDate"));
    // Position k stands for the column zdyxm(k - 10): 11 reads zdyxm1, 20 reads zdyxm10 and 25
    // reads zdyxm15. Positions 21 to 24, which would be zdyxm11 to zdyxm14, are skipped whatever
    // the flags say, as are positions 9 and 10, which no test here reads.
    for (int k = 11; k <= 26; ++k)
        if (on(k) && (k - 10 < 11 || k - 10 > 14))
            add(cell(QByteArray("zdyxm" + QByteArray::number(k - 10)).constData()));
    return out;
}

namespace {

// Cashier signing: the lines of the saved vouchers on cash or bank
// accounts dated "@prm_StartDate".."@prm_EndDate"; "@prm_Cashier" 0 the
// unsigned ones only. -1 when none qualifies.
void cashierList(ProcedureCall& call)
{
    Connection& c = call.connection();
    // HasCash is a flag of the header, so a qualifying voucher comes with all its lines, including
    // those on other accounts. The cashier sees the whole entry before signing it.
    QString condition = QStringLiteral("h.HasCash = 1");
    QList<std::pair<QString, QVariant>> binds;
    if (const QDate from = parseDate(call.text(u"@prm_StartDate")); from.isValid()) {
        condition += QStringLiteral(" AND h.Date >= :from");
        binds.append({QStringLiteral("from"), dateText(from)});
    }
    if (const QDate to = parseDate(call.text(u"@prm_EndDate")); to.isValid()) {
        condition += QStringLiteral(" AND h.Date <= :to");
        binds.append({QStringLiteral("to"), dateText(to)});
    }
    // A nonzero value adds no filter, so signed and unsigned vouchers are then listed together.
    if (call.integer(u"@prm_Cashier") == 0)
        condition += QStringLiteral(" AND h.skrid = ''");
    const DataPacket rows = voucherLineRows(c, condition, binds);
    QList<FieldInfo> fields = rows.fields();
    // Three columns go on the end of the shared layout. The row.append calls in the loop must keep
    // this same order: account code, account path, header summary.
    fields.append(textField("acode", 25));
    fields.append(textField("apathname", 255));
    fields.append(textField("ZY", 250));
    DataPacket out(fields);
    const QString flags = call.text(u"@prm_SummFlat").trimmed();
    const int notes = rows.fieldIndex(QStringLiteral("Notes"));
    const int acid = rows.fieldIndex(QStringLiteral("acid"));
    // Declared outside the loop so that accountPath gets the same map for each row.
    QHash<QString, QString> names;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList row = rows.row(r);
        // Notes is replaced only in the copied row. lineSummary reads the source packet, which
        // keeps the original Notes, so the summary is never built on top of itself.
        row[notes] = lineSummary(rows, r, flags);
        row.append(rows.value(r, rows.fieldIndex(QStringLiteral("aCODE"))));
        row.append(accountPath(c, rows.value(r, acid).toString(), names));
        // Notes1 has not been rewritten on this path, so the ZY column receives the header's own
        // summary.
        row.append(rows.value(r, rows.fieldIndex(QStringLiteral("Notes1"))));
        out.appendRow(row);
    }
    // The row count has to be read before the packet is moved into the result. An empty list is
    // still returned with its full field layout; the -1 only tells the caller that there is
    // nothing to sign.
    call.setReturnValue(out.rowCount() == 0 ? -1 : 0);
    call.setResult(std::move(out));
}

// ---- the single-voucher calls ----------------------------------------------

// "@cMode": 'O' audit, 'U' un-audit, 'E' mark an audit error, 'Z' clear
// it, 'Y' cashier signature, 'X' withdraw it, 'R' the audit list.
void voucherStateChange(ProcedureCall& call)
{
    // The id passed in goes only to callerOperator. The change itself is made in the name of
    // call.caller(), which is what VoucherLifecycle receives.
    callerOperator(call, u"@Op_ID");
    const QString mode = modeOf(call, u"@cMode");
    // The list mode leaves before "@ldcode" is read and before a VoucherLifecycle exists. Its 0
    // also meets the commit rule this procedure shares with the changing modes.
    if (mode == u"R") {
        call.setResult(auditListRows(call));
        call.setReturnValue(0);
        return;
    }
    VoucherLifecycle life(call.connection(), call.caller());
    const qint64 dcode = call.integer(u"@ldcode");
    int code = 0;
    // Each letter maps to one lifecycle call, whose code becomes the return value; the procedure
    // is registered to commit on 0, so another code leaves the voucher as it was. An unknown
    // letter throws before anything is changed.
    if (mode == u"O")
        code = life.audit(dcode);
    else if (mode == u"U")
        code = life.unaudit(dcode);
    else if (mode == u"E")
        code = life.markError(dcode);
    else if (mode == u"Z")
        code = life.clearError(dcode);
    else if (mode == u"Y")
        code = life.sign(dcode);
    else if (mode == u"X")
        code = life.unsign(dcode);
    else
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 %2。").arg(call.definition().name, mode));
    call.setReturnValue(code);
}

// Picks the right by mode, before the body runs. Modes 'O', 'E' and 'Z' share the audit right
// through the last line. An unknown letter lands there too and is then refused by
// voucherStateChange. A new mode needs a branch in both functions.
CallRight stateChangeRight(const ProcedureCall& call)
{
    const QString mode = modeOf(call, u"@cMode");
    if (mode == u"R")
        return CallRight{.changes = false, .functionRight = kAuditRight};
    if (mode == u"U")
        return CallRight{.changes = true, .functionRight = kUnauditRight};
    if (mode == u"Y" || mode == u"X")
        return CallRight{.changes = true, .functionRight = kCashierRight};
    return CallRight{.changes = true, .functionRight = kAuditRight};
}

// "@zdy1" 0 voids the voucher "@dcode", 1 restores it.
void voidOrRestore(ProcedureCall& call)
{
    callerOperator(call, u"@szzcID");
    VoucherLifecycle life(call.connection(), call.caller());
    const qint64 dcode = requiredInteger(call, u"@dcode");
    // Only 1 restores; every other value voids, not just 0. The lifecycle's code is returned as it
    // is, and 0 commits.
    call.setReturnValue(call.integer(u"@zdy1") == 1 ? life.restore(dcode) : life.setVoid(dcode));
}

// The red voucher of the posted voucher "@ndcode", dated "@today".
void redReverse(ProcedureCall& call)
{
    callerOperator(call, u"@sOperator");
    VoucherLifecycle life(call.connection(), call.caller());
    // Only the code of the result is handed back, not its text, as the procedure has no message
    // parameter. A code other than 0 means that no red voucher is kept.
    call.setReturnValue(life.reverse(requiredInteger(call, u"@ndcode"), call.text(u"@today")).code);
}

// ---- the batches -----------------------------------------------------------

BatchLimits limitsOf(const ProcedureCall& call)
{
    // Copies the limits exactly as the caller sent them, dates as text and numbers narrowed to
    // int, without checking ranges. Posting, unposting and the batch un-audit all take their
    // limits from here, so the three share these parameter names.
    BatchLimits l;
    l.startDate = call.text(u"@Prm_StartDate");
    l.endDate = call.text(u"@Prm_EndDate");
    l.startNo = int(call.integer(u"@Prm_SNumber"));
    l.endNo = int(call.integer(u"@Prm_ENumber"));
    l.tsType = int(call.integer(u"@Prm_TS_Type"));
    return l;
}

// The code goes out twice, as "@Prm_AppCode" and as the return value. The commit rule of both
// batch procedures looks at "@Prm_AppCode", so every path through their bodies has to end here,
// including the one that only lists.
void answerBatch(ProcedureCall& call, const BatchResult& r)
{
    call.setValue(u"@Prm_VchRow", r.changed);
    call.setValue(u"@Prm_AppCode", r.appCode);
    call.setValue(u"@prm_ErrorMsg", r.message);
    call.setReturnValue(r.appCode);
}

// "@Prm_Mode" 1 posts the audited vouchers of the current period within
// the limits, 0 takes the posting back.
void keepAccounts(ProcedureCall& call)
{
    callerOperator(call, u"@Prm_Op_ID");
    VoucherLifecycle life(call.connection(), call.caller());
    const BatchLimits limits = limitsOf(call);
    // Any mode but 1 unposts. The right is chosen at registration with the same comparison; if the
    // two tests drifted apart, a caller could unpost with the posting right.
    answerBatch(call, call.integer(u"@Prm_Mode") == 1 ? life.post(limits) : life.unpost(limits));
}

// "@Prm_Mode" 'R' the current period's vouchers; 'C' takes back the
// operator's own audits within the limits.
void recordation(ProcedureCall& call)
{
    callerOperator(call, u"@Prm_OP_id");
    Connection& c = call.connection();
    // Only 'R' lists; every other letter goes on to the batch un-audit. recordationRight makes the
    // same split when it decides whether the call changes data.
    if (modeOf(call, u"@Prm_Mode") == u"R") {
        // The list always covers the books' current year and period. The date, number and type
        // limits of the call are not applied to it.
        const BookState books = BookState::load(c);
        SqlQuery q(c,
                   QStringLiteral("SELECT TS_type, Date, pz_no, ZY, CHECKE, accte, dcode FROM Pz_sd_lead WHERE Draft = 2 AND Year = :y "
                                  "AND Period = :p ORDER BY TS_type, pz_no, dcode"));
        q.bind(QStringLiteral("y"), books.year).bind(QStringLiteral("p"), books.period).exec();
        call.setResult(q.fetchPacket({intField("TS_TYPE"), textField("DATE", 10), intField("pz_no"), textField("ZY", 250),
                                      textField("CHECKE", 25), textField("accte", 25), intField("dCODE")}));
        // An empty BatchResult fills the output parameters, so the caller does not read back the
        // values it sent in.
        answerBatch(call, {});
        return;
    }
    const BatchResult r = VoucherLifecycle(c, call.caller()).unauditAll(limitsOf(call));
    // "@Prm_VchCount" receives the vouchers considered, while answerBatch reports those changed in
    // "@Prm_VchRow". Only this procedure has the count parameter, so it is set here and not in
    // answerBatch.
    call.setValue(u"@Prm_VchCount", r.considered);
    answerBatch(call, r);
}

// Listing needs the un-audit right as well, since the list serves the choice of what to un-audit;
// the mode only decides whether the call counts as a change.
CallRight recordationRight(const ProcedureCall& call)
{
    return CallRight{.changes = modeOf(call, u"@Prm_Mode") != u"R", .functionRight = kUnauditRight};
}

// ---- copies and unfinished vouchers ----------------------------------------

void copyToDraft(ProcedureCall& call)
{
    VoucherLifecycle life(call.connection(), call.caller());
    // On success the code is the id of the new copy, not 0, so the commit rule asks for at least
    // 1. A result of 0 or below is a refusal, and nothing of the copy stays.
    call.setReturnValue(int(life.copyToDraft(requiredInteger(call, u"@dCode")).code));
}

// "@prm_dcode" an unfinished voucher (or a prepared voucher never taken):
// removed; "@prm_AppCode" 0, or -1 with the reason.
void deleteUnfinished(ProcedureCall& call)
{
    const WriteResult r = VoucherLifecycle(call.connection(), call.caller()).removeUnfinished(requiredInteger(call, u"@prm_dcode"));
    // Success is reported as 0 whatever number the result carries; only a failure passes its own
    // code on. The commit rule accepts 0 and above, so a refusal has to be negative to undo the
    // work.
    const int code = r.ok() ? 0 : r.code;
    call.setValue(u"@prm_AppCode", code);
    call.setValue(u"@prm_ErrorMsg", r.message);
    call.setReturnValue(code);
}

// Removes the voucher through the same removeUnfinished call as deleteUnfinished. The only
// difference is the answer: there are no output parameters, so the caller gets the code without
// the reason.
void deleteUnfinishedHeader(ProcedureCall& call)
{
    const WriteResult r = VoucherLifecycle(call.connection(), call.caller()).removeUnfinished(requiredInteger(call, u"@dcode"));
    call.setReturnValue(r.ok() ? 0 : r.code);
}

// The unfinished vouchers dated "@begindate".."@enddate" ("" no bound),
// of every operator.
void unfinishedList(ProcedureCall& call)
{
    // Draft 1 marks the unfinished vouchers, where the saved ones listed elsewhere have 2. The
    // left joins keep a voucher whose type or maker has no matching row, with an empty name.
    QString sql = QStringLiteral("SELECT h.Date, COALESCE(t.cwpz_jm, ''), h.pz_no, h.ZY, COALESCE(e.wh_mc, ''), h.TS_type, h.dcode, h.ZDR "
                                 "FROM Pz_sd_lead h LEFT JOIN B_cwpz_lx t ON t.cwpzid = h.TS_type LEFT JOIN etion e ON e.dataid = h.ZDR "
                                 "WHERE h.Draft = 1");
    const QDate from = parseDate(call.text(u"@begindate"));
    const QDate to = parseDate(call.text(u"@enddate"));
    // Each date is tested twice, once for the SQL text and once for the bind, because the query
    // object can only be made when the text is complete. The two tests must stay alike, or a
    // placeholder would be left without a value.
    if (from.isValid())
        sql += QStringLiteral(" AND h.Date >= :from");
    if (to.isValid())
        sql += QStringLiteral(" AND h.Date <= :to");
    SqlQuery q(call.connection(), sql + QStringLiteral(" ORDER BY h.Date, h.dcode"));
    if (from.isValid())
        q.bind(QStringLiteral("from"), dateText(from));
    if (to.isValid())
        q.bind(QStringLiteral("to"), dateText(to));
    q.exec();
    call.setResult(
        q.fetchPacket({textField("date", 10), textField("vtShortName", 10), textField("voucherno", 20), textField("summary", 250),
                       textField("InputName", 60), intField("VchType"), intField("vchcode"), textField("Inputno", 25)}));
    call.setReturnValue(0);
}

// ---- renumbering -------------------------------------------------------------

void cleanUpNumbers(ProcedureCall& call)
{
    const int period = leadingInteger(call.text(u"@szPeriod"));
    // DateNumberId sorts by date first: voucher 2 of the 5th comes ahead of voucher 1 of the 10th.
    // The order used by autoNumbers ignores the date and leaves voucher 1 in front.
    call.setReturnValue(VoucherLifecycle(call.connection(), call.caller()).renumber(period, RenumberOrder::DateNumberId));
}

// Unlike cleanUpNumbers, this takes the period as an integer parameter, so no text has to be read.
void autoNumbers(ProcedureCall& call)
{
    call.setReturnValue(
        VoucherLifecycle(call.connection(), call.caller()).renumber(int(call.integer(u"@lPeriod")), RenumberOrder::NumberId));
}

// The clean-up list: the saved vouchers of the period ("@szPeriod", empty
// the current one) that are neither audited nor posted.
void cleanUpList(ProcedureCall& call)
{
    Connection& c = call.connection();
    const BookState books = BookState::load(c);
    const int period = leadingInteger(call.text(u"@szPeriod"));
    // The constant 'F' fills the isselect field, so each row starts out unselected. Since the
    // filter demands an empty CHECKE, the checke column is empty in every row.
    SqlQuery q(c,
               QStringLiteral(
                   "SELECT dcode, 'F', MS_zt, Origindcode, Date, ZY, pz_no, Period, RED_Z, CHECKE, ZDR, Qxren_no FROM Pz_sd_lead "
                   "WHERE Draft = 2 AND Year = :y AND Period = :p AND CHECKE = '' AND accte = '' ORDER BY TS_type, pz_no, dcode"));
    // The year is always the current one, so a given period means that period of this year. With
    // the books in period 5, "3" lists period 3, while an empty text or 0 lists period 5.
    q.bind(QStringLiteral("y"), books.year).bind(QStringLiteral("p"), period > 0 ? period : books.period).exec();
    call.setResult(q.fetchPacket({intField("dcode"), textField("isselect", 1), intField("MS_zt"), intField("Origindcode"),
                                  textField("date", 10), textField("ZY", 250), textField("pz_no", 20), intField("Period"),
                                  textField("Red_Z", 1), textField("checke", 25), textField("ZDR", 25), textField("Qxren_no", 25)}));
    call.setReturnValue(0);
}

// The parameter list common to the two batch procedures. Mode and operator must stay at indexes 0
// and 1, because the registration of "Pz_Recordation;1" overwrites those two by index.
QList<ProcParam> batchParams(bool withCount)
{
    QList<ProcParam> p{integer("@Prm_Mode"),    text("@Prm_Op_ID", 25),  text("@Prm_StartDate", 10), text("@Prm_EndDate", 10),
                       integer("@Prm_SNumber"), integer("@Prm_ENumber"), integer("@Prm_TS_Type")};
    // The count belongs between the limits and the other outputs, so it is added before them and
    // not at the end.
    if (withCount)
        p.append(integer("@Prm_VchCount", InOut));
    p += QList<ProcParam>{integer("@Prm_VchRow", InOut), integer("@Prm_AppCode", InOut), text("@prm_ErrorMsg", 256, InOut)};
    return p;
}

} // namespace

// Ties each body above to its procedure name, parameters, right and commit rule. The commit rule
// has to fit what the body returns: a body that answers 0 on success uses returnIs(0), one that
// answers an id or a count needs a lower bound instead. Where the right depends on the mode,
// rightOfCall takes the place of a fixed functionRight.
void registerVoucherStatus(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Pz_HQ_JC;1"),
                      .params = {text("@cMode", 1), integer("@ldcode"), text("@StartDate", 10), text("@endDate", 10), text("@Op_ID", 25),
                                 text("@IF_DJSH", 10)},
                      .body = voucherStateChange,
                      .description = QStringLiteral("audits, un-audits, marks and signs a voucher; 'R' the audit list"),
                      .commitRule = CommitRule::returnIs(0),
                      .rightOfCall = stateChangeRight});
    QList<ProcParam> keep = batchParams(false);
    c.procedures.add({.name = QStringLiteral("Pz_Keep_Accounts;1"),
                      .params = keep,
                      .body = keepAccounts,
                      .description = QStringLiteral("posts (mode 1) or unposts (0) the current period's vouchers within the limits"),
                      .commitRule = CommitRule::appCodeAtLeast(0, QStringLiteral("@Prm_AppCode")),
                      .rightOfCall = [](const ProcedureCall& call) {
                          // The mode is compared with 1 exactly as in keepAccounts, so every other
                          // value asks for the unposting right.
                          return CallRight{.changes = true, .functionRight = call.integer(u"@Prm_Mode") == 1 ? kPostRight : kUnpostRight};
                      }});
    QList<ProcParam> rec = batchParams(true);
    // Here the mode is a letter and the operator parameter is spelled "@Prm_OP_id", the name
    // recordation reads. Replacing the entries in place keeps the order of the remaining
    // parameters.
    rec[0] = text("@Prm_Mode", 1);
    rec[1] = text("@Prm_OP_id", 25);
    c.procedures.add({.name = QStringLiteral("Pz_Recordation;1"),
                      .params = rec,
                      .body = recordation,
                      .description = QStringLiteral("the current period's vouchers ('R'), or takes back the operator's audits ('C')"),
                      .commitRule = CommitRule::appCodeAtLeast(0, QStringLiteral("@Prm_AppCode")),
                      .rightOfCall = recordationRight});
    c.procedures.add({.name = QStringLiteral("Pz_SET_Cancel;1"),
                      .params = {integer("@zdy1"), integer("@dcode"), text("@szzcID", 25), text("@DATE", 10)},
                      .body = voidOrRestore,
                      .description = QStringLiteral("voids (0) or restores (1) a voucher"),
                      .functionRight = kVoidRight,
                      .commitRule = CommitRule::returnIs(0)});
    c.procedures.add({.name = QStringLiteral("Pz_Red;1"),
                      .params = {text("@today", 10), integer("@ndcode"), text("@sOperator", 25)},
                      .body = redReverse,
                      .description = QStringLiteral("reverses a posted voucher with a red voucher dated @today"),
                      .functionRight = kRedRight,
                      .commitRule = CommitRule::returnIs(0)});
    c.procedures.add({.name = QStringLiteral("Pz_Copytodraft;1"),
                      .params = {integer("@dCode")},
                      .body = copyToDraft,
                      .description = QStringLiteral("an unfinished copy of a voucher; the result is its id"),
                      .functionRight = kVoucherEntryRight,
                      .commitRule = CommitRule::returnAtLeast(1)});
    // The maker removes an unfinished voucher, others need the right to
    // delete vouchers: checked inside, since the fixed assets' windows call
    // these for their own prepared vouchers too.
    c.procedures.add({.name = QStringLiteral("Pz_dele_Dj;1"),
                      .params = {integer("@prm_dcode"), integer("@prm_AppCode", InOut), text("@prm_ErrorMsg", 256, InOut)},
                      .body = deleteUnfinished,
                      .description = QStringLiteral("removes an unfinished voucher"),
                      .commitRule = CommitRule::appCodeAtLeast(0),
                      .anyOperator = true});
    // There is no "@prm_AppCode" here, so the commit is decided by the return value alone. Any
    // operator may call it, for the reason given above.
    c.procedures.add({.name = QStringLiteral("Pz_dele_lead;1"),
                      .params = {integer("@dcode")},
                      .body = deleteUnfinishedHeader,
                      .description = QStringLiteral("removes an unfinished voucher by its header"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .anyOperator = true});
    c.procedures.add({.name = QStringLiteral("P_CW_allQueryDlyndxcw"),
                      .params = {text("@begindate", 10), text("@enddate", 10)},
                      .body = unfinishedList,
                      .description = QStringLiteral("the unfinished vouchers of a date range"),
                      .readOnly = true,
                      .functionRight = kDraftsRight});
    c.procedures.add({.name = QStringLiteral("Pz_CleanUpAccount;1"),
                      .params = {text("@szPeriod", 10)},
                      .body = cleanUpNumbers,
                      .description = QStringLiteral("renumbers the current period's unposted vouchers in date order"),
                      .functionRight = kCleanUpRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("Pz_autoXLH;1"),
                      .params = {integer("@lPeriod")},
                      .body = autoNumbers,
                      .description = QStringLiteral("renumbers the current period's unposted vouchers in number order"),
                      .functionRight = kRenumberRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
    // Offers its list under the same right as "Pz_CleanUpAccount;1", so whoever may run the
    // clean-up can also see its candidates.
    c.procedures.add({.name = QStringLiteral("Pz_HQ_ZFsdleadlb"),
                      .params = {text("@szPeriod", 10)},
                      .body = cleanUpList,
                      .description = QStringLiteral("the vouchers of a period the clean-up may delete"),
                      .readOnly = true,
                      .functionRight = kCleanUpRight});
    // Being read-only it has no commit rule, so the -1 that cashierList gives for an empty list
    // does not count as a failed change.
    c.procedures.add({.name = QStringLiteral("Pz_HQ_CNQZ"),
                      .params = {text("@prm_StartDate", 10), text("@prm_EndDate", 10), integer("@prm_Cashier"), text("@prm_SummFlat", 30)},
                      .body = cashierList,
                      .description = QStringLiteral("the lines of the vouchers the cashier signs"),
                      .readOnly = true,
                      .functionRight = kCashierRight});

    // The audit list and the cashier's window set the auditor and the
    // signature through statements. Each is one check-and-set: only a
    // voucher in the state the change needs is touched, with the same
    // separation rules as "Pz_HQ_JC" (the maker may not audit with option
    // 29; a voucher on cash or bank needs the signature first with option
    // 62; only the auditor or the cashier takes back their own mark).
    auto write = [&](const char* name, const char* sql, const char* what, int right) {
        c.statements.add({.name = QString::fromLatin1(name),
                          .sql = QString::fromUtf8(sql),
                          .description = QString::fromUtf8(what),
                          .readOnly = false,
                          .functionRight = right});
    };
    // The operator is needed twice, as the new auditor and in the comparison with the maker, hence
    // the second placeholder. With option 29 on and operator 7 auditing a voucher made by 7, both
    // sides of the OR are false and no row is updated. A refusal thus shows as zero changed rows,
    // not as an error. The signature test works the same way: it passes without cash, with a
    // signature, or with option 62 off.
    write(
        "VA_SetAuditor",
        "UPDATE Pz_sd_lead SET CHECKE = :sessionOperator WHERE dcode = :dcode AND Draft = 2 AND CHECKE = '' AND accte = '' "
        "AND Qxren_no = '' AND JC_err = '' AND (ZDR <> :sessionOperator2 OR NOT EXISTS (SELECT 1 FROM Xb_syscon WHERE conid = 29 AND Stats = 1)) "
        "AND (HasCash = 0 OR skrid <> '' OR NOT EXISTS (SELECT 1 FROM Xb_syscon WHERE conid = 62 AND Stats = 1))",
        "the session's operator audits the voucher", kAuditRight);
    // Comparing CHECKE with the session's operator limits the change to one's own audit. A voucher
    // whose RED_ndx is 'T' keeps its audit unless its RED_Z is 'T' as well.
    write("VA_ClearAuditor",
          "UPDATE Pz_sd_lead SET CHECKE = '' WHERE dcode = :dcode AND CHECKE = :sessionOperator AND accte = '' AND JC_err = '' "
          "AND NOT (RED_ndx = 'T' AND RED_Z <> 'T')",
          "the auditor takes back the audit", kUnauditRight);
    // The test for an empty skrid keeps a second cashier from overwriting the first signature.
    // CHECKE is not tested, so the signature can be set before or after the audit.
    write("VA_SetCashier",
          "UPDATE Pz_sd_lead SET skrid = :sessionOperator WHERE dcode = :dcode AND Draft = 2 AND HasCash = 1 AND skrid = '' AND accte = '' "
          "AND Qxren_no = ''",
          "the session's operator signs the voucher as cashier", kCashierRight);
    // With option 62 on, the audit rests on the signature, so an audited voucher keeps it until
    // the audit has been taken back. With the option off, the signature can be withdrawn from an
    // audited voucher too, as long as it is not posted.
    write("VA_ClearCashier",
          "UPDATE Pz_sd_lead SET skrid = '' WHERE dcode = :dcode AND skrid = :sessionOperator AND accte = '' "
          "AND (CHECKE = '' OR NOT EXISTS (SELECT 1 FROM Xb_syscon WHERE conid = 62 AND Stats = 1))",
          "the cashier takes back the signature", kCashierRight);
}

} // namespace ledra::db
