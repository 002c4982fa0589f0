/*
 * Carries out the steps of opening an account set: closing the opening stage, starting warehouse
 * stock, rebuilding the system, and editing opening stock, batches, serials, planned-cost
 * differences and the openings of partners and employees. A typical action checks state and
 * rights, puts its questions in message boxes, calls a server procedure through run or rowsOf and
 * then reads its rows again. Dialogs are reached through callbacks that may be unset, so the logic
 * runs without windows. The system value "iniover" is shared by nearly all parts: once it is "1",
 * most edits of the openings are refused. Row numbers hold only until the next load, which
 * replaces the rows.
 */
#include "modules/periods/Openings.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/numeric/Decimal.h"
#include "forms/base/TLedraForm.h"
#include "protocol/client/ServerConnection.h"
#include "modules/periods/WindowParts.h"
#include "session/AreaContext.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <algorithm>
#include <cmath>

namespace ledra::periods {
namespace {

constexpr int kAllPanels = 1;
// Needed to modify stock openings, in the plain list and in the average one; in the partner list
// it decides whether two of the amounts are read from the row.
constexpr int kCostRight = 1519;
constexpr int kFinanceOpeningsRight = 1013;
// Root of the goods and partner trees, and also the id that stands for all stores.
const QString kAll = QStringLiteral("00000");

void say(const QString& text, forms::TMsgKind kind = forms::TMsgKind::mkInformation)
{
    forms::ShowMsg(text, QString(), kind, forms::TMsgButton::mbtOK);
}

bool asked(const QString& text, const QString& caption = {})
{
    return forms::ShowMsg(text, caption, forms::TMsgKind::mkConfirmation, forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        == forms::mrOk;
}

// Reads the digits at the start of a text and drops the rest: "4 x" gives 4. Blank text, or text
// that starts with a sign or a letter, gives 0, as toInt does for an empty string.
int leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t.at(n).isDigit())
        ++n;
    return t.left(n).toInt();
}

// A cell may hold a Decimal, a type of this program that QVariant does not turn into a double on
// its own, so it is unpacked first. An invalid variant gives 0.
double number(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
}

// A procedure's call as the windows make it: the server's message for a
// negative result, the result itself.
int run(client::TdmClient& dm, const QString& procedure, const QStringList& names, const QVariantList& values,
        controls::TParams* out = nullptr)
{
    int r = 0;
    {
        // The inner block ends the life of the busy cursor before a message box can open below.
        forms::BusyCursor busy;
        r = dm.ExecProc(procedure, names, values, out);
    }
    // A negative result is a message number with its sign turned: -2241 shows message 2241.
    // Callers test for r < 0 without showing a message of their own.
    if (r < 0)
        say(dm.GetServerMessage(-r));
    return r;
}

// Opens a procedure as a row set. A negative result is shown to the user and comes back as an
// empty packet, so a caller can't tell a failed call from one without rows.
DataPacket rowsOf(client::TdmClient& dm, const QString& procedure, const QStringList& names, const QVariantList& values)
{
    client::ClientDataSet ds;
    int r = 0;
    {
        forms::BusyCursor busy;
        r = dm.OpenProcData(procedure, names, values, ds);
    }
    if (r < 0) {
        say(dm.GetServerMessage(-r));
        return {};
    }
    return ds.data();
}

// A row out of range or an unknown field gives an invalid QVariant, which reads as an empty text
// or 0. That is why methods can be handed row -1 and simply stop at their test for an empty id.
QVariant cellOf(const DataPacket& rows, qsizetype row, const char* field)
{
    const int f = rows.fieldIndex(QString::fromLatin1(field));
    return row >= 0 && row < rows.rowCount() && f >= 0 ? rows.value(row, f) : QVariant();
}

// Gives the first row whose field equals the id exactly, or -1. A field that is missing from the
// packet reads as empty text in each row.
qsizetype findRow(const DataPacket& rows, const char* field, const QString& id)
{
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        if (cellOf(rows, r, field).toString() == id)
            return r;
    return -1;
}

// Tree ids grow by five characters a level, so the parent is the id without its last five:
// "0000100002" goes to "00001", and "00001" goes to the root "00000". The root and an empty id
// give the root as well.
QString parentLevel(const QString& level)
{
    return level.size() <= 5 ? kAll : level.left(level.size() - 5);
}

// Character k (1-based) of the checks' flags.
QChar flagAt(const QString& flags, int k)
{
    // A position beyond the text reads as '0', so a short or empty answer raises no flag.
    return k >= 1 && k <= flags.size() ? flags.at(k - 1) : QChar(u'0');
}

QString outText(const controls::TParams& out, QStringView name)
{
    const controls::TParam* p = out.FindParam(name);
    return p ? p->Value.toString() : QString();
}

} // namespace

bool booksNotOpened(client::TdmClient& dm)
{
    // Anything but "1", an empty value included, counts as not opened. The value is asked for at
    // each call, so a change made by start or back shows at the next test.
    return dm.ReadSysValue(QStringLiteral("iniover")).trimmed() != u"1";
}

// ---- the opening and the warehouse start ----------------------------------------------------

AccountSetOpening::Texts AccountSetOpening::texts()
{
    if (m_mode == 2)
        return {libText(m_dm, 2738, QStringLiteral("启用仓库库存")), libText(m_dm, 2739, QStringLiteral("仓库库存返回期初")),
                QStringLiteral("    请注意：一旦启用仓库库存后，仓库库存期初就不能再修改了。")};
    return {libText(m_dm, 2736, QStringLiteral("启用账套")), libText(m_dm, 2737, QStringLiteral("返回期初")),
            QStringLiteral("    在您完成了期初建账以后，必须要先进行“开账”处理，然后才能进行业务录入。")};
}

// Runs before either start, and only when the option of the mode is on: 64 for the books, 65 for
// warehouse stock. The procedure names a goods and a store whose serials disagree, and these fill
// the error message.
bool AccountSetOpening::serialsAgree()
{
    if (!m_dm.SysOption(m_mode == 2 ? 65 : 64))
        return true;
    controls::TParams out;
    const int r = m_dm.ExecProc(QStringLiteral("Suc_xuelietokc"),
                                {QStringLiteral("@lMode"), QStringLiteral("@szscID"), QStringLiteral("@szKtypeID")},
                                {m_mode, QString(), QString()}, &out);
    // These two results are message numbers themselves, positive here, unlike the negative errors
    // that run handles. Other results let the start go on.
    if (r != 2160 && r != 2161)
        return true;
    const QString text = forms::fillMessage(m_dm.GetServerMessage(r),
                                            {m_dm.GetParamFullName(2, outText(out, u"@szscID")),
                                             m_dm.GetParamFullName(8, outText(out, u"@szKtypeID"))});
    say(text, forms::TMsgKind::mkError);
    return false;
}

