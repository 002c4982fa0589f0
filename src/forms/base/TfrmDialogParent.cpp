/*
 * Builds the shared frame of the program's dialogs and MDI windows and takes the rows of one query
 * into the window's first grid. OpenQuery runs the procedure from the condition slots into
 * cdsGetRecordSet; LoadGrid or ShowQueryData then hands those rows to the grid, so the query has
 * to come first, as both leave at once while the data set is not active. On closing, the controls
 * are written back into the slots. The free grid functions choose by the grid's class, which lets
 * windows with different grids share the same filter, locate and column commands.
 */
#include "forms/base/TfrmDialogParent.h"

#include "controls/billgrid/GeneralWGrid.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "controls/look/HousePanels.h"
#include "controls/panels/TShadowPanel.h"
#include "forms/base/core/ConditionProcedures.h"
#include "session/messages/Messages.h"
#include "session/services/SharedLookups.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QShowEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace ledra::forms {

using namespace ledra::controls;
using billgrid::TGeneralWGrid;

namespace {

// TColor keeps red in the lowest byte and blue in the third, the reverse of the usual RRGGBB
// notation. For example 15657179 is 0xEEE8DB, which gives red 0xDB = 219, green 0xE8 = 232 and
// blue 0xEE = 238.
QColor colorOf(TColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

void paintPanel(QWidget* w, TColor c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colorOf(c));
    w->setPalette(p);
    // A child widget does not fill its background from the palette by default, so the Window
    // colour set above needs this switch to show.
    w->setAutoFillBackground(true);
}

// Turns the operator's two rights into the list of column kinds to mask; the rights are asked for
// at each call, so a load follows their current state.
QList<int> maskedFor(FrameworkServices& s, GridOwner owner, GridKind kind)
{
    return maskedColumnKinds(owner, kind, s.HasRight(kCostRight), s.HasRight(kSaleRight));
}

// The one host shared by setMdiHost and ShowMdiChild. As a local static it is built on first use,
// so it exists however early either of them is called.
MdiHost& mdiHost()
{
    static MdiHost host;
    return host;
}

} // namespace

void setMdiHost(MdiHost host)
{
    // An empty function is accepted and puts ShowMdiChild back to opening windows on their own.
    mdiHost() = std::move(host);
}

void ShowMdiChild(TLedraForm* window)
{
    // Calling an empty std::function throws, hence the test before the call.
    if (mdiHost())
        mdiHost()(window);
    else
        window->show();
}

// A null pointer fails both casts and gives None, so callers may pass the result of an
// unsuccessful grid search.
GridKind gridKindOf(const QObject* grid)
{
    if (qobject_cast<const TGeneralGrid*>(grid))
        return GridKind::List;
    if (qobject_cast<const TGeneralWGrid*>(grid))
        return GridKind::Editable;
    return GridKind::None;
}

// A null pointer or an object of another class does nothing and shows no message; only the
// editable grid gets the refusal.
void gridFilter(QObject* grid)
{
    if (auto* list = qobject_cast<TGeneralGrid*>(grid))
        list->ShowFilterDialog();
    else if (qobject_cast<TGeneralWGrid*>(grid))
        SystemMessageBox(QStringLiteral("这个表格不支持筛选功能"), QStringLiteral("提示"), SystemIcon::Information);
}

void gridLocate(QObject* grid)
{
    if (auto* list = qobject_cast<TGeneralGrid*>(grid))
        list->ShowLocateDialog();
    else if (auto* editable = qobject_cast<TGeneralWGrid*>(grid))
        editable->ShowLocateDialog();
}

void gridColumnSetup(QObject* grid)
{
    if (auto* list = qobject_cast<TGeneralGrid*>(grid))
        list->ShowColumnSetup();
    else if (auto* editable = qobject_cast<TGeneralWGrid*>(grid))
        editable->ShowColumnSetup();
}

