/*
 * Maintains the business purposes of bill types, each an account with a description, through a
 * list window and an entry dialog. Choosing a type in the tree sets m_type and loads its purposes
 * into the grid; adding and modifying go through the dialog, deleting goes straight to the store,
 * and the grid is then read again. Tree positions index m_types and grid rows index m_purposes, so
 * a widget and its list must be filled together. The constructor only builds the controls;
 * prepare() has to run before the window is shown.
 */
#include "modules/accounts/TfrmDiffSet.h"

#include "modules/accounts/SetupWindowKit.h"

#include "common/misc/BasicTypes.h"
#include "controls/edits/BtnEdit.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::accounts {

TfrmDiffSet::TfrmDiffSet(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_store(dm)
{
    setObjectName(QStringLiteral("frmDiffSet"));
    FunctionCaption = QStringLiteral("业务类型设置");
    setWindowTitle(QStringLiteral("业务类型设置"));
    auto* layout = new QHBoxLayout(pnlEntry);
    tvVch = new QTreeWidget(pnlEntry);
    tvVch->setObjectName(QStringLiteral("tvVch"));
    tvVch->setHeaderHidden(true);
    tvVch->setFixedWidth(180);
    layout->addWidget(tvVch);
    auto* right = new QVBoxLayout;
    lblTitle = new QLabel(pnlEntry);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    right->addWidget(lblTitle);
    GeneralGrid1 = rowsTable(pnlEntry, "GeneralGrid1",
                             {QStringLiteral("行号"), QStringLiteral("对应科目名称"), QStringLiteral("业务用途描述")});
    right->addWidget(GeneralGrid1, 1);
    auto* buttons = new QHBoxLayout;
    btnNew = addButton(pnlEntry, buttons, QStringLiteral("新增"));
    btnModify = addButton(pnlEntry, buttons, QStringLiteral("修改"));
    btnDel = addButton(pnlEntry, buttons, QStringLiteral("删除"));
    btnExit = addButton(pnlEntry, buttons, QStringLiteral("退出"));
    buttons->addStretch();
    right->addLayout(buttons);
    layout->addLayout(right, 1);
    // The new item can be null, as when the tree is emptied, hence the test. Its position can be
    // passed on because prepare() adds the types in the order of m_types.
    connect(tvVch, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            selectType(tvVch->indexOfTopLevelItem(item));
    });
    connect(btnNew, &QPushButton::clicked, this, &TfrmDiffSet::addPurpose);
    connect(btnModify, &QPushButton::clicked, this, &TfrmDiffSet::modifyPurpose);
    // A double click acts like 修改: the signal's row and column are dropped, and modifyPurpose()
    // reads the current row itself.
    connect(GeneralGrid1, &QTableWidget::cellDoubleClicked, this, &TfrmDiffSet::modifyPurpose);
    connect(btnDel, &QPushButton::clicked, this, &TfrmDiffSet::deletePurpose);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 420);
}

void TfrmDiffSet::prepare()
{
    m_types = m_store.billTypes();
    // Signals stay blocked until the method returns, so clearing, filling and selecting do not
    // reach selectType() through the tree; the explicit call at the end loads the first type once.
    const QSignalBlocker block(tvVch);
    tvVch->clear();
    if (m_types.isEmpty())
        notice(QStringLiteral("没有能设置差额核算科目的单据，请与系统管理员联系！"));
    for (const BillTypeEntry& t : m_types)
        tvVch->addTopLevelItem(new QTreeWidgetItem(QStringList{t.name}));
    SetTitle(QStringLiteral("业务类型设置      "));
    if (!m_types.isEmpty()) {
        tvVch->setCurrentItem(tvVch->topLevelItem(0));
        selectType(0);
    }
}

QString TfrmDiffSet::typeName() const
{
    // With no current item the first type's name serves. An empty tree gives an empty string, and
    // the entry dialog then looks the name up by a billstyle above 0.
    const QTreeWidgetItem* item = tvVch->currentItem() ? tvVch->currentItem() : tvVch->topLevelItem(0);
    return item ? item->text(0).trimmed() : QString();
}

