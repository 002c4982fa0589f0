/*
 * Keeps the opening figures of the trade side and ties them to the account openings of the ledger.
 * Partner openings are listed and saved while the books are closed, then copied into the running
 * balances or zeroed again. A rebuild deletes the posted bills and derives stock, partner balances
 * and period marks anew from the openings, or clears those as well. Two further functions share
 * the same sums over goods, partners and asset cards: openingCheck sets them beside the account
 * balances, takeBusinessOpenings writes them into the accounts. Sums travel as integer money
 * units, with debits positive and credits negative on the ledger side.
 */
#include "db/procedures/posting/TradeOpenings.h"

#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/ledger/Openings.h"
#include "db/procedures/assets/AssetVouchers.h"
#include "db/procedures/cashier/CashierBooks.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PhysicalStockOpening.h"
#include "db/procedures/posting/StockOpenings.h"
#include "db/procedures/posting/VoucherQueue.h"
#include "db/procedures/system/SysValues.h"

#include <map>

namespace ledra::db {
namespace {

// The scale of the raw amounts in this file: 12.5 is carried as 125000 and becomes a Decimal only
// when a packet is filled.
constexpr int M = Decimal::kMoneyScale;

// Only a trimmed "1" counts as open; an empty or different value means the openings may still be
// edited.
bool booksOpened(Connection& c)
{
    return readSysValue(c, QStringLiteral("iniover"), SysValueSide::Trade).trimmed() == u"1";
}

// A table that does not exist is passed over, so the lists in rebuildSystem may name tables a
// database lacks. Table and condition go into the SQL text as they are, so pass literals only.
void deleteAll(Connection& c, const char* table, const char* condition = nullptr)
{
    if (!tableExists(c, QString::fromLatin1(table)))
        return;
    c.execute(condition ? QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1StringView(table), QLatin1StringView(condition))
                        : QStringLiteral("DELETE FROM %1").arg(QLatin1StringView(table)));
}

// The virtual stores of partners' positions.
const QString kShippedStore = QStringLiteral("9999900001");
// The three ids share the prefix 99999, which goodsOpeningsByStockAccount excludes. A new virtual
// store needs the same prefix, or its stock would also count as goods in a real store.
const QString kConsignedOutStore = QStringLiteral("9999900002");
const QString kConsignedInStore = QStringLiteral("9999900003");

// Reads the first column of the first row, with 0 when there is no row or the value is NULL. The
// parameter is bound unless the string is null, so an empty but non-null value is still bound to
// :v.
qint64 scalar(Connection& c, const QString& sql, const QString& bound = {})
{
    BoundQuery q(c, sql);
    if (!bound.isNull())
        q.bind(QStringLiteral("v"), bound);
    q.exec();
    return q.next() ? q.value(0).toLongLong() : 0;
}

// The opening balance of an account (and the accounts below it, which its
// row sums): debit less credit at the start of the opening period.
qint64 accountOpening(Connection& c, const QString& acid)
{
    // An account that is not configured has an empty id and counts as 0, which lets openingCheck
    // show it as a difference instead of failing. Otherwise a debit of 500 and a credit of 120
    // give 380, and an account with a credit balance gives a negative number.
    if (acid.isEmpty())
        return 0;
    return scalar(c, QStringLiteral("SELECT JF_PR00 - DF_PR00 FROM ation_pz WHERE dataid = :v"), acid);
}

// The stock accounts of the costing classes, with the opening stock of
// their goods in the real stores.
std::map<QString, qint64> goodsOpeningsByStockAccount(Connection& c)
{
    // Goods without a costing class, or whose class has no account, are collected under the empty
    // key, which callers replace by the account of key 8. The query groups by the raw Pacid, so
    // NULL and '' arrive as two rows with that same key; hence += and not an assignment.
    std::map<QString, qint64> out;
    BoundQuery q(c,
                 QStringLiteral("SELECT COALESCE(p.Pacid, ''), SUM(o.Total) FROM qsckgoods o LEFT JOIN gtion g ON g.dataid = o.scid "
                                "LEFT JOIN xb_sp_pro p ON p.dataid = g.GoodsProp WHERE o.ccid NOT LIKE '99999%' GROUP BY p.Pacid"));
    q.exec();
    while (q.next())
        out[q.value(0).toString()] += q.value(1).toLongLong();
    return out;
}

// The opening stock of one virtual store over all its goods and partners, 0 when it has none.
qint64 virtualStoreOpening(Connection& c, const QString& store)
{
    return scalar(c, QStringLiteral("SELECT COALESCE(SUM(Total), 0) FROM qsckgoods WHERE ccid = :v"), store);
}

// The fixed assets at the books' opening, from the asset cards: the
// opening cards and those of an earlier year, not deleted and not
// decreased before this year, at their values then (the initial value
// before this year's first change, the accumulated depreciation less this
// year's runs).
struct AssetOpenings {
    // Both are positive amounts; callers turn the sign for the depreciation, which is a credit in
    // the ledger.
    qint64 initialValue = 0, depreciation = 0;
};
constexpr int kFixedAssetsKey = assets::keys::kInitialValue, kDepreciationKey = assets::keys::kDepreciation;

// Undoes this year's changes card by card. A card now worth 1200 whose first change of the year
// started from 1000 counts 1000, the Old_O_total of the change with the lowest dcode; without a
// change this year it counts its O_total. Accumulated depreciation of 300 with 50 booked this year
// counts 250.
AssetOpenings assetOpenings(Connection& c)
{
    const int year = leadingInteger(readSysValue(c, QStringLiteral("CurrentYear"), SysValueSide::Finance));
    BoundQuery
        q(c,
          QStringLiteral(
              "SELECT COALESCE(SUM(COALESCE((SELECT b.Old_O_total FROM D_BG b WHERE b.F_code = g.dcode AND b.year = :y1 "
              "ORDER BY b.dcode LIMIT 1), g.O_total)), 0), "
              "COALESCE(SUM(g.LS_dep - COALESCE((SELECT SUM(d.MDep) FROM D_detail d WHERE d.F_Code = g.dcode AND d.Year = :y2), 0)), 0) "
              "FROM D_Gdmx g WHERE g.Deled <> 1 AND (g.isStart = 0 OR g.Year < :y3) "
              "AND NOT EXISTS (SELECT 1 FROM D_Delte t WHERE t.F_code = g.dcode AND t.Year < :y4)"));
    // The same year is bound under four names, one for each place the statement uses it.
    q.bind(QStringLiteral("y1"), year).bind(QStringLiteral("y2"), year).bind(QStringLiteral("y3"), year).bind(QStringLiteral("y4"), year);
    q.exec();
    if (!q.next())
        return {};
    return {q.value(0).toLongLong(), q.value(1).toLongLong()};
}

// Sets the opening of a leaf account: on its auxiliary rows by partner when
// it keeps them, else on the account itself; its parents follow.
void setAccountOpening(Connection& c, const QString& acid, const std::map<QString, qint64>& byPartner)
{
    BoundQuery a(c, QStringLiteral("SELECT JC_KH, JC_DW FROM ation_pz WHERE dataid = :a"));
    a.bind(QStringLiteral("a"), acid).exec();
    // An account id without a row in ation_pz raises an error, so that the amount is not lost
    // unnoticed.
    if (!a.next())
        throw DbError(QStringLiteral("科目 %1 不存在。").arg(acid));
    const bool byCustomer = a.value(0).toInt() == 1;
    const bool bySupplier = a.value(1).toInt() == 1;
    if (byCustomer || bySupplier) {
        // The old rows go first: a partner missing from the new map must not keep an earlier
        // opening.
        BoundQuery(c, QStringLiteral("DELETE FROM Pz_qc WHERE acid = :a")).bind(QStringLiteral("a"), acid).exec();
        BoundQuery insert(c, QStringLiteral("INSERT INTO Pz_qc (acid, dcid, clientid, JF_PR00, DF_PR00) VALUES (:a, :d, :k, :jf, :df)"));
        // Partners with 0 get no row. An amount of 500 is stored as JF 500 and DF 0, one of -80 as
        // JF 0 and DF 80. An account kept by both kinds of partner gets the id in both columns.
        for (const auto& [partner, amount] : byPartner)
            if (amount != 0)
                insert.bind(QStringLiteral("a"), acid)
                    .bind(QStringLiteral("d"), bySupplier ? partner : QString())
                    .bind(QStringLiteral("k"), byCustomer ? partner : QString())
                    .bind(QStringLiteral("jf"), std::max<qint64>(amount, 0))
                    .bind(QStringLiteral("df"), std::max<qint64>(-amount, 0))
                    .exec();
        // Called once all partner rows are in, since the account's own opening is to follow from
        // them.
        ledger::sumAuxOpenings(c, acid);
        return;
    }
    // Without auxiliary rows the partners are netted before the side is chosen: 500 and -80 become
    // a single debit of 420, where auxiliary rows would keep both sides.
    qint64 total = 0;
    for (const auto& [partner, amount] : byPartner)
        total += amount;
    BoundQuery(c, QStringLiteral("UPDATE ation_pz SET JF_PR00 = :jf, DF_PR00 = :df WHERE dataid = :a"))
        .bind(QStringLiteral("jf"), std::max<qint64>(total, 0))
        .bind(QStringLiteral("df"), std::max<qint64>(-total, 0))
        .bind(QStringLiteral("a"), acid)
        .exec();
    ledger::resumParents(c, acid);
}

} // namespace

