/*
 * Collects the arguments of an account function in a modal dialog and turns them into the text of
 * a call. RunAccountFunctionDialog() first asks accountDialogForm() whether the kind has a dialog
 * at all, and the constructor asks it again to shape the direction box. While the dialog is open,
 * pick() fills the code boxes from the record pickers; after OK, call() gathers the boxes into an
 * AccountCallFields and leaves the syntax to accountFunctionCall(). The client is held by
 * reference and must outlive the dialog.
 */
#include "report/program/ui/TFormExpCw.h"

#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/basedata/TfrmBaseSelect.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace ledra::report {

TFormExpCw::TFormExpCw(client::TdmClient& dm, int kind, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_kind(kind)
{
    setWindowTitle(QStringLiteral("财务函数"));
    auto* grid = new QGridLayout(this);
    const char* captions[] = {"科目编码", "部    门", "员    工", "往来单位", "项    目"};
    for (int i = 0; i < 5; ++i) {
        m_boxes[i] = new QLineEdit(this);
        auto* button = new QPushButton(QStringLiteral("..."), this);
        button->setFixedWidth(28);
        // The account takes row 0 and the other codes rows 4 to 7 (department, i = 1, gives 4),
        // which keeps rows 1 to 3 free for period, direction and the unposted flag.
        const int row = i == 0 ? 0 : i + 3;
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), this), row, 0);
        grid->addWidget(m_boxes[i], row, 1);
        grid->addWidget(button, row, 2);
        connect(button, &QPushButton::clicked, this, [this, i] { pick(i); });
        connect(m_boxes[i], &QLineEdit::returnPressed, this, [this, i] { pick(i); });
    }
    m_period = new QComboBox(this);
    // Editable, so a period outside the list can be typed; call() takes the text, not the index.
    m_period->setEditable(true);
    m_period->addItems({QStringLiteral("当前月"), QStringLiteral("当前上月"), QStringLiteral("关键字月"), QStringLiteral("关键字上月")});
    for (int m = 0; m <= 12; ++m)
        m_period->addItem(QString::number(m));
    m_period->setCurrentIndex(0);
    grid->addWidget(new QLabel(QStringLiteral("会计期间"), this), 1, 0);
    grid->addWidget(m_period, 1, 1);
    m_direction = new QComboBox(this);
    m_direction->addItems({QStringLiteral("借"), QStringLiteral("贷")});
    m_directionLabel = new QLabel(QStringLiteral("科目方向"), this);
    grid->addWidget(m_directionLabel, 2, 0);
    grid->addWidget(m_direction, 2, 1);
    m_unposted = new QCheckBox(QStringLiteral("包含未记账凭证"), this);
    m_unposted->setChecked(true);
    grid->addWidget(m_unposted, 3, 1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 8, 0, 1, 3);

    switch (accountDialogForm(kind)) {
    case AccountDialogForm::WithDirection:
        QApplication::beep();
        break;
    case AccountDialogForm::WithDefaultDirection:
        m_direction->insertItem(0, QStringLiteral("默认"));
        // Inserting ahead of the selected item moves the selection along to index 1, so the new
        // default entry has to be selected explicitly.
        m_direction->setCurrentIndex(0);
        break;
    case AccountDialogForm::WithoutDirection:
        // The hidden box keeps its first entry, and call() still passes that text on together with
        // the kind.
        m_direction->hide();
        m_directionLabel->hide();
        break;
    case AccountDialogForm::None:
        break;
    }
}

void TFormExpCw::pick(int index)
{
    QLineEdit* box = m_boxes[index];
    if (index == 0) {
        accounts::TAtypeBase account;
        if (accounts::SelectAccount(m_dm, QString(), box->text().trimmed(), account, 0, true, false,
                                    QString::fromLatin1(accounts::kNoFilter), true, this))
            box->setText(account.aCode);
        return;
    }
    // Box 1 maps to D, 2 to E, 3 to F and 4 to M, so index must lie within 0 to 4.
    const QChar letters[] = {u'D', u'E', u'F', u'M'};
    basedata::TBaseArray picked;
    // The picker returns a list, of which the first record is used; the empty test guards first().
    // When nothing is picked, the typed text stays.
    if (basedata::SelectBaseByLetter(m_dm, letters[index - 1], u'0', box->text().trimmed(), QString(), QString(), {}, picked, this)
        && !picked.isEmpty())
        box->setText(picked.first().UserCode);
}

QString TFormExpCw::call() const
{
    // The texts go over as typed, without trimming or checking here. The box order must match
    // codeBox(): 1 department, 2 employee, 3 partner, 4 item.
    AccountCallFields f;
    f.account = m_boxes[0]->text();
    f.period = m_period->currentText();
    f.direction = m_direction->currentText();
    f.department = m_boxes[1]->text();
    f.employee = m_boxes[2]->text();
    f.partner = m_boxes[3]->text();
    f.item = m_boxes[4]->text();
    f.withUnposted = m_unposted->isChecked();
    return accountFunctionCall(m_kind, f);
}

QString RunAccountFunctionDialog(client::TdmClient& dm, int kind, QWidget* parent)
{
    // Kinds without a dialog return before one is built, so a caller sees the same empty text as
    // after a cancel.
    if (accountDialogForm(kind) == AccountDialogForm::None)
        return {};
    TFormExpCw dialog(dm, kind, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.call() : QString();
}

} // namespace ledra::report
