/*
 * Builds the bill window in code and keeps it in step with a BillDocument that holds the header
 * values, rows and status. Typing, header picks and grid edits change the document; noteChange
 * then tells whether the commands must be refreshed, and showHeader copies the document back to
 * the controls. FormCreate has to succeed before a bill is started. Loading a bill raises
 * m_showing so that the grid events it causes are not taken for the operator's edits. OpenBill,
 * NewBill and PostBill at the end check the permission, create the window, show it and then load,
 * start or post a bill.
 */
#include "modules/bills/TfrmBillParent.h"

#include "session/TdmClient.h"
#include "session/dispatch/FunctionDispatcher.h"
#include "common/format/NumberFormat.h"
#include "common/misc/BasicTypes.h"
#include "common/format/NumberRead.h"
#include "common/routines/NumberParsers.h"
#include "common/routines/BillKindNames.h"
#include "controls/billgrid/GeneralWGrid.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "controls/edits/BtnEdit.h"
#include "forms/base/ToolButtons.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/bills/BillChecks.h"
#include "modules/bills/BillSettlement.h"
#include "modules/bills/BillSettlementList.h"
#include "session/messages/Messages.h"
#include "modules/bills/BillEntry.h"
#include "modules/bills/BillHeaderLock.h"
#include "modules/bills/BillHeaderPlacement.h"
#include "modules/bills/BillLoader.h"
#include "modules/bills/BillTypeSets.h"
#include "session/AreaContext.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QEvent>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::bills {
namespace {

Q_LOGGING_CATEGORY(lcBillWindow, "ledra.bills.window")

using forms::ShowMsg;
using forms::TMsgButton;
using forms::TMsgKind;

// The controls of the header fields by number (19 and 20 have none).
const char* const kFieldNames[kBillTitleCount] = {"dtpBillDate",
                                                  "edtNumber",
                                                  "edtBType",
                                                  "edtKType",
                                                  "edtDType",
                                                  "edtEType",
                                                  "edtKType2",
                                                  "dtpGatheringDate",
                                                  "edtSummary",
                                                  "edtOtherEType",
                                                  "edtCustom01",
                                                  "edtCustom02",
                                                  "edtCustom03",
                                                  "edtCustom04",
                                                  "cbxDetailType",
                                                  "lblSumBeforeDiscountTotal",
                                                  "lblSumQty",
                                                  "lblSumTotal1",
                                                  "lblTotal",
                                                  nullptr,
                                                  nullptr,
                                                  "lblSumAssignableTotal",
                                                  "edtAccount",
                                                  "edtAccountTotal",
                                                  "edtOType",
                                                  "edtRealTotal",
                                                  "edtOddmentTotal",
                                                  "edtRelationBillNo",
                                                  "edtCustomSumTotal",
                                                  "cbSetCost"};

// These five are plain labels in the footer that showTotals fills. They have a value and no edit,
// so code that walks m_fields tests the pointers before using them.
bool isFooterLabel(int field)
{
    return field == 15 || field == 16 || field == 17 || field == 18 || field == 21;
}
// The fields whose edit is a button edit (dates, the combo box, the custom
// sum and the check box are plain).
bool isPickerField(int field)
{
    // This is true for whatever is not listed, so the amounts 23, 25 and 26 are button edits too.
    // It is also true for 19 and 20, which buildControls has already skipped because they have no
    // name.
    return field != 0 && field != 7 && field != 14 && field != 28 && field != 29 && !isFooterLabel(field);
}

} // namespace

