/*
 * Asks for the conditions of a general ledger and turns them into a checked request. conditions()
 * reads the controls into one value and applyConditions() writes such a value back; the saved
 * schemes, the defaults and the final check all go through this pair. The account list is loaded
 * once in the constructor and serves to turn typed text into account ids. Accepting stores the
 * request only when every check has passed, and AskGeneralLedgerCondition then copies it to the
 * caller.
 */
#include "modules/books/TFrmClassCountQuery.h"

#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/books/SchemeTreeBox.h"
#include "session/TdmClient.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace ledra::books {

// All controls must exist before the end of the constructor, where the defaults and then the last
// used scheme are written into them.
TFrmClassCountQuery::TFrmClassCountQuery(client::TdmClient& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("FrmClassCountQuery"));
    setWindowTitle(QStringLiteral("总分类账条件选择"));
    auto* layout = new QHBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("请选择条件"), this);
    auto* form = new QFormLayout(box);
    AtypeLevel_Label = new QLabel(QStringLiteral("科目级次：          至"), box);
    ComBox_SLevel = bookLevelBox(box);
    ComBox_ELevel = bookLevelBox(box);
    auto* levels = new QHBoxLayout;
    levels->addWidget(ComBox_SLevel);
    levels->addWidget(ComBox_ELevel);
    form->addRow(AtypeLevel_Label, levels);
    Edit_SAtype = new QLineEdit(box);
    Edit_EAtype = new QLineEdit(box);
    auto* pickStart = new QPushButton(QStringLiteral("选择"), box);
    auto* pickEnd = new QPushButton(QStringLiteral("选择"), box);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(Edit_SAtype);
    startRow->addWidget(pickStart);
    auto* endRow = new QHBoxLayout;
    endRow->addWidget(Edit_EAtype);
    endRow->addWidget(pickEnd);
    form->addRow(QStringLiteral("开始科目："), startRow);
    form->addRow(QStringLiteral("结束科目："), endRow);
    CheckBox_Atype = new QCheckBox(QStringLiteral("只显示末级科目"), box);
    form->addRow(CheckBox_Atype);
    auto* show = new QGroupBox(QStringLiteral("显示选项"), box);
    auto* showLayout = new QVBoxLayout(show);
    Show_All = new QRadioButton(QStringLiteral("显示所选的全部科目总账"), show);
    Show_Each = new QRadioButton(QStringLiteral("分别显示所选的科目总账"), show);
    showLayout->addWidget(Show_All);
    showLayout->addWidget(Show_Each);
    form->addRow(show);
    auto* control = new QGroupBox(QStringLiteral("显示控制"), box);
    auto* controlLayout = new QVBoxLayout(control);
    CheckBox_FaSheng = new QCheckBox(QStringLiteral("无发生数据不显示"), control);
    controlLayout->addWidget(CheckBox_FaSheng);
    form->addRow(control);
    ComBox_SPeriod = bookPeriodBox(box);
    ComBox_EPeriod = bookPeriodBox(box);
    auto* periods = new QHBoxLayout;
    periods->addWidget(ComBox_SPeriod);
    periods->addWidget(ComBox_EPeriod);
    form->addRow(QStringLiteral("会计期间：          至"), periods);
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), box);
    auto* cancel = new QPushButton(QStringLiteral("取消(&X)"), box);
    form->addRow(ok, cancel);
    Schemes = new SchemeTreeBox(dm, kGeneralLedgerSchemeKind,
                                {[this] { return conditions().schemeSlots(); },
                                 [this](const QStringList& s) {
                                     // Starts from fresh defaults, so a field the scheme does not
                                     // set falls back to its default instead of keeping what is on
                                     // screen.
                                     GeneralLedgerConditions c;
                                     c.applyScheme(s);
                                     applyConditions(c);
                                 }},
                                this);
    layout->addWidget(box, 1);
    layout->addWidget(Schemes);

    // The clicked signal comes from the user only, not from setChecked. Applying a scheme
    // therefore keeps the scheme's own levels, while unticking by hand resets them to the range 1
    // to 9 (indexes 0 and 8).
    connect(CheckBox_Atype, &QCheckBox::clicked, this, [this](bool leaves) {
        setLeavesOnly(leaves);
        if (!leaves) {
            ComBox_SLevel->setCurrentIndex(0);
            ComBox_ELevel->setCurrentIndex(8);
        }
    });
    // Puts the chosen account's code into the edit; without a choice the text stays. The handlers
    // below copy this lambda because it is local to the constructor.
    auto pick = [this](QLineEdit* edit) {
        accounts::TAtypeBase a;
        if (accounts::SelectAccount(m_dm, QString(), edit->text(), a, 0, true, true, QStringLiteral("0000000000"), false, this))
            edit->setText(a.aCode);
    };
    connect(pickStart, &QPushButton::clicked, this, [this, pick] { pick(Edit_SAtype); });
    connect(pickEnd, &QPushButton::clicked, this, [this, pick] { pick(Edit_EAtype); });
    connect(ok, &QPushButton::clicked, this, &TFrmClassCountQuery::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The defaults, then the last used scheme; no list, no dialog.
    m_ready = loadBookAccounts(dm, QStringLiteral("A"), kAllAccountsId, kAllAccountsId, m_accounts) >= 0;
    // The defaults go in even when the account list failed to load (a negative result), but
    // schemes are loaded only with a list. Without one, ready() keeps the dialog from being run.
    applyConditions(GeneralLedgerConditions{});
    if (m_ready)
        Schemes->load();
}