// Overwrites the running balances of all partners with their opening columns in one statement, so
// whatever stood there before is gone. The openings themselves stay unchanged, and the call can be
// repeated.
void openPartnerSides(Connection& c)
{
    c.execute(
        QStringLiteral("UPDATE ction SET SKTOTAL = SKTotal00, FKTOTAL = FkTotal00, FC_SPJ = FC_SPJ00, WTTOTAL = WTJS, TTTOTAL = TTJS"));
}

// The counterpart of openPartnerSides: zeroes the running balances only. The opening columns are
// cleared separately, as rebuildSystem does just before it calls this.
void resetPartnerSides(Connection& c)
{
    c.execute(QStringLiteral("UPDATE ction SET SKTOTAL = 0, FKTOTAL = 0, FC_SPJ = 0, WTTOTAL = 0, TTTOTAL = 0"));
}

// Lists one level of the partner tree, the direct children of the parent that are not deleted; a
// blank parent means the root "00000". The fields at the end describe the selected columns by
// position, so the column list and the field list must change together.
DataPacket partnerOpenings(Connection& c, bool receivables, const QString& parent)
{
    const QString pid = parent.trimmed().isEmpty() ? QStringLiteral("00000") : parent.trimmed();
    const QString sql = receivables
        ? QStringLiteral("SELECT ACode, wh_mc, SKTotal00, FC_SP00, FC_SPJ00, WTJS, child, dataid FROM ction WHERE Pid = :p AND deled = 0 "
                         "ORDER BY ACode, dataid")
        : QStringLiteral("SELECT ACode, wh_mc, FkTotal00, child, dataid FROM ction WHERE Pid = :p AND deled = 0 ORDER BY ACode, dataid");
    BoundQuery q(c, sql);
    q.bind(QStringLiteral("p"), pid).exec();
    auto str = [](const char* name, int size) { return FieldInfo{QString::fromLatin1(name), FieldType::String, size}; };
    auto dec = [](const char* name) { return FieldInfo{QString::fromLatin1(name), FieldType::Decimal, 0, 18, M}; };
    const FieldInfo child{QStringLiteral("child"), FieldType::Integer};
    if (receivables)
        return q.fetchPacket(
            {str("ACode", 50), str("wh_mc", 66), dec("SKTOTAL00"), dec("FC_SP00"), dec("FC_SPJ00"), dec("WTJS"), child, str("dataid", 25)});
    return q.fetchPacket({str("ACode", 50), str("wh_mc", 66), dec("FKTOTAL00"), child, str("dataid", 25)});
}

