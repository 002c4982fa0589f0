/*
 * Turns a query description into a working window: the constructor hands its settings to the base
 * form and builds the grid, and Query runs the procedure and loads the rows. Tree walks, slot
 * edits and change notices end in Query, so its checks and its handling of a refused run apply to
 * them too. Buttons are remembered with their kind as they are added, and InitForm then applies
 * the operator's rights to them. Row numbers handed out by the selection count from 1.
 */
#include "forms/base/TfrmQueryWindow.h"

#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/BtnEditGrid.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/core/ConditionProcedures.h"
#include "forms/help/Help.h"
#include "session/messages/Messages.h"

#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace ledra::forms {

using namespace ledra::controls;

TfrmQueryWindow::TfrmQueryWindow(client::TdmClient& dm, QueryDescription description, QWidget* parent)
    : TfrmQueryParent(dm, parent)
    , m_description(std::move(description))
    , m_tools(std::make_unique<ToolPanel>(ToolBar))
{
    setObjectName(m_description.formName);
    // The window deletes itself when closed, so it has to live on the heap and no pointer to it
    // may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    FunctionCaption = m_description.functionCaption;
    HelpTopic = m_description.helpTopic;
    ProcName = m_description.procedure;
    QueryInPages = m_description.inPages;
    // The presets have to be in Conditions before a derived constructor calls AddSlotEdit, which
    // reads the slot's text as its starting value.
    applyPresets(m_description, Conditions);

    auto* layout = new QVBoxLayout(pnlEntry);
    layout->setContentsMargins(0, 0, 0, 0);
    GrdMain = new TGeneralGrid(pnlEntry);
    GrdMain->setObjectName(QStringLiteral("GrdMain"));
    layout->addWidget(GrdMain, 1);
    SetColumns(m_description.columns);
    connect(GrdMain, &TYtxGrid::OnDblClick, this, [this] { RowDoubleClicked(); });

    if (!m_description.refreshOn.isEmpty())
        m_notice = WindowNotices::subscribe(m_description.formName, [this](int event, int) {
            if (m_description.refreshOn.contains(event))
                Query();
        });
    SetTitle(m_description.title);
}

void TfrmQueryWindow::SetColumns(const QueryColumns& columns)
{
    m_description.columns = columns;
    GeneralGridModel& m = GrdMain->Model();
    m.FieldListNameVs() = columns.bindings;
    GrdMain->FieldListAll() = columns.shown;
    m.FieldListCalc() = columns.computed;
    m.SetNeedTotalRow(columns.totals);
    m.FieldColToCol() = columns.headings;
    if (!columns.headings.isEmpty() || m.HeadVisible())
        GrdMain->SetHeadVisible(!columns.headings.isEmpty());
    if (!columns.blankZero.isEmpty()) {
        m.SetSetUseNewRed(true);
        m.BlankZeroKinds() = columns.blankZero;
    }
    CostMaskedKinds = columns.costKinds;
    // Masks of the previous column set are dropped first, since SetColumns can run again with each
    // query and bring other cost kinds. Without kCostRight the new kinds are then masked one by
    // one.
    m.ClearMaskedKinds();
    if (!services().HasRight(kCostRight))
        for (int kind : columns.costKinds)
            m.MaskKinds({kind});
}

TGSpeedBtn* TfrmQueryWindow::AddCommand(const QString& name, const QString& caption, int kind, std::function<void()> handler)
{
    TGSpeedBtn* b = m_tools->add(name, caption, kind);
    connect(b, &QAbstractButton::clicked, this, [handler = std::move(handler)] { handler(); });
    // InitForm walks this list, so a command added after it has run does not get its detail right
    // applied there.
    m_commands.append({b, kind});
    return b;
}

TGSpeedBtn* TfrmQueryWindow::AddPrintAndHelp(std::function<void()> printByButton)
{
    TGSpeedBtn* print = m_tools->add(QStringLiteral("btnPrint"), QStringLiteral("打印"), gbtPrint);
    attachPrintMenu(print, *this);
    if (printByButton) { // the window's own print in place of the menu's "模板编辑"
        // attachPrintMenu connected the click with this window as receiver, so naming the receiver
        // is enough to drop it. The menu's entries stay, as they hang on their own actions.
        QObject::disconnect(print, &QAbstractButton::clicked, this, nullptr);
        connect(print, &QAbstractButton::clicked, this, std::move(printByButton));
    }
    m_commands.append({print, gbtPrint});
    AddCommand(QStringLiteral("btnHlp"), QStringLiteral("帮助"), gbtHelp, [this] { ShowFormHelp(); });
    return print;
}

