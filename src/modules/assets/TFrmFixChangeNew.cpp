/*
 * Lets the user pick an asset from a list and change its values on a modal card. The list window
 * queries AssetListReport and hands the asset of the current row to OpenFixChangeCard() or to the
 * history, then reloads. The card loads an AssetChange, fills its widgets from the fields, and on
 * saving copies the widgets back into the same fields before calling save(). The depreciation
 * account is the exception: the two choose methods pass the fields straight to the account rules,
 * and its read-only edit only mirrors the stored name.
 */
#include "modules/assets/TFrmFixChangeNew.h"

#include "modules/assets/AssetMessages.h"
#include "modules/assets/AssetPrint.h"
#include "modules/assets/SubEquipmentGrid.h"
#include "modules/assets/TFixChangeHistoryNew.h"
#include "modules/assets/TFrmFixListNew.h"
#include "modules/assets/TfrmFixAddEdit.h"
#include "modules/assets/TfrmFixBasic.h"
#include "session/TdmClient.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::assets {

TfrmFixChangeCard::TfrmFixChangeCard(client::TdmClient& dm, qint64 asset, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_change(services(), asset)
{
    setObjectName(QStringLiteral("frmFixChangeCard"));
    setWindowTitle(QStringLiteral("固定资产变更"));
    SetTitle(QStringLiteral("固定资产变更"));
    // Loading comes first because the widgets below take their first values from the fields. A
    // failed load does not stop construction, so the caller has to check loaded() before showing
    // the card.
    m_loaded = m_change.load();
    const AssetCardFields& f = m_change.fields();
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* tabs = new QTabWidget(pnlEntry);
    auto* page = new QWidget(tabs);
    auto* form = new QFormLayout(page);
    tabs->addTab(page, QStringLiteral("固定资产卡片"));
    subGrid = makeSubEquipmentGrid(dm, services(), false, tabs);
    subGrid->setRows(f.subEquipment);
    tabs->addTab(subGrid, QStringLiteral("附属设备"));
    layout->addWidget(tabs);
    // Adds a labelled edit to the form; the order of the calls is the order of the rows on the
    // card.
    const auto edit = [&](const QString& caption, const QString& value) {
        auto* e = new QLineEdit(value, pnlEntry);
        form->addRow(caption, e);
        return e;
    };
    auto* code = edit(QStringLiteral("固定资产编号:"), f.code);
    auto* name = edit(QStringLiteral("固定资产名称:"), f.name);
    code->setReadOnly(true);
    name->setReadOnly(true);
    cbxDept = new QComboBox(pnlEntry);
    form->addRow(QStringLiteral("所属部门:"), cbxDept);
    // The department's record number is read back through currentData() on saving, so the combo's
    // items must carry it as data.
    fillDepartmentCombo(cbxDept, dm, f.departmentRec);
    mkState = new FixBaseField(dm, u'U', 0, pnlEntry);
    mkState->set(f.stateId, f.stateName);
    form->addRow(QStringLiteral("使用状况:"), mkState);
    mkOriTotal = edit(QStringLiteral("入账原值:"), f.initialValue);
    mkPvalrate = edit(QStringLiteral("预计净残值率%:"), f.salvageRate);
    mkPvalue = edit(QStringLiteral("预计净残值:"), f.salvageValue);
    cbxDeptype = new QComboBox(pnlEntry);
    cbxDeptype->addItems(
        {QStringLiteral("平均年限法"), QStringLiteral("工作量法"), QStringLiteral("双倍余额递减法"), QStringLiteral("年数总和法")});
    // The combo is not editable, so the text must match an item exactly, hence the trimming.
    // Without a match the first method stays selected.
    cbxDeptype->setCurrentText(f.method.trimmed());
    form->addRow(QStringLiteral("折旧方法:"), cbxDeptype);
    mkPMonth = edit(QStringLiteral("预计使用月份:"), f.life);
    mkPMonth->setMaxLength(5);
    chkNoDepreciation = new QCheckBox(QStringLiteral("不记提折旧:"), pnlEntry);
    // The box says "no depreciation" while the field says "depreciate", so the value is inverted
    // here and again in bbYesClick().
    chkNoDepreciation->setChecked(!f.depreciate);
    form->addRow(chkNoDepreciation);
    auto* account = new QHBoxLayout;
    mkDepatype = new QLineEdit(f.depreciationAccountName, pnlEntry);
    mkDepatype->setReadOnly(true);
    sbMub = new QPushButton(QStringLiteral("..."), pnlEntry);
    account->addWidget(mkDepatype);
    account->addWidget(sbMub);
    form->addRow(QStringLiteral("对应折旧科目:"), account);
    // The button opens the chart in the same way as a double click in the field, but its choice
    // goes through chooseAccount() and so through a different account rule.
    connect(sbMub, &QPushButton::clicked, this, [this] {
        if (const auto chosen = pickChartAccount(services().dataModule(), mkDepatype->text(), false, this))
            chooseAccount(chosen->first, chosen->second);
    });
    // The value rules on leaving a field, as on the asset card.
    connect(mkPvalrate, &QLineEdit::editingFinished, this, [this] {
        // The rule works on a local copy, which goes back into the edit when the rule returns
        // false. setText() does not emit editingFinished, so the handler does not call itself.
        QString rate = mkPvalrate->text();
        if (!salvageRateLeft(rate))
            mkPvalrate->setText(rate);
    });
    // The life rule depends on the depreciation method, so it runs on leaving the months field and
    // also on a change of method. It is connected after the stored values are set, so opening the
    // card does not trigger it.
    const auto lifeRule = [this] {
        QString life = mkPMonth->text();
        if (!lifeLeft(cbxDeptype->currentText(), life))
            mkPMonth->setText(life);
    };
    connect(mkPMonth, &QLineEdit::editingFinished, this, lifeRule);
    connect(cbxDeptype, &QComboBox::currentTextChanged, this, lifeRule);
    // The field is read-only, so Enter and double clicks are caught in eventFilter() to choose an
    // account.
    mkDepatype->installEventFilter(this);
    auto* buttons = new QHBoxLayout;
    bbYes = new QPushButton(QStringLiteral("保存(&S)"), pnlEntry);
    bbCancel = new QPushButton(QStringLiteral("退出"), pnlEntry);
    BitBtn2 = new QPushButton(QStringLiteral("打印"), pnlEntry);
    buttons->addStretch();
    buttons->addWidget(bbYes);
    buttons->addWidget(bbCancel);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connect(bbYes, &QPushButton::clicked, this, &TfrmFixChangeCard::bbYesClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        printAssetGrid(QStringLiteral("固定资产打印"), cardPrintHead(m_change.fields(), m_change.card().monthly()), *subGrid);
    });
}

