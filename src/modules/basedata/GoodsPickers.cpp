/*
 * Shows rows in a modal grid window and hands the chosen one back to the caller. Each picker
 * function builds a TfrmRowPicker on its own stack, fills it through showRows(), sets onChoose
 * where a choice is wanted and then runs exec(). The selection button, a double click and Enter
 * all meet in choose(), which calls onChoose and closes the dialog with Accepted. The onChoose
 * handlers read cells by caption and write to condition slots or to a local variable, so results
 * must be taken before the window goes out of scope. Cost figures and cost-like histories depend
 * on right 1519.
 */
#include "modules/basedata/GoodsPickers.h"

#include "common/data/DataPacket.h"
#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/core/ConditionProcedures.h"
#include "forms/base/core/FrameworkServices.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace ledra::basedata {

using namespace ledra::controls;

namespace {

constexpr int kCostRight = 1519;
constexpr int kHistoryButtonText = 1246;
const QString kRoot = QStringLiteral("00000");

// The preset prices in the order shown: the fourth and fifth wholesale
// prices are columns 5 and 6, column 4 the reference retail price.
const struct {
    const char16_t* caption;
    const char16_t* column;
} kPresetPrices[] = {{u"一级批发价", u"ysprice1"}, {u"二级批发价", u"ysprice2"}, {u"三级批发价", u"ysprice3"},
                     {u"四级批发价", u"ysprice5"}, {u"五级批发价", u"ysprice6"}, {u"参考零售价", u"ysprice4"}};

TGBitbtn* button(QWidget* owner, const QString& name, const QString& caption)
{
    auto* b = new TGBitbtn(owner);
    b->setObjectName(name);
    b->SetBtntype(gbtNone);
    b->ShowCustomCaption = true;
    b->CustomCaptionNo = 0;
    b->setText(caption);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them. With this off, Enter is left to the grid's key handler.
    b->setAutoDefault(false);
    return b;
}

QString numberText(double v)
{
    return RoundTo4Str(v);
}

} // namespace

// For these four types SelectPresetPrice() offers the history button only with right 1519; for
// other types the button shows whatever the rights are.
bool historyPricesAreCost(int billType)
{
    return billType == 6 || billType == 27 || billType == 31 || billType == 34;
}

