/*
 * Runs the currency setup window: a grid of currencies above a grid of monthly rates for the
 * selected currency and the year in the spin box, with one dialog for editing a currency and
 * another for a month's two rates. Grid rows share their index with the list in m_currencies and
 * with m_rates, so the current row picks the record to edit. The dialogs work on copies and write
 * through a Currencies object of their own, so the window reloads after they close. ShowCurrencies
 * loads the data first and opens the window only if that succeeds.
 */
#include "modules/accounts/TFrmSetWaiBi.h"

#include "modules/accounts/SetupWindowKit.h"

#include "forms/help/Help.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtCore/QDate>
#include <QtGui/QDoubleValidator>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::accounts {

namespace {

// Adds one column with a blank heading after the given ones and hides it. With four heads that is
// column 4, so the cell lists passed to put carry the id as their fifth entry.
QTableWidget* rowGrid(QWidget* owner, const char* name, const QStringList& heads)
{
    auto* g = rowsTable(owner, name, heads + QStringList{QString()});
    g->setColumnHidden(int(heads.size()), true); // the row's id
    return g;
}

// The row must exist already, so callers set the row count first. The table takes ownership of
// each new item and deletes the one it replaces.
void put(QTableWidget* g, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c)
        g->setItem(row, c, new QTableWidgetItem(cells[c]));
}

