/*
 * Shows how much of each goods to order and turns the user's confirmed quantities into drafts.
 * AskConditions gathers the conditions and queries; OpenQuery then adds two empty columns for the
 * confirmed quantity and amount. SetConfirmed and btnEditClick write the user's input into grid
 * cells only, and CreateAdviceDrafts reads it back from there for makeSupplierDrafts. The pickers
 * and questions are function members set in the constructor, so they can be replaced without
 * touching these steps.
 */
#include "modules/inventory/TfrmAdviseMain.h"

#include "common/numeric/Decimal.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/TfrmDialogParent.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/inventory/QuantityFormula.h"
#include "modules/inventory/TfrmDayProvideRptSet.h"
#include "modules/inventory/StockDrills.h"
#include "session/AreaContext.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

// Column kind numbers: cells are read and written by kind, so the shown columns can be reordered
// without changing the code that uses them.
constexpr int kGoodsIdKind = 13, kSupplierNameKind = 31, kSupplierIdKind = 40, kPriceKind = 361, kStockKind = 331;
constexpr int kConfirmedKind = 311, kAmountKind = 385;
const QString kAll = QStringLiteral("00000");

forms::QueryDescription adviceDescription(const QString& operatorId)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmAdviseMain");
    d.functionCaption = QStringLiteral("进货建议表");
    d.title = QStringLiteral("进货建议表");
    d.procedure = QStringLiteral("Suc_jhjy");
    d.helpTopic = QStringLiteral("业务查询/进货建议表");
    d.presets = {{btPtype, kAll}, {btStype, kAll}, {btBtype, kAll}, {btKtype, kAll}, {btOperator, operatorId}, {btLMode, 0}};
    // The ids, 单价 and 金额 are bound here but left out of the shown columns; goods id, supplier id
    // and price are still needed by kind to make the drafts.
    d.columns
        .bindings = {QStringLiteral("商品ID;scid"),       QStringLiteral("单位ID;dcid"),        QStringLiteral("供应商全名;ProviderName"),
                     QStringLiteral("商品编号;ACode"),    QStringLiteral("商品全名;Pwh_mc"),    QStringLiteral("规格;GG"),
                     QStringLiteral("型号;Type"),         QStringLiteral("产地;Area"),          QStringLiteral("单价;zjPrice"),
                     QStringLiteral("数量1;Qty"),         QStringLiteral("数量2;Inorderqty"),   QStringLiteral("数量3;Outorderqty"),
                     QStringLiteral("数量4;OutQty"),      QStringLiteral("数量5;Dayqty"),       QStringLiteral("数量6;AQ_DAY"),
                     QStringLiteral("数量;ConfirmedQty"), QStringLiteral("金额;ConfirmedTotal")};
    // Each step after the first builds on the one before. Sold 60 over 30 days is 2 a day; 15
    // safety days need 30; less a stock of 8 leaves 22; less 10 on order, the advice is 12.
    d.columns.computed = {QStringLiteral("数量7;数量4/数量5"), QStringLiteral("数量8;数量7*数量6"), QStringLiteral("入库数量;数量8-数量1"),
                          QStringLiteral("出库数量;入库数量-数量2")};
    d.columns.shown = {QStringLiteral("行号;FIX"),
                       QStringLiteral("供应商全名"),
                       QStringLiteral("商品编号"),
                       QStringLiteral("商品全名"),
                       QStringLiteral("规格"),
                       QStringLiteral("型号"),
                       QStringLiteral("产地"),
                       QStringLiteral("数量4;销售数量"),
                       QStringLiteral("数量7;日销量"),
                       QStringLiteral("数量6;安全库存天数"),
                       QStringLiteral("数量8;安全库存数量"),
                       QStringLiteral("数量1;库存数量"),
                       QStringLiteral("数量2;目前订货数量"),
                       QStringLiteral("出库数量;建议订购数量"),
                       QStringLiteral("数量;确认数量")};
    d.columns.costKinds = {kPriceKind, kAmountKind};
    return d;
}

} // namespace

// withStore decides whether the warehouse is asked at all; without it that slot keeps its preset
// of all warehouses.
forms::TCondition purchaseAdviceConditions(bool withStore)
{
    auto pick = [](TBasicType kind) {
        forms::TConditionItem i;
        i.BasicType = kind;
        i.ControlType = forms::TCondControl::ButtonEdit;
        i.DataType = forms::TCondDataType::dtString;
        i.SelectOptions = TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect;
        return i;
    };
    auto date = [](TBasicType kind) {
        forms::TConditionItem i;
        i.BasicType = kind;
        i.ControlType = forms::TCondControl::Date;
        return i;
    };
    forms::TCondition c;
    c.TitleNo = 1008;
    c.ImageIndex = 0;
    c.Items = {pick(btPtype), pick(btStype)};
    if (withStore)
        c.Items.append(pick(btKtype));
    c.Items += {date(btDateBegin), date(btDateEnd)};
    return c;
}

