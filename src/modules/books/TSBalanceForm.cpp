/*
 * Asks for the months, the account level and two yes/no choices of a trial balance and hands them
 * back as a TrialBalanceChoice. The combo boxes are read by position, not by text, so choice()
 * depends on the order in which the constructor fills them. accept() lets a range through only if
 * its end is not before its start. Each call of AskTrialBalanceCondition builds a new form, so
 * nothing carries over from the call before.
 */
#include "modules/books/TSBalanceForm.h"

#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::books {

namespace {
constexpr int kPostedOnlyOption = 61;

// Fills the box with "01", "02" and so on up to count; number n sits at index n - 1.
QComboBox* numbers(int count, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (int i = 1; i <= count; ++i)
        box->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    return box;
}

// Hands the "yes" button back through yesButton. The "no" button needs no pointer: one of the two
// is checked from the start, so "no" is simply "yes" unchecked.
QGroupBox* choiceGroup(const QString& title, const QString& no, const QString& yes, bool yesChecked, QRadioButton*& yesButton,
                       QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QHBoxLayout(group);
    auto* first = new QRadioButton(no, group);
    yesButton = new QRadioButton(yes, group);
    (yesChecked ? yesButton : first)->setChecked(true);
    layout->addWidget(first);
    layout->addWidget(yesButton);
    return group;
}
} // namespace

TSBalanceForm::TSBalanceForm(client::TdmClient& dm, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SBalanceForm"));
    setWindowTitle(QStringLiteral("平衡表条件选择框"));
    auto* layout = new QVBoxLayout(this);
    auto* time = new QGroupBox(QStringLiteral("请选择时间"), this);
    auto* timeLayout = new QFormLayout(time);
    StartBox = numbers(12, time);
    EndBox = numbers(12, time);
    auto* range = new QHBoxLayout;
    range->addWidget(StartBox);
    range->addWidget(EndBox);
    timeLayout->addRow(QStringLiteral("月份范围："), range);
    auto* levelGroup = new QGroupBox(QStringLiteral("请选择会计级别"), this);
    auto* levelLayout = new QHBoxLayout(levelGroup);
    LevelBox = numbers(9, levelGroup);
    levelLayout->addWidget(LevelBox);
    UnpostedGroup = choiceGroup(QStringLiteral("包括未记账凭证"), QStringLiteral("不包括"), QStringLiteral("包括"), false, WithUnposted,
                                this);
    QGroupBox* showGroup = choiceGroup(QStringLiteral("显示无发生额数据"), QStringLiteral("不显示"), QStringLiteral("显示"), true,
                                       ShowEmpty, this);
    // With every book on posted vouchers only the choice does not arise.
    UnpostedGroup->setVisible(!dm.SysOption(kPostedOnlyOption));
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消(&X)"), this);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addWidget(time);
    layout->addWidget(levelGroup);
    layout->addWidget(UnpostedGroup);
    layout->addWidget(showGroup);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TSBalanceForm::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Always on the current period, not on the previous choice.
    const int period = std::clamp(dm.ReadSysValue(QStringLiteral("Period")).toInt(), 1, 12);
    // The period was clamped to 1 to 12, so an unreadable value, which toInt() turns into 0,
    // selects "01". Without the clamp the index would be -1 and the box would show no choice.
    StartBox->setCurrentIndex(period - 1);
    EndBox->setCurrentIndex(period - 1);
}

TrialBalanceChoice TSBalanceForm::choice() const
{
    TrialBalanceChoice c;
    c.startPeriod = StartBox->currentIndex() + 1;
    c.endPeriod = EndBox->currentIndex() + 1;
    // The box offers "01" to "09" and gives levels 2 to 10; "03", at index 2, gives 4.
    c.level = LevelBox->currentIndex() + 2;
    // choice() is also called after exec() has returned, when the dialog is hidden and isVisible()
    // would be false. isVisibleTo(this) tells only whether the group itself was hidden by the
    // option.
    c.withUnposted = UnpostedGroup->isVisibleTo(this) && WithUnposted->isChecked();
    c.show = ShowEmpty->isChecked();
    return c;
}

void TSBalanceForm::accept()
{
    // Equal positions pass, which gives a range of a single month.
    if (EndBox->currentIndex() < StartBox->currentIndex()) {
        forms::ShowMsg(kPeriodsReversed, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        StartBox->setFocus();
        return;
    }
    QDialog::accept();
}

bool AskTrialBalanceCondition(client::TdmClient& dm, TrialBalanceChoice& choice, QWidget* parent)
{
    TSBalanceForm form(dm, parent);
    const bool ok = form.exec() == QDialog::Accepted;
    // The choice is written after a cancel too, so callers have to go by the returned flag.
    choice = form.choice();
    return ok;
}

} // namespace ledra::books
