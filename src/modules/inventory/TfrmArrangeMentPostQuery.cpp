/*
 * Shows posted sales or purchase bills totalled by one dimension, as a tree walked level by level
 * or as a flat list. The constructor fills the shared Conditions with defaults and builds the
 * commands; handlers that change a filter or the view then end in Load, which picks the stored
 * procedure by side and view and runs the query. Filters therefore have to be set before Load.
 * m_list, m_depth and m_previous record where the user stands, so that leaving the list or going
 * up finds the way back. The free functions at the end create windows with or without the
 * condition dialog.
 */
#include "modules/inventory/TfrmArrangeMentPostQuery.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/bills/TfrmBillConfig.h"
#include "modules/inventory/StockDrills.h"
#include "modules/inventory/TradeSummary.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMenu>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

// Column kinds that CurrentCell looks up in the current row: the record's id, its number of
// children and the partner's id. A children cell above zero marks a class; a single record has
// none.
constexpr int kIdKind = 78, kSonsKind = 77, kPartnerIdKind = 40;
constexpr int kSalesAccountNo = 21;
// The button type "单据配置", whose detail right shows the pop-up's action,
// and the function type of the sales summaries' bill-type choice.
constexpr int kBillConfigButton = 118;
constexpr int kSalesSummaryBillTypes = 2;
// The root code, used as a filter that narrows nothing. Codes grow by five characters a level, so
// 0000100002 lies below 00001; btnUpClick relies on that width.
const QString kAll = QStringLiteral("00000");

forms::QueryDescription summaryDescription(QChar side, QChar kind)
{
    // A side other than 'S' gets the purchase texts. The procedure named here is the tree view's;
    // Load sets ProcName again before it queries.
    forms::QueryDescription d;
    d.formName = side == u'S' ? QStringLiteral("frmSaleArrangeMentPostQuery") : QStringLiteral("frmBuyArrangeMentPostQuery");
    d.functionCaption = side == u'S' ? QStringLiteral("销售汇总表") : QStringLiteral("进货汇总表");
    d.title = tradeSummaryTitle(side, kind);
    d.procedure = side == u'S' ? QStringLiteral("Suc_BB_saleph") : QStringLiteral("Suc_BB_Jhhz");
    d.helpTopic = QStringLiteral("业务查询/") + d.functionCaption;
    d.columns = tradeSummaryColumns(side, kind);
    return d;
}

} // namespace

