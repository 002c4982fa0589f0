// The accounts business bills post to: the key accounts of Pz_KMDB as
// items of the set-up window, the check and store of an item's account,
// and the fixed-asset figures beside the balances of their accounts.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Balances.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/basedata/BaseKinds.h"
#include "db/procedures/basedata/BaseTree.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QStringList>

namespace ledra::db {
namespace {

using param::InOut;
using param::integer;
using param::text;

// Passed as functionRight for "Pz_Update_KMsz" alone; the three reading procedures registered
// below do not name it.
constexpr int kBillAccountsRight = 3043; // 业务单据核算科目设置

// The keys that are no account of their own (the classes) or that the
// cashier's side keeps (cash and bank): not items of the window.
const QStringList kNoItems{QStringLiteral("COST_ID"),   QStringLiteral("ZICHAN_ID"),   QStringLiteral("FUZHAI_ID"),
                           QStringLiteral("QUANYI_ID"), QStringLiteral("SHOURU_ID"),   QStringLiteral("ZHICHU_ID"),
                           QStringLiteral("CASH_ID"),   QStringLiteral("CASH_BANK_ID")};

// The receivable and payable items may name a parent account (a chart may
// keep its partners' accounts below one).
bool takesParents(const QString& key)
{
    // The answer is used twice: refusal lets such an item take an account that has sub-accounts,
    // and itemRows reports it as IsLeafage 0.
    return key.compare(u"AR_ID", Qt::CaseInsensitive) == 0 || key.compare(u"AP_ID", Qt::CaseInsensitive) == 0;
}

bool isFixedAssetKey(const QString& key)
{
    // The prefix alone decides the group, so a new key starting with "Fix" joins the fixed-asset
    // items by itself, but comparison shows 0 as its figure until it gets a branch there.
    return key.startsWith(u"Fix", Qt::CaseInsensitive);
}

QString itemId(int number)
{
    // Pads with zeros to five digits, so item 9 becomes "00009"; the id columns of the result
    // packets are declared five characters wide.
    return QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

QString keyAccount(Connection& c, const char* key)
{
    // An empty result means either that the key is missing or that no account is assigned to it.
    // Callers must test for it before a prefix check, since every id starts with the empty string.
    SqlQuery q(c, QStringLiteral("SELECT acid FROM Pz_KMDB WHERE lower(dbxm_mcEn) = lower(:k)"));
    q.bind(QStringLiteral("k"), QString::fromLatin1(key)).exec();
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// The account as the window shows it: the names of its levels from the
// first-level account down to its parent, each followed by "->", then its own.
QString accountText(Connection& c, const QString& acid)
{
    if (acid.isEmpty())
        return {};
    QString text;
    // Each level adds five characters to an id and the first-level account has ten. For an id of
    // 20 characters the loop reads the names at lengths 10 and 15 and leaves the full id to the
    // query below. A level without a row is left out of the text.
    for (qsizetype len = 10; len < acid.size(); len += 5) {
        SqlQuery q(c, QStringLiteral("SELECT wh_mc FROM ation_pz WHERE dataid = :d"));
        q.bind(QStringLiteral("d"), acid.left(len)).exec();
        if (q.next())
            text += q.value(0).toString().trimmed() + QStringLiteral("->");
    }
    SqlQuery own(c, QStringLiteral("SELECT wh_mc FROM ation_pz WHERE dataid = :d"));
    own.bind(QStringLiteral("d"), acid).exec();
    // Without a row for the account itself the whole text is empty, even if names of its parents
    // were found.
    return own.next() ? text + own.value(0).toString().trimmed() : QString();
}

// One row of Pz_KMDB with its texts trimmed. The acid is empty while no account is assigned; model
// is 1 for a fixed-asset item and 0 for a business item, and is worked out from the key, not
// stored.
struct Item {
    int number = 0;
    QString name, key, acid;
    int isCheck = 0, model = 0;
};

QList<Item> items(Connection& c, int model)
{
    SqlQuery q(c, QStringLiteral("SELECT dbxm_no, dbxm_mc, dbxm_mcEn, acid, IsCheck FROM Pz_KMDB ORDER BY dbxm_no"));
    q.exec();
    QList<Item> out;
    while (q.next()) {
        // Filled by position, so the values must keep the order in which Item declares its
        // members; model starts at 0 and is set once the key has passed the filter.
        Item i{q.value(0).toInt(),
               q.value(1).toString().trimmed(),
               q.value(2).toString().trimmed(),
               q.value(3).toString().trimmed(),
               q.value(4).toInt(),
               0};
        if (kNoItems.contains(i.key, Qt::CaseInsensitive))
            continue;
        i.model = isFixedAssetKey(i.key) ? 1 : 0;
        // A negative model lists both groups.
        if (model < 0 || model == i.model)
            out.append(i);
    }
    return out;
}

std::optional<Item> item(Connection& c, int number)
{
    // Searching the filtered list means that a number belonging to one of the kNoItems keys is
    // answered as if it did not exist, which keeps checkItem and storeItem away from those keys.
    for (const Item& i : items(c, -1))
        if (i.number == number)
            return i;
    return std::nullopt;
}

// Why an item may not take the account; empty when it may.
QString refusal(Connection& c, const Item& it, const QString& acid)
{
    SqlQuery a(c, QStringLiteral("SELECT child FROM ation_pz WHERE dataid = :d AND deled = 0"));
    a.bind(QStringLiteral("d"), acid).exec();
    // An id of five characters or fewer is a class or empty, not an account, and gets the same
    // answer as an unknown or deleted one.
    if (acid.size() <= 5 || !a.next())
        return QStringLiteral("选择的科目不存在。");
    if (a.value(0).toInt() != 0 && !takesParents(it.key))
        return QStringLiteral("选择的科目必须是末级科目。");
    // Classes 1 and 2 are cash and bank. A class given to an account holds for its whole branch,
    // hence the prefix test: with "0000100003" marked, "000010000300001" is refused too. The empty
    // check matters because an empty acid would otherwise match every account.
    SqlQuery cash(c, QStringLiteral("SELECT acid FROM Pz_szationlb WHERE SX_ID <= 2"));
    cash.exec();
    while (cash.next()) {
        const QString held = cash.value(0).toString().trimmed();
        if (!held.isEmpty() && acid.startsWith(held))
            return QStringLiteral("不能选择现金或银行存款类型科目。");
    }
    const QString ar = keyAccount(c, "AR_ID");
    // The exemption goes by item number, here 9 and below 10, while takesParents goes by key, so
    // the numbers in Pz_KMDB and these constants have to stay in step. Item 9 is still tested
    // against the payable branch, and item 10 against the receivable one.
    if (it.number != 9 && !ar.isEmpty() && acid.startsWith(ar))
        return QStringLiteral("不能选择应收账款科目。");
    const QString ap = keyAccount(c, "AP_ID");
    if (it.number != 10 && !ap.isEmpty() && acid.startsWith(ap))
        return QStringLiteral("不能选择应付账款科目。");
    // Goods are compared by the exact id in their three account columns, not by branch.
    SqlQuery goods(c, QStringLiteral("SELECT 1 FROM xb_sp_pro WHERE Pacid = :a OR Iacid = :a OR Oacid = :a"));
    goods.bind(QStringLiteral("a"), acid).exec();
    if (goods.next())
        return QStringLiteral("存货已经使用此科目，不能选择。");
    return {};
}

// Once the books are open, a business item keeps an account in use.
bool lockedByUse(Connection& c, const Item& it)
{
    // Fixed-asset items and items without an account are never locked, so a first assignment is
    // possible at any time.
    if (it.model != 0 || it.acid.isEmpty())
        return false;
    if (readSysValue(c, QStringLiteral("iniover"), SysValueSide::Finance).trimmed() != u"1")
        return false;
    // The test looks at the account the item holds now, not at the one that is to replace it.
    return !usedBy(c, kindByClientTable(QStringLiteral("ation_pz")), it.acid).isEmpty();
}

// "Pz_KM_set": the items of a group ("@ModelID" -1 all, 0 the business
// items, 1 the fixed-asset items).
void itemRows(ProcedureCall& call)
{
    Connection& c = call.connection();
    DataPacket out({{QStringLiteral("subjectID"), FieldType::Integer, 0, 10, 0},
                    {QStringLiteral("projectID"), FieldType::String, 5, 0, 0},
                    {QStringLiteral("ProjectName"), FieldType::String, 60, 0, 0},
                    {QStringLiteral("fullname"), FieldType::String, 255, 0, 0},
                    {QStringLiteral("atypeID"), FieldType::String, 50, 0, 0},
                    {QStringLiteral("IsCheck"), FieldType::Integer, 0, 10, 0},
                    {QStringLiteral("IsLeafage"), FieldType::Integer, 0, 10, 0},
                    {QStringLiteral("LimitAtype"), FieldType::String, 50, 0, 0},
                    {QStringLiteral("ModelID"), FieldType::Integer, 0, 10, 0}});
    // Without "@ModelID" both groups are listed. IsLeafage is 1 where only an account without
    // sub-accounts may be chosen.
    for (const Item& i : items(c, int(call.integer(u"@ModelID", -1))))
        out.appendRow({i.number, itemId(i.number), i.name, accountText(c, i.acid), i.acid, i.isCheck, takesParents(i.key) ? 0 : 1,
                       QString(), i.model});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// "Pz_KM_check": why the item "@SubjectID" may not take "@acid" (empty
// when it may), in "@prm_ErrorMsg"; "@prm_AppCode" -1 with it.
void checkItem(ProcedureCall& call)
{
    Connection& c = call.connection();
    const std::optional<Item> it = item(c, int(call.integer(u"@SubjectID")));
    // Only refusal is asked, not lockedByUse, so an account that passes here can still be turned
    // down by storeItem when the item's present account is in use.
    QString why = !it ? QStringLiteral("业务项目不存在。") : refusal(c, *it, call.text(u"@acid").trimmed());
    call.setValue(u"@prm_AppCode", why.isEmpty() ? 0 : -1);
    call.setValue(u"@prm_ErrorMsg", why);
    // The return value is 0 even for a refusal; the verdict is in the two output parameters.
    call.setReturnValue(0);
}

// "Pz_Update_KMsz": the item's account and comparison mark, with the
// checks of "Pz_KM_check" and the use rule; -1 refused, nothing stored.
void storeItem(ProcedureCall& call)
{
    Connection& c = call.connection();
    const std::optional<Item> it = item(c, int(call.integer(u"@SubjectID")));
    const QString acid = call.text(u"@acid").trimmed();
    if (!it) {
        call.setReturnValue(-1);
        return;
    }
    // An unchanged account skips both checks, so the comparison mark can still be changed on a
    // locked item. An empty "@acid" counts as a change when an account is assigned, and refusal
    // rejects it, so an account can be replaced here but not cleared.
    if (acid != it->acid && (!refusal(c, *it, acid).isEmpty() || lockedByUse(c, *it))) {
        call.setReturnValue(-1);
        return;
    }
    // Any "@if_Jc" other than 1 is stored as 0.
    SqlQuery(c, QStringLiteral("UPDATE Pz_KMDB SET acid = :a, IsCheck = :k WHERE dbxm_no = :n"))
        .bind(QStringLiteral("a"), acid)
        .bind(QStringLiteral("k"), call.integer(u"@if_Jc") == 1 ? 1 : 0)
        .bind(QStringLiteral("n"), it->number)
        .exec();
    call.setReturnValue(0);
}

// "D_JC": each fixed-asset item's figure from the asset cards beside the
// posted balance of its account (total1, total; money).
void comparison(ProcedureCall& call)
{
    Connection& c = call.connection();
    // The expression is put into the SQL text because a column expression cannot be bound as a
    // value; pass only literals written in this function. No matching cards give 0.
    auto sum = [&](const char* expr, int deled) {
        SqlQuery q(c, QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM D_Gdmx WHERE deled = :d").arg(QLatin1StringView(expr)));
        q.bind(QStringLiteral("d"), deled).exec();
        return q.next() ? q.value(0).toLongLong() : 0;
    };
    const int year = ledger::Calendar::load(c).year();
    ledger::Balances balances(c, year);
    // Figures and balances are whole numbers of the smallest unit at kMoneyScale until they are
    // wrapped here for the packet.
    const auto money = [](qint64 units) { return QVariant::fromValue(Decimal(units, Decimal::kMoneyScale)); };
    DataPacket out({{QStringLiteral("ProjectID"), FieldType::String, 5, 0, 0},
                    {QStringLiteral("ProjectName"), FieldType::String, 60, 0, 0},
                    {QStringLiteral("total1"), FieldType::Decimal, 0, 18, Decimal::kMoneyScale},
                    {QStringLiteral("fullname"), FieldType::String, 255, 0, 0},
                    {QStringLiteral("total"), FieldType::Decimal, 0, 18, Decimal::kMoneyScale},
                    {QStringLiteral("direction"), FieldType::String, 1, 0, 0},
                    {QStringLiteral("atypeID"), FieldType::String, 50, 0, 0}});
    for (const Item& i : items(c, 1)) {
        qint64 figure = 0;
        // The first three figures add up cards with deled 0, the disposal figure those with deled
        // 1, as original value less depreciation and devaluation: 1000, 600 and 50 give 350. Any
        // other key keeps 0.
        if (i.key.compare(u"FixInitialValue", Qt::CaseInsensitive) == 0)
            figure = sum("O_total", 0);
        else if (i.key.compare(u"FixDepreciation", Qt::CaseInsensitive) == 0)
            figure = sum("LS_dep", 0);
        else if (i.key.compare(u"FixDevalue", Qt::CaseInsensitive) == 0)
            figure = sum("LES_GD", 0);
        else if (i.key.compare(u"FixDisposal", Qt::CaseInsensitive) == 0)
            figure = sum("O_total - LS_dep - LES_GD", 1);
        // An item without an account, or whose account has no row, is shown with direction "d";
        // without an account its balance stays 0.
        QString direction = QStringLiteral("d");
        qint64 balance = 0;
        if (!i.acid.isEmpty()) {
            SqlQuery d(c, QStringLiteral("SELECT direction FROM ation_pz WHERE dataid = :a"));
            d.bind(QStringLiteral("a"), i.acid).exec();
            if (d.next())
                direction = d.value(0).toString().trimmed();
            balance = balances.balEnd(i.acid, 12, ledger::Layers::Posted);
        }
        out.appendRow({itemId(i.number), i.name, money(figure), accountText(c, i.acid), money(balance), direction, i.acid});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerBillAccounts(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Pz_KM_set"),
                      .params = {integer("@ModelID")},
                      .body = itemRows,
                      .description = QStringLiteral("the key accounts business bills post to, as items with their accounts"),
                      .readOnly = true});
    // Both output parameters have to be declared InOut, since checkItem gives its answer through
    // them.
    c.procedures.add(
        {.name = QStringLiteral("Pz_KM_check"),
         .params = {integer("@SubjectID"), text("@acid", 50), integer("@prm_AppCode", InOut), text("@prm_ErrorMsg", 256, InOut)},
         .body = checkItem,
         .description = QStringLiteral("why an item may not take an account (empty when it may)"),
         .readOnly = true});
    // The commit rule goes with storeItem's return values, 0 when stored and -1 when refused, so a
    // new kind of refusal must also return a negative number.
    c.procedures.add({.name = QStringLiteral("Pz_Update_KMsz"),
                      .params = {integer("@SubjectID"), text("@acid", 50), integer("@if_Jc")},
                      .body = storeItem,
                      .description = QStringLiteral("stores an item's account and comparison mark"),
                      .functionRight = kBillAccountsRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("D_JC"),
                      .params = {},
                      .body = comparison,
                      .description = QStringLiteral("the fixed-asset figures beside the balances of their accounts"),
                      .readOnly = true});
}

} // namespace ledra::db
