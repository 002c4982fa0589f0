/*
 * Shows one account in a dialog and passes the user's input to an AccountEditor, which loads,
 * checks and stores it. showEntry() copies the editor's entry into the controls and readEntry()
 * copies it back just before saving. The editor's editing flag switches between viewing and
 * editing, and its kind and mode decide which controls appear and whether a save closes the
 * dialog, starts another entry or returns to viewing. The two functions at the end prepare the
 * editor before the dialog is built, since the constructor takes the choice lists and the entry
 * from it.
 */
#include "modules/accounts/TfrmACinfoNew.h"

#include "session/messages/Messages.h"
#include "modules/accounts/TfrmBaseAtypecw.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace ledra::accounts {

// Keeps a reference to the editor, so the editor must outlive the dialog. Its choice lists and
// entry must be loaded by now, because the constructor copies the lists and ends by showing the
// entry.
TfrmACinfoNew::TfrmACinfoNew(client::TdmClient& dm, AccountEditor& editor, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_editor(editor)
{
    const bool base = editor.kind() == AccountEditor::Kind::BaseList;
    setObjectName(base ? QStringLiteral("frmACinfo") : QStringLiteral("frmACinfoNew"));
    setWindowTitle(QStringLiteral("会计科目"));
    SetTitle(QStringLiteral("会计科目"));
    auto* grid = new QGridLayout(pnlEntry);
    int row = 0;
    // Each call takes the next grid row through the captured counter, so the order of the calls is
    // the order on screen. The optional short name shifts the later rows down without further
    // code.
    const auto edit = [&](const char* name, const QString& caption, int maxLength) {
        auto* e = new QLineEdit(pnlEntry);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        grid->addWidget(new QLabel(caption, pnlEntry), row, 0);
        grid->addWidget(e, row++, 1, 1, 3);
        return e;
    };
    edtName = edit("edtName", QStringLiteral("科目全名"), 50);
    if (base)
        edtShortName = edit("edtShortName", QStringLiteral("科目简名"), 30);
    edtCode = edit("edtCode", QStringLiteral("科目编号"), 26);
    edtMnemonic = edit("edtMnemonic", QStringLiteral("助 记 码"), 26);
    cbDirection = new QComboBox(pnlEntry);
    cbDirection->setObjectName(QStringLiteral("cbDirection"));
    cbDirection->addItems({QStringLiteral("借"), QStringLiteral("贷")});
    grid->addWidget(new QLabel(QStringLiteral("借贷方向"), pnlEntry), row, 0);
    grid->addWidget(cbDirection, row, 1);
    chkSealed = new QCheckBox(QStringLiteral("封存"), pnlEntry);
    chkSealed->setObjectName(QStringLiteral("chkSealed"));
    chkSealed->setToolTip(QStringLiteral("科目暂停使用，可以随时解封，录凭证时不能使用。"));
    chkSealed->setVisible(!base);
    grid->addWidget(chkSealed, row++, 2);
    const auto box = [&](const char* name, const QString& caption, int r, int c) {
        auto* b = new QCheckBox(caption, pnlEntry);
        b->setObjectName(QString::fromLatin1(name));
        grid->addWidget(b, r, c);
        return b;
    };
    chkDepartment = box("chkDepartment", QStringLiteral("核算部门"), row, 0);
    chkEmployee = box("chkEmployee", QStringLiteral("核算个人往来"), row, 1);
    chkClient = box("chkClient", QStringLiteral("核算客户往来"), row, 2);
    chkSupplier = box("chkSupplier", QStringLiteral("核算供应商往来"), row++, 3);
    chkCashFlow = box("chkCashFlow", QStringLiteral("核算现金流量"), row, 0);
    chkSettlement = box("chkSettlement", QStringLiteral("使用结算方式"), row, 1);
    chkQuantity = box("chkQuantity", QStringLiteral("核算数量"), row, 2);
    edtUnit = new QLineEdit(pnlEntry);
    edtUnit->setObjectName(QStringLiteral("edtUnit"));
    edtUnit->setMaxLength(26);
    edtUnit->setPlaceholderText(QStringLiteral("单位"));
    grid->addWidget(edtUnit, row++, 3);
    chkProject = box("chkProject", QStringLiteral("核算项目"), row, 0);
    cbProject = new QComboBox(pnlEntry);
    cbProject->setObjectName(QStringLiteral("cbProject"));
    grid->addWidget(cbProject, row, 1);
    chkCurrency = box("chkCurrency", QStringLiteral("使用外币"), row, 2);
    cbCurrency = new QComboBox(pnlEntry);
    cbCurrency->setObjectName(QStringLiteral("cbCurrency"));
    grid->addWidget(cbCurrency, row++, 3);
    edtNotes = edit("edtNotes", QStringLiteral("用户注解"), 256);

    auto* bottom = new QHBoxLayout(pnlBottom);
    const auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, pnlBottom);
        b->setObjectName(QString::fromLatin1(name));
        bottom->addWidget(b);
        return b;
    };
    btnFirst = button("btnFirst", QStringLiteral("|<"));
    btnPrior = button("btnPrior", QStringLiteral("<"));
    btnNext = button("btnNext", QStringLiteral(">"));
    btnLast = button("btnLast", QStringLiteral(">|"));
    bottom->addStretch();
    btnSave = button("btnSave", base ? QStringLiteral("确定") : QStringLiteral("确定(&S)"));
    btnCancel = button("btnCancel", base ? QStringLiteral("取消") : QStringLiteral("取消(&C)"));
    // Stepping through records is offered only for the chart in modes M and V; the base list and
    // the modes that create accounts have no use for it.
    for (QPushButton* b : {btnFirst, btnPrior, btnNext, btnLast})
        b->setVisible(!base && (m_editor.mode() == u'M' || m_editor.mode() == u'V'));

    // Names are added in the editor's order, so a box index also addresses projectIds and
    // currencyIds. Sorting or filtering a box would pair names with the wrong ids.
    cbProject->addItems(m_editor.projectNames);
    cbCurrency->addItems(m_editor.currencyNames);
    chkProject->setEnabled(m_editor.hasProjectClasses);
    chkCurrency->setVisible(m_editor.currencyShown);
    cbCurrency->setVisible(m_editor.currencyShown);
    chkSettlement->setVisible(m_editor.settlementShown);

    connect(btnSave, &QPushButton::clicked, this, &TfrmACinfoNew::saveClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnFirst, &QPushButton::clicked, this, [this] { navigate(1); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { navigate(m_editor.recNo() - 1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { navigate(m_editor.recNo() + 1); });
    connect(btnLast, &QPushButton::clicked, this, [this] { navigate(m_editor.recordCount()); });
    // These five boxes control other widgets: client and supplier exclude each other, and the
    // other three govern the unit, project and currency fields.
    for (QCheckBox* b : {chkClient, chkSupplier, chkQuantity, chkProject, chkCurrency})
        connect(b, &QCheckBox::toggled, this, &TfrmACinfoNew::dependants);
    showEntry();
}

void TfrmACinfoNew::showEntry()
{
    const AccountEntry& e = m_editor.entry;
    // Without the blockers each setChecked() could run dependants() while only part of the entry
    // has been copied. setEditable() at the end runs it once on the complete state.
    const QSignalBlocker blockers[] = {QSignalBlocker(chkClient), QSignalBlocker(chkSupplier), QSignalBlocker(chkQuantity),
                                       QSignalBlocker(chkProject), QSignalBlocker(chkCurrency)};
    edtName->setText(e.name);
    edtCode->setText(e.code);
    edtMnemonic->setText(e.mnemonic);
    edtNotes->setText(e.notes);
    if (edtShortName)
        edtShortName->setText(e.shortName);
    cbDirection->setCurrentIndex(e.debit ? 0 : 1);
    chkSealed->setChecked(e.sealed);
    chkSealed->setVisible(m_editor.kind() == AccountEditor::Kind::Chart && m_editor.sealedShown);
    chkDepartment->setChecked(e.department);
    chkEmployee->setChecked(e.employee);
    chkClient->setChecked(e.client);
    chkSupplier->setChecked(e.supplier);
    chkCashFlow->setChecked(e.cashFlow);
    chkQuantity->setChecked(e.quantity);
    edtUnit->setText(e.unit);
    chkProject->setChecked(e.project);
    // A class or currency that is no longer listed shows its stored name alone.
    const int p = m_editor.projectIds.indexOf(e.projectId);
    // An unset project, or an id missing from the list, gives index -1, so nothing is selected.
    cbProject->setCurrentIndex(e.project ? p : -1);
    if (e.project && p < 0)
        cbProject->setCurrentText(e.projectName);
    chkCurrency->setChecked(e.currency);
    const int c = m_editor.currencyIds.indexOf(e.currencyId);
    cbCurrency->setCurrentIndex(e.currency ? c : -1);
    chkSettlement->setChecked(e.settlement);
    // The caption follows what a press will do: in the chart it offers to start editing while
    // viewing and to save while editing.
    btnSave->setText(m_editor.kind() == AccountEditor::Kind::BaseList ? QStringLiteral("确定")
                         : m_editor.editing                           ? QStringLiteral("确定(&S)")
                                                                      : QStringLiteral("修改(&U)"));
    setEditable(m_editor.editing);
}

// Copies the controls into the editor's entry without checking them; m_editor.save() has to follow
// for anything to be stored.
void TfrmACinfoNew::readEntry()
{
    AccountEntry& e = m_editor.entry;
    e.name = edtName->text();
    e.code = edtCode->text();
    e.mnemonic = edtMnemonic->text();
    e.notes = edtNotes->text();
    if (edtShortName)
        e.shortName = edtShortName->text();
    e.debit = cbDirection->currentIndex() == 0;
    // A hidden box counts as not sealed. isVisible() is also false while the dialog itself is not
    // on screen, so this must be read with the dialog open.
    e.sealed = chkSealed->isVisible() && chkSealed->isChecked();
    e.department = chkDepartment->isChecked();
    e.employee = chkEmployee->isChecked();
    e.client = chkClient->isChecked();
    e.supplier = chkSupplier->isChecked();
    e.cashFlow = chkCashFlow->isChecked();
    e.quantity = chkQuantity->isChecked();
    e.unit = edtUnit->text();
    e.project = chkProject->isChecked();
    const int p = cbProject->currentIndex();
    // A selected index replaces the id and name. With no selection they are cleared only if the
    // box is unchecked; if it is still checked, the entry keeps its old project, which preserves
    // one that is no longer listed.
    if (p >= 0) {
        e.projectId = m_editor.projectIds.value(p);
        e.projectName = m_editor.projectNames.value(p);
    } else if (!e.project) {
        e.projectId.clear();
        e.projectName.clear();
    }
    e.currency = chkCurrency->isChecked();
    // Follows the same three cases as the project, with 0 as the id for no currency.
    const int c = cbCurrency->currentIndex();
    if (c >= 0) {
        e.currencyId = m_editor.currencyIds.value(c);
        e.currencyName = m_editor.currencyNames.value(c);
    } else if (!e.currency) {
        e.currencyId = 0;
        e.currencyName.clear();
    }
    e.settlement = chkSettlement->isChecked();
}

// Pass m_editor.editing here: dependants() and updateNavigation() read that flag rather than the
// argument, and a different value would leave the controls in a mixed state.
void TfrmACinfoNew::setEditable(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{edtName, edtCode, edtMnemonic, edtNotes, chkSealed, chkDepartment, chkEmployee,
                                                      chkCashFlow, chkSettlement, chkClient, chkSupplier, chkQuantity})
        w->setEnabled(on);
    if (edtShortName)
        edtShortName->setEnabled(on);
    cbDirection->setEnabled(on && !m_editor.directionLocked);
    chkProject->setEnabled(on && m_editor.hasProjectClasses);
    chkCurrency->setEnabled(on && m_editor.hasCurrencies);
    // Has to come after the loop, which enables client and supplier together; this call then
    // disables the one excluded by the other and sets the unit, project and currency fields.
    dependants();
    updateNavigation();
}

// Brings the dependent fields in line with the boxes, after a toggle or a full redraw.
void TfrmACinfoNew::dependants()
{
    const bool on = m_editor.editing;
    // While viewing, both boxes must stay disabled. Without this test an unchecked client box
    // would enable the supplier box again.
    if (on) {
        chkSupplier->setEnabled(!chkClient->isChecked());
        chkClient->setEnabled(!chkSupplier->isChecked());
    }
    edtUnit->setEnabled(on && chkQuantity->isChecked());
    if (!chkQuantity->isChecked())
        edtUnit->clear();
    cbProject->setEnabled(on && chkProject->isChecked() && m_editor.hasProjectClasses);
    // An index of -1 together with the unchecked box is what makes readEntry() clear the stored
    // project; the currency below works the same way.
    if (!chkProject->isChecked())
        cbProject->setCurrentIndex(-1);
    cbCurrency->setEnabled(on && chkCurrency->isChecked() && m_editor.hasCurrencies);
    if (!chkCurrency->isChecked())
        cbCurrency->setCurrentIndex(-1);
}

// Moving is possible only while viewing, because loading another record would replace input that
// is not yet saved. With five records, record 1 allows only next and last, record 3 allows all
// four, and a single record allows none.
void TfrmACinfoNew::updateNavigation()
{
    const int n = m_editor.recordCount();
    const int r = m_editor.recNo();
    const bool view = !m_editor.editing;
    const bool back = view && n > 1 && r > 1;
    const bool forward = view && n > 1 && r < n;
    btnFirst->setEnabled(back);
    btnPrior->setEnabled(back);
    btnNext->setEnabled(forward);
    btnLast->setEnabled(forward);
}

void TfrmACinfoNew::navigate(int recNo)
{
    // Stops steps past either end, such as 0 from the first record. It also keeps 0 away from
    // loadRecord(), which is called with 0 elsewhere to load without a record position.
    if (recNo < 1 || recNo > m_editor.recordCount())
        return;
    if (m_editor.loadRecord(recNo))
        showEntry();
}

// Does one of three things: starts editing a viewed chart account, closes a viewed base list
// account, or stores the input and continues according to the mode.
void TfrmACinfoNew::saveClicked()
{
    const bool base = m_editor.kind() == AccountEditor::Kind::BaseList;
    // The first press on a viewed chart account only unlocks the fields; showEntry() also changes
    // the caption, and the next press saves.
    if (!m_editor.editing && !base) {
        m_editor.editing = true;
        showEntry();
        return;
    }
    if (base && m_editor.mode() == u'V') {
        accept();
        return;
    }
    readEntry();
    if (!m_editor.save()) {
        // After a failed save the dialog stays open with the input intact. The check is asked
        // which field is at fault so that the focus can go there; if it reports none, the focus
        // stays put.
        if (const auto f = m_editor.check())
            (f->field == EntryField::Code ? edtCode : edtName)->setFocus();
        return;
    }
    if (!base)
        RelocateChartWindows(m_editor.savedCode);
    const QChar mode = m_editor.mode();
    // Adding keeps the dialog open for the next account, with the cursor in the name field. Modes
    // C and N, and M in the base list, close after one save, while the chart in M or V returns to
    // viewing, which makes the record buttons usable again.
    if (mode == u'A') {
        if (base)
            m_editor.loadRecord(0);
        else
            m_editor.prepareNext();
        showEntry();
        edtName->setFocus();
    } else if (mode == u'C' || mode == u'N' || (base && mode == u'M')) {
        accept();
    } else {
        m_editor.editing = false;
        showEntry();
    }
}

void TfrmACinfoNew::keyPressEvent(QKeyEvent* event)
{
    // Escape asks before leaving. Cancel closes without saving; OK saves and closes only if that
    // succeeds, so a refused entry stays open for correction.
    if (event->key() == Qt::Key_Escape) {
        const int answer =
            forms::ShowMsg(QStringLiteral(
                               "    是否保存刚才编辑的基本信息？如果是请按[确定]按钮进行保存操作；如果不是请按[取消]按钮退出本模块！"),
                           QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel);
        if (answer != forms::mrOk) {
            reject();
            return;
        }
        readEntry();
        if (m_editor.save())
            accept();
        return;
    }
    // Enter moves to the next control as Tab does, instead of reaching the base class, where a
    // dialog would press its default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    TfrmDialogParent::keyPressEvent(event);
}

// Runs the dialog for an editor set up by the caller. savedCode is emptied first, so it stays
// empty when propose() refuses and no dialog is shown.
bool EditAccount(client::TdmClient& dm, AccountEditor& editor, QString& savedCode, QWidget* parent)
{
    savedCode.clear();
    if (!editor.propose())
        return false;
    editor.loadChoices();
    editor.prepare();
    TfrmACinfoNew dialog(dm, editor, parent);
    dialog.exec();
    savedCode = editor.savedCode;
    // The result of exec() is ignored on purpose: in mode A a user may store two accounts and then
    // press Cancel, and the caller must still learn that something was saved.
    return editor.saved;
}

bool EditAccountRecord(client::TdmClient& dm, QChar mode, const QString& accountId, QWidget* parent)
{
    AccountEditor editor(dm, mode, AccountEditor::Kind::BaseList);
    editor.accountId = accountId;
    editor.loadChoices();
    // An empty id and 00000 name no record to load, so the id serves only as the parent. For any
    // other id a failed load ends here, before a dialog appears.
    if (!accountId.isEmpty() && accountId != u"00000") {
        if (!editor.loadRecord(0))
            return false;
    } else {
        editor.parentId = accountId;
    }
    // Set after loadRecord(), so that whatever the load left in parentId is replaced and the new
    // account goes below the given one.
    if (mode == u'A')
        editor.parentId = accountId;
    TfrmACinfoNew dialog(dm, editor, parent);
    dialog.edtName->setFocus();
    dialog.exec();
    return editor.saved;
}

} // namespace ledra::accounts