// Walks through the differences between stock or partner figures and the accounts. Ignoring one
// leads to the next raised flag; any other answer stops the opening, and the user has to start it
// again after correcting the data.
bool AccountSetOpening::differencesPassed(const QString& flags)
{
    static const char* const questions[] = {"期初库存商品", "期初固定资产原值", "期初固定资产累计折旧",
                                            "期初委托商品", "期初应收账款",     "期初应付账款"};
    // Flags 3 to 8 belong to the six texts in order: with flags "00001000" only k = 5 is raised,
    // and it asks with questions[2]. Flags 1 and 2 are the zero-cost checks of openTheBooks and
    // must not move into this loop.
    for (int k = 3; k <= 8; ++k) {
        if (flagAt(flags, k) != u'1')
            continue;
        const QString text = QStringLiteral(" %1业务与账务不等，你要开账吗？\r【忽略】将继续开账，【取消】将返回修改数据。")
                                 .arg(QString::fromUtf8(questions[k - 3]));
        if (forms::ShowMsg(text, QString(), forms::TMsgKind::mkConfirmation, forms::TMsgButton::mbtIgnore | forms::TMsgButton::mbtCancel)
            == forms::mrIgnore)
            continue;
        // The finance openings are offered for correction only to a user who holds their right.
        // Both branches end in false, so the opening doesn't resume when that window closes.
        if (m_dm.HasRight(kFinanceOpeningsRight)) {
            if (openFinanceOpening)
                openFinanceOpening();
        } else {
            say(QStringLiteral("对不起，您没有修改期初账务数据的权限！"));
        }
        return false;
    }
    return true;
}

// Confirms the period, writes it, lets the server check the openings and then has it open the
// books. True means the server answered the last call without an error, which includes refusals
// such as result 4; false means the user or an earlier check stopped it.
bool AccountSetOpening::openTheBooks()
{
    const int n = leadingNumber(m_dm.ReadSysValueCW(QStringLiteral("Openperiod")));
    const QString period = QString::number(n);
    // A single arg call fills both places in the text, because QString::arg replaces all
    // occurrences of the lowest-numbered marker.
    if (forms::ShowMsg(QStringLiteral(
                           "当前开账期间是 %1 ，您不能录入%1月以前的数据。\r如果开账期间不对，请到【会计期间设置】中修改，确定开账吗？")
                           .arg(period),
                       QString(), forms::TMsgKind::mkConfirmation, forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        != forms::mrOk)
        return false;
    // Both values are written before the check procedure runs and stay written if a check below
    // refuses. With "iniover" at "0" the books still count as not opened.
    m_dm.WriteSysValue(QStringLiteral("period"), period);
    m_dm.WriteSysValue(QStringLiteral("iniover"), QStringLiteral("0"));
    controls::TParams out;
    m_dm.ExecProc(QStringLiteral("Suc_qc_bj1"), {QStringLiteral("@zdy1")}, {QString()}, &out);
    const QString flags = outText(out, u"@zdy1");
    // A zero cost blocks the opening only when this value is something other than "0"; an empty
    // value also makes the checks apply. Unlike the differences further down, these two can't be
    // ignored.
    if (m_dm.ReadSysValueCW(QStringLiteral("usesamecostmode")).trimmed() != u"0") {
        if (flagAt(flags, 1) == u'1') {
            say(QStringLiteral(" 期初库存商品有商品成本为0，不能开账！"));
            return false;
        }
        if (flagAt(flags, 2) == u'1') {
            say(QStringLiteral(" 期初委托业务有商品成本为0，不能开账！"));
            return false;
        }
    }
    if (!differencesPassed(flags))
        return false;
    // The server writes the opened state, the trade period and its closed
    // months and sets aside the bill types of the other cost method.
    const int r = run(m_dm, QStringLiteral("xt_kzbegin"), {QStringLiteral("@lMode")}, {1});
    if (r < 0)
        return false;
    switch (r) {
    case 0:
        // Of these results only 0 means the books were opened, so the status bar is redrawn here
        // and not for the refusals.
        client::refreshAreaStatusBar(kAllPanels);
        say(QStringLiteral("系统期初建账已经结束，可以开始过账了!"));
        break;
    case 2:
        say(QStringLiteral("系统已经开账，可以作账了，不能再开账！"));
        break;
    case 4:
        say(QStringLiteral("账务数据借贷不平，不能开账！"));
        break;
    case 5:
        say(QStringLiteral("期初有收入支出类余额，不能开账！"));
        break;
    case 6:
        say(QStringLiteral("外币汇率没有设置，不能开账！"));
        break;
    case 7:
        say(QStringLiteral(" 期初库存商品有商品成本为0，不能开账！"));
        break;
    case 8:
        say(QStringLiteral(" 期初委托业务有商品成本为0，不能开账！"));
        break;
    case 10:
        say(QStringLiteral("某些商品严格管理序列号,但库存数量与序列号数量不等,请返回期初修改。"));
        break;
    case 101:
        say(QStringLiteral("期初库存商品业务与账务不等，不能开账！"));
        break;
    default:
        break;
    }
    // Opening changes values on the server, so the local options are read again; this also happens
    // after a refusal with a positive result.
    m_dm.LoadSysOptions();
    return true;
}

bool AccountSetOpening::startWarehouseStock()
{
    // xt_kzbegin serves all four moves through @lMode: 1 opens the books and 0 takes them back, -1
    // starts warehouse stock and -2 takes that back.
    const int r = run(m_dm, QStringLiteral("xt_kzbegin"), {QStringLiteral("@lMode")}, {-1});
    if (r < 0)
        return false;
    if (r == 10)
        say(QStringLiteral("某些商品严格管理序列号,但库存数量与序列号数量不等,请返回期初修改。"));
    else if (r == 0)
        say(QStringLiteral("系统开始使用仓库库存！"));
    m_dm.LoadSysOptions();
    return true;
}

// Checks the order of the two starts before anything is written: the books can be opened only
// once, and warehouse stock needs opened books and must not be running already. The serial check
// comes last since it calls a procedure.
bool AccountSetOpening::start()
{
    const bool opened = !booksNotOpened(m_dm);
    if (m_mode == 1 && opened) {
        say(m_dm.GetServerMessage(2162));
        return false;
    }
    if (m_mode == 2) {
        if (!opened) {
            say(QStringLiteral("请先在[初始设置]-[启用账套]中启用账套，否则无法做仓库库存方面的单据。"));
            return false;
        }
        if (m_dm.ReadSysValue(QStringLiteral("factstocks")).trimmed() == u"1") {
            say(m_dm.GetServerMessage(2164));
            return false;
        }
    }
    if (!serialsAgree())
        return false;
    return m_mode == 2 ? startWarehouseStock() : openTheBooks();
}

// Undoes a start, and refuses unless that start has taken place: mode 1 asks for "iniover" at "1",
// mode 2 for "factstocks" at "1". Whether business data already stands in the way is decided by
// the server, which answers 3 in that case.
bool AccountSetOpening::back()
{
    if (m_mode == 1) {
        if (booksNotOpened(m_dm)) {
            say(m_dm.GetServerMessage(2163));
            return false;
        }
        const int r = run(m_dm, QStringLiteral("xt_kzbegin"), {QStringLiteral("@lMode")}, {0});
        switch (r) {
        case 0:
            say(QStringLiteral("系统恢复到期初状态，可以继续修改期初！"));
            client::refreshAreaStatusBar(kAllPanels);
            return false;
        case 3:
            say(QStringLiteral("系统已经有业务数据，不能回到期初。"));
            return false;
        case 101:
            say(QStringLiteral("固定资产还有今年变更记录没有清除，不能回到期初。"));
            return false;
        default:
            m_dm.LoadSysOptions();
            return true;
        }
    }
    if (m_dm.ReadSysValue(QStringLiteral("factstocks")).trimmed() != u"1") {
        say(m_dm.GetServerMessage(2165));
        return false;
    }
    const int r = run(m_dm, QStringLiteral("xt_kzbegin"), {QStringLiteral("@lMode")}, {-2});
    if (r == 3) {
        say(QStringLiteral("系统已经有业务数据，不能回到期初。"));
        return false;
    }
    if (r == 0)
        say(QStringLiteral("仓库库存回到期初状态，可以继续修改期初！"));
    m_dm.LoadSysOptions();
    return true;
}

// ---- the system rebuild ---------------------------------------------------------------------

QStringList SystemRebuild::parameterNames() const
{
    // Names and values are matched by position, so a change here needs the same change in
    // parameterValues. Both lists hold seven entries.
    return {QStringLiteral("@PeriodBegin"), QStringLiteral("@zdy1"), QStringLiteral("@zdy2"),   QStringLiteral("@zdy3"),
            QStringLiteral("@zdy4"),        QStringLiteral("@zdy5"), QStringLiteral("@Oper_ID")};
}

// Turns the choices into the server's texts. A ticked box is "1" and an unticked one "-1", so
// clearDrafts, second in the list, reaches @zdy1 as one of these. The off value differs by
// parameter: warehouseStock sends "-1" for choice 1 and "0" otherwise.
QVariantList SystemRebuild::parameterValues(const RebuildChoices& c) const
{
    auto onOff = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("-1"); };
    // Indexed by the cashier choice: 0 gives "0", 1 gives "-1" and 2 gives "1". The clamp below
    // keeps the index inside the array, so -1 from a combo box without a selection counts as 0.
    static const char* const cashier[] = {"0", "-1", "1"};
    return {onOff(c.clearOpenings),
            onOff(c.clearDrafts),
            onOff(c.clearStopped),
            c.orders == 1 ? QStringLiteral("1") : QStringLiteral("-1"),
            c.warehouseStock == 1 ? QStringLiteral("-1") : QStringLiteral("0"),
            QString::fromLatin1(cashier[std::clamp(c.cashier, 0, 2)]),
            m_dm.login().LoginOperatorId};
}