TLabelBtnEdit* TfrmQueryWindow::AddSlotEdit(int kind, const QString& caption, TBaseSelectOptions options)
{
    auto* edit = new TLabelBtnEdit(ToolBar);
    edit->setObjectName(QStringLiteral("Lbl%1").arg(kind));
    edit->Binding().BasicType = TBasicType(kind);
    edit->Binding().ShowCustomCaption = true;
    edit->SetCaption(caption);
    edit->SelectOptions = options;
    ToolBar->addWidget(edit);
    // The text last seen is held by a shared pointer, so it survives between calls of the handler
    // and is common to its copies. A slot changed from "A" to "B" queries once; a further OnChange
    // that leaves "B" in place does not query again.
    auto lastSeen = std::make_shared<QString>(Conditions.text(kind));
    edit->OnChange = [this, kind, lastSeen](QObject*) {
        if (m_settingUp)
            return;
        ControlsToConditions();
        const QString now = Conditions.text(kind);
        if (now != *lastSeen)
            Query();
        *lastSeen = now;
    };
    return edit;
}

void TfrmQueryWindow::InitForm()
{
    TfrmQueryParent::InitForm();
    for (const auto& [button, kind] : m_commands)
        applyDetailRight(button, kind);
}

int TfrmQueryWindow::Query()
{
    if (ConditionRefusal) {
        const QString refusal = ConditionRefusal();
        if (!refusal.isEmpty()) {
            Inform(refusal);
            return kNotRun;
        }
    }
    const int code = OpenQuery();
    if (code < 0) {
        // The refusal's answer is no rows: the rows of an earlier query
        // would pass for the answer to these conditions.
        cdsGetRecordSet.open(DataPacket(cdsGetRecordSet.data().fields()));
        LoadGrid();
        GrdMain->ApplyFieldList();
        return code;
    }
    // The columns may depend on the rows and conditions of this run. They are set before LoadGrid
    // so that the rows are loaded under the new bindings and cost masks.
    if (m_description.columnsOf)
        SetColumns(m_description.columnsOf(cdsGetRecordSet.data(), Conditions));
    LoadGrid();
    GrdMain->ApplyFieldList();
    InitControls();
    AfterQuery();
    return code;
}

void TfrmQueryWindow::ShowRowsWhere(const RowTest& keep)
{
    if (!cdsGetRecordSet.active())
        return;
    BusyCursor busy;
    // The filter starts from the whole record set of the last query, not from the rows now on the
    // grid, so a second test does not add to the first.
    loadGridFrom(GrdMain, filteredRows(cdsGetRecordSet.data(), keep), MaskedKinds());
    GrdMain->ApplyFieldList();
}

bool TfrmQueryWindow::WalkDown()
{
    // A negative slot means the window has no tree, and the order of the tests keeps Tree from
    // being asked then. True says that the tree moved, even if the Query that follows is refused.
    if (m_description.treeSlot < 0 || !Tree().down(CurrentId(), CurrentSons()))
        return false;
    Query();
    return true;
}

bool TfrmQueryWindow::WalkUp()
{
    if (m_description.treeSlot < 0 || !Tree().up())
        return false;
    Query();
    return true;
}

void TfrmQueryWindow::RowDoubleClicked()
{
    WalkDown();
}

QString TfrmQueryWindow::CurrentCell(int kind) const
{
    return GrdMain->Model().GetCell(kind, GrdMain->GetCurrentRow());
}

QString TfrmQueryWindow::CurrentId() const
{
    return GrdMain->GetCurrentID().trimmed();
}

int TfrmQueryWindow::CurrentSons() const
{
    return GrdMain->Model().GetCurrentSonNum();
}

int TfrmQueryWindow::CurrentBillId() const
{
    return GrdMain->Model().GetCurrentInnerNo();
}

int TfrmQueryWindow::CurrentBillType() const
{
    return GrdMain->Model().GetCurrentBillType();
}

QString TfrmQueryWindow::Cell(int kind, int row) const
{
    return GrdMain->Model().GetCell(kind, row);
}

void TfrmQueryWindow::Inform(const QString& text)
{
    ShowMsg(text, QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
}

bool TfrmQueryWindow::Confirmed(const QString& question)
{
    return ShowMsg(question, QString(), TMsgKind::mkInformation, TMsgButton::mbtOK | TMsgButton::mbtCancel) == mrOk;
}

QList<int> TfrmQueryWindow::SelectedRows() const
{
    QList<int> rows;
    // selectedIndexes gives an entry per cell, so a row with three selected cells comes three
    // times and is taken once. Cells in view rows 4, 4 and 1 give 2 and 5 after the sort.
    if (QItemSelectionModel* s = GrdMain->InnerGrid()->selectionModel())
        for (const QModelIndex& i : s->selectedIndexes())
            if (!rows.contains(i.row() + 1)) // the view's row 0 is the grid's first data row
                rows.append(i.row() + 1);
    const int current = GrdMain->GetCurrentRow();
    // With nothing selected the current row stands in; without a current data row the list stays
    // empty.
    if (rows.isEmpty() && current > 0)
        rows.append(current);
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace ledra::forms
