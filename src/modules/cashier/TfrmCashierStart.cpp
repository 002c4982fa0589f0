/*
 * Provides the three modal dialogs that bring the cashier's books into use: choosing the start
 * month, entering the cash opening balances, and the start itself. RPInitOverUnset tells each of
 * them whether the books are still unstarted; once they are started, the month, the balances and
 * the start button are locked. The dialogs hold only what is on the screen, while loading,
 * checking and storing go through functions taking a DataModuleServices. The Show functions at the
 * end refuse before building a dialog when the general books are not opened.
 */
#include "modules/cashier/TfrmCashierStart.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "modules/cashier/CashierStart.h"
#include "modules/cashier/LeaveUnsaved.h"
#include "modules/cashier/MoneyValue.h"
#include "session/DataModuleServices.h"
#include "session/messages/Messages.h"
#include "session/services/SharedLookups.h"
#include "session/services/SharedQuestions.h"

#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::cashier {

using namespace forms;

namespace {

// Lower bound for the grid rows, so that a short list still fills the grid with blank lines.
constexpr int kMinimumRows = 30;

QTableWidget* accountGrid(QWidget* parent, const QStringList& captions)
{
    auto* grid = new QTableWidget(0, int(captions.size()), parent);
    grid->setHorizontalHeaderLabels(captions);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(17);
    return grid;
}
// Cells are read-only unless asked otherwise; in this code only the balance column of the opening
// entry asks for it.
QTableWidgetItem* cell(const QString& text, bool editable = false, bool right = false)
{
    auto* item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}
// The stretch comes before the buttons, which pushes them to the right edge of the panel.
QHBoxLayout* buttonRow(QWidget* panel, std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout(panel);
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}
// A balance cell takes digits and one decimal point only.
class BalanceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The validator tests the whole text: "12.5", ".5" and an empty cell pass, while a minus sign
    // or a thousands comma cannot be typed. It is a child of the editor and is deleted with it.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* edit = new QLineEdit(parent);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), edit));
        return edit;
    }
};

} // namespace