// False means only that the user did not confirm. A server error, already shown by run, also
// returns true, but skips the refresh steps and the success message.
bool SystemRebuild::ok(const RebuildChoices& choices)
{
    if (!asked(QStringLiteral("请再次确认<<系统重建>>!"), QStringLiteral("提示")))
        return false;
    if (run(m_dm, QStringLiteral("X_XTCJ"), parameterNames(), parameterValues(choices)) < 0)
        return true;
    // The rebuild has changed data on the server, so the temporary table, the status bar and the
    // options are brought up to date before returning.
    m_dm.call(u"RefreshTempTable");
    say(QStringLiteral("系统重建已正确完成, 确认退出!"));
    client::refreshAreaStatusBar(kAllPanels);
    m_dm.LoadSysOptions();
    return true;
}

void SystemRebuild::backup()
{
    if (openBackup)
        openBackup();
}

// ---- opening stock by goods and store -------------------------------------------------------

OpeningStockList::OpeningStockList(client::TdmClient& dm)
    : m_dm(dm)
    , m_planned(leadingNumber(dm.ReadSysValueCW(QStringLiteral("usesamecostmode"))) == 4)
    , m_level(kAll)
    , m_store(kAll)
{
}

qsizetype OpeningStockList::rowOf(const QString& goods) const
{
    return findRow(m_rows, "dataid", goods);
}

QVariant OpeningStockList::cell(qsizetype row, const char* field) const
{
    return cellOf(m_rows, row, field);
}

// Replaces all rows with those of the current level and store. Row numbers taken before are void
// afterwards, and a failed call leaves the list empty.
void OpeningStockList::load()
{
    m_rows = rowsOf(m_dm, QStringLiteral("Suc_BB_KC_qcsplb"),
                    {QStringLiteral("@cMode"), QStringLiteral("@szscID"), QStringLiteral("@szccID"), QStringLiteral("@Oper_Id")},
                    {QStringLiteral("A"), m_level, m_store, m_dm.login().LoginOperatorId});
}

// Blank input means all stores. isClass must describe the same store, as it later decides whether
// single-store edits are allowed. The goods level stays where it was.
void OpeningStockList::setStore(const QString& store, bool isClass)
{
    m_store = store.trimmed().isEmpty() ? kAll : store.trimmed();
    m_storeIsClass = isClass;
    load();
}