TfrmAdviseMain::TfrmAdviseMain(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, adviceDescription(dm.login().LoginOperatorId), parent)
    , m_dm(dm)
{
    AddCommand(QStringLiteral("btnEdit"), QStringLiteral("修改供应商"), gbtEdit, [this] { btnEditClick(); });
    AddCommand(QStringLiteral("btnQryCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    AddCommand(QStringLiteral("btnOrder"), dm.GetLibString(1084), gbtToDraft, [this] { CreateAdviceDrafts(); });
    AddCommand(QStringLiteral("btnBillFilter"), dm.GetLibString(2881), gbtCustom02, [this] { btnBillFilterClick(); });
    AddCommand(QStringLiteral("tlbPrint"), QStringLiteral("打印"), gbtPrint, [this] { TemplatePrint(description().title); });
    AddCommand(QStringLiteral("btnHelp"), QStringLiteral("帮助"), gbtHelp, [this] { ShowFormHelp(); });
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtExit, [this] { close(); });
    // A begin after the end is refused before the procedure runs.
    ConditionRefusal = [this] {
        // The dates are compared as texts, which follows the calendar only while both have the
        // same fixed-width, year-first form. AskConditions makes the same test on its own copy
        // before it replaces Conditions.
        return Conditions.text(btDateBegin) > Conditions.text(btDateEnd) ? QStringLiteral("开始日期不能大于结束日期！") : QString();
    };
    LabelDayNum = new QLabel(ToolBar);
    LabelDayNum->setObjectName(QStringLiteral("LabelDayNum"));
    ToolBar->addWidget(LabelDayNum);

    const DraftPickers pickers = draftPickers(dm, this);
    askStore = pickers.store;
    askDraftKind = pickers.kind;
    pickSupplier = pickers.supplier;
    askConfirmed = pickers.confirmed;
    confirm = [](const QString& question) { return Confirmed(question); };
    // Holds dm by reference, so the session object must outlive the window.
    editBillTypes = [&dm] { ShowReportBillTypes(dm, u'M', report::kPurchaseAdvice); };
}

// The bill types decide which sales the procedure counts, so the advice is queried again after the
// editor closes, whether or not anything was changed there. That brings fresh rows, and the
// quantities confirmed so far are not carried over.
bool TfrmAdviseMain::btnBillFilterClick()
{
    if (!confirm(QStringLiteral("单据配置功能将会调整“日销量”列的数据，你确定要使用吗？")))
        return false;
    editBillTypes();
    Query();
    return true;
}

bool TfrmAdviseMain::AskConditions()
{
    // The box works on a copy, so cancelling or a refused date range leaves the window's
    // conditions as they were.
    forms::TConditions asked = Conditions;
    if (!forms::ShowCondBox(m_dm, asked, purchaseAdviceConditions(m_dm.ReadSysValueCW(QStringLiteral("usesamecostmode")) != u"0"),
                            UnitType))
        return false;
    if (asked.text(btDateBegin) > asked.text(btDateEnd)) {
        Inform(QStringLiteral("开始日期不能大于结束日期！"));
        return false;
    }
    Conditions = asked;
    // The supplier picked in the box goes into both slots, keeping btBtype in step with btStype;
    // it must be set before Query runs.
    Conditions.set(btBtype, Conditions.text(btStype));
    return Query() >= 0;
}

int TfrmAdviseMain::OpenQuery(controls::TParams* outputs)
{
    // The base class fetches the rows first; on a negative code or without an open record set
    // there is nothing to extend, and the code is passed on as it is.
    const int code = TfrmQueryWindow::OpenQuery(outputs);
    if (code < 0 || !cdsGetRecordSet.active())
        return code;
    // The rows with their confirmed quantity and amount (none yet); a stock below 0 counts 0.
    const DataPacket& rows = cdsGetRecordSet.data();
    QList<FieldInfo> fields = rows.fields();
    // The new fields go at the end, so the indexes of the procedure's own fields stay valid; the
    // two empty values appended to each row below must match them in number and order.
    fields.append({QStringLiteral("ConfirmedQty"), FieldType::String, 20});
    fields.append({QStringLiteral("ConfirmedTotal"), FieldType::String, 24});
    DataPacket out(fields);
    const int stock = rows.fieldIndex(u"Qty");
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        QVariantList row = rows.row(r);
        // A negative stock would raise the advice, as the stock is subtracted: with safety stock
        // 30, stock -5 and 10 on order it would be 25, with 0 it is 20.
        if (stock >= 0 && quantityOf(row.at(stock)) < 0)
            row[stock] = QVariant::fromValue(Decimal(0, Decimal::kQuantityScale));
        row += {QString(), QString()};
        out.appendRow(row);
    }
    // Replaces the data that rows was read from, so this has to come after the loop.
    cdsGetRecordSet.open(std::move(out));
    return code;
}