// Opens on the stored or proposed start month with the balances of that month. Once the cashier is
// started the month and OK are disabled, and the dialog only displays.
TfrmRPOpenMonth::TfrmRPOpenMonth(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
{
    SetTitle(QStringLiteral("设置启用期间"));
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("出纳启用期间"), pnlEntry));
    cbOpenMonth = new QComboBox(pnlEntry);
    for (int m = 1; m <= 12; ++m)
        cbOpenMonth->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    head->addWidget(cbOpenMonth);
    head->addStretch();
    layout->addLayout(head);
    MainGrid = accountGrid(pnlEntry, {QStringLiteral("行号"), QStringLiteral("科目名称"), QStringLiteral("余额")});
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MainGrid->setColumnWidth(0, 30);
    MainGrid->setColumnWidth(1, 100);
    MainGrid->setColumnWidth(2, 80);
    layout->addWidget(MainGrid);
    btnOk = new QPushButton(QStringLiteral("确定"), pnlBottom);
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlBottom);
    buttonRow(pnlBottom, {btnOk, btnCancel});

    client::DataModuleServices services(dm);
    const bool started = !RPInitOverUnset(services);
    btnOk->setEnabled(!started);
    cbOpenMonth->setEnabled(!started);
    // Keeps the index within the twelve entries: a month of 0 becomes 1 and selects index 0, a
    // month of 13 becomes 12 and selects index 11.
    const int month = std::clamp(initialStartMonth(services), 1, 12);
    cbOpenMonth->setCurrentIndex(month - 1);
    fillGrid(month);
    // activated reports the user's choice only, so the setCurrentIndex calls in monthChosen do not
    // lead back into it.
    connect(cbOpenMonth, &QComboBox::activated, this, [this](int index) { monthChosen(index + 1); });
    connect(btnOk, &QPushButton::clicked, this, &TfrmRPOpenMonth::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmRPOpenMonth::fillGrid(int month)
{
    client::DataModuleServices services(m_dm);
    const QList<CashOpening> rows = balancesAtMonth(services, month);
    MainGrid->clearContents();
    MainGrid->setRowCount(std::max<int>(kMinimumRows, int(rows.size()) + 1));
    for (int r = 0; r < rows.size(); ++r) {
        MainGrid->setItem(r, 0, cell(QString::number(r + 1)));
        MainGrid->setItem(r, 1, cell(rows[r].name));
        MainGrid->setItem(r, 2, cell(openingAmountText(rows[r].balance), false, true));
    }
}

// Accepts a month from the books' opening period onward and shows its balances. An earlier one is
// answered with the server's message and replaced by the opening period: with period 4, choosing 2
// shows the message with 4, selects "04" and lists the balances of month 4.
void TfrmRPOpenMonth::monthChosen(int month)
{
    client::DataModuleServices services(m_dm);
    const int open = StrToIntSafe(services.ReadSysValueCW(QStringLiteral("OpenPeriod")));
    if (month < open) {
        ShowMsg(services.GetServerMessage(2194).replace(QStringLiteral("%d"), QString::number(open)), QString(), TMsgKind::mkInformation,
                TMsgButtons(TMsgButton::mbtOK));
        // The period comes from a stored setting, so it is limited to 1 to 12 before it serves as
        // an index.
        cbOpenMonth->setCurrentIndex(std::clamp(open, 1, 12) - 1);
        fillGrid(std::clamp(open, 1, 12));
        return;
    }
    cbOpenMonth->setCurrentIndex(month - 1);
    fillGrid(month);
}

void TfrmRPOpenMonth::btnOkClick()
{
    // A disabled month box means the cashier is already started, so there is nothing to store and
    // the dialog just closes.
    if (!cbOpenMonth->isEnabled()) {
        accept();
        return;
    }
    client::DataModuleServices services(m_dm);
    const int month = cbOpenMonth->currentIndex() + 1;
    // The dialog closes only when the month was stored. Otherwise monthChosen runs its check
    // again, and the dialog stays open for another choice.
    if (chooseStartMonth(services, month))
        accept();
    else
        monthChosen(month); // back to the books' opening month
}

TfrmRPOpen::TfrmRPOpen(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
{
    SetTitle(QStringLiteral("出纳账启用"));
    auto* layout = new QVBoxLayout(pnlEntry);
    layout->addWidget(new QLabel(QStringLiteral("注意："), pnlEntry));
    layout->addWidget(new QLabel(QStringLiteral("出纳启用后，将不能再修改期初。"), pnlEntry));
    btnStart = new QPushButton(QStringLiteral("启用"), pnlBottom);
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlBottom);
    buttonRow(pnlBottom, {btnStart, btnCancel});
    client::DataModuleServices services(dm);
    // Starting is possible once only, so the button is enabled just while the books are unstarted.
    btnStart->setEnabled(RPInitOverUnset(services));
    connect(btnStart, &QPushButton::clicked, this, &TfrmRPOpen::btnStartClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmRPOpen::btnStartClick()
{
    client::DataModuleServices services(m_dm);
    // The outcome decides how the dialog ends: Started accepts it, Closed rejects it, and StayOpen
    // leaves it on the screen so that the user can try again or cancel.
    switch (startCashierBooks(services)) {
    case StartOutcome::Started:
        accept();
        break;
    case StartOutcome::Closed:
        reject();
        break;
    case StartOutcome::StayOpen:
        break;
    }
}

TfrmIniCash::TfrmIniCash(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
{
    SetTitle(QStringLiteral("现金期初录入"));
    auto* layout = new QVBoxLayout(pnlEntry);
    MainGrid = accountGrid(pnlEntry, {QStringLiteral("行号"), QString(), QStringLiteral("科目名称"), QStringLiteral("期初余额")});
    // The hidden column carries the account id, which saveBalances reads back to know which
    // account a balance belongs to.
    MainGrid->setColumnHidden(1, true);
    MainGrid->setColumnWidth(0, 30);
    MainGrid->setColumnWidth(2, 115);
    MainGrid->setColumnWidth(3, 100);
    MainGrid->setItemDelegateForColumn(3, new BalanceDelegate(MainGrid));
    layout->addWidget(MainGrid);
    lblPrompt = new QLabel(QStringLiteral("已启用，期初余额不能再修改！"), pnlEntry);
    layout->addWidget(lblPrompt);
    btnOk = new QPushButton(QStringLiteral("确定"), pnlBottom);
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlBottom);
    buttonRow(pnlBottom, {btnOk, btnCancel});

    client::DataModuleServices services(dm);
    const bool editable = RPInitOverUnset(services);
    // This label is more than a notice: saveBalances reads its hidden state to learn whether the
    // balances may still be changed.
    lblPrompt->setVisible(!editable);
    const QList<CashOpening> rows = loadCashOpenings(services);
    MainGrid->setRowCount(std::max<int>(kMinimumRows, int(rows.size()) + 1));
    for (int r = 0; r < rows.size(); ++r) {
        MainGrid->setItem(r, 0, cell(QString::number(r + 1)));
        MainGrid->setItem(r, 1, cell(rows[r].accountId));
        MainGrid->setItem(r, 2, cell(rows[r].name));
        MainGrid->setItem(r, 3, cell(openingAmountText(rows[r].balance), editable, true));
    }
    // Connected after the rows are filled, because setItem also sends itemChanged and loading
    // would otherwise count as an edit.
    connect(MainGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == 3)
            m_modified = true;
    });
    connect(btnOk, &QPushButton::clicked, this, &TfrmIniCash::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmIniCash::btnCancelClick);
}

// Collects the named rows and stores them together. True means that the dialog may close, which
// includes the started state, where nothing is written. After a failure m_modified stays set, so
// the next OK tries again.
bool TfrmIniCash::saveBalances()
{
    // isHidden tells what setVisible was last given, whereas isVisible would also be false while
    // the dialog itself is not shown.
    if (!lblPrompt->isHidden())
        return true; // started: nothing may change
    QList<CashOpening> rows;
    for (int r = 0; r < MainGrid->rowCount(); ++r) {
        const QTableWidgetItem* name = MainGrid->item(r, 2);
        // Rows that loading left blank have no name item and are skipped: with 3 accounts in a
        // grid of 30 rows, 27 are passed over.
        if (!name || name->text().isEmpty())
            continue;
        const QTableWidgetItem* balance = MainGrid->item(r, 3);
        // The amount is read back from the cell's text into integer money units; a missing balance
        // cell counts as 0.
        rows.append({MainGrid->item(r, 1)->text(), name->text(), balance ? moneyUnitsOfText(balance->text()) : 0});
    }
    client::DataModuleServices services(m_dm);
    if (!saveCashOpenings(services, rows))
        return false;
    m_modified = false;
    return true;
}

void TfrmIniCash::btnOkClick()
{
    // Without an edit the dialog closes and nothing is written; with one it closes only if saving
    // succeeds.
    if (!m_modified || saveBalances())
        accept();
}

void TfrmIniCash::btnCancelClick()
{
    // Hands over saveBalances as the way to save, so leaving with changes stores them by the same
    // path as OK.
    leaveAskingToSave(*this, m_dm, m_modified, [this] { return saveBalances(); });
}

// The refusal comes before the dialog is built, since its constructor already reads the start
// month and the balances. exec returns when the dialog is closed, and the dialog is then destroyed
// with this function's scope.
void ShowCashierStartPeriod(client::TdmClient& dm, QWidget* parent)
{
    client::DataModuleServices services(dm);
    if (refuseBooksNotOpened(services))
        return;
    TfrmRPOpenMonth window(dm, parent);
    window.exec();
}

void ShowRPOpen(client::TdmClient& dm, QWidget* parent)
{
    client::DataModuleServices services(dm);
    if (refuseBooksNotOpened(services))
        return;
    TfrmRPOpen window(dm, parent);
    window.exec();
}

// Can also be opened after the cashier was started; the balances are then shown read-only with the
// notice below them.
void ShowCashOpening(client::TdmClient& dm, QWidget* parent)
{
    client::DataModuleServices services(dm);
    if (refuseBooksNotOpened(services))
        return;
    TfrmIniCash window(dm, parent);
    window.exec();
}

} // namespace ledra::cashier
