/*
 * Lists goods with their sale prices and costs, and changes prices for one goods by hand or for
 * the whole list by formula. The same Conditions serve as search filter and as parameters of a
 * price write: mode 'R' with zero prices lists, mode 'W' with a goods id and seven prices writes.
 * ModifyPrice therefore has to put them back before the next query. AutoPrice lets a dialog edit
 * six stored formulas, reads them back and runs them over the listed goods. The Ask and Run
 * members hold the dialogs and the formula call, so they can be replaced.
 */
#include "modules/statistics/TfrmGetWJGL.h"

#include "common/routines/NumberParsers.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/core/ConditionProcedures.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/statistics/OpenWindow.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtGui/QDoubleValidator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// The right checked before ModifyPrice and AutoPrice do anything.
constexpr int kCostViewRight = 1519;
// The cell kind AutoPrice reads the goods ids from.
constexpr int kIdKind = 78;
// The price cells of a row and the conditions they travel in, in the dialog's order.
constexpr std::array<std::pair<int, TBasicType>, 7> kPriceCells = {{{368, btPrePrice1},
                                                                    {369, btPrePrice2},
                                                                    {370, btPrePrice3},
                                                                    {373, btPrePrice4},
                                                                    {371, btPrePrice5},
                                                                    {372, btPrePrice6},
                                                                    {172, btCustom01}}};
// The text filters of the search, the same seven slots that NewPriceConditionsDialog edits.
constexpr TBasicType kTextConditions[] = {btUserCode, btStandard, btType, btFullName, btArea, btUnit1, btComment};

// Captions and field numbers part after the third price: ysPRICE4 is the retail price, so 预设售价4
// and 预设售价5 are bound to ysPRICE5 and ysPRICE6. kPriceCells follows the field numbers.
forms::QueryColumns priceColumns()
{
    forms::QueryColumns c;
    c.bindings = {s(u"商品编号;ACode"),
                  s(u"商品全名;wh_mc"),
                  s(u"规格;GG"),
                  s(u"型号;Type"),
                  s(u"产地;Area"),
                  s(u"单位;Unit_mc1"),
                  s(u"预设售价1;ysPRICE1"),
                  s(u"预设售价2;ysPRICE2"),
                  s(u"预设售价3;ysPRICE3"),
                  s(u"零售价;ysPRICE4"),
                  s(u"预设售价4;ysPRICE5"),
                  s(u"预设售价5;ysPRICE6"),
                  s(u"最近进价;zjPRICE"),
                  s(u"字符串;SProfitPercent"),
                  s(u"备注;bz"),
                  s(u"条码;barcode"),
                  s(u"数量;qty"),
                  s(u"金额;total"),
                  s(u"ID号;dataid"),
                  s(u"字符串1;ZX_XS_JG"),
                  s(u"字符串4;Price")};
    c.shown = {s(u"行号;FIX"),
               s(u"商品编号"),
               s(u"商品全名"),
               s(u"规格"),
               s(u"型号"),
               s(u"产地"),
               s(u"单位"),
               s(u"条码"),
               s(u"预设售价1;一级批发价"),
               s(u"预设售价2;二级批发价"),
               s(u"预设售价3;三级批发价"),
               s(u"预设售价4;四级批发价"),
               s(u"预设售价5;五级批发价"),
               s(u"字符串1;最低售价"),
               s(u"零售价;参考零售价"),
               s(u"最近进价"),
               s(u"数量;库存数量"),
               s(u"字符串4;成本均价"),
               s(u"金额;库存金额"),
               s(u"备注")};
    c.costKinds = {171, 374, 175, 385}; // profit percent, latest purchase price, average cost, stock amount
    return c;
}

// Returns true when the user is refused, after showing the message, so callers just leave.
bool refusedWithoutCostRight(client::TdmClient& dm)
{
    if (dm.HasRight(kCostViewRight))
        return false;
    forms::TfrmQueryWindow::Inform(s(u"你没有成本查看权限，不能使用该功能"));
    return true;
}

} // namespace