TfrmArrangeMentPostQuery::TfrmArrangeMentPostQuery(client::TdmClient& dm, QChar side, QChar kind, QWidget* parent)
    : TfrmQueryWindow(dm, summaryDescription(side, kind), parent)
    , m_dm(dm)
    , m_side(side)
    , m_kind(kind)
{
    Conditions.set(btCMode, QString(kind));
    for (QChar k : tradeKinds())
        Conditions.set(tradeFilterSlot(k), kAll);
    // The partner is also held in the side's own slot, so that slot needs the same starting value.
    Conditions.set(tradePartnerSlot(side), kAll);
    Conditions.set(btOperator, dm.login().LoginOperatorId);
    const bool sales = side == u'S';
    AddCommand(QStringLiteral("btnQuery"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    AddCommand(QStringLiteral("btnList"), QStringLiteral("列表"), gbtCustom01, [this] {
        // From the list, or without a current record, there is nothing to ask: ToggleList(true)
        // leaves the list or lists everything. Otherwise answer 1 lists all records, answer 2
        // those under the current one, and a value below 1 changes nothing.
        if (m_list || CurrentCell(kIdKind).isEmpty())
            return ToggleList(true);
        const int chosen = basedata::SelectOneOf(m_dm, m_dm.GetLibString(1632), {1627, 1628}, 1, this);
        if (chosen > 0)
            ToggleList(chosen == 1);
    });
    auto* price = AddCommand(QStringLiteral("btnPrice"), QStringLiteral("价格分析"), gbtCustom02, [this] {
        // The price window tells its sides apart as 'B' and 'S', so the purchase side 'I' becomes
        // 'B' here. The routine is started by name, so the arguments must keep its order: side,
        // partner, goods, begin, end.
        if (const QString id = CurrentCell(kIdKind); !id.isEmpty())
            client::runAreaRoutine(QStringLiteral("OpenBSVchPriceQuery"),
                                   {QChar(m_side == u'S' ? u'S' : u'B'), Conditions.text(btBtype), id, Conditions.text(btDateBegin),
                                    Conditions.text(btDateEnd)},
                                   QStringLiteral("价格分析"));
    });
    // Price analysis needs one goods, and a row stands for a goods only in the goods summary.
    price->setVisible(kind == u'P');
    AddCommand(QStringLiteral("btnDetail"), QStringLiteral("明细账"), gbtCustom03, [this] { btnDetailClick(); });
    auto* goods = AddCommand(QStringLiteral("btnGoods"), sales ? QStringLiteral("商品销售汇总") : QStringLiteral("商品进货汇总"),
                             gbtCustom04, [this] { forms::ShowMdiChild(OpenSummaryFor(u'P')); });
    goods->setVisible(kind != u'P');
    auto* employee = AddCommand(QStringLiteral("btnEmployee"), sales ? QStringLiteral("职员销售汇总") : QStringLiteral("职员进货汇总"),
                                gbtCustom05, [this] { forms::ShowMdiChild(OpenSummaryFor(u'E')); });
    employee->setVisible(kind == u'D');
    auto* partner = AddCommand(QStringLiteral("btnPartner"), sales ? QStringLiteral("客户销售汇总") : QStringLiteral("供应商进货汇总"),
                               gbtCustom06, [this] { forms::ShowMdiChild(OpenSummaryFor(u'B')); });
    partner->setVisible(kind == u'E');
    tbtUp = AddCommand(QStringLiteral("tbtUp"), QStringLiteral("上一级"), gbtCustom20, [this] { btnUpClick(); });
    tbtUp->setEnabled(false);
    AddPrintAndHelp();
    chkFilterZero = new QCheckBox(tradeSummaryZeroCaption(side, kind), this);
    chkFilterZero->setObjectName(QStringLiteral("chkFilterZero"));
    connect(chkFilterZero, &QCheckBox::toggled, this, [this](bool on) {
        GrdMain->Model().SetDisplayZeroData(on);
        GrdMain->ApplyFieldList();
    });
    // The box starts unchecked without sending toggled, so the model is set by hand to match it.
    GrdMain->Model().SetDisplayZeroData(false);
    // On the purchase side pickRecord and chooseBillTypes stay empty, which makes PickFilter and
    // ConfigureBillTypes return false there.
    if (sales)
        addSalesPopup();
}

void TfrmArrangeMentPostQuery::addSalesPopup()
{
    // Classes can be picked as well as single records, so one filter may cover a whole branch. A
    // cancelled and an empty pick both give an empty id, which PickFilter takes as no change.
    pickRecord = [this](int pickerKind) -> QString {
        basedata::PickRequest request;
        request.kind = pickerKind;
        request.searchType = u'~';
        request.options = TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopRemember;
        basedata::TBaseArray picked;
        if (!basedata::SelectBase(m_dm, request, picked, this) || picked.isEmpty())
            return {};
        return picked.first().TypeID;
    };
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    // The captions of the program's button table (47 goods, 49 customer,
    // 51 employee, 50 store, 48 department).
    const struct {
        QChar kind;
        const char* name;
        const char16_t* caption;
    } picks[] = {{u'P', "acGoods", u"商品"},
                 {u'B', "acCustomer", u"客户"},
                 {u'E', "acEmployee", u"职员"},
                 {u'K', "acStore", u"仓库"},
                 {u'D', "acDepartment", u"部门"}};
    for (const auto& p : picks) {
        QAction* a = PopupMenu->addAction(QString::fromUtf16(p.caption));
        a->setObjectName(QString::fromLatin1(p.name));
        // The window's own dimension is walked with DrillDown instead of being picked; PickFilter
        // refuses it as well.
        a->setEnabled(p.kind != m_kind);
        // The lambda needs its own copy of the letter, because p and the picks array are gone by
        // the time the action fires.
        const QChar kind = p.kind;
        connect(a, &QAction::triggered, this, [this, kind] { PickFilter(kind); });
        PickActions.insert(kind, a);
    }
    if (m_kind == u'P') {
        PopupMenu->addSeparator();
        QAction* goods = PopupMenu->addAction(QStringLiteral("商品明细"));
        goods->setObjectName(QStringLiteral("acGoodsDetail"));
        connect(goods, &QAction::triggered, this, [this] { OpenGoodsDetail(); });
        QAction* partner = PopupMenu->addAction(QStringLiteral("单位明细"));
        partner->setObjectName(QStringLiteral("acPartnerDetail"));
        connect(partner, &QAction::triggered, this, [this] { OpenPartnerDetail(); });
    }
    chooseBillTypes = [this] { return bills::ShowBillConfig(m_dm, kSalesSummaryBillTypes, this); };
    PopupMenu->addSeparator();
    acBillConfig = PopupMenu->addAction(QStringLiteral("单据配置"));
    acBillConfig->setObjectName(QStringLiteral("acBillConfig"));
    connect(acBillConfig, &QAction::triggered, this, [this] { ConfigureBillTypes(); });
    GrdMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GrdMain, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The right is looked up each time the menu opens, not once at construction. The signal
        // gives a position inside the grid, while popup expects one on the screen.
        acBillConfig->setVisible(DetailRightFlags.value(kBillConfigButton));
        PopupMenu->popup(GrdMain->mapToGlobal(at));
    });
}

