/*
 * Lists bills or their goods rows with the amount invoiced, and records an invoice for the current
 * one. The Conditions slots are shared by two calls: the list query and the storing procedure that
 * ModifyInvoice runs. ModifyInvoice therefore fills the slots, lets AskInvoice edit them, runs the
 * procedure under a changed ProcName, and puts the list's values back before it queries again.
 * Whether the window works per bill or per row is fixed at construction and decides the columns,
 * the mode codes and which id is sent.
 */
#include "modules/statistics/TfrmInvoiceManager.h"

#include "common/routines/NumberParsers.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/core/ConditionProcedures.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/statistics/GoodsPick.h"
#include "modules/statistics/StatisticsConditions.h"
#include "protocol/interface/ServerInterface.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"

#include <QtGui/QDoubleValidator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// Column kinds by which CurrentCell reads the current row. They have to match the columns bound in
// invoiceColumns.
constexpr int kRowIdKind = 77, kInnerNoKind = 97, kNumberKind = 99, kAmountKind = 385, kInvoicedKind = 418, kTypeKind = 171,
              kDateKind = 173, kPersonKind = 174, kGoodsKind = 13;
constexpr int kEmployeeKind = iface::sbtEType, kPartnerKind = iface::sbtBType;
// The order is that of the entries in cboFilter, since ChooseFilter uses the box's index to look
// up the code: entry 3 gives PartOK.
const QStringList kFilterCodes = {QStringLiteral("ALL"), QStringLiteral("ALLOK"), QStringLiteral("AllNot"), QStringLiteral("PartOK"),
                                  QStringLiteral("NOTALLOK")};

} // namespace

// Builds the columns for both modes. The goods details and the row id dj_jlid are bound only when
// the list goes by rows; a bill covers several goods and has no single value for them.
forms::QueryColumns invoiceColumns(client::TdmClient& dm, bool perBill)
{
    forms::QueryColumns c;
    if (!perBill)
        c.bindings << s(u"儿子数;dj_jlid");
    c.bindings << s(u"单内编;dcode") << s(u"制单日期;Date") << s(u"单据编号;Number") << s(u"摘要;ZY") << s(u"单位全名;bwh_mc")
               << s(u"商品全名;pwh_mc") << s(u"金额;CJ_total") << s(u"金额1;kp_total") << s(u"商品ID;scid") << s(u"字符串;Type");
    if (!perBill)
        c.bindings << s(u"规格;GG") << s(u"型号;Ttype") << s(u"产地;Area") << s(u"单位;unit1") << s(u"数量;Qty") << s(u"单价;HS_Price");
    c.bindings << s(u"字符串1;ewh_mc") << s(u"字符串2;zdy3") << s(u"字符串3;zdy4");
    c.shown = {s(u"行号;FIX"), s(u"制单日期;") + dm.GetLibString(1002), s(u"单据编号"), s(u"摘要"), s(u"单位全名;往来单位")};
    if (!perBill)
        c.shown << s(u"商品全名") << s(u"规格") << s(u"型号") << s(u"产地") << s(u"数量") << s(u"单位") << s(u"单价");
    c.shown << s(u"金额") << s(u"金额1;") + dm.GetLibString(1277) << s(u"金额2;未开票余额") << s(u"字符串1;开票人")
            << s(u"字符串2;开票时间");
    // The open balance is worked out in the grid: a bill of 500 with 200 invoiced shows 300.
    c.computed = {s(u"金额2;金额-金额1")};
    c.totals = false;
    return c;
}