// Moves into a class row and reloads. True tells the caller that the rows have been replaced, so
// it must stop using its row number; false means a plain goods row, with nothing changed.
bool OpeningStockList::drillDown(qsizetype row)
{
    if (!isClass(row))
        return false;
    m_level = cell(row, "dataid").toString();
    load();
    return true;
}

bool OpeningStockList::upEnabled() const
{
    return m_level.size() >= 5 && m_level != kAll;
}

// At the root this just reloads the root, since parentLevel("00000") is "00000" again. The method
// therefore needs no test of upEnabled.
void OpeningStockList::up()
{
    m_level = parentLevel(m_level);
    load();
}

bool OpeningStockList::storeIsClass()
{
    // "00000" is all stores, a class of its own.
    return m_store == kAll || m_storeIsClass;
}

// The checks run from the whole list to the single row: books not opened, cost right, one real
// store, a goods in the row. Only then does a class row open its level, so entering a class this
// way also needs the right and a single store.
void OpeningStockList::modify(qsizetype row)
{
    if (!booksNotOpened(m_dm)) {
        say(QStringLiteral("已经开账，不能修改期初库存数量。"));
        return;
    }
    if (!m_dm.HasRight(kCostRight)) {
        say(QStringLiteral("你没有查看成本的权限，不能使用修改功能。"));
        return;
    }
    if (storeIsClass()) {
        say(QStringLiteral("请选择一个具体的仓库。"));
        return;
    }
    const QString goods = cell(row, "dataid").toString();
    if (goods.isEmpty())
        return;
    if (drillDown(row))
        return;
    // Under planned cost, a goods that already has opening outsourcing issues keeps its stock as
    // it is; one record found is enough to refuse.
    if (m_planned) {
        client::ClientDataSet issues;
        m_dm.OpenSQLData(QStringLiteral("Openings.OutsourcedIssues"), issues, {{QStringLiteral("scid"), goods}});
        if (!issues.isEmpty()) {
            say(QStringLiteral("该货品已经产生[期初委外加工领料单]业务，不能修改。"));
            return;
        }
    }
    // Quantity and price are rounded to four decimals and the amount to two, so 2.34567 becomes
    // 2.3457 and 12.346 becomes 12.35.
    const double qty = std::round(number(cell(row, "Qty")) * 10000) / 10000;
    const double price = std::round(number(cell(row, "CBPrice")) * 10000) / 10000;
    const double amount = std::round(number(cell(row, "Total")) * 100) / 100;
    // A goods with a non-zero cbsf is edited through its batch detail. That callback is not asked
    // whether anything changed, so the list is reloaded regardless, while openInput below reports
    // it and spares a needless reload.
    if (cell(row, "cbsf").toInt() != 0) {
        if (openBatchDetail)
            openBatchDetail(goods);
        load();
        return;
    }
    if (openInput && openInput(goods, qty, price, amount))
        load();
}

// The class test comes first here, so walking down the tree needs no cost right, unlike in modify.
// The amount is handed over with four decimals, not two.
void OpeningStockList::modifyAverage(qsizetype row)
{
    if (drillDown(row))
        return;
    if (!m_dm.HasRight(kCostRight)) {
        say(QStringLiteral("你没有查看成本的权限，不能使用修改功能。"));
        return;
    }
    const QString goods = cell(row, "dataid").toString();
    if (goods.isEmpty())
        return;
    if (openAverage)
        openAverage(goods, std::round(number(cell(row, "Qty")) * 10000) / 10000, std::round(number(cell(row, "Total")) * 10000) / 10000);
    load();
}

void OpeningStockList::batchesOrSerials(qsizetype row)
{
    const QString goods = cell(row, "dataid").toString();
    if (goods.isEmpty())
        return;
    // A class row is refused rather than opened, since batches and serials belong to a single
    // goods.
    if (isClass(row)) {
        say(QStringLiteral("父结点上不能使用“批号序列号管理”!"));
        return;
    }
    const int kind = cell(row, "hz_pz").toInt();
    const int serialFlag = cell(row, "xlh_pz").toInt();
    const double qty = std::round(number(cell(row, "Qty")) * 10000) / 10000;
    if (kind == 0) {
        say(QStringLiteral("你选中的商品没有设置批号或序列号管理。请在基本信息中设置。"));
        return;
    }
    if (storeIsClass()) {
        say(QStringLiteral("请选择一个具体的仓库。"));
        return;
    }
    if (kind == 1) {
        // The batch lines must add up to the stock quantity, which mayClose compares later, so a
        // quantity has to exist first.
        if (qty > 0) {
            if (openBatches)
                openBatches(goods, qty);
        } else {
            say(QStringLiteral("你选择的商品数量为0。批号管理的数量必须与批次的数量合计相同,请先录入批次的数量。"));
        }
    } else if (kind == 2) {
        // With a non-zero serial flag, mayClose lets a differing count pass, so such a goods may
        // get serials even at quantity 0. With flag 0 the stock quantity must come first.
        if (serialFlag != 0 || qty > 0) {
            if (openSerials)
                openSerials(goods, serialFlag, qty);
        } else {
            say(QStringLiteral("你选择的商品数量为0。序列号管理的数量必须与库存数量合计相同,请先录入库存数量。"));
        }
    }
}

void OpeningStockList::difference(qsizetype row)
{
    // Stricter than storeIsClass: a class of stores won't do. The difference is kept per goods,
    // and PlannedCostDifference sends no store to the server.
    if (m_store != kAll) {
        say(QStringLiteral("请选择全部仓库才能处理差异金额。"));
        return;
    }
    // The id is tested first, so drillDown is tried only on a real row. If it opens a class the
    // rows are new, and the method must end.
    if (cell(row, "dataid").toString().isEmpty() || drillDown(row))
        return;
    if (cell(row, "cbsf").toInt() != 4) {
        say(QStringLiteral("只有计划成本法的商品才处理差异金额。"));
        return;
    }
    if (openDifference && openDifference(cell(row, "dataid").toString()))
        load();
}