// Answers 0 when saved, -2162 once the books are open, -6013 for an unknown or deleted partner and
// -2118 for one that has children. Only leaves take an opening because openingCheck adds up every
// partner that is not deleted: an amount on a parent would count beside those of its children.
int savePartnerOpening(Connection& c, const QString& partner, bool receivables, const PartnerOpening& o)
{
    if (booksOpened(c))
        return -2162;
    BoundQuery q(c, QStringLiteral("SELECT child FROM ction WHERE dataid = :d AND deled = 0"));
    q.bind(QStringLiteral("d"), partner).exec();
    if (!q.next())
        return -6013;
    if (q.value(0).toInt() > 0)
        return -2118;
    // The receivable side writes three columns, the payable side only its amount; the other two
    // values of the opening are then ignored.
    if (receivables)
        BoundQuery(c, QStringLiteral("UPDATE ction SET SKTotal00 = :a, WTJS = :w, FC_SPJ00 = :f WHERE dataid = :d"))
            .bind(QStringLiteral("a"), qint64(o.amount.unitsAt(M)))
            .bind(QStringLiteral("w"), qint64(o.consignedSettlement.unitsAt(M)))
            .bind(QStringLiteral("f"), qint64(o.shippedAtPrice.unitsAt(M)))
            .bind(QStringLiteral("d"), partner)
            .exec();
    else
        BoundQuery(c, QStringLiteral("UPDATE ction SET FkTotal00 = :a WHERE dataid = :d"))
            .bind(QStringLiteral("a"), qint64(o.amount.unitsAt(M)))
            .bind(QStringLiteral("d"), partner)
            .exec();
    return 0;
}

