/*
 * Lists the best or the slowest selling goods by a rule that is kept in the system values and can
 * be changed in a dialog. The window holds the rule in m_rule, and ApplyRule copies it into
 * Conditions and picks the matching columns, so it must run after each change and before Query. A
 * quantity rule is settled by the server; for a percentage rule AfterQuery filters the rows that
 * came back. The dialog works on its own copy, and a cancel leaves both window and stored values
 * as they were.
 */
#include "modules/statistics/TfrmWareSaleStat.h"

#include "common/format/NumberFormat.h"
#include "common/numeric/DecimalCell.h"
#include "common/routines/NumberParsers.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/statistics/StatisticsConditions.h"
#include "modules/statistics/StatisticsRates.h"
#include "session/TdmClient.h"

#include <QtGui/QDoubleValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

forms::TCondition hotSlowConditions(client::TdmClient& dm)
{
    forms::TCondition set;
    set.Title = dm.GetLibString(1008);
    set.Items.append(pickItem(btKtype, classOrAll()));
    addDateRange(set);
    return set;
}

HotSlowRule storedRule(client::TdmClient& dm, QChar mode)
{
    // Only base and percent come from the system values; the quantity keeps the default
    // HotSlowRule gives it.
    HotSlowRule r;
    r.base = storedBase(dm.ReadSysValue(ruleBaseValueName(mode)));
    r.percent = StrToMoney(dm.ReadSysValue(rulePercentValueName(mode)));
    return r;
}

} // namespace