void TfrmFixChangeCard::bbYesClick()
{
    if (!confirmed(QStringLiteral("请确认是否需要保存该变更信息！")))
        return;
    // The fields are overwritten before save() decides. If it refuses, the card stays open and the
    // next attempt copies the widgets again, so nothing has to be rolled back here.
    AssetCardFields& f = m_change.fields();
    f.departmentRec = cbxDept->currentData().toLongLong();
    f.departmentName = cbxDept->currentText();
    f.subEquipment = subGrid->rows();
    f.stateId = mkState->id();
    f.stateName = mkState->name();
    f.initialValue = mkOriTotal->text();
    f.salvageRate = mkPvalrate->text();
    f.salvageValue = mkPvalue->text();
    f.method = cbxDeptype->currentText();
    f.life = mkPMonth->text();
    f.depreciate = !chkNoDepreciation->isChecked();
    if (!m_change.save())
        return;
    // The record stands; the sub-equipment only after its own question.
    if (!confirmed(QStringLiteral("如果你修改了附属设备，保存后将不能恢复到以前的状态。请确认需要保存附属设备！")))
        return;
    // Reached only after the change itself is saved and the second question confirmed. Declining
    // that question leaves the card open with the change already stored.
    m_change.saveSubEquipment();
    accept();
}

void TfrmFixChangeCard::keyPressEvent(QKeyEvent* e)
{
    // Inside the sub-equipment grid and on a button, Enter keeps its own meaning; elsewhere it
    // moves the focus on.
    const bool enterMoves = focusWidget() != subGrid && !qobject_cast<QPushButton*>(focusWidget());
    // The base class sees only keys that were not taken; a dialog's own handling of Enter and
    // Escape would otherwise run as well.
    if (!cardKeyTaken(*this, e, enterMoves, [this] { bbYesClick(); }))
        TfrmDialogParent::keyPressEvent(e);
}