void TfrmDiffSet::selectType(int index)
{
    // An index outside the list leaves type, title and grid as they were. With three types 0 to 2
    // pass, while -1 and 3 return here.
    if (index < 0 || index >= m_types.size())
        return;
    m_type = m_types.at(index).billstyle;
    lblTitle->setText(QStringLiteral("业务单据：\\") + m_types.at(index).name.trimmed());
    loadPurposes();
}

void TfrmDiffSet::loadPurposes()
{
    // 0 means that no type has been selected yet, so the store is not asked.
    if (m_type == 0)
        return;
    m_purposes = m_store.purposes(m_type);
    GeneralGrid1->clearContents();
    // setItem() needs an existing row, so the row count follows the list before the cells are
    // made. Index 0 is shown as 行号 1.
    GeneralGrid1->setRowCount(int(m_purposes.size()));
    for (int r = 0; r < m_purposes.size(); ++r) {
        GeneralGrid1->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        GeneralGrid1->setItem(r, 1, new QTableWidgetItem(m_purposes[r].accountName));
        GeneralGrid1->setItem(r, 2, new QTableWidgetItem(m_purposes[r].description));
    }
}

void TfrmDiffSet::addPurpose()
{
    // The empty purpose makes the dialog an entry for a new one, with 连续添加 offered. Several may be
    // stored before it closes; one reload then shows them all.
    if (EditBillTypeAccount(services().dataModule(), typeName(), m_type, {}, this))
        loadPurposes();
}

void TfrmDiffSet::modifyPurpose()
{
    const int r = GeneralGrid1->currentRow();
    // currentRow() is -1 when there is no current cell. A purpose without an account id is not
    // opened, because the dialog would take it for a new entry.
    if (r < 0 || r >= m_purposes.size() || m_purposes[r].accountId.isEmpty())
        return;
    EditBillTypeAccount(services().dataModule(), typeName(), m_type, m_purposes[r], this);
    // Runs whatever the dialog's result, so the row shows what the store holds even after a
    // cancel.
    loadPurposes();
}

void TfrmDiffSet::deletePurpose()
{
    const int r = GeneralGrid1->currentRow();
    if (r < 0 || r >= m_purposes.size() || m_purposes[r].description.isEmpty())
        return;
    if (!confirm(QStringLiteral("确定要删除业务用途描述:{%1}吗？").arg(m_purposes[r].description), QStringLiteral("提示信息")))
        return;
    // remove() answers with the reason for a refusal, or with an empty string when the purpose is
    // gone. After a refusal the grid is left as it is.
    if (const QString refused = m_store.remove(m_type, m_purposes[r].record); !refused.isEmpty())
        notice(refused);
    else
        loadPurposes();
}

void ShowBillTypeAccounts(client::TdmClient& dm, QWidget* parent)
{
    TfrmDiffSet window(dm, parent);
    window.prepare();
    window.exec();
}

// ---- one purpose -----------------------------------------------------------------------------