TfrmRowPicker::TfrmRowPicker(client::TdmClient& dm, const QString& title, const QStringList& visible, const QStringList& fields,
                             QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmSelectPrice"));
    auto* layout = new QVBoxLayout(pnlEntry);
    layout->setContentsMargins(4, 4, 4, 4);
    MainGrid = new TGeneralGrid(pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    layout->addWidget(MainGrid, 1);
    auto* bottom = new QHBoxLayout(pnlBottom);
    chkFilter = new TGCheckBox(pnlBottom);
    chkFilter->setObjectName(QStringLiteral("chkFilter"));
    chkFilter->Binding().ShowCustomCaption = true;
    chkFilter->hide();
    bottom->addWidget(chkFilter);
    bottom->addStretch();
    btnHisPrice = button(pnlBottom, QStringLiteral("btnHisPrice"), services().GetLibString(kHistoryButtonText));
    // The library text may be empty, and the button would then have no caption.
    if (btnHisPrice->text().isEmpty())
        btnHisPrice->setText(QStringLiteral("历史价格"));
    btnHisPrice->hide();
    btnSelected = button(pnlBottom, QStringLiteral("btnSelected"), QStringLiteral("选中"));
    btnCancel = button(pnlBottom, QStringLiteral("btnCancel"), QStringLiteral("取消"));
    for (QWidget* b : {static_cast<QWidget*>(btnHisPrice), static_cast<QWidget*>(btnSelected), static_cast<QWidget*>(btnCancel)})
        bottom->addWidget(b);
    connect(btnSelected, &QAbstractButton::clicked, this, &TfrmRowPicker::choose);
    connect(btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(MainGrid, &TYtxGrid::OnDblClick, this, &TfrmRowPicker::choose);
    // The main Enter key and the keypad's arrive as different key codes, so both are tested.
    connect(MainGrid, &TGeneralGrid::OnKeyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            choose();
    });
    MainGrid->FieldListAll() = visible;
    // Each entry pairs a caption with a data column, as in 单价;price. cell() looks values up by the
    // caption part, so renaming a caption here means renaming it in the onChoose handlers too.
    MainGrid->Model().FieldListNameVs() = fields;
    SetTitle(title);
    resize(520, 320);
}

// May be called again on an open window, as the history list does. Earlier masks are cleared
// first, so the right is judged afresh for each load, and the field list is applied once the data
// and masks are in place.
void TfrmRowPicker::showRows(const DataPacket& rows, std::initializer_list<int> costKinds)
{
    GeneralGridModel& g = MainGrid->Model();
    g.ClearMaskedKinds();
    g.LoadFromDataSet(rows);
    if (costKinds.size() > 0 && !services().HasRight(kCostRight))
        g.MaskKinds(costKinds);
    g.ApplyFieldList();
    // Row 0 is not a data row, so a count of 1 means there is nothing to select.
    if (g.RowCount() > 1)
        g.SetCurrentRow(1);
}

// Counts from row 1 up to the first grid row without a data row behind it. Blank filler rows at
// the end are thereby left out, and choose() uses the result as its upper limit.
int TfrmRowPicker::rowCount() const
{
    const GeneralGridModel& g = MainGrid->Model();
    int rows = 0;
    for (int r = 1; r < g.RowCount() && g.DataRowOf(r) > 0; ++r)
        ++rows;
    return rows;
}

QString TfrmRowPicker::cell(const QString& caption, int row) const
{
    const GeneralGridModel& g = MainGrid->Model();
    return g.GetCell(g.KindOfCaption(caption), row).trimmed();
}

TGBitbtn* TfrmRowPicker::addButton(const QString& name, const QString& caption)
{
    TGBitbtn* b = button(pnlBottom, name, caption);
    // Inserting at the index of btnSelected pushes that button to the right, so several added
    // buttons stand in the order they were added.
    if (auto* bottom = qobject_cast<QBoxLayout*>(pnlBottom->layout()))
        bottom->insertWidget(bottom->indexOf(btnSelected), b);
    return b;
}

// Does nothing when onChoose is empty, when the current row lies outside 1 to rowCount(), or when
// canChoose refuses the row. onChoose runs before accept(), so the caller's values are already
// written when exec() returns.
void TfrmRowPicker::choose()
{
    const int row = MainGrid->GetCurrentRow();
    if (!onChoose || row < 1 || row > rowCount() || (canChoose && !canChoose(row)))
        return;
    onChoose(row);
    accept();
}

// ---- the pickers ----------------------------------------------------------------------------

bool SelectGoodsUnit(client::TdmClient& dm, forms::TConditions& conditions, QWidget* parent)
{
    const QString id = conditions.text(btCustom01).trimmed();
    client::ClientDataSet unit;
    client::StatementValues values;
    // With an empty id the statement is opened without its id value.
    if (!id.isEmpty())
        values.append({QStringLiteral("id"), id});
    if (!dm.OpenSQLData(QStringLiteral("SelectGoodsUnit"), unit, values))
        return false;
    const QString rate = numberText(unit.fieldByName(u"unit_pec1").asFloat());
    // The relation is listed among the fields but not among the visible columns: the operator sees
    // only the unit, while the handler can still read the relation by its caption.
    TfrmRowPicker form(dm, QStringLiteral("选择单位"), {QStringLiteral("行号"), QStringLiteral("单位")},
                       {QStringLiteral("单位;mc"), QStringLiteral("单位关系;unitrate")}, parent);
    // Two rows, the second empty when the product has no auxiliary unit.
    DataPacket rows({{QStringLiteral("mc"), FieldType::String, 10}, {QStringLiteral("unitrate"), FieldType::String, 20}});
    // Both rows carry the same relation, taken from unit_pec1, so slot btCustom03 gets the same
    // text whichever unit is chosen. The row number written to btCustom02 tells them apart: the
    // second row gives 2.
    rows.appendRow({unit.fieldByName(u"unit_mc1").asString().trimmed(), rate});
    rows.appendRow({unit.fieldByName(u"unit_mc2").asString().trimmed(), rate});
    form.showRows(rows);
    form.btnSelected->setText(QStringLiteral("确定"));
    form.onChoose = [&](int row) {
        conditions.set(btCustom01, form.cell(QStringLiteral("单位"), row));
        conditions.set(btCustom02, row);
        conditions.set(btCustom03, form.cell(QStringLiteral("单位关系"), row));
    };
    return form.exec() == QDialog::Accepted;
}

bool SelectPresetPrice(client::TdmClient& dm, double& price, const QString& productId, int billType, QChar mode, const QString& partnerId,
                       QWidget* parent)
{
    Q_UNUSED(mode)
    client::ClientDataSet prices;
    dm.OpenSQLData(QStringLiteral("SelectPresetPrice"), prices, {{QStringLiteral("id"), productId}});
    TfrmRowPicker form(dm, QStringLiteral("请选择预设价格"),
                       {QStringLiteral("行号;FIX"), QStringLiteral("字符串;价格方式"), QStringLiteral("单价")},
                       {QStringLiteral("字符串;name"), QStringLiteral("单价;price")}, parent);
    DataPacket rows({{QStringLiteral("name"), FieldType::String, 20}, {QStringLiteral("price"), FieldType::String, 30}});
    // Six rows appear even when the query returned no record; each price is then the text 0.
    for (const auto& p : kPresetPrices)
        rows.appendRow({QString::fromUtf16(p.caption),
                        prices.recordCount() > 0 ? numberText(prices.fieldByName(QStringView(p.column)).asFloat()) : QStringLiteral("0")});
    form.showRows(rows);
    // The window stays usable without the right: just the way to the history is closed, and the
    // preset prices are still offered.
    const bool costHidden = historyPricesAreCost(billType) && !dm.HasRight(kCostRight);
    form.btnHisPrice->setVisible(!costHidden);
    QObject::connect(form.btnHisPrice, &QAbstractButton::clicked, &form, [&] {
        if (!costHidden)
            ShowHistoryPrice(dm, billType, productId, partnerId, &form);
    });
    // The handler fills a local first, so the caller's price keeps its old value when the window
    // is cancelled.
    double chosen = 0;
    form.onChoose = [&](int row) { chosen = StrToFloat6(form.cell(QStringLiteral("单价"), row)); };
    if (form.exec() != QDialog::Accepted)
        return false;
    price = chosen;
    return true;
}

bool SelectBatchPrice(client::TdmClient& dm, forms::TConditions& conditions, QChar mode, QWidget* parent)
{
    client::ClientDataSet batches;
    dm.OpenSQLData(QStringLiteral("SelectBatchPrice"), batches,
                   {{QStringLiteral("goods"), conditions.text(btPtype).trimmed()},
                    {QStringLiteral("store"), conditions.text(btKtype).trimmed()}});
    TfrmRowPicker form(dm, mode == u'S' ? QStringLiteral("请为商品选择一种价格") : QStringLiteral("批次详情"),
                       {QStringLiteral("行号;FIX"), QStringLiteral("数量"), QStringLiteral("成本单价"), QStringLiteral("成本金额"),
                        QStringLiteral("到期日期"), QStringLiteral("批号")},
                       {QStringLiteral("数量;qty"), QStringLiteral("成本单价;price"), QStringLiteral("成本金额;total"),
                        QStringLiteral("到期日期;KC_SC_RQ"), QStringLiteral("批号;KC_SP_BH")},
                       parent);
    // The two numbers are the grid kinds to mask when the operator lacks right 1519.
    form.showRows(batches.data(), {364, 391});
    // In mode G onChoose stays empty, so a double click or Enter has no effect either. The
    // condition slots are left as they were and the function does not report a choice.
    if (mode == u'G') {
        form.btnSelected->hide();
    } else {
        form.onChoose = [&](int row) {
            conditions.set(btPrice, form.cell(QStringLiteral("成本单价"), row));
            conditions.set(btCustom01, row);
            conditions.set(btBlockNo, form.cell(QStringLiteral("批号"), row));
            conditions.set(btProDate, form.cell(QStringLiteral("到期日期"), row));
        };
    }
    return form.exec() == QDialog::Accepted;
}

void ShowHistoryPrice(client::TdmClient& dm, int billType, const QString& productId, const QString& partnerId, QWidget* parent)
{
    // Works on the conditions of its own window, so clearing them in reload does not touch those
    // of the caller. With the selection button hidden and no onChoose set, rows can only be read.
    TfrmRowPicker form(dm, QStringLiteral("历史价格"),
                       {QStringLiteral("行号;FIX"), QStringLiteral("日期"), QStringLiteral("摘要"), QStringLiteral("单价"),
                        QStringLiteral("单位全名")},
                       {QStringLiteral("日期;DATE"), QStringLiteral("摘要;ZY"), QStringLiteral("单价;agiPRICE"),
                        QStringLiteral("单位全名;Bwh_mc"), QStringLiteral("ID号;dataid"), QStringLiteral("单内编;dCODE")},
                       parent);
    form.setObjectName(QStringLiteral("frmHistoryPrice"));
    form.btnSelected->hide();
    form.btnCancel->setText(QStringLiteral("关闭"));
    form.chkFilter->setText(QStringLiteral("显示所有往来单位的历史价格"));
    form.chkFilter->show();
    QString filter = partnerId;
    QString saved = partnerId;
    // Runs once before the window opens and again after each click on the check box. All slots are
    // emptied first so that nothing from the previous query stays behind. A negative result leaves
    // the rows already in the grid unchanged.
    auto reload = [&] {
        form.Conditions.setAllNull();
        form.Conditions.set(btVchType, billType);
        form.Conditions.set(btPtype, productId);
        form.Conditions.set(btBtype, filter);
        if (forms::runConditionQuery(form.services(), QStringLiteral("Suc_HQ_hisprice1"), form.Conditions, form.cdsGetRecordSet,
                                     forms::RefusalStyle::Dialog)
            >= 0)
            form.showRows(form.cdsGetRecordSet.data());
    };
    // Each click switches between the bill's partner and all partners.
    QObject::connect(form.chkFilter, &QAbstractButton::clicked, &form, [&] {
        // The direction follows the filter in force, not the state of the check box. Opened for
        // partner 00012, the first click saves that id and queries 00000, and the second brings
        // 00012 back. Opened with 00000, both values are the same and clicks just query again.
        if (filter != kRoot) {
            saved = filter;
            filter = kRoot;
        } else {
            filter = saved;
        }
        reload();
    });
    reload();
    form.exec();
}

} // namespace ledra::basedata
