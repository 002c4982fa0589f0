/*
 * Lists book stock, purchase order and sales order quantities per goods, and adds a column worked
 * out from a formula the user can edit. OpenQuery lets the base class fetch the rows, then
 * rebuilds the data set with the formula's value appended to each row. The formula starts from a
 * system value, lives in the window, and is replaced through SetFormula, which queries again. The
 * editor dialog hands its result back through EditExpression; each way of closing it passes
 * CloseAllowed, which decides between the new formula and the starting one.
 */
#include "modules/inventory/TfrmQryOrderStock.h"

#include "common/numeric/Decimal.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/inventory/QuantityFormula.h"
#include "modules/inventory/StockDrills.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

constexpr int kMaxFormula = 100;
// These texts are the variable names of the formula as well as the keys of the value table in
// OpenQuery, so a formula must spell them exactly.
const QString kStock = QStringLiteral("账面库存数量"), kPurchase = QStringLiteral("进货订货数量"), kSales = QStringLiteral("销售订货数量");

forms::QueryDescription orderStockDescription(client::TdmClient& dm)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmQryOrderStock");
    d.functionCaption = QStringLiteral("订单库存状况");
    d.title = dm.GetLibString(3117);
    d.procedure = QStringLiteral("Suc_HQ_DDck");
    d.presets = {{btKtype, QStringLiteral("00000")},
                 {btDateBegin, dm.GetCurPeriodBegin()},
                 {btDateEnd, dm.GetCurPeriodEnd()},
                 {btCMode, QStringLiteral("Stion")},
                 {btOperator, dm.login().LoginOperatorId}};
    // 数量3 is the formula's value, computed with the formula evaluator
    // (parentheses included) into the rows' own column.
    d.columns.bindings = {QStringLiteral("商品编号;Acode"),  QStringLiteral("商品全名;wh_mc"),  QStringLiteral("数量4;Qty"),
                          QStringLiteral("数量1;jexistqty"), QStringLiteral("数量2;XExistQty"), QStringLiteral("数量3;FormulaQty")};
    // Each entry names a column bound above and, after the semicolon, its heading. FormulaQty is
    // not looked up in the fetched rows: OpenQuery has to append it under exactly that name.
    d.columns.shown = {QStringLiteral("行号;FIX"),
                       QStringLiteral("商品编号"),
                       QStringLiteral("商品全名"),
                       QStringLiteral("数量4;") + dm.GetLibString(3389),
                       QStringLiteral("数量1;") + dm.GetLibString(3118),
                       QStringLiteral("数量2;") + dm.GetLibString(3119),
                       QStringLiteral("数量3;") + dm.GetLibString(1279)};
    d.columns.totals = true;
    return d;
}

forms::TCondition orderStockConditions()
{
    return pickAndDatesConditions(btKtype, TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect, 3354);
}

} // namespace