// A missing amount is derived from the other two: quantity 3, price 2.5 and amount 0 start the
// dialog with 7.5. An amount other than 0 is kept even if it differs from quantity times price.
StockOpeningInput::StockOpeningInput(client::TdmClient& dm, QString goods, QString store, double qty, double price, double amount)
    : quantity(RoundTo4Str(qty))
    , price(RoundTo4Str(price))
    , amount(RoundTo4Str(amount == 0 ? qty * price : amount))
    , m_dm(dm)
    , m_goods(std::move(goods))
    , m_store(std::move(store))
{
}

// Keeps the amount and derives the price: amount 100 with quantity 8 gives 12.5. At quantity 0
// there is nothing to divide by, so the amount becomes 0 and the price stays.
void StockOpeningInput::leaveQuantity()
{
    const double q = StrToFloat4(quantity);
    if (q != 0)
        price = RoundTo4Str(StrToFloatDigits(amount, 2) / q);
    else
        amount = QStringLiteral("0");
}

void StockOpeningInput::leaveAmount()
{
    const double q = StrToFloat4(quantity);
    if (q != 0)
        price = RoundTo4Str(StrToFloat4(amount) / q);
    else
        amount = QStringLiteral("0");
}

// The counterpart of the two methods above: a new price keeps the quantity and changes the amount,
// so 12.5 times 8 gives 100.
void StockOpeningInput::leavePrice()
{
    amount = RoundTo4Str(StrToFloat4(price) * StrToFloat4(quantity));
}

// Sends the three texts as they stand and does not derive them again, so the leave method of the
// last edited field has to run before. The amount is read with two digits, the others with four. A
// negative quantity is refused here.
bool StockOpeningInput::save()
{
    const double q = StrToFloat4(quantity);
    if (q < 0) {
        say(m_dm.GetServerMessage(2241));
        return false;
    }
    return run(m_dm, QStringLiteral("Suc_XG_qsckgoods"),
               {QStringLiteral("@cMode"), QStringLiteral("@lMode"), QStringLiteral("@szscid"), QStringLiteral("@szccid"),
                QStringLiteral("@dQty"), QStringLiteral("@dPrice"), QStringLiteral("@dTotal"), QStringLiteral("@zdy1")},
               {QStringLiteral("A"), 0, m_goods, m_store, q, StrToFloat4(price), StrToFloatDigits(amount, 2), QStringLiteral("0")})
        >= 0;
}

AverageStockInput::AverageStockInput(client::TdmClient& dm, QString goods, double amount)
    : amount(RoundTo4Str(amount))
    , m_dm(dm)
    , m_goods(std::move(goods))
{
}

// The same procedure reads with mode "S" and writes with "M" in save. The store rows are rebuilt
// from the server, so quantities typed before are lost. False means there is no store row to fill
// in.
bool AverageStockInput::load()
{
    const DataPacket rows = rowsOf(m_dm, QStringLiteral("Suc_XG_qsckgoodsAvg"),
                                   {QStringLiteral("@cMode"), QStringLiteral("@szscID"), QStringLiteral("@szccID"), QStringLiteral("@dQty"),
                                    QStringLiteral("@dPrice"), QStringLiteral("@dTotal")},
                                   {QStringLiteral("S"), m_goods, QString(), 0, 0, 0});
    stores.clear();
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        stores.append({cellOf(rows, r, "dataid").toString(), cellOf(rows, r, "ACode").toString(), cellOf(rows, r, "wh_mc").toString(),
                       RoundTo4Str(number(cellOf(rows, r, "Qty")))});
    if (stores.isEmpty()) {
        say(QStringLiteral("请先在基础资料中录入仓库信息！"));
        return false;
    }
    return true;
}

double AverageStockInput::totalQuantity() const
{
    double total = 0;
    for (const StoreRow& s : stores)
        total += StrToFloat4(s.quantity);
    return total;
}

QString AverageStockInput::priceText() const
{
    const double total = totalQuantity();
    // Below half of the fourth decimal the total counts as zero, and the price is left blank
    // instead of being divided by it. Amount 100 over quantities 3 and 5 gives 12.5.
    return std::abs(total) < 0.00005 ? QString() : RoundTo4Str(StrToFloatDigits(amount, 2) / total);
}

// Checks the amount and all quantities before the first write, so a refused value leaves the
// server untouched. With no stock in total, an amount of 0 is accepted.
bool AverageStockInput::save()
{
    const double total = totalQuantity();
    const double a = StrToFloat4(amount);
    if (a <= 0 && total > 0) {
        say(QStringLiteral("成本金额不能小于或等于0。"));
        return false;
    }
    // The amount is stored with two decimals: 0.005 still rounds to 0.01, while 0.004 would be
    // stored as 0 against existing stock.
    if (a < 0.005 && total > 0) {
        say(QStringLiteral("金额只能保留两位小数，四舍五入计算后值不能为0。"));
        return false;
    }
    for (const StoreRow& s : stores) {
        const double q = StrToFloat4(s.quantity);
        if (q > 100000000) {
            say(QStringLiteral("库存数量列的数据超出了范围。"));
            return false;
        }
        if (q < 0) {
            say(QStringLiteral("库存数量不能小于0。"));
            return false;
        }
    }
    const double price = total != 0 ? a / total : 0;
    // With quantities 0, 5 and 3 and amount 80, the price is 10 and the calls carry the amounts
    // 80, 80 and 0.
    double current = a;
    // The amount goes with every row up to the first with stock; later rows carry 0.
    for (const StoreRow& s : stores) {
        if (s.id.isEmpty())
            continue;
        const double q = StrToFloat4(s.quantity);
        // There is one call per store and nothing here ties them together: when one fails, the
        // loop ends and the stores before it have already been sent.
        if (m_dm.ExecProc(QStringLiteral("Suc_XG_qsckgoodsAvg"),
                          {QStringLiteral("@cMode"), QStringLiteral("@szscID"), QStringLiteral("@szccID"), QStringLiteral("@dQty"),
                           QStringLiteral("@dPrice"), QStringLiteral("@dTotal")},
                          {QStringLiteral("M"), m_goods, s.id, q, price, std::round(current * 100) / 100})
            < 0) {
            say(QStringLiteral("数据保存失败，请在重新启动后再试。"));
            return true;
        }
        if (q != 0)
            current = 0;
    }
    say(QStringLiteral("数据保存成功！"));
    return true;
}

