/*
 * Lets the user enter the two opening balances of a bank account and shows them with the sums of
 * the open items and the adjusted balances. Choosing an account loads a BankOpening into
 * m_opening, and show() spreads it over the fields. Typing writes back to m_opening, refreshes the
 * adjusted balances and sets m_modified, which makes changing the account or closing the window
 * ask about saving. The item sums are never typed here: they change in the items' window and are
 * read again afterwards.
 */
#include "modules/cashier/TfrmIniBankAdjust.h"

#include "modules/cashier/CashierWindowTools.h"

#include "common/format/NumberFormat.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/cashier/JournalConditions.h"
#include "modules/cashier/MoneyValue.h"
#include "modules/cashier/TfrmDailyAccount.h"
#include "session/DataModuleServices.h"
#include "session/messages/Messages.h"
#include "session/services/SharedLookups.h"
#include "session/services/SharedQuestions.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace ledra::cashier {

using namespace forms;

namespace {

void inform(const QString& text)
{
    ShowMsg(text, QString(), TMsgKind::mkInformation, TMsgButtons(TMsgButton::mbtOK));
}

} // namespace

TfrmIniBankAdjust::TfrmIniBankAdjust(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
{
    SetTitle(QStringLiteral("银行存款期初录入"));
    auto* grid = new QGridLayout(pnlEntry);
    grid->addWidget(new QLabel(QStringLiteral("银行存款科目"), pnlEntry), 0, 0);
    edtSubject = new QLineEdit(pnlEntry);
    edtSubject->setReadOnly(true);
    auto* btnSubject = new QPushButton(QStringLiteral("..."), pnlEntry);
    grid->addWidget(edtSubject, 0, 1, 1, 2);
    grid->addWidget(btnSubject, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("银行流水账"), pnlEntry), 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("银行对账单"), pnlEntry), 1, 2, 1, 2);
    auto edit = [&](bool readOnly) {
        auto* e = new QLineEdit(pnlEntry);
        e->setReadOnly(readOnly);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    edtBankTotal00 = edit(false);
    edtCheckTotal00 = edit(false);
    edtBankIn = edit(true);
    edtBankOut = edit(true);
    edtBankAdjustTotal = edit(true);
    edtCoIn = edit(true);
    edtCoOut = edit(true);
    edtCheckAdjustTotal = edit(true);
    const QStringList left{QStringLiteral("期初余额"), QStringLiteral("加：银收企未收"), QStringLiteral("减：银付企未付"),
                           QStringLiteral("调整后余额")};
    const QStringList right{QStringLiteral("期初余额"), QStringLiteral("加：企收银未收"), QStringLiteral("减：企付银未付"),
                            QStringLiteral("调整后余额")};
    // Both lists must keep the order of their label lists, since one index serves all four: r = 1
    // puts the first "加" pair into grid row 3, r = 3 the adjusted balances into row 5.
    const QList<QLineEdit*> leftEdits{edtBankTotal00, edtBankIn, edtBankOut, edtBankAdjustTotal};
    const QList<QLineEdit*> rightEdits{edtCheckTotal00, edtCoIn, edtCoOut, edtCheckAdjustTotal};
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(new QLabel(left[r], pnlEntry), r + 2, 0);
        grid->addWidget(leftEdits[r], r + 2, 1);
        grid->addWidget(new QLabel(right[r], pnlEntry), r + 2, 2);
        grid->addWidget(rightEdits[r], r + 2, 3);
    }
    btnCompanyItems = new QPushButton(QStringLiteral("企业未达账"), pnlEntry);
    btnBankItems = new QPushButton(QStringLiteral("银行未达账"), pnlEntry);
    grid->addWidget(btnCompanyItems, 6, 1);
    grid->addWidget(btnBankItems, 6, 3);
    lblPrompt = new QLabel(QStringLiteral("已启用，期初余额不能再修改！"), pnlEntry);
    grid->addWidget(lblPrompt, 7, 0, 1, 4);
    auto* buttons = new QHBoxLayout(pnlButton);
    btnHelp = addFirstButton(pnlButton, QStringLiteral("帮助"), QStringLiteral("btnHelp"));
    connect(btnHelp, &QPushButton::clicked, this, [this] { showFunctionHelp(m_dm, QStringLiteral("银行期初录入")); });
    btnSave = new QPushButton(QStringLiteral("保存"), pnlButton);
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlButton);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    pnlButton->setVisible(true);

    for (QLineEdit* e : {edtBankTotal00, edtCheckTotal00}) {
        e->setMaxLength(14);
        // Digits with at most one decimal point, so a minus sign cannot be typed. The pattern also
        // matches an empty field, which therefore still counts as finished input and is formatted
        // on leaving.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), e));
        connect(e, &QLineEdit::textEdited, this, &TfrmIniBankAdjust::openingEdited);
        // Rewrites the text in the common amount format. setText does not emit textEdited, so
        // leaving a field does not mark the data as modified.
        connect(e, &QLineEdit::editingFinished, this, [e] { e->setText(openingAmountText(moneyUnitsOfText(e->text()))); });
    }
    connect(btnSubject, &QPushButton::clicked, this, &TfrmIniBankAdjust::pickAccount);
    connect(btnCompanyItems, &QPushButton::clicked, this, [this] { showOpeningItems(2); });
    connect(btnBankItems, &QPushButton::clicked, this, [this] { showOpeningItems(1); });
    connect(btnSave, &QPushButton::clicked, this, &TfrmIniBankAdjust::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);

    client::DataModuleServices services(dm);
    // Read once when the window opens. A cashier started later is not noticed by this window,
    // whose fields keep the state set here.
    m_editable = RPInitOverUnset(services);
    edtBankTotal00->setReadOnly(!m_editable);
    edtCheckTotal00->setReadOnly(!m_editable);
    lblPrompt->setVisible(!m_editable);
    // Nothing can be entered or saved before an account is accepted. Enabling is separate from
    // read-only: with m_editable false the two openings become enabled later but still refuse
    // typing.
    setAccountControls(false);
    enterMovesOn(*this);
}

