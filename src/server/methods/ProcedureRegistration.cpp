// Running procedures for the client and the server's look-ups that wrap
// one procedure each: ExecuteProc, OpenProc, TestParams, exectimes,
// BaseSelect, GetFullNameByID, GetATypeID, GetVchNumber, GetVchPrefix,
// GetColNames, GetPriceTrack and ForceCloseExpireAr.
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/operators/CostMask.h"
#include "db/procedures/system/SysValues.h"
#include "db/procedures/system/Lookups.h"
#include "db/procedures/operators/Rights.h"
#include "protocol/interface/ServerInterface.h"
#include "server/execution/ProcedureRunner.h"
#include "server/providers/Providers.h"
#include "server/session/MethodTable.h"
#include "server/session/TVornServer.h"

namespace ledra::server {
namespace {

// ExecuteProc(szProcedureName, vInputParams, vOutParams) -> return value.
void executeProc(MethodCall& call)
{
    ProcedureRunner runner(call.session);
    const db::ProcedureDef& def = runner.find(call.text(0));
    db::Connection& c = call.session.connection();
    db::ProcedureCall proc(c, def, call.session.caller());
    // The outputs and the return value are read from proc only after this run; building the answer
    // earlier would send what was bound instead of what the procedure produced.
    runner.run(proc, call.arg(1));
    call.setOut(2, ProcedureRunner::outputPacket(proc));
    call.result = proc.returnValue();
}

// OpenProc(szProcedureName, vInputParams) -> 0: prepares "pv_sp_Open".
void openProc(MethodCall& call)
{
    // The returned reference is dropped: the call stands here so that the session's connection is
    // asked for before the dataset is touched.
    call.session.connection();
    Providers(call.session).prepareProcedure(call.session.datasets().spOpen, call.text(0), call.arg(1));
    // A constant, not the procedure's return value: the procedure is only prepared here, and its
    // rows come with a later fetch on the same dataset.
    call.result = 0;
}

// Fills the same spOpen dataset as OpenProc, so a call replaces what OpenProc prepared there. The
// parameters are a list of name/value lists, hence the doubled QVariantList around the single
// "@Total".
void testParams(MethodCall& call)
{
    call.session.connection();
    Providers(call.session)
        .prepareProcedure(call.session.datasets().spOpen, QStringLiteral("p_Test;1"),
                          QVariantList{QVariantList{QStringLiteral("@Total"), 100.0}});
}

// exectimes(dcode): the periodic task of a logged-in client.
void execTimes(MethodCall& call)
{
    call.session.connection();
    // The periodic task has a dataset of its own, so it does not disturb a result the client is
    // still reading from spOpen.
    PreparedDataset& ds = call.session.datasets().timeProc;
    Providers providers(call.session);
    providers.prepareProcedure(ds, QStringLiteral("x_timeexc;1"),
                               QVariantList{QVariantList{QStringLiteral("@dcode"), call.arg(0).toString()}});
    // Unlike openProc, this runs the procedure at once. What execute returns is dropped, so the
    // client gets no output values or row count.
    providers.execute(ds);
}

// GetATypeID(nATypeIDNo) -> the account id of a key account.
void getATypeID(MethodCall& call)
{
    // The empty text is set first so that a session without a connection still answers a string.
    call.result = QString();
    if (!call.session.isConnected())
        return;
    // "@acid" goes in as an empty text and is the parameter the answer is read back from after the
    // run.
    auto proc = runProcedure(call.session, QStringLiteral("Pz_HQ_acid;1"),
                             {{QStringLiteral("@acidno"), call.int32(0)}, {QStringLiteral("@acid"), QString()}});
    call.result = proc->text(u"@acid");
}

// GetVchNumber(nWork, nVchType, szDate, szNumberIn, szNumber out) -> true
// when the numbering procedure answered 0.
void getVchNumber(MethodCall& call)
{
    // Both answers get their failure values before the connection test, so the early return leaves
    // false and an empty number.
    call.result = false;
    call.setOut(4, QString());
    if (!call.session.isConnected())
        return;
    auto proc = runProcedure(call.session, QStringLiteral("Suc_HQ_djnumber;1"),
                             {{QStringLiteral("@nWork"), call.int32(0)},
                              {QStringLiteral("@nbillstyle"), call.int32(1)},
                              {QStringLiteral("@szDate"), call.text(2)},
                              {QStringLiteral("@szNumberIn"), call.text(3)},
                              {QStringLiteral("@szNumber"), QString()}});
    // The number is handed out whatever the procedure returned; the client has to look at the
    // result to know whether it counts.
    call.setOut(4, proc->text(u"@szNumber"));
    call.result = proc->returnValue() == 0;
}

// Asks the connection directly through billNumberPrefix instead of running a catalogue procedure,
// and answers an empty text without a connection.
void getVchPrefix(MethodCall& call)
{
    call.result = QString();
    if (db::Connection* c = call.session.connectionOrNull())
        call.result = db::billNumberPrefix(*c, call.int32(0));
}

// GetColNames(AFormName): the captions a user saved for a grid.
void getColNames(MethodCall& call)
{
    // Goes through connection(), not the isConnected() test of getATypeID, so a missing connection
    // is not turned into an empty answer here.
    call.session.connection();
    auto proc = runProcedure(call.session, QStringLiteral("Xt_HQ_colmc"),
                             {{QStringLiteral("@@Frm_mc"), call.text(0)}, {QStringLiteral("@Value"), QString()}});
    call.result = proc->text(u"@Value");
}

// GetFullNameByID(szParamName, szTypeID): the full name of a base record
// through "Jb_HQ_wh_mcid;1"; the parameter name chooses the kind and must
// be one of that procedure's parameters.
void getFullNameByID(MethodCall& call)
{
    const QString paramName = call.text(0).trimmed();
    const QString id = call.text(1);
    call.result = QString();
    // This one id is answered without the database, and before the connection test, so it works on
    // a session that has no connection. The parameter name matches in either case of letters; the
    // id must match exactly, as it is not trimmed.
    if (paramName.compare(u"@SZccid", Qt::CaseInsensitive) == 0 && id == u"9999900001") {
        call.result = QStringLiteral("代销业务仓库");
        return;
    }
    if (!call.session.isConnected())
        return;
    ProcedureRunner runner(call.session);
    const db::ProcedureDef& def = runner.find(QStringLiteral("Jb_HQ_wh_mcid;1"));
    db::ProcedureCall proc(call.session.connection(), def, call.session.caller());
    int target = -1;
    // The loop starts at 1: the entry at index 0 is neither set nor accepted as the target, so
    // naming it ends in the error below. Every other parameter gets an empty text, and the target
    // gets the id converted to its declared type.
    for (int i = 1; i < proc.params().size(); ++i) {
        const bool isTarget = proc.params()[i].name.compare(paramName, Qt::CaseInsensitive) == 0;
        proc.setValueAt(i, isTarget ? coerceToParam(proc.params()[i], id) : QVariant(QString()));
        if (isTarget)
            target = i;
    }
    // Tested before the run, so a parameter name the procedure does not have never gets as far as
    // executing it.
    if (target < 0)
        throw MethodError(QStringLiteral("过程 %1 没有参数 '%2'。").arg(def.name, paramName));
    runner.run(proc);
    // The chosen parameter works both ways: it carried the id in, and after the run the full name
    // is read from the same index.
    call.result = proc.valueAt(target).toString();
}

// ---- BaseSelect ------------------------------------------------------

// A text read as a whole number: 0 when it is not one.
int wholeNumber(const QString& text)
{
    // Surrounding blanks are allowed, so " 12 " gives 12; "1.5", an empty text and a number too
    // large for int all give 0.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Each element of inputs is itself a list of exactly two elements, the name and the value.
// baseSelect indexes them as 0 and 1 without checking, so anything added in selectionFor must go
// through its pair helper.
struct Selection {
    QString procedure;
    QVariantList inputs; // name/value pairs
};

// The selection procedure of a base kind and its parameter values;
// procedure empty for a kind that prepares nothing.
Selection selectionFor(const MethodCall& call)
{
    const int kind = call.int32(0);
    const QString parId = call.text(3);
    const QString kTypeId = call.text(4);
    // The meaning of this argument depends on the kind: sbtAType passes it as the number
    // "@Period", plain sbtPType as the text "@szGoodsProp", sbtMType as the text "@LevelID". Only
    // the numeric uses go through wholeNumber.
    const QString assistant1 = call.text(5);
    const int subjectType = call.int32(7);
    const QVariantList options = call.arg(8).toList();
    // Only a placeholder for "@Oper_id": baseSelect overwrites it with the session's operator
    // before anything is prepared.
    const QString oper = call.text(9);
    // An option beyond the end of the list counts as off, so a client may send a short list. An
    // argument that is not a list becomes an empty one, which turns every option off.
    auto option = [&](int n) { return n < options.size() && options[n].toBool(); };
    auto pair = [](const char* name, const QVariant& v) { return QVariant(QVariantList{QString::fromLatin1(name), v}); };
    const QVariant withTotals = option(1); // "@bHaveTotal" / "@bHaveQty"

    using namespace iface;
    switch (kind) {
    case sbtAType:
        return {QStringLiteral("Jb_HQ_AtionSX;1"),
                {pair("@subjecttype", subjectType), pair("@szPid", parId), pair("@Period", wholeNumber(assistant1)), pair("@Oper_id", oper),
                 pair("@bHaveTotal", withTotals)}};
    case sbtPType:
        // The order of these tests is a precedence: option 13 wins over 9, and 9 over 10 to 12.
        // kTypeId changes its role along with them, going to "@szdcid" here and for 10 to 12, but
        // to "@szccid" for option 9 and the plain case.
        if (option(13))
            return {QStringLiteral("Jb_HQ_FKC_spSX;1"),
                    {pair("@szpid", parId), pair("@szdcid", kTypeId), pair("@FKC_lx", assistant1), pair("@Oper_id", oper),
                     pair("@bHaveQty", withTotals)}};
        if (option(9))
            return {QStringLiteral("JB_HQ_sw_kcSX;1"),
                    {pair("@szpid", parId), pair("@szccid", kTypeId), pair("@Oper_id", oper), pair("@bHaveQty", withTotals)}};
        // The three options share one procedure, and which of them was set is not passed on; only
        // "@commtion", taken from assistant1, can tell the cases apart.
        if (option(10) || option(12) || option(11))
            return {QStringLiteral("JB_HQ_comSpSX;1"),
                    {pair("@szpid", parId), pair("@szdcid", kTypeId), pair("@commtion", wholeNumber(assistant1)), pair("@Oper_id", oper),
                     pair("@bHaveQty", withTotals)}};
        return {QStringLiteral("Jb_HQ_SpSX;1"),
                {pair("@szpid", parId), pair("@szccid", kTypeId), pair("@Oper_id", oper), pair("@bHaveQty", withTotals),
                 pair("@szGoodsProp", assistant1)}};
    case sbtBType:
    case sbtCBType:
    case sbtSBType:
    case sbtOBType:
    case sbtOARBType:
    case sbtOAPBType:
    case sbtFBType: {
        // Indexed by the distance from sbtBType, so the seven kinds must keep consecutive values
        // starting there. The kind one above sbtBType gets 2, the one six above gets 15. A new
        // kind in this group needs its entry at the matching place.
        static const int clientTypes[] = {3, 2, 1, 12, 4, 8, 15};
        return {QStringLiteral("Jb_HQ_ctionSX;1"),
                {pair("@clienttype", clientTypes[kind - sbtBType]), pair("@szpid", parId), pair("@Oper_id", oper),
                 pair("@bHaveTotal", withTotals)}};
    }
    case sbtArea:
        return {QStringLiteral("Jb_HQ_DQ_LXSX;1"), {pair("@szpid", parId), pair("@Oper_id", oper)}};
    // From here down only sbtATypeCW passes "@Oper_id". For the other kinds the replacement loop
    // in baseSelect finds nothing to change, though a foreign operator in argument 9 is still
    // refused.
    case sbtKType:
        return {QStringLiteral("Jb_HQ_stionSX;1"), {pair("@szpid", parId)}};
    case sbtEType:
        return {QStringLiteral("Jb_HQ_etionSX;1"), {pair("@szpid", parId)}};
    case sbtZType:
        return {QStringLiteral("Jb_HQ_FKC_lxSX;1"), {pair("@szpid", parId)}};
    case sbtDType:
        return {QStringLiteral("Jb_HQ_DepartSX;1"), {pair("@szpid", parId), pair("@CostType", wholeNumber(assistant1))}};
    case sbtJType:
        return {QStringLiteral("JB_HQ_jtionSX;1"), {pair("@szpid", parId)}};
    case sbtMType:
        return {QStringLiteral("JB_HQ_mtionSX;1"), {pair("@szpid", parId), pair("@LevelID", assistant1)}};
    case sbtVchtype:
        return {QStringLiteral("JB_HQ_billstyleSX;1"), {pair("@szpid", parId)}};
    case sbtOType:
        return {QStringLiteral("Jb_HQ_OTypeSX;1"), {pair("@nbillstyle", wholeNumber(assistant1))}};
    case sbtGPType:
        return {QStringLiteral("JB_HQ_SPXXSX;1"), {pair("@szpid", parId)}};
    case sbtDWType:
        return {QStringLiteral("p_base_GetDWTypeTree;1"), {pair("@szacid", parId)}};
    case sbtCBObject:
        return {QStringLiteral("P_SC_CBDX_TO_JXC;1"), {pair("@szATypeId", assistant1)}};
    // Takes the same values as sbtAType and differs in the procedure, so a change to the inputs of
    // one probably concerns the other.
    case sbtATypeCW:
        return {QStringLiteral("Jb_HQ_ation_pzSX;1"),
                {pair("@subjecttype", subjectType), pair("@szpid", parId), pair("@Period", wholeNumber(assistant1)), pair("@Oper_id", oper),
                 pair("@bHaveTotal", withTotals)}};
    case sbtBrand:
        return {QStringLiteral("Jb_HQ_PPSX;1"), {pair("@szpid", parId)}};
    case sbtClerk:
        return {QStringLiteral("Jb_HQ_ClkSX;1"), {pair("@szpid", parId)}};
    default:
        return {};
    }
}

// BaseSelect(kind, ..., szOperatorID) -> true: prepares "pv_sp_BaseSelect"
// with the kind's selection procedure. "@Oper_id" is the session's
// operator; szOperatorID may only repeat it.
void baseSelect(MethodCall& call)
{
    call.result = true;
    Selection s = selectionFor(call);
    // An unknown kind still answers true, and spBaseSelect keeps whatever an earlier call
    // prepared. The operator check below is not reached either.
    if (s.procedure.isEmpty())
        return;
    const QString oper = call.text(9).trimmed();
    if (!oper.isEmpty() && oper != call.session.caller().operatorId)
        throw MethodError(QStringLiteral("操作员 %1 不是本次登录的操作员，不能替其操作。").arg(oper));
    // toList gives a copy, so the changed pair has to be written back into item. Without this loop
    // an empty or blank-padded argument 9, which passes the check above, would reach the procedure
    // as the operator.
    for (QVariant& item : s.inputs) {
        QVariantList pair = item.toList();
        if (pair[0].toString() == u"@Oper_id")
            pair[1] = call.session.caller().operatorId;
        item = pair;
    }
    call.session.connection();
    Providers(call.session).prepareProcedure(call.session.datasets().spBaseSelect, s.procedure, s.inputs);
}

// The function whose window clears the overdue mark (超期应收款).
constexpr int kOverdueReceivables = 3258;

// ForceCloseExpireAr(nVchcode) -> true when the bill's gathering date was
// cleared (a bill of that dcode exists).
void forceCloseExpireAr(MethodCall& call)
{
    // The condition looks at the bill code alone, so a bill whose date is already empty is matched
    // as well and the call answers true again.
    db::SqlQuery q(call.session.connection(), QStringLiteral("UPDATE sd_lead SET DJSJ_RQ = '' WHERE dcode = :code"));
    q.bind(QStringLiteral("code"), call.int32(0)).exec();
    call.result = q.rowsAffected() > 0;
}

// GetPriceTrack(partner, goods, store, out vPrice) -> true with the price
// track of the goods: its prices, the partner's last prices and the cost
// price of the stock (of the store when every store keeps its own cost,
// else over all stores). Trouble gives false and an empty vPrice.
void getPriceTrack(MethodCall& call)
{
    call.result = false;
    call.setOut(3, QVariant());
    if (!call.session.isConnected())
        return;
    const QString partner = call.text(0);
    const QString goods = call.text(1);
    const QString store = call.text(2);
    // Amounts are stored as scaled whole numbers: 1250000000 at scale 8 reads as 12.5, and 125000
    // in money units also as 12.5. A null becomes 0.0.
    auto scaled = [](const QVariant& v, double unit) { return v.isNull() ? 0.0 : double(v.toLongLong()) / unit; };
    constexpr double kPriceUnit = 1e8; // prices, quantities and rates: scale 8
    constexpr double kMoneyUnit = 1e4;
    try {
        db::Connection& c = call.session.connection();
        // The client reads the track by position: 20 entries, texts at 0 to 2 and numbers at 3 to
        // 19. Entries no query fills keep their starting value; 15 is never filled, so it stays
        // 0.0.
        QVariantList track{QString(), QString(), QString()};
        for (int i = 3; i < 20; ++i)
            track.append(0.0);

        db::SqlQuery price(c, QStringLiteral("SELECT cbprice, xsprice, agi FROM Price WHERE scid = :goods AND dcid = :partner"));
        price.bind(QStringLiteral("goods"), goods).bind(QStringLiteral("partner"), partner).exec();
        if (price.next()) {
            track[13] = scaled(price.value(0), kPriceUnit);
            track[14] = scaled(price.value(1), kPriceUnit);
            track[16] = scaled(price.value(2), kPriceUnit);
        }

        bool wholeNumber = false;
        const int sameCostMode =
            db::readSysValue(c, QStringLiteral("UseSameCostMode"), db::SysValueSide::Finance).trimmed().toInt(&wholeNumber);
        // Only a setting that reads as a non-zero whole number selects the store's own rows: "1"
        // does, while "0", an empty text or "abc" leads to the table over all stores.
        const bool perStore = wholeNumber && sameCostMode != 0;
        // The condition on qty keeps the division below from dividing by zero. Only the first row
        // by ID is used.
        db::SqlQuery stock(c,
                           perStore ? QStringLiteral("SELECT qty, total FROM sckgoods WHERE scid = :goods AND ccid = :store "
                                                     "AND qty <> 0 AND total <> 0 ORDER BY ID")
                                    : QStringLiteral("SELECT qty, total FROM sckgoods_cb WHERE scid = :goods "
                                                     "AND qty <> 0 AND total <> 0 ORDER BY ID"));
        stock.bind(QStringLiteral("goods"), goods);
        // The ":store" placeholder exists only in the per-store text, so it is bound only then.
        if (perStore)
            stock.bind(QStringLiteral("store"), store);
        stock.exec();
        // Total and quantity have different scales and must be converted before dividing: total
        // 1500000 is 150.0, qty 1000000000 is 10.0, which gives a cost of 15.0.
        if (stock.next())
            track[3] = scaled(stock.value(1), kMoneyUnit) / scaled(stock.value(0), kPriceUnit);

        // The loops below go by column position: columns 0 to 2 fill entries 0 to 2, columns 3 to
        // 11 fill 4 to 12, and columns 12 to 14 fill 17 to 19. Reordering the list would silently
        // shift the prices.
        db::SqlQuery product(c,
                             QStringLiteral("SELECT dataid, ACode, wh_mc, ysPrice1, ysPrice2, ysPrice3, ysPrice4, ysPrice5, ysPrice6, "
                                            "Price7, Price8, Price9, zjPrice, agizj_price, JG_90 FROM gtion WHERE dataid = :goods"));
        product.bind(QStringLiteral("goods"), goods).exec();
        if (product.next()) {
            for (int i = 0; i < 3; ++i)
                track[i] = product.value(i).toString();
            for (int i = 0; i < 9; ++i)
                track[4 + i] = scaled(product.value(3 + i), kPriceUnit);
            for (int i = 0; i < 3; ++i)
                track[17 + i] = scaled(product.value(12 + i), kPriceUnit);
        }
        // The average cost (3) and the last purchase price (13) are cost.
        if (!db::seesCost(c, call.session.caller()))
            for (int i : {3, 13})
                track[i] = db::maskedCost(track[i]);
        // Reached only after all queries and the masking, so no partial or unmasked track is
        // handed out. Goods without any row still answer true, with empty texts and zeros.
        call.setOut(3, track);
        call.result = true;
    } catch (const db::DbError&) {
        call.setOut(3, QVariant());
        call.result = false;
    }
}

} // namespace

// Methods that run or prepare a catalogue procedure are registered with throughCatalogue; the two
// that query directly use reads. ForceCloseExpireAr updates a table with its own SQL and therefore
// names the function it belongs to.
void registerProcedure(MethodTable& t)
{
    t.add("ExecuteProc", MethodAccess::throughCatalogue(), executeProc);
    t.add("OpenProc", MethodAccess::throughCatalogue(), openProc);
    t.add("TestParams", MethodAccess::throughCatalogue(), testParams);
    t.add("exectimes", MethodAccess::throughCatalogue(), execTimes);
    t.add("GetATypeID", MethodAccess::throughCatalogue(), getATypeID);
    t.add("GetVchNumber", MethodAccess::throughCatalogue(), getVchNumber);
    t.add("GetVchPrefix", MethodAccess::reads(), getVchPrefix);
    t.add("GetColNames", MethodAccess::throughCatalogue(), getColNames);
    t.add("GetFullNameByID", MethodAccess::throughCatalogue(), getFullNameByID);
    t.add("BaseSelect", MethodAccess::throughCatalogue(), baseSelect);
    t.add("GetPriceTrack", MethodAccess::reads(), getPriceTrack);
    t.add("ForceCloseExpireAr", MethodAccess::changes(kOverdueReceivables), forceCloseExpireAr);
}

} // namespace ledra::server