// quantity is the stock figure the lines are measured against in mayClose. It is fixed for the
// life of the object; changing lines doesn't alter it.
OpeningLines::OpeningLines(client::TdmClient& dm, QString goods, QString store, double quantity, bool serials)
    : m_dm(dm)
    , m_goods(std::move(goods))
    , m_store(std::move(store))
    , m_quantity(quantity)
    , m_serials(serials)
{
}

void OpeningLines::load()
{
    m_rows = rowsOf(m_dm, QStringLiteral("Suc_HQ_Qcxlhno"),
                    {QStringLiteral("@szscid"), QStringLiteral("@szccid"), QStringLiteral("@dQty"), QStringLiteral("@cMode"),
                     QStringLiteral("@lMode")},
                    {m_goods, m_store, m_quantity, QStringLiteral("0"), m_serials ? 1 : 0});
}

double OpeningLines::linesQuantity() const
{
    double total = 0;
    // The quantity column is looked up in two spellings. If neither is present, f stays negative
    // and the sum is 0.
    const int f = m_rows.fieldIndex(QStringLiteral("Qty")) >= 0 ? m_rows.fieldIndex(QStringLiteral("Qty"))
                                                                : m_rows.fieldIndex(QStringLiteral("QTY"));
    for (qsizetype r = 0; f >= 0 && r < m_rows.rowCount(); ++r)
        total += number(m_rows.value(r, f));
    return total;
}

// All edits of batches and serials pass through here: "A" adds, "M" changes, "D" deletes one line
// and "C" clears. The serial travels in @zdy1 and the line's id, as text, in @zdy2; id 0 goes with
// the modes that name no line.
int OpeningLines::change(const QString& mode, qint64 id, const QString& batch, const QString& date, double qty, const QString& serial)
{
    const int r = run(m_dm, QStringLiteral("Suc_XG_xlhno"),
                      {QStringLiteral("@cMode"), QStringLiteral("@lMode"), QStringLiteral("@szscid"), QStringLiteral("@szccid"),
                       QStringLiteral("@szSP_PH"), QStringLiteral("@szSC_RQ"), QStringLiteral("@dQty"), QStringLiteral("@zdy1"),
                       QStringLiteral("@zdy2")},
                      {mode, m_serials ? 1 : 0, m_goods, m_store, batch, date, qty, serial, QString::number(id)});
    // Reloads after a failure too, so the rows show what the server holds. The result of the edit
    // was taken before and is what the caller gets.
    load();
    return r;
}

bool OpeningLines::addBatch(const QString& batch, const QString& date, double qty)
{
    return change(QStringLiteral("A"), 0, batch.trimmed(), date, qty, QString()) >= 0;
}

bool OpeningLines::changeBatch(qint64 id, const QString& batch, const QString& date, double qty)
{
    return change(QStringLiteral("M"), id, batch.trimmed(), date, qty, QString()) >= 0;
}

bool OpeningLines::addSerial(const QString& serial)
{
    // A serial stands for one piece, so the quantity is fixed at 1 and batch and date stay empty.
    return change(QStringLiteral("A"), 0, QString(), QString(), 1, serial.trimmed()) >= 0;
}

bool OpeningLines::renameSerial(qint64 id, const QString& serial)
{
    return change(QStringLiteral("M"), id, QStringLiteral(" "), QStringLiteral(" "), 1, serial.trimmed()) >= 0;
}

// Only the deletion of a batch line is confirmed here; a serial goes without a question.
bool OpeningLines::remove(qint64 id)
{
    if (!m_serials && !asked(m_dm.GetServerMessage(2171)))
        return false;
    return change(QStringLiteral("D"), id, QString(), QString(), 0, QString()) >= 0;
}

bool OpeningLines::clear()
{
    return change(QStringLiteral("C"), 0, QString(), QString(), 0, QString()) >= 0;
}

// Gives the reason for a refusal, or an empty text when the line is acceptable.
// saveOpeningBatchLine does not call it, so the check belongs before that call.
QString openingBatchLineRefusal(double qty, const QString& batch)
{
    if (qty <= 0)
        return QStringLiteral("数量不能小于等于零。");
    if (batch.trimmed().isEmpty())
        return QStringLiteral("批号不能不空。");
    return {};
}

// Works on a short-lived OpeningLines, whose reload reaches only its own rows; a list already on
// screen has to be loaded again by its owner. Any mode other than 'M' adds a line.
bool saveOpeningBatchLine(client::TdmClient& dm, const OpeningBatchLine& line)
{
    OpeningLines lines(dm, line.goods, line.store, 0, false);
    if (line.mode == u'M')
        return lines.changeBatch(line.id, line.batch, line.date.trimmed(), line.qty);
    return lines.addBatch(line.batch, line.date.trimmed(), line.qty);
}

// Decides whether the lines window may close. It passes when the books are opened, when serials
// carry a non-zero flag, or when the count matches the stock; otherwise the user decides. Batches
// of 4 and 6 match a quantity of 10, while 4 and 5 bring up the question.
bool OpeningLines::mayClose(int serialFlag)
{
    if (!booksNotOpened(m_dm))
        return true;
    // Serials are counted by rows, one piece each; batches by the sum of their quantities.
    const double lines = m_serials ? double(m_rows.rowCount()) : linesQuantity();
    if (m_serials && serialFlag != 0)
        return true;
    if (std::abs(lines - m_quantity) <= 0.0001)
        return true;
    return asked(m_serials ? QStringLiteral("序列号数量合计和库存数量不等，是否退出。") : m_dm.GetServerMessage(2172));
}

// Brings a number to exactly the given count of digits: 7 with three digits becomes "007", and
// 1234 keeps its last three, "234".
QString SerialRange::formatted(qint64 number, int digits)
{
    QString t = QString::number(number);
    if (t.size() < digits)
        t = QString(digits - t.size(), u'0') + t;
    else if (t.size() > digits)
        t = t.right(digits);
    return t;
}

// Takes the number at the start of the first digits characters: "12a4" with four digits yields 12
// and so "0012". Text without a leading digit counts as 0.
QString SerialRange::leftNumber(const QString& text, int digits)
{
    return formatted(leadingNumber(text.left(std::max(digits, 0))), digits);
}