TfrmQryOrderStock::TfrmQryOrderStock(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, orderStockDescription(dm), parent)
    , m_dm(dm)
    , m_formula(dm.ReadSysValue(QStringLiteral("Expression1")))
{
    AddCommand(QStringLiteral("btnQueryCon"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    AddCommand(QStringLiteral("btnCalField"), dm.GetLibString(1279), gbtCustom01, [this] { btnCalFieldClick(); });
    AddPrintAndHelp();
    // Held as a replaceable function and called only from btnCalFieldClick, so the command can be
    // run without a modal dialog.
    editExpression = [this](const QStringList& items, QString& formula) { return EditExpression(m_dm, items, formula, this); };
}

bool TfrmQryOrderStock::AskConditions()
{
    if (!forms::ShowCondBox(m_dm, Conditions, orderStockConditions(), UnitType))
        return false;
    Query();
    return true;
}

// A negative code or an inactive data set is passed back untouched, so callers see the base
// class's result and no column is added.
int TfrmQryOrderStock::OpenQuery(controls::TParams* outputs)
{
    const int code = TfrmQueryWindow::OpenQuery(outputs);
    if (code < 0 || !cdsGetRecordSet.active())
        return code;
    // The rows with the formula's value of each.
    const DataPacket& rows = cdsGetRecordSet.data();
    QList<FieldInfo> fields = rows.fields();
    // Appended last, so that the value appended to each row below lands under this field. Its
    // scale must match the one used when the value is converted.
    fields.append({QStringLiteral("FormulaQty"), FieldType::Decimal, 0, 18, Decimal::kQuantityScale});
    DataPacket out(fields);
    const QStringList items{kStock, kPurchase, kSales};
    const int stock = rows.fieldIndex(u"Qty"), in = rows.fieldIndex(u"jexistqty"), outQ = rows.fieldIndex(u"XExistQty");
    // Checked once per query. A formula with a fault does not stop the list: each row then shows 0
    // in this column.
    const bool usable = formulaFault(m_formula, items) == 0;
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        QVariantList row = rows.row(r);
        const QHash<QString, double> values{{kStock, quantityOf(rows.value(r, stock))},
                                            {kPurchase, quantityOf(rows.value(r, in))},
                                            {kSales, quantityOf(rows.value(r, outQ))}};
        // With 10 in stock, 5 on purchase orders and 3 on sales orders, a formula that adds the
        // first two and subtracts the third gives 12.
        const double value = usable ? formulaValue(m_formula, items, values) : 0;
        row.append(QVariant::fromValue(Decimal::fromDouble(value, Decimal::kQuantityScale)));
        out.appendRow(row);
    }
    // The rows are replaced only after the loop, because `rows` refers to the data held by this
    // same data set and must not be used once it is reopened.
    cdsGetRecordSet.open(std::move(out));
    return code;
}

// The new formula is kept in this window only; the system value is not written here.
void TfrmQryOrderStock::SetFormula(const QString& formula)
{
    m_formula = formula;
    Query();
}

void TfrmQryOrderStock::btnCalFieldClick()
{
    // The names offered come from the stored system expression, while the text to edit is the
    // window's current formula, which may already differ from it.
    const QStringList items = formulaItems(m_dm.ReadSysValue(QStringLiteral("Expression1")));
    QString formula = m_formula;
    if (editExpression(items, formula))
        SetFormula(formula);
}

// m_start keeps the formula to fall back on and does not change afterwards; m_working is what
// Result returns and what CloseAllowed tests.
TfrmQryEditExpressions::TfrmQryEditExpressions(client::TdmClient& dm, const QStringList& items, const QString& formula, QWidget* parent)
    : TLedraForm(dm, parent)
    , m_dm(dm)
    , m_items(items)
    , m_start(formula)
    , m_working(formula)
{
    setObjectName(QStringLiteral("frmQryEditExpressions"));
    setWindowTitle(dm.GetLibString(3191));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(dm.GetLibString(3190), this), 0, 0);
    layout->addWidget(new QLabel(dm.GetLibString(3191), this), 0, 1);
    lsbItem = new QListWidget(this);
    lsbItem->setObjectName(QStringLiteral("lsbItem"));
    lsbItem->addItems(items);
    memExpressions = new QPlainTextEdit(formula, this);
    memExpressions->setObjectName(QStringLiteral("memExpressions"));
    layout->addWidget(lsbItem, 1, 0);
    layout->addWidget(memExpressions, 1, 1);
    connect(lsbItem, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { AppendItem(item->text()); });
    connect(memExpressions, &QPlainTextEdit::textChanged, this, [this] {
        // Setting the text raises textChanged again, but the shortened text passes the test, so
        // the nesting ends after one step: 103 characters become 100, and the second call does
        // nothing.
        if (memExpressions->toPlainText().size() > kMaxFormula)
            memExpressions->setPlainText(memExpressions->toPlainText().left(kMaxFormula));
    });
    auto* ops = new QHBoxLayout;
    ops->addWidget(new QLabel(dm.GetLibString(3192), this));
    for (const auto& [name, op] : {std::pair("spbAdd", u'+'), std::pair("spbDec", u'-'), std::pair("spbMul", u'*'),
                                   std::pair("spbDiv", u'/'), std::pair("spbLeft", u'('), std::pair("spbRight", u')')}) {
        auto* b = new QPushButton(QString(QChar(op)), this);
        b->setObjectName(QString::fromLatin1(name));
        // The lambda needs its own copy of the character, since op refers to an element of a list
        // that is gone when the loop ends.
        const QChar c(op);
        connect(b, &QPushButton::clicked, this, [this, c] { AppendOperator(c); });
        ops->addWidget(b);
    }
    layout->addLayout(ops, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    auto add = [&](const char* name, const QString& caption, std::function<void()> f) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, f);
        buttons->addWidget(b);
    };
    add("btnClear", dm.GetLibString(3188), [this] { memExpressions->clear(); });
    add("btnCheck", dm.GetLibString(3189), [this] { btnCheckClick(); });
    // The result of btnOKClick can be ignored here: a refusal is left in m_working as "~", and
    // accept leads to done, where CloseAllowed sees it.
    add("btnOK", QStringLiteral("确定"), [this] {
        btnOKClick();
        accept();
    });
    add("btnCancel", QStringLiteral("取消"), [this] { reject(); });
    layout->addLayout(buttons, 3, 0, 1, 2);
}

