/*
 * Asks for the conditions of an asset report and returns them as two numbers and a base id. One
 * form serves all modes: the constructor creates every control and then hides those the mode
 * doesn't use. What the user picks as category or department goes into the values at once, while
 * the periods and switches are read when OK is pressed. The second number depends on the mode,
 * being an end period for 'L' and a 0 or 1 flag for 'B' and 'D'.
 */
#include "modules/assets/TfrmFixInput.h"

#include "modules/assets/AssetMessages.h"
#include "modules/assets/FixBaseList.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "session/TdmClient.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::assets {

// The mode letter is stored in upper case, so a lower-case letter works too and the later
// comparisons need just one form.
TfrmFixInput::TfrmFixInput(client::TdmClient& dm, QChar mode, const QString& caption, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_mode(mode.toUpper())
{
    setObjectName(QStringLiteral("frmFixInput"));
    setWindowTitle(caption);
    SetTitle(caption);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const auto periodList = [&] {
        auto* box = new QComboBox(pnlEntry);
        for (int p = 1; p <= 12; ++p)
            box->addItem(QString::number(p));
        // A combo box selects its first item by itself when filled. Clearing that keeps a missing
        // period from looking like period 1, and lets OK notice that nothing was chosen.
        box->setCurrentIndex(-1);
        return box;
    };
    cbxPeriod = periodList();
    cbxPeriod2 = periodList();
    lblTo = new QLabel(QStringLiteral("至"), pnlEntry);
    grid->addWidget(new QLabel(QStringLiteral("会计期间："), pnlEntry), 0, 0);
    grid->addWidget(cbxPeriod, 0, 1);
    grid->addWidget(lblTo, 0, 2);
    grid->addWidget(cbxPeriod2, 0, 3);
    chkZero = new QCheckBox(QStringLiteral("包含本期折旧为零的固定资产"), pnlEntry);
    chkZero->setChecked(true);
    grid->addWidget(chkZero, 1, 0, 1, 4);
    lblBase = new QLabel(m_mode == u'L' ? QStringLiteral("资产类别：") : QStringLiteral("所属部门："), pnlEntry);
    edtBase = new QLineEdit(pnlEntry);
    edtBase->setReadOnly(true);
    btnBase = new QPushButton(QStringLiteral("..."), pnlEntry);
    grid->addWidget(lblBase, 2, 0);
    grid->addWidget(edtBase, 2, 1, 1, 2);
    grid->addWidget(btnBase, 2, 3);
    rbPeriodNew = new QRadioButton(QStringLiteral("会计期间新增"), pnlEntry);
    rbAll = new QRadioButton(QStringLiteral("显示全部清单"), pnlEntry);
    rbAll->setChecked(true);
    grid->addWidget(rbPeriodNew, 3, 0, 1, 2);
    grid->addWidget(rbAll, 3, 2, 1, 2);
    auto* buttons = new QHBoxLayout;
    bbOk = new QPushButton(QStringLiteral("确定"), pnlEntry);
    bbOk->setDefault(true);
    bbNo = new QPushButton(QStringLiteral("取消"), pnlEntry);
    buttons->addStretch();
    buttons->addWidget(bbOk);
    buttons->addWidget(bbNo);
    layout->addLayout(buttons);

    // What each mode shows.
    lblTo->setVisible(m_mode == u'L');
    cbxPeriod2->setVisible(m_mode == u'L');
    chkZero->setVisible(false);
    // Only 'L' and 'B' narrow the report by a base record, a category or a department.
    const bool pick = m_mode == u'L' || m_mode == u'B';
    lblBase->setVisible(pick);
    edtBase->setVisible(pick);
    btnBase->setVisible(pick);
    rbPeriodNew->setVisible(m_mode == u'B');
    rbAll->setVisible(m_mode == u'B');
    // Mode 'B' starts on the full list, where the period is locked. This is set by hand because
    // rbAll was checked before the toggled signal was connected.
    cbxPeriod->setEnabled(m_mode != u'B');

    // Both lists on the current period (none for a period of 0).
    const int period = dm.ReadSysValueCW(QStringLiteral("period")).toInt();
    // Periods count from 1 and list positions from 0, so period 3 selects position 2. A value
    // outside 1 to 12, or text that is no number, leaves both lists unselected.
    if (period >= 1 && period <= 12) {
        cbxPeriod->setCurrentIndex(period - 1);
        cbxPeriod2->setCurrentIndex(period - 1);
    }
    connect(rbPeriodNew, &QRadioButton::toggled, this, [this](bool on) { cbxPeriod->setEnabled(on); });
    connect(btnBase, &QPushButton::clicked, this, &TfrmFixInput::pickBase);
    connect(bbOk, &QPushButton::clicked, this, &TfrmFixInput::bbOkClick);
    connect(bbNo, &QPushButton::clicked, this, &TfrmFixInput::bbNoClick);
}

// Text and id are set together so that the name shown belongs to the id returned; two empty
// strings clear the choice.
void TfrmFixInput::choose(const QString& id, const QString& name)
{
    edtBase->setText(name);
    m_values.baseId = id;
}

// A cancelled or empty pick leaves the earlier choice as it was.
void TfrmFixInput::pickBase()
{
    if (m_mode == u'L') {
        FixBaseList categories(services(), u'C');
        // With no categories to offer, the pick ends here without opening a list.
        if (!categories.load() || categories.records().isEmpty())
            return;
        QStringList names;
        for (const FixBaseList::Record& r : categories.records())
            names.append(r.name);
        bool ok = false;
        const QString name = QInputDialog::getItem(this, FixBaseList::caption(u'C'), lblBase->text(), names, 0, false, &ok);
        // The names were added in record order, so a name's position leads back to its record and
        // id. The flag is needed because the returned text alone doesn't show whether the user
        // confirmed.
        if (ok && names.contains(name))
            choose(QString::number(categories.records().at(names.indexOf(name)).id), name);
        return;
    }
    basedata::TBaseArray picked;
    // Of the departments handed back only the first is used.
    if (basedata::SelectBaseByLetter(services().dataModule(), u'D', u'0', QString(), QString(), QString(), {}, picked, this)
        && !picked.isEmpty())
        choose(picked.first().TypeID.trimmed(), picked.first().FullName.trimmed());
}

void TfrmFixInput::bbOkClick()
{
    // isHidden() is true only for a control hidden on purpose, so a period list the mode doesn't
    // use is not demanded.
    if (!cbxPeriod->isHidden() && cbxPeriod->currentIndex() < 0) {
        inform(QStringLiteral("请选择正确的会计期间！"));
        cbxPeriod->setFocus();
        return;
    }
    if (!cbxPeriod2->isHidden() && cbxPeriod2->currentIndex() < 0) {
        inform(QStringLiteral("请选择正确的会计期间！"));
        cbxPeriod2->setFocus();
        return;
    }
    if (cbxPeriod->currentIndex() >= 0)
        m_values.first = cbxPeriod->currentIndex() + 1;
    if (cbxPeriod2->currentIndex() >= 0)
        m_values.second = cbxPeriod2->currentIndex() + 1;
    // For 'B' and 'D' the flag replaces the end period written just above. Mode 'B' with period 6
    // and the full list gives first 6 and second 1; with new assets only, 6 and 0.
    if (m_mode == u'B') {
        m_values.second = rbAll->isChecked() ? 1 : 0;
    } else if (m_mode == u'D') {
        m_values.second = chkZero->isChecked() ? 1 : 0;
    } else if (m_mode == u'L' && m_values.second < m_values.first) {
        // A range of one period, such as 5 to 5, passes, while 5 to 3 is refused and the dialog
        // stays open.
        inform(QStringLiteral("开始期间不能大于结束期间！"));
        return;
    }
    accept();
}

void TfrmFixInput::bbNoClick()
{
    // Both numbers are cleared because a refused range may have filled them already, and the
    // caller recognises a cancel by the zeros. The base id is left alone.
    m_values.first = m_values.second = 0;
    reject();
}

void TfrmFixInput::keyPressEvent(QKeyEvent* e)
{
    // Enter moves to the next control; on the buttons it presses them.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !qobject_cast<QPushButton*>(focusWidget())) {
        focusNextChild();
        return;
    }
    TfrmDialogParent::keyPressEvent(e);
}

// The result of exec() is not used; the values themselves tell a cancel from an answer.
FixReportConditions AskFixReportConditions(client::TdmClient& dm, QChar mode, const QString& caption)
{
    TfrmFixInput dialog(dm, mode, caption);
    dialog.choose(QString(), QString());
    dialog.exec();
    return dialog.conditions();
}

} // namespace ledra::assets