// Tests the limits before building anything; a refusal shows its message and returns an empty
// list. Prefix "A" with three digits and 8 to 10 gives A008, A009 and A010.
QStringList SerialRange::generate() const
{
    if (digits < 0) {
        say(QStringLiteral("数字位数不能小于0。"));
        return {};
    }
    if (last < first) {
        say(QStringLiteral("序列号数字位的止数比起数小。"));
        return {};
    }
    // Testing the last serial is enough, because formatted gives all numbers the same length. Up
    // to 20 characters pass.
    if ((prefix + formatted(last, digits)).size() >= 21) {
        say(QStringLiteral("序列号位数超长,总长度不要超过20位。"));
        return {};
    }
    // The difference is compared, not the count, so 1 to 10001 still passes and yields 10001
    // serials.
    if (last - first > 10000) {
        say(QStringLiteral("请不要录入过多的序列号。"));
        return {};
    }
    QStringList out;
    for (qint64 n = first; n <= last; ++n)
        out.append(prefix + formatted(n, digits));
    return out;
}

PlannedCostDifference::PlannedCostDifference(client::TdmClient& dm, QString goods)
    : m_dm(dm)
    , m_goods(std::move(goods))
{
}

// Mode "R" returns its figures in the output parameters, not as rows. On a failure the fields keep
// their former values; a parameter that is missing reads as 0.
bool PlannedCostDifference::read()
{
    controls::TParams out;
    if (run(m_dm, QStringLiteral("Suc_HQ_jhcb"),
            {QStringLiteral("@cMode"), QStringLiteral("@szscid"), QStringLiteral("@dQty"), QStringLiteral("@dPrice"),
             QStringLiteral("@dTotal")},
            {QStringLiteral("R"), m_goods, 0, 0, 0}, &out)
        < 0)
        return false;
    auto value = [&](QStringView name) {
        const controls::TParam* p = out.FindParam(name);
        return p ? number(p->Value) : 0.0;
    };
    quantity = value(u"@dQty");
    plannedPrice = value(u"@dPrice");
    cost = value(u"@dTotal");
    return true;
}

// Price and quantity are rounded to four decimals before they are multiplied, so the product rests
// on the figures at that precision.
double PlannedCostDifference::plannedAmount() const
{
    return std::round(plannedPrice * 10000) / 10000 * (std::round(quantity * 10000) / 10000);
}

// Positive when the actual cost lies above plan: with price 2.5, quantity 8 and cost 21, the
// planned amount is 20 and the difference 1.
double PlannedCostDifference::differenceAmount() const
{
    return cost - std::round(plannedAmount() * 100) / 100;
}

// @dTotal changes its meaning with the mode: read gets the cost in it, while "W" sends the
// difference. The quantity goes out as 0.
bool PlannedCostDifference::save()
{
    return run(m_dm, QStringLiteral("Suc_HQ_jhcb"),
               {QStringLiteral("@cMode"), QStringLiteral("@szscid"), QStringLiteral("@dQty"), QStringLiteral("@dPrice"),
                QStringLiteral("@dTotal")},
               {QStringLiteral("W"), m_goods, 0, std::round(plannedPrice * 100) / 100, std::round(differenceAmount() * 100) / 100})
        >= 0;
}

// ---- partner openings -----------------------------------------------------------------------

PartnerOpeningList::PartnerOpeningList(client::TdmClient& dm, QChar mode)
    : m_dm(dm)
    , m_mode(mode.toUpper() == u'S' ? u'S' : u'C')
    , m_modifiable(booksNotOpened(dm))
{
}

QString PartnerOpeningList::caption() const
{
    return m_mode == u'S' ? QStringLiteral("期初应付账款") : QStringLiteral("期初应收账款");
}

qsizetype PartnerOpeningList::rowOf(const QString& partner) const
{
    return findRow(m_rows, "dataid", partner);
}

QVariant PartnerOpeningList::cell(qsizetype row, const char* field) const
{
    return cellOf(m_rows, row, field);
}

// Adds the consigned settlement to the receivable for display: 100 and 20 give 120. An empty cell
// counts as 0.
double PartnerOpeningList::combinedReceivable(qsizetype row) const
{
    return number(cell(row, "SKTOTAL00")) + number(cell(row, "WTJS"));
}

void PartnerOpeningList::load()
{
    m_rows = rowsOf(m_dm, QStringLiteral("Suc_ysyf_dwqc"), {QStringLiteral("@lmode"), QStringLiteral("@szPID")},
                    {m_mode == u'C' ? 1 : 0, m_level});
}

// A row with children is a class of partners. As in the stock list, true means the rows were
// replaced and the caller's row number is void.
bool PartnerOpeningList::drillDown(qsizetype row)
{
    if (cell(row, "child").toInt() <= 0)
        return false;
    m_level = cell(row, "dataid").toString();
    load();
    return true;
}

bool PartnerOpeningList::upEnabled() const
{
    // An empty level is the root as well as "00000". After up has been called at the top, the
    // level is "00000".
    return !m_level.isEmpty() && m_level != kAll;
}

void PartnerOpeningList::up()
{
    m_level = parentLevel(m_level);
    load();
}

// m_modifiable was taken from the books' state when the list was built. A class row gets a message
// here and is not opened; drillDown is the way into it.
void PartnerOpeningList::modify(qsizetype row)
{
    if (!m_modifiable)
        return;
    if (cell(row, "child").toInt() > 0) {
        say(m_dm.GetServerMessage(2118));
        return;
    }
    const QString partner = cell(row, "dataid").toString();
    if (partner.isEmpty())
        return;
    Amounts a;
    const bool costs = m_dm.HasRight(kCostRight);
    if (m_mode == u'C') {
        a.opening = number(cell(row, "SKTOTAL00"));
        a.consignedSettlement = costs ? number(cell(row, "WTJS")) : 0;
        a.shipped = costs ? number(cell(row, "FC_SPJ00")) : 0;
    } else {
        a.opening = number(cell(row, "FKTOTAL00"));
    }
    // Without a callback, or when it answers false, nothing is stored and the rows stay.
    if (!askAmounts || !askAmounts(partner, a))
        return;
    save(partner, a);
    load();
}

