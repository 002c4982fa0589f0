/*
 * Shows the fee items of a bill type in a grid and lets the user add, change, delete or choose
 * one. An item travels between the grid, the edit dialog and the caller through the Conditions
 * slots btCustom01 to btCustom04: toSlots writes them and itemOfSlots reads them back. The server
 * work is done by m_items, and the grid is listed again after a change that succeeded.
 * SelectFeeItem must copy the caller's conditions in and call reload before it runs the dialog.
 */
#include "modules/basedata/TfrmSelectFeeItem.h"

#include "session/TdmClient.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "session/messages/Messages.h"
#include "modules/basedata/WindowTexts.h"

#include <QtWidgets/QHBoxLayout>

namespace ledra::basedata {

using namespace ledra::controls;

namespace {

constexpr int kEditTitleMessage = 2272;
constexpr int kPickerTitleMessage = 2275;
constexpr int kCodeText = 2805;
constexpr int kNameText = 2806;
constexpr int kTaxText = 2943;

// The edit dialog: code and name required, the tax box.
forms::TCondition editSet(client::TdmClient& dm)
{
    using forms::TCondControl;
    using forms::TCondDataType;
    forms::TCondition set;
    set.Title = serverMessageOr(dm, kEditTitleMessage, u"费用项目");
    set.ImageIndex = 1;
    auto item = [](TBasicType slot, TCondControl control, int caption, bool required) {
        forms::TConditionItem i;
        i.BasicType = slot;
        i.ControlType = control;
        i.DataType = TCondDataType::dtString;
        i.CustomCaptionNo = caption;
        i.Required = required;
        return i;
    };
    // The slots must stay in step with toSlots and itemOfSlots: 01 code, 02 name, 03 tax. The id
    // in slot 04 is not offered for editing.
    set.Items = {item(btCustom01, TCondControl::PlainEdit, kCodeText, true), item(btCustom02, TCondControl::PlainEdit, kNameText, true),
                 item(btCustom03, TCondControl::CheckBox, kTaxText, false)};
    return set;
}

TGBitbtn* listButton(QWidget* owner, const char* name, const QString& caption)
{
    auto* b = new TGBitbtn(owner);
    b->setObjectName(QLatin1StringView(name));
    b->SetBtntype(gbtNone);
    b->ShowCustomCaption = true;
    b->CustomCaptionNo = 0;
    b->setText(caption);
    // An auto-default button in a dialog can be pressed by Enter; these three must not start an
    // edit that way.
    b->setAutoDefault(false);
    return b;
}

bool slotIsTrue(const QVariant& v)
{
    const QString t = v.toString().trimmed();
    // toBool settles numbers and booleans, 1 giving true and 0 false; the comparisons also accept
    // the texts 1, T and true in either case.
    return v.toBool() || t == u"1" || t.compare(u"T", Qt::CaseInsensitive) == 0 || t.compare(u"true", Qt::CaseInsensitive) == 0;
}

} // namespace

// The first list pairs a grid column with its caption, the second pairs the same column name with
// a data field, so 字符串1 shows acode. ID号 stands just in the second list, yet currentItem reads the
// item's id from it.
TfrmSelectFeeItem::TfrmSelectFeeItem(client::TdmClient& dm, int billType, QWidget* parent)
    : TfrmRowPicker(dm, serverMessageOr(dm, kPickerTitleMessage, u"选择费用项目"),
                    {QStringLiteral("行号;FIX"), QStringLiteral("字符串1;") + libTextOr(dm, kCodeText, u"费用编号"),
                     QStringLiteral("字符串2;") + libTextOr(dm, kNameText, u"费用名称"),
                     QStringLiteral("是否;") + libTextOr(dm, kTaxText, u"是否含税")},
                    {QStringLiteral("ID号;dataid"), QStringLiteral("字符串1;acode"), QStringLiteral("字符串2;wh_mc"),
                     QStringLiteral("是否;isTax")},
                    parent)
    , m_items(services(), billType)
{
    setObjectName(QStringLiteral("frmSelectFeeItem"));
    btnAdd = listButton(pnlBottom, "btnAdd", QStringLiteral("新增"));
    btnModify = listButton(pnlBottom, "btnModify", QStringLiteral("修改"));
    btnDelete = listButton(pnlBottom, "btnDelete", QStringLiteral("删除"));
    if (auto* bottom = qobject_cast<QHBoxLayout*>(pnlBottom->layout())) {
        // Positions 0 to 2 put the three buttons in front of what the base class has already laid
        // out.
        bottom->insertWidget(0, btnAdd);
        bottom->insertWidget(1, btnModify);
        bottom->insertWidget(2, btnDelete);
    }
    connect(btnAdd, &QAbstractButton::clicked, this, &TfrmSelectFeeItem::addClicked);
    connect(btnModify, &QAbstractButton::clicked, this, &TfrmSelectFeeItem::modifyClicked);
    connect(btnDelete, &QAbstractButton::clicked, this, &TfrmSelectFeeItem::deleteClicked);
    askItem = [this](forms::TConditions& conditions) {
        return forms::ShowCondBox(services().dataModule(), conditions, editSet(services().dataModule()), UnitType);
    };
    // Choosing a row fills the slots, from which SelectFeeItem hands the item to its caller.
    onChoose = [this](int) { toSlots(currentItem()); };
}

void TfrmSelectFeeItem::reload()
{
    client::ClientDataSet rows;
    m_items.list(rows);
    showRows(rows.data());
}

FeeItem TfrmSelectFeeItem::currentItem() const
{
    const int row = MainGrid->GetCurrentRow();
    // Grid rows count from 1. Row 0 or a row past the end gives an empty item, whose id 0 makes
    // change and delete do nothing.
    if (row < 1 || row > rowCount())
        return {};
    return {cell(QStringLiteral("ID号"), row).toLongLong(), cell(QStringLiteral("字符串1"), row), cell(QStringLiteral("字符串2"), row),
            cell(QStringLiteral("是否"), row) == u"T"};
}

void TfrmSelectFeeItem::toSlots(const FeeItem& item)
{
    Conditions.set(btCustom01, item.code);
    Conditions.set(btCustom02, item.name);
    Conditions.set(btCustom03, item.taxable ? 1 : 0);
    Conditions.set(btCustom04, item.id);
}

FeeItem TfrmSelectFeeItem::itemOfSlots() const
{
    return {Conditions.value(btCustom04).toLongLong(), Conditions.text(btCustom01).trimmed(), Conditions.text(btCustom02).trimmed(),
            slotIsTrue(Conditions.value(btCustom03))};
}

void TfrmSelectFeeItem::addClicked()
{
    // Conditions keeps its values between calls, so an item edited or chosen before would show up
    // here. A new item starts blank, taxable and with id 0.
    Conditions.set(btCustom01, QString());
    Conditions.set(btCustom02, QString());
    Conditions.set(btCustom03, 1);
    Conditions.set(btCustom04, 0);
    if (!askItem(Conditions))
        return;
    if (m_items.add(itemOfSlots()))
        reload();
}

void TfrmSelectFeeItem::modifyClicked()
{
    const FeeItem current = currentItem();
    if (current.id == 0)
        return;
    toSlots(current);
    // mayChange is asked first, so the edit dialog does not open for an item that may not be
    // changed.
    if (!m_items.mayChange(current) || !askItem(Conditions))
        return;
    FeeItem changed = itemOfSlots();
    // The id comes from the grid row and not from slot 04, so the change goes to the item picked
    // whatever the dialog did to the slots.
    changed.id = current.id;
    if (m_items.change(changed))
        reload();
}

void TfrmSelectFeeItem::deleteClicked()
{
    const FeeItem current = currentItem();
    if (current.id == 0)
        return;
    // A deleted item cannot be brought back: ask first.
    if (forms::ShowMsg(QStringLiteral("确定要删除费用项目[%1]吗？").arg(current.name), QStringLiteral("提示信息"),
                       forms::TMsgKind::mkConfirmation, forms::TMsgButton::mbtYes | forms::TMsgButton::mbtNo)
        != forms::mrYes)
        return;
    toSlots(current);
    if (m_items.remove(current))
        reload();
}

bool SelectFeeItem(client::TdmClient& dm, forms::TConditions& conditions, QWidget* parent)
{
    TfrmSelectFeeItem form(dm, conditions.integer(btVchType), parent);
    // The form works on a copy: after a cancel the caller's conditions are untouched, even if
    // items were added or changed meanwhile.
    form.Conditions = conditions;
    form.reload();
    if (form.exec() != QDialog::Accepted)
        return false;
    conditions = form.Conditions;
    return true;
}

} // namespace ledra::basedata
