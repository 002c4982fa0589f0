/*
 * Asks for the conditions of the daily funds report and shows its rows in a read-only grid.
 * ShowCashBankDateReport is the way in: it refuses or asks first, and only then builds the window
 * and has showReport load the rows. The conditions button of the open window runs the same
 * question again and refills the same grid. The conditions travel as one FundsConditions value,
 * filled by the dialog when its input passes, copied out after acceptance and handed on to
 * loadFundsReport.
 */
#include "modules/cashier/TfrmFundsReport.h"

#include "modules/cashier/CashierWindowTools.h"

#include "common/error/UserError.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/cashier/CashierStart.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/ResultCodes.h"

#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::cashier {

using namespace forms;

TSCNCashDateReportForm::TSCNCashDateReportForm(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
{
    SetTitle(QStringLiteral("资金日报表查询条件选择"));
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* levels = new QGroupBox(QStringLiteral("请选择级别"), pnlEntry);
    auto* levelRow = new QHBoxLayout(levels);
    levelRow->addWidget(new QLabel(QStringLiteral("会计科目级次"), levels));
    spStartLevel = new QSpinBox(levels);
    spEndLevel = new QSpinBox(levels);
    // A spin box starts at 0, which lies below this range, so setRange lifts both levels to 1 and
    // the dialog opens with 1 -- 1.
    for (QSpinBox* s : {spStartLevel, spEndLevel})
        s->setRange(1, 9);
    levelRow->addWidget(spStartLevel);
    levelRow->addWidget(new QLabel(QStringLiteral("--"), levels));
    levelRow->addWidget(spEndLevel);
    layout->addWidget(levels);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("请输入查询的时间"), pnlEntry));
    dtpDate = new QDateEdit(dm.login().LoginDate, pnlEntry);
    dtpDate->setDisplayFormat(QStringLiteral("yyyy年MM月dd日"));
    dtpDate->setCalendarPopup(true);
    dtpDate->setMinimumDate(QDate(1980, 1, 1));
    dateRow->addWidget(dtpDate);
    layout->addLayout(dateRow);
    auto* codes = new QGroupBox(QStringLiteral("请选择会计科目"), pnlEntry);
    auto* codeRow = new QHBoxLayout(codes);
    codeRow->addWidget(new QLabel(QStringLiteral("请输入会计科目编号"), codes));
    edtStartCode = new QLineEdit(codes);
    edtEndCode = new QLineEdit(codes);
    auto* btnStart = new QPushButton(QStringLiteral("..."), codes);
    auto* btnEnd = new QPushButton(QStringLiteral("..."), codes);
    codeRow->addWidget(edtStartCode);
    codeRow->addWidget(btnStart);
    codeRow->addWidget(new QLabel(QStringLiteral("--"), codes));
    codeRow->addWidget(edtEndCode);
    codeRow->addWidget(btnEnd);
    layout->addWidget(codes);
    auto* bottom = new QHBoxLayout(pnlBottom);
    btnOk = new QPushButton(QStringLiteral("确定(&O)"), pnlBottom);
    btnClose = new QPushButton(QStringLiteral("退出(&X)"), pnlBottom);
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnClose);
    connect(btnStart, &QPushButton::clicked, this, [this] { pickCode(edtStartCode); });
    connect(btnEnd, &QPushButton::clicked, this, [this] { pickCode(edtEndCode); });
    connect(btnOk, &QPushButton::clicked, this, &TSCNCashDateReportForm::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Enter moves on; in an empty code field it opens the picker.
    enterMovesOn(*this, [this](QWidget* control) {
        // The cast gives null for a control that is no line edit; null matches neither code field,
        // so such a control falls into the false branch and Enter simply moves on.
        auto* edit = qobject_cast<QLineEdit*>(control);
        if ((edit != edtStartCode && edit != edtEndCode) || !edit->text().trimmed().isEmpty())
            return false;
        pickCode(edit);
        return true;
    });
}