// Labels show a "&" only doubled.
QString shown(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

TFrmSetWaiBi::TFrmSetWaiBi(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_currencies(dm)
{
    setObjectName(QStringLiteral("FrmSetWaiBi"));
    FunctionCaption = QStringLiteral("外    币");
    setWindowTitle(QStringLiteral("外币设置"));
    SetTitle(QStringLiteral("外币设置"));
    auto* layout = new QVBoxLayout(pnlEntry);
    layout->addWidget(new QLabel(QStringLiteral("外币币种设置"), pnlEntry));
    SG_Waibi = rowGrid(pnlEntry, "SG_Waibi",
                       {QStringLiteral("序号"), QStringLiteral("币种"), QStringLiteral("符号"), QStringLiteral("最多误差")});
    layout->addWidget(SG_Waibi, 1);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(QStringLiteral("外币汇率设置"), pnlEntry));
    yearRow->addStretch();
    yearRow->addWidget(new QLabel(QStringLiteral("汇率年份："), pnlEntry));
    YearEdit = new QSpinBox(pnlEntry);
    YearEdit->setObjectName(QStringLiteral("YearEdit"));
    // The range has to come before the value: a spin box stops at 99 by default and would cut a
    // year such as 2024 down to 99.
    YearEdit->setRange(0, 9999);
    // Set before valueChanged is connected below, so building the window loads no rates.
    YearEdit->setValue(QDate::currentDate().year());
    yearRow->addWidget(YearEdit);
    layout->addLayout(yearRow);
    SG_WaibiRate = rowGrid(pnlEntry, "SG_WaibiRate",
                           {QStringLiteral("序号"), QStringLiteral("会计期间"), QStringLiteral("记账汇率"), QStringLiteral("调整汇率")});
    layout->addWidget(SG_WaibiRate, 2);
    auto* buttons = new QHBoxLayout;
    btnAdd = addButton(pnlEntry, buttons, QStringLiteral("增加(&A)"));
    btnChange = addButton(pnlEntry, buttons, QStringLiteral("修改(&U)"));
    btnDelete = addButton(pnlEntry, buttons, QStringLiteral("删除(&D)"));
    btnRate = addButton(pnlEntry, buttons, QStringLiteral("修改汇率(&R)"));
    btnHelp = addButton(pnlEntry, buttons, QStringLiteral("帮助(&H)"));
    btnClose = addButton(pnlEntry, buttons, QStringLiteral("退出(&X)"));
    layout->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmSetWaiBi::addCurrency);
    connect(btnChange, &QPushButton::clicked, this, &TFrmSetWaiBi::changeCurrency);
    connect(btnDelete, &QPushButton::clicked, this, &TFrmSetWaiBi::deleteCurrency);
    connect(btnRate, &QPushButton::clicked, this, &TFrmSetWaiBi::changeRate);
    // The double click makes its cell current first, so changeRate can read the row from the grid
    // and ignore the signal's arguments.
    connect(SG_WaibiRate, &QTableWidget::cellDoubleClicked, this, &TFrmSetWaiBi::changeRate);
    connect(btnHelp, &QPushButton::clicked, this, [] { forms::ShowHelp(QStringLiteral("账务初始化/外币设置")); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Moving between columns of one row keeps the same currency and needs no reload. The second
    // test covers the blank row of an empty list.
    connect(SG_Waibi, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (row != previous && currentCurrency())
            loadRates();
    });
    connect(YearEdit, &QSpinBox::valueChanged, this, [this] {
        if (currentCurrency())
            loadRates();
    });
    resize(560, 560);
}

// Grid row r stands for list entry r. An empty list still shows one blank row, so row 0 with size
// 0 gives null. The pointer leads into the list held by m_currencies, so do not keep it across a
// reload.
const Currency* TFrmSetWaiBi::currentCurrency() const
{
    const int r = SG_Waibi->currentRow();
    return r >= 0 && r < m_currencies.list().size() ? &m_currencies.list().at(r) : nullptr;
}

bool TFrmSetWaiBi::loadCurrencies()
{
    QString message;
    // Holds back currentCellChanged until the function returns. Otherwise setCurrentCell below
    // could load the rates through the connection and the explicit call would load them again.
    const QSignalBlocker block(SG_Waibi);
    SG_Waibi->setRowCount(1);
    SG_Waibi->clearContents();
    if (!m_currencies.load(message)) {
        notice(message);
        return false;
    }
    const QList<Currency>& list = m_currencies.list();
    // Keeps at least one row: no currencies give one blank row, three give three.
    SG_Waibi->setRowCount(std::max<int>(1, int(list.size())));
    for (int r = 0; r < list.size(); ++r)
        put(SG_Waibi, r,
            {QString::number(r + 1), list[r].name, list[r].symbol, QString::number(list[r].maxError), QString::number(list[r].id)});
    // Having no currency is not a failure: the window still opens so that the first one can be
    // added. Emptying m_rates makes changeRate refuse the blank rows.
    if (list.isEmpty()) {
        SG_WaibiRate->clearContents();
        m_rates.clear();
        return true;
    }
    SG_Waibi->setCurrentCell(0, 1);
    // The outcome of the rates decides the result too, so declining the template for the first
    // currency also returns false.
    return loadRates();
}

// Reads the rates, and if the year has none, offers to create them and reads again. False means no
// currency, a refused call or a declined offer.
bool TFrmSetWaiBi::loadRates()
{
    const Currency* c = currentCurrency();
    if (!c)
        return false;
    QString message;
    QList<CurrencyRate> rates;
    if (!m_currencies.loadRates(c->id, YearEdit->value(), rates, message)) {
        notice(message);
        return false;
    }
    if (rates.isEmpty()) {
        const QString ask =
            QStringLiteral(
                "系统还没有%1%2年的汇率数据！\r如果您需要添加汇率模板，请按[确定]按钮。\r如果您不需要添加汇率模板，请按[取消]按钮。")
                .arg(c->name)
                .arg(YearEdit->value());
        if (!confirm(ask))
            return false;
        if (const QString refused = m_currencies.createRates(c->id, YearEdit->value()); !refused.isEmpty()) {
            notice(refused);
            return false;
        }
        // The second read fetches the rows just created together with their ids, which storeRate
        // needs later.
        if (!m_currencies.loadRates(c->id, YearEdit->value(), rates, message)) {
            notice(message);
            return false;
        }
    }
    // Kept in the same order as the grid rows, because changeRate uses the grid row as an index
    // into this list.
    m_rates = rates;
    SG_WaibiRate->clearContents();
    // Twelve rows stand even if fewer rates came back. With ten rates, rows 10 and 11 stay blank
    // and changeRate turns them down.
    SG_WaibiRate->setRowCount(12);
    for (int r = 0; r < rates.size(); ++r) {
        put(SG_WaibiRate, r,
            {QString::number(r + 1), QStringLiteral("%1月").arg(rates[r].period), rates[r].rate, rates[r].adjustedRate,
             QString::number(rates[r].id)});
        // The items exist because put has just filled columns 0 to 4 of this row.
        SG_WaibiRate->item(r, 2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SG_WaibiRate->item(r, 3)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return true;
}

// A new currency starts with id 0, empty texts and a maximum error of 0.01. The reload runs after
// a cancel as well and makes the first row current.
void TFrmSetWaiBi::addCurrency()
{
    TFrmWaiBi dialog(services().dataModule(), {0, QString(), QString(), 0.01}, this);
    dialog.exec();
    loadCurrencies();
}

void TFrmSetWaiBi::changeCurrency()
{
    const Currency* c = currentCurrency();
    if (!c) {
        notice(QStringLiteral("没有需要您修改的外币币种数据！"));
        return;
    }
    // Remembered now because loadCurrencies moves the selection back to row 0.
    const int row = SG_Waibi->currentRow();
    TFrmWaiBi dialog(services().dataModule(), *c, this);
    dialog.exec();
    // Signals work again here, so going from row 0 to row 2 loads the rates of that currency,
    // while staying on row 0 loads nothing more. The row count is tested because the reloaded list
    // may be shorter.
    if (loadCurrencies() && row < SG_Waibi->rowCount())
        SG_Waibi->setCurrentCell(row, 1);
}

void TFrmSetWaiBi::deleteCurrency()
{
    const Currency* c = currentCurrency();
    if (!c) {
        notice(QStringLiteral("没有需要您删除的外币币种数据！"));
        return;
    }
    if (!confirm(QStringLiteral("数据删除后不能恢复，请确认删除！")))
        return;
    // An empty text means the currency was removed. After a refusal the grid and its selection
    // stay as they were.
    if (const QString refused = m_currencies.remove(c->id); !refused.isEmpty())
        notice(refused);
    else
        loadCurrencies();
}

void TFrmSetWaiBi::changeRate()
{
    const int r = SG_WaibiRate->currentRow();
    const Currency* c = currentCurrency();
    if (!c || r < 0 || r >= m_rates.size()) {
        notice(QStringLiteral("没有需要您修改的外币汇率数据！"));
        return;
    }
    // The month text comes from the grid, such as "3月", and serves both the dialog's time label
    // and its check of the rates.
    TFrmWaiBiRate dialog(services().dataModule(), SG_WaibiRate->item(r, 1)->text(), m_rates.at(r), *c, QString::number(YearEdit->value()),
                         this);
    dialog.exec();
    loadRates();
    SG_WaibiRate->setCurrentCell(r, 2);
}

void ShowCurrencies(client::TdmClient& dm, QWidget* parent)
{
    // Without this option the user gets a notice and no window is built.
    if (!dm.SysOption(88)) {
        notice(QStringLiteral("系统设置中还没有设置使用外币功能！"));
        return;
    }
    TFrmSetWaiBi window(dm, parent);
    if (window.loadCurrencies())
        window.exec();
}

// ---- one currency ----------------------------------------------------------------------------

TFrmWaiBi::TFrmWaiBi(client::TdmClient& dm, const Currency& currency, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_currency(currency)
    , m_store(dm)
{
    setObjectName(QStringLiteral("FrmWaiBi"));
    setWindowTitle(QStringLiteral("外币设置"));
    SetTitle(QStringLiteral("外币设置"));
    auto* form = new QFormLayout(pnlEntry);
    edtName = new QLineEdit(currency.name, pnlEntry);
    edtName->setMaxLength(8);
    edtSymbol = new QLineEdit(currency.symbol, pnlEntry);
    edtSymbol->setMaxLength(10);
    edtMaxError = new QLineEdit(QString::number(currency.maxError), pnlEntry);
    // Standard notation keeps out exponents such as 1e3; up to eight decimals are accepted.
    auto* digits = new QDoubleValidator(0, 1e9, 8, edtMaxError);
    digits->setNotation(QDoubleValidator::StandardNotation);
    edtMaxError->setValidator(digits);
    form->addRow(QStringLiteral("外币名称"), edtName);
    form->addRow(QStringLiteral("外币符号"), edtSymbol);
    form->addRow(QStringLiteral("最多误差"), edtMaxError);
    btnSave = new QPushButton(QStringLiteral("保存(&S)"), pnlEntry);
    // An auto-default button could be pressed by Enter from any field, and from edtMaxError a
    // second time on top of the returnPressed connection below.
    btnSave->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("取消"), pnlEntry);
    cancel->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnSave);
    row->addWidget(cancel);
    form->addRow(row);
    connect(btnSave, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtMaxError, &QLineEdit::returnPressed, btnSave, &QPushButton::click);
}

bool TFrmWaiBi::save()
{
    // Starting from the copy keeps the id, which the form does not show, so that store receives it
    // with the edited fields.
    Currency c = m_currency;
    c.name = edtName->text().trimmed();
    c.symbol = edtSymbol->text().trimmed();
    c.maxError = edtMaxError->text().trimmed().toDouble();
    QString refused = Currencies::checkCurrency(c, edtMaxError->text());
    if (refused.isEmpty())
        refused = m_store.store(c);
    // Focus goes to the first blank field: with a name but no symbol, to edtSymbol. When both are
    // filled it goes to edtMaxError, whatever the refusal was about.
    if (!refused.isEmpty()) {
        notice(refused);
        (c.name.isEmpty() ? edtName : c.symbol.isEmpty() ? edtSymbol : edtMaxError)->setFocus();
        return false;
    }
    return true;
}

// ---- one month's rates -----------------------------------------------------------------------

TFrmWaiBiRate::TFrmWaiBiRate(client::TdmClient& dm, const QString& period, const CurrencyRate& rate, const Currency& currency,
                             const QString& year, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_period(period)
    , m_rate(rate)
    , m_store(dm)
{
    setObjectName(QStringLiteral("FrmWaiBiRate"));
    setWindowTitle(QStringLiteral("外币汇率设置"));
    SetTitle(QStringLiteral("外币汇率设置"));
    auto* form = new QFormLayout(pnlEntry);
    // A symbol such as "A&B" would otherwise lose its "&" and underline the B.
    lblName = new QLabel(shown(QStringLiteral("外币名称：%1（%2）").arg(currency.name, currency.symbol)), pnlEntry);
    // The period already ends in its month sign, so 2024 and "3月" give "2024年3月".
    lblTime = new QLabel(QStringLiteral("汇率时间：%1年%2").arg(year, period), pnlEntry);
    form->addRow(lblName);
    form->addRow(lblTime);
    edtRate = new QLineEdit(rate.rate, pnlEntry);
    edtAdjusted = new QLineEdit(rate.adjustedRate, pnlEntry);
    for (QLineEdit* e : {edtRate, edtAdjusted}) {
        // Digits and one point only: a negative rate cannot be typed.
        auto* v = new QDoubleValidator(0, 1e9, 8, e);
        v->setNotation(QDoubleValidator::StandardNotation);
        e->setValidator(v);
    }
    form->addRow(QStringLiteral("记账汇率"), edtRate);
    form->addRow(QStringLiteral("调整汇率"), edtAdjusted);
    btnSave = new QPushButton(QStringLiteral("保存(&S)"), pnlEntry);
    btnSave->setAutoDefault(false);
    form->addRow(btnSave);
    connect(btnSave, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    for (QLineEdit* e : {edtRate, edtAdjusted})
        connect(e, &QLineEdit::returnPressed, btnSave, &QPushButton::click);
}

bool TFrmWaiBiRate::save()
{
    // checkRate reports through this flag which field it refused. It starts true, so a refusal
    // from storeRate leads back to edtRate unless the check changed it.
    bool onRate = true;
    QString refused = Currencies::checkRate(m_period, edtRate->text(), edtAdjusted->text(), onRate);
    // Compares texts, not numbers: "7.10" against a stored "7.1" counts as a change and is
    // written. Equal texts close the dialog without a write, but only after passing the check.
    if (refused.isEmpty() && edtRate->text() == m_rate.rate && edtAdjusted->text() == m_rate.adjustedRate)
        return true; // nothing changed
    if (refused.isEmpty())
        refused = m_store.storeRate(m_rate.id, edtRate->text(), edtAdjusted->text());
    if (!refused.isEmpty()) {
        notice(refused);
        (onRate ? edtRate : edtAdjusted)->setFocus();
        return false;
    }
    return true;
}

} // namespace ledra::accounts
