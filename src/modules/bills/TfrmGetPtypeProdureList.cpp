/*
 * Shows production templates in a row picker and returns the chosen one with the quantity to
 * assemble or split. SelectProdureTemplate asks for the conditions first, loads the rows with
 * reload and then runs the dialog. Choosing a row goes through the canChoose hook to take, which
 * checks the row and fills m_choice. The query button asks for the conditions again before
 * reloading, while the refresh button reloads with those already set.
 */
#include "modules/bills/TfrmGetPtypeProdureList.h"

#include "common/format/NumberRead.h"
#include "common/misc/BasicTypes.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtGui/QIntValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace ledra::bills {

// The first list names the shown columns, the second binds fields to result columns. 单内编, 商品ID and
// 整数1 are bound but not shown; take reads them from the row.
TfrmGetPtypeProdureList::TfrmGetPtypeProdureList(client::TdmClient& dm, QWidget* parent)
    : TfrmRowPicker(dm, QStringLiteral("生产模板选择列表"),
                    {QStringLiteral("行号;FIX"), QStringLiteral("字符串1;模板编号"), QStringLiteral("字符串2;模板名称"),
                     QStringLiteral("商品编号"), QStringLiteral("商品全名"), QStringLiteral("摘要")},
                    {QStringLiteral("单内编;PrID"), QStringLiteral("字符串1;praCode"), QStringLiteral("字符串2;prwh_mc"),
                     QStringLiteral("摘要;prBZ"), QStringLiteral("商品编号;ptACode"), QStringLiteral("商品全名;ptwh_mc"),
                     QStringLiteral("商品ID;prscID"), QStringLiteral("整数1;prtype")},
                    parent)
{
    setObjectName(QStringLiteral("frmGetPtypeProdureList"));
    Conditions.setAllNull();
    // Without a box layout on the title panel edtNewQty stays null, and take then falls back to a
    // quantity of 1.
    if (auto* title = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        title->addWidget(new QLabel(QStringLiteral("组装/拆分数量"), pnlTitle));
        edtNewQty = new QLineEdit(QStringLiteral("1"), pnlTitle);
        edtNewQty->setObjectName(QStringLiteral("edtNewQty"));
        // Limits typing to whole numbers; the upper bound of nine digits still fits an int.
        edtNewQty->setValidator(new QIntValidator(1, 999999999, edtNewQty));
        title->addWidget(edtNewQty);
    }
    btnCancel->setText(QStringLiteral("关闭"));
    btnQueryCond = addButton(QStringLiteral("btnQueryCond"), QStringLiteral("查询条件"));
    btnRefresh = addButton(QStringLiteral("btnRefresh"), QStringLiteral("刷新"));
    connect(btnQueryCond, &QAbstractButton::clicked, this, [this] {
        // Cancelling the condition box leaves the listed rows as they are.
        if (forms::ShowCondBox(services().dataModule(), Conditions, productionTemplateConditionSet(), forms::TUnitType::utJxc))
            reload();
    });
    connect(btnRefresh, &QAbstractButton::clicked, this, [this] { reload(); });
    // take both tests the row and records the choice, which is why onChoose below has nothing left
    // to do.
    canChoose = [this](int row) { return take(row); };
    onChoose = [](int) {};
}

int TfrmGetPtypeProdureList::reload()
{
    client::ClientDataSet rows(QStringLiteral("cdsTemplates"));
    // Names and values pair up by position: btCustom01 goes to @zdy1, btCustom02 to @zdy2, btPtype
    // to @szscID and btComment to @szBZ.
    const int code = services().dataModule().OpenProcData(QStringLiteral("Suc_HQ_scmb_lb"),
                                                          {QStringLiteral("@lMode"), QStringLiteral("@zdy1"), QStringLiteral("@zdy2"),
                                                           QStringLiteral("@szscID"), QStringLiteral("@szBZ"), QStringLiteral("@zdy3")},
                                                          {0, Conditions.text(btCustom01), Conditions.text(btCustom02),
                                                           Conditions.text(btPtype), Conditions.text(btComment), 0},
                                                          rows);
    // On a negative code the rows shown before stay in the grid.
    if (code < 0)
        return code;
    showRows(rows.data());
    return code;
}

// A row with a template id and a valid kind becomes the choice.
bool TfrmGetPtypeProdureList::take(int row)
{
    bool ok = false;
    const int id = cell(QStringLiteral("单内编"), row).toInt(&ok);
    // Blank or non-numeric text clears ok, and ids of 0 or less are refused too, all without a
    // message.
    if (!ok || id <= 0)
        return false;
    // Text that is no number converts to 0 and so falls under the invalid kinds below.
    const int kind = cell(QStringLiteral("整数1"), row).trimmed().toInt();
    // The template editor stores kinds 1 (assembly) and 2 (split) only.
    if (kind != 1 && kind != 2) {
        forms::ShowMsg(QStringLiteral("模板数据有误，不能生成为组装/拆分单。"), QString(), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
        return false;
    }
    // Filled only after both checks, so a refused row leaves an earlier choice unchanged.
    m_choice.templateId = id;
    m_choice.kind = kind;
    m_choice.productId = cell(QStringLiteral("商品ID"), row);
    // The name (字符串2) is passed before the number (字符串1), the reverse of the column order.
    m_choice.text = productionTemplateText(kind, cell(QStringLiteral("字符串2"), row), cell(QStringLiteral("字符串1"), row));
    m_choice.quantity = edtNewQty ? StrToFloat4(edtNewQty->text()) : 1;
    return true;
}

forms::TCondition productionTemplateConditionSet()
{
    using C = forms::TCondControl;
    auto item = [](TBasicType kind, C control, int caption) {
        forms::TConditionItem i;
        i.BasicType = kind;
        i.ControlType = control;
        i.CustomCaptionNo = caption;
        i.DataType = forms::TCondDataType::dtString;
        // Only the product condition uses a button edit, so it alone gets a select option.
        if (control == C::ButtonEdit)
            i.SelectOptions = TBaseSelectOption::bopSelectClass;
        return i;
    };
    forms::TCondition set;
    set.TitleNo = 1008;
    set.ImageIndex = 1;
    // reload reads exactly these four slots; a slot changed here has to change there as well.
    set.Items = {item(btCustom01, C::PlainEdit, 3056), item(btCustom02, C::PlainEdit, 1879), item(btPtype, C::ButtonEdit, 0),
                 item(btComment, C::PlainEdit, 2504)};
    return set;
}

bool SelectProdureTemplate(client::TdmClient& dm, ProductionTemplateChoice& choice, QWidget* parent)
{
    TfrmGetPtypeProdureList form(dm, parent);
    // Cancelling here ends the call before any template is read, with the caller's choice
    // untouched.
    if (!forms::ShowCondBox(dm, form.Conditions, productionTemplateConditionSet(), forms::TUnitType::utJxc))
        return false;
    // The code is not looked at: after a refusal the dialog still opens, and the conditions can be
    // changed from there.
    form.reload();
    if (form.exec() != QDialog::Accepted)
        return false;
    choice = form.choice();
    return true;
}

} // namespace ledra::bills