// The parameters carry more than their names say: for receivables @dQty takes the consigned
// settlement and @szSP_PH the shipped amount as text, while payables send 0 and an empty text. The
// account is looked up by number, 9 for receivables and 10 for payables.
bool PartnerOpeningList::save(const QString& partner, const Amounts& a)
{
    const bool receivables = m_mode == u'C';
    return run(m_dm, QStringLiteral("Suc_ysyf_XG_qcdbf"),
               {QStringLiteral("@szdcid"), QStringLiteral("@lMode"), QStringLiteral("@dTotal"), QStringLiteral("@dQty"),
                QStringLiteral("@szSP_PH"), QStringLiteral("@cMode"), QStringLiteral("@szacid")},
               {partner, receivables ? 1 : 0, std::round(a.opening * 100) / 100,
                receivables ? std::round(a.consignedSettlement * 100) / 100 : 0.0, receivables ? RoundTo4Str(a.shipped) : QString(),
                QString(m_mode), m_dm.AccountIdByNo(receivables ? 9 : 10)})
        >= 0;
}

// ---- employee openings ----------------------------------------------------------------------

EmployeeOpenings::EmployeeOpenings(client::TdmClient& dm, QChar mode)
    : m_dm(dm)
    , m_mode(mode.toUpper() == u'P' ? u'P' : u'R')
{
}

DataPacket EmployeeOpenings::employees()
{
    const DataPacket all = rowsOf(m_dm, QStringLiteral("Suc_ysyf_zyalltotal"), {QStringLiteral("@cMode"), QStringLiteral("@zdy1")},
                                  {QString(m_mode), QStringLiteral("R")});
    // Built with the same fields as the full answer, so the lookups by field name also work on the
    // filtered rows.
    DataPacket out(all.fields());
    // The procedure returns more employees than belong here; a row is kept when the flag of the
    // current mode is above 0. If the flag field is missing, the list stays empty.
    const int flag = all.fieldIndex(m_mode == u'P' ? QStringLiteral("iSp") : QStringLiteral("iSr"));
    for (qsizetype r = 0; r < all.rowCount(); ++r)
        if (flag >= 0 && all.value(r, flag).toInt() > 0)
            out.appendRow(all.row(r));
    return out;
}

DataPacket EmployeeOpenings::allocation(const QString& employee)
{
    return rowsOf(m_dm, QStringLiteral("Suc_ysyf_HQ_onezy"), {QStringLiteral("@cMode"), QStringLiteral("@szzcid")},
                  {QString(m_mode), employee});
}

DataPacket EmployeeOpenings::comparison()
{
    return rowsOf(m_dm, QStringLiteral("Suc_ysyf_HQ_zyexec"), {QStringLiteral("@cMode"), QStringLiteral("@lMode")},
                  {QString(m_mode), m_mode == u'R' ? 1 : 0});
}

// True means refused, with the text already shown. Callers test it ahead of an empty id, so opened
// books are reported even when nothing is selected.
bool EmployeeOpenings::refusedWhenOpened(const QString& text)
{
    if (booksNotOpened(m_dm))
        return false;
    say(text);
    return true;
}

// Stores nothing itself: it refuses an employee already listed and hands a new one to
// openAllocation. True says that the checks passed, not that an amount was entered.
bool EmployeeOpenings::addEmployee(const QString& employee, const DataPacket& listed)
{
    if (refusedWhenOpened(QStringLiteral("系统已经开账,不能新增数据。")) || employee.isEmpty())
        return false;
    if (findRow(listed, "TypeID", employee) >= 0) {
        say(QStringLiteral("已经存在该职员信息。"));
        return false;
    }
    if (openAllocation)
        openAllocation(employee);
    return true;
}

// Mode 4 with an empty partner removes the employee's openings as a whole; a single partner goes
// through removePartner with mode 3.
bool EmployeeOpenings::removeEmployee(const QString& employee)
{
    if (refusedWhenOpened(QStringLiteral("系统已经开账,不能删除。")) || employee.isEmpty())
        return false;
    if (!asked(QStringLiteral("是否删除选中行的期初数据?")))
        return false;
    return run(m_dm, QStringLiteral("Suc_ysyf_XG_zy"),
               {QStringLiteral("@cMode"), QStringLiteral("@lMode"), QStringLiteral("@szzcid"), QStringLiteral("@szdcid"),
                QStringLiteral("@dTotal")},
               {QString(m_mode), 4, employee, QString(), 0})
        >= 0;
}

// Mode 1 adds a partner's amount, 2 changes it and 3 removes it, the last without looking at the
// amount. An empty text ends quietly with false, as after a cancelled prompt.
bool EmployeeOpenings::store(int mode, const QString& employee, const QString& partner, const QString& amount)
{
    const QString typed = amount.trimmed();
    if (mode != 3 && typed.isEmpty())
        return false;
    bool numeric = true;
    if (mode != 3)
        typed.toDouble(&numeric);
    if (mode != 3 && (typed.size() > 10 || !numeric)) {
        say(QStringLiteral("请录入正确的金额。"));
        return false;
    }
    return run(m_dm, QStringLiteral("Suc_ysyf_XG_zy"),
               {QStringLiteral("@cMode"), QStringLiteral("@lMode"), QStringLiteral("@szzcid"), QStringLiteral("@szdcid"),
                QStringLiteral("@dTotal")},
               {QString(m_mode), mode, employee, partner, mode == 3 ? 0.0 : typed.toDouble()})
        >= 0;
}

bool EmployeeOpenings::addPartner(const QString& employee, const QString& partner, const QString& amount, const DataPacket& listed)
{
    if (refusedWhenOpened(QStringLiteral("系统已经开账,不能新增数据。")) || partner.isEmpty())
        return false;
    // The duplicate test looks at the rows the caller passes, so they should be the employee's
    // current allocation. Partners are found by "dataid" here, employees by "TypeID" in
    // addEmployee.
    if (findRow(listed, "dataid", partner) >= 0) {
        say(QStringLiteral("已经存在该往来单位信息。"));
        return false;
    }
    return store(1, employee, partner, amount);
}

bool EmployeeOpenings::changePartner(const QString& employee, const QString& partner, const QString& amount)
{
    if (refusedWhenOpened(QStringLiteral("系统已经开账,不能修改数据。")))
        return false;
    return store(2, employee, partner, amount);
}

bool EmployeeOpenings::removePartner(const QString& employee, const QString& partner)
{
    if (refusedWhenOpened(QStringLiteral("系统已经开账,不能删除数据。")))
        return false;
    if (!asked(QStringLiteral("你确定要删除该行记录吗？"), QStringLiteral("提示")))
        return false;
    // The empty amount is fine in mode 3: store skips its amount checks and sends 0.
    return store(3, employee, partner, QString());
}

} // namespace ledra::periods