TfrmWareSaleStat::TfrmWareSaleStat(client::TdmClient& dm, QChar mode, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&dm, mode] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmWareSaleStat");
            d.functionCaption = mode == u'P' ? s(u"畅销商品表") : s(u"滞销商品表");
            d.title = mode == u'P' ? s(u"畅销商品查询") : s(u"滞销商品查询");
            d.helpTopic = s(u"业务查询/畅销滞销商品");
            d.procedure = QStringLiteral("Suc_BB_cxzxcx;1");
            d.presets = {{btKtype, QStringLiteral("00000")}, {btOperator, dm.login().LoginOperatorId}};
            // The rule is read here as well as for m_rule, because this runs while the base class
            // is being built and m_rule does not exist yet.
            d.columns = hotSlowColumns(storedRule(dm, mode).base);
            return d;
        }(),
        parent)
    , m_dm(dm)
    , m_mode(mode)
    , m_rule(storedRule(dm, mode))
{
    AskRule = [this](HotSlowRule& rule) { return AskHotSlowRule(m_dm, m_mode, rule, this); };
    AddCommand(QStringLiteral("btnQuery"), QStringLiteral("查询条件"), gbtQueryCond, [this] {
        if (forms::ShowCondBox(m_dm, Conditions, hotSlowConditions(m_dm), UnitType))
            Query();
    });
    AddCommand(QStringLiteral("btnConfig"), dm.GetLibString(1398), gbtConfig, [this] { Configure(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
    chkZero = new QCheckBox(dm.GetLibString(2886), ToolBar);
    chkZero->setObjectName(QStringLiteral("chkZero"));
    chkZero->setChecked(true);
    ToolBar->addWidget(chkZero);
    GrdMain->Model().SetDisplayZeroDataUse(true);
    GrdMain->Model().SetDisplayZeroData(false);
    connect(chkZero, &QCheckBox::toggled, this, [this](bool on) { GrdMain->Model().SetDisplayZeroData(!on); });
    // The books' opening date bounds the range.
    ConditionRefusal = [this]() -> QString {
        // The dates are compared as text, which orders them correctly only while all are written
        // year first with leading zeros. With books opened on 2024-01-31 a start of 2024-01-01 is
        // refused, while 2024-01-31 itself passes. An empty opening date refuses nothing.
        const QString opened = m_dm.ReadSysValueCW(QStringLiteral("inidate")).trimmed();
        if (opened > Conditions.text(btDateBegin) || opened > Conditions.text(btDateEnd))
            return s(u"开始或结束时间不能在开账前!");
        return {};
    };
    ApplyRule();
}

void TfrmWareSaleStat::ApplyRule()
{
    Conditions.set(btCMode, QString(m_rule.base));
    Conditions.set(btPercent, m_rule.percent);
    Conditions.set(btQty, m_rule.quantity);
    // The box is offered for just one case, slow sellers with base Z. Hiding it does not change
    // the grid's zero setting, which stays as last toggled.
    chkZero->setVisible(m_mode == u'U' && m_rule.base == u'Z');
    SetColumns(hotSlowColumns(m_rule.base));
}

bool TfrmWareSaleStat::Configure()
{
    // The dialog gets a copy, so m_rule is untouched when it is cancelled or when AskRule is
    // empty.
    HotSlowRule rule = m_rule;
    if (!AskRule || !AskRule(rule))
        return false;
    // Base and percent are stored under names chosen by the mode; the quantity is not written and
    // lives on only in m_rule.
    m_dm.WriteSysValue(ruleBaseValueName(m_mode), QString(rule.base));
    m_dm.WriteSysValue(rulePercentValueName(m_mode), RoundTo4Str(rule.percent));
    m_rule = rule;
    ApplyRule();
    Query();
    return true;
}

int TfrmWareSaleStat::OpenQuery(controls::TParams* outputs)
{
    // Set again for every query, so the operator sent is the one logged in at that moment and not
    // the one preset when the window was built.
    Conditions.set(btOperator, m_dm.login().LoginOperatorId);
    return TfrmQueryWindow::OpenQuery(outputs);
}

void TfrmWareSaleStat::AfterQuery()
{
    if (byQuantity(m_rule.base))
        return; // the server kept the goods by the quantity
    const QChar mode = m_mode;
    const Decimal percent = percentOf(m_rule.percent);
    // The filter captures mode and percent by value, so it does not depend on this function's
    // locals. Each row's sold quantity and base quantity are looked up by field name and handed to
    // keepsSeller.
    ShowRowsWhere([mode, percent](const DataPacket& rows, qsizetype r) {
        auto number = [&](QStringView field) { return decimalOfCell(rows.value(r, rows.fieldIndex(field)), Decimal::kQuantityScale); };
        return keepsSeller(mode, number(u"OutstionQty"), number(u"BaseSaleQty"), percent);
    });
}

TfrmuWareSaleStatConfig::TfrmuWareSaleStatConfig(client::TdmClient& dm, QChar mode, const HotSlowRule& rule, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_mode(mode)
    , m_rule(rule)
{
    setObjectName(QStringLiteral("frmuWareSaleStatConfig"));
    setWindowTitle(QStringLiteral("配置窗口"));
    SetTitle(QStringLiteral("配置窗口"));
    auto* layout = new QVBoxLayout(pnlEntry);
    layout->addWidget(new QLabel(dm.GetLibString(1766), pnlEntry));
    auto radio = [&](const char* name, const QString& text) {
        auto* r = new TGRadioButton(pnlEntry);
        r->setObjectName(QLatin1StringView(name));
        r->setText(text);
        // All the radios share one parent, where Qt would treat them as a single group. There are
        // two independent groups here, rule kind and percentage base, so the click handlers do the
        // unchecking themselves.
        r->setAutoExclusive(false);
        return r;
    };
    rbtnqty = radio("rbtnqty", dm.GetLibString(1768) + (mode == u'U' ? s(u"(小于等于)") : s(u"(大于等于)")));
    edtqty = new QLineEdit(pnlEntry);
    edtqty->setObjectName(QStringLiteral("edtqty"));
    // A text that is no number is cleared while typing.
    connect(edtqty, &QLineEdit::textEdited, this, [this](const QString& t) {
        // One wrong character empties the whole field: 12a leaves nothing, not 12. The clear does
        // not call this handler again, since textEdited is emitted for the user's typing and not
        // for changes made by code.
        bool ok = false;
        t.trimmed().toDouble(&ok);
        if (!ok && !t.trimmed().isEmpty())
            edtqty->clear();
    });
    auto* quantityRow = new QHBoxLayout;
    quantityRow->addWidget(rbtnqty);
    quantityRow->addWidget(edtqty);
    layout->addLayout(quantityRow);
    RadioButton5 = radio("RadioButton5", dm.GetLibString(1769));
    layout->addWidget(RadioButton5);
    baseRadios = {radio("RadioButton1", dm.GetLibString(1770)), radio("RadioButton2", dm.GetLibString(1771)),
                  radio("RadioButton3", dm.GetLibString(1772) + u'+' + dm.GetLibString(1773)),
                  radio("RadioButton4", dm.GetLibString(1763) + u'+' + dm.GetLibString(1773))};
    for (TGRadioButton* b : baseRadios) {
        layout->addWidget(b);
        connect(b, &QAbstractButton::clicked, this, [this, b] {
            // Setting every radio, the clicked one included, also keeps that one checked when it
            // is clicked a second time; without auto-exclusion the click would switch it off.
            for (TGRadioButton* other : baseRadios)
                other->setChecked(other == b);
        });
    }
    auto* percentRow = new QHBoxLayout;
    percentRow->addWidget(new QLabel(dm.GetLibString(1767), pnlEntry));
    SpinEdit1 = new QSpinBox(pnlEntry);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The range has to come before the value: a spin box clips to its range, whose default maximum
    // is 99, so 100 percent would become 99.
    SpinEdit1->setRange(0, 100);
    SpinEdit1->setSingleStep(10);
    SpinEdit1->setValue(percentSpinValue(rule.percent));
    percentRow->addWidget(SpinEdit1);
    layout->addLayout(percentRow);
    connect(rbtnqty, &QAbstractButton::clicked, this, [this] { ChooseQuantityRule(true); });
    connect(RadioButton5, &QAbstractButton::clicked, this, [this] { ChooseQuantityRule(false); });
    if (!byQuantity(rule.base)) {
        // The position in the string is the index of the radio, so base E gives 2 and checks
        // RadioButton3. The two orders must stay in step.
        const int index = QStringLiteral("BNEO").indexOf(rule.base);
        if (index >= 0)
            baseRadios[index]->setChecked(true);
    }
    // Must follow the base selection above. Run earlier, it would find no base checked and check
    // the first, and the stored base would then be checked beside it.
    ChooseQuantityRule(byQuantity(rule.base));
    std::tie(btnOK, btnCancel) = basedata::okCancel(*this);
    connect(btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
}

void TfrmuWareSaleStatConfig::ChooseQuantityRule(bool quantity)
{
    rbtnqty->setChecked(quantity);
    RadioButton5->setChecked(!quantity);
    // The bases are disabled but keep their check mark, so going back to the percentage rule
    // restores the earlier choice.
    for (TGRadioButton* b : baseRadios)
        b->setEnabled(!quantity);
    SpinEdit1->setEnabled(!quantity);
    edtqty->setEnabled(quantity);
    // The percentage rule needs a base; when none is checked yet, as after opening with a quantity
    // rule, the first is taken.
    if (!quantity && std::none_of(baseRadios.begin(), baseRadios.end(), [](TGRadioButton* b) { return b->isChecked(); }))
        baseRadios.first()->setChecked(true);
}

HotSlowRule TfrmuWareSaleStatConfig::chosen() const
{
    // With no base checked the index stays 0. It is passed on under the quantity rule too,
    // together with the flag that tells dialogRule which rule applies.
    int base = 0;
    for (int i = 0; i < baseRadios.size(); ++i)
        if (baseRadios[i]->isChecked())
            base = i;
    return dialogRule(m_mode, m_rule, rbtnqty->isChecked(), base, SpinEdit1->value(), edtqty->text());
}

bool AskHotSlowRule(client::TdmClient& dm, QChar mode, HotSlowRule& rule, QWidget* parent)
{
    TfrmuWareSaleStatConfig dialog(dm, mode, rule, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    rule = dialog.chosen();
    return true;
}

TfrmWareSaleStat* ShowHotSlowSellers(client::TdmClient& dm, QChar mode)
{
    // The dialog fills the window's own Conditions, so the window comes first; a cancel closes it
    // and the caller gets a null pointer.
    auto* window = new TfrmWareSaleStat(dm, mode);
    forms::ShowMdiChild(window);
    if (!forms::ShowCondBox(dm, window->Conditions, hotSlowConditions(dm), window->UnitType)) {
        window->close();
        return nullptr;
    }
    window->Query();
    window->EndSetup();
    return window;
}

} // namespace ledra::statistics