void TfrmIniBankAdjust::setAccountControls(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{btnCompanyItems, btnBankItems, btnSave, edtBankTotal00, edtCheckTotal00})
        w->setEnabled(enabled);
}

// A refused account leaves the members and the shown subject as they were but locks the controls
// until an account is accepted. The id must be set before load(), which reads by m_accountId.
bool TfrmIniBankAdjust::chooseAccount(const QString& id, const QString& code, const QString& name)
{
    if (!accountRefusal(m_dm, 1, id).isEmpty()) {
        inform(accountRefusal(m_dm, 1, id));
        setAccountControls(false);
        return false;
    }
    m_accountId = id;
    m_accountCode = code;
    m_accountName = name;
    edtSubject->setText(code + QStringLiteral(" - ") + name);
    setAccountControls(true);
    load();
    // The loaded figures are the stored ones, so a change flag left from the previous account must
    // not carry over.
    m_modified = false;
    return true;
}

// Unsaved input is settled before the picker opens, because accepting another account overwrites
// the fields. Cancel or a failed save ends here; "no" goes on, and the typed values are lost once
// an account is taken.
void TfrmIniBankAdjust::pickAccount()
{
    if (m_modified && m_editable) {
        client::DataModuleServices services(m_dm);
        const int answer = ConfirmSave(services, QStringLiteral("数据已改变，是否存盘？"));
        if (answer == mrCancel || (answer == mrYes && !saveOpening()))
            return;
    }
    accounts::TAtypeBase chosen;
    if (accounts::SelectAccount(m_dm, QStringLiteral("0000000000"), QString(), chosen, 0, false, false, QString(), false, this))
        chooseAccount(chosen.dataid, chosen.aCode, chosen.wh_mc);
}

void TfrmIniBankAdjust::load()
{
    BusyCursor busy;
    m_opening = loadBankOpening(m_dm, m_accountId);
    show(m_opening);
}

