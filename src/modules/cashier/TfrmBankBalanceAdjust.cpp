/*
 * Shows the adjustment statement of one bank account at an end date and tells whether its two
 * sides agree. The picked account passes through chooseAccount into m_accountId, the end date
 * stays in its editor, and reload turns both into a newly loaded statement, filling the grid and
 * switching the two verdict labels. startDay gives the earliest permitted date to the constructor,
 * endDateChosen and reload. Printing works on the grid as it stands, so it shows what the last
 * reload left there.
 */
#include "modules/cashier/TfrmBankBalanceAdjust.h"

#include "modules/cashier/CashierWindowTools.h"

#include "common/format/NumberRead.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/cashier/BankReconciliation.h"
#include "modules/cashier/JournalBook.h"
#include "modules/cashier/CashierStart.h"
#include "modules/cashier/JournalConditions.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/SharedLookups.h"

#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::cashier {

using namespace forms;

namespace {

// Year first with padded month and day, so comparing two such texts orders them as dates.
// endDateChosen and reload rely on this when they compare with startDay().
const QString kDay = QStringLiteral("yyyy-MM-dd");

void inform(const QString& text, TMsgKind kind = TMsgKind::mkInformation)
{
    ShowMsg(text, QString(), kind, TMsgButtons(TMsgButton::mbtOK));
}

} // namespace

// Builds the window without loading a statement: the grid stays blank until an account is chosen
// or the end date is left.
TfrmBankBalanceAdjust::TfrmBankBalanceAdjust(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
{
    SetTitle(QStringLiteral("银行存款余额调节表"));
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("银行科目"), pnlEntry));
    edtSubject = new QLineEdit(pnlEntry);
    edtSubject->setReadOnly(true);
    auto* btnSubject = new QPushButton(QStringLiteral("..."), pnlEntry);
    head->addWidget(edtSubject);
    head->addWidget(btnSubject);
    head->addWidget(new QLabel(QStringLiteral("截止日期"), pnlEntry));
    dtpEndDate = new QDateEdit(pnlEntry);
    dtpEndDate->setDisplayFormat(kDay);
    dtpEndDate->setCalendarPopup(true);
    head->addWidget(dtpEndDate);
    layout->addLayout(head);
    MainGrid = new QTableWidget(30, 5, pnlEntry);
    MainGrid->setHorizontalHeaderLabels(
        {QStringLiteral("行号"), QStringLiteral("企业"), QStringLiteral("金额"), QStringLiteral("银行"), QStringLiteral("金额")});
    MainGrid->verticalHeader()->setVisible(false);
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int widths[] = {30, 180, 90, 180, 90};
    for (int c = 0; c < 5; ++c)
        MainGrid->setColumnWidth(c, widths[c]);
    layout->addWidget(MainGrid);
    lblBalanced = new QLabel(QStringLiteral("恭喜你，余额调节表已平衡！"), pnlEntry);
    lblUnbalanced = new QLabel(QStringLiteral("请注意，余额调节表不平衡！"), pnlEntry);
    layout->addWidget(lblBalanced);
    layout->addWidget(lblUnbalanced);
    lblUnbalanced->setVisible(false);
    auto* buttons = new QHBoxLayout(pnlButton);
    btnPrint = addFirstButton(pnlButton, QStringLiteral("打印"), QStringLiteral("btnPrint"));
    connect(btnPrint, &QPushButton::clicked, this, [this] { print(); });
    btnHelp = addFirstButton(pnlButton, QStringLiteral("帮助"), QStringLiteral("btnHelp"));
    connect(btnHelp, &QPushButton::clicked, this, [this] { showFunctionHelp(m_dm, QStringLiteral("余额调节表")); });
    btnClose = new QPushButton(QStringLiteral("退出"), pnlButton);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    pnlButton->setVisible(true);

    // The end date: the log-in date, or the start period's first day when later.
    const QDate login = dm.login().LoginDate;
    // With a log-in on 2024-03-10 and a start day of 2024-04-01 the editor opens on 2024-04-01.
    // When startDay() is empty the parsed date is invalid and the log-in date stands.
    QDate end = login;
    const QDate first = QDate::fromString(startDay(), kDay);
    if (first.isValid() && first > login)
        end = first;
    dtpEndDate->setDate(end);
    connect(btnSubject, &QPushButton::clicked, this, &TfrmBankBalanceAdjust::pickAccount);
    // editingFinished comes on Enter or when the focus leaves, so typing a date does not load a
    // statement for each half-entered value.
    connect(dtpEndDate, &QDateEdit::editingFinished, this, &TfrmBankBalanceAdjust::endDateChosen);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