bool TfrmArrangeMentPostQuery::ConfigureBillTypes()
{
    // The hook answers only whether the choice changed. No condition is set here; the query simply
    // runs again.
    if (!chooseBillTypes || !chooseBillTypes())
        return false;
    Load();
    return true;
}

bool TfrmArrangeMentPostQuery::PickFilter(QChar kind)
{
    // Brand ('H') has no picker, so it is refused just like the window's own dimension.
    static const QHash<QChar, int> pickers{{u'P', iface::sbtPType},
                                           {u'B', iface::sbtCBType},
                                           {u'E', iface::sbtEType},
                                           {u'K', iface::sbtKType},
                                           {u'D', iface::sbtDType}};
    if (kind == m_kind || !pickers.contains(kind) || !pickRecord)
        return false;
    const QString id = pickRecord(pickers.value(kind)).trimmed();
    if (id.isEmpty())
        return false;
    SetFilter(kind, id);
    Load();
    return true;
}

void TfrmArrangeMentPostQuery::openSalesLedger(int textIndex, const QString& id)
{
    if (id.isEmpty())
        return;
    // The ledger takes its values by position: 0 is the account, 1 the goods, 2 the partner, 4 the
    // store, 8 and 9 the dates. textIndex is written before 4, 8 and 9 and must not be one of
    // them; the callers pass 1 and 2.
    std::array<QString, 13> texts;
    texts[0] = m_dm.AccountIdByNo(kSalesAccountNo);
    texts[textIndex] = id;
    texts[4] = Conditions.text(tradeFilterSlot(u'K'));
    texts[8] = Conditions.text(btDateBegin);
    texts[9] = Conditions.text(btDateEnd);
    forms::drill::openLedger(u'S', 0, 0, texts);
}

void TfrmArrangeMentPostQuery::OpenGoodsDetail()
{
    openSalesLedger(1, CurrentCell(kIdKind).trimmed());
}

void TfrmArrangeMentPostQuery::OpenPartnerDetail()
{
    // Goods rows carry no partner: the customer the summary is narrowed to
    // (picked through the pop-up or the conditions) stands in for it.
    QString partner = CurrentCell(kPartnerIdKind).trimmed();
    if (partner.isEmpty())
        partner = Conditions.text(tradeFilterSlot(u'B')).trimmed();
    // The root code means that no particular customer is chosen, so there is no partner to detail.
    // An empty partner is stopped in openSalesLedger.
    if (partner == kAll)
        return;
    openSalesLedger(2, partner);
}

// Chooses among four procedures by side and view. m_list must already hold the new value when Load
// calls this, or the query runs for the view being left.
QString TfrmArrangeMentPostQuery::procedure() const
{
    if (m_side == u'S')
        return m_list ? QStringLiteral("Suc_BB_salephlb") : QStringLiteral("Suc_BB_saleph");
    return m_list ? QStringLiteral("Suc_BB_JhhzList") : QStringLiteral("Suc_BB_Jhhz");
}

int TfrmArrangeMentPostQuery::Load()
{
    // Kind, area and operator are written again before each query, so a value left by a dialog or
    // a caller cannot make the window query for another kind or operator.
    Conditions.set(btCMode, QString(m_kind));
    Conditions.set(btArea, QString());
    Conditions.set(btOperator, m_dm.login().LoginOperatorId);
    ProcName = procedure();
    return Query();
}

void TfrmArrangeMentPostQuery::SetFilter(QChar kind, const QString& id)
{
    Conditions.set(tradeFilterSlot(kind), id);
    // The partner sits in the filter slot and in the side's own slot, the one read back after the
    // condition dialog. Writing both keeps them from naming different partners.
    if (kind == u'B')
        Conditions.set(tradePartnerSlot(m_side), id);
}