// Fills the fields by setText, which does not trigger openingEdited, so showing loaded data does
// not count as a change.
void TfrmIniBankAdjust::show(const BankOpening& o)
{
    edtBankTotal00->setText(openingAmountText(o.journal));
    edtCheckTotal00->setText(openingAmountText(o.statement));
    edtBankIn->setText(openingAmountText(o.bankIn));
    edtBankOut->setText(openingAmountText(o.bankOut));
    edtCoIn->setText(openingAmountText(o.companyIn));
    edtCoOut->setText(openingAmountText(o.companyOut));
    edtBankAdjustTotal->setText(openingAmountText(o.journalAdjusted()));
    edtCheckAdjustTotal->setText(openingAmountText(o.statementAdjusted()));
}

// Both openings are read again whichever was typed, which also lets showOpeningItems call this
// after putting the texts back. The item sums in m_opening stay as loaded and enter the adjusted
// balances.
void TfrmIniBankAdjust::openingEdited()
{
    m_opening.journal = moneyUnitsOfText(edtBankTotal00->text());
    m_opening.statement = moneyUnitsOfText(edtCheckTotal00->text());
    edtBankAdjustTotal->setText(openingAmountText(m_opening.journalAdjusted()));
    edtCheckAdjustTotal->setText(openingAmountText(m_opening.statementAdjusted()));
    m_modified = true;
}

// Read-only openings count as saved, so callers are not held up by them. After a failed save
// m_modified stays set and the input remains unsaved.
bool TfrmIniBankAdjust::saveOpening()
{
    if (!m_editable)
        return true;
    client::DataModuleServices services(m_dm);
    if (!saveBankOpening(services, m_accountId, m_accountName, m_opening.journal, m_opening.statement))
        return false;
    m_modified = false;
    return true;
}

void TfrmIniBankAdjust::btnSaveClick()
{
    if (!m_modified || !m_editable || saveOpening())
        inform(QStringLiteral("期初数据保存成功。"));
}

void TfrmIniBankAdjust::showOpeningItems(int kind)
{
    if (m_accountId.isEmpty() || edtSubject->text().isEmpty()) {
        inform(QStringLiteral("当前没有任何科目,不能打开未达账"));
        return;
    }
    const QString journal = edtBankTotal00->text(), statement = edtCheckTotal00->text();
    {
        TfrmDailyAccount items(m_dm, kind, true, this);
        // The window lives on the stack and is destroyed at the end of this block; deleting itself
        // on close would free it a second time.
        items.setAttribute(Qt::WA_DeleteOnClose, false);
        DailyQueryCond c;
        c.subjectId = m_accountId;
        c.subjectCode = m_accountCode;
        c.subjectName = m_accountName;
        items.showConditions(c);
        items.exec();
    }
    // The items may have changed, so their sums are read again. This also puts the stored openings
    // into the fields, which is why the texts were kept above. If 500 is stored and 800 was typed,
    // load() shows 500, the lines below restore 800, and openingEdited recalculates with the new
    // sums.
    load();
    // The typed openings survive the items' window.
    edtBankTotal00->setText(journal);
    edtCheckTotal00->setText(statement);
    openingEdited();
}

// Asks only when there is something that could be saved. Ignoring the event keeps the window open
// after Cancel or a failed save; "no" lets it close without saving.
void TfrmIniBankAdjust::closeEvent(QCloseEvent* event)
{
    if (m_modified && m_editable) {
        client::DataModuleServices services(m_dm);
        const int answer = ConfirmSave(services, QStringLiteral("数据已改变，是否存盘？"));
        if (answer == mrCancel || (answer == mrYes && !saveOpening())) {
            event->ignore();
            return;
        }
    }
    TfrmMDIParent::closeEvent(event);
}

// Returns null when refused. The window opens without an account, so the focus goes to the subject
// field, where the choice begins.
TfrmIniBankAdjust* ShowBankOpening(client::TdmClient& dm)
{
    client::DataModuleServices services(dm);
    if (refuseBooksNotOpened(services))
        return nullptr;
    auto* window = new TfrmIniBankAdjust(dm);
    ShowMdiChild(window);
    window->edtSubject->setFocus();
    return window;
}

} // namespace ledra::cashier