TfrmGetWJGL::TfrmGetWJGL(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&dm] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmGetWJGL");
            d.functionCaption = s(u"物价管理");
            d.title = s(u"设置商品价格");
            d.helpTopic = s(u"系统初始化/设置商品价格");
            d.procedure = QStringLiteral("Suc_WJGl");
            // 'R' is the listing mode; ModifyPrice switches to 'W' for the length of one write.
            d.presets = {{btCMode, QStringLiteral("R")}, {btOperator, dm.login().LoginOperatorId}};
            for (TBasicType slot : kTextConditions)
                d.presets.append({slot, QString()});
            // The price slots are numbers, 0 but while a goods' prices are written.
            for (const auto& [kind, slot] : kPriceCells)
                d.presets.append({slot, 0});
            d.columns = priceColumns();
            return d;
        }(),
        parent)
    , m_dm(dm)
{
    AskConditions = [this](forms::TConditions& conditions) {
        // The dialog edits its own copy of the conditions, so Cancel leaves the window's
        // untouched. The unique_ptr deletes the dialog here instead of leaving it to the parent
        // window.
        std::unique_ptr<SlotEditsDialog> dialog(NewPriceConditionsDialog(m_dm, conditions, this));
        if (dialog->exec() != QDialog::Accepted)
            return false;
        conditions = dialog->Confirmed();
        return true;
    };
    AskPrices = [this](forms::TConditions& conditions) {
        std::unique_ptr<SlotEditsDialog> dialog(NewGoodsPricesDialog(m_dm, conditions, this));
        if (dialog->exec() != QDialog::Accepted)
            return false;
        conditions = dialog->Confirmed();
        return true;
    };
    AskFormulas = [this](QString& mask) { return AskPriceFormulas(m_dm, BaseNames(), mask, this); };
    // Runs one formula for one goods. Base and operator travel as their index in the dialog's
    // lists, the operand as a number parsed from its text.
    RunFormula = [this](int target, const QString& goods, const PriceFormula& f) {
        return m_dm.ExecProc(QStringLiteral("Suc_zdprice;1"),
                             {QStringLiteral("@lMode"), QStringLiteral("@szscID"), QStringLiteral("@lPriceMode"), QStringLiteral("@zdy1"),
                              QStringLiteral("@dPrice")},
                             {target, goods, f.base, f.op, StrToMoney(f.operand)});
    };
    AddCommand(QStringLiteral("btnQuery"), QStringLiteral("查询条件"), gbtQueryCond, [this] { ChooseConditions(); });
    AddCommand(QStringLiteral("btntPtype"), dm.GetLibString(1726), gbtPType, [this] {
        basedata::PickRequest request;
        request.kind = 1;
        request.options = TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect;
        basedata::TBaseArray picked;
        // Cancel or an empty pick keeps the present list; otherwise the first record picked is
        // shown.
        if (basedata::SelectBase(m_dm, request, picked, this) && !picked.isEmpty())
            ShowClass(picked.first().TypeID);
    });
    AddCommand(QStringLiteral("BtnModfiyPrice"), dm.GetLibString(1364), gbtCustom01, [this] { ModifyPrice(); });
    AddCommand(QStringLiteral("btnAutoPrice"), dm.GetLibString(1885), gbtCustom02, [this] { AutoPrice(); });
    AddPrintAndHelp([this] { TemplatePrint(s(u"设置商品价格")); });
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
}

QStringList TfrmGetWJGL::BaseNames()
{
    // The order is part of the stored meaning: the position is the base index of a formula, and
    // position 0 stands for no formula.
    return {m_dm.GetLibString(1890), m_dm.GetLibString(1523), m_dm.GetLibString(1648), m_dm.GetLibString(1522)};
}

// Puts the slots back to listing. Without it, the mode and prices of a write would go along with
// the next query.
void TfrmGetWJGL::ClearPrices()
{
    Conditions.set(btCMode, QStringLiteral("R"));
    for (const auto& [kind, slot] : kPriceCells)
        Conditions.set(slot, 0);
}

int TfrmGetWJGL::ListQuery()
{
    ClearPrices();
    // A new search covers all goods, so the class or goods set earlier is dropped. The text
    // filters stay, as they are what was just asked.
    Conditions.set(btPtype, QString());
    return Query();
}

