/*
 * Shows what partners owe or are owed over a date range, with one window class serving both sides
 * and customers() choosing fields, captions and messages. The view is decided by ProcName and the
 * btBtype condition together: one procedure answers a level of the tree, another a flat list under
 * a class. ShowList and EditCreditLimit borrow these shared values for a single call and put back
 * what the tree needs, so a new action that changes them must do the same. The dates have to be in
 * Conditions before the first Query, which is why ShowARAPQuery asks for them first.
 */
#include "modules/receivables/TfrmARAPQuery.h"

#include "common/routines/NumberParsers.h"
#include "common/numeric/Decimal.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/receivables/TfrmMeMoYsYF.h"
#include "modules/receivables/TfrmWLDZ.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QToolBar>

namespace ledra::receivables {

using namespace ledra::controls;

namespace {

constexpr int kClosing = 421;

// Takes UTF-16 literals and reads up to the terminating zero, so the text must be null-terminated
// and cannot hold an embedded zero character.
QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// Everything that differs by side at construction is settled here. The btBtype preset "00000" is
// the same value ShowList uses for the whole tree, so the window starts at the root.
forms::QueryDescription arapDescription(bool customers, const QString& operatorId)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmARAPQuery");
    d.functionCaption = customers ? s(u"应收账款查询") : s(u"应付账款查询");
    d.title = customers ? s(u"客户往来查询") : s(u"供应商往来查询");
    d.helpTopic = customers ? s(u"业务查询/应收账款查询") : s(u"业务查询/应付账款查询");
    d.procedure = QStringLiteral("Suc_ysyf_zu");
    d.presets = {{btCMode, customers ? s(u"C") : s(u"S")},
                 {btBtype, QStringLiteral("00000")},
                 {btIsClient, customers ? 1 : 0},
                 {btOperator, operatorId}};
    d.treeSlot = btBtype;
    d.columns = arapColumns(customers);
    return d;
}

} // namespace

// Bindings pair a grid column with a dataset field, shown pairs it with a caption, and computed
// pairs it with a formula over other columns. A column named in a formula must therefore keep its
// name in the bindings.
forms::QueryColumns arapColumns(bool customers)
{
    forms::QueryColumns c;
    if (customers) {
        c.bindings = {s(u"单位编号;ACode"), s(u"单位全名;wh_mc"), s(u"金额2;ARD"),   s(u"金额3;ARL"), s(u"金额4;AR"),
                      s(u"金额;SK_LMT"),    s(u"儿子数;child"),   s(u"ID号;dataid"), s(u"金额5;XS"),  s(u"金额6;HK")};
        c.shown = {s(u"行号;FIX"),       s(u"单位编号"),       s(u"单位全名"),      s(u"应收金额;期初余额"),      s(u"金额2;本期增加"),
                   s(u"金额3;本期减少"), s(u"金额4;期末余额"), s(u"金额;信用额度"), s(u"应收超额;超额度应收账款")};
        // The opening balance is worked back from the closing one. With a closing balance of 500,
        // an increase of 300 and a decrease of 100, it is 500 + 100 - 300 = 300. Against a credit
        // limit of 400, the excess is 500 - 400 = 100.
        c.computed = {s(u"应收超额;金额4-金额"), s(u"应收金额;金额4+金额3-金额2")};
    } else {
        // The D and L fields are bound the other way round from the customer side: here APL feeds
        // 金额2 and APD feeds 金额3. That keeps 金额2 the increase and 金额3 the decrease on both sides,
        // so the opening formula is the same.
        c.bindings = {s(u"单位编号;ACode"), s(u"单位全名;wh_mc"), s(u"金额2;APL"),    s(u"金额3;APD"),
                      s(u"金额4;AP"),       s(u"金额;FK_lmt"),    s(u"儿子数;child"), s(u"ID号;dataid")};
        c.shown = {s(u"行号;FIX"),       s(u"单位编号"),       s(u"单位全名"),      s(u"应付金额;期初余额"),
                   s(u"金额2;本期增加"), s(u"金额3;本期减少"), s(u"金额4;期末余额")};
        c.computed = {s(u"应付金额;金额4+金额3-金额2")};
    }
    return c;
}