// The constructor only builds and wires the objects; the layout is read in FormCreate, which has
// to run before the window is used.
TfrmBillParent::TfrmBillParent(client::TdmClient& dm, int billstyle, bool isOrder, const QString& name, int dcode, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_billName(name)
{
    setObjectName(QStringLiteral("frmBillParent"));
    FunctionCaption = BillKindName(billstyle);
    // The controls come first because the document is given the models of both grids. The handlers
    // connected here reach m_doc through this when they run, so they may be set up before it
    // exists.
    buildControls();
    m_doc = std::make_unique<BillDocument>(dm, billstyle, isOrder, MainGrid->Model(), OtherGrid->Model());
    m_doc->setDcode(dcode);
    // Status changes reach the screen through this callback: the document's state reports its
    // effects and applyEffects colours the header and sets the mark.
    m_doc->onStatusEffects = [this](const BillStateMachine::Effects& e) { applyEffects(e); };
    m_actions = std::make_unique<BillActions>(dm, *m_doc);
    buildSaveActions();
    m_rowFill = std::make_unique<BillRowFill>(BillEntryContext{dm, *m_doc, Conditions, this});
    bindRows();
    // BillActions calls back into the window for the checks, because they need the controls, the
    // grids and the row tracking as well as the document.
    m_actions->runChecksBeforeSave = [this](int a, int b) { return CheckBillBeforeSave(a, b); };
    bindFooterExits();
    applyButtonTypes();
    HelpTopic = BillHelpTopic(dm, billstyle);
    SetTitle(name);
}

// Defaulted here because destroying the unique_ptr members needs their complete types, which this
// file has.
TfrmBillParent::~TfrmBillParent() = default;

// Makes one box with a caption for each named field and then the grids, the status label and the
// tool bar. The order of kFieldNames is the field numbering used in m_fields, the layout and the
// document, so an entry must not be moved.
void TfrmBillParent::buildControls()
{
    auto* entry = new QVBoxLayout(pnlEntry);
    entry->setContentsMargins(4, 4, 4, 4);
    auto* header = new QWidget(pnlEntry);
    header->setObjectName(QStringLiteral("pnlBillTitle"));
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("pnlFooter"));
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(4, 2, 4, 2);
    m_headerGrid = grid;
    m_footerRow = footerRow;
    // Provisional position in a grid of four columns: the fifth placed field has place 4 and lands
    // in row 1, column 0. placeHeader moves the fields once the layout is known.
    int place = 0;
    for (int i = 0; i < kBillTitleCount; ++i) {
        if (!kFieldNames[i])
            continue;
        Field& f = m_fields[size_t(i)];
        f.box = new QWidget(isFooterLabel(i) ? footer : header);
        f.box->setObjectName(QStringLiteral("box_%1").arg(QLatin1StringView(kFieldNames[i])));
        auto* row = new QHBoxLayout(f.box);
        row->setContentsMargins(0, 0, 0, 0);
        f.caption = new QLabel(f.box);
        f.caption->setObjectName(QStringLiteral("lbl_%1").arg(QLatin1StringView(kFieldNames[i])));
        row->addWidget(f.caption);
        if (isFooterLabel(i)) {
            f.value = new QLabel(f.box);
            f.value->setObjectName(QLatin1StringView(kFieldNames[i]));
            row->addWidget(f.value);
            footerRow->addWidget(f.box);
        } else {
            // The check box and the detail type leave the loop early, so they never get an edit, a
            // picker or the typing handler. They also pass by the hide at the end of the loop;
            // buildSetCostBox hides its box itself.
            if (i == hfSetCost) {
                buildSetCostBox(f);
                footerRow->addWidget(f.box);
                continue;
            }
            if (i == hfDetailType) {
                buildDetailTypeBox(f);
                grid->addWidget(f.box, place / 4, place % 4);
                ++place;
                continue;
            }
            if (isPickerField(i)) {
                f.picker = new controls::TLabelBtnEdit(f.box);
                f.picker->setObjectName(QLatin1StringView(kFieldNames[i]));
                f.picker->OnSelectBasic = [this, i](QObject*, const QString& mode, bool& modified) {
                    // Enter picks only where typing picks (the header lock).
                    // The summary's abstracts open from the button only: Enter keeps what was typed.
                    if (mode == u"KEYDOWN" && (!m_fields[size_t(i)].picker->RunSelectBasic || i == hfSummary))
                        return;
                    PickHeaderField(i);
                    // Reports whether the field holds a value after the pick, so it is also true
                    // when the operator closed the picker and the old value stayed.
                    modified = !m_doc->headValue(i).isEmpty();
                };
                f.edit = f.picker->Edit();
                row->addWidget(f.picker, 1);
            } else {
                f.edit = new QLineEdit(f.box);
                f.edit->setObjectName(QLatin1StringView(kFieldNames[i]));
                row->addWidget(f.edit, 1);
                if (i == hfBillDate)
                    buildBillDateCalendar(f, row);
            }
            grid->addWidget(f.box, place / 4, place % 4);
            ++place;
            // textEdited fires for typing but not for setText, so showHeader and showTotals can
            // fill the edits without marking the bill as changed.
            connect(f.edit, &QLineEdit::textEdited, this, [this, i](const QString& text) {
                // A field of a base kind takes its value from the picker only.
                if (basedata::pickerKindOfBasicType(m_doc->formLayout().head[size_t(i)].basicType) < 0 || !m_fields[size_t(i)].picker)
                    m_doc->setHeadValue(i, text, text);
                if (m_doc->state().noteChange())
                    RefreshCommands();
            });
        }
        // Boxes stay hidden until applyHeadLayout shows those that the bill type's layout makes
        // visible.
        f.box->hide();
    }
    footerRow->addStretch(1);
    lblMark = new QLabel(header);
    lblMark->setObjectName(QStringLiteral("lblMark"));
    lblMark->hide();
    // Column 4 lies to the right of the four columns that the loop above fills.
    grid->addWidget(lblMark, 0, 4);
    // What the shown bill is, at the right of the window's status bar.
    lblBillState = new QLabel(sbStatus);
    lblBillState->setObjectName(QStringLiteral("lblBillState"));
    sbStatus->addPermanentWidget(lblBillState);

    MainGrid = new billgrid::TGeneralWGrid(pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    grpOther = new QGroupBox(pnlEntry);
    grpOther->setObjectName(QStringLiteral("grpOther"));
    auto* otherLayout = new QVBoxLayout(grpOther);
    buildFeeAllotPanel(otherLayout);
    buildSettlementTaxPanel(otherLayout);
    OtherGrid = new billgrid::TGeneralWGrid(grpOther);
    OtherGrid->setObjectName(QStringLiteral("OtherGrid"));
    otherLayout->addWidget(OtherGrid);
    auto* splitter = new QSplitter(Qt::Vertical, pnlEntry);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->addWidget(MainGrid);
    splitter->addWidget(grpOther);
    entry->addWidget(header);
    entry->addWidget(splitter, 1);
    entry->addWidget(footer);
    grpOther->hide();
    // Both grids report to the same handlers. A change counts as an edit only outside of loading;
    // without the m_showing test, opening a bill would already mark it as changed. The totals are
    // refreshed in either case.
    for (billgrid::TGeneralWGrid* g : {MainGrid, OtherGrid}) {
        g->Model().OnDataModifyed = [this] {
            if (!m_showing && m_doc->state().noteChange())
                RefreshCommands();
        };
        g->Model().CalcHejiEvent = [this] { showTotals(); };
    }

    // Adds one tool bar action with its object name and handler; an empty key sequence leaves it
    // without a shortcut. Actions appear in the order of these calls.
    auto action = [this](const char* name, const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = ToolBar->addAction(text);
        a->setObjectName(QLatin1StringView(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    acNew = action("acNew", QStringLiteral("新增"), {}, [this] { StartNewBill(); });
    acCancel = action("acCancel", QStringLiteral("取消"), {}, [this] { cancel(); });
    ToolBar->addSeparator();
    acFirst = action("acFirst", QStringLiteral("首张"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { GoFirstBill(); });
    acPrev = action("acPrev", QStringLiteral("上张"), QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { GoPrevBill(); });
    acNext = action("acNext", QStringLiteral("下张"), QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { GoNextBill(); });
    acLast = action("acLast", QStringLiteral("末张"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] { GoLastBill(); });
    ToolBar->addSeparator();
    acClose = action("acClose", QStringLiteral("退出"), {}, [this] { close(); });
}

// The check box carries the caption text itself, set in applyHeadLayout, so the separate caption
// label is hidden. It listens to clicked and not to toggled, because showHeader's setChecked must
// not count as a change by the operator.
void TfrmBillParent::buildSetCostBox(Field& f)
{
    cbSetCost = new QCheckBox(f.box);
    cbSetCost->setObjectName(QStringLiteral("cbSetCost"));
    f.box->layout()->addWidget(cbSetCost);
    f.caption->hide();
    f.box->hide();
    // cbSetCostClick: the value goes with the bill; in mode 1 or 2 the bill
    // becomes changed.
    connect(cbSetCost, &QCheckBox::clicked, this, [this](bool ticked) {
        // Stored as the text 1 or 0; showHeader ticks the box for 1 alone, so an empty value shows
        // as not ticked.
        m_doc->setHeadValue(hfSetCost, ticked ? QStringLiteral("1") : QStringLiteral("0"));
        // The lock of the header depends on this tick, so it is worked out again either way:
        // RefreshCommands ends up in SetReadOnlyMode, and the other branch calls it directly.
        if (cbSetCost->isVisibleTo(this) && m_doc->state().noteChange())
            RefreshCommands();
        else
            SetReadOnlyMode(m_doc->state().readOnly());
    });
}

// Reads the layout of the bill type and applies it. setUp answers 1 for success; -2 and -1 get a
// message for the missing grid or header configuration, and any other answer fails without a
// message from here.
bool TfrmBillParent::FormCreate()
{
    m_createdOk = false;
    const int loaded = m_doc->setUp();
    if (loaded == -2 || loaded == -1) {
        ShowMsg(loaded == -2 ? QStringLiteral("没有找到该单据类型的表格配置数据!") : QStringLiteral("没有找到该单据类型的表头配置数据!"),
                QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
        return false;
    }
    if (loaded != 1)
        return false;
    // The layout goes first because the commands refreshed below also set the read-only state,
    // which has to win over the layout's plain flags.
    applyHeadLayout();
    LoadDetailTypes();
    for (const QString& skipped : m_doc->formLayout().skippedColumns)
        qCInfo(lcBillWindow).noquote() << "not shown:" << skipped;
    // StartNewBill refuses to run while this is false, so it is set only after the layout and the
    // detail types are in place.
    m_createdOk = true;
    RefreshCommands();
    return true;
}

void TfrmBillParent::applyHeadLayout()
{
    const BillFormLayout& form = m_doc->formLayout();
    for (int i = 0; i < kBillTitleCount; ++i) {
        Field& f = m_fields[size_t(i)];
        if (!f.box)
            continue;
        const HeaderFieldLayout& h = form.head[size_t(i)];
        // The layout's own caption wins. When it is blank and a string number is given, the text
        // comes from the string library; with a blank caption and number 0 the caption stays
        // blank.
        QString caption = h.caption.trimmed().isEmpty() && h.stringNo != 0 ? services().dataModule().GetLibString(h.stringNo) : h.caption;
        f.caption->setText(caption);
        if (i == hfSetCost)
            cbSetCost->setText(caption);
        f.box->setVisible(h.visible);
        f.box->setEnabled(h.enabled);
        if (f.edit)
            f.edit->setReadOnly(h.readOnly);
        // The button shows when the layout asks for it, and regardless of that for the summary and
        // for fields whose basic type has a picker, since those take their value from a pick.
        if (f.picker)
            f.picker->SetBtnVisible(h.buttonVisible || i == hfSummary || basedata::pickerKindOfBasicType(h.basicType) >= 0);
    }
    MainGrid->setVisible(form.main.visible);
    grpOther->setVisible(form.other.visible);
    placeHeader();
}

// Moves the boxes to the places that placeHeaderFields gives for the bill type, the visible fields
// and option 26. It runs after the visibility is set, because it keeps each box as shown or hidden
// as it finds it.
void TfrmBillParent::placeHeader()
{
    const BillFormLayout& form = m_doc->formLayout();
    const QList<HeaderPlace> places = placeHeaderFields(
        m_doc->billstyle(), [&](int field) { return form.head[size_t(field)].visible; }, services().dataModule().SysOption(26));
    // All boxes are taken out before the first is put back, so no old cell overlaps a new one and
    // the footer positions count from a clean start. Removing a box from the layout that does not
    // hold it does nothing.
    for (const HeaderPlace& p : places)
        if (QWidget* box = m_fields[size_t(p.field)].box) {
            m_headerGrid->removeWidget(box);
            m_footerRow->removeWidget(box);
        }
    int footerPlace = 0;
    for (const HeaderPlace& p : places) {
        QWidget* box = m_fields[size_t(p.field)].box;
        if (!box)
            continue;
        // isHidden tells whether the box itself was hidden, whatever its parents do, so it is
        // right even while the window is not on screen yet.
        const bool shown = !box->isHidden();
        // Counting from 0 puts the placed boxes in front of the labels and the stretch that remain
        // in the footer.
        if (p.footer)
            m_footerRow->insertWidget(footerPlace++, box);
        else
            m_headerGrid->addWidget(box, p.row, p.column);
        box->setVisible(shown); // a move to another panel hides a widget
    }
}

// Copies the document's header to the controls. It has to follow any change that code makes to the
// document, because the controls do not watch it.
void TfrmBillParent::showHeader()
{
    for (int i = 0; i < kBillTitleCount; ++i) {
        Field& f = m_fields[size_t(i)];
        if (f.edit)
            f.edit->setText(m_doc->headText(i));
        if (f.picker)
            f.picker->SetTypeid(m_doc->headValue(i));
    }
    cbSetCost->setChecked(m_doc->headValue(hfSetCost).trimmed() == u"1");
    (m_doc->feeBasis() == 1 ? rdoQtyScale : rdoTotalScale)->setChecked(true);
    SelectDetailTypeItem(m_doc->receiptType());
    showReceivablePart();
    // Comes after cbSetCost is set above, since the lock is computed from the box's tick and would
    // otherwise use that of the bill shown before.
    SetReadOnlyMode(m_doc->state().readOnly());
    QString title = m_billName;
    if (!m_doc->billNumber().isEmpty())
        title += QStringLiteral(" - ") + m_doc->billNumber();
    setWindowTitle(title);
    showTotals();
}

// Recalculates the footer from the document and not from the edits, so a typed amount counts once
// it has been stored there. Only the displays are written here; the document keeps its values.
void TfrmBillParent::showTotals()
{
    FooterInputs in;
    in.oddment = StrToMoney(m_doc->headValue(hfOddment));
    in.accountTotal = StrToMoney(m_doc->headValue(hfAccountTotal));
    in.settledReceivable = StrToMoney(m_doc->settledReceivable());
    const BillFooter f = computeFooter(*m_doc, in);
    auto set = [&](int field, double value) {
        if (QLabel* l = m_fields[size_t(field)].value)
            l->setText(RoundTo4Str(value));
    };
    set(hfSumQty, f.sumQty);
    set(hfSumTotal1, f.sumTotal1);
    set(hfTotal, f.total);
    set(hfSumBeforeDiscount, f.beforeDiscount);
    set(hfAssignable, f.assignable);
    auto edit = [&](int field, bool shown, double value) {
        QLineEdit* e = m_fields[size_t(field)].edit;
        // What the user is typing stays until the field is left.
        if (shown && e && !(e == focusWidget() && !e->isReadOnly()))
            e->setText(RoundTo4Str(value));
    };
    // The real total also needs its own box to be shown. isVisibleTo answers for the window's
    // layout, so it works before the window itself is visible.
    edit(hfRealTotal, f.realShown && m_fields[hfRealTotal].box->isVisibleTo(this), f.realTotal);
    edit(hfAccountTotal, f.accountShown, f.accountTotal);
    edit(hfCustomSum, f.customShown, f.customSum);
}

// The amounts are evaluated on leaving the field and not at each key, since a half-typed number
// would already change the other amounts.
void TfrmBillParent::bindFooterExits()
{
    for (int field : {hfOddment, hfRealTotal, hfAccountTotal})
        if (QLineEdit* e = m_fields[size_t(field)].edit)
            connect(e, &QLineEdit::editingFinished, this, [this, field] { leaveFooterAmount(field); });
    // A tool bar action or shortcut need not take the focus from the edit, so editingFinished may
    // not have fired yet. This lets BillActions run the same step for an amount that is still
    // being typed.
    m_actions->leaveFocusedAmount = [this] { leaveFocusedAmount(); };
}

// Works out what follows from an amount just left; a read-only or absent edit is ignored, because
// editingFinished also fires when nothing could be typed.
void TfrmBillParent::leaveFooterAmount(int field)
{
    QLineEdit* e = m_fields[size_t(field)].edit;
    if (!e || e->isReadOnly())
        return;
    const int b = billstyle();
    if (field == hfRealTotal) {
        // The oddment is what the real total leaves of the bill total: with a bill total of 100.5
        // and 100 typed, it becomes 0.5. It goes to the document first, because showTotals reads
        // it from there.
        const QString oddment = RoundTo4Str(m_doc->billTotal() - StrToMoney(e->text()));
        m_doc->setHeadValue(hfOddment, oddment, oddment);
        if (QLineEdit* o = m_fields[size_t(hfOddment)].edit)
            o->setText(oddment);
    } else if (field == hfAccountTotal && b != 4 && b != 66) {
        // A changed account total affects the footer for types 4 and 66 alone. The oddment has no
        // such test and refreshes the totals for any type.
        return;
    }
    showTotals();
}

void TfrmBillParent::leaveFocusedAmount()
{
    // This is the window's own focus widget, which Qt remembers even while another window is
    // active.
    QWidget* focused = focusWidget();
    if (!focused)
        return;
    for (int field : {hfOddment, hfRealTotal, hfAccountTotal})
        if (m_fields[size_t(field)].edit == focused)
            leaveFooterAmount(field); // 结算税率 (edittax) has nothing to do on leaving
}

// Gives the text as displayed, from the label or else the edit. Fields with neither, such as the
// unused 19 and 20, give an empty string.
QString TfrmBillParent::footerText(int field) const
{
    const Field& f = m_fields.at(size_t(field));
    return f.value ? f.value->text() : f.edit ? f.edit->text() : QString();
}

// Passes the events of both grids on to BillRowFill, which has separate methods for the main and
// the other grid. The handlers look up m_rowFill when an event arrives, so it must stay alive as
// long as the grids can send them.
void TfrmBillParent::bindRows()
{
    auto& main = MainGrid->Model();
    auto& other = OtherGrid->Model();
    main.SelectBasicEvent = [this](const QString& filter, int kind, int row, bool& modified) {
        m_rowFill->mainGridSelectBasic(filter, kind, row, modified);
    };
    other.SelectBasicEvent = [this](const QString& filter, int kind, int row, bool& modified) {
        m_rowFill->otherGridSelectBasic(filter, kind, row, modified);
    };
    main.DblClickColEvent = [this](int kind, int row, bool& handled) { m_rowFill->mainGridDblClickCol(kind, row, handled); };
    other.DblClickColEvent = [this](int kind, int row, bool& handled) { m_rowFill->otherGridDblClickCol(kind, row, handled); };
    main.Calc().CanModifyForFieldEvent = [this](int kind, bool& can) { m_rowFill->mainGridCanModify(kind, can); };
    other.Calc().CanModifyForFieldEvent = [this](int kind, bool& can) { m_rowFill->otherGridCanModify(kind, can); };
    // Skipped during loading: the follow-up of a cell edit would otherwise run on stored rows and
    // could replace what was loaded. The first argument tells the grids apart, false for the main
    // and true for the other one.
    main.OnAfterCalcOneRow = [this] {
        if (!m_showing)
            m_rowFill->afterCellEdit(false, MainGrid->Model().GetCurrentKind(), MainGrid->Model().GetCurrentRow());
    };
    other.OnAfterCalcOneRow = [this] {
        if (!m_showing)
            m_rowFill->afterCellEdit(true, OtherGrid->Model().GetCurrentKind(), OtherGrid->Model().GetCurrentRow());
    };
}

// Adds the drop-down calendar to the bill date. The edit stays a plain line edit; the calendar is
// a popup, so a click outside closes it without a choice.
void TfrmBillParent::buildBillDateCalendar(Field& f, QHBoxLayout* row)
{
    btnBillDate = new QToolButton(f.box);
    btnBillDate->setObjectName(QStringLiteral("btnBillDate"));
    btnBillDate->setArrowType(Qt::DownArrow);
    // The button takes no focus, so clicking it does not by itself move the focus out of the date
    // edit, which eventFilter would treat as leaving the field.
    btnBillDate->setFocusPolicy(Qt::NoFocus);
    row->addWidget(btnBillDate);
    calBillDate = new QCalendarWidget(this);
    calBillDate->setObjectName(QStringLiteral("calBillDate"));
    calBillDate->setWindowFlags(Qt::Popup);
    calBillDate->hide();
    connect(btnBillDate, &QToolButton::clicked, this, [this] {
        // An empty or unreadable date opens the calendar at the login date.
        const QDate shown = QDate::fromString(m_doc->headValue(hfBillDate).trimmed(), QStringLiteral("yyyy-MM-dd"));
        calBillDate->setSelectedDate(shown.isValid() ? shown : services().dataModule().login().LoginDate);
        calBillDate->move(btnBillDate->mapToGlobal(QPoint(0, btnBillDate->height())));
        calBillDate->show();
    });
    // Shared by both signals below, clicked for the mouse and activated for the Return key. The
    // document takes the date first and the header is shown again afterwards, so anything else it
    // adapted appears too.
    auto picked = [this](QDate day) {
        calBillDate->hide();
        m_doc->billDatePicked(day);
        if (m_doc->state().noteChange())
            RefreshCommands();
        showHeader();
    };
    connect(calBillDate, &QCalendarWidget::clicked, this, picked);
    connect(calBillDate, &QCalendarWidget::activated, this, picked);
    f.edit->installEventFilter(this);
}

// Tells the document when the bill date gains and loses the focus; the header is redrawn only when
// billDateLeft reports true. The event always goes on to the base class, so the edit still handles
// it.
bool TfrmBillParent::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_fields[hfBillDate].edit) {
        if (event->type() == QEvent::FocusIn)
            m_doc->billDateEntered();
        else if (event->type() == QEvent::FocusOut && m_doc->billDateLeft())
            showHeader();
    }
    return TfrmMDIParent::eventFilter(watched, event);
}

// Runs the pick for one header field: build the request, let the operator choose, store id and
// name, then run the follow-ups. The button and the Enter key both arrive here, so the read-only
// tests are made here again.
void TfrmBillParent::PickHeaderField(int field)
{
    Field& f = m_fields.at(size_t(field));
    if (!f.picker || m_doc->state().readOnly() || m_doc->formLayout().head[size_t(field)].readOnly)
        return;
    // Has to come before the lookup of the picker kind, because the abstracts come from an area
    // routine and not from a base table.
    if (field == hfSummary) {
        pickCommonAbstract();
        return;
    }
    const int b = billstyle();
    const int basic = m_doc->formLayout().head[size_t(field)].basicType;
    const int kind = basedata::pickerKindOfBasicType(basic);
    if (kind < 0)
        return;
    // A warehouse bill of option 98 holds the goods of one partner: a new
    // partner empties the rows, after the operator agreed.
    if (field == hfPartner && b >= 46 && b <= 49 && services().dataModule().SysOption(98) && MainGrid->Model().CountFilledRows(13) > 0) {
        if (ShowMsg(serverMessage(services().dataModule(), 6112), QString(), TMsgKind::mkConfirmation,
                    TMsgButton::mbtOK | TMsgButton::mbtCancel)
            != forms::mrOk)
            return;
        MainGrid->Model().ClearData();
        m_doc->sideLines(false, false).clear();
        m_doc->sideLines(false, true).clear();
        showTotals();
    }
    basedata::PickRequest request;
    request.kind = kind;
    request.searchType = u'~';
    // Text that equals the stored name is no search: opening the picker on an unchanged field
    // passes an empty text, while newly typed text is passed on to narrow the choice.
    request.searchText = f.edit->text().trimmed() == m_doc->headText(field).trimmed() ? QString() : f.edit->text().trimmed();
    request.options = TBaseSelectOption::bopInsert;
    if (field == hfPartner && (b == 126 || b == 139 || b > 1000))
        request.options = {};
    // The account pick asks for subject type 15 for types 4 and 66 when option 101 is on, and for
    // 3 otherwise. Type 4 without the option therefore gets 3, as does type 66.
    if (field == hfAccount)
        request.subjectType = (b == 4 || b == 66) && services().dataModule().SysOption(101) ? 15 : 3;
    if (field == hfOperatingType)
        request.assistant1 = QString::number(b);
    // The cost objects of custom field 4 are those of the item of field 1.
    if (field == hfCustom4 && basic == btCBObject)
        request.assistant1 = QString::number(m_custom1Rec);
    if (field == hfCustom1 && (b == 160 || basic == btAtype)) {
        request.subjectType = 3;
        request.options = {};
    }
    basedata::TBaseArray picked;
    // Without a choice the method ends here, before the header field is touched.
    if (!basedata::SelectBase(services().dataModule(), request, picked, this) || picked.isEmpty())
        return;
    m_doc->setHeadValue(field, picked.first().TypeID, picked.first().FullName);
    // Kept for a later pick of custom field 4, which passes it as its restriction. It is cleared
    // when a new bill starts and when another is loaded, so it never stems from the previous bill.
    if (field == hfCustom1)
        m_custom1Rec = picked.first().Rec;
    if (field == hfOperatingType)
        m_doc->setOperatingTypeRec(picked.first().Rec);
    // The follow-ups run before showHeader, so the values they put into the document are on screen
    // with the picked one.
    m_rowFill->afterHeaderPick(field, picked.first().TypeID);
    if (m_doc->state().noteChange())
        RefreshCommands();
    showHeader();
}

// 摘要's button: the common abstracts, opened for browsing; no choice
// empties the summary.
void TfrmBillParent::pickCommonAbstract()
{
    const QVariant chosen = client::runAreaRoutine(QStringLiteral("SelectCommonAbstract"), {QString()}, QStringLiteral("常用摘要"));
    const QString text = chosen.toString();
    // An empty QVariant converts to an empty string, so the case without a choice needs no branch
    // of its own.
    m_doc->setHeadValue(hfSummary, text, text);
    if (m_doc->state().noteChange())
        RefreshCommands();
    showHeader();
}

// Collects what the checks need from the window and hands the decisions that need messages or the
// server over as callbacks, so BillChecks determines when they run. The result false stops the
// save; a and b are passed through unchanged.
bool TfrmBillParent::CheckBillBeforeSave(int a, int b)
{
    // Both grids are recalculated before anything is checked, so the checks do not work on amounts
    // from before the last edit.
    MainGrid->Model().RecalcCell(0, 0);
    OtherGrid->Model().RecalcCell(0, 0);
    BillCheckInputs in;
    in.footer.oddment = StrToMoney(m_doc->headValue(hfOddment));
    in.footer.accountTotal = StrToMoney(m_doc->headValue(hfAccountTotal));
    in.receiptType = m_doc->receiptType();
    // A changed posted bill: its stored amount is in the partner's balance already.
    in.modifyingPosted = m_actions->ModifyingPosted;
    in.saveKind = m_actions->SaveKind;
    in.billTotalAtLoad = m_actions->BillTotalAtLoad;
    // Option 48: a number another bill of the type holds is refused.
    in.checkBillNumber = [this](int a, int b) {
        // A save whose answer was lost may have posted the bill under this
        // number: the server tells by the save's key, not the number.
        if (!m_actions->saveKey().isEmpty())
            return true;
        client::TdmClient& dm = services().dataModule();
        const QString number = m_doc->billNumber();
        QString taken;
        // The number counts as taken only when the call succeeds and the answer is YES in upper or
        // lower case; with any other outcome this check lets the save continue.
        if (dm.GetVchNumber1(a, b, number, taken) && taken.compare(u"YES", Qt::CaseInsensitive) == 0) {
            forms::ShowMsg(forms::fillMessage(dm.GetServerMessage(6057), {number}), QString(), forms::TMsgKind::mkWarning,
                           forms::TMsgButton::mbtOK);
            return false;
        }
        return true;
    };
    in.focusField = [this](int field) {
        if (QLineEdit* e = m_fields.at(size_t(field)).edit)
            e->setFocus();
    };
    // The allocation to the listed open bills (stored after the post): the
    // question whether to allocate automatically, then the rows' checks.
    const double accountTotal = in.footer.accountTotal;
    // A bill without listed bills to settle passes at once. Otherwise the check of the total runs
    // first, and the rows are looked at only when it passed. The amount is captured by value, so
    // all calls use the one read at the start.
    const auto settlementChecked = [this, accountTotal] {
        return !listsBillsToSettle(*m_doc)
            || (checkSettlement(*m_doc, accountTotal) && checkSettlementRows(services().dataModule(), *m_doc, accountTotal));
    };
    in.checkSettlementLines = settlementChecked; // receipts and payments of the types that settle
    // The allocation is offered first because the two checks after it examine its result; the
    // first step that answers false ends the chain.
    in.checkSettleAllocation = [this] {          // 24
        return offerDeliveryAllocation(services().dataModule(), *m_doc) && checkSettlementSplit(*m_doc, true)
            && checkDeliverySettledAmount(services().dataModule(), *m_doc);
    };
    // The checks share the tracking object of the row fill, so they see the batches and serials
    // entered in this window.
    BillChecks checks(BillEntryContext{services().dataModule(), *m_doc, Conditions, this}, m_rowFill->tracking());
    if (!checks.CheckBillBeforeSave(a, b, in))
        return false;
    // Types 98 and 99 get the settlement check here, after all other checks have passed; for the
    // other types the result is already decided.
    const int style = billstyle();
    return (style != 98 && style != 99) || settlementChecked();
}

// Completes a bill that was just loaded with data kept beside its rows. ShowBill and move call it
// while m_showing is still set, so the cells filled here do not mark the bill as changed.
void TfrmBillParent::afterShown()
{
    m_custom1Rec = 0;
    BillEntryContext context{services().dataModule(), *m_doc, Conditions, this};
    QString taxRate; // a stored delivery settlement's 结算税率
    loadStoredSettlement(context, &taxRate);
    m_doc->setSettlementTaxRate(taxRate);
    BillTracking& t = m_rowFill->tracking();
    // The flags are loaded ahead of the batch and serial texts, which are filled for the rows that
    // are tracked.
    t.loadTrackFlags();
    t.fillRowBatchTexts();
    t.fillRowSerialTexts();
    // The rows' quantities in both units, where the layout shows them.
    if (services().dataModule().SysOption(33) && m_doc->layout().Columns[130].Visible)
        m_rowFill->fillMixedUnitTexts(false);
    m_rowFill->readPartnerPriceLevel(m_doc->headValue(hfPartner));
    // Remembers the partner the bill was loaded with, together with the price level read above;
    // startNewBillSteps resets the two as a pair.
    m_rowFill->lastPartnerId = m_doc->headValue(hfPartner);
}

void TfrmBillParent::applyEffects(const BillStateMachine::Effects& e)
{
    // When neither flag is set the colours stay as they are, so a change of state that does not
    // concern red leaves a red bill red.
    if (e.redOn || e.redOff) {
        const QString style = e.redOn ? QStringLiteral("color: red;") : QString();
        for (Field& f : m_fields) {
            if (f.caption)
                f.caption->setStyleSheet(style);
            if (f.edit)
                f.edit->setStyleSheet(style);
            if (f.value)
                f.value->setStyleSheet(style);
        }
    }
    const TBillMarkProp mark = billMark(e.mark);
    lblMark->setText(mark.Text);
    lblMark->setVisible(mark.Shown);
    // Mark 1 is blue and any other shown mark red; a hidden mark loses its style.
    lblMark->setStyleSheet(mark.Shown ? (e.mark == 1 ? QStringLiteral("color: blue;") : QStringLiteral("color: red;")) : QString());
}

// Runs the steps below inside BillActions' hooks for a new bill, and does nothing when FormCreate
// has not succeeded.
bool TfrmBillParent::StartNewBill()
{
    if (!m_createdOk)
        return false;
    return m_actions->runNewHooks([this] { return startNewBillSteps(); });
}

// Order matters here: BillActions learns first that the bill is replaced, then the document starts
// anew with m_showing set, and only after it is cleared are the header and the commands refreshed.
bool TfrmBillParent::startNewBillSteps()
{
    m_actions->billReplaced();
    m_showing = true;
    const bool started = m_doc->startNew();
    AllocationPending = false;
    // A new receipt or payment starts with the first receipt type and its account.
    if (started && cbxDetailType->count() > 0) {
        // Both calls stay inside the m_showing section, so choosing the default receipt type does
        // not make an untouched new bill count as changed.
        m_doc->setHeadValue(hfDetailType, QString::number(cbxDetailType->itemData(0).toInt()));
        ApplyDetailType(false);
    }
    // Price level -1 and the empty partner id drop what belonged to the previous bill's partner.
    m_rowFill->partnerPriceLevel = -1;
    m_rowFill->lastPartnerId.clear();
    m_custom1Rec = 0;
    m_showing = false;
    showHeader();
    RefreshCommands();
    // Entry starts at the first of partner, second warehouse, employee and department shown.
    for (int field : {hfPartner, hfWarehouse2, hfEmployee, hfDepartment})
        if (headField(field) && headField(field)->isVisibleTo(this)) {
            // The first field found takes the focus and ends the loop; with none of the four
            // shown, the focus stays where it was.
            headEdit(field)->setFocus();
            break;
        }
    return started;
}

void TfrmBillParent::showRefusal(int code)
{
    // Refusals are returned as negative message numbers, so the sign is turned here: a result of
    // -6052 shows the text of message 6052.
    ShowMsg(RefusalText(services().dataModule(), -code), QString(), TMsgKind::mkError, TMsgButton::mbtOK);
}

// Loads the bill whose code the document holds, which also serves to reload it after a cancel.
// True means it is on screen; a refusal has been shown to the operator before false is returned.
bool TfrmBillParent::ShowBill()
{
    forms::BusyCursor busy;
    // Painting is off while the rows come in and must be turned on again before the header is
    // shown, or the window would stay blank.
    setUpdatesEnabled(false);
    m_actions->billReplaced();
    m_showing = true;
    const int result = m_doc->showBill(m_doc->dcode());
    if (result >= 0)
        afterShown();
    m_showing = false;
    setUpdatesEnabled(true);
    showHeader();
    RefreshCommands();
    // The message waits until the window is refreshed, so the operator reads it over a screen that
    // matches the document.
    if (result < 0) {
        showRefusal(result);
        return false;
    }
    return true;
}

// The shared body of stepping between bills; the argument is the BillDocument method that makes
// the step. Here 0 means no bill was loaded, so afterShown needs a result above 0, and only a
// negative one is shown as a refusal.
void TfrmBillParent::move(int (BillDocument::*step)())
{
    // Open cell edits are completed first, so that the question about saving already takes the
    // last input into account.
    completeEdits();
    // Any answer but 0 keeps the current bill, and nothing has been replaced up to this point.
    if (m_actions->AskSaveBeforeLeave() != 0)
        return;
    m_actions->billReplaced();
    setUpdatesEnabled(false);
    m_showing = true;
    const int result = ((*m_doc).*step)();
    if (result > 0)
        afterShown();
    m_showing = false;
    setUpdatesEnabled(true);
    showHeader();
    RefreshCommands();
    if (result < 0)
        showRefusal(result);
}

void TfrmBillParent::cancel()
{
    // A posted receipt or payment whose settlement was entered again and is
    // not stored keeps it on screen: leaving would lose it.
    if (billStatus() == bsPosted && !checkSettlementSaved(services().dataModule(), *m_doc, acSaveSettle && acSaveSettle->isVisible()))
        return;
    // The state machine decides what cancelling means; starting anew and reloading refresh the
    // window themselves, so only the last case does it here.
    switch (m_doc->state().cancel()) {
    case BillStateMachine::CancelFollowUp::StartNew:
        StartNewBill();
        break;
    case BillStateMachine::CancelFollowUp::Reload:
        ShowBill();
        break;
    case BillStateMachine::CancelFollowUp::None:
        showHeader();
        RefreshCommands();
        break;
    }
}

// Brings every command in line with the document's state. All parts work from the one BillCommands
// value k, so they cannot disagree about the state. Call it after a change of status, of the
// changed flag or of AllocationPending.
void TfrmBillParent::RefreshCommands()
{
    // The test covers a call that arrives before the constructor has created m_actions. The audit
    // levels are passed on before commands() is asked, since the answer may depend on them.
    if (m_actions)
        m_doc->setOperatorAudits(!m_actions->OperatorAuditLevels().isEmpty());
    const BillCommands k = m_doc->commands(AllocationPending);
    acNew->setVisible(k.newBill.visible);
    acNew->setEnabled(k.newBill.enabled);
    keepPlace(acCancel, k.cancel);
    // Stepping is possible for any bill that is not a draft; on a draft the four buttons stay in
    // place, disabled.
    for (QAction* a : {acFirst, acPrev, acNext, acLast})
        keepPlace(a, {.visible = billStatus() != bsDraft, .enabled = true});
    refreshSaveCommands(k);
    refreshSettlementCommands(k);
    refreshFeeAllotPanel(k);
    refreshSettlementTaxPanel(k);
    lblBillState->setText(billStateText(billStatus(), m_doc->isOrder()));
    SetReadOnlyMode(m_doc->state().readOnly());
    // Comes last because it depends on which actions the calls above have left visible.
    forms::hideEmptyGroupSeparators(ToolBar);
}

// The state of a stored bill in the words of the bill lists' state column
// (a red-reversed bill also carries its mark 已冲红).
QString billStateText(BillStatus status, bool isOrder)
{
    if (isOrder)
        return {};
    switch (status) {
    case bsDraft:
        return QStringLiteral("草稿");
    // Reversed and red-word bills share the text of a posted one; an unlisted status gives an
    // empty text, which clears the label.
    case bsPosted:
    case bsReversed:
    case bsRedWord:
        return QStringLiteral("过账单据");
    case bsInAudit:
        return QStringLiteral("等待审核");
    default:
        return {};
    }
}

// A command the state hides keeps its button, disabled: the buttons after
// it stay where the user's next click expects them.
void TfrmBillParent::keepPlace(QAction* action, const BillCommand& command)
{
    action->setVisible(true);
    // A command that is enabled but not visible therefore appears as a disabled button.
    action->setEnabled(command.visible && command.enabled);
}

// Applies the lock that headerLockOf derives from the document, the read-only flag, the tick of
// cbSetCost and the pending allocation. It sets the controls both ways, so calling it again after
// any of these changed is enough and nothing has to be undone first.
void TfrmBillParent::SetReadOnlyMode(bool readOnly)
{
    const HeaderLock lock = headerLockOf(*m_doc, readOnly, cbSetCost->isChecked(), AllocationPending);
    m_headerEditable = lock.headerEditable;
    for (int i = 0; i < kBillTitleCount; ++i) {
        Field& f = m_fields[size_t(i)];
        const HeaderControlLock& l = lock.field[size_t(i)];
        if (f.picker) {
            f.picker->SetReadOnly(l.readOnly);
            f.picker->SetBtnEnabled(l.buttonEnabled);
            // With typing picks off, the handler set in buildControls ignores Enter, so a locked
            // field cannot open its picker from the keyboard.
            f.picker->RunSelectBasic = l.typingPicks;
        } else if (f.edit) {
            f.edit->setReadOnly(l.readOnly);
            // The dates are the control itself.
            if (i == hfBillDate || i == hfGatheringDate)
                f.edit->setEnabled(l.buttonEnabled);
            // The calendar button has to be locked separately, because a picked day goes straight
            // to the document and does not pass through the edit.
            if (i == hfBillDate)
                btnBillDate->setEnabled(l.buttonEnabled && !l.readOnly);
        }
    }
    cbxDetailType->setEnabled(lock.field[hfDetailType].enabled);
    cbSetCost->setEnabled(lock.field[hfSetCost].enabled);
    btypecheck->setEnabled(!readOnly);
    btypeedit->setReadOnly(readOnly);
    // Each grid has its own flag, so one can stay open for entry while the other is locked.
    MainGrid->Model().SetReadOnly(lock.mainGridReadOnly);
    OtherGrid->Model().SetReadOnly(lock.otherGridReadOnly);
}

// ---- the entry routines -------------------------------------------------------------

namespace {

// Returns a window that is set up but not yet shown, or null. A window that failed FormCreate was
// never shown, so it can be deleted directly instead of being closed.
TfrmBillParent* createWindow(client::TdmClient& dm, int billstyle, bool isOrder, const QString& name, int dcode)
{
    auto* window = new TfrmBillParent(dm, billstyle, isOrder, name, dcode);
    if (!window->FormCreate()) {
        delete window;
        return nullptr;
    }
    return window;
}

// Asks whether this bill type may be opened and tells the operator if not, so callers simply
// return. The name is written only when the answer is yes.
bool allowed(client::TdmClient& dm, int billstyle, bool sameName, QString& name)
{
    const BillOpenCheck check = CheckBillOpen(dm, billstyle, sameName);
    if (check.allowed) {
        name = check.name;
        return true;
    }
    ShowMsg(RefusalText(dm, check.messageNumber), QString(), check.messageNumber == 6052 ? TMsgKind::mkError : TMsgKind::mkInformation,
            TMsgButton::mbtOK);
    return false;
}

// Any error while a window is created, set up or shown becomes the one
// message of a window that could not be opened.
template <typename F> auto guarded(F&& f) -> decltype(f())
{
    // Only exceptions derived from std::exception are turned into the message; others pass
    // through.
    try {
        return f();
    } catch (const std::exception& e) {
        qCWarning(lcBillWindow) << "opening a bill failed:" << e.what();
        ShowMsg(BillOpenFailureText(), QString(), TMsgKind::mkError, TMsgButton::mbtOK);
        // The empty braces give the failure value of the wrapped function's type: a null window or
        // false.
        return {};
    }
}

} // namespace

// Opens a stored bill by its code. The bill type is looked up from the code first, because the
// permission, the title and the layout depend on it.
TfrmBillParent* OpenBill(client::TdmClient& dm, int dcode, bool isOrder, bool flag)
{
    return guarded([&]() -> TfrmBillParent* {
        const int billstyle = GetBillStyleOfBill(dm, dcode, isOrder);
        QString name;
        if (!allowed(dm, billstyle, false, name))
            return nullptr;
        TfrmBillParent* window = createWindow(dm, billstyle, isOrder, name.isEmpty() ? BillKindName(billstyle) : name, dcode);
        if (!window)
            return nullptr;
        // Set before the window is shown and the bill loaded, so it is in place for whatever runs
        // during those steps.
        window->OpenFlag = flag;
        forms::ShowMdiChild(window);
        // The result is not needed: ShowBill has already shown a refusal, and the window stays
        // open and is returned either way.
        window->ShowBill();
        return window;
    });
}

// Opens an empty bill of the given type. The code 0 stands for no stored bill, and whether it is
// an order follows from the type set, as there is no stored bill to ask.
TfrmBillParent* NewBill(client::TdmClient& dm, int billstyle)
{
    return guarded([&]() -> TfrmBillParent* {
        QString name;
        if (!allowed(dm, billstyle, true, name))
            return nullptr;
        TfrmBillParent* window = createWindow(dm, billstyle, inSet(billstyle, BillTypeSet::Order), BillKindName(billstyle), 0);
        if (!window)
            return nullptr;
        window->headEdit(hfPartner)->setToolTip(QString());
        forms::ShowMdiChild(window);
        // The window is shown before the bill starts, so on failure it is closed rather than
        // deleted.
        if (!window->StartNewBill()) {
            window->close();
            return nullptr;
        }
        return window;
    });
}

// Posts a stored draft through a real window: load it, switch it to modifying, and save it as the
// operator would, with all checks and messages. True means it was posted.
bool PostBill(client::TdmClient& dm, QChar mode, int billstyle, int dcode)
{
    return guarded([&]() -> bool {
        QString name;
        if (!allowed(dm, billstyle, true, name))
            return false;
        TfrmBillParent* window = createWindow(dm, billstyle, false, name, dcode);
        if (!window)
            return false;
        window->actions().PostMode = mode;
        // A, 1 and D are the modes accepted here; with any other the window is closed before it is
        // shown or anything is loaded.
        if (mode != u'A' && mode != u'1' && mode != u'D') {
            window->close();
            return false;
        }
        // Set before the save, so the save in mode A already runs as an audit pass.
        window->actions().audit().SetAuditPass(mode == u'A');
        forms::ShowMdiChild(window);
        // Modifying needs the loaded bill, so a refused load ends here without trying it.
        if (!window->ShowBill() || !window->BeginModify())
            return false;
        const bool posted = window->SaveCurrentBill();
        BillAuditEngine& audit = window->actions().audit();
        // After the save the pass remains only where mode A did not post, so that saving again
        // from the open window still counts as the audit. Mode A posted gives false, mode A not
        // posted gives true, and modes 1 and D give false.
        audit.SetAuditPass(!posted && mode == u'A');
        if (posted && mode == u'A') {
            // The audit rows follow the bill posted from the audited draft.
            audit.SetMode(u'F');
            // This is the code the caller passed in, that of the draft, and not one read from the
            // document after posting.
            audit.SetDCode(dcode);
            audit.Execute();
            // Only a posted audit closes its window; in modes 1 and D, or when posting failed, it
            // stays open with the bill.
            window->close();
        }
        return posted;
    });
}

} // namespace ledra::bills