TfrmDiffAdd::TfrmDiffAdd(client::TdmClient& dm, const QString& typeName, int billstyle, const BillPurpose& purpose, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_store(dm)
    , m_billstyle(billstyle)
    , m_purpose(purpose)
{
    setObjectName(QStringLiteral("frmDiffAdd"));
    QString name = typeName;
    // A caller may pass no name; it is then found by billstyle among the bill types. If none
    // matches, the title ends after the backslash.
    if (name.isEmpty() && billstyle > 0)
        for (const BillTypeEntry& t : m_store.billTypes())
            if (t.billstyle == billstyle)
                name = t.name;
    SetTitle(QStringLiteral("业务类型科目设置录入  "));
    setWindowTitle(QStringLiteral("业务类型科目设置录入"));
    auto* form = new QFormLayout(pnlEntry);
    lblTitle = new QLabel(QStringLiteral("业务单据：\\") + name.trimmed(), pnlEntry);
    form->addRow(lblTitle);
    EdtAtype = new controls::TLabelBtnEdit(pnlEntry);
    EdtAtype->setObjectName(QStringLiteral("EdtAtype"));
    EdtAtype->SetCaption(QStringLiteral("会计科目"));
    EdtAtype->Binding().BasicType = btAtype;
    EdtAtype->RunSelectBasic = true;
    EdtAtype->SetBtnVisible(true);
    form->addRow(EdtAtype);
    EdtMemo = new QLineEdit(pnlEntry);
    EdtMemo->setObjectName(QStringLiteral("EdtMemo"));
    form->addRow(QStringLiteral("业务类型"), EdtMemo);
    CkBAddSuc = new QCheckBox(QStringLiteral("连续添加"), pnlEntry);
    CkBAddSuc->setChecked(true);
    form->addRow(CkBAddSuc);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSave = addButton(pnlEntry, buttons, QStringLiteral("保存单据"));
    btnExit = addButton(pnlEntry, buttons, QStringLiteral("退出"));
    form->addRow(buttons);
    // The picker offers the accounts of kind 15.
    OnBeforeSelectBaseInfo = [](QObject*, forms::BasePickRequest& request, bool&) { request.subjectType = 15; };
    // After a pick the cursor moves on to the description, and Enter there leads back to the
    // account.
    OnAfterSelectBaseInfo = [this](QObject*, const QList<forms::BasePickedRecord>&) { EdtMemo->setFocus(); };
    InitControls();
    // An account id marks an existing purpose: its values are filled in and 连续添加 is hidden, which
    // the save logic takes as a single entry. The id goes to both the edit and Conditions; save()
    // also clears the two together.
    if (!purpose.accountId.isEmpty()) {
        CkBAddSuc->hide();
        EdtMemo->setText(purpose.description);
        EdtAtype->SetTypeid(purpose.accountId);
        EdtAtype->SetText(purpose.accountName);
        Conditions.set(btAtype, purpose.accountId);
    }
    connect(EdtMemo, &QLineEdit::returnPressed, EdtAtype, [this] { EdtAtype->setFocus(); });
    connect(btnSave, &QPushButton::clicked, this, [this] {
        // Closes after a successful save unless the box is both visible and ticked. The visibility
        // test matters because the hidden box is still ticked: without it, saving a modified
        // purpose would leave the dialog open.
        if (save() && !(CkBAddSuc->isVisible() && CkBAddSuc->isChecked()))
            accept();
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    EdtAtype->setFocus();
}

bool TfrmDiffAdd::save()
{
    // The record is the one handed to the constructor, so in a run of additions each save passes
    // the same value from the empty purpose.
    const QString refused = m_store.store(m_billstyle, m_purpose.record, EdtMemo->text(), EdtAtype->Typeid(), EdtAtype->Text());
    // The start of the refusal text chooses the field to return to: 该类单据 leads to the description,
    // other texts to the account. Rewording that message in the store would move the focus.
    if (!refused.isEmpty()) {
        notice(refused);
        (refused.startsWith(u"该类单据") ? static_cast<QWidget*>(EdtMemo) : EdtAtype)->setFocus();
        return false;
    }
    // Not reset afterwards, so leaving with 退出 after two additions still reports true to the
    // caller.
    m_saved = true;
    if (CkBAddSuc->isVisible() && CkBAddSuc->isChecked()) {
        // Another purpose of the same type next.
        EdtMemo->clear();
        EdtAtype->SetText(QString());
        EdtAtype->SetTypeid(QString());
        Conditions.set(btAtype, QString());
        EdtAtype->setFocus();
    }
    return true;
}

bool EditBillTypeAccount(client::TdmClient& dm, const QString& typeName, int billstyle, const BillPurpose& purpose, QWidget* parent)
{
    TfrmDiffAdd dialog(dm, typeName, billstyle, purpose, parent);
    dialog.exec();
    return dialog.saved();
}

} // namespace ledra::accounts
