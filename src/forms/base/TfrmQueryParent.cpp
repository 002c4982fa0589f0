/*
 * Lays out a query window around the grid found in it and feeds that grid with the rows of
 * cdsGetRecordSet, masking the columns the operator has no right to see. The grid is searched for
 * once and remembered in m_grid, on which the menu and button commands, the masking and the
 * loading all work. Each resize or new title places the title controls again by hand and then
 * calls TitleLaidOut. When the program shows the window, the condition labels are gathered into
 * one summary text and hidden.
 */
#include "forms/base/TfrmQueryParent.h"

#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/edits/LabelLabel.h"
#include "controls/edits/LabelEdits.h"
#include "controls/grid/GeneralGrid.h"
#include "controls/billgrid/GeneralWGrid.h"
#include "controls/look/HousePanels.h"
#include "controls/panels/TShadowPanel.h"

#include <QtGui/QShowEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

namespace ledra::forms {

using namespace ledra::controls;
using billgrid::TGeneralWGrid;

namespace {
// layoutTitle measures upwards from this height, which the constructor also fixes on pnlTitle; the
// two have to stay equal.
constexpr int kTitleHeight = 85;
constexpr int kButtonPanelWidth = 186;
constexpr int kSummaryLeft = 20;
} // namespace

TfrmQueryParent::TfrmQueryParent(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
{
    setObjectName(QStringLiteral("frmQueryParent"));
    setWindowTitle(QStringLiteral("frmQueryParent"));
    Panel1->setVisible(false);
    Panel1->setFixedHeight(0);
    pnlTitle->setFixedHeight(kTitleHeight);

    pz_btn = new QToolButton(ToolBar);
    pz_btn->setObjectName(QStringLiteral("pz_btn"));
    pz_btn->setText(QStringLiteral("配置"));
    // The button has no action of its own, so a press opens the menu at once.
    pz_btn->setPopupMode(QToolButton::InstantPopup);
    configbtn = new QMenu(QStringLiteral("配置"), this);
    configbtn->setObjectName(QStringLiteral("configbtn"));
    N2 = configbtn->addAction(QStringLiteral("筛选"), this, &TfrmQueryParent::N2Click);
    N3 = configbtn->addAction(QStringLiteral("定位"), this, &TfrmQueryParent::N3Click);
    N4 = configbtn->addAction(QStringLiteral("列配置"), this, &TfrmQueryParent::N4Click);
    N5 = configbtn->addAction(QStringLiteral("导出报表"), this, &TfrmQueryParent::N5Click);
    pz_btn->setMenu(configbtn);
    ToolBar->addWidget(pz_btn);

    allconditioninfo = new TLabelBtnEdit(pnlTitle);
    allconditioninfo->setObjectName(QStringLiteral("allconditioninfo"));
    allconditioninfo->SetReadOnly(true);
    allconditioninfo->SetBtnVisible(false);
    allconditioninfo->RunSelectBasic = false;
    allconditioninfo->SetLabelVisible(false);
    allconditioninfo->hide();

    CWBackPanel1 = new TCWBackPanel(pnlTitle);
    CWBackPanel1->setObjectName(QStringLiteral("CWBackPanel1"));
    auto* buttons = new QHBoxLayout(CWBackPanel1);
    buttons->setContentsMargins(0, 0, 0, 0);
    LabelDate = new QLabel(CWBackPanel1);
    LabelDate->setObjectName(QStringLiteral("LabelDate"));
    buttons->addWidget(LabelDate);
    auto addButton = [&](const QString& name, TBtnType kind) {
        auto* b = new TGSpeedBtn(CWBackPanel1);
        b->setObjectName(name);
        b->SetBtntype(kind);
        buttons->addWidget(b);
        return b;
    };
    sbtntoExcel = addButton(QStringLiteral("sbtntoExcel"), gbtToExcel);
    sbtnFilter = addButton(QStringLiteral("sbtnFilter"), gbtFilter);
    sbtnLocate = addButton(QStringLiteral("sbtnLocate"), gbtLocate);
    sbtnColumnSet = addButton(QStringLiteral("sbtnColumnSet"), gbtColumnSet);
    // The buttons share their handlers with the menu entries, so both ways run the same command.
    connect(sbtnFilter, &QAbstractButton::clicked, this, &TfrmQueryParent::N2Click);
    connect(sbtnLocate, &QAbstractButton::clicked, this, &TfrmQueryParent::N3Click);
    connect(sbtnColumnSet, &QAbstractButton::clicked, this, &TfrmQueryParent::N4Click);

    QFont f = lblTitle->font();
    f.setPointSize(18);
    lblTitle->setFont(f);
    ShadowPanel1->resize(150, 36);
    // During construction the virtual TitleLaidOut still resolves to the empty one of this class;
    // a descendant's override is first reached by a later resize or SetTitle.
    layoutTitle();
}

// gridKindOf accepts null, so without a grid the kind is None and the search is tried again by the
// next caller that needs one.
void TfrmQueryParent::findGrid()
{
    m_grid = firstGrid();
    m_gridKind = gridKindOf(m_grid);
}

void TfrmQueryParent::layoutTitle()
{
    const int width = pnlTitle->width();
    // Centres the title: in a width of 1000 a panel of 150 starts at (1000 - 150) / 2 = 425.
    ShadowPanel1->move((width - ShadowPanel1->width()) / 2, 10);
    // The buttons as wide and tall as their captions in the font in use (a
    // fixed width cut 导出报表 down to "寻出报表").
    const QSize panel = CWBackPanel1->sizeHint().expandedTo(QSize(kButtonPanelWidth, 26));
    // Right-aligned, 4 pixels above the lower edge: with a width of 1000 and a panel of 186 by 26
    // it sits at x 814, y 85 - 4 - 26 = 55.
    CWBackPanel1->setGeometry(width - panel.width(), kTitleHeight - 4 - panel.height(), panel.width(), panel.height());
    // The summary takes what is left beside the buttons, here 1000 - 20 - 186 - 20 = 774; the
    // lower bound of 0 keeps a narrow window from producing a negative width.
    allconditioninfo->setGeometry(kSummaryLeft, kTitleHeight - 30, std::max(0, width - kSummaryLeft - panel.width() - 20), 22);
    TitleLaidOut();
}

void TfrmQueryParent::resizeEvent(QResizeEvent* e)
{
    TfrmMDIParent::resizeEvent(e);
    layoutTitle();
}

// The base class resizes ShadowPanel1 to the new text, so it must be centred again afterwards. The
// method is not virtual: a call through a TfrmMDIParent pointer skips this step.
void TfrmQueryParent::SetTitle(const QString& title)
{
    TfrmMDIParent::SetTitle(title);
    layoutTitle();
}

void TfrmQueryParent::showEvent(QShowEvent* e)
{
    if (!m_grid)
        findGrid();
    TfrmMDIParent::showEvent(e);
    // A restore by the window system does not build the summary again; only a show from the
    // program does.
    if (!e->spontaneous())
        ShowConditionInfo(this);
}

// The grid has to be known first, since the rules depend on its kind. CostMaskedKinds is appended
// without a check for duplicates, so a kind may be listed twice.
QList<int> TfrmQueryParent::MaskedKinds()
{
    if (!m_grid)
        findGrid();
    const bool seesCost = services().HasRight(kCostRight);
    QList<int> masked = maskedColumnKinds(GridOwner::QueryWindow, m_gridKind, seesCost, services().HasRight(kSaleRight));
    if (!seesCost)
        masked += CostMaskedKinds;
    return masked;
}

void TfrmQueryParent::LoadGrid()
{
    if (!cdsGetRecordSet.active())
        return;
    BusyCursor busy;
    if (!m_grid)
        findGrid();
    if (!m_grid)
        return;
    loadGridFrom(m_grid, cdsGetRecordSet, MaskedKinds());
    // An editable grid takes its field list again after loading, while a list grid only has its
    // view rendered from the model.
    if (auto* editable = qobject_cast<TGeneralWGrid*>(m_grid))
        editable->ApplyFieldList();
    else if (auto* list = qobject_cast<TGeneralGrid*>(m_grid))
        list->Model().RenderView();
}

bool TfrmQueryParent::ShowQueryData()
{
    // LoadGrid may return without loading anything; the controls are initialised all the same and
    // alone decide the result.
    LoadGrid();
    return InitControls();
}

void TfrmQueryParent::ShowConditionInfo(QObject* sender)
{
    TfrmMDIParent::ShowConditionInfo(sender);
    QList<SummaryLabel> labels;
    // The search goes through all levels of children and also finds hidden labels, so a repeated
    // call can collect the labels an earlier one hid.
    for (QObject* c : findChildren<QObject*>()) {
        if (auto* label = qobject_cast<TLabelLabel*>(c)) {
            const TFormBinding& b = label->Binding();
            const bool dateKind = b.BasicType == btDateBegin || b.BasicType == btDateEnd;
            // Only labels marked fwConcatInfo and the begin and end dates enter the summary; other
            // labels are passed over and stay visible.
            if (b.FrameWork != TFrameWork::fwConcatInfo && !dateKind)
                continue;
            // The second value tells the two groups apart: false means the label came in only as a
            // date.
            labels.append({b.BasicType, b.FrameWork == TFrameWork::fwConcatInfo, label->text(), label->CaptionValue(), label->Typeid()});
            label->hide();
        } else if (auto* date = qobject_cast<TLabelDate*>(c)) {
            date->hide();
        }
    }
    const QString summary = conditionSummary(labels);
    allconditioninfo->SetCaption(QString());
    allconditioninfo->SetText(summary);
    allconditioninfo->setToolTip(kSummaryHintPrefix + QStringLiteral(":") + summary);
    allconditioninfo->lower();
    allconditioninfo->SetFlat(true);
    // The summary lives in the text and the hint (printing reads them); the
    // control itself stays hidden, as the date label does.
    LabelDate->hide();
    allconditioninfo->hide();
}

void TfrmQueryParent::SetStatusHint(QObject* sender)
{
    TfrmMDIParent::SetStatusHint(sender);
    showHintIn(sbStatus, sender, false);
}

void TfrmQueryParent::MouseMoveHint(QObject* sender)
{
    TfrmMDIParent::MouseMoveHint(sender);
    showHintIn(sbStatus, sender, true);
}

void TfrmQueryParent::N2Click()
{
    // Uses the grid found by showEvent, LoadGrid or MaskedKinds; while there is none, this and the
    // next two commands do nothing.
    gridFilter(m_grid);
}

void TfrmQueryParent::N3Click()
{
    gridLocate(m_grid);
}

void TfrmQueryParent::N4Click()
{
    gridColumnSetup(m_grid);
}

void TfrmQueryParent::N5Click()
{
    ExportReport(this);
}

} // namespace ledra::forms
