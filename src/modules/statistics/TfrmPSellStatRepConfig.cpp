/*
 * Asks for the type, date and zero-row option of the sales year/month/day report. The dialog edits
 * its own copy of the parameters: ChooseType follows the radio buttons and shows the edits the
 * type needs, and Confirm checks the date and writes the date text and month into the copy.
 * AskSaleYMDReportOptions hands the copy back after 确定, so the caller's record is unchanged on a
 * cancel.
 */
#include "modules/statistics/TfrmPSellStatRepConfig.h"

#include "controls/edits/Buttons.h"
#include "forms/base/TfrmQueryWindow.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "session/TdmClient.h"

#include <QtCore/QDate>
#include <QtGui/QIntValidator>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

// The order must match the radio items and typeIndex: index 0 is Y, 1 is M and 2 is D.
constexpr QChar kTypes[] = {u'Y', u'M', u'D'};

int typeIndex(QChar type)
{
    return type == u'D' ? 2 : type == u'M' ? 1 : 0;
}

QLineEdit* numberEdit(QWidget* parent, const char* name, int lowest, int highest)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1StringView(name));
    // The length follows the upper bound: 9999 allows four digits, 12 and 31 allow two. The edit
    // owns its validator.
    e->setMaxLength(highest >= 1000 ? 4 : 2);
    e->setValidator(new QIntValidator(lowest, highest, e));
    return e;
}

} // namespace

TfrmPSellStatRepConfig::TfrmPSellStatRepConfig(client::TdmClient& dm, const TGetCfgParams& params, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
    , m_params(params)
{
    setObjectName(QStringLiteral("frmPSellStatRepConfig"));
    SetTitle(dm.GetLibString(1799));
    auto* layout = new QVBoxLayout(pnlEntry);
    rapRepType = new TGRadioGroup(pnlEntry);
    rapRepType->setObjectName(QStringLiteral("rapRepType"));
    rapRepType->setTitle(dm.GetLibString(1608));
    rapRepType->SetItems({dm.GetLibString(1629), dm.GetLibString(1630), dm.GetLibString(1631)});
    layout->addWidget(rapRepType);
    auto* group = new TGGroupBox(pnlEntry);
    group->setObjectName(QStringLiteral("GGroupBox1"));
    group->setTitle(dm.GetLibString(1269));
    auto* form = new QFormLayout(group);
    lblYear = numberEdit(group, "lblYear", 1, 9999);
    lblYear->setReadOnly(true);
    // The date text is cut by position: "2024-03-15" gives year 2024 here and day 15 below. A text
    // of the year alone leaves the day empty, which ChooseType fills when the day is needed.
    lblYear->setText(params.date.left(4));
    lblMonth = numberEdit(group, "lblMonth", 1, 12);
    lblMonth->setText(params.month);
    lblDay = numberEdit(group, "lblDay", 1, 31);
    lblDay->setText(params.date.mid(8, 2));
    form->addRow(dm.GetLibString(1000), lblYear);
    form->addRow(dm.GetLibString(1001), lblMonth);
    form->addRow(QStringLiteral("日"), lblDay);
    layout->addWidget(group);
    chkFilterZero = new TGCheckBox(pnlEntry);
    chkFilterZero->setObjectName(QStringLiteral("chkFilterZero"));
    chkFilterZero->setText(dm.GetLibString(1189));
    chkFilterZero->setChecked(filtersZeroRows(params.zeroFlag));
    // The flag runs opposite to the box: ticked stores 0, unticked 1. clicked fires on the user's
    // action and not on setChecked, so an untouched box keeps the flag that came in.
    connect(chkFilterZero, &QAbstractButton::clicked, this, [this](bool ticked) { m_params.zeroFlag = ticked ? 0 : 1; });
    layout->addWidget(chkFilterZero);
    const QList<QRadioButton*> radios = rapRepType->findChildren<QRadioButton*>();
    for (int i = 0; i < radios.size(); ++i)
        connect(radios[i], &QAbstractButton::toggled, this, [this, i](bool on) {
            // toggled also fires for the button being switched off, which must not choose its
            // type. The connection comes after the edits are created because ChooseType uses them.
            if (on)
                ChooseType(i);
        });
    rapRepType->SetItemIndex(typeIndex(params.type));
    // Called directly as well, so the edits fit the type even if setting the index toggles no
    // button.
    ChooseType(typeIndex(params.type));
    std::tie(btnOK, btnCancel) = basedata::okCancel(*this);
    connect(btnOK, &QAbstractButton::clicked, this, [this] {
        if (Confirm())
            accept();
    });
}

void TfrmPSellStatRepConfig::ChooseType(int index)
{
    m_params.type = kTypes[std::clamp(index, 0, 2)];
    const bool month = m_params.type != u'Y', day = m_params.type == u'D';
    for (auto [edit, shown] : {std::pair{lblMonth, month}, std::pair{lblDay, day}}) {
        edit->setVisible(shown);
        // The row's label is hidden with its edit, otherwise it would stand alone in the form.
        if (auto* form = qobject_cast<QFormLayout*>(edit->parentWidget()->layout()))
            if (QWidget* label = form->labelForField(edit))
                label->setVisible(shown);
    }
    // Just an empty edit is filled, so a number already entered survives switching between types.
    if (month && lblMonth->text().isEmpty())
        lblMonth->setText(QString::number(m_dm.GetAccPeriod()));
    if (day && lblDay->text().isEmpty())
        lblDay->setText(QString::number(QDate::currentDate().day()));
}

bool TfrmPSellStatRepConfig::Confirm()
{
    const int year = lblYear->text().toInt(), month = lblMonth->text().toInt(), day = lblDay->text().toInt();
    // The check covers just the parts the type uses. With 2023, 2 and 29, the day report is
    // refused, while the month report passes because it tests the first of the month. An empty
    // edit reads as 0 and fails where it is needed.
    const bool exists = m_params.type == u'Y' ? year > 0
        : m_params.type == u'M'               ? QDate(year, month, 1).isValid()
                                              : QDate(year, month, day).isValid();
    if (!exists) {
        forms::TfrmQueryWindow::Inform(QStringLiteral("日期不正确，请重新输入！"));
        return false;
    }
    m_params.date = reportDateText(m_params.type, year, month, day);
    m_params.month = lblMonth->text();
    return true;
}

bool AskSaleYMDReportOptions(client::TdmClient& dm, TGetCfgParams& params, QWidget* parent)
{
    TfrmPSellStatRepConfig dialog(dm, params, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    params = dialog.params();
    return true;
}

} // namespace ledra::statistics