// A sender that is no widget leaves the bar as it is. Without onlyWithHint an empty tool tip is
// shown too, which wipes the previous hint; with it, the previous hint stays.
void showHintIn(QStatusBar* bar, QObject* sender, bool onlyWithHint)
{
    auto* w = qobject_cast<QWidget*>(sender);
    if (w && (!onlyWithHint || !w->toolTip().isEmpty()))
        bar->showMessage(w->toolTip());
}

// ---- TfrmDialogParent -------------------------------------------------------------------

TfrmDialogParent::TfrmDialogParent(client::TdmClient& dm, QWidget* parent)
    : TLedraForm(dm, parent)
{
    setObjectName(QStringLiteral("frmDialog"));
    setWindowTitle(QStringLiteral("frmDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pnlTitle = new TCWBackPanel(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    lblTitle = new QLabel(QStringLiteral("标题"), pnlTitle);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    (new QHBoxLayout(pnlTitle))->addWidget(lblTitle);
    pnlEntry = new TCWBackPanel(this);
    pnlEntry->setObjectName(QStringLiteral("pnlEntry"));
    pnlBottom = new TCWMaroonPanel(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    layout->addWidget(pnlTitle);
    // The stretch of 1 gives the working area all the spare height; title and bottom panel keep
    // their own.
    layout->addWidget(pnlEntry, 1);
    layout->addWidget(pnlBottom);
    // The casts give the list a single element type; the panels are of two classes and the loop
    // could not deduce one otherwise.
    for (QWidget* w : {static_cast<QWidget*>(pnlEntry), static_cast<QWidget*>(pnlTitle), static_cast<QWidget*>(pnlBottom)})
        paintPanel(w, FF_BackColor);
}

void TfrmDialogParent::SetTitle(const QString& title)
{
    lblTitle->setText(title);
    setWindowTitle(title);
    // The window's title bar shows the title whole ("凭证审核条件选择框" was
    // cut to "凭证审核…选择框"): the dialog is at least as wide as the title
    // with room for the frame's buttons.
    constexpr int kTitleBarButtons = 120;
    // The minimum width only grows: a title 200 pixels wide asks for 320, and a later one of 100
    // pixels leaves the 320 in place.
    setMinimumWidth(std::max(minimumWidth(), fontMetrics().horizontalAdvance(title) + kTitleBarButtons));
}

QString TfrmDialogParent::GetTitle() const
{
    return lblTitle->text();
}

// The result code is not looked at, so the slots take the controls' values after a cancel as well
// as after an OK. This happens before the base class finishes the dialog.
void TfrmDialogParent::done(int result)
{
    ControlsToConditions();
    TLedraForm::done(result);
}

int TfrmDialogParent::OpenQuery(controls::TParams* outputs)
{
    BusyCursor busy;
    return runConditionQuery(services(), ProcName, Conditions, cdsGetRecordSet, RefusalStyle::Dialog, outputs,
                             QueryInPages ? QueryFetch::Pages : QueryFetch::Whole);
}

// Without an active data set or a grid it returns quietly and leaves the grid's contents alone.
// The field list is applied after the rows are in.
void TfrmDialogParent::LoadGrid()
{
    if (!cdsGetRecordSet.active())
        return;
    BusyCursor busy;
    QObject* grid = firstGrid();
    if (!grid)
        return;
    loadGridFrom(grid, cdsGetRecordSet, maskedFor(services(), GridOwner::Dialog, gridKindOf(grid)));
    if (auto* list = qobject_cast<TGeneralGrid*>(grid))
        list->ApplyFieldList();
    else if (auto* editable = qobject_cast<TGeneralWGrid*>(grid))
        editable->ApplyFieldList();
}

// A dialog without a grid is no failure: the loading is skipped and InitControls decides the
// result. False comes back early only when the data set is not active.
bool TfrmDialogParent::ShowQueryData()
{
    if (!cdsGetRecordSet.active())
        return false;
    BusyCursor busy;
    if (QObject* grid = firstGrid()) {
        // The empty list means that no column kind is masked here, unlike in LoadGrid.
        loadGridFrom(grid, cdsGetRecordSet.data(), {});
        if (auto* editable = qobject_cast<TGeneralWGrid*>(grid))
            editable->ApplyFieldList();
    }
    return InitControls();
}

// ---- TfrmMDIParent ---------------------------------------------------------------------------

TfrmMDIParent::TfrmMDIParent(client::TdmClient& dm, QWidget* parent)
    : TLedraForm(dm, parent)
{
    setObjectName(QStringLiteral("frmMDIParent"));
    setWindowTitle(QStringLiteral("frmMDIParent"));
    // Qt deletes the window once its close is accepted, so it must be created with new and no
    // pointer to it may be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    pnlTitle = new TCWBackPanel(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    // The title panel gets no layout here, so this panel and its label are placed and sized by
    // hand, in SetTitle and in descendants.
    ShadowPanel1 = new TShadowPanel(pnlTitle);
    ShadowPanel1->setObjectName(QStringLiteral("ShadowPanel1"));
    lblTitle = new QLabel(QStringLiteral("标题"), ShadowPanel1);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->move(8, 4);
    pnlEntry = new TCWBackPanel(this);
    pnlEntry->setObjectName(QStringLiteral("pnlEntry"));
    pnlButton = new TCWMaroonPanel(this);
    pnlButton->setObjectName(QStringLiteral("pnlButton"));
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    sbStatus = new QStatusBar(this);
    sbStatus->setObjectName(QStringLiteral("sbStatus"));
    sbStatus->setSizeGripEnabled(false);
    layout->addWidget(ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(pnlTitle);
    layout->addWidget(pnlEntry, 1);
    layout->addWidget(pnlButton);
    layout->addWidget(sbStatus);
}

void TfrmMDIParent::SetTitle(const QString& title)
{
    lblTitle->setText(title);
    // The label has to take its new size first, because the panel's width is computed from it: a
    // label at x 8 and 100 wide gives 8 + 100 + 8 = 116.
    lblTitle->adjustSize();
    setWindowTitle(title);
    ShadowPanel1->resize(lblTitle->x() + lblTitle->width() + 8, ShadowPanel1->height());
}

QString TfrmMDIParent::GetTitle() const
{
    return lblTitle->text();
}

void TfrmMDIParent::InitForm()
{
    TLedraForm::InitForm();
    InitControls();
    ToolBar->setVisible(true);
    // isHidden tells the tool bar's own flag, whereas isVisible would also be false while the
    // window is not yet shown. After the line above it is false, so the button panel is hidden.
    pnlButton->setVisible(ToolBar->isHidden());
    Panel1->setVisible(false);
}

int TfrmMDIParent::OpenQuery(controls::TParams* outputs)
{
    BusyCursor busy;
    return runConditionQuery(services(), ProcName, Conditions, cdsGetRecordSet, RefusalStyle::Dialog, outputs,
                             QueryInPages ? QueryFetch::Pages : QueryFetch::Whole);
}

int TfrmMDIParent::OpenQueryEx(controls::TParams* outputs)
{
    BusyCursor busy;
    return runConditionQuery(services(), ProcName, Conditions, cdsGetRecordSet, RefusalStyle::Extended, outputs,
                             QueryInPages ? QueryFetch::Pages : QueryFetch::Whole);
}

// Spontaneous events come from the window system, such as a restore after minimising, and are not
// an opening. m_entered keeps repeated shows from logging again until closeEvent clears it.
void TfrmMDIParent::showEvent(QShowEvent* e)
{
    // Entering is logged before the window loads anything.
    if (!m_entered && !ModuleLogName.isEmpty() && !e->spontaneous()) {
        m_entered = true;
        services().WriteModuleLog(moduleEventText(true, ModuleLogName));
    }
    TLedraForm::showEvent(e);
}

// A leaving entry is written only if an entering one was begun. Clearing the flag first keeps a
// second close from logging twice and lets a later show log anew.
void TfrmMDIParent::closeEvent(QCloseEvent* e)
{
    ControlsToConditions();
    if (m_entered) {
        m_entered = false;
        // The window closes whatever the log says; a lost connection is
        // reported by the connection watch, not by every closing window.
        try {
            services().WriteModuleLog(moduleEventText(false, ModuleLogName));
        } catch (const std::exception&) {
        }
    }
    TLedraForm::closeEvent(e);
}

// ---- TfrmDialogQueryParent ---------------------------------------------------------------------

TfrmDialogQueryParent::TfrmDialogQueryParent(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmDialogQueryParent"));
    setWindowTitle(QStringLiteral("frmDialogQueryParent"));
    // Relies on the TfrmDialogParent constructor having given pnlTitle a QHBoxLayout; another
    // layout class there would make this cast invalid.
    auto* title = static_cast<QHBoxLayout*>(pnlTitle->layout());
    auto addButton = [&](const QString& name, const QString& text, void (TfrmDialogQueryParent::*slot)()) {
        auto* b = new TGSpeedBtn(pnlTitle);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(text);
        b->ShowCustomCaption = true; // keeps its design caption
        connect(b, &QAbstractButton::clicked, this, slot);
        title->addWidget(b);
        return b;
    };
    // Takes up the space after the title label, which pushes the buttons to the right edge.
    title->addStretch();
    sbtnFilter = addButton(QStringLiteral("sbtnFilter"), QStringLiteral("筛选"), &TfrmDialogQueryParent::sbtnFilterClick);
    sbtnLocate = addButton(QStringLiteral("sbtnLocate"), QStringLiteral("定位"), &TfrmDialogQueryParent::sbtnLocateClick);
    sbtnColumnSet = addButton(QStringLiteral("sbtnColumnSet"), QStringLiteral("列配置"), &TfrmDialogQueryParent::sbtnColumnSetClick);
    sbStatus = new QStatusBar(this);
    sbStatus->setObjectName(QStringLiteral("sbStatus"));
    // This is the base class's vertical layout, so the bar lands below pnlBottom.
    layout()->addWidget(sbStatus);
    pnlBottom->setVisible(false);
}

// While no grid exists the pointer stays null and the next caller searches again; once one is
// found it is kept, and a grid added later is not noticed.
void TfrmDialogQueryParent::findGrid()
{
    m_grid = firstGrid();
    m_gridKind = gridKindOf(m_grid);
}

void TfrmDialogQueryParent::showEvent(QShowEvent* e)
{
    // The window's own controls exist once it is shown.
    if (!m_grid)
        findGrid();
    TfrmDialogParent::showEvent(e);
}

// The search is repeated here, as in the two handlers below, for a grid created after the window
// was first shown.
void TfrmDialogQueryParent::sbtnFilterClick()
{
    if (!m_grid)
        findGrid();
    gridFilter(m_grid);
}

void TfrmDialogQueryParent::sbtnLocateClick()
{
    if (!m_grid)
        findGrid();
    gridLocate(m_grid);
}

void TfrmDialogQueryParent::sbtnColumnSetClick()
{
    if (!m_grid)
        findGrid();
    gridColumnSetup(m_grid);
}

// Passing false lets a sender without a hint clear the bar; MouseMoveHint passes true, so moving
// over such a control keeps the last text.
void TfrmDialogQueryParent::SetStatusHint(QObject* sender)
{
    TfrmDialogParent::SetStatusHint(sender);
    showHintIn(sbStatus, sender, false);
}

void TfrmDialogQueryParent::MouseMoveHint(QObject* sender)
{
    TfrmDialogParent::MouseMoveHint(sender);
    showHintIn(sbStatus, sender, true);
}

} // namespace ledra::forms