// The order matters. Bills and old snapshots are deleted first, because openStock writes a new
// snapshot into kc_qm and kc_cb_qm. Then the optional deletions run, then stock and partner
// balances are set from the openings that remain, and the ledger does its own step last.
void rebuildSystem(Connection& c, const RebuildChoices& choices)
{
    // Every posted bill with its effects, and the snapshots of the periods
    // closed since the opening period.
    for (const char* table : {"kc_mx", "sw_mx", "D_djxlh", "wl_mx", "Mflow_Gather", "J_Fhjs_dj", "J_Dj_fy", "J_FYtoMx", "kc_qm", "kc_cb_qm",
                              "kc_qm_bd", "wl_qm", "wl_qm_ys", "wl_qm_zy", "sw_qm", "dly"})
        deleteAll(c, table);
    // Takes only the bill heads with Draft 2 or 3; the remaining ones are the drafts, dealt with
    // below.
    deleteAll(c, "sd_lead", "Draft IN (2, 3)");
    // Unless they are to be kept, the last prices go in both places: the Price table and the two
    // price columns on the goods.
    if (!choices.keepLastPrices) {
        deleteAll(c, "Price");
        c.execute(QStringLiteral("UPDATE gtion SET zjPrice = 0, agizj_price = 0"));
    }
    if (choices.clearDrafts) {
        deleteAll(c, "cddraftxulie");
        deleteAll(c, "F_xlh");
        deleteAll(c, "cddraft");
        deleteAll(c, "sd_lead");
    } else {
        // Drafts no longer point at bills that are gone.
        c.execute(QStringLiteral("UPDATE sd_lead SET PostedTo = 0"));
    }
    if (choices.clearOrders) {
        deleteAll(c, "cddraftorder");
        deleteAll(c, "sd_leadorder");
    } else {
        // Orders that are kept become open again: the bills that had fulfilled them are deleted,
        // so the quantity done and the finished mark return to 0.
        c.execute(QStringLiteral("UPDATE cddraftorder SET toqty = 0"));
        c.execute(QStringLiteral("UPDATE sd_leadorder SET ORDEROVER = 0"));
    }
    if (choices.clearStopped)
        for (const char* table : {"gtion", "ction", "stion", "department"})
            deleteAll(c, table, "deled = 1");

    // The opening period comes from the finance side while the marks below are written on the
    // trade side. A value under 1 counts as period 1.
    const int open = std::max(1, leadingInteger(readSysValue(c, QStringLiteral("OpenPeriod"), SysValueSide::Finance)));
    auto set = [&](const char* name, const QString& v) { writeSysValue(c, QString::fromLatin1(name), v, SysValueSide::Trade); };
    // Without openings there is nothing to open with: stock and partner balances go to zero, the
    // books count as not open, and no month stays closed for trade.
    if (choices.clearOpenings) {
        for (const char* table : {"qsckgoods", "qsckgoods_ph", "qxb_xlhno", "Ysyf_ZY"})
            deleteAll(c, table);
        // All opening columns of the partners are cleared here; resetPartnerSides below then
        // handles the running ones.
        c.execute(QStringLiteral("UPDATE ction SET SKTotal00 = 0, FkTotal00 = 0, FC_SP00 = 0, FC_SPJ00 = 0, WTJS = 0, TTJS = 0"));
        resetStock(c);
        resetPartnerSides(c);
        set("iniover", QStringLiteral("0"));
        c.execute(QStringLiteral("UPDATE B_Month_jc SET if_jxc = 0"));
    } else {
        // Keeps the openings and starts again from them. With an opening period of 4, the months 1
        // to 3 are marked closed for trade and those from 4 on open.
        openStock(c, open);
        openPartnerSides(c);
        BoundQuery(c, QStringLiteral("UPDATE B_Month_jc SET if_jxc = CASE WHEN period < :p THEN 1 ELSE 0 END"))
            .bind(QStringLiteral("p"), open)
            .exec();
    }
    // Runs before the warehouse stock is set up again below, so that cleared openings are already
    // gone by then. A refusal there throws after the deletions above have been carried out, and
    // nothing in this function takes them back: a caller that wants all or nothing needs a
    // transaction around it.
    if (choices.clearWarehouseOpenings)
        for (const char* table : {"Qsw_kc_xlh", "Qsw_kc"})
            deleteAll(c, table);
    // The warehouse stock back to its start's openings: the warehouse
    // bills' moves went with the bills.
    if (readSysValue(c, QStringLiteral("factstocks"), SysValueSide::Trade).trimmed() == u"1")
        if (const int refused = openPhysicalStock(c); refused != 0)
            throw DbError(QStringLiteral("仓库期初的序列号与数量不符（%1），不能重建仓库库存。").arg(refused));
    set("JxcPeriod", QString::number(open));
    set("EndState", QStringLiteral("out"));
    // The flag is true only for OpeningsAndCurrent; any other choice except Keep passes false.
    if (choices.cashier != RebuildChoices::Cashier::Keep)
        cashier::clearCashier(c, choices.cashier == RebuildChoices::Cashier::OpeningsAndCurrent);
    ledger::ledgerSystemRebuildStep(c, choices.clearOpenings);
}