// True means the conditions were confirmed; the code of the query itself is not passed on.
bool TfrmGetWJGL::ChooseConditions()
{
    if (!AskConditions || !AskConditions(Conditions))
        return false;
    ListQuery();
    return true;
}

// Lists the goods under one class. The text filters already in the conditions are left as they are
// and go along with this query.
int TfrmGetWJGL::ShowClass(const QString& id)
{
    Conditions.set(btCustom01, 0);
    Conditions.set(btPtype, id);
    return Query();
}

// Writes the prices of the current goods. Returns kNotRun when the right is missing, no row is
// current or the dialog is cancelled, otherwise the code of the procedure.
int TfrmGetWJGL::ModifyPrice()
{
    if (refusedWithoutCostRight(m_dm))
        return forms::kNotRun;
    const QString id = CurrentId();
    if (id.isEmpty())
        return forms::kNotRun;
    // This slot holds the class listed but must carry the goods id during the write, so the class
    // is kept and put back at the end.
    const QVariant kept = Conditions.value(btPtype);
    Conditions.set(btPtype, id);
    // Loads the row's present prices so that the dialog opens with them.
    for (const auto& [kind, slot] : kPriceCells)
        Conditions.set(slot, CurrentCell(kind));
    int code = forms::kNotRun;
    if (AskPrices && AskPrices(Conditions)) {
        // Set only after the dialog is confirmed, so a cancelled edit never leaves listing mode.
        Conditions.set(btCMode, QStringLiteral("W"));
        // The dialog leaves text in the slots; the procedure gets numbers.
        for (const auto& [kind, slot] : kPriceCells)
            Conditions.set(slot, StrToFloat3(Conditions.text(slot)));
        code = ExecProc(); // a refusal's message is shown by the run
        if (code == 0) {
            // The new prices are copied into the row instead of querying again, so the list and
            // the current row stay in place.
            const int row = GrdMain->GetCurrentRow();
            for (const auto& [kind, slot] : kPriceCells)
                GrdMain->Model().SetCell(kind, row, Conditions.text(slot));
        } else if (code > 0) {
            // A positive code is the number of the message to show.
            Inform(m_dm.GetLibString(code));
        }
    }
    // Reached after success, failure and Cancel alike, so the window is back in listing mode in
    // each case.
    ClearPrices();
    Conditions.set(btPtype, kept);
    return code;
}

// Runs the stored formulas over the goods listed and then reloads the list. False means it stopped
// before any formula ran; true does not say that one did, since each price can still be skipped.
bool TfrmGetWJGL::AutoPrice()
{
    if (refusedWithoutCostRight(m_dm))
        return false;
    const QVariant kept = Conditions.value(btPtype);
    const QStringList bases = BaseNames();
    // One character per price, set to '1' by the dialog where a formula was changed: changing just
    // the second gives "010000".
    QString mask = QStringLiteral("000000");
    if (!AskFormulas || !AskFormulas(mask))
        return false;
    // No formula was changed, so the user is asked whether to go on with the stored ones.
    if (mask == u"000000" && !Confirmed(m_dm.GetServerMessage(2120)))
        return false;
    // The listed goods, top to bottom.
    QStringList goods;
    // The ids are collected once, before any formula runs, so all formulas work on the same goods.
    // Rows with a blank id are skipped.
    for (int r = 1; r <= GrdMain->Model().DataRowCount(); ++r)
        if (const QString id = GrdMain->Model().GetDataCell(kIdKind, r).trimmed(); !id.isEmpty())
            goods.append(id);
    for (int n = 1; n <= 6; ++n) {
        // The formulas are read back from the system values, where the dialog has just saved its
        // changes.
        const QString text = m_dm.ReadSysValue(formulaValueName(n));
        const PriceFormula f = parseFormula(text, bases);
        if (!f.hasFormula)
            continue;
        // A formula not changed this time needs a confirmation of its own, and a refusal skips
        // that price alone. The text before '$' is the base name; without a '$', indexOf gives -1
        // and left(-1) returns the whole text.
        if (mask.at(n - 1) == u'0' && text.left(text.indexOf(u'$')) != bases.value(0)) {
            // The price name is looked up by number: the third price, n = 3, uses string 1517 + 3
            // - 1 = 1519.
            const QString price = u'<' + m_dm.GetLibString(1517 + n - 1) + u'>';
            if (!Confirmed(price + m_dm.GetServerMessage(2122) + price + u'?'))
                continue;
        }
        // One call per goods for each price: 40 goods and 2 accepted formulas make 80 calls.
        for (const QString& id : goods)
            RunFormula(formulaTargetPrice(n), id, f);
    }
    Conditions.set(btPtype, kept);
    // The formulas ran on the server, so the list is queried again to show the new prices.
    Query();
    return true;
}