bool TfrmFixChangeCard::eventFilter(QObject* watched, QEvent* event)
{
    // Enter searches the chart from the field's text, a double click lists it.
    if (watched == mkDepatype) {
        // Key_Return is the main key and Key_Enter the one on the keypad. The type is tested first
        // because the cast is valid only for a key event.
        const bool enter = event->type() == QEvent::KeyPress
            && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
        if (enter || event->type() == QEvent::MouseButtonDblClick) {
            if (const auto chosen = pickChartAccount(services().dataModule(), mkDepatype->text(), enter, this))
                chooseAccountInField(chosen->first, chosen->second);
            // The event is consumed even when no account was picked; otherwise Enter would go on
            // to keyPressEvent() and move the focus.
            return true;
        }
    }
    return TfrmDialogParent::eventFilter(watched, event);
}

bool TfrmFixChangeCard::chooseAccountInField(const QString& id, const QString& text)
{
    const bool taken = chooseCostOrExpenseAccount(services(), m_change.fields(), id, text);
    // The text is taken from the fields whether or not the choice was accepted, so after a refusal
    // the edit shows the account that is actually stored.
    mkDepatype->setText(m_change.fields().depreciationAccountName);
    return taken;
}

bool TfrmFixChangeCard::chooseAccount(const QString& id, const QString& text)
{
    // Works as chooseAccountInField() does, but under the depreciation account rule used by the
    // button.
    const bool taken = chooseDepreciationAccount(services(), m_change.fields(), id, text);
    mkDepatype->setText(m_change.fields().depreciationAccountName);
    return taken;
}

TFrmFixChangeNew::TFrmFixChangeNew(client::TdmClient& dm, QWidget* parent)
    : PrintedAssetWindow(dm, parent)
    , m_report(services())
{
    MainGrid = new AssetListGrid(AssetListReport::captions(), pnlEntry);
    btnConfig = makeConfigButton(pnlEntry, MainGrid);
    btnChange = new QPushButton(QStringLiteral("变更(&C)"), pnlEntry);
    btnHistory = new QPushButton(QStringLiteral("变更历史(&H)"), pnlEntry);
    btnExit = new QPushButton(QStringLiteral("退出(&E)"), pnlEntry);
    setUpAssetList(*this, QStringLiteral("FrmFixChangeNew"), QStringLiteral("固定资产变更"),
                   {btnConfig, btnChange, btnHistory, btnPrint, btnExit}, MainGrid);
    connect(btnChange, &QPushButton::clicked, this, &TFrmFixChangeNew::AcChangeExecute);
    connect(btnHistory, &QPushButton::clicked, this, &TFrmFixChangeNew::AcHistoryExecute);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    reload();
}

void TFrmFixChangeNew::AcHistoryExecute()
{
    const int row = MainGrid->currentIndex();
    // The index is checked against the report's rows, since at() needs a valid one; with no
    // selection the action does nothing.
    if (row < 0 || row >= m_report.rows().size())
        return;
    ShowFixChangeHistory(services().dataModule(), m_report.rows().at(row).asset);
    reload();
}

void TFrmFixChangeNew::reload()
{
    // A failed query empties the grid, so no rows from an earlier query stay on screen. The
    // condition is evaluated before rows() is read, so the cells come from the new result.
    MainGrid->setRows(m_report.query(0, QString()) ? reportCells(m_report.rows()) : QList<QStringList>{});
}

void TFrmFixChangeNew::AcChangeExecute()
{
    const int row = MainGrid->currentIndex();
    if (row < 0 || row >= m_report.rows().size())
        return;
    // Changes are refused while this value is 0. Missing or non-numeric text also converts to 0
    // and is refused in the same way.
    if (services().dataModule().ReadSysValueCW(QStringLiteral("iniover")).toInt() == 0) {
        inform(QStringLiteral("期初不能做固定资产变更。"));
        return;
    }
    OpenFixChangeCard(services().dataModule(), m_report.rows().at(row).asset);
    reload();
}

bool OpenFixChangeCard(client::TdmClient& dm, qint64 asset)
{
    if (asset == 0)
        return false;
    TfrmFixChangeCard card(dm, asset);
    // The asset may have been deleted since the list was read, so the card is shown only if its
    // load succeeded. The result is still true: it means an asset was given, not that a change was
    // saved.
    if (!card.loaded()) {
        inform(QStringLiteral("该固定资产已经被删除，不能再变更。"));
        return true;
    }
    card.exec();
    return true;
}

TFrmFixChangeNew* ShowFixChange(client::TdmClient& dm)
{
    auto* window = new TFrmFixChangeNew(dm);
    forms::ShowMdiChild(window);
    return window;
}

void TFrmFixChangeNew::printGrid(QChar mode)
{
    printAssetGrid(windowTitle(), captionHead(windowTitle()), *MainGrid, mode);
}

} // namespace ledra::assets
