/*
 * Keeps multi-column ledger definitions, asks for a query's conditions and shows the resulting
 * ledger in a grid window. MultiColumnSetup holds one definition and its columns and sends changes
 * through soncolation(); TModSonColForm is the editor on top of it. TFrmDLASonColQuery lists the
 * stored definitions, starts that editor and turns its controls into MultiColumnConditions.
 * TFrmDLASonCol passes these to MultiColumnLedger::run() and draws the rows, which must stay in
 * the ledger's order because opening a voucher goes back from grid row to ledger row by index. The
 * definition list has to be loaded before a saved condition set is applied, since a set finds its
 * definition by the text in that list.
 */
#include "modules/analyses/MultiColumnWindows.h"

#include "common/format/NumberFormat.h"
#include "common/text/Cp936.h"
#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/books/AccountBooks.h"
#include "modules/books/SchemeTreeBox.h"
#include "modules/books/TFrm_AccountSummary.h"
#include "session/AreaContext.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/ResultCodes.h"

#include <QtCore/QDate>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::analyses {

namespace {

void tell(const QString& text)
{
    forms::ShowMsg(text, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// True when CheckResultCode() lets the procedure's return code pass. The services object lives for
// this one check. Codes that need their own treatment, such as -200 in save(), must be tested
// before coming here.
bool codeAccepted(client::TdmClient& dm, int code)
{
    client::DataModuleServices services(dm);
    return forms::CheckResultCode(code, services);
}

// Auto-default is turned off because Qt makes push buttons in a dialog auto-default, and Enter in
// a line edit would then also click one of them.
QPushButton* button(QBoxLayout* row, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

} // namespace

// "PZ_HQ_soncolation" outside the ledger's passes: a definition or column call.
int soncolation(client::TdmClient& dm, const QString& mode, const QString& object, const QString& acid, const QString& caption, int set,
                int column, client::ClientDataSet* rows)
{
    // Names and values are paired by position, so a parameter added to one list needs its partner
    // at the same place in the other. The object selects what the call works on: "ASONCOLNDX" for
    // definitions, "ASONCOL" for the columns of one.
    const QStringList names{QStringLiteral("@cMode"),    QStringLiteral("@Op_ID"),    QStringLiteral("@DbName"),
                            QStringLiteral("@Acid"),     QStringLiteral("@wh_mc"),    QStringLiteral("@lOrderIdNdx"),
                            QStringLiteral("@lOrderId"), QStringLiteral("@DidTimes"), QStringLiteral("@prm_SummFlat")};
    const QVariantList values{mode, dm.login().LoginOperatorId, object, acid, caption, set, column, 0, QString(28, QLatin1Char('1'))};
    // Without a data set the procedure is just executed; with one its result rows are opened into
    // it. Either way the return code goes back unchecked, and judging it is up to the caller.
    return rows ? dm.OpenProcData(QStringLiteral("PZ_HQ_soncolation"), names, values, *rows)
                : dm.ExecProc(QStringLiteral("PZ_HQ_soncolation"), names, values);
}

// ---- the definition ----------------------------------------------------------------------

MultiColumnSetup::MultiColumnSetup(client::TdmClient& dm, QChar mode, int setId, const QString& accountId, const QString& code,
                                   const QString& name)
    : code(code)
    , name(name)
    , m_dm(dm)
    , m_mode(mode)
    , m_setId(setId)
    , m_accountId(accountId)
{
}

// A call for this definition that needs no result rows. It reads m_setId at the moment of the
// call, which is why save() must set that id before it sends the columns of a new definition.
int MultiColumnSetup::call(const QString& mode, const QString& object, const QString& acid, const QString& caption, int column)
{
    return soncolation(m_dm, mode, object, acid, caption, m_setId, column);
}

// Replaces the column list with the rows of a reading call: "R" for the stored columns, "C" for
// those proposed for an account. A refused call returns before the list is cleared, so the
// previous columns survive it.
bool MultiColumnSetup::fill(const QString& mode, const QString& acid)
{
    client::ClientDataSet rows;
    const int code = soncolation(m_dm, mode, QStringLiteral("ASONCOL"), acid, QString(), m_setId, 0, &rows);
    // Code -102 on a plain read counts as success and bypasses the message check; the list then
    // takes whatever rows came, possibly none. The same code in mode "C" goes through
    // codeAccepted() like other negative codes.
    if (code < 0 && !(mode == u"R" && code == -102) && !codeAccepted(m_dm, code))
        return false;
    m_columns.clear();
    for (rows.first(); !rows.eof(); rows.next())
        m_columns.append({int(rows.fieldByName(u"ORDERID").asInteger()), rows.fieldByName(u"dataid").asString(),
                          rows.fieldByName(u"aCODE").asString(), rows.fieldByName(u"wh_mc").asString()});
    return true;
}

bool MultiColumnSetup::readColumns()
{
    return fill(QStringLiteral("R"), QString());
}

// The account, code and name change after the proposed columns have been accepted, so a refusal
// leaves the definition as it was. The ledger's name is overwritten with the account's name, and a
// name typed earlier is lost.
bool MultiColumnSetup::takeAccount(const QString& accountId, const QString& accountCode, const QString& accountName)
{
    if (!fill(QStringLiteral("C"), accountId))
        return false;
    m_accountId = accountId;
    code = accountCode;
    name = accountName;
    return true;
}

// Works on a stored definition (mode 'M') and writes at once, without waiting for save();
// cancelling the editor afterwards does not bring the old caption back. The columns are then read
// again, so earlier indexes may no longer fit.
bool MultiColumnSetup::rename(int index, const QString& caption)
{
    if (m_mode != u'M' || index < 0 || index >= m_columns.size())
        return false;
    // The limit counts bytes in code page 936, where a Chinese character takes two: 12 of them
    // make 24 bytes and pass, 13 make 26 and are refused. Trimming serves the emptiness test
    // alone; the caption is sent with its spaces.
    if (caption.trimmed().isEmpty() || cp936::encode(caption).size() > 25) {
        forms::ShowMsg(QStringLiteral("名称不能为空，长度不能超过25位字符！"), QStringLiteral("错误"), forms::TMsgKind::mkError,
                       forms::TMsgButton::mbtOK);
        return false;
    }
    if (!codeAccepted(m_dm, call(QStringLiteral("M"), QStringLiteral("ASONCOL"), QString(), caption, m_columns[index].id)))
        return false;
    return readColumns();
}

// Like rename(), takes effect immediately and rereads the list. The index is a position in
// columns(), while the procedure gets that column's own ORDERID.
bool MultiColumnSetup::remove(int index)
{
    if (m_mode != u'M' || index < 0 || index >= m_columns.size())
        return false;
    if (!codeAccepted(m_dm, call(QStringLiteral("D"), QStringLiteral("ASONCOL"), QString(), QString(), m_columns[index].id)))
        return false;
    return readColumns();
}

// Stores the definition first and its columns second, because the columns are filed under the id
// that the first call returns. True also when there was nothing to store, so the editor closes in
// that case.
bool MultiColumnSetup::save()
{
    if (m_columns.isEmpty())
        return true; // nothing picked: nothing to store
    const QString mode = m_mode == u'A' ? QStringLiteral("A") : QStringLiteral("M");
    const int code = soncolation(m_dm, mode, QStringLiteral("ASONCOLNDX"), m_accountId, name, m_setId, m_setId);
    // Tested before codeAccepted() so that an account which already has a ledger gets this message
    // and the user can pick another one.
    if (code == -200) {
        tell(QStringLiteral("您所选择的多栏账科目已经存在，请重新选择！"));
        return false;
    }
    if (!codeAccepted(m_dm, code))
        return false;
    // An accepted return code is the definition's id. In mode 'A' it replaces the id the setup was
    // created with, and call() below picks it up from here.
    m_setId = code;
    // Every column is sent again, in mode 'M' as well, under its own id. The first refusal ends
    // the loop and makes the whole save report false.
    for (const Column& c : m_columns)
        if (!codeAccepted(m_dm, call(mode, QStringLiteral("ASONCOL"), c.account, c.caption, c.id)))
            return false;
    return true;
}

// Builds the editor without reading anything: the column list stays empty until showColumns() is
// called, which EditMultiColumnSetup() does for a stored definition and pickAccount() after a
// choice.
TModSonColForm::TModSonColForm(client::TdmClient& dm, QChar mode, int setId, const QString& accountId, const QString& code,
                               const QString& name, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_setup(dm, mode, setId, accountId, code, name)
{
    setObjectName(QStringLiteral("ModSonColForm"));
    setWindowTitle(QStringLiteral("编辑多栏式明细账"));
    auto* layout = new QVBoxLayout(this);
    auto* index = new QGroupBox(QStringLiteral("请选择索引科目"), this);
    auto* form = new QFormLayout(index);
    auto* accountRow = new QHBoxLayout;
    User_Edit = new QLineEdit(code, index);
    Select_Button = new QPushButton(QStringLiteral("选择科目(&S)"), index);
    Select_Button->setAutoDefault(false);
    accountRow->addWidget(User_Edit, 1);
    accountRow->addWidget(Select_Button);
    form->addRow(QStringLiteral("多栏账科目"), accountRow);
    Name_Edit = new QLineEdit(name, index);
    form->addRow(QStringLiteral("多栏账名称"), Name_Edit);
    layout->addWidget(index);
    auto* columns = new QGroupBox(QStringLiteral("多栏式明细科目"), this);
    auto* columnsLayout = new QVBoxLayout(columns);
    Object_TreeView = new QListWidget(columns);
    columnsLayout->addWidget(Object_TreeView);
    layout->addWidget(columns, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Ok_Button = button(buttons, QStringLiteral("确定(&O)"), this);
    Cancel_Button = button(buttons, QStringLiteral("取消(&X)"), this);
    Mod_Button = button(buttons, QStringLiteral("修改(&M)"), this);
    Del_Button = button(buttons, QStringLiteral("删除(&D)"), this);
    layout->addLayout(buttons);
    // Renaming and deleting write to stored columns, which a definition still being added does not
    // have yet.
    Mod_Button->setEnabled(mode == u'M');
    Del_Button->setEnabled(mode == u'M');
    // The caption serves both ways: it fills the input box and receives the answer. A cancelled
    // box overwrites it with an empty text, so callers must look at the returned flag before using
    // it. Being a function member, it can be replaced to answer without a dialog.
    askCaption = [this](QString& caption) {
        bool ok = false;
        caption = QInputDialog::getText(this, QStringLiteral("修改列名"), QStringLiteral("请输入新的列名：（请不要超过25位字符长度！）"),
                                        QLineEdit::Normal, caption, &ok);
        return ok;
    };
    connect(Select_Button, &QPushButton::clicked, this, &TModSonColForm::pickAccount);
    connect(User_Edit, &QLineEdit::returnPressed, this, &TModSonColForm::pickAccount);
    connect(Ok_Button, &QPushButton::clicked, this, &TModSonColForm::confirm);
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
    connect(Mod_Button, &QPushButton::clicked, this, &TModSonColForm::renameCurrent);
    connect(Object_TreeView, &QListWidget::itemDoubleClicked, this, &TModSonColForm::renameCurrent);
    connect(Del_Button, &QPushButton::clicked, this, &TModSonColForm::deleteCurrent);
}

// Redraws the list from the setup in the same order, so that a list row can be used directly as an
// index into columns().
void TModSonColForm::showColumns()
{
    Object_TreeView->clear();
    for (const MultiColumnSetup::Column& c : m_setup.columns())
        Object_TreeView->addItem(c.code + u' ' + c.caption);
}

void TModSonColForm::pickAccount()
{
    // A refused proposal opens the picker again; a cancelled picker ends it.
    for (;;) {
        accounts::TAtypeBase chosen;
        // The search text is read from the edit on each pass. The edit changes only after an
        // accepted choice, so a reopened picker starts from the same text as before.
        if (!accounts::SelectAccount(m_dm, QStringLiteral("0000000000"), User_Edit->text().trimmed(), chosen, 0, true, true, QString(),
                                     false, this))
            return;
        if (m_setup.takeAccount(chosen.dataid, chosen.aCode, chosen.wh_mc))
            break;
    }
    User_Edit->setText(m_setup.code);
    Name_Edit->setText(m_setup.name);
    showColumns();
}

void TModSonColForm::renameCurrent()
{
    const int row = Object_TreeView->currentRow();
    // The mode is tested here too because a double click on the list arrives without passing the
    // disabled button.
    if (m_setup.mode() != u'M' || row < 0 || row >= m_setup.columns().size())
        return;
    // A copy is edited, so the setup keeps its caption if the box is cancelled or rename() refuses
    // the new one.
    QString caption = m_setup.columns()[row].caption;
    if (askCaption(caption) && m_setup.rename(row, caption))
        showColumns();
}

void TModSonColForm::deleteCurrent()
{
    const int row = Object_TreeView->currentRow();
    // The mode and the upper bound are checked inside remove(); the list is redrawn only when that
    // succeeds.
    if (row >= 0 && m_setup.remove(row))
        showColumns();
}

void TModSonColForm::confirm()
{
    // The name is taken from its edit, but the account is not: text typed into User_Edit has no
    // effect on what is stored until pickAccount() has turned it into a chosen account.
    m_setup.name = Name_Edit->text();
    const bool hadColumns = !m_setup.columns().isEmpty();
    if (m_setup.save()) {
        accept();
        return;
    }
    // A refused definition leaves the editor open with its list emptied.
    if (hadColumns)
        Object_TreeView->clear();
}

// Runs the editor modally. For mode 'M' the stored columns are read first, and a refused read
// returns without showing a window. The outcome is not reported, so callers read their list again
// in any case.
void EditMultiColumnSetup(client::TdmClient& dm, QChar mode, int setId, const QString& accountId, const QString& code, const QString& name,
                          QWidget* parent)
{
    TModSonColForm editor(dm, mode, setId, accountId, code, name, parent);
    if (mode == u'M') {
        if (!editor.setup().readColumns())
            return;
        editor.showColumns();
    }
    editor.exec();
}

// ---- the conditions ----------------------------------------------------------------------

TFrmDLASonColQuery::TFrmDLASonColQuery(client::TdmClient& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("FrmDLASonColQuery"));
    setWindowTitle(QStringLiteral("多栏账选择框"));
    auto* outer = new QHBoxLayout(this);
    auto* layout = new QVBoxLayout;
    outer->addLayout(layout, 1);
    auto* group = new QGroupBox(QStringLiteral("请选择查询条件"), this);
    auto* form = new QFormLayout(group);
    AtypeTree = new QListWidget(group);
    form->addRow(new QLabel(QStringLiteral("多栏式明细分类账科目选择："), group));
    form->addRow(AtypeTree);
    const books::BookRangeRows range = books::addBookRangeRows(form, group, dm.login().LoginDate);
    Rb_Period = range.Rb_Period;
    Rb_Date = range.Rb_Date;
    ComBox_SPeriod = range.ComBox_SPeriod;
    ComBox_EPeriod = range.ComBox_EPeriod;
    DateTime_Start = range.DateTime_Start;
    DateTime_End = range.DateTime_End;
    Cb_Account = new QCheckBox(QStringLiteral("包括未记账凭证"), group);
    Cb_ShowYe = new QCheckBox(QStringLiteral("显示子类科目余额"), group);
    form->addRow(Cb_Account);
    form->addRow(Cb_ShowYe);
    layout->addWidget(group, 1);
    auto* buttons = new QHBoxLayout;
    Butt_AtypeAdd = button(buttons, QStringLiteral("增加科目(&G)"), this);
    Butt_AtypeUpdate = button(buttons, QStringLiteral("修改科目(&H)"), this);
    Butt_AtypeDelete = button(buttons, QStringLiteral("删除科目(&K)"), this);
    buttons->addStretch();
    Butt_Yes = button(buttons, QStringLiteral("确定(&Y)"), this);
    Butt_No = button(buttons, QStringLiteral("取消(&X)"), this);
    layout->addLayout(buttons);
    range.showByPeriod(true);
    // Index 12, the thirteenth entry, means the current period; confirmConditions() replaces it
    // with the system value "period". Indexes 0 to 11 stand for periods 1 to 12.
    ComBox_SPeriod->setCurrentIndex(12);
    ComBox_EPeriod->setCurrentIndex(12);
    DateTime_Start->setDate(dm.login().LoginDate);
    DateTime_End->setDate(dm.login().LoginDate);
    // "我的账簿": the operator's condition sets of kind "DL".
    Schemes = new books::SchemeTreeBox(dm, QStringLiteral("DL"),
                                       {[this] { return setConditions(); },
                                        [this, range](const QStringList& set) {
                                            // Applies a set in the layout written by
                                            // setConditions(). The range rows are captured by copy
                                            // because this function is called long after the
                                            // constructor's local has gone. Slot 4 must be looked
                                            // at first, as it decides whether slots 0 and 1 hold
                                            // period numbers or dates.
                                            const bool byPeriod = set.value(4) == u"1";
                                            range.showByPeriod(byPeriod);
                                            if (byPeriod) {
                                                // Periods are stored counting from one: "3" selects
                                                // index 2, and "13" selects index 12, the current
                                                // period.
                                                ComBox_SPeriod->setCurrentIndex(set.value(0).toInt() - 1);
                                                ComBox_EPeriod->setCurrentIndex(set.value(1).toInt() - 1);
                                            } else {
                                                DateTime_Start->setDate(QDate::fromString(set.value(0), QStringLiteral("yyyy-MM-dd")));
                                                DateTime_End->setDate(QDate::fromString(set.value(1), QStringLiteral("yyyy-MM-dd")));
                                            }
                                            // Any text other than blank or "0" ticks the box, so a
                                            // set lacking this slot leaves it unticked.
                                            Cb_Account->setChecked(set.value(2).trimmed() != u"0" && !set.value(2).trimmed().isEmpty());
                                            Cb_ShowYe->setChecked(set.value(6).trimmed() != u"0" && !set.value(6).trimmed().isEmpty());
                                            // A set names its definition by the node's text.
                                            AtypeTree->setCurrentRow(-1);
                                            // The first item with exactly this text wins. If the
                                            // definition has been renamed or deleted since the set
                                            // was saved, no row is selected and
                                            // confirmConditions() asks for one.
                                            for (int r = 0; r < AtypeTree->count(); ++r)
                                                if (AtypeTree->item(r)->text() == set.value(3)) {
                                                    AtypeTree->setCurrentRow(r);
                                                    break;
                                                }
                                        }},
                                       this);
    outer->addWidget(Schemes);
    // The editor is started through a function member so that it can be replaced; both the add and
    // the modify button go through it.
    runEditor = [this](QChar mode, int set, const QString& account, const QString& code, const QString& name) {
        EditMultiColumnSetup(m_dm, mode, set, account, code, name, this);
    };
    connect(Butt_AtypeAdd, &QPushButton::clicked, this, [this] {
        runEditor(u'A', 0, QString(), QString(), QString());
        loadLedgerList();
    });
    connect(Butt_AtypeUpdate, &QPushButton::clicked, this, [this] {
        const int r = AtypeTree->currentRow();
        if (r < 0 || r >= m_definitions.size())
            return;
        // A reference into m_definitions, which loadLedgerList() clears. The reload must therefore
        // stay behind the editor call that uses it.
        const Definition& d = m_definitions[r];
        runEditor(u'M', d.id, d.account, d.code, d.name);
        loadLedgerList();
    });
    connect(Butt_AtypeDelete, &QPushButton::clicked, this, &TFrmDLASonColQuery::deleteDefinition);
    connect(Butt_Yes, &QPushButton::clicked, this, [this] {
        if (confirmConditions())
            accept();
    });
    connect(Butt_No, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills m_definitions and the list widget in step, one entry each per row, since the rest of the
// dialog uses the widget's current row as an index into m_definitions. The return code is not
// examined, and a call that brings no rows leaves both empty.
void TFrmDLASonColQuery::loadLedgerList()
{
    client::ClientDataSet rows;
    soncolation(m_dm, QStringLiteral("R"), QStringLiteral("ASONCOLNDX"), QString(), QString(), 0, 0, &rows);
    m_definitions.clear();
    AtypeTree->clear();
    for (rows.first(); !rows.eof(); rows.next()) {
        m_definitions.append({int(rows.fieldByName(u"ORDERID").asInteger()), rows.fieldByName(u"dataid").asString(),
                              rows.fieldByName(u"aCODE").asString(), rows.fieldByName(u"wh_mc").asString(),
                              rows.fieldByName(u"DIRECTION").asString()});
        AtypeTree->addItem(m_definitions.last().code + u' ' + m_definitions.last().name);
    }
    // No definition is preselected, so the user or an applied set has to choose one before
    // confirming.
    AtypeTree->setCurrentRow(-1);
}

void TFrmDLASonColQuery::deleteDefinition()
{
    const int r = AtypeTree->currentRow();
    if (r < 0 || r >= m_definitions.size())
        return;
    m_conditions.columnSetId = m_definitions[r].id;
    if (codeAccepted(m_dm,
                     soncolation(m_dm, QStringLiteral("D"), QStringLiteral("ASONCOLNDX"), QString(), QString(), m_definitions[r].id,
                                 m_definitions[r].id)))
        loadLedgerList();
}

// Turns the controls into m_conditions and returns true when the dialog may close. The fields are
// filled before the range is checked, so after a false return they can already hold the rejected
// input.
bool TFrmDLASonColQuery::confirmConditions()
{
    const int r = AtypeTree->currentRow();
    if (r < 0 || r >= m_definitions.size()) {
        tell(QStringLiteral("请选择多栏账科目！"));
        return false;
    }
    m_conditions.columnSetId = m_definitions[r].id;
    m_conditions.accountId = m_definitions[r].account;
    m_conditions.bookDirection = m_definitions[r].direction;
    m_conditions.accountText = m_definitions[r].code + u' ' + m_definitions[r].name;
    const bool byPeriod = Rb_Period->isChecked();
    if (byPeriod) {
        const int current = m_dm.ReadSysValue(QStringLiteral("period")).trimmed().toInt();
        // For example, index 2 gives period 3, while index 12 gives the current period, say 7 if
        // that is the system value.
        const auto periodOf = [current](const QComboBox* box) { return box->currentIndex() == 12 ? current : box->currentIndex() + 1; };
        QString ignored;
        // Each call yields the first and last day of a period. The range takes the first day of
        // the start period and the last day of the end period; the other two dates land in the
        // throwaway string.
        m_dm.GetPeriodDates(periodOf(ComBox_SPeriod), m_conditions.startDate, ignored);
        m_dm.GetPeriodDates(periodOf(ComBox_EPeriod), ignored, m_conditions.endDate);
    } else {
        m_conditions.startDate = DateTime_Start->date().toString(QStringLiteral("yyyy-MM-dd"));
        m_conditions.endDate = DateTime_End->date().toString(QStringLiteral("yyyy-MM-dd"));
    }
    // Comparing text works because year, month and day stand in that order with leading zeros:
    // "2024-02-29" sorts before "2024-03-01". A different date format would break this test.
    if (m_conditions.startDate > m_conditions.endDate) {
        tell(byPeriod ? QStringLiteral("您选择的开始会计期间不能大于结束会计期间！")
                      : QStringLiteral("您选择的开始时间不能大于结束时间！"));
        (byPeriod ? static_cast<QWidget*>(ComBox_SPeriod) : DateTime_Start)->setFocus();
        return false;
    }
    m_conditions.withUnposted = Cb_Account->isChecked() ? 1 : 0;
    m_conditions.showSubBalances = Cb_ShowYe->isChecked() ? 1 : 0;
    // The chosen set becomes the last used; a refusal keeps the dialog.
    return Schemes->confirmChoice();
}

// The dialog's state as a set of 20 texts, the counterpart of the function that applies one in the
// constructor; a change of slot in one needs the same change in the other. Slots not assigned here
// stay empty.
QStringList TFrmDLASonColQuery::setConditions() const
{
    const bool byPeriod = Rb_Period->isChecked();
    // With nothing selected the first definition is written to the set, provided the list has one.
    const int chosen = AtypeTree->currentRow() >= 0 ? AtypeTree->currentRow() : 0;
    QStringList set(20);
    set[0] = byPeriod ? QString::number(ComBox_SPeriod->currentIndex() + 1) : DateTime_Start->date().toString(QStringLiteral("yyyy-MM-dd"));
    set[1] = byPeriod ? QString::number(ComBox_EPeriod->currentIndex() + 1) : DateTime_End->date().toString(QStringLiteral("yyyy-MM-dd"));
    set[2] = Cb_Account->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    set[3] = AtypeTree->count() > 0 ? AtypeTree->item(chosen)->text() : QString();
    set[4] = byPeriod ? QStringLiteral("1") : QStringLiteral("0");
    set[6] = Cb_ShowYe->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return set;
}

bool EditMultiColumnConditions(client::TdmClient& dm, MultiColumnConditions& conditions, QWidget* parent)
{
    // The incoming conditions are not shown in the dialog; apart from the summary flags, they are
    // replaced as a whole.
    TFrmDLASonColQuery dialog(dm, parent);
    // The list comes before the sets, because applying a set searches the list for its definition.
    dialog.loadLedgerList();
    dialog.Schemes->load();
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The values come back whatever the outcome; the summary flags stay the window's.
    const QString flags = conditions.summaryFlags;
    conditions = dialog.conditions();
    conditions.summaryFlags = flags;
    return ok;
}

// ---- the ledger --------------------------------------------------------------------------

namespace {
// Positions of the fixed grid columns, in the order in which query() builds its headings and
// cells. The last value is both their number, 8, and the index where the definition's own columns
// begin.
enum LedgerColumn { lcMonth, lcDay, lcNumber, lcNotes, lcDebit, lcCredit, lcDirection, lcBalance, lcFirstColumn };
const QColor kTotalColour(0xDB, 0xE8, 0xEE);
const QColor kUnpostedColour(0xE4, 0xFD, 0xE9); // 15334628: a voucher not posted
} // namespace

TFrmDLASonCol::TFrmDLASonCol(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_ledger(dm)
{
    setObjectName(QStringLiteral("FrmDLASonCol"));
    FunctionCaption = QStringLiteral("多栏账");
    SetTitle(QStringLiteral("多栏账"));
    setWindowTitle(QStringLiteral("多栏账"));
    // Closing the window destroys it, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    Label_Main = new QLabel(QStringLiteral("多栏账簿"), pnlEntry);
    Label_Main->setAlignment(Qt::AlignCenter);
    Label_Atype = new QLabel(QStringLiteral("会计科目："), pnlEntry);
    Label_Month = new QLabel(QStringLiteral("月份："), pnlEntry);
    auto* info = new QHBoxLayout;
    info->addWidget(Label_Atype);
    info->addStretch(1);
    info->addWidget(books::colourLegend(pnlEntry, 15334628, QStringLiteral("未记账凭证")));
    info->addWidget(books::colourLegend(pnlEntry, 0xFFFFFF, QStringLiteral("记账凭证")));
    info->addWidget(Label_Month);
    layout->addWidget(Label_Main);
    layout->addLayout(info);
    AGrid_Main = new QTableWidget(0, lcFirstColumn, pnlEntry);
    AGrid_Main->verticalHeader()->hide();
    AGrid_Main->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AGrid_Main->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(AGrid_Main, 1);
    ToolBar->addAction(QStringLiteral("查  询"), this, [this] { askAndQuery(); });
    ToolBar->addAction(QStringLiteral("凭  证"), this, [this] { openVoucher(); });
    // The summary items of the lines' texts; the same conditions read again.
    ToolBar->addAction(QStringLiteral("摘  要"), this, [this] {
        // The flags are kept even when no ledger has been read yet; a definition id above zero
        // tells that there are conditions to run again.
        m_conditions.summaryFlags = books::EditSummaryColumns(m_dm, m_conditions.summaryFlags, this);
        if (m_conditions.columnSetId > 0)
            query(m_conditions);
    });
    books::addPrintChoiceAction(*ToolBar, m_lastPrint, [this](QChar choice) { print(choice); });
    ToolBar->addAction(QStringLiteral("帮  助"), this, [this] { forms::ShowHelp(m_dm.GetFunctionHelp(QStringLiteral("多栏账"))); });
    ToolBar->addAction(QStringLiteral("退  出"), this, &QWidget::close);
    connect(AGrid_Main, &QTableWidget::cellDoubleClicked, this, [this] { openVoucher(); });
}

bool TFrmDLASonCol::askAndQuery()
{
    // The dialog works on a copy because EditMultiColumnConditions() writes its values back even
    // when cancelled; the window's own conditions must keep describing the ledger on display.
    MultiColumnConditions c = m_conditions;
    if (!EditMultiColumnConditions(m_dm, c, this))
        return false;
    return query(c);
}

// Runs the ledger and rebuilds the grid from its rows. On a refusal it returns false with the grid
// empty and the labels still showing their former text, while the new conditions are already
// stored.
bool TFrmDLASonCol::query(const MultiColumnConditions& c)
{
    // The summary action passes m_conditions itself, in which case this assigns the struct to
    // itself and changes nothing.
    m_conditions = c;
    AGrid_Main->setRowCount(0);
    if (!m_ledger.run(c))
        return false;
    const QStringList& captions = m_ledger.captions();
    QStringList heads{QStringLiteral("月"),   QStringLiteral("日"),   QStringLiteral("凭证号"), QStringLiteral("摘要"),
                      QStringLiteral("借方"), QStringLiteral("贷方"), QStringLiteral("方向"),   QStringLiteral("余额")};
    heads += captions;
    // The column count follows the definition: 8 fixed columns plus 5 captions give 13. It has to
    // be set before the labels and cells, which fill existing columns.
    AGrid_Main->setColumnCount(int(heads.size()));
    AGrid_Main->setHorizontalHeaderLabels(heads);
    // Amounts that would vanish at four decimals are left blank: 0.00004 shows nothing, 0.00006 is
    // formatted. The balance does not go through this, so a zero balance is still written out.
    const auto amount = [](double v) { return std::abs(v) < 0.00005 ? QString() : RoundTo4Str(v); };
    const QList<MultiColumnRow>& rows = m_ledger.rows();
    AGrid_Main->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const MultiColumnRow& row = rows[r];
        const bool line = row.kind == MultiColumnRow::Kind::Line;
        // The cells follow the order of LedgerColumn. A line puts its label, the voucher number,
        // in the third column and its notes in the fourth; opening and total rows put their label
        // in the fourth and leave day and number blank. A month of 0 is blank too.
        QStringList cells{row.month ? QString::number(row.month) : QString(),
                          line ? QString::number(row.day) : QString(),
                          line ? row.label : QString(),
                          line ? row.notes : row.label,
                          amount(row.debit),
                          amount(row.credit),
                          row.direction,
                          RoundTo4Str(row.balance)};
        for (double v : row.columns)
            cells.append(amount(v));
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            // Everything from the debit column onwards is a number, including the definition's
            // columns, except the direction between credit and balance.
            if (col >= lcDebit && col != lcDirection)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The row kind is decided first, so the colour for unposted vouchers can appear on
            // lines alone.
            if (!line)
                item->setBackground(kTotalColour);
            else if (!row.posted)
                item->setBackground(kUnpostedColour);
            AGrid_Main->setItem(r, col, item);
        }
    }
    Label_Atype->setText(QStringLiteral("会计科目：") + c.accountText);
    // Cuts the date by position: "2024-03-05" gives 2024, 03 and 05. It relies on the fixed
    // "yyyy-mm-dd" form of the conditions.
    const auto ymd = [](const QString& d) { return d.left(4) + u'年' + d.mid(5, 2) + u'月' + d.mid(8, 2) + u'日'; };
    Label_Month->setText(QStringLiteral("查询期间：") + ymd(c.startDate) + u'～' + ymd(c.endDate));
    return true;
}

// Uses the grid row as an index into the ledger's rows, so sorting or filtering the grid would
// open the wrong voucher. An empty grid has current row -1 and ends in the message, as do the
// opening row, the totals and a line without a voucher id.
bool TFrmDLASonCol::openVoucher()
{
    const int r = AGrid_Main->currentRow();
    const QList<MultiColumnRow>& rows = m_ledger.rows();
    if (r < 0 || r >= rows.size() || rows[r].kind != MultiColumnRow::Kind::Line || rows[r].voucher == 0) {
        tell(QStringLiteral("请将光标移动到有发生的数据行上，再调阅凭证！"));
        return false;
    }
    client::runAreaRoutine(QStringLiteral("OpenVoucherEntry"), {125, rows[r].voucher, QChar(u'D'), QChar(u'I'), QChar(u'N')},
                           QStringLiteral("凭  证"));
    return true;
}

// Prints what the window shows, with headings read from the labels, so these match the last
// successful query. A null choice is treated as 'G'. The 4 is the number of leading columns, month
// to notes, repeated on each band.
bool TFrmDLASonCol::print(QChar choice, const QString& outputFile)
{
    const QList<forms::TPrintHeadItem> head{forms::PrintHeadEntry(QStringLiteral("表名"), Label_Main->text(), 40),
                                            forms::PrintHeadEntry(QStringLiteral("会计科目"), Label_Atype->text()),
                                            forms::PrintHeadEntry(QStringLiteral("月份"), Label_Month->text()),
                                            forms::PrintHeadEntry(QStringLiteral("单位"),
                                                                  m_dm.ReadSysValueCW(QStringLiteral("companyfullname")))};
    // The date, voucher and summary of a line on each band of columns.
    return books::printWideTable(QStringLiteral("多栏账"), head, books::shownGridCopy(*AGrid_Main), 4, choice.isNull() ? u'G' : choice,
                                 outputFile);
}

// The window is shown before the modal condition dialog appears over it, and the function returns
// after that dialog and any query are done. The window deletes itself on closing, so the returned
// pointer is valid only until then.
TFrmDLASonCol* ShowMultiColumnLedger(client::TdmClient& dm)
{
    auto* window = new TFrmDLASonCol(dm);
    forms::ShowMdiChild(window);
    // A cancelled dialog leaves the window open and empty; 查询 asks again.
    window->askAndQuery();
    return window;
}

} // namespace ledra::analyses
