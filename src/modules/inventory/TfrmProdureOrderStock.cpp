/*
 * Compares stock with sales orders for assembled goods in an upper grid and breaks the current row
 * down into its template's components in a lower one. Selecting a cell or finishing a query runs
 * FillComponents, which reads the components, computes them with m_formula and shows them.
 * m_components is the shared state: the lower grid mirrors it line by line, edits change both, and
 * GenerateDrafts builds the supplier drafts from it. Grid rows count from 1, the list from 0.
 */
#include "modules/inventory/TfrmProdureOrderStock.h"

#include "common/format/NumberFormat.h"
#include "common/numeric/Decimal.h"
#include "common/routines/NumberParsers.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/TfrmDialogParent.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/inventory/QuantityFormula.h"
#include "modules/inventory/StockDrills.h"
#include "modules/inventory/TfrmQryOrderStock.h"
#include "session/AreaContext.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QBoxLayout>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

// Column kinds of the upper grid. 331 and 332 are the two quantities whose difference is the
// computed one, and 178 is the bound but hidden template id that leads to the components.
constexpr int kCodeKind = 1, kStockKind = 331, kSalesOrderedKind = 332, kTemplateIdKind = 178;
constexpr int kLastPriceKind = 374, kAmountKind = 385;
constexpr int kDraftKindTitle = 1367;

forms::QueryDescription templateOrderDescription(const QString& operatorId)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmProdureOrderStock");
    d.functionCaption = QStringLiteral("模板订单统计");
    d.title = QStringLiteral("模板订单统计");
    d.procedure = QStringLiteral("Suc_BB_MbDDtj");
    d.presets = {{btCMode, QStringLiteral("B")}, {btOperator, operatorId}};
    d.columns.bindings = {QStringLiteral("单内编;SCODE"),  QStringLiteral("商品编号;Acode"),  QStringLiteral("商品全名;pname"),
                          QStringLiteral("数量1;QTY"),     QStringLiteral("数量2;XExistQty"), QStringLiteral("ID号;dataid"),
                          QStringLiteral("字符串2;mname"), QStringLiteral("字符串7;ID")};
    // Calculated for display from the two quantities; currentComputedQty takes the same difference
    // again for the components, so both have to change together.
    d.columns.computed = {QStringLiteral("数量3;数量1-数量2")};
    d.columns.shown = {QStringLiteral("行号;FIX"),
                       QStringLiteral("商品编号;组装商品编号"),
                       QStringLiteral("商品全名;组装商品全名"),
                       QStringLiteral("数量1;账面库存数量"),
                       QStringLiteral("数量2;销售订货数量"),
                       QStringLiteral("数量3;计算数量")};
    d.columns.totals = false;
    return d;
}

forms::TCondition templateOrderConditions()
{
    return pickAndDatesConditions(btPtype, TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect, 1230);
}

// The lower grid's quantity fields are Decimal, while the components hold doubles, so values are
// converted at the common quantity scale.
QVariant quantity(double v)
{
    return QVariant::fromValue(Decimal::fromDouble(v, Decimal::kQuantityScale));
}

} // namespace