// Answers one row per kind with the business figure and the ledger figure side by side, equal or
// not; judging the difference is left to the caller. Nothing is written.
DataPacket openingCheck(Connection& c)
{
    QueueAccounts accounts(c);
    qint64 goodsFinance = 0;
    qint64 goodsBusiness = 0;
    // Each stock account is read for the goods whose class names it, and goods without one are
    // compared with the account of key 8.
    for (const auto& [acid, amount] : goodsOpeningsByStockAccount(c)) {
        goodsBusiness += amount;
        goodsFinance += accountOpening(c, acid.isEmpty() ? accounts.key(8) : acid);
    }
    // With no opening stock the loop may not have read any account. The default stock account is
    // taken then, so that a balance standing in the ledger alone still shows.
    if (goodsBusiness == 0)
        goodsFinance = accountOpening(c, accounts.key(8));
    const qint64 receivable = scalar(c, QStringLiteral("SELECT COALESCE(SUM(SKTotal00), 0) FROM ction WHERE deled = 0"));
    const qint64 payable = scalar(c, QStringLiteral("SELECT COALESCE(SUM(FkTotal00), 0) FROM ction WHERE deled = 0"));
    struct Kind {
        int kind;
        qint64 business, finance;
    };
    // There is no work in progress or outsourced work in this system yet:
    // their kinds compare nothing (0 against 0).
    const AssetOpenings assets = assetOpenings(c);
    // The kinds whose accounts normally stand in credit (2, 4 and 8) have their sign turned, so
    // that matching figures are equal: a payable of 900 is -900 as debit less credit, and 900
    // after the turn.
    const Kind kinds[] = {
        {1, assets.initialValue, accountOpening(c, accounts.key(kFixedAssetsKey))},
        {2, assets.depreciation, -accountOpening(c, accounts.key(kDepreciationKey))},
        {3, receivable, accountOpening(c, accounts.key(keyacct::kReceivable))},
        {4, payable, -accountOpening(c, accounts.key(keyacct::kPayable))},
        {5, goodsBusiness, goodsFinance},
        {6, virtualStoreOpening(c, kShippedStore), accountOpening(c, accounts.key(keyacct::kShippedGoods))},
        {7, virtualStoreOpening(c, kConsignedOutStore), accountOpening(c, accounts.key(keyacct::kConsignedOut))},
        {8, virtualStoreOpening(c, kConsignedInStore), -accountOpening(c, accounts.key(keyacct::kConsignedIn))},
        {9, 0, 0},
        {10, 0, 0},
    };
    auto dec = [](const char* name) { return FieldInfo{QString::fromLatin1(name), FieldType::Decimal, 0, 18, M}; };
    // The last two amount columns are part of the answer's shape but are filled with zero for
    // every kind.
    DataPacket out({FieldInfo{QStringLiteral("acid"), FieldType::Integer}, dec("ywqc"), dec("cwqc"), dec("ywqcce"), dec("cwqcce")});
    const Decimal zero(0, M);
    for (const Kind& k : kinds)
        out.appendRow({k.kind, QVariant::fromValue(Decimal(k.business, M)), QVariant::fromValue(Decimal(k.finance, M)),
                       QVariant::fromValue(zero), QVariant::fromValue(zero)});
    return out;
}

