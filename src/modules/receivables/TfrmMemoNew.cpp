/*
 * Builds the stock ledger window and fills its grid cell by cell from rows it works out itself.
 * The mode text fixes the title, the columns and the conditions asked. RunLedger makes three
 * server calls, for the closing stock, the bill rows and the movements before the begin date;
 * stockLedgerRows joins the last two into m_rows, fillStockBalances adds the balances from the
 * closing stock, and ShowRows writes the result. The balances must be filled before ShowRows,
 * which reads them.
 */
#include "modules/receivables/TfrmMemoNew.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "session/TdmClient.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QToolBar>

namespace ledra::receivables {

using namespace ledra::controls;

namespace {

// Cell kinds that ShowRows passes to SetDataCell. The income, outgo and balance kinds of prices
// and totals are also listed as cost kinds in the description, so a new amount column belongs in
// both places.
constexpr int kDate = 171, kNumber = 99, kSummary = 91, kType = 100, kInQty = 331, kInPrice = 172, kInTotal = 418, kOutQty = 332,
              kOutPrice = 173, kOutTotal = 419, kBalanceQty = 333, kBalancePrice = 174, kBalanceTotal = 420, kDcode = 97, kRed = 96,
              kRedOld = 164, kBillType = 98;
// Decimal scales for quantities and money. The doubles from the server calls are brought to these
// scales before the rows are computed, so sums and balances work on like figures.
constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;

// Decides the column set, the blank-zero columns and the m_quantitiesOnly flag given to
// stockLedgerRows, so these agree for a mode.
bool isQuantitiesMode(const QString& mode)
{
    return mode == u"4" || mode == u"5";
}

// Mode "0" and a mode not listed here both get the last title.
QString titleOf(const QString& mode)
{
    if (mode == u"1")
        return QStringLiteral("成本计算底稿");
    if (mode == u"3")
        return QStringLiteral("库存明细表");
    if (mode == u"4")
        return QStringLiteral("库存数量明细表");
    if (mode == u"5")
        return QStringLiteral("库存商品数量明细账");
    return QStringLiteral("库存商品明细账");
}

forms::QueryDescription stockLedgerDescription(const QString& mode, const QString& operatorId)
{
    const auto s = [](const char16_t* t) { return QString::fromUtf16(t); };
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmMemoNew");
    d.functionCaption = QStringLiteral("明细账");
    d.title = titleOf(mode);
    d.procedure = QStringLiteral("Suc_memoNew");
    d.helpTopic = QStringLiteral("业务查询/库存明细表");
    d.presets = {{btCMode, mode}, {btOperator, operatorId}};
    forms::QueryColumns& c = d.columns;
    // The period and year totals are rows of the ledger itself, so the column totals are switched
    // off.
    c.totals = false;
    // An entry is a column name, then a caption after the semicolon where the two differ: the
    // column 字符串 is headed 日期.
    c.shown = {s(u"行号;FIX"), s(u"字符串;日期"), s(u"单据编号"), s(u"摘要"), s(u"单据备注;单据类型")};
    if (isQuantitiesMode(mode)) {
        c.shown << s(u"数量1;收入数量") << s(u"数量2;发出数量") << s(u"数量3;结存数量");
    } else {
        // The number after # points into the headings below: #1 stands under 收入, #2 under 发出 and
        // #3 under 结存. Index 0 is therefore left empty, and reordering the headings would move the
        // groups.
        c.shown << s(u"数量1;数量#1") << s(u"字符串1;单价#1") << s(u"金额1;金额#1") << s(u"数量2;数量#2") << s(u"字符串2;单价#2")
                << s(u"金额2;金额#2") << s(u"数量3;数量#3") << s(u"字符串3;单价#3") << s(u"金额3;金额#3");
        c.headings = {QString(), s(u"收入"), s(u"发出"), s(u"结存")};
    }
    c.costKinds = {kBalanceTotal, kInTotal, kOutTotal, kInPrice, kOutPrice, kBalancePrice};
    return d;
}

QString number(const Decimal& d)
{
    return d.normalized().toString();
}

} // namespace

TfrmMemoNew::TfrmMemoNew(client::TdmClient& dm, const QString& mode, QWidget* parent)
    : TfrmQueryWindow(dm, stockLedgerDescription(mode, dm.login().LoginOperatorId), parent)
    , m_dm(dm)
    , m_mode(mode)
    , m_quantitiesOnly(isQuantitiesMode(mode))
{
    // One saved column layout per mode.
    LayoutSuffix = mode;
    GeneralGridModel& grid = GrdMain->Model();
    grid.SetDisplayRedWordUse(true);
    grid.SetDisplayRedWord(true);
    grid.SetSetUseNewRed(true);
    // Zeros are blanked in the income and outgo columns, where a bill fills one side. The balance
    // columns 数量3 and 金额3 are not listed, so a balance of zero stays visible.
    grid.BlankZeroKinds() = m_quantitiesOnly
        ? QStringList{QStringLiteral("数量1"), QStringLiteral("数量2")}
        : QStringList{QStringLiteral("金额1"), QStringLiteral("数量1"), QStringLiteral("金额2"), QStringLiteral("数量2")};
    btnVoucher = AddCommand(QStringLiteral("btnVoucher"), QStringLiteral("调阅单据"), gbtViewBill, [this] { RowDoubleClicked(); });
    btnCondition = AddCommand(QStringLiteral("GBitbtn1"), QStringLiteral("查询条件"), gbtQueryCond, [this] {
        if (AskConditions())
            RunLedger();
    });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
    // The box is ticked before the signal is connected, so setup does not call the handler.
    // Toggling it later changes the grid's display and runs no query.
    chkFilter = new QCheckBox(QStringLiteral("显示红冲单据"), ToolBar);
    chkFilter->setObjectName(QStringLiteral("chkFilter"));
    chkFilter->setChecked(true);
    ToolBar->addWidget(chkFilter);
    connect(chkFilter, &QCheckBox::toggled, this, [this](bool on) { GrdMain->Model().SetDisplayRedWord(on); });
}

bool TfrmMemoNew::AskConditions()
{
    const forms::ConditionSets& sets = forms::conditionSets();
    // These two modes take goods and store from the caller and ask for the dates alone.
    if (m_mode == u"0" || m_mode == u"5")
        return forms::ShowCondBox(m_dm, Conditions, sets.CondDates, UnitType);
    // The stock detail table of one costing over all stores asks no store.
    if (m_mode == u"3" && m_dm.GetSameCostModeCW() == 0) {
        if (!forms::ShowCondBox(m_dm, Conditions, sets.CondOneProductDates, UnitType))
            return false;
        // Set after the dialog is accepted, so that cancelling leaves the store condition as it
        // was.
        Conditions.set(btKtype, QStringLiteral("00000"));
        return true;
    }
    return forms::ShowCondBox(m_dm, Conditions, sets.CondStockDetailLedger, UnitType);
}

int TfrmMemoNew::RunLedger()
{
    // The old rows go first, so they are not on view while the server calls run.
    GrdMain->Model().ClearData();
    const QString goods = Conditions.text(btPtype).trimmed(), store = Conditions.text(btKtype).trimmed();
    // The closing stock of the goods in the store, whatever account its costing class posts to.
    double closingQty = 0, closingTotal = 0;
    m_dm.GetCurTotal(QStringLiteral("gtion"), QString(), goods, Conditions.text(btBtype), Conditions.text(btEtype), store,
                     Conditions.text(btDateEnd), closingQty, closingTotal);
    // The rows arrive in cdsGetRecordSet, which is read further down when stockLedgerRows is
    // called.
    const int code = m_dm.OpenProcData(QStringLiteral("Suc_memoNew"),
                                       {QStringLiteral("@cMode"), QStringLiteral("@szscId"), QStringLiteral("@szccId"),
                                        QStringLiteral("@szbeginDate"), QStringLiteral("@szendDate"), QStringLiteral("@Oper_ID"),
                                        QStringLiteral("@PeriodBegin"), QStringLiteral("@PeriodEnd")},
                                       {m_mode, goods, store, Conditions.text(btDateBegin), Conditions.text(btDateEnd),
                                        m_dm.login().LoginOperatorId, QStringLiteral("0"), QStringLiteral("0")},
                                       cdsGetRecordSet);
    // The zeros after the begin date hold the places of the procedure's other parameters. The four
    // in and out figures are read back from out by name, so the spelling in value() must match the
    // list.
    controls::TParams out;
    m_dm.ExecProc(QStringLiteral("Suc_QC_kcdata;1"),
                  {QStringLiteral("@szscId"), QStringLiteral("@szccId"), QStringLiteral("@szbeginDate"), QStringLiteral("@inQty"),
                   QStringLiteral("@inTotal"), QStringLiteral("@outQty"), QStringLiteral("@outTotal"), QStringLiteral("@IniDate"),
                   QStringLiteral("@Qty"), QStringLiteral("@Total")},
                  {goods, store, Conditions.text(btDateBegin), 0, 0, 0, 0, 0, 0, 0}, &out);
    const auto value = [&](QStringView name, int scale) { return Decimal::fromDouble(out.ParamByName(name).Value.toDouble(), scale); };
    StockYearStart before;
    before.inQty = value(u"@inQty", Q);
    before.inTotal = value(u"@inTotal", M);
    before.outQty = value(u"@outQty", Q);
    before.outTotal = value(u"@outTotal", M);
    // With a negative code an empty packet is passed instead of cdsGetRecordSet, so rows left
    // there by another query are not taken for this ledger. The rows are still built and shown
    // from the figures before the begin date.
    m_rows = stockLedgerRows(code >= 0 ? cdsGetRecordSet.data() : DataPacket(), m_quantitiesOnly, before,
                             [this](int billstyle) { return m_dm.tables().billStyleName(billstyle); });
    fillStockBalances(m_rows, Decimal::fromDouble(closingQty, Q), Decimal::fromDouble(closingTotal, M));
    ShowRows();
    InitControls();
    return code;
}

void TfrmMemoNew::ShowRows()
{
    GeneralGridModel& grid = GrdMain->Model();
    // The total rows show their quantities only with system option 110.
    const bool totalQuantities = m_dm.SysOption(110);
    // The columns are applied first, then the old data is cleared and the row count set, before
    // cells are written.
    grid.ApplyFieldList();
    grid.ClearData();
    grid.SetDataRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        const StockLedgerRow& r = m_rows[i];
        // Grid rows count from 1 and m_rows from 0: item 0 goes to row 1.
        const int row = i + 1;
        grid.SetDataCell(kSummary, row, r.summary);
        // True for rows that are not totals; a total row needs system option 110 as well. The flag
        // covers the balance quantity below too.
        const bool quantities = !r.isTotal() || totalQuantities;
        // Bill rows carry the id, type and red marks; total rows carry both sides. A row of
        // neither sort gets just its summary and balance.
        if (r.kind == StockLedgerRow::Bill) {
            grid.SetDataCell(kDcode, row, QString::number(r.dcode));
            grid.SetDataCell(kBillType, row, QString::number(r.billstyle));
            grid.SetDataCell(kRed, row, r.redZ);
            grid.SetDataCell(kRedOld, row, r.redNdx);
            grid.SetDataCell(kDate, row, r.date);
            grid.SetDataCell(kNumber, row, r.number);
            grid.SetDataCell(kType, row, r.typeName);
            if (r.redNdx == u"T")
                grid.SetDataRowRed(row, true);
            // A bill fills one side and leaves the other's cells unset, so an outgo of 5 shows
            // nothing under income.
            if (r.income) {
                grid.SetDataCell(kInQty, row, number(r.inQty));
                grid.SetDataCell(kInPrice, row, r.inPrice());
                grid.SetDataCell(kInTotal, row, number(r.inTotal));
            } else {
                grid.SetDataCell(kOutQty, row, number(r.outQty));
                grid.SetDataCell(kOutPrice, row, r.outPrice());
                grid.SetDataCell(kOutTotal, row, number(r.outTotal));
            }
        } else if (r.isTotal()) {
            if (quantities) {
                grid.SetDataCell(kInQty, row, number(r.inQty));
                grid.SetDataCell(kOutQty, row, number(r.outQty));
            }
            grid.SetDataCell(kInTotal, row, number(r.inTotal));
            grid.SetDataCell(kOutTotal, row, number(r.outTotal));
        }
        if (quantities)
            grid.SetDataCell(kBalanceQty, row, number(r.balanceQty));
        // Written for total rows even when their quantities are held back. In the quantity modes
        // these two kinds have no column in the shown list.
        grid.SetDataCell(kBalancePrice, row, r.balancePrice());
        grid.SetDataCell(kBalanceTotal, row, number(r.balanceTotal));
    }
    grid.RenderView();
}

void TfrmMemoNew::RowDoubleClicked()
{
    if (const int id = CurrentBillId(); id != 0)
        forms::drill::openBill(id, CurrentBillType());
}

void ShowStockDetailLedger(client::TdmClient& dm, const QString& mode, const QString& goods, const QString& store, const QString& begin,
                           const QString& end)
{
    // A blank mode becomes "0" before the window is built, because the constructor fixes title,
    // columns and saved layout from it.
    const QString m = mode.trimmed().isEmpty() ? QStringLiteral("0") : mode.trimmed();
    auto* window = new TfrmMemoNew(dm, m);
    forms::TConditions& c = window->Conditions;
    // Set before AskConditions: modes "0" and "5" ask for dates alone and run with the goods and
    // store given here.
    c.set(btPtype, goods);
    c.set(btKtype, store);
    c.set(btDateBegin, begin);
    c.set(btDateEnd, end);
    forms::ShowMdiChild(window);
    // Cancelling closes the window without a run.
    if (!window->AskConditions()) {
        window->close();
        return;
    }
    window->RunLedger();
    window->chkFilter->setChecked(true);
    window->EndSetup();
}

} // namespace ledra::receivables