// Both "..." buttons and the Enter key come here with the field to fill. The account's code goes
// in, not its id, and a cancelled picker leaves the typed text alone.
void TSCNCashDateReportForm::pickCode(QLineEdit* edit)
{
    accounts::TAtypeBase chosen;
    if (accounts::SelectAccount(m_dm, QStringLiteral("0000000000"), QString(), chosen, 0, true, true, QString(), false, this))
        edit->setText(chosen.aCode);
}

// The codes are trimmed before the check, so a field of blanks counts as empty. A refused input
// keeps the dialog open and m_conditions unchanged; a code of exactly 10 characters still passes.
void TSCNCashDateReportForm::btnOkClick()
{
    const QString start = edtStartCode->text().trimmed(), end = edtEndCode->text().trimmed();
    if (start.isEmpty() || end.isEmpty() || start.size() > 10 || end.size() > 10) {
        ShowMsg(QStringLiteral("请输入合法的会计科目编号！"), m_dm.GetServerMessageByName(QStringLiteral("LANG_MSG_MESSAGE2155")),
                TMsgKind::mkInformation, TMsgButtons(TMsgButton::mbtOK));
        return;
    }
    // The values are matched to the members of FundsConditions by position, so their order here
    // must follow its declaration. They must be stored before accept(), because the caller reads
    // conditions() once exec() returns.
    m_conditions = {start, end, spStartLevel->value(), spEndLevel->value(), dtpDate->date().toString(QStringLiteral("yyyy/MM/dd"))};
    accept();
}