// Writes the business sums of one group into the ledger: 1 fixed assets, 2 partners, 3 goods.
// Answers an empty string on success, otherwise the message to show.
QString takeBusinessOpenings(Connection& c, int group)
{
    if (booksOpened(c))
        return QStringLiteral("系统已经开账，不能再修改期初数据！");
    QueueAccounts accounts(c);
    switch (group) {
    case 1: {
        const QString initial = accounts.key(kFixedAssetsKey);
        const QString depreciation = accounts.key(kDepreciationKey);
        // Both accounts are checked before the first one is written, so a missing setting leaves
        // neither changed. Group 2 does the same.
        if (initial.isEmpty() || depreciation.isEmpty())
            return QStringLiteral("没有设置固定资产或累计折旧科目，不能取数！");
        const AssetOpenings assets = assetOpenings(c);
        setAccountOpening(c, initial, {{QString(), assets.initialValue}});
        setAccountOpening(c, depreciation, {{QString(), -assets.depreciation}}); // a credit
        return {};
    }
    case 2: {
        const QString ar = accounts.key(keyacct::kReceivable);
        const QString ap = accounts.key(keyacct::kPayable);
        if (ar.isEmpty() || ap.isEmpty())
            return QStringLiteral("没有设置应收账款或应付账款科目，不能取数！");
        std::map<QString, qint64> receivables, payables;
        // A partner with only one of the two amounts enters both maps, with 0 in the other;
        // setAccountOpening skips that zero when it writes partner rows.
        BoundQuery q(c,
                     QStringLiteral(
                         "SELECT dataid, SKTotal00, FkTotal00 FROM ction WHERE deled = 0 AND (SKTotal00 <> 0 OR FkTotal00 <> 0)"));
        q.exec();
        while (q.next()) {
            receivables[q.value(0).toString()] += q.value(1).toLongLong();
            payables[q.value(0).toString()] -= q.value(2).toLongLong(); // a payable is a credit
        }
        setAccountOpening(c, ar, receivables);
        setAccountOpening(c, ap, payables);
        // The estimated payables are cleared: the payables now hold them.
        if (const QString estimated = accounts.key(29); !estimated.isEmpty())
            setAccountOpening(c, estimated, {});
        return {};
    }
    case 3: {
        for (const auto& [acid, amount] : goodsOpeningsByStockAccount(c)) {
            const QString account = acid.isEmpty() ? accounts.key(8) : acid;
            // Only the empty key can lead here, and it sorts first in the map, so the refusal
            // comes before any account has been written.
            if (account.isEmpty())
                return QStringLiteral("没有设置库存商品科目，不能取数！");
            setAccountOpening(c, account, {{QString(), amount}});
        }
        const std::pair<int, const QString*> positions[] = {{keyacct::kShippedGoods, &kShippedStore},
                                                            {keyacct::kConsignedOut, &kConsignedOutStore}};
        // Unlike the goods account, a missing account for these positions is no refusal: the
        // position is skipped and the others are still taken.
        for (const auto& [key, store] : positions)
            if (const QString account = accounts.key(key); !account.isEmpty())
                setAccountOpening(c, account, {{QString(), virtualStoreOpening(c, *store)}});
        return {};
    }
    // A group outside 1 to 3 is refused with its number, and no account is touched.
    default:
        return QStringLiteral("取数的类别 %1 不对。").arg(group);
    }
}

} // namespace ledra::db
