/*
 * Asks for the conditions of the account balance table and hands them over once they have been
 * checked. The controls are read and written as a whole through state() and applyState(), which
 * serve the defaults, the saved condition sets and the confirmation alike. The constructor loads
 * the classes and the account list first, then sets the defaults and loads the sets; without the
 * account list EditBalanceConditions doesn't show the dialog. accept() stores the conditions only
 * after both the check and the set box have agreed.
 */
#include "modules/analyses/TFrmAtypeBalanceQuery.h"

#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/books/AccountBooks.h"
#include "modules/books/LedgerConditions.h"
#include "modules/books/SchemeTreeBox.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace ledra::analyses {

TFrmAtypeBalanceQuery::TFrmAtypeBalanceQuery(client::TdmClient& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("FrmAtypeBalanceQuery"));
    setWindowTitle(QStringLiteral("科目余额及发生额表条件选择"));
    auto* layout = new QHBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("请选择条件"), this);
    auto* form = new QFormLayout(box);
    // Builds one account line and stores its edit in the member passed by reference.
    const auto accountRow = [&](QLineEdit*& edit, const QString& caption) {
        edit = new QLineEdit(box);
        auto* pick = new QPushButton(QStringLiteral("选择"), box);
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(pick);
        form->addRow(caption, row);
        // The picker with the edit's text; Enter looks it up the same way.
        const auto choose = [this, edit] {
            accounts::TAtypeBase a;
            if (accounts::SelectAccount(m_dm, QString(), edit->text(), a, 0, true, true, QStringLiteral("0000000000"), false, this))
                edit->setText(a.aCode);
        };
        connect(pick, &QPushButton::clicked, this, choose);
        connect(edit, &QLineEdit::returnPressed, this, choose);
    };
    accountRow(Edit_SAtype, QStringLiteral("开始科目："));
    accountRow(Edit_EAtype, QStringLiteral("结束科目："));
    CheckBox_Atype = new QCheckBox(QStringLiteral("只显示末级科目"), box);
    form->addRow(CheckBox_Atype);
    Level_Label = new QLabel(QStringLiteral("科目级次：          至"), box);
    ComBox_SLevel = books::bookLevelBox(box);
    ComBox_ELevel = books::bookLevelBox(box);
    auto* levels = new QHBoxLayout;
    levels->addWidget(ComBox_SLevel);
    levels->addWidget(ComBox_ELevel);
    form->addRow(Level_Label, levels);
    ComBox_Atype = new QComboBox(box);
    ComBox_Atype->setEditable(true);
    // Hidden partner of ComBox_Atype: the same index in both boxes means the same class, so items
    // must be added to or left out of both together.
    ComBox_AtypeID = new QComboBox(box);
    ComBox_AtypeID->hide();
    form->addRow(QStringLiteral("科目类型："), ComBox_Atype);
    ComBox_SPeriod = books::bookPeriodBox(box);
    ComBox_EPeriod = books::bookPeriodBox(box);
    auto* periods = new QHBoxLayout;
    periods->addWidget(ComBox_SPeriod);
    periods->addWidget(ComBox_EPeriod);
    form->addRow(QStringLiteral("月份范围：          至"), periods);
    Edit_SYue = new QLineEdit(box);
    Edit_EYue = new QLineEdit(box);
    Edit_SYue->setMaxLength(14);
    Edit_EYue->setMaxLength(14);
    form->addRow(QStringLiteral("余额大于："), Edit_SYue);
    form->addRow(QStringLiteral("余额小于："), Edit_EYue);
    CheckBox_Accounte = new QCheckBox(QStringLiteral("包括未记账凭证"), box);
    form->addRow(CheckBox_Accounte);
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), box);
    auto* cancel = new QPushButton(QStringLiteral("取消(&X)"), box);
    form->addRow(ok, cancel);
    // The first function supplies the current values for a set, the second puts a set's values
    // into the controls. m_mergeProfitLoss is read when a set is applied, and it gets its value
    // further down, before Schemes->load().
    Schemes = new books::SchemeTreeBox(dm, kBalanceSetKind,
                                       {[this] { return balanceSetConditions(state()); },
                                        [this](const QStringList& s) { applyState(balanceStateFromSet(s, m_mergeProfitLoss)); }},
                                       this);
    layout->addWidget(box, 1);
    layout->addWidget(Schemes);
    // The refusals of 确定 put the focus on these by name.
    ComBox_SLevel->setObjectName(QStringLiteral("ComBox_SLevel"));
    ComBox_SPeriod->setObjectName(QStringLiteral("ComBox_SPeriod"));
    Edit_SYue->setObjectName(QStringLiteral("Edit_SYue"));
    Edit_EYue->setObjectName(QStringLiteral("Edit_EYue"));

    // clicked fires for the user's click but not for setChecked, so applyState can restore a state
    // without this resetting its levels. Unticking puts the range back to levels 1 to 9, the
    // indexes 0 and 8.
    connect(CheckBox_Atype, &QCheckBox::clicked, this, [this](bool leaves) {
        setLeavesOnly(leaves);
        if (!leaves) {
            ComBox_SLevel->setCurrentIndex(0);
            ComBox_ELevel->setCurrentIndex(8);
        }
    });
    // The class name and its id stay a pair.
    connect(ComBox_Atype, &QComboBox::currentIndexChanged, ComBox_AtypeID, &QComboBox::setCurrentIndex);
    connect(ok, &QPushButton::clicked, this, &TFrmAtypeBalanceQuery::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // "全部" first (the default: every class), then the classes in code
    // order. In the older charts "00003" and "00004" are the two halves of
    // the profit-and-loss class, offered once; the 2006 chart's "00003" and
    // "00004" are classes of their own (共同类, 所有者权益类), listed by name.
    m_mergeProfitLoss = dm.ReadSysValueCW(QStringLiteral("TradeAtype")) != u"5";
    ComBox_Atype->addItem(kAllClasses);
    ComBox_AtypeID->addItem(books::kAllAccountsId);
    client::ClientDataSet classes;
    m_dm.OpenProcData(QStringLiteral("Jb_HQ_ationlb;1"), {QStringLiteral("@prm_Pid")}, {QStringLiteral("CALSS")}, classes);
    const DataPacket& d = classes.data();
    for (int r = 0; r < d.rowCount(); ++r) {
        const QString id = d.value(r, d.fieldIndex(QStringLiteral("dataid"))).toString();
        // The skip comes before either box is touched, which keeps their indexes in step. In an
        // older chart "00003" carries the joint caption and stands for both halves.
        if (m_mergeProfitLoss && id == u"00004")
            continue;
        const bool profitLoss = m_mergeProfitLoss && id == u"00003";
        ComBox_Atype->addItem(profitLoss ? kProfitLossClass : d.value(r, d.fieldIndex(QStringLiteral("wh_mc"))).toString());
        ComBox_AtypeID->addItem(id);
    }
    // A negative result means the accounts could not be loaded. ready() then keeps the dialog from
    // being run, and the condition sets are not loaded either.
    m_ready = books::loadBookAccounts(dm, QStringLiteral("A"), books::kAllAccountsId, books::kAllAccountsId, m_accounts) >= 0;
    // The defaults go in before the sets are loaded, and after the class boxes are filled, because
    // the class is looked up in them.
    applyState(BalanceDialogState{});
    if (m_ready)
        Schemes->load();
}

