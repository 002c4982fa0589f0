// The asset cards (D_Gdmx) with their sub-equipment (D_fssj), the
// decreases (D_Delte), the lists of the asset list window and the
// workloads of the workload method (D_GZL). The asset vouchers themselves
// are AssetVouchersRegistration's; a card or decrease names its voucher.
#include "common/assets/AssetValueRules.h"
#include "common/assets/Depreciation.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/assets/AssetRecords.h"
#include "db/procedures/assets/AssetVouchers.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QDate>

namespace ledra::db {
namespace {

using namespace assets;
using param::integer;
using param::text;

// Amount parameters and the amount columns of the results are both declared with this scale, so
// the two must change together.
constexpr int M = Decimal::kMoneyScale;
// Quantities are written as whole units at this scale (unitsAt(Q)) and read back with Q in the
// field lists; another scale on one side would shift the decimal point.
constexpr int Q = Decimal::kQuantityScale;

// Dates are written as text with year, month and day in fixed widths, so comparing the texts
// compares the dates. The BETWEEN of rangeFilter and the sorting by d.Date depend on this.
QString dateText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Whether the asset voucher id names an entry of the asset queue of kind.
bool assetVoucherOfKind(Connection& c, qint64 id, QChar kind)
{
    // The kind has to match as well: an 'A' voucher does not serve a decrease, nor a 'D' voucher a
    // card.
    BoundQuery q(c, QStringLiteral("SELECT 1 FROM pz_qsd_lead WHERE qdcode = :q AND MS_zt = 2 AND SrcKind = :k"));
    q.bind(QStringLiteral("q"), id).bind(QStringLiteral("k"), QString(kind)).exec();
    return q.next();
}

// The statement must call its single parameter :k. The key is bound, not pasted into the text, so
// one helper serves number and text keys.
bool exists(Connection& c, const QString& sql, const QVariant& key)
{
    BoundQuery q(c, sql);
    q.bind(QStringLiteral("k"), key).exec();
    return q.next();
}

// ---- G_Newmx ------------------------------------------------------------------

// Card ('A') refusals, in the order the card shows them.
constexpr int kFailed = -1, kCodeExists = -2, kAccountGone = -4, kDepartmentGone = -5, kStateGone = -6, kModeGone = -7, kCategoryGone = -8;

// Tests the records a card refers to and gives the first refusal, or 0 when there is none. An id
// of 0 or an empty account means that the card names nothing there, and it passes. The first
// failing test wins: a card with a missing category and a code already in use gets -8, not -2.
int cardRefusal(Connection& c, const ProcedureCall& call, const QString& code, qint64 self)
{
    const qint64 category = call.integer(u"@FixDataid");
    if (category != 0 && !baseRecordExists(c, category, baseMode(u'C')))
        return kCategoryGone;
    const qint64 mode = call.integer(u"@A_minus");
    if (mode != 0 && !baseRecordExists(c, mode, baseMode(u'A')))
        return kModeGone;
    const qint64 state = call.integer(u"@StateID");
    if (state != 0 && !baseRecordExists(c, state, baseMode(u'U')))
        return kStateGone;
    // A department with deled set, or with a child other than 0, is refused in the same way as one
    // that does not exist.
    const qint64 department = call.integer(u"@DepartmentID");
    if (department != 0 && !exists(c, QStringLiteral("SELECT 1 FROM department WHERE Rec = :k AND deled = 0 AND child = 0"), department))
        return kDepartmentGone;
    // Trimmed here and again when the card is written, so the account tested is the account
    // stored.
    const QString depacid = call.text(u"@Depacid").trimmed();
    if (!depacid.isEmpty() && !usableAccount(c, depacid))
        return kAccountGone;
    // A code must be free among the cards whose Deled is not 1, so a decreased card still holds
    // its code. The card being changed is left out through self; for a new card self is 0.
    // storeCard relies on this test when it reads the new id back by code.
    BoundQuery dup(c, QStringLiteral("SELECT 1 FROM D_Gdmx WHERE Acode = :c AND Deled <> 1 AND dcode <> :self"));
    dup.bind(QStringLiteral("c"), code).bind(QStringLiteral("self"), self).exec();
    if (dup.next())
        return kCodeExists;
    return 0;
}

// The card's values that no window may send, and the value rules of an
// asset: refused with a message.
void checkCardValues(const ProcedureCall& call)
{
    // An empty method passes. The two straight-line names are accepted beside the methods that
    // depreciationMethods() lists, and any other text is refused.
    const QString method = call.text(u"@Degtion");
    if (!method.isEmpty() && !ledra::assets::depreciationMethods().contains(method) && method != ledra::assets::kStraightLineOne
        && method != ledra::assets::kStraightLineTwo)
        throw DbError(QStringLiteral("折旧方法 '%1' 不存在。").arg(method));
    // Tested one by one so that the message can name the parameter at fault, before the rules
    // below weigh the values against each other.
    for (const char16_t* name : {u"@O_total", u"@LS_dep", u"@Pvalue", u"@LES_GD"})
        if (moneyUnits(call, name) < 0)
            throw DbError(QStringLiteral("参数 %1 不能为负数。").arg(QStringView(name)));
    if (call.integer(u"@P_mon") < 0 || call.integer(u"@A_mon") < 0)
        throw DbError(QStringLiteral("使用月份(工作量)不能为负数。"));
    if (call.text(u"@acode").trimmed().size() > 25 || call.text(u"@wh_mc").trimmed().size() > 50)
        throw DbError(QStringLiteral("固定资产编号不能超过25个字符，名称不能超过50个字符。"));
    // The rules answer with the text to show, and an empty text means the values agree. The life
    // is @P_mon and the used part @A_mon; storeWorkload subtracts the same two to find the units
    // left.
    const QString refusal = ledra::assets::assetValuesRefusal({.method = method,
                                                               .initialValue = moneyUnits(call, u"@O_total"),
                                                               .accumulated = moneyUnits(call, u"@LS_dep"),
                                                               .impairment = moneyUnits(call, u"@LES_GD"),
                                                               .salvageRate = moneyUnits(call, u"@PV_rate"),
                                                               .salvageValue = moneyUnits(call, u"@Pvalue"),
                                                               .life = call.integer(u"@P_mon"),
                                                               .used = call.integer(u"@A_mon")});
    if (!refusal.isEmpty())
        throw DbError(refusal);
}

// Stores a new card (@dcode 0) or changes an existing one and returns its dcode. Wrong values end
// the call with a message, while missing or clashing records give a negative code. All tests come
// before the first write, so a refused card leaves D_Gdmx as it was.
void storeCard(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 self = call.integer(u"@dcode");
    const QString code = requiredText(call, u"@acode");
    checkCardValues(call);
    // Only a card with Deled 0 can be changed. A decreased card gets -1 until its decrease is
    // cancelled, which sets Deled back to 0.
    if (self != 0 && !exists(c, QStringLiteral("SELECT 1 FROM D_Gdmx WHERE dcode = :k AND Deled = 0"), self)) {
        call.setReturnValue(kFailed);
        return;
    }
    // Every code other than 0 is a refusal and goes to the client as it is.
    if (const int refusal = cardRefusal(c, call, code, self)) {
        call.setReturnValue(refusal);
        return;
    }
    const QDate date = requiredDate(call, u"@Date");
    // The flag runs against its name: 0 marks an opening card and 1 an addition. The column
    // isStart keeps the same sense, and the lists and the right functions read it that way.
    const bool opening = call.integer(u"@isStart") == 0;
    const ledger::Calendar calendar = ledger::Calendar::load(c);
    // An opening card has period 0 whatever its date. For an addition, 0 from periodOf means that
    // the date is in no period of the calendar, so the next test refuses it. Without the opening
    // flag the two meanings of 0 could not be told apart.
    const int period = opening ? 0 : calendar.periodOf(date);
    if (!opening && period == 0)
        throw DbError(QStringLiteral("入账日期必须在本会计期间内。"));
    // A card may go without a voucher (0), but one that is named must be an 'A' voucher.
    const qint64 voucher = call.integer(u"@Acc_code");
    if (voucher != 0 && !assetVoucherOfKind(c, voucher, u'A'))
        throw DbError(QStringLiteral("固定资产卡片的记账凭证 %1 不存在。").arg(voucher));
    const bool debitSide = call.integer(u"@DF_Tqty") == 0;
    // Both statements use the same parameter names, so one chain of binds serves them; a column
    // added to one has to be added to the other and to the chain. The INSERT sets Deled to 0,
    // while the UPDATE leaves it alone, having been let through for cards with 0.
    BoundQuery w(c,
                 self == 0 ? QStringLiteral("INSERT INTO D_Gdmx (Acode, wh_mc, Fixdataid, GG, DepartmentID, A_minus, StateID, O_total, "
                                            "LS_dep, WL_val, PV_rate, Pvalue, LES_GD, Gunite, Date, Year, Period, Acc_code, doGDBM, "
                                            "Degtion, P_mon, A_mon, Month_Rate, Monthdep, Depacid, dcid, ProctID, zcid, mcid, JF_TQty, "
                                            "DF_TQty, Total, HW, isStart, Deled) VALUES (:code, :name, :cat, :gg, :dept, :mode, "
                                            ":state, :ot, :ls, :wl, :pvr, :pv, :les, :unit, :date, :year, :period, :voucher, :dep, "
                                            ":method, :life, :used, :mrate, :mdep, :depacid, :dcid, :proct, :zcid, :mcid, :jq, :dq, "
                                            ":total, :hw, :start, 0)")
                           : QStringLiteral("UPDATE D_Gdmx SET Acode = :code, wh_mc = :name, Fixdataid = :cat, GG = :gg, "
                                            "DepartmentID = :dept, A_minus = :mode, StateID = :state, O_total = :ot, LS_dep = :ls, "
                                            "WL_val = :wl, PV_rate = :pvr, Pvalue = :pv, LES_GD = :les, Gunite = :unit, Date = "
                                            ":date, Year = :year, Period = :period, Acc_code = :voucher, doGDBM = :dep, Degtion = "
                                            ":method, P_mon = :life, A_mon = :used, Month_Rate = :mrate, Monthdep = :mdep, "
                                            "Depacid = :depacid, dcid = :dcid, ProctID = :proct, zcid = :zcid, mcid = :mcid, "
                                            "JF_TQty = :jq, DF_TQty = :dq, Total = :total, HW = :hw, isStart = :start "
                                            "WHERE dcode = :self"));
    // The quantity goes to one side and the other side gets 0, so a card does not hold both. With
    // @DF_Tqty 0 and @JF_Tqty 3, JF_TQty gets 3 and DF_TQty 0. A missing quantity counts as 0.
    const qint64 qty = call.decimal(debitSide ? u"@JF_Tqty" : u"@DF_Tqty").value_or(Decimal()).unitsAt(Q);
    w.bind(QStringLiteral("code"), code)
        .bind(QStringLiteral("name"), call.text(u"@wh_mc").trimmed())
        .bind(QStringLiteral("cat"), call.integer(u"@FixDataid"))
        .bind(QStringLiteral("gg"), call.text(u"@GG").trimmed())
        .bind(QStringLiteral("dept"), call.integer(u"@DepartmentID"))
        .bind(QStringLiteral("mode"), call.integer(u"@A_minus"))
        .bind(QStringLiteral("state"), call.integer(u"@StateID"))
        .bind(QStringLiteral("ot"), moneyUnits(call, u"@O_total"))
        .bind(QStringLiteral("ls"), moneyUnits(call, u"@LS_dep"))
        .bind(QStringLiteral("wl"), moneyUnits(call, u"@WL_val"))
        .bind(QStringLiteral("pvr"), moneyUnits(call, u"@PV_rate"))
        .bind(QStringLiteral("pv"), moneyUnits(call, u"@Pvalue"))
        .bind(QStringLiteral("les"), moneyUnits(call, u"@LES_GD"))
        .bind(QStringLiteral("unit"), call.text(u"@Gunite").trimmed())
        .bind(QStringLiteral("date"), dateText(date))
        .bind(QStringLiteral("year"), calendar.year())
        .bind(QStringLiteral("period"), period)
        .bind(QStringLiteral("voucher"), voucher)
        .bind(QStringLiteral("dep"), call.integer(u"@doGDBM") != 0 ? 1 : 0)
        .bind(QStringLiteral("method"), call.text(u"@Degtion"))
        .bind(QStringLiteral("life"), call.integer(u"@P_mon"))
        .bind(QStringLiteral("used"), call.integer(u"@A_mon"))
        .bind(QStringLiteral("mrate"), moneyUnits(call, u"@Month_Rate"))
        .bind(QStringLiteral("mdep"), moneyUnits(call, u"@Monthdep"))
        .bind(QStringLiteral("depacid"), call.text(u"@Depacid").trimmed())
        .bind(QStringLiteral("dcid"), call.text(u"@dcid").trimmed())
        .bind(QStringLiteral("proct"), call.text(u"@ProctID").trimmed())
        .bind(QStringLiteral("zcid"), call.text(u"@zcid").trimmed())
        .bind(QStringLiteral("mcid"), call.text(u"@mcid").trimmed())
        .bind(QStringLiteral("jq"), debitSide ? qty : 0)
        .bind(QStringLiteral("dq"), debitSide ? 0 : qty)
        .bind(QStringLiteral("total"), moneyUnits(call, u"@total"))
        .bind(QStringLiteral("hw"), call.text(u"@HW").trimmed())
        .bind(QStringLiteral("start"), opening ? 0 : 1);
    // The INSERT has no :self, so the id is bound for a change alone.
    if (self != 0)
        w.bind(QStringLiteral("self"), self);
    w.exec();
    // A new card's id is known only after the insert. The code finds it, because cardRefusal has
    // tested that no other card with Deled <> 1 has that code; the condition here must stay the
    // same as in that test. A changed card is found the same way, under its new code.
    BoundQuery id(c, QStringLiteral("SELECT dcode FROM D_Gdmx WHERE Acode = :c AND Deled <> 1"));
    id.bind(QStringLiteral("c"), code).exec();
    const qint64 dcode = id.next() ? id.integer(0) : 0;
    // The card points to itself through BaseF_code. This needs a second statement, since a new
    // card has no dcode until it is inserted. The lists of 'Z' and of the workloads return the
    // column.
    BoundQuery(c, QStringLiteral("UPDATE D_Gdmx SET BaseF_code = dcode WHERE dcode = :d")).bind(QStringLiteral("d"), dcode).exec();
    call.setReturnValue(int(dcode));
}

// A decrease ('D'): the asset in "@Fixdataid", the decrease mode in
// "@A_minus", the reason in "@HW", its voucher in "@Acc_code".
void storeDecrease(ProcedureCall& call)
{
    // Returns the id of the D_Delte row, not of the asset. The refusals reuse the card's codes: -7
    // the mode is missing or is not a decrease mode, -1 the asset is missing or deleted or the
    // decrease to change is not its own, -2 the asset already has another decrease. The date and
    // the voucher are refused with a message.
    Connection& c = call.connection();
    const qint64 self = call.integer(u"@dcode");
    const qint64 asset = requiredInteger(call, u"@Fixdataid");
    const QDate date = requiredDate(call, u"@Date");
    const qint64 mode = call.integer(u"@A_minus");
    // Mode 2 of D_Base holds additions and decreases together, and ntype 1 picks out the
    // decreases. An addition mode is refused like a missing one.
    BoundQuery m(c, QStringLiteral("SELECT ntype FROM D_Base WHERE trans_BH = :id AND mode = 2"));
    m.bind(QStringLiteral("id"), mode).exec();
    if (!m.next() || m.integer(0) != 1) {
        call.setReturnValue(kModeGone);
        return;
    }
    const ledger::Calendar calendar = ledger::Calendar::load(c);
    const int period = calendar.periodOf(date);
    if (period == 0)
        throw DbError(QStringLiteral("减少日期必须在本会计期间内。"));
    // A decrease cannot go without a voucher, unlike a card: 0 and negative ids are refused too,
    // and the voucher must be of kind 'D'.
    const qint64 voucher = call.integer(u"@Acc_code");
    if (voucher <= 0 || !assetVoucherOfKind(c, voucher, u'D'))
        throw DbError(QStringLiteral("你没有过账记账凭证！"));
    // Deled 2 has to pass here, because a decrease being changed finds its asset already marked as
    // decreased. The next query is what stops a second decrease of the same asset.
    BoundQuery a(c, QStringLiteral("SELECT Deled FROM D_Gdmx WHERE dcode = :k"));
    a.bind(QStringLiteral("k"), asset).exec();
    if (!a.next() || a.integer(0) == 1) {
        call.setReturnValue(kFailed);
        return;
    }
    // An asset has one decrease at most. The row being changed is left out through self; for a new
    // decrease self is 0, and any row of the asset refuses the call.
    BoundQuery other(c, QStringLiteral("SELECT dcode FROM D_Delte WHERE F_code = :a AND dcode <> :self"));
    other.bind(QStringLiteral("a"), asset).bind(QStringLiteral("self"), self).exec();
    if (other.next()) {
        call.setReturnValue(kCodeExists);
        return;
    }
    if (self == 0) {
        // The operator (ZDR), the year and the asset are written here alone; a later change leaves
        // all three as they were. The reason is cut to 100 characters, the width the decrease list
        // reports.
        BoundQuery(c,
                   QStringLiteral("INSERT INTO D_Delte (F_code, Date, Year, Period, A_minus, Notes, Acc_code, ZDR) "
                                  "VALUES (:a, :d, :y, :p, :m, :n, :v, :z)"))
            .bind(QStringLiteral("a"), asset)
            .bind(QStringLiteral("d"), dateText(date))
            .bind(QStringLiteral("y"), calendar.year())
            .bind(QStringLiteral("p"), period)
            .bind(QStringLiteral("m"), mode)
            .bind(QStringLiteral("n"), call.text(u"@HW").trimmed().left(100))
            .bind(QStringLiteral("v"), voucher)
            .bind(QStringLiteral("z"), call.caller().operatorId)
            .exec();
    } else {
        // F_code in the condition ties the decrease to its asset. A call that sends the id of one
        // decrease with another asset matches no row, so a decrease cannot be moved between
        // assets.
        BoundQuery u(c,
                     QStringLiteral("UPDATE D_Delte SET Date = :d, Period = :p, A_minus = :m, Notes = :n, Acc_code = :v "
                                    "WHERE dcode = :self AND F_code = :a"));
        u.bind(QStringLiteral("d"), dateText(date))
            .bind(QStringLiteral("p"), period)
            .bind(QStringLiteral("m"), mode)
            .bind(QStringLiteral("n"), call.text(u"@HW").trimmed().left(100))
            .bind(QStringLiteral("v"), voucher)
            .bind(QStringLiteral("self"), self)
            .bind(QStringLiteral("a"), asset)
            .exec();
        // Returns before the card is marked, so an asset without a matching decrease keeps its
        // Deled.
        if (u.rowsAffected() == 0) {
            call.setReturnValue(kFailed);
            return;
        }
    }
    // Deled 2 takes the asset off the books: the 'Z' list, the workloads and the changes of a card
    // ask for Deled = 0. When a decrease is changed the value is already 2 and stays so.
    BoundQuery(c, QStringLiteral("UPDATE D_Gdmx SET Deled = 2 WHERE dcode = :a")).bind(QStringLiteral("a"), asset).exec();
    // The asset alone finds the row, since the test above allows one decrease for each asset.
    BoundQuery id(c, QStringLiteral("SELECT dcode FROM D_Delte WHERE F_code = :a"));
    id.bind(QStringLiteral("a"), asset).exec();
    call.setReturnValue(id.next() ? int(id.integer(0)) : kFailed);
}

// Any letter but 'D' goes to storeCard; the refusal of unknown letters is in storeRight, so a new
// kind needs a branch in both.
void storeRecord(ProcedureCall& call)
{
    const QChar kind = kindLetter(call, u"@szType");
    if (kind == u'D')
        storeDecrease(call);
    else
        storeCard(call);
}

// The right depends on what is stored: a decrease has its own function, and a card belongs to the
// opening or to the addition function.
CallRight storeRight(const ProcedureCall& call)
{
    const QChar kind = kindLetter(call, u"@szType");
    if (kind == u'D')
        return {.changes = true, .functionRight = fn::kDecrease};
    if (kind != u'A')
        throw DbError(QStringLiteral("过程 G_Newmx 不认识参数 @szType 的值 '%1'。").arg(call.text(u"@szType")));
    // Reads the flag as storeCard does: @isStart 0 is an opening card and any other value an
    // addition.
    return {.changes = true, .functionRight = call.integer(u"@isStart") == 0 ? fn::kOpening : fn::kAddition};
}

// ---- G_Dele_mx -----------------------------------------------------------------

constexpr int kDepreciated = -102;

// 'A' deletes a card with its sub-equipment and workloads and removes its
// voucher: -102 the asset was depreciated, decreased, changed or impaired;
// -1 its voucher is audited or posted. 'D' cancels a decrease: the asset is
// back on the books and the decrease voucher goes (-1 when it cannot).
void deleteRecord(ProcedureCall& call)
{
    // Both branches follow one order: find the record, refuse what may not go, remove the voucher,
    // then delete the rows. A refusal therefore returns before any D_ table has been written.
    Connection& c = call.connection();
    const QChar kind = kindLetter(call, u"@szType");
    const qint64 id = requiredInteger(call, u"@dcode");
    QString message;
    if (kind == u'D') {
        BoundQuery d(c, QStringLiteral("SELECT F_code, Acc_code FROM D_Delte WHERE dcode = :k"));
        d.bind(QStringLiteral("k"), id).exec();
        if (!d.next()) {
            call.setReturnValue(kFailed);
            return;
        }
        // Kept for the update of the card below, which runs after the row naming the asset is
        // gone.
        const qint64 asset = d.integer(0);
        // The voucher goes first. If it cannot be removed, its message is handed back in
        // @ErrorMessage and the decrease stays in place with its card still marked.
        if (removeAssetVoucher(c, call.caller(), d.integer(1), &message) != 0) {
            call.setValue(u"@ErrorMessage", message);
            call.setReturnValue(kFailed);
            return;
        }
        BoundQuery(c, QStringLiteral("DELETE FROM D_Delte WHERE dcode = :k")).bind(QStringLiteral("k"), id).exec();
        // The condition on Deled = 2 brings back a decreased card and leaves a card in any other
        // state untouched.
        BoundQuery(c, QStringLiteral("UPDATE D_Gdmx SET Deled = 0 WHERE dcode = :a AND Deled = 2")).bind(QStringLiteral("a"), asset).exec();
        call.setReturnValue(0);
        return;
    }
    // A missing card and one with Deled 1 are both answered with -1, here without a message.
    BoundQuery a(c, QStringLiteral("SELECT Acc_code, Deled FROM D_Gdmx WHERE dcode = :k"));
    a.bind(QStringLiteral("k"), id).exec();
    if (!a.next() || a.integer(1) == 1) {
        call.setReturnValue(kFailed);
        return;
    }
    const qint64 voucher = a.integer(0);
    // A card with a history stays: Deled 2 is a decrease, a D_detail row a period's depreciation,
    // and a D_BG row a change. A decreased asset can pass the first test once its decrease has
    // been cancelled with 'D'; the other two still apply.
    if (a.integer(1) == 2 || exists(c, QStringLiteral("SELECT 1 FROM D_detail WHERE F_Code = :k"), id)
        || exists(c, QStringLiteral("SELECT 1 FROM D_BG WHERE F_code = :k"), id)) {
        call.setReturnValue(kDepreciated);
        return;
    }
    // Comes before the deletes, so a voucher that cannot go leaves the card, its sub-equipment and
    // its workloads in place.
    if (removeAssetVoucher(c, call.caller(), voucher, &message) != 0) {
        call.setValue(u"@ErrorMessage", message);
        call.setReturnValue(kFailed);
        return;
    }
    // The dependent rows go before the card they name, so no step leaves rows pointing to a
    // missing card. All three statements take the card's id as :k, which lets one loop run them;
    // the key column is dcode in two tables and F_Code in D_GZL.
    for (const char* sql :
         {"DELETE FROM D_fssj WHERE dcode = :k", "DELETE FROM D_GZL WHERE F_Code = :k", "DELETE FROM D_Gdmx WHERE dcode = :k"})
        BoundQuery(c, QString::fromLatin1(sql)).bind(QStringLiteral("k"), id).exec();
    call.setReturnValue(0);
}

// Deleting needs the same function as storing: the decrease function for 'D', and the opening or
// addition function for a card.
CallRight deleteRight(const ProcedureCall& call)
{
    const QChar kind = kindLetter(call, u"@szType");
    if (kind == u'D')
        return {.changes = true, .functionRight = fn::kDecrease};
    if (kind != u'A')
        throw DbError(QStringLiteral("过程 G_Dele_mx 不认识参数 @szType 的值 '%1'。").arg(call.text(u"@szType")));
    // The call carries no @isStart, so the flag is read from the stored card.
    BoundQuery q(call.connection(), QStringLiteral("SELECT isStart FROM D_Gdmx WHERE dcode = :k"));
    q.bind(QStringLiteral("k"), call.integer(u"@dcode")).exec();
    // A card that does not exist falls to the addition function. The && keeps the column from
    // being read when there is no row.
    return {.changes = true, .functionRight = q.next() && q.integer(0) == 0 ? fn::kOpening : fn::kAddition};
}

// ---- G_Fssj_qty ----------------------------------------------------------------

// 'S' lists the asset's sub-equipment, 'D' deletes all of it, 'I' appends a row.
void subEquipment(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QChar kind = kindLetter(call, u"@cType");
    const qint64 asset = requiredInteger(call, u"@dcode");
    // Listing comes before the test of the card, so the sub-equipment of a decreased asset can
    // still be read, while clearing and appending need a card with Deled 0.
    if (kind == u'S') {
        // LineNo gives the order in which the rows were appended; it is not part of the result.
        BoundQuery q(c,
                     QStringLiteral("SELECT wh_mc, GG, Unite, Qty, Total, Userdate, Notes FROM D_fssj WHERE dcode = :a ORDER BY LineNo"));
        q.bind(QStringLiteral("a"), asset).exec();
        call.setResult(q.fetchPacket({{QStringLiteral("wh_mc"), FieldType::String, 50},
                                      {QStringLiteral("GG"), FieldType::String, 50},
                                      {QStringLiteral("Unite"), FieldType::String, 20},
                                      {QStringLiteral("Qty"), FieldType::Decimal, 0, 18, Q},
                                      {QStringLiteral("Total"), FieldType::Decimal, 0, 18, M},
                                      {QStringLiteral("Userdate"), FieldType::String, 10},
                                      {QStringLiteral("Notes"), FieldType::String, 100}}));
        call.setReturnValue(0);
        return;
    }
    // Covers both changes below. A missing, deleted or decreased asset gives -1.
    if (!exists(c, QStringLiteral("SELECT 1 FROM D_Gdmx WHERE dcode = :k AND Deled = 0"), asset)) {
        call.setReturnValue(kFailed);
        return;
    }
    if (kind == u'D') {
        BoundQuery(c, QStringLiteral("DELETE FROM D_fssj WHERE dcode = :a")).bind(QStringLiteral("a"), asset).exec();
        call.setReturnValue(0);
        return;
    }
    // From here on the call is an append: 'S' and 'D' have returned, and subEquipmentRight refuses
    // every letter but these and 'I'.
    const QString name = requiredText(call, u"@wh_mc");
    // Numbers count for each asset on its own. An asset whose highest LineNo is 5 gets 6 next; one
    // without rows has no maximum, so COALESCE gives 0 and the first row gets 1. As 'D' removes
    // all rows of the asset, numbering starts again at 1 after it.
    BoundQuery n(c, QStringLiteral("SELECT COALESCE(MAX(LineNo), 0) + 1 FROM D_fssj WHERE dcode = :a"));
    n.bind(QStringLiteral("a"), asset).exec();
    // An aggregate without GROUP BY returns one row even when nothing matches, so the result needs
    // no test; the call is still needed to step onto that row.
    n.next();
    // Texts are cut to the widths the list above reports (50, 50, 20 and 100), and quantity and
    // amount are written in the units that Q and M read back there. A change of a width or scale
    // has to be made in both places.
    BoundQuery(c,
               QStringLiteral("INSERT INTO D_fssj (dcode, LineNo, wh_mc, GG, Unite, Qty, Total, Userdate, Notes) "
                              "VALUES (:a, :n, :name, :gg, :u, :q, :t, :d, :notes)"))
        .bind(QStringLiteral("a"), asset)
        .bind(QStringLiteral("n"), n.integer(0))
        .bind(QStringLiteral("name"), name.left(50))
        .bind(QStringLiteral("gg"), call.text(u"@GG").trimmed().left(50))
        .bind(QStringLiteral("u"), call.text(u"@units").trimmed().left(20))
        .bind(QStringLiteral("q"), call.decimal(u"@Qty").value_or(Decimal()).unitsAt(Q))
        .bind(QStringLiteral("t"), moneyUnits(call, u"@Total"))
        .bind(QStringLiteral("d"), dateText(requiredDate(call, u"@Userdate")))
        .bind(QStringLiteral("notes"), call.text(u"@Notes").trimmed().left(100))
        .exec();
    call.setReturnValue(0);
}

// A list needs no function's right. The changes need the right of the card they belong to, opening
// or addition, as in deleteRight.
CallRight subEquipmentRight(const ProcedureCall& call)
{
    const QChar kind = kindLetter(call, u"@cType");
    if (kind == u'S')
        return {};
    if (kind != u'D' && kind != u'I')
        throw DbError(QStringLiteral("过程 G_Fssj_qty 不认识参数 @cType 的值 '%1'。").arg(call.text(u"@cType")));
    // As the call says nothing about the card's origin, it is looked up; an unknown asset asks for
    // the addition right, and the body then answers -1.
    BoundQuery q(call.connection(), QStringLiteral("SELECT isStart FROM D_Gdmx WHERE dcode = :k"));
    q.bind(QStringLiteral("k"), call.integer(u"@dcode")).exec();
    return {.changes = true, .functionRight = q.next() && q.integer(0) == 0 ? fn::kOpening : fn::kAddition};
}

// ---- G_HQ_mx -------------------------------------------------------------------

QList<FieldInfo> cardFields()
{
    // These ten fields match kCardColumns one for one, because fetchPacket pairs by position: the
    // sixth column g.Date comes out as NewDate. A column added to one list must be added at the
    // same place in the other. The 'Z' list appends its own fields after these.
    return {{QStringLiteral("dcode"), FieldType::Integer},
            {QStringLiteral("period"), FieldType::Integer},
            {QStringLiteral("acode"), FieldType::String, 25},
            {QStringLiteral("wh_mc"), FieldType::String, 50},
            {QStringLiteral("GG"), FieldType::String, 50},
            {QStringLiteral("NewDate"), FieldType::String, 10},
            {QStringLiteral("P_mon"), FieldType::Integer},
            {QStringLiteral("O_Total"), FieldType::Decimal, 0, 18, M},
            {QStringLiteral("LS_dep"), FieldType::Decimal, 0, 18, M},
            {QStringLiteral("PV_rate"), FieldType::Decimal, 0, 18, M}};
}

// A card on the books before the period :p of the year :y: an opening card,
// or one that came in an earlier year or an earlier period of this year
// (an asset starts depreciating the month after it came).
const QString kOnBooksBefore = QStringLiteral("(g.isStart = 0 OR g.Year < :y OR (g.Year = :y AND g.Period < :p))");
// The columns carry the alias g, so each statement that takes this text has to name D_Gdmx as g.
const QString kCardColumns = QStringLiteral("g.dcode, g.Period, g.Acode, g.wh_mc, g.GG, g.Date, g.P_mon, g.O_total, g.LS_dep, g.PV_rate");

// The range of a list: a load period (0 the opening cards, -1 the date range).
QString rangeFilter(qint64 period, const char* periodColumn, const char* dateColumn)
{
    // The text and the binds must agree: -1 needs :d1 and :d2 from the caller, any other period
    // needs :p. The column names come from literals in listRecords and the values are bound.
    if (period == -1)
        return QStringLiteral("%1 BETWEEN :d1 AND :d2").arg(QLatin1String(dateColumn));
    return QStringLiteral("%1 = :p").arg(QLatin1String(periodColumn));
}

// "G_HQ_mx": 'A' the opening cards (load period 0) or those added in the
// period or date range; 'D' the decreases; 'Z' the cards on the books in
// the current period with what the period gave them (depTotal, -1 none).
// -1 when there is nothing to show.
void listRecords(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QChar kind = kindLetter(call, u"@szType");
    const qint64 period = call.integer(u"@lPeriod");
    // A null or "0" stands for a date that was not given and becomes an empty text. Without this
    // test requiredDate would be asked for dates in lists by period too, where they play no part.
    auto dateOf = [&](QStringView name) {
        const QVariant v = call.value(name);
        if (v.isNull() || v.toString() == u"0")
            return QString();
        return dateText(requiredDate(call, name));
    };
    const QString d1 = dateOf(u"@dDate1"), d2 = dateOf(u"@dDate2");
    DataPacket rows;
    if (kind == u'A') {
        // Period 0 lists the opening cards; 3 becomes isStart = 1 AND g.Period = 3, and -1 becomes
        // isStart = 1 with the date range. The flag is needed in the last two, as an opening card
        // also has a date and could fall within the range.
        const QString where = period == 0 ? QStringLiteral("g.isStart = 0")
                                          : QStringLiteral("g.isStart = 1 AND ") + rangeFilter(period, "g.Period", "g.Date");
        // Deleted cards are left out, but a decreased one stays in the list, because it was still
        // an opening card or an addition.
        BoundQuery q(c, QStringLiteral("SELECT %1 FROM D_Gdmx g WHERE g.Deled <> 1 AND %2 ORDER BY g.Acode").arg(kCardColumns, where));
        // Follows the three cases of the text above: period 0 has no parameter to bind.
        if (period == -1)
            q.bind(QStringLiteral("d1"), d1).bind(QStringLiteral("d2"), d2);
        else if (period != 0)
            q.bind(QStringLiteral("p"), period);
        q.exec();
        rows = q.fetchPacket(cardFields());
    } else if (kind == u'D') {
        // The dcode here is that of the decrease, which is what G_Dele_mx expects for 'D', not
        // that of the asset. Deled is not tested, since the assets of this list are marked 2. The
        // left join keeps a decrease whose mode can no longer be found, with an empty mode name.
        BoundQuery q(c,
                     QStringLiteral("SELECT d.dcode, d.Period, g.Acode, g.wh_mc, COALESCE(b.wh_mc, ''), d.Date, d.Notes "
                                    "FROM D_Delte d JOIN D_Gdmx g ON g.dcode = d.F_code LEFT JOIN D_Base b ON b.trans_BH = d.A_minus "
                                    "WHERE %1 ORDER BY d.Date, d.dcode")
                         .arg(rangeFilter(period, "d.Period", "d.Date")));
        // Period 0 has no meaning of its own for decreases: it is bound like any other, and
        // storeDecrease refuses to store a decrease with period 0.
        if (period == -1)
            q.bind(QStringLiteral("d1"), d1).bind(QStringLiteral("d2"), d2);
        else
            q.bind(QStringLiteral("p"), period);
        q.exec();
        rows = q.fetchPacket({{QStringLiteral("dcode"), FieldType::Integer},
                              {QStringLiteral("period"), FieldType::Integer},
                              {QStringLiteral("acode"), FieldType::String, 25},
                              {QStringLiteral("wh_mc"), FieldType::String, 50},
                              {QStringLiteral("wh_mcBase"), FieldType::String, 50},
                              {QStringLiteral("NewDate"), FieldType::String, 10},
                              {QStringLiteral("BZ"), FieldType::String, 100}});
    } else if (kind == u'Z') {
        // The assets on the books before the current period (an asset starts
        // depreciating the month after it came), with the period's row.
        BoundQuery q(c,
                     QStringLiteral("SELECT %1, g.Pvalue, g.WL_val, g.Degtion, g.DepartmentID, g.Deled, g.Depacid, g.A_mon, "
                                    "COALESCE(z.MDep, -10000), g.doGDBM, g.BaseF_code, '', g.LES_GD "
                                    "FROM D_Gdmx g LEFT JOIN D_detail z ON z.F_Code = g.dcode AND z.Year = :y AND z.Period = :p "
                                    "WHERE g.Deled = 0 AND %2 ORDER BY g.Acode")
                         .arg(kCardColumns, kOnBooksBefore));
        // Both values serve twice, in the join to the period's D_detail row and in kOnBooksBefore.
        // An asset added in period 3 is missing for period 3, because 3 < 3 fails, and appears for
        // period 4.
        q.bind(QStringLiteral("y"), ledger::Calendar::load(c).year()).bind(QStringLiteral("p"), period).exec();
        QList<FieldInfo> f = cardFields();
        // Continues the SELECT after kCardColumns, again by position. The depTotal field takes
        // COALESCE(z.MDep, -10000): an asset without a D_detail row yields -10000 stored units,
        // which the scale M turns into the -1 that marks no depreciation.
        f += {{QStringLiteral("Pvalue"), FieldType::Decimal, 0, 18, M},
              {QStringLiteral("WL_val"), FieldType::Decimal, 0, 18, M},
              {QStringLiteral("Degtion"), FieldType::String, 20},
              {QStringLiteral("DepartmentID"), FieldType::Integer},
              {QStringLiteral("deled"), FieldType::Integer},
              {QStringLiteral("depacid"), FieldType::String, 50},
              {QStringLiteral("A_mon"), FieldType::Integer},
              {QStringLiteral("depTotal"), FieldType::Decimal, 0, 18, M},
              {QStringLiteral("doGDBM"), FieldType::Integer},
              {QStringLiteral("BaseF_code"), FieldType::Integer},
              {QStringLiteral("zhe"), FieldType::String, 2},
              {QStringLiteral("LES_GD"), FieldType::Decimal, 0, 18, M}};
        rows = q.fetchPacket(f);
    } else {
        // The letter is checked here because this procedure has no right function that would
        // refuse it, unlike the ones that change records.
        throw DbError(QStringLiteral("过程 G_HQ_mx 不认识参数 @szType 的值 '%1'。").arg(call.text(u"@szType")));
    }
    // The count is read before rows is moved into the result on the next line; the other order
    // would count a moved-from packet.
    call.setReturnValue(rows.rowCount() == 0 ? -1 : 0);
    call.setResult(std::move(rows));
}

// "G_object": one asset card ("@szFixID") with the names of what it names
// (category, mode, state, department, depreciation account) and the
// auxiliary items of its account (dcid, ProctID, zcid, mcid, the quantity
// and amount); -1 when there is no such card.
void readCard(ProcedureCall& call)
{
    // D_Base is joined three times, once each for the category, the mode and the state. All joins
    // are left joins, so a card that names nothing, or names a record that has gone, still comes
    // out, with an empty name. A decreased card can be read, but not one with Deled 1.
    BoundQuery q(call.connection(),
                 QStringLiteral("SELECT g.dcode, g.Acode, g.wh_mc, g.GG, g.Fixdataid, COALESCE(c.wh_mc, ''), g.DepartmentID, "
                                "COALESCE(d.wh_mc, ''), g.ProctID, g.A_minus, COALESCE(m.wh_mc, ''), g.StateID, "
                                "COALESCE(s.wh_mc, ''), g.O_total, g.LS_dep, g.WL_val, g.PV_rate, g.Pvalue, g.LES_GD, g.Gunite, g.Date, "
                                "g.Period, g.Acc_code, g.doGDBM, g.Degtion, g.P_mon, g.A_mon, g.Month_Rate, g.Monthdep, g.Depacid, "
                                "COALESCE(a.wh_mc, ''), g.HW, g.isStart, g.Deled, g.dcid, g.zcid, g.mcid, g.JF_TQty, g.DF_TQty, g.Total "
                                "FROM D_Gdmx g LEFT JOIN D_Base c ON c.trans_BH = g.Fixdataid "
                                "LEFT JOIN department d ON d.Rec = g.DepartmentID AND g.DepartmentID <> 0 "
                                "LEFT JOIN D_Base m ON m.trans_BH = g.A_minus LEFT JOIN D_Base s ON s.trans_BH = g.StateID "
                                "LEFT JOIN ation_pz a ON a.dataid = g.Depacid AND g.Depacid <> '' WHERE g.dcode = :a AND g.Deled <> 1"));
    q.bind(QStringLiteral("a"), call.integer(u"@szFixID")).exec();
    // Short builders for the four kinds of field, so that the long list below stays readable;
    // amounts differ from quantities in their scale alone.
    const auto money = [](const char* name) { return FieldInfo{QString::fromLatin1(name), FieldType::Decimal, 0, 18, M}; };
    const auto str = [](const char* name, int size) { return FieldInfo{QString::fromLatin1(name), FieldType::String, size}; };
    const auto num = [](const char* name) { return FieldInfo{QString::fromLatin1(name), FieldType::Integer}; };
    const auto qty = [](const char* name) { return FieldInfo{QString::fromLatin1(name), FieldType::Decimal, 0, 18, Q}; };
    // Forty fields for forty selected columns, paired by position. The five joined wh_mc columns
    // get names of their own here: TypeName, DepName, AddName, StateName and DepacName. Inserting
    // a column in the SELECT without its field at the same place would shift every value after it.
    DataPacket rows = q.fetchPacket(
        {num("dcode"),         str("Acode", 25),   str("wh_mc", 50),   str("GG", 50),       num("Fixdataid"),   str("TypeName", 50),
         num("DepartmentID"),  str("DepName", 66), str("ProctID", 25), num("A_minus"),      str("AddName", 50), num("StateID"),
         str("StateName", 50), money("O_total"),   money("LS_dep"),    money("WL_val"),     money("PV_rate"),   money("Pvalue"),
         money("LES_GD"),      str("Gunite", 20),  str("Date", 10),    num("Period"),       num("Acc_code"),    num("doGDBM"),
         str("Degtion", 20),   num("P_mon"),       num("A_mon"),       money("Month_Rate"), money("Monthdep"),  str("Depacid", 50),
         str("DepacName", 60), str("HW", 100),     num("isStart"),     num("Deled"),        str("dcid", 25),    str("zcid", 25),
         str("mcid", 50),      qty("JF_TQty"),     qty("DF_TQty"),     money("Total")});
    call.setReturnValue(rows.rowCount() == 0 ? -1 : 0);
    call.setResult(std::move(rows));
}

// ---- workloads -----------------------------------------------------------------

const QString kWorkloadAssets = QStringLiteral("g.Deled = 0 AND g.Degtion = '工作量法' AND ") + kOnBooksBefore;

// "G_XsGzL": the assets of the workload method on the books in the period
// with the workload entered (qty); 0 when there is none.
void workloadAssets(ProcedureCall& call)
{
    Connection& c = call.connection();
    const int period = leadingInteger(call.text(u"@szPeriod"));
    // The left join keeps an asset without a D_GZL row and shows it with quantity 0, so the window
    // can offer it for entry. The year and period also go into kOnBooksBefore, which leaves out an
    // asset added in the period asked for.
    BoundQuery q(c,
                 QStringLiteral("SELECT g.BaseF_code, g.Acode, g.wh_mc, g.P_mon, g.A_mon, g.dcode, COALESCE(w.Qty, 0) FROM D_Gdmx g "
                                "LEFT JOIN D_GZL w ON w.F_Code = g.dcode AND w.Year = :y AND w.Period = :p WHERE ")
                     + kWorkloadAssets + QStringLiteral(" ORDER BY g.Acode"));
    q.bind(QStringLiteral("y"), ledger::Calendar::load(c).year()).bind(QStringLiteral("p"), period).exec();
    DataPacket rows = q.fetchPacket({{QStringLiteral("BaseF_code"), FieldType::Integer},
                                     {QStringLiteral("acode"), FieldType::String, 25},
                                     {QStringLiteral("wh_mc"), FieldType::String, 50},
                                     {QStringLiteral("p_mon"), FieldType::Integer},
                                     {QStringLiteral("a_Mon"), FieldType::Integer},
                                     {QStringLiteral("dcode"), FieldType::Integer},
                                     {QStringLiteral("qty"), FieldType::Decimal, 0, 18, Q}});
    // Here the return value is the number of rows, so an empty list gives 0 and not the -1 of the
    // card lists.
    call.setReturnValue(int(rows.rowCount()));
    call.setResult(std::move(rows));
}

// "G_Insert_GZL_0001": the workload of an asset in the current period,
// entered or replaced: 0; -1 not an asset of the workload method on the
// books, a negative workload or one beyond the units left; -2 not the
// current period, or the asset is depreciated in it already and the
// workload differs from the one it was depreciated with.
void storeWorkload(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 asset = requiredInteger(call, u"@lFixdcode");
    const int period = leadingInteger(call.text(u"@szPeriod"));
    // A workload that was not sent counts as 0 and is stored as such if the tests below pass.
    const Decimal workload = call.decimal(u"@dWorkDays").value_or(Decimal());
    const ledger::BookState books = ledger::BookState::load(c);
    // Earlier and later periods are both refused, so a workload can be entered for the period in
    // which the books stand and for no other.
    if (period != books.period) {
        call.setReturnValue(-2);
        return;
    }
    // A D_detail row of this period means the asset has been depreciated in it, and the amount may
    // rest on the stored workload. This test precedes the one of the units left.
    BoundQuery done(c, QStringLiteral("SELECT 1 FROM D_detail WHERE F_Code = :a AND Year = :y AND Period = :p"));
    done.bind(QStringLiteral("a"), asset).bind(QStringLiteral("y"), books.year).bind(QStringLiteral("p"), period).exec();
    if (done.next()) {
        // Depreciated: the workload stays as it was (written again unchanged).
        BoundQuery stored(c, QStringLiteral("SELECT Qty FROM D_GZL WHERE F_Code = :a AND Year = :y AND Period = :p"));
        stored.bind(QStringLiteral("a"), asset).bind(QStringLiteral("y"), books.year).bind(QStringLiteral("p"), period).exec();
        // Compared in stored units, so two ways of writing one number are equal. Without a D_GZL
        // row the answer is -2, even when 0 is sent.
        call.setReturnValue(stored.next() && stored.integer(0) == workload.unitsAt(Q) ? 0 : -2);
        return;
    }
    // One query makes two tests. No row means that the asset is not on the books in the period or
    // does not use the workload method; otherwise the row holds the units left. With a total of
    // 1000 and 400 used, 600 is accepted and 601 gives -1.
    BoundQuery a(c, QStringLiteral("SELECT g.P_mon - g.A_mon FROM D_Gdmx g WHERE g.dcode = :k AND ") + kWorkloadAssets);
    a.bind(QStringLiteral("k"), asset).bind(QStringLiteral("y"), books.year).bind(QStringLiteral("p"), period).exec();
    // Not beyond the units left of the asset's total workload.
    if (!a.next() || workload.isNegative() || workload > Decimal::fromInt(a.integer(0))) {
        call.setReturnValue(-1);
        return;
    }
    // Deleting first makes entry and replacement the same step and leaves one row for an asset,
    // year and period. A second row would make the left join of workloadAssets list the asset
    // twice.
    BoundQuery(c, QStringLiteral("DELETE FROM D_GZL WHERE F_Code = :a AND Year = :y AND Period = :p"))
        .bind(QStringLiteral("a"), asset)
        .bind(QStringLiteral("y"), books.year)
        .bind(QStringLiteral("p"), period)
        .exec();
    BoundQuery(c, QStringLiteral("INSERT INTO D_GZL (F_Code, Year, Period, Qty) VALUES (:a, :y, :p, :q)"))
        .bind(QStringLiteral("a"), asset)
        .bind(QStringLiteral("y"), books.year)
        .bind(QStringLiteral("p"), period)
        .bind(QStringLiteral("q"), workload.unitsAt(Q))
        .exec();
    call.setReturnValue(0);
}

} // namespace

void registerAssetCards(Catalogues& c)
{
    // One parameter list serves both kinds. For 'D' storeDecrease reads just @dcode, the asset in
    // place of the category, @Date, @A_minus, @Acc_code and @HW; the other values are ignored.
    c.procedures.add({.name = QStringLiteral("G_Newmx"),
                      .params = {text("@szType", 1),
                                 integer("@dcode"),
                                 text("@acode", 25),
                                 text("@Date", 30),
                                 text("@wh_mc", 50),
                                 integer("@FixDataid"),
                                 text("@GG", 50),
                                 integer("@DepartmentID"),
                                 integer("@A_minus"),
                                 integer("@StateID"),
                                 param::decimal("@O_total", M, param::In),
                                 param::decimal("@LS_dep", M, param::In),
                                 param::decimal("@WL_val", M, param::In),
                                 param::decimal("@PV_rate", M, param::In),
                                 param::decimal("@Pvalue", M, param::In),
                                 text("@Degtion", 20),
                                 integer("@P_mon"),
                                 integer("@A_mon"),
                                 text("@Gunite", 20),
                                 param::decimal("@Month_Rate", M, param::In),
                                 param::decimal("@Monthdep", M, param::In),
                                 text("@Depacid", 50),
                                 text("@HW", 100),
                                 integer("@period"),
                                 integer("@Deled"),
                                 text("@GZ_dw", 50),
                                 integer("@Acc_code"),
                                 param::decimal("@LES_GD", M, param::In),
                                 integer("@isStart"),
                                 integer("@doGDBM"),
                                 text("@dcid", 25),
                                 text("@zcid", 25),
                                 text("@ProctID", 25),
                                 text("@mcid", 50),
                                 param::decimal("@JF_Tqty", Q, param::In),
                                 param::decimal("@DF_Tqty", Q, param::In),
                                 param::decimal("@total", M, param::In)},
                      .body = storeRecord,
                      .description = QStringLiteral("stores an asset card ('A') or a decrease of an asset ('D'); the record's id"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = storeRight});
    // The message parameter is InOut because deleteRecord hands the reason back in it when the
    // voucher cannot be removed.
    c.procedures.add({.name = QStringLiteral("G_Dele_mx"),
                      .params = {text("@szType", 1), integer("@dcode"), text("@ErrorMessage", 255, param::InOut)},
                      .body = deleteRecord,
                      .description = QStringLiteral("deletes an asset card with its voucher, or cancels a decrease"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = deleteRight});
    // Listing and changing share this procedure, so it cannot be marked readOnly like the pure
    // lists; subEquipmentRight tells the two apart for each call.
    c.procedures.add({.name = QStringLiteral("G_Fssj_qty;1"),
                      .params = {text("@cType", 1), integer("@dcode"), text("@wh_mc", 50), text("@GG", 50), text("@units", 20),
                                 param::decimal("@Qty", Q, param::In), param::decimal("@Total", M, param::In), text("@Userdate", 30),
                                 text("@Notes", 100)},
                      .body = subEquipment,
                      .description = QStringLiteral("lists, clears or appends the sub-equipment of an asset"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = subEquipmentRight});
    c.procedures.add({.name = QStringLiteral("G_HQ_mx"),
                      .params = {text("@szType", 1), integer("@lPeriod"), text("@dDate1", 30), text("@dDate2", 30)},
                      .body = listRecords,
                      .description = QStringLiteral("the asset list of a mode: additions, decreases or the assets due for depreciation"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("G_object"),
                      .params = {integer("@szCurOP_id"), integer("@IsBaseInfo"), integer("@szFixID")},
                      .body = readCard,
                      .description = QStringLiteral("one asset card with the names of its category, mode, state, department and account"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("G_XsGzL"),
                      .params = {text("@szPeriod", 10)},
                      .body = workloadAssets,
                      .description = QStringLiteral("the assets of the workload method with their workload of the period"),
                      .readOnly = true});
    // The right is the same for every call, so it is fixed here and not worked out by a function
    // as for the cards. The refusals -1 and -2 lie below the commit rule's 0.
    c.procedures.add({.name = QStringLiteral("G_Insert_GZL_0001"),
                      .params = {integer("@lFixdcode"), param::decimal("@dWorkDays", Q, param::In), text("@szPeriod", 10)},
                      .body = storeWorkload,
                      .description = QStringLiteral("enters the workload of an asset in the current period"),
                      .functionRight = fn::kWorkload,
                      .commitRule = CommitRule::returnAtLeast(0)});
}

} // namespace ledra::db