bool TfrmArrangeMentPostQuery::AskConditions()
{
    // A cancelled dialog leaves the view and the depth alone and loads nothing.
    if (!forms::ShowCondBox(m_dm, Conditions, tradeSummaryConditions(m_side, m_kind), UnitType))
        return false;
    // The dialog's partner is taken from the side's own slot and copied to btBtype, which the
    // price analysis reads.
    Conditions.set(btBtype, Conditions.text(tradePartnerSlot(m_side)));
    // The own dimension starts again from the top; "0" is no filter.
    for (QChar k : tradeKinds()) {
        const int slot = tradeFilterSlot(k);
        if (k == m_kind || Conditions.text(slot) == u"0")
            Conditions.set(slot, QString());
    }
    // New conditions begin at the top of the tree. The reset has to precede Load, which reads
    // m_list through procedure(), and a depth left over would let btnUpClick cut levels nobody
    // entered.
    m_list = false;
    m_depth = 0;
    tbtUp->setEnabled(false);
    chkFilterZero->setVisible(true);
    Load();
    return true;
}

void TfrmArrangeMentPostQuery::DrillDown()
{
    const QString id = CurrentCell(kIdKind).trimmed();
    // Only a class in the tree view can be entered: a single record has nothing below it, and the
    // list has no levels.
    if (id.isEmpty() || CurrentCell(kSonsKind).toInt() <= 0 || m_list)
        return;
    m_previous[m_kind] = Conditions.text(tradeFilterSlot(m_kind));
    SetFilter(m_kind, id);
    ++m_depth;
    tbtUp->setEnabled(true);
    Load();
}

void TfrmArrangeMentPostQuery::btnUpClick()
{
    // The depth counts the levels entered by DrillDown, so going up stops at the level where the
    // drilling began.
    if (m_depth <= 0)
        return;
    if (--m_depth == 0)
        tbtUp->setEnabled(false);
    QString id = Conditions.text(tradeFilterSlot(m_kind)).trimmed();
    // Cuts the last level off the code: 0000100002 becomes 00001, and 00001 becomes empty, which
    // is then replaced by the root 00000.
    id.chop(5);
    SetFilter(m_kind, id.isEmpty() ? kAll : id);
    Load();
}