// Builds both grids, the commands and the question functions, without querying; the caller runs
// Query afterwards.
TfrmProdureOrderStock::TfrmProdureOrderStock(client::TdmClient& dm, const forms::TConditions& conditions, QWidget* parent)
    : TfrmQueryWindow(dm, templateOrderDescription(dm.login().LoginOperatorId), parent)
    , m_dm(dm)
    , m_formula(templateStartFormula())
{
    // Only goods and dates are taken over from the condition box; the other slots keep what the
    // description preset.
    for (int kind : {int(btPtype), int(btDateBegin), int(btDateEnd)})
        Conditions.set(kind, conditions.value(kind));
    // A blank goods condition is sent as 00000. AskConditions repeats this, since the box can
    // leave it blank again.
    if (Conditions.text(btPtype).trimmed().isEmpty())
        Conditions.set(btPtype, QStringLiteral("00000"));
    Down_GenGrid = new TGeneralGrid(pnlEntry);
    Down_GenGrid->setObjectName(QStringLiteral("Down_GenGrid"));
    if (auto* layout = qobject_cast<QBoxLayout*>(pnlEntry->layout()))
        layout->addWidget(Down_GenGrid, 1);

    AddCommand(QStringLiteral("btnQCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    AddCommand(QStringLiteral("btnCalField"), dm.GetLibString(1279), gbtCustom01, [this] { btnCalFieldClick(); });
    AddCommand(QStringLiteral("GBitbtn3"), dm.GetLibString(1084), gbtToDraft, [this] { GenerateDrafts(); });
    AddCommand(QStringLiteral("GBitbtn2"), QStringLiteral("修改"), gbtEdit, [this] { btnModifySupplierClick(); });
    AddCommand(QStringLiteral("btnprint"), QStringLiteral("打印"), gbtPrint, [this] { TemplatePrint(description().title); });
    AddCommand(QStringLiteral("btnexit"), QStringLiteral("关闭"), gbtExit, [this] { close(); });

    // A move in the upper grid rebuilds m_components, so quantities confirmed and suppliers picked
    // by hand last only until then.
    connect(GrdMain, &TGeneralGrid::OnSelectCell, this, [this](int, int) { FillComponents(); });
    connect(Down_GenGrid, &TYtxGrid::OnDblClick, this, [this] {
        // Rows outside the list are ignored, then row 2 is read as component 1. An invalid answer
        // leaves the line as it was.
        const int row = Down_GenGrid->GetCurrentRow();
        if (row < 1 || row > m_components.size())
            return;
        const QVariant typed = askConfirmed(m_components.at(row - 1).confirmed);
        if (typed.isValid())
            SetConfirmed(row, typed.toString());
    });

    // The questions are kept in members, so the methods below do not depend on a particular
    // dialog.
    editExpression = [this](const QStringList& items, QString& formula) { return EditExpression(m_dm, items, formula, this); };
    const DraftPickers pickers = draftPickers(dm, this);
    askStore = pickers.store;
    askDraftKind = pickers.kind;
    pickSupplier = pickers.supplier;
    askConfirmed = pickers.confirmed;
    confirm = [](const QString& question) { return Confirmed(question); };
}

void TfrmProdureOrderStock::AfterQuery()
{
    FillComponents();
}

// Stock less sales orders, for example 10 - 25 = -15. A negative result is a shortage and brings
// up the required quantity column in showComponents.
double TfrmProdureOrderStock::currentComputedQty() const
{
    return StrToFloat4B(CurrentCell(kStockKind)) - StrToFloat4B(CurrentCell(kSalesOrderedKind));
}

void TfrmProdureOrderStock::FillComponents()
{
    // Cleared before the checks, so that a row without template id or code empties the lower grid
    // and does not leave the previous row's components standing.
    m_components.clear();
    const QString templateId = CurrentCell(kTemplateIdKind).trimmed();
    if (templateId.isEmpty() || CurrentCell(kCodeKind).trimmed().isEmpty()) {
        showComponents(0);
        return;
    }
    const double computed = currentComputedQty();
    client::ClientDataSet set(QStringLiteral("cdsComponents"));
    // P asks for the components, where the upper query uses B. The template id goes into @szscid,
    // and the dates are those of the upper query.
    const int code = m_dm.OpenProcData(QStringLiteral("Suc_BB_MbDDtj;1"),
                                       {QStringLiteral("@cMode"), QStringLiteral("@szscid"), QStringLiteral("@szBeginDate"),
                                        QStringLiteral("@szEndDate"), QStringLiteral("@Oper_ID")},
                                       {QStringLiteral("P"), templateId, Conditions.text(btDateBegin), Conditions.text(btDateEnd),
                                        m_dm.login().LoginOperatorId},
                                       set);
    // If the read fails, the list stays empty and the code below shows an empty grid without a
    // message.
    if (code >= 0 && set.active()) {
        const DataPacket& rows = set.data();
        for (qsizetype r = 0; r < rows.rowCount(); ++r) {
            auto v = [&](const char16_t* field) { return rows.value(r, rows.fieldIndex(field)); };
            TemplateComponent c;
            c.supplierName = v(u"BName").toString();
            c.supplier = v(u"dcid").toString().trimmed();
            c.goods = v(u"scid").toString().trimmed();
            c.code = v(u"Acode").toString();
            c.name = v(u"wh_mc").toString();
            c.price = quantityOf(v(u"zjPrice"));
            c.perUnit = quantityOf(v(u"PQTY"));
            c.stock = quantityOf(v(u"QTY"));
            c.purchaseOrdered = quantityOf(v(u"JExistQty"));
            c.salesOrdered = quantityOf(v(u"XExistQty"));
            m_components.append(c);
        }
    }
    // The loop above stores only what the procedure returned. This call works on the list with the
    // current formula, so it has to come before the showing.
    computeComponents(m_components, computed, m_formula);
    showComponents(computed);
}

// Sets up the columns anew on each call, because they depend on the sign of the computed quantity,
// then loads the list as a data set.
void TfrmProdureOrderStock::showComponents(double computedQty)
{
    auto& model = Down_GenGrid->Model();
    model.FieldListNameVs() = {QStringLiteral("供应商全名;BName"), QStringLiteral("单位ID;dcid"),      QStringLiteral("商品ID;scid"),
                               QStringLiteral("商品编号;Acode"),   QStringLiteral("商品全名;wh_mc"),   QStringLiteral("最近进价;zjPrice"),
                               QStringLiteral("数量4;PQTY"),       QStringLiteral("数量5;QTY"),        QStringLiteral("数量6;JExistQty"),
                               QStringLiteral("数量7;XExistQty"),  QStringLiteral("数量8;AvailQty"),   QStringLiteral("数量10;NeedQty"),
                               QStringLiteral("数量9;LeftQty"),    QStringLiteral("到货数量;ConfQty"), QStringLiteral("金额;Total")};
    QStringList shown{QStringLiteral("行号;FIX"),
                      QStringLiteral("供应商全名"),
                      QStringLiteral("商品编号;配套商品编号"),
                      QStringLiteral("商品全名;配套商品全名"),
                      QStringLiteral("最近进价"),
                      QStringLiteral("数量4;配套数量"),
                      QStringLiteral("数量5;账面库存数量"),
                      QStringLiteral("数量6;进货订货数量"),
                      QStringLiteral("数量7;销售订货数量"),
                      QStringLiteral("数量8;可用数量")};
    // Shown only for a shortage: -15 adds the column, 0 or 15 leaves it out. NeedQty is in the
    // data either way.
    if (computedQty < 0)
        shown.append(QStringLiteral("数量10;模板所需数量"));
    shown += {QStringLiteral("数量9;剩余数量"), QStringLiteral("到货数量;确认数量"), QStringLiteral("金额")};
    Down_GenGrid->FieldListAll() = shown;
    auto text = [](const char* name, int size) { return FieldInfo{QString::fromLatin1(name), FieldType::String, size}; };
    auto qty = [](const char* name) { return FieldInfo{QString::fromLatin1(name), FieldType::Decimal, 0, 18, Decimal::kQuantityScale}; };
    // The fields have to stand in the same order as the values in appendRow below. Confirmed
    // quantity and amount are text fields, since the components hold them as text.
    DataPacket out({text("BName", 66), text("dcid", 25), text("scid", 50), text("Acode", 50), text("wh_mc", 66), qty("zjPrice"),
                    qty("PQTY"), qty("QTY"), qty("JExistQty"), qty("XExistQty"), qty("AvailQty"), qty("NeedQty"), qty("LeftQty"),
                    text("ConfQty", 20), text("Total", 24)});
    for (const TemplateComponent& c : m_components)
        out.appendRow({c.supplierName, c.supplier, c.goods, c.code, c.name, quantity(c.price), quantity(c.perUnit), quantity(c.stock),
                       quantity(c.purchaseOrdered), quantity(c.salesOrdered), quantity(c.available), quantity(c.required),
                       quantity(c.remaining), c.confirmed, c.amount});
    Down_GenGrid->ApplyFieldList();
    // Masks from an earlier call are dropped before the right is checked again. Without right 1519
    // the last purchase price and the amount are masked, and this is done before the rows are
    // loaded.
    model.ClearMaskedKinds();
    if (!m_dm.HasRight(1519))
        model.MaskKinds({kLastPriceKind, kAmountKind});
    Down_GenGrid->LoadFromDataSet(out);
}

// Changes the component first and then copies its confirmed quantity and amount into the two
// cells, so the grid shows what confirmQuantity stored and not the raw text. The other lines are
// not reloaded.
void TfrmProdureOrderStock::SetConfirmed(int row, const QString& text)
{
    if (row < 1 || row > m_components.size())
        return;
    TemplateComponent& c = m_components[row - 1];
    confirmQuantity(c, text);
    Down_GenGrid->SetCell(329, row, c.confirmed);
    Down_GenGrid->SetCell(kAmountKind, row, c.amount);
}

// False means the box was cancelled, and the present result stays.
bool TfrmProdureOrderStock::AskConditions()
{
    if (!forms::ShowCondBox(m_dm, Conditions, templateOrderConditions(), UnitType))
        return false;
    if (Conditions.text(btPtype).trimmed().isEmpty())
        Conditions.set(btPtype, QStringLiteral("00000"));
    Query();
    return true;
}

void TfrmProdureOrderStock::btnCalFieldClick()
{
    // The editor works on a copy, so cancelling keeps the formula in use. The items offered come
    // from the start formula, whatever the current one contains. The new query ends in AfterQuery,
    // which computes the components again.
    QString formula = m_formula;
    if (!editExpression(formulaItems(templateStartFormula()), formula))
        return;
    m_formula = formula;
    Query();
}

// Gives one component another supplier. A line without goods is refused.
void TfrmProdureOrderStock::btnModifySupplierClick()
{
    const int row = Down_GenGrid->GetCurrentRow();
    if (row < 1 || row > m_components.size() || m_components.at(row - 1).goods.isEmpty())
        return;
    QString id, name;
    if (!pickSupplier(id, name))
        return;
    // The component is changed along with the cells, because the drafts are made from m_components
    // and not from the grid.
    TemplateComponent& c = m_components[row - 1];
    c.supplier = id.trimmed();
    c.supplierName = name;
    Down_GenGrid->SetCell(31, row, name);
    Down_GenGrid->SetCell(40, row, c.supplier);
}

// Hands the components and the questions to makeSupplierDrafts and returns its result. The lines
// go over as a separate list, so m_components itself stays as it is.
int TfrmProdureOrderStock::GenerateDrafts()
{
    const SupplierDraftQuestions ask{[this] {
                                         const QString store = askStore();
                                         // A chosen store is also kept in the window's conditions;
                                         // an empty answer does not overwrite the earlier one.
                                         if (!store.isEmpty())
                                             Conditions.set(btKtype, store);
                                         return store;
                                     },
                                     askDraftKind, confirm, [](const QString& text) { Inform(text); }};
    return makeSupplierDrafts(m_dm, QList<SupplierDraftLine>(m_components.begin(), m_components.end()), ask, templateDraftSummary(34),
                              templateDraftSummary(150));
}

// The conditions are asked before the window exists, so cancelling opens nothing.
void OpenProdureOrderStockQuery(client::TdmClient& dm)
{
    forms::TConditions conditions;
    if (!forms::ShowCondBox(dm, conditions, templateOrderConditions(), forms::TUnitType::utJxc))
        return;
    auto* window = new TfrmProdureOrderStock(dm, conditions);
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
}

} // namespace ledra::inventory
