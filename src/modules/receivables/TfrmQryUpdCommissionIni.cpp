/*
 * Shows and edits the opening balances of consignment goods for one partner, level by level
 * through the goods tree. RunQuery reads the partner from btBtype and the class from btParID, so
 * moving about means changing one of these and running it again. EditCurrent takes the current row
 * through the input dialog and the refusal check, saves it with a second procedure and reloads the
 * list. The dialog keeps price and amount in step, and only its quantity, tax rate and amounts are
 * returned.
 */
#include "modules/receivables/TfrmQryUpdCommissionIni.h"

#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "session/TdmClient.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>

namespace ledra::receivables {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

QString modeName(int mode)
{
    return mode == 1 ? s(u"委托代销") : mode == 4 ? s(u"发出商品") : s(u"受托代销");
}

// The presets start at the top class "00000" with no partner chosen. The mode goes into btLMode
// and decides the quantity's caption.
forms::QueryDescription openingDescription(client::TdmClient& dm, int mode)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmQryUpdCommissionIni");
    d.functionCaption = s(u"期初建账_") + modeName(mode);
    d.title = s(u"期初建账-") + modeName(mode);
    if (mode == 1)
        d.helpTopic = s(u"系统初始化/期初建账－委托代销");
    d.procedure = QStringLiteral("Suc_HQ_QCwst");
    d.presets = {{btParID, QStringLiteral("00000")}, {btLMode, mode},
                 {btBtype, QStringLiteral("00000")}, {btCType, QStringLiteral("00000")},
                 {btStype, QStringLiteral("00000")}, {btOperator, dm.login().LoginOperatorId}};
    forms::QueryColumns& c = d.columns;
    c.bindings = {s(u"商品编号;pACode"), s(u"商品全名;pwh_mc"), s(u"规格;GG"),          s(u"型号;gtion"),       s(u"产地;area"),
                  s(u"单位;Unit_mc1"),   s(u"数量;Qty"),        s(u"含税单价;price"),   s(u"金额2;total"),      s(u"税率;tax"),
                  s(u"单价;hs_price"),   s(u"金额5;hs_total"),  s(u"成本单价;cbprice"), s(u"成本金额;cbtotal"), s(u"金额1;JHPrice"),
                  s(u"金额3;JHTotal"),   s(u"金额4;CBCY"),      s(u"ID号;scid"),        s(u"儿子数;child")};
    c.shown = {s(u"行号;FIX"),
               s(u"商品编号"),
               s(u"商品全名"),
               s(u"规格"),
               s(u"型号"),
               s(u"产地"),
               s(u"单位"),
               mode == 1       ? s(u"数量;委托数量")
                   : mode == 4 ? s(u"数量;发货数量")
                               : s(u"数量;受托数量"),
               s(u"单价;结算单价(含税)"),
               s(u"金额5;") + dm.GetLibString(1730) + s(u"(含税)")};
    // Mode 5 shows no cost columns, and the input dialog hides its cost fields for the same mode.
    if (mode != 5)
        c.shown << s(u"成本单价") << s(u"成本金额");
    if (dm.GetSameCostModeCW() == 4)
        c.shown << s(u"金额1;") + dm.GetLibString(3297) << s(u"金额3;") + dm.GetLibString(3298) << s(u"金额4;") + dm.GetLibString(3299);
    return d;
}

// Four decimals at most, as the dialog shows its figures.
QString figure(double v)
{
    return RoundTo4Str(v);
}

} // namespace