QString TFrmClassCountQuery::resolveId(const QString& text) const
{
    ResolvedAccount a;
    // Text that matches no listed account is not refused here; it resolves to the id for all
    // accounts.
    return findListedAccount(m_accounts, text, a) ? a.id : kAllAccountsId;
}

void TFrmClassCountQuery::setLeavesOnly(bool leaves)
{
    // Also called by applyConditions, so the box is set here as well; after a click this changes
    // nothing. The level boxes are only disabled and keep their selection, which conditions()
    // still reads.
    CheckBox_Atype->setChecked(leaves);
    ComBox_SLevel->setEnabled(!leaves);
    ComBox_ELevel->setEnabled(!leaves);
    AtypeLevel_Label->setStyleSheet(leaves ? QStringLiteral("color: grey") : QString());
}

GeneralLedgerConditions TFrmClassCountQuery::conditions() const
{
    GeneralLedgerConditions c;
    c.startAccountText = Edit_SAtype->text();
    c.endAccountText = Edit_EAtype->text();
    c.startAccountId = resolveId(c.startAccountText);
    c.endAccountId = resolveId(c.endAccountText);
    c.leavesOnly = CheckBox_Atype->isChecked();
    // Box indexes count from 0, levels and periods from 1: index 2 is level 3, and index 11 is
    // period 12. applyConditions subtracts the 1 again, so both sides must change together.
    c.startLevel = ComBox_SLevel->currentIndex() + 1;
    c.endLevel = ComBox_ELevel->currentIndex() + 1;
    // 1 shows the accounts separately, 0 shows them together. applyConditions treats any value
    // other than 1 as together.
    c.display = Show_Each->isChecked() ? 1 : 0;
    c.noActivityHidden = CheckBox_FaSheng->isChecked();
    c.startPeriod = ComBox_SPeriod->currentIndex() + 1;
    c.endPeriod = ComBox_EPeriod->currentIndex() + 1;
    return c;
}

void TFrmClassCountQuery::applyConditions(const GeneralLedgerConditions& c)
{
    Edit_SAtype->setText(c.startAccountText);
    Edit_EAtype->setText(c.endAccountText);
    setLeavesOnly(c.leavesOnly);
    // With leaves only, the levels play no part in the display, so the boxes keep whatever they
    // had selected.
    if (!c.leavesOnly) {
        ComBox_SLevel->setCurrentIndex(c.startLevel - 1);
        ComBox_ELevel->setCurrentIndex(c.endLevel - 1);
    }
    (c.display == 1 ? Show_Each : Show_All)->setChecked(true);
    CheckBox_FaSheng->setChecked(c.noActivityHidden);
    ComBox_SPeriod->setCurrentIndex(c.startPeriod - 1);
    ComBox_EPeriod->setCurrentIndex(c.endPeriod - 1);
}

void TFrmClassCountQuery::accept()
{
    // Replaces the dialog's own accept: each early return leaves the dialog open with the input
    // intact, and only the base call at the end closes it.
    GeneralLedgerRequest request;
    // confirm() looks up accounts through resolveId and receives the current period, which is 0 if
    // the system value is not a number. An empty answer means the conditions passed.
    const QString refusal = conditions().confirm([this](const QString& text) { return resolveId(text); },
                                                 m_dm.ReadSysValue(QStringLiteral("period")).toInt(), request);
    if (!refusal.isEmpty()) {
        // After the message the focus goes to the start level for a wrong level order, and to the
        // start period for any other refusal.
        informBook(refusal);
        (refusal == kStartLevelAfterEnd ? ComBox_SLevel : ComBox_SPeriod)->setFocus();
        return;
    }
    // The scheme box has a say too; if it declines, the dialog stays open and m_request keeps its
    // earlier value.
    if (!Schemes->confirmChoice())
        return;
    m_request = request;
    QDialog::accept();
}

bool AskGeneralLedgerCondition(client::TdmClient& dm, GeneralLedgerRequest& request, QWidget* parent)
{
    TFrmClassCountQuery dialog(dm, parent);
    // A dialog without its account list is never shown and counts as cancelled. The caller's
    // request is changed only after acceptance.
    if (!dialog.ready() || dialog.exec() != QDialog::Accepted)
        return false;
    request = dialog.request();
    return true;
}

} // namespace ledra::books