TfrmInvoiceManager::TfrmInvoiceManager(client::TdmClient& dm, bool perBill, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&dm, perBill] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmInvoiceManager");
            d.functionCaption = s(u"开票管理");
            d.title = s(u"发票管理");
            d.helpTopic = s(u"业务查询/开票管理");
            d.procedure = QStringLiteral("Suc_KpGL");
            d.columns = invoiceColumns(dm, perBill);
            return d;
        }(),
        parent)
    , m_dm(dm)
    , m_perBill(perBill)
{
    // Fills the slots before the first query. It reads m_perBill and m_filter, which are already
    // initialised at this point.
    ResetListSlots();
    AskInvoice = [this](forms::TConditions& c) { return AskInvoiceRecord(m_dm, c, this); };
    cboFilter = new QComboBox(ToolBar);
    cboFilter->setObjectName(QStringLiteral("cboFilter"));
    cboFilter->addItems(
        {dm.GetLibString(1270), dm.GetLibString(1271), dm.GetLibString(1272), dm.GetLibString(1273), dm.GetLibString(2816)});
    ToolBar->addWidget(cboFilter);
    // The activated signal comes only from a choice by the user, so filling the box or setting its
    // index in code starts no query.
    connect(cboFilter, &QComboBox::activated, this, [this](int item) { ChooseFilter(item); });
    AddCommand(QStringLiteral("BtnTotalDate"), dm.GetLibString(1269), gbtDate, [this] {
        if (forms::ShowCondBox(m_dm, Conditions, forms::conditionSets().CondDates, UnitType))
            Query();
    });
    AddCommand(QStringLiteral("btnBtype"), s(u"往来单位"), gbtBType, [this] {
        QString id, name;
        // Only the partner slot changes, so the dates and the invoice state chosen earlier still
        // apply to the new query.
        if (pickOneRecord(m_dm, kPartnerKind, classOrAll(), this, id, name)) {
            Conditions.set(btBtype, id);
            Query();
        }
    });
    // 单据配置: the bill types the operator chose; a change queries again.
    AddCommand(QStringLiteral("btnBillConfig"), QStringLiteral("单据配置"), gbtVchConfig, [this] {
        if (client::runAreaRoutine(QStringLiteral("ShowBillConfig"), {5}, QStringLiteral("单据配置")).toBool())
            Query();
    });
    AddCommand(QStringLiteral("BtnModify"), s(u"修改"), gbtEdit, [this] { ModifyInvoice(); });
    AddCommand(QStringLiteral("BtnLookVch"), dm.GetLibString(1275), gbtViewBill, [this] { RowDoubleClicked(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
}

// Puts the slots back to a plain list query in the current mode and state. The date slots are not
// touched, so the chosen range survives, while a partner picked earlier is dropped.
void TfrmInvoiceManager::ResetListSlots()
{
    Conditions.set(btBtype, QString());
    Conditions.set(btCMode, m_perBill ? QStringLiteral("BILL") : QStringLiteral("ROW"));
    Conditions.set(btVchCode, 0);
    Conditions.set(btPtype, QString());
    Conditions.set(btTotal, 0);
    Conditions.set(btLMode, m_filter);
    Conditions.set(btOperator, m_dm.login().LoginOperatorId);
    Conditions.set(btCustom04, QString());
    Conditions.set(btEtype, QString());
}

void TfrmInvoiceManager::ChooseFilter(int item)
{
    // An index outside the list, such as -1, falls back to ALL.
    m_filter = kFilterCodes.value(item, kFilterCodes.first());
    ResetListSlots();
    Query();
}

void TfrmInvoiceManager::RowDoubleClicked()
{
    // An empty or non-numeric cell converts to 0, so a double click on such a row opens nothing.
    if (const int id = CurrentCell(kInnerNoKind).trimmed().toInt(); id != 0)
        forms::drill::openBill(id, CurrentCell(kTypeKind).toInt());
}

int TfrmInvoiceManager::ModifyInvoice()
{
    // A bill is identified by its inner number, a goods row by its own row id. Without an id the
    // method returns before it touches a slot.
    const QString id = CurrentCell(m_perBill ? kInnerNoKind : kRowIdKind).trimmed();
    if (id.isEmpty())
        return forms::kNotRun;
    // These three slots steer the list but carry other values in the storing call, so the list's
    // values are kept here to be restored after it.
    const QVariant mode = Conditions.value(btCMode), state = Conditions.value(btLMode), goods = Conditions.value(btPtype);
    Conditions.set(btVchCode, id.toLongLong());
    // The invoiced amount, full amount and bill number from the row are what the dialog shows at
    // first.
    Conditions.set(btCustom02, CurrentCell(kInvoicedKind));
    Conditions.set(btTotal, CurrentCell(kAmountKind));
    Conditions.set(btCustom01, CurrentCell(kNumberKind));
    const QString person = CurrentCell(kPersonKind).trimmed(), date = CurrentCell(kDateKind).trimmed();
    // A row without an invoice so far has no person or date; the operator logged in and the login
    // date are proposed instead.
    Conditions.set(btEtype, person.isEmpty() ? m_dm.login().LoginOperatorId : person);
    Conditions.set(btCustom04, date.isEmpty() ? m_dm.login().LoginDateText : date);
    int code = forms::kNotRun;
    if (AskInvoice && AskInvoice(Conditions)) {
        const QString invoiced = Conditions.text(btCustom02).trimmed();
        // The dialog returns the invoiced amount as text in btCustom02, while the procedure gets
        // it as a number in btTotal, replacing the full amount that was there for display. A blank
        // entry is stored as 0, which takes the invoice back to nothing.
        Conditions.set(btTotal, invoiced.isEmpty() ? 0.0 : StrToMoney(invoiced));
        // UBILL and UROW are the storing counterparts of the list's BILL and ROW. In this call
        // btLMode holds the row's type and btPtype its goods id.
        Conditions.set(btCMode, m_perBill ? QStringLiteral("UBILL") : QStringLiteral("UROW"));
        Conditions.set(btLMode, CurrentCell(kTypeKind));
        Conditions.set(btPtype, CurrentCell(kGoodsKind));
        // ExecProc runs whatever ProcName holds, so the list's procedure is put back straight
        // after the call; otherwise the next Query would run the storing one.
        const QString list = ProcName;
        ProcName = QStringLiteral("Suc_KpGL;1");
        code = ExecProc();
        ProcName = list;
        Conditions.set(btCMode, mode);
        Conditions.set(btLMode, state);
        Conditions.set(btPtype, goods);
        // A positive code is the number of the library text that explains the refusal.
        if (code > 0)
            Inform(m_dm.GetLibString(code));
    }
    // Runs after a cancel as well, because the slots were filled before the dialog opened. Left in
    // place, the id, person and date would go out with the next list query. btBtype is not
    // touched, so a chosen partner still applies.
    Conditions.set(btVchCode, 0);
    Conditions.set(btCustom01, QString());
    Conditions.set(btCustom02, 0);
    Conditions.set(btTotal, 0);
    Conditions.set(btEtype, QString());
    Conditions.set(btCustom04, QString());
    // Only a stored invoice changes the list, so a cancel or a refusal leaves the rows and the
    // current position alone.
    if (code == 0)
        Query();
    return code;
}

// Edits the invoice in a modal dialog. The fields are filled from the slots, and the slots are
// written only after OK, so a cancel leaves them as they came. The widgets belong to the dialog's
// panel and go with the dialog when the function returns.
bool AskInvoiceRecord(client::TdmClient& dm, forms::TConditions& conditions, QWidget* parent)
{
    forms::TfrmDialogParent dialog(dm, parent);
    dialog.setObjectName(QStringLiteral("frmInvoiceModifyPric"));
    dialog.setWindowTitle(s(u"修改开票金额"));
    dialog.SetTitle(dm.GetLibString(1386));
    auto* form = new QFormLayout(dialog.pnlEntry);
    auto* invoiced = new QLineEdit(conditions.text(btCustom02), dialog.pnlEntry);
    invoiced->setObjectName(QStringLiteral("LblITotal"));
    invoiced->setMaxLength(15);
    // Negative amounts are allowed, with up to 4 decimals.
    invoiced->setValidator(new QDoubleValidator(-100000000, 100000000, 4, invoiced));
    auto* amount = new QLineEdit(conditions.text(btTotal), dialog.pnlEntry);
    // The full amount and the bill number are shown for orientation only and are not written back.
    amount->setReadOnly(true);
    auto* number = new QLineEdit(conditions.text(btCustom01), dialog.pnlEntry);
    number->setReadOnly(true);
    auto* person = new QLineEdit(conditions.text(btEtype), dialog.pnlEntry);
    person->setMaxLength(15);
    auto* pick = new QToolButton(dialog.pnlEntry);
    pick->setText(QStringLiteral("..."));
    // Capturing the locals by reference works because exec keeps this function running for as long
    // as the button can be clicked.
    QObject::connect(pick, &QToolButton::clicked, &dialog, [&] {
        QString id, name;
        // The field holds the employee's id rather than the name, since its text is what goes back
        // into btEtype.
        if (pickOneRecord(dm, kEmployeeKind, TBaseSelectOptions(), &dialog, id, name))
            person->setText(id);
    });
    auto* personRow = new QHBoxLayout;
    personRow->addWidget(person);
    personRow->addWidget(pick);
    auto* date = new QDateEdit(QDate::fromString(conditions.text(btCustom04), QStringLiteral("yyyy-MM-dd")), dialog.pnlEntry);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    form->addRow(dm.GetLibString(1277), invoiced);
    form->addRow(s(u"金额"), amount);
    form->addRow(s(u"单据编号"), number);
    form->addRow(dm.GetLibString(3488), personRow);
    form->addRow(dm.GetLibString(3487), date);
    auto [ok, cancel] = basedata::okCancel(dialog);
    QObject::connect(ok, &QAbstractButton::clicked, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    conditions.set(btCustom02, invoiced->text());
    conditions.set(btEtype, person->text().trimmed());
    // The same yyyy-MM-dd form is used for reading, showing and writing back, so an unchanged date
    // returns exactly as it came.
    conditions.set(btCustom04, date->date().toString(QStringLiteral("yyyy-MM-dd")));
    return true;
}

TfrmInvoiceManager* ShowInvoiceManager(client::TdmClient& dm)
{
    // Option 44 switches between one line per bill and one per goods row.
    auto* window = new TfrmInvoiceManager(dm, dm.SysOption(44));
    forms::ShowMdiChild(window);
    // The window is already on screen behind the condition box, so a cancel has to close it, and
    // the caller gets nullptr.
    if (!forms::ShowCondBox(dm, window->Conditions, forms::conditionSets().CondDates, window->UnitType)) {
        window->close();
        return nullptr;
    }
    window->Query();
    window->EndSetup();
    return window;
}

} // namespace ledra::statistics