// Gives the first day of the cashier's start month as yyyy-MM-dd, or an empty text when that month
// is not set or its period has no dates. An empty text sorts before each date, so the comparisons
// made with it then refuse nothing.
QString TfrmBankBalanceAdjust::startDay()
{
    QString begin, end;
    const int month = StrToIntSafe(m_dm.ReadSysValueCW(QStringLiteral("RPOpenMonth")));
    if (month <= 0 || !m_dm.GetPeriodDates(month, begin, end))
        return {};
    // Brings the period's date into the form of kDay: "2024/03/01 00:00:00" becomes "2024-03-01".
    return begin.replace(u'/', u'-').left(10);
}

// The refusal is tested before anything is stored, so a refused account leaves the former account,
// its caption and its statement in place.
bool TfrmBankBalanceAdjust::chooseAccount(const QString& id, const QString& code, const QString& name)
{
    const QString refusal = accountRefusal(m_dm, 1, id);
    if (!refusal.isEmpty()) {
        inform(refusal);
        return false;
    }
    m_accountId = id;
    edtSubject->setText(code + QStringLiteral(" - ") + name);
    reload();
    return true;
}

void TfrmBankBalanceAdjust::pickAccount()
{
    accounts::TAtypeBase chosen;
    // The result of chooseAccount is not needed here, since it has already shown the reason for a
    // refusal.
    if (accounts::SelectAccount(m_dm, QStringLiteral("0000000000"), QString(), chosen, 0, false, false, QString(), false, this))
        chooseAccount(chosen.dataid, chosen.aCode, chosen.wh_mc);
}

void TfrmBankBalanceAdjust::endDateChosen()
{
    const QString first = startDay();
    if (dtpEndDate->date().toString(kDay) < first) {
        inform(QStringLiteral("截至日期不能小于出纳启用日期(%1)！").arg(first), TMsgKind::mkWarning);
        dtpEndDate->setDate(m_dm.login().LoginDate);
        dtpEndDate->setFocus();
        return;
    }
    reload();
}

// Tests the date again because chooseAccount comes here directly, without the check and message of
// endDateChosen. A date before the start simply leaves the grid as it was.
void TfrmBankBalanceAdjust::reload()
{
    if (dtpEndDate->date().toString(kDay) < startDay())
        return;
    BusyCursor busy;
    client::DataModuleServices services(m_dm);
    const AdjustmentStatement statement = loadAdjustmentStatement(services, m_accountId, dtpEndDate->date());
    MainGrid->clearContents();
    // At least 30 rows, and at least one blank row below the last line: 12 lines give 30 rows, 30
    // lines give 31.
    MainGrid->setRowCount(std::max<int>(30, int(statement.rows.size()) + 1));
    for (int r = 0; r < statement.rows.size(); ++r) {
        const AdjustmentRow& row = statement.rows[r];
        const QStringList cells{QString::number(r + 1), row.companyItem, journalMoney(row.companyAmount), row.bankItem,
                                journalMoney(row.bankAmount)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 2 || c == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            MainGrid->setItem(r, c, item);
        }
    }
    // Both labels follow the same test, so after a load exactly one of them is shown.
    lblBalanced->setVisible(statement.balanced());
    lblUnbalanced->setVisible(!statement.balanced());
}

// Returns nullptr when the cashier is not started; the test comes first, so no window is built in
// that case.
TfrmBankBalanceAdjust* ShowBankBalanceAdjust(client::TdmClient& dm)
{
    client::DataModuleServices services(dm);
    if (refuseCashierNotStarted(services))
        return nullptr;
    auto* window = new TfrmBankBalanceAdjust(dm);
    ShowMdiChild(window);
    return window;
}

bool TfrmBankBalanceAdjust::print(QChar choice, const QString& outputFile)
{
    const QString account = edtSubject->text();
    // The number beside the account is the length of its text in bytes of the local encoding,
    // where a Chinese character takes more than one. The lower bound of 1 keeps it above zero
    // while no account is chosen.
    const QList<forms::TPrintHeadItem> head{{QStringLiteral("银行科目"), qint32(std::max<qsizetype>(account.toLocal8Bit().size(), 1)),
                                             account},
                                            {QStringLiteral("截止日期"), 20, dtpEndDate->date().toString(Qt::ISODate)}};
    return printCashierGrid(QStringLiteral("银行存款余额调节表"), head, *MainGrid, choice, outputFile);
}

} // namespace ledra::cashier