// Only the part before the first blank is looked up, so "1001 库存现金" is found by "1001". Empty or
// unknown text gives the id for all accounts, without a message.
QString TFrmAtypeBalanceQuery::resolveId(const QString& text) const
{
    books::ResolvedAccount a;
    return books::findListedAccount(m_accounts, text.section(QLatin1Char(' '), 0, 0), a) ? a.id : books::kAllAccountsId;
}

// Keeps the tick, the level boxes and the greyed label together. The level boxes are disabled but
// keep their values, and state() goes on reading them.
void TFrmAtypeBalanceQuery::setLeavesOnly(bool leaves)
{
    CheckBox_Atype->setChecked(leaves);
    ComBox_SLevel->setEnabled(!leaves);
    ComBox_ELevel->setEnabled(!leaves);
    Level_Label->setStyleSheet(leaves ? QStringLiteral("color: grey") : QString());
}

BalanceDialogState TFrmAtypeBalanceQuery::state() const
{
    BalanceDialogState s;
    s.SAccountText = Edit_SAtype->text();
    s.EAccountText = Edit_EAtype->text();
    s.SAcId = resolveId(s.SAccountText);
    s.EAcId = resolveId(s.EAccountText);
    s.leafOnly = CheckBox_Atype->isChecked();
    // Levels and periods count from 1 and the box indexes from 0, so index 2 is level 3.
    // applyState subtracts the same 1.
    s.startLevel = ComBox_SLevel->currentIndex() + 1;
    s.endLevel = ComBox_ELevel->currentIndex() + 1;
    // The class box is editable: typing alone changes this text, while the id follows the selected
    // index.
    s.classText = ComBox_Atype->currentText();
    s.classId = ComBox_AtypeID->currentText();
    s.startPeriod = ComBox_SPeriod->currentIndex() + 1;
    s.endPeriod = ComBox_EPeriod->currentIndex() + 1;
    s.aboveText = Edit_SYue->text();
    s.belowText = Edit_EYue->text();
    s.unposted = CheckBox_Accounte->isChecked();
    return s;
}