void TfrmQryEditExpressions::AppendItem(const QString& item)
{
    const QString text = memExpressions->toPlainText();
    // An item that does not fit is dropped without a message: with 95 characters present, a name
    // of 6 is not added.
    if (text.size() + item.size() <= kMaxFormula)
        memExpressions->setPlainText(text + u' ' + item);
}

void TfrmQryEditExpressions::AppendOperator(QChar op)
{
    const QString text = memExpressions->toPlainText();
    if (text.size() < kMaxFormula)
        memExpressions->setPlainText(text + op);
}

bool TfrmQryEditExpressions::btnCheckClick(bool tellPassed)
{
    // The fault code doubles as the number of the server message to show; 0 means the formula
    // passed.
    const int fault = formulaFault(memExpressions->toPlainText(), m_items);
    const auto inform = [](const QString& text) {
        forms::ShowMsg(text, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    };
    if (fault != 0) {
        inform(m_dm.GetServerMessage(fault));
        return false;
    }
    if (tellPassed)
        inform(m_dm.GetServerMessage(6059));
    return true;
}

bool TfrmQryEditExpressions::btnOKClick()
{
    const bool passed = btnCheckClick(false);
    // "~" marks a refused formula and never leaves the dialog, because CloseAllowed replaces it
    // before closing is permitted.
    m_working = passed ? withoutBlanks(memExpressions->toPlainText()) : QStringLiteral("~");
    return passed;
}

// Both answers restore the starting formula; they differ in whether the dialog closes. After a
// refused OK, Yes closes it as accepted, so EditExpression returns true with the starting formula.
// No leaves it open with that formula in the memo, and a later Cancel then passes unasked unless
// the formula is empty.
bool TfrmQryEditExpressions::CloseAllowed()
{
    if (m_working != u"~" && !m_working.isEmpty())
        return true;
    const int answer = forms::ShowMsg(QStringLiteral("是否使用原有的公式？选择[是]恢复原有公式，选择[否]则重新输入公式!"), QString(),
                                      forms::TMsgKind::mkConfirmation, forms::TMsgButton::mbtYes | forms::TMsgButton::mbtNo);
    m_working = m_start;
    memExpressions->setPlainText(m_start);
    if (answer != forms::mrYes)
        return false;
    forms::ShowMsg(QStringLiteral("系统将使用原来的公式."), QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    return true;
}

void TfrmQryEditExpressions::closeEvent(QCloseEvent* event)
{
    if (!CloseAllowed())
        event->ignore();
    else
        TLedraForm::closeEvent(event);
}

void TfrmQryEditExpressions::done(int result)
{
    // Returning without the base call keeps the dialog open. Both accept and reject arrive here,
    // so Cancel is tested as well.
    if (!CloseAllowed())
        return;
    TLedraForm::done(result);
}

bool EditExpression(client::TdmClient& dm, const QStringList& items, QString& formula, QWidget* parent)
{
    TfrmQryEditExpressions dialog(dm, items, formula, parent);
    // The caller's formula is left as it was unless the dialog was accepted.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    formula = dialog.Result();
    return true;
}

void OpenQryOrderStock(client::TdmClient& dm)
{
    auto* window = new TfrmQryOrderStock(dm);
    forms::ShowMdiChild(window);
    // The answer is not used: after a cancel the window stays open without a query, and the
    // conditions can be asked again from its toolbar.
    window->AskConditions();
    window->EndSetup();
}

} // namespace ledra::inventory