TCNCashBankDateReportForm::TCNCashBankDateReportForm(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
{
    SetTitle(QStringLiteral("资金日报表"));
    auto* layout = new QVBoxLayout(pnlEntry);
    // The 11 columns, the header labels and the cells list in showReport belong together by
    // position; a column added in one place has to be added in all three.
    Main_Grid = new QTableWidget(30, 11, pnlEntry);
    Main_Grid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("科目编号"), QStringLiteral("科目全名"),
                                          QStringLiteral("期初方向"), QStringLiteral("期初余额"), QStringLiteral("借方发生"),
                                          QStringLiteral("贷方发生"), QStringLiteral("当前方向"), QStringLiteral("当前余额"),
                                          QStringLiteral("借方笔数"), QStringLiteral("贷方笔数")});
    Main_Grid->verticalHeader()->setVisible(false);
    Main_Grid->verticalHeader()->setDefaultSectionSize(17);
    Main_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(Main_Grid);
    auto* buttons = new QHBoxLayout(pnlButton);
    btnPrint = addFirstButton(pnlButton, QStringLiteral("打印(&P)"), QStringLiteral("btnPrint"));
    connect(btnPrint, &QPushButton::clicked, this, [this] { print(); });
    btnHelp = addFirstButton(pnlButton, QStringLiteral("帮助(&H)"), QStringLiteral("btnHelp"));
    connect(btnHelp, &QPushButton::clicked, this, [this] { showFunctionHelp(m_dm, QStringLiteral("资金日报表")); });
    btnConditions = new QPushButton(QStringLiteral("查询条件"), pnlButton);
    btnClose = new QPushButton(QStringLiteral("退出(&X)"), pnlButton);
    buttons->addStretch();
    buttons->addWidget(btnConditions);
    buttons->addWidget(btnClose);
    pnlButton->setVisible(true);
    connect(btnConditions, &QPushButton::clicked, this, &TCNCashBankDateReportForm::btnConditionsClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

// The rows are loaded completely before the grid is touched, which is what lets a UserError leave
// the previous report on screen.
void TCNCashBankDateReportForm::showReport(const FundsConditions& conditions)
{
    BusyCursor busy;
    client::DataModuleServices services(m_dm);
    QList<FundsRow> rows;
    try {
        rows = loadFundsReport(services, conditions);
    } catch (const UserError& e) {
        ShowMsg(e.message(), QString(), TMsgKind::mkWarning, TMsgButtons(TMsgButton::mbtOK));
        return; // the grid stays as it was
    }
    // The grid seldom shrinks below its 30 rows, so old cells must be cleared: after a report of
    // 25 rows, one of 10 would otherwise still show rows 11 to 25 of the former.
    Main_Grid->clearContents();
    // At least 30 rows, and one blank row after a longer report: 12 rows give 30, 40 rows give 41.
    Main_Grid->setRowCount(std::max<int>(30, int(rows.size()) + 1));
    for (int r = 0; r < rows.size(); ++r) {
        const FundsRow& f = rows[r];
        // The last loaded row is taken as the total and gets no line number; with 5 rows the first
        // four are numbered 1 to 4. An empty list never enters the loop.
        const bool total = r == rows.size() - 1;
        const QStringList cells{total ? QString() : QString::number(r + 1),
                                f.code,
                                f.name,
                                f.opening.text,
                                f.opening.amount,
                                f.dayDebit,
                                f.dayCredit,
                                f.current.text,
                                f.current.amount,
                                QString::number(f.debitVouchers),
                                QString::number(f.creditVouchers)};
        for (int c = 0; c < cells.size(); ++c)
            Main_Grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

// Starts from an empty record, as the dialog takes no earlier conditions; after a cancel the shown
// report stays.
void TCNCashBankDateReportForm::btnConditionsClick()
{
    FundsConditions c;
    if (ShowCashDateConditions(m_dm, c, this))
        showReport(c);
}

// The procedure is first run in mode "A" with placeholder arguments, and its result code decides
// whether the dialog appears at all. The caller's record is written only after acceptance, so on
// false it still holds what it held before.
bool ShowCashDateConditions(client::TdmClient& dm, FundsConditions& conditions, QWidget* parent)
{
    client::DataModuleServices services(dm);
    const int code = services.ExecProc(QStringLiteral("N_BB_XJYHDay"),
                                       {QStringLiteral("@cMode"), QStringLiteral("@lSaCode"), QStringLiteral("@lEaCode"),
                                        QStringLiteral("@lSClass"), QStringLiteral("@lEClass"), QStringLiteral("@CurDate")},
                                       {QStringLiteral("A"), QStringLiteral("00000"), QStringLiteral("00000"), QStringLiteral("00000"), 0,
                                        QStringLiteral("0")});
    if (!CheckResultCode(code, services))
        return false;
    TSCNCashDateReportForm dialog(dm, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    conditions = dialog.conditions();
    return true;
}

// Returns null when refused or cancelled, before a window exists. Once the window is shown it is
// returned even if loading fails; showReport then gives its message and the grid stays blank.
TCNCashBankDateReportForm* ShowCashBankDateReport(client::TdmClient& dm)
{
    client::DataModuleServices services(dm);
    if (refuseCashierNotStarted(services))
        return nullptr;
    FundsConditions c;
    if (!ShowCashDateConditions(dm, c))
        return nullptr;
    auto* window = new TCNCashBankDateReportForm(dm);
    ShowMdiChild(window);
    window->showReport(c);
    return window;
}

bool TCNCashBankDateReportForm::print(QChar choice, const QString& outputFile)
{
    const QString company = companyFullName(m_dm);
    // The width of the company name is its byte count in the local encoding, not its number of
    // characters, and at least 1 so that an empty name does not give a width of 0.
    const QList<forms::TPrintHeadItem> head{{QStringLiteral("表名"), 20, GetTitle()},
                                            {QStringLiteral("公司全名"), qint32(std::max<qsizetype>(company.toLocal8Bit().size(), 1)),
                                             company}};
    return printCashierGrid(QStringLiteral("出纳现金银行日报表"), head, *Main_Grid, choice, outputFile);
}

} // namespace ledra::cashier