TfrmQryUpdCommissionIni::TfrmQryUpdCommissionIni(client::TdmClient& dm, int mode, QWidget* parent)
    : TfrmQueryWindow(dm, openingDescription(dm, mode), parent)
    , m_dm(dm)
    , m_mode(mode)
{
    // The dialog sits behind a replaceable function, so EditCurrent can run with another source of
    // values. The function must return false to abandon the edit.
    InputOpening = [this](int m, ConsignmentOpeningValues& v) { return InputConsignmentOpening(m_dm, m, v, this); };
    const int pickerKind = mode == 5 ? btStype : btCType;
    lbePartner = AddSlotEdit(pickerKind, mode == 5 ? s(u"供应商") : s(u"客户"), TBaseSelectOption::bopAllSelect);
    lbePartner->setObjectName(mode == 5 ? QStringLiteral("lbeSType") : QStringLiteral("lbeCtype"));
    // m_ready turns true at the end of the first RunQuery, so changes to the picker before that
    // start no query.
    lbePartner->OnChange = [this, pickerKind](QObject*) {
        if (!m_ready)
            return;
        ControlsToConditions();
        SetPartner(Conditions.text(pickerKind));
    };
    btnEdit = AddCommand(QStringLiteral("ToolButton2"), QStringLiteral("修改"), gbtEdit, [this] { EditCurrent(); });
    AddPrintAndHelp();
    tbtReturn = AddCommand(QStringLiteral("tbtReturn"), QStringLiteral("上一级"), gbtCustom20, [this] { LevelUp(); });
    AddCommand(QStringLiteral("ToolButton5"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
}

// A blank id means all partners, "00000". Both slots are written because RunQuery reads btBtype
// while the picker works on the mode's own slot. The open class in btParID is kept, so the new
// partner is shown at the same level.
void TfrmQryUpdCommissionIni::SetPartner(const QString& id)
{
    const QString partner = id.trimmed().isEmpty() ? QStringLiteral("00000") : id;
    Conditions.set(m_mode == 5 ? btStype : btCType, partner);
    Conditions.set(btBtype, partner);
    RunQuery();
}

// Runs the procedure with its own parameter names, fills the grid from cdsGetRecordSet and brings
// the buttons into line with the level and the state of the books. The procedure's code is
// returned to the caller.
int TfrmQryUpdCommissionIni::RunQuery()
{
    // The list's parameters are its own: the class goes as "@szPID".
    const int code = m_dm.OpenProcData(QStringLiteral("Suc_HQ_QCwst"),
                                       {QStringLiteral("@szdcID"), QStringLiteral("@lMode"), QStringLiteral("@szPID"),
                                        QStringLiteral("@Oper_Id")},
                                       {Conditions.text(btBtype), m_mode, Conditions.text(btParID), Conditions.text(btOperator)},
                                       cdsGetRecordSet);
    LoadGrid();
    GrdMain->ApplyFieldList();
    InitControls();
    const QString parentClass = Conditions.text(btParID);
    // At the top class there is nothing above, so the button is off for an empty id and for
    // "00000".
    tbtReturn->setEnabled(!parentClass.isEmpty() && parentClass != u"00000");
    // Once the opening phase is over the edit button is hidden, and nothing here shows it again.
    if (!m_dm.IsNotIniOver())
        btnEdit->setVisible(false);
    m_ready = true;
    return code;
}

// A class is opened at any time, but a goods is edited only while IsNotIniOver holds.
void TfrmQryUpdCommissionIni::RowDoubleClicked()
{
    if (CurrentSons() > 0) {
        Conditions.set(btParID, CurrentId());
        RunQuery();
    } else if (m_dm.IsNotIniOver()) {
        EditCurrent();
    }
}

void TfrmQryUpdCommissionIni::LevelUp()
{
    const QString id = Conditions.text(btParID);
    // Each level of a class id takes five characters, so cutting the last five gives the parent:
    // "0000100002" becomes "00001". An id of five characters or fewer goes to the top, "00000".
    Conditions.set(btParID, id.size() <= 5 ? QStringLiteral("00000") : id.left(id.size() - 5));
    RunQuery();
}

bool TfrmQryUpdCommissionIni::EditCurrent()
{
    const QString goods = CurrentId();
    if (goods.isEmpty())
        return false;
    const QString partner = Conditions.text(btBtype);
    // An opening balance belongs to a single partner, so with all partners shown the edit ends
    // with a message.
    if (partner == u"00000" || partner.isEmpty()) {
        Inform(m_dm.GetServerMessage(2118));
        return false;
    }
    // A class has no values of its own. It is opened instead, and the result is false because
    // nothing was saved.
    if (CurrentSons() > 0) {
        Conditions.set(btParID, goods);
        RunQuery();
        return false;
    }
    // The order of the fields is quantity, tax rate, amount, cost. The tax rate is not read from
    // the grid and starts at 0.
    ConsignmentOpeningValues v{StrToMoney(CurrentCell(311)), 0, StrToMoney(CurrentCell(422)), StrToMoney(CurrentCell(391))};
    if (!InputOpening(m_mode, v))
        return false;
    // The check comes after the dialog has closed, so a refusal drops what was entered and leaves
    // the conditions and the server untouched.
    switch (consignmentOpeningRefusal(m_mode, v)) {
    case OpeningRefusal::NegativeQuantity:
        Inform(m_dm.GetServerMessage(2159));
        return false;
    case OpeningRefusal::NoAmounts:
        Inform(s(u"期初的成本金额或结算金额不能小于等于零。"));
        return false;
    case OpeningRefusal::None:
        break;
    }
    // ExecProc takes no arguments and works from ProcName and the conditions, so the name is
    // swapped for the save and put back before the code is looked at. A failed save therefore
    // leaves the window ready for its next query.
    const QString procedure = ProcName;
    ProcName = QStringLiteral("Suc_XG_qcwstkc");
    Conditions.set(btPtype, goods);
    Conditions.set(btQty, v.qty);
    // btTotal carries the result of amountBeforeTax, while btCustom03 further down carries the
    // amount as entered.
    Conditions.set(btTotal, amountBeforeTax(v));
    Conditions.set(btBlockNo, QString());
    Conditions.set(btProDate, QString());
    Conditions.set(btCustom01, figure(v.cost));
    Conditions.set(btLMode, m_mode);
    Conditions.set(btCustom02, figure(v.taxRate));
    Conditions.set(btCustom03, figure(v.amount));
    const int code = TLedraForm::ExecProc();
    ProcName = procedure;
    // The slots used just for saving are emptied on success and on failure alike, so no later call
    // picks them up. btBtype and btParID stay, because RunQuery needs them.
    for (int slot : {btPtype, btQty, btTotal, btBlockNo, btProDate, btCustom01, btCustom02, btCustom03})
        Conditions.set(slot, QVariant());
    if (code < 0)
        return false;
    RunQuery();
    return true;
}

TfrmQryUpdCommissionIniInput::TfrmQryUpdCommissionIniInput(client::TdmClient& dm, int mode, const ConsignmentOpeningValues& v,
                                                           QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQryUpdCommissionIniInput"));
    setWindowTitle(s(u"期初数据录入"));
    auto* form = new QFormLayout(this);
    auto edit = [&](const char* name, const QString& caption, double value) {
        auto* e = new QLineEdit(figure(value), this);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(caption, e);
        return e;
    };
    lbeTotal1 = edit("lbeTotal1", s(u"期初数量"), v.qty);
    // The price is derived from the amount: 100 for a quantity of 4 gives 25. A quantity of 0
    // gives a price of 0 and avoids the division.
    lbeTotal2 = edit("lbeTotal2", dm.GetLibString(1783), v.qty == 0 ? 0 : v.amount / v.qty);
    lbeTotal3 = edit("lbeTotal3", dm.GetLibString(1730), v.amount);
    lbeTotal4 = edit("lbeTotal4", dm.GetLibString(1537), v.taxRate);
    lbeTotal5 = edit("lbeTotal5", dm.GetLibString(1513), v.qty == 0 ? 0 : v.cost / v.qty);
    lbeTotal6 = edit("lbeTotal6", dm.GetLibString(1531), v.cost);
    // The tax rate is hidden but its field still exists, and values() reads the rate back from it.
    form->setRowVisible(lbeTotal4, false);
    form->setRowVisible(lbeTotal5, mode != 5);
    form->setRowVisible(lbeTotal6, mode != 5);
    auto qty = [this] { return StrToFloat4B(lbeTotal1->text()); };
    // editingFinished comes from the user leaving a field or pressing Enter, not from setText, so
    // the fields can set each other without looping.
    connect(lbeTotal1, &QLineEdit::editingFinished, this, [this] { quantityLeft(); });
    // A new price sets the amount: 2.5 for a quantity of 4 gives 10. The handler on the amount
    // does the reverse, with 0 as the price when the quantity is 0.
    connect(lbeTotal2, &QLineEdit::editingFinished, this,
            [this, qty] { lbeTotal3->setText(figure(StrToFloat4B(lbeTotal2->text()) * qty())); });
    connect(lbeTotal3, &QLineEdit::editingFinished, this,
            [this, qty] { lbeTotal2->setText(figure(qty() == 0 ? 0 : StrToMoney(lbeTotal3->text()) / qty())); });
    connect(lbeTotal5, &QLineEdit::editingFinished, this,
            [this, qty] { lbeTotal6->setText(figure(StrToFloat4B(lbeTotal5->text()) * qty())); });
    connect(lbeTotal6, &QLineEdit::editingFinished, this,
            [this, qty] { lbeTotal5->setText(figure(qty() == 0 ? 0 : StrToMoney(lbeTotal6->text()) / qty())); });
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOK"));
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// A new quantity keeps the amounts and recalculates the prices: with an amount of 100, going from
// 4 to 5 moves the price from 25 to 20. At quantity 0 the amounts become 0 and the price texts
// stay as they are.
void TfrmQryUpdCommissionIniInput::quantityLeft()
{
    const double qty = StrToFloat4B(lbeTotal1->text());
    if (qty != 0) {
        lbeTotal2->setText(figure(StrToMoney(lbeTotal3->text()) / qty));
        lbeTotal5->setText(figure(StrToMoney(lbeTotal6->text()) / qty));
    } else {
        lbeTotal3->setText(QStringLiteral("0"));
        lbeTotal6->setText(QStringLiteral("0"));
    }
}

// The prices are left out, as they follow from the amounts. The order must match the fields of
// ConsignmentOpeningValues.
ConsignmentOpeningValues TfrmQryUpdCommissionIniInput::values() const
{
    return {StrToFloat4B(lbeTotal1->text()), StrToMoney(lbeTotal4->text()), StrToMoney(lbeTotal3->text()), StrToMoney(lbeTotal6->text())};
}

// v is overwritten only when the dialog is accepted; after a cancel the caller still has its old
// values.
bool InputConsignmentOpening(client::TdmClient& dm, int mode, ConsignmentOpeningValues& v, QWidget* parent)
{
    TfrmQryUpdCommissionIniInput dialog(dm, mode, v, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    v = dialog.values();
    return true;
}

TfrmQryUpdCommissionIni* ShowConsignmentOpening(client::TdmClient& dm, int mode)
{
    // Any mode other than 1, 4 and 5 gives nullptr, so callers must check the result.
    if (mode != 1 && mode != 4 && mode != 5)
        return nullptr;
    auto* window = new TfrmQryUpdCommissionIni(dm, mode);
    forms::ShowMdiChild(window);
    window->RunQuery();
    window->EndSetup();
    return window;
}

} // namespace ledra::receivables