void TFrmAtypeBalanceQuery::applyState(const BalanceDialogState& s)
{
    Edit_SAtype->setText(s.SAccountText);
    Edit_EAtype->setText(s.EAccountText);
    setLeavesOnly(s.leafOnly);
    ComBox_SLevel->setCurrentIndex(s.startLevel - 1);
    ComBox_ELevel->setCurrentIndex(s.endLevel - 1);
    // An id missing from the list gives -1, which is raised to 0, so it falls back to "全部" just as
    // an empty id does.
    const int cls = s.classId.isEmpty() ? 0 : ComBox_AtypeID->findText(s.classId);
    // Setting the visible box is enough, as its index signal moves the hidden id box along.
    ComBox_Atype->setCurrentIndex(std::max(cls, 0));
    ComBox_SPeriod->setCurrentIndex(s.startPeriod - 1);
    ComBox_EPeriod->setCurrentIndex(s.endPeriod - 1);
    Edit_SYue->setText(s.aboveText);
    Edit_EYue->setText(s.belowText);
    CheckBox_Accounte->setChecked(s.unposted);
}

void TFrmAtypeBalanceQuery::accept()
{
    QString message, focus;
    // Filled by the check and copied to m_conditions only at the end, so a refusal leaves the
    // earlier conditions untouched.
    BalanceConditions c;
    if (!confirmBalanceConditions(state(), m_dm.ReadSysValue(QStringLiteral("period")).toInt(), c, &message, &focus)) {
        books::informBook(message);
        // The check names the control at fault by its object name, which is why the constructor
        // gives names to the boxes it may refer to.
        if (QWidget* w = findChild<QWidget*>(focus))
            w->setFocus();
        return;
    }
    // Asked only once the conditions are valid; a false answer keeps the dialog open.
    if (!Schemes->confirmChoice())
        return;
    m_conditions = c;
    QDialog::accept();
}

// On false, whether from a failed load or a cancelled dialog, the caller's conditions stay
// unchanged.
bool EditBalanceConditions(client::TdmClient& dm, BalanceConditions& c, QWidget* parent)
{
    TFrmAtypeBalanceQuery dialog(dm, parent);
    if (!dialog.ready() || dialog.exec() != QDialog::Accepted)
        return false;
    c = dialog.conditions();
    return true;
}

} // namespace ledra::analyses