void TfrmAdviseMain::AfterQuery()
{
    // The day count is read back from the btLMode slot, which the description presets to 0.
    LabelDayNum->setText(QStringLiteral("天    数 ") + QString::number(Conditions.integer(btLMode)) + QStringLiteral(" 天 "));
}

void TfrmAdviseMain::RowDoubleClicked()
{
    const int row = GrdMain->GetCurrentRow();
    if (Cell(kGoodsIdKind, row).trimmed().isEmpty())
        return;
    // An invalid value means the entry was cancelled and the row stays as it is; a valid but empty
    // text clears the confirmation.
    const QVariant typed = askConfirmed(Cell(kConfirmedKind, row));
    if (typed.isValid())
        SetConfirmed(row, typed.toString());
}

void TfrmAdviseMain::SetConfirmed(int row, const QString& text)
{
    if (Cell(kGoodsIdKind, row).trimmed().isEmpty())
        return;
    // A temporary line lets the grid follow the same rules as confirmQuantity; only the price is
    // needed for that. Both cells are then written together, so the amount never lags behind the
    // quantity.
    SupplierDraftLine line;
    line.price = Cell(kPriceKind, row).toDouble();
    confirmQuantity(line, text);
    GrdMain->SetCell(kConfirmedKind, row, line.confirmed);
    GrdMain->SetCell(kAmountKind, row, line.amount);
}

void TfrmAdviseMain::btnEditClick()
{
    const int row = GrdMain->GetCurrentRow();
    if (Cell(kGoodsIdKind, row).trimmed().isEmpty())
        return;
    QString id, name;
    if (!pickSupplier(id, name))
        return;
    // The name is only what the grid displays. The drafts are grouped by the id, so the two cells
    // must change together or a row would go to a supplier other than the one shown.
    GrdMain->SetCell(kSupplierNameKind, row, name);
    GrdMain->SetCell(kSupplierIdKind, row, id.trimmed());
}

int TfrmAdviseMain::CreateAdviceDrafts()
{
    // Grid rows count from 1. Rows without a goods id are passed over; those lacking a supplier or
    // quantity are kept, as makeSupplierDrafts sorts them out. The amount is not copied, because
    // fillSupplierDraft computes the totals itself.
    QList<SupplierDraftLine> lines;
    for (int r = 1; r <= GrdMain->Model().DataRowCount(); ++r) {
        if (Cell(kGoodsIdKind, r).trimmed().isEmpty())
            continue;
        SupplierDraftLine l;
        l.supplier = Cell(kSupplierIdKind, r).trimmed();
        l.goods = Cell(kGoodsIdKind, r).trimmed();
        l.price = Cell(kPriceKind, r).toDouble();
        l.confirmed = Cell(kConfirmedKind, r).trimmed();
        lines.append(l);
    }
    // The warehouse chosen for the drafts is put into the btKtype condition during the run. The
    // former value is restored afterwards, also when the run stops with -1, so that a later query
    // is not narrowed to the drafts' warehouse.
    const QVariant remembered = Conditions.value(btKtype);
    const SupplierDraftQuestions ask{[this] {
                                         const QString store = askStore();
                                         if (!store.isEmpty())
                                             Conditions.set(btKtype, store);
                                         return store;
                                     },
                                     askDraftKind, confirm, [](const QString& text) { Inform(text); }};
    const int saved = makeSupplierDrafts(m_dm, lines, ask, QStringLiteral("进货建议表生成的进货单草稿"),
                                         QStringLiteral("进货建议表生成的进货订单草稿"));
    Conditions.set(btKtype, remembered);
    return saved;
}

void ShowPurchaseAdvice(client::TdmClient& dm)
{
    // The conditions are asked and the query run before the window is shown. It is still unshown
    // when AskConditions returns false, on a cancel, a refused range or a failed query, and is
    // deleted here.
    auto* window = new TfrmAdviseMain(dm);
    if (!window->AskConditions()) {
        delete window;
        return;
    }
    forms::ShowMdiChild(window);
    window->EndSetup();
}

} // namespace ledra::inventory