// A side other than 'C' counts as 'S', in the description and in m_side alike, so the columns and
// customers() cannot disagree.
TfrmARAPQuery::TfrmARAPQuery(client::TdmClient& dm, QChar side, QWidget* parent)
    : TfrmQueryWindow(dm, arapDescription(side == u'C', dm.login().LoginOperatorId), parent)
    , m_dm(dm)
    , m_side(side == u'C' ? u'C' : u'S')
{
    // Cancelling gives no value, while confirming an empty field gives an empty string;
    // EditCreditLimit stops only on the first.
    AskText = [this](const QString& title, const QString& label, const QString& start) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, title, label, QLineEdit::Normal, start, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
    // The button toggles between the two views. From the tree, a current row with sons lists just
    // that class, and a row without sons lists all partners, so ShowList's refusal cannot arise
    // from here.
    AddCommand(QStringLiteral("btnList"), QStringLiteral("列表"), gbtList, [this] {
        if (m_listMode)
            ShowTree();
        else
            ShowList(CurrentSons() <= 0);
    });
    AddCommand(QStringLiteral("btnDetail"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { OpenDetail(); });
    AddCommand(QStringLiteral("btnWldz"), QStringLiteral("往来对账"), gbtCheckAccount, [this] { OpenReconciliation(); });
    AddCommand(QStringLiteral("btnSetARAP"), dm.GetLibString(1701), gbtCustom02, [this] { EditCreditLimit(); });
    AddCommand(QStringLiteral("btnBillFilter"), dm.GetLibString(2881), gbtCustom03, [this] { btnBillFilterClick(); });
    editBillTypes = [](int report) {
        client::runAreaRoutine(QStringLiteral("ShowReportBillTypes"), {QStringLiteral("E"), report}, QStringLiteral("单据配置"));
    };
    AddCommand(QStringLiteral("btnDate"), QStringLiteral("日期选择"), gbtDate, [this] {
        if (forms::ShowCondBox(m_dm, Conditions, forms::conditionSets().CondDates, UnitType))
            Query();
    });
    tbtReturn = AddCommand(QStringLiteral("btnReturn"), QStringLiteral("上一级"), gbtCustom20, [this] { WalkUp(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
    chtFilterZero = new QComboBox(ToolBar);
    chtFilterZero->setObjectName(QStringLiteral("chtFilterZero"));
    chtFilterZero->addItems({dm.GetLibString(1704), dm.GetLibString(1705), dm.GetLibString(1706)});
    ToolBar->addWidget(chtFilterZero);
    // Connected only after the items are added: the first item put into an empty combo box changes
    // its index, which would otherwise start a query during construction.
    connect(chtFilterZero, &QComboBox::currentIndexChanged, this, [this](int) { Query(); });
}

void TfrmARAPQuery::btnBillFilterClick()
{
    editBillTypes(customers() ? 4 : 5);
    Query();
}

// The query runs through the combo box's signal, so setting the index it already has does nothing.
void TfrmARAPQuery::SetZeroFilter(int index)
{
    chtFilterZero->setCurrentIndex(index);
}

// Filters the rows already fetched by their closing balance. A balance of 0 is hidden under filter
// 1 and is kept under filter 2.
void TfrmARAPQuery::AfterQuery()
{
    const int filter = chtFilterZero->currentIndex();
    if (filter > 0) {
        const QString closing = customers() ? QStringLiteral("AR") : QStringLiteral("AP");
        ShowRowsWhere([filter, closing](const DataPacket& rows, qsizetype r) {
            const QVariant v = rows.value(r, rows.fieldIndex(closing));
            // A Decimal is tested exactly; other values go through double, where an empty value
            // also counts as zero.
            const bool zero = v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().isZero() : v.toDouble() == 0;
            return filter == 1 ? !zero : zero;
        });
    }
    tbtReturn->setEnabled(!Tree().atTop());
}

void TfrmARAPQuery::RowDoubleClicked()
{
    if (CurrentSons() <= 0)
        return;
    // A class opens in the tree, even from the list.
    ProcName = QStringLiteral("Suc_ysyf_zu");
    // The procedure and mode are switched before WalkDown, so that the step down works on the tree
    // and not on the list.
    m_listMode = false;
    WalkDown();
}

// Reads CurrentId before Query replaces the rows it comes from. The saved btBtype may be put back
// only after Query, which needs the list's class.
void TfrmARAPQuery::ShowList(bool wholeTree)
{
    const QVariant tree = Conditions.value(btBtype);
    if (!wholeTree && CurrentSons() <= 0) {
        Inform(QStringLiteral("对不起，只能对一类单位进行部分列表。"));
        return;
    }
    Conditions.set(btBtype, wholeTree ? QStringLiteral("00000") : CurrentId());
    ProcName = QStringLiteral("Suc_ysyf_lb");
    m_listMode = true;
    Query();
    // The list's class lives only in the query: the tree stays where it was.
    Conditions.set(btBtype, tree);
}

// Needs no change to btBtype, because ShowList has already restored the tree's own class.
void TfrmARAPQuery::ShowTree()
{
    ProcName = QStringLiteral("Suc_ysyf_zu");
    m_listMode = false;
    Query();
}

// Only a single partner has a limit. A negative amount is refused, while 0 is passed on to be
// stored.
bool TfrmARAPQuery::EditCreditLimit()
{
    const QString id = CurrentId();
    if (CurrentSons() > 0) {
        Inform(m_dm.GetServerMessage(2118));
        return false;
    }
    if (id.isEmpty())
        return false;
    const std::optional<QString> entered = AskText(m_dm.GetLibString(customers() ? 1212 : 1213),
                                                   m_dm.GetLibString(1716) + u'(' + CurrentCell(27) + u')', CurrentCell(385));
    if (!entered)
        return false;
    const double limit = StrToMoney(*entered);
    if (limit < 0) {
        Inform(m_dm.GetServerMessage(2149));
        return false;
    }
    const QVariant tree = Conditions.value(btBtype);
    const QString procedure = ProcName;
    Conditions.set(btBtype, id);
    Conditions.set(btTotal, limit);
    ProcName = QStringLiteral("Suc_ysyf_LMT");
    const int code = TLedraForm::ExecProc();
    // Both values go back before Query; otherwise it would run the limit procedure again for this
    // one partner instead of refreshing the view. The refresh happens even if storing failed, and
    // only a negative code yields false.
    Conditions.set(btBtype, tree);
    ProcName = procedure;
    Query();
    return code >= 0;
}

// Passes the number of sons along, so unlike the reconciliation this also opens for a class.
void TfrmARAPQuery::OpenDetail()
{
    const QString id = CurrentId();
    if (id.isEmpty())
        return;
    ShowARAPDetailLedger(m_dm, id, Conditions.text(btDateBegin), Conditions.text(btDateEnd), customers() ? 1 : 0, CurrentSons());
}

void TfrmARAPQuery::OpenReconciliation()
{
    const QString id = CurrentId();
    if (id.isEmpty())
        return;
    if (CurrentSons() > 0) {
        Inform(QStringLiteral("不能查看一类单位的往来对账！"));
        return;
    }
    ShowPartnerReconciliation(m_dm, customers() ? u'C' : u'S', id, Conditions.text(btDateBegin), Conditions.text(btDateEnd));
}

// The dialog writes straight into the window's Conditions, so the window must exist before the
// question is asked; cancelling closes it without a query.
void ShowARAPQuery(client::TdmClient& dm, QChar side)
{
    auto* window = new TfrmARAPQuery(dm, side);
    forms::ShowMdiChild(window);
    if (!forms::ShowCondBox(dm, window->Conditions, forms::conditionSets().CondDates, window->UnitType)) {
        window->close();
        return;
    }
    window->Query();
    window->EndSetup();
}

} // namespace ledra::receivables