// ---- the dialogs ----------------------------------------------------------------------

SlotEditsDialog::SlotEditsDialog(client::TdmClient& dm, const QString& title, const QList<Row>& rows, bool numbers,
                                 const forms::TConditions& conditions, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_rows(rows)
    , m_slots(conditions)
{
    SetTitle(title);
    auto* form = new QFormLayout(pnlEntry);
    for (const Row& r : rows) {
        auto* e = new QLineEdit(pnlEntry);
        e->setText(conditions.text(r.slot));
        // Number edits take up to 23 characters and are checked for the range -100000000 to
        // 100000000 with at most 3 decimals. Standard notation rules out exponents such as 1e5.
        if (numbers) {
            e->setMaxLength(23);
            auto* v = new QDoubleValidator(-100000000, 100000000, 3, e);
            v->setNotation(QDoubleValidator::StandardNotation);
            e->setValidator(v);
        }
        form->addRow(r.caption, e);
        // The edits are added in the order of m_rows; Confirmed pairs the two by index.
        edits.append(e);
    }
    std::tie(btnOK, btnCancel) = basedata::okCancel(*this);
    // The slots are filled before accept ends the dialog's exec.
    connect(btnOK, &QAbstractButton::clicked, this, [this] {
        Confirmed();
        accept();
    });
}

// Copies the trimmed edits into the slots and returns them. It runs on OK and again when the
// caller fetches the result, which is harmless because it just reads the same edits.
const forms::TConditions& SlotEditsDialog::Confirmed()
{
    for (int i = 0; i < m_rows.size(); ++i)
        m_slots.set(m_rows[i].slot, edits[i]->text().trimmed());
    return m_slots;
}

// Builds the dialog without running it; the caller runs and deletes it.
SlotEditsDialog* NewPriceConditionsDialog(client::TdmClient& dm, const forms::TConditions& conditions, QWidget* parent)
{
    auto* d = new SlotEditsDialog(dm, dm.GetLibString(2743),
                                  {{dm.GetLibString(2543), btUserCode},
                                   {s(u"商品规格"), btStandard},
                                   {s(u"型号"), btType},
                                   {s(u"全名"), btFullName},
                                   {s(u"地区"), btArea},
                                   {s(u"单位"), btUnit1},
                                   {s(u"备注"), btComment}},
                                  false, conditions, parent);
    d->setObjectName(QStringLiteral("frmWJGLQuery"));
    auto* note = new QLabel(dm.GetLibString(1369), d->pnlEntry);
    // The cast relies on the SlotEditsDialog constructor having given pnlEntry a QFormLayout.
    qobject_cast<QFormLayout*>(d->pnlEntry->layout())->addRow(note);
    return d;
}

// The rows follow the slot order of kPriceCells, with the retail price fourth. Passing true for
// numbers turns on the validators.
SlotEditsDialog* NewGoodsPricesDialog(client::TdmClient& dm, const forms::TConditions& conditions, QWidget* parent)
{
    auto* d = new SlotEditsDialog(dm, dm.GetLibString(1372),
                                  {{s(u"预设售价1"), btPrePrice1},
                                   {s(u"预设售价2"), btPrePrice2},
                                   {s(u"预设售价3"), btPrePrice3},
                                   {s(u"零售价"), btPrePrice4},
                                   {s(u"预设售价4"), btPrePrice5},
                                   {s(u"预设售价5"), btPrePrice6},
                                   {dm.GetLibString(3466), btCustom01}},
                                  true, conditions, parent);
    d->setObjectName(QStringLiteral("frmWJGLModify"));
    return d;
}

// Edits the six price formulas, one grid row each: row i stands for price i + 1. The texts read
// are kept in m_loaded so that Save can tell which formulas changed.
TfrmAutoPrice::TfrmAutoPrice(client::TdmClient& dm, const QStringList& baseNames, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
    , m_baseNames(baseNames)
{
    setObjectName(QStringLiteral("frmAutoPrice"));
    SetTitle(dm.GetLibString(1891));
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* note = new QLabel(dm.GetServerMessage(2123), pnlEntry);
    note->setObjectName(QStringLiteral("Label1"));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(dm.GetLibString(1517 + i) + QStringLiteral(" = "), pnlEntry);
        label->setObjectName(QStringLiteral("lblPrice%1").arg(i + 1));
        cbxPrice[i] = new QComboBox(pnlEntry);
        cbxPrice[i]->setObjectName(QStringLiteral("cbxPrice%1").arg(i + 1));
        cbxPrice[i]->addItems(baseNames);
        cbxOperat[i] = new QComboBox(pnlEntry);
        cbxOperat[i]->setObjectName(QStringLiteral("cbxOperat%1").arg(i + 1));
        cbxOperat[i]->addItems(formulaOperators());
        edtPrice[i] = new QLineEdit(pnlEntry);
        edtPrice[i]->setObjectName(QStringLiteral("edtPrice%1").arg(i + 1));
        grid->addWidget(label, i, 0);
        grid->addWidget(cbxPrice[i], i, 1);
        grid->addWidget(cbxOperat[i], i, 2);
        grid->addWidget(edtPrice[i], i, 3);
        // Index and number differ by one: i = 0 loads the value named by formulaValueName(1).
        m_loaded[i] = dm.ReadSysValue(formulaValueName(i + 1));
        const PriceFormula f = parseFormula(m_loaded[i], baseNames);
        cbxPrice[i]->setCurrentIndex(f.base);
        cbxOperat[i]->setCurrentIndex(f.op);
        edtPrice[i]->setText(f.operand);
        // Sets the starting state by hand, because the signal is connected only after the index
        // has been set.
        BaseChosen(i);
        connect(cbxPrice[i], &QComboBox::currentIndexChanged, this, [this, i] { BaseChosen(i); });
    }
    std::tie(btnOK, btnCancel) = basedata::okCancel(*this);
    // OK just closes the dialog. Writing is left to Save, which AskPriceFormulas calls after
    // acceptance, so Cancel stores nothing.
    connect(btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
}

// The first base stands for no formula, so operator and operand are disabled and the operand is
// cleared to keep a stale number out of the saved text.
void TfrmAutoPrice::BaseChosen(int n)
{
    const bool formula = cbxPrice[n]->currentIndex() > 0;
    cbxOperat[n]->setEnabled(formula);
    edtPrice[n]->setEnabled(formula);
    if (!formula)
        edtPrice[n]->clear();
}

void TfrmAutoPrice::Save(QString& mask)
{
    for (int i = 0; i < 6; ++i) {
        // The formula is rebuilt as text and compared with the loaded one; equal texts are neither
        // written nor marked.
        const QString text = formulaText(cbxPrice[i]->currentIndex(), cbxOperat[i]->currentIndex(), edtPrice[i]->text(), m_baseNames);
        if (text == m_loaded[i])
            continue;
        m_dm.WriteSysValue(formulaValueName(i + 1), text);
        // Keeps a second Save from writing the same text again.
        m_loaded[i] = text;
        // A mask shorter than six characters is not extended; the formula is still written.
        if (i < mask.size())
            mask[i] = u'1';
    }
}

// The mask is changed only when the dialog is accepted, so after Cancel the caller still has the
// one it passed in.
bool AskPriceFormulas(client::TdmClient& dm, const QStringList& baseNames, QString& mask, QWidget* parent)
{
    TfrmAutoPrice dialog(dm, baseNames, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.Save(mask);
    return true;
}

TfrmGetWJGL* ShowPriceManager(client::TdmClient& dm)
{
    // ChooseConditions is handed over as the step that asks; it returns false when the user
    // cancels.
    return showAfterConditions(new TfrmGetWJGL(dm), &TfrmGetWJGL::ChooseConditions);
}

} // namespace ledra::statistics