void TfrmArrangeMentPostQuery::ToggleList(bool all)
{
    const int slot = tradeFilterSlot(m_kind);
    // Leaving the list ignores the argument. DrillDown does nothing in list view, so m_depth still
    // fits the filter restored here.
    if (m_list) {
        SetFilter(m_kind, m_previous.value(m_kind, kAll));
        GrdMain->Model().SetDisplayZeroData(chkFilterZero->isChecked());
        tbtUp->setEnabled(m_upBeforeList);
        chkFilterZero->setVisible(true);
        m_list = false;
        Load();
        return;
    }
    const QString id = CurrentCell(kIdKind).trimmed();
    // Listing one class needs a current row that is a class; listing everything needs no row.
    if (!all) {
        if (id.isEmpty())
            return;
        if (CurrentCell(kSonsKind).toInt() <= 0) {
            forms::ShowMsg(QStringLiteral("请选择一类项目进行列表！"), QString(), forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
            return;
        }
    }
    // The old state is saved before it is overwritten. For example, at 00001 with the up button
    // enabled, listing all filters on 00000; toggling back restores 00001 and enables the button
    // again.
    m_upBeforeList = tbtUp->isEnabled();
    m_previous[m_kind] = Conditions.text(slot);
    SetFilter(m_kind, all ? kAll : id);
    tbtUp->setEnabled(false);
    chkFilterZero->setVisible(false);
    // The list leaves zero rows out whatever the box says, which is why the box is hidden
    // meanwhile and read again on return.
    GrdMain->Model().SetDisplayZeroData(false);
    // Set before Load, so that procedure() picks the list procedure.
    m_list = true;
    Load();
}

void TfrmArrangeMentPostQuery::btnDetailClick()
{
    const QString id = CurrentCell(kIdKind).trimmed();
    if (id.isEmpty())
        return;
    // The ledger is opened for a single record, so a class is refused with a server message.
    if (CurrentCell(kSonsKind).toInt() > 0) {
        forms::ShowMsg(m_dm.GetServerMessage(8022), QString(), forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
        return;
    }
    // The current row stands in for the window's own dimension and the conditions supply the
    // others. In a goods summary filter('P') is the row's goods, while filter('K') is the store
    // filter.
    auto filter = [&](QChar k) { return k == m_kind ? id : Conditions.text(tradeFilterSlot(k)); };
    // A class among the other filters (the partner or employee, else the
    // store, department or brand) hides rows the ledger cannot show.
    const QList<std::pair<QChar, QString>> classTests{{u'B', m_side == u'S' ? QStringLiteral("C") : QStringLiteral("S")},
                                                      {u'E', QStringLiteral("E")},
                                                      {u'K', QStringLiteral("K")},
                                                      {u'D', QStringLiteral("D")},
                                                      {u'H', QStringLiteral("H")}};
    for (const auto& [k, letter] : classTests) {
        const QString value = filter(k).trimmed();
        // The own dimension is skipped because the children test above has already covered it.
        // Empty and root values narrow nothing and need no lookup.
        if (k != m_kind && !value.isEmpty() && value != kAll && m_dm.BaseRecordExists(value, letter)) {
            forms::ShowMsg(QStringLiteral("对不起，隐含的查询条件中含有类，不能查看明细账。"), QString(), forms::TMsgKind::mkError,
                           forms::TMsgButton::mbtOK);
            return;
        }
    }
    // Positions as in openSalesLedger, with 3 for the employee, 5 the department, 10 the brand and
    // 12 the title. Position 0, the account, stays empty here.
    std::array<QString, 13> texts;
    texts[1] = filter(u'P');
    texts[2] = filter(u'B');
    texts[3] = filter(u'E');
    texts[4] = filter(u'K');
    texts[5] = filter(u'D');
    texts[8] = Conditions.text(btDateBegin);
    texts[9] = Conditions.text(btDateEnd);
    texts[10] = filter(u'H');
    texts[12] = tradeLedgerTitle(m_side, m_kind);
    forms::drill::openLedger(m_side == u'S' ? u'S' : u'I', 0, 0, texts);
}

// Carries over the current row and the dates; the new window's other filters keep the
// constructor's defaults. The result is null without a current record, otherwise a window that is
// loaded but not yet shown, which the button handlers pass to ShowMdiChild.
TfrmArrangeMentPostQuery* TfrmArrangeMentPostQuery::OpenSummaryFor(QChar kind)
{
    const QString id = CurrentCell(kIdKind).trimmed();
    if (id.isEmpty())
        return nullptr;
    auto* w = new TfrmArrangeMentPostQuery(m_dm, m_side, kind);
    w->SetFilter(m_kind, id);
    w->Conditions.set(btDateBegin, Conditions.text(btDateBegin));
    w->Conditions.set(btDateEnd, Conditions.text(btDateEnd));
    w->Load();
    w->EndSetup();
    return w;
}

namespace {

void openSummary(client::TdmClient& dm, QChar side, QChar letter)
{
    QChar kind = letter;
    if (letter == u'A') {
        const int chosen = basedata::SelectOneOf(dm, side == u'S' ? QStringLiteral("销售汇总表") : QStringLiteral("进货汇总表"),
                                                 {1659, 1661, 1660, 1663, 1664, 3471}, 1);
        if (chosen < 1)
            return;
        // The letters follow the order of the string ids above, and the choice counts from 1: the
        // third entry gives at(2), which is 'B'. Change both lists together.
        kind = QStringLiteral("EPBKDH").at(chosen - 1);
    }
    auto* window = new TfrmArrangeMentPostQuery(dm, side, kind);
    showWhenConfirmed(window, window->AskConditions());
}

} // namespace

void OpenSaleArrangeMentPost(client::TdmClient& dm, QChar letter)
{
    openSummary(dm, u'S', letter);
}

void OpenBuyArrangeMentPost(client::TdmClient& dm, QChar letter)
{
    openSummary(dm, u'I', letter);
}

TfrmArrangeMentPostQuery* OpenSaleArrangeMentPostFiltered(client::TdmClient& dm, QChar kind, const QString& beginDate,
                                                          const QString& endDate)
{
    auto* window = new TfrmArrangeMentPostQuery(dm, u'S', kind);
    // An empty filter serves here in place of the constructor's 00000, as it does for the own
    // dimension after AskConditions.
    for (QChar k : tradeKinds())
        window->Conditions.set(tradeFilterSlot(k), QString()); // every filter at all
    window->Conditions.set(btDateBegin, beginDate);
    window->Conditions.set(btDateEnd, endDate);
    window->Load();
    window->EndSetup();
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::inventory
