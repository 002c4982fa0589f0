#include "modules/bills/TfrmBillParent.h"

#include "client/core/TdmClient.h"
#include "client/core/dispatch/FunctionDispatcher.h"
#include "common/format/NumberFormat.h"
#include "common/routines/BillKindNames.h"
#include "controls/billgrid/GeneralWGrid.h"
#include "forms/messages/Messages.h"
#include "modules/bills/BillEntry.h"
#include "modules/bills/BillLoader.h"
#include "modules/bills/BillTypeSets.h"

#include <QtCore/QLoggingCategory>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::bills {
namespace {

Q_LOGGING_CATEGORY(lcBillWindow, "ledra.bills.window")

using forms::ShowMsg;
using forms::TMsgButton;
using forms::TMsgKind;

// The controls of the header fields by number (19 and 20 have none).
const char* const kFieldNames[kBillTitleCount] = {
    "dtpBillDate", "edtNumber", "edtBType", "edtKType", "edtDType", "edtEType", "edtKType2", "dtpGatheringDate", "edtSummary",
    "edtOtherEType", "edtCustom01", "edtCustom02", "edtCustom03", "edtCustom04", "cbxDetailType", "lblSumBeforeDiscountTotal",
    "lblSumQty", "lblSumTotal1", "lblTotal", nullptr, nullptr, "lblSumAssignableTotal", "edtAccount", "edtAccountTotal", "edtOType",
    "edtRealTotal", "edtOddmentTotal", "edtRelationBillNo", "edtCustomSumTotal", "cbSetCost"};

bool isFooterLabel(int field) { return field == 15 || field == 16 || field == 17 || field == 18 || field == 21; }

} // namespace

TfrmBillParent::TfrmBillParent(client::TdmClient& dm, int billstyle, bool isOrder, const QString& name, int dcode, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_billName(name)
{
    setObjectName(QStringLiteral("frmBillParent"));
    FunctionCaption = BillKindName(billstyle);
    buildControls();
    m_doc = std::make_unique<BillDocument>(dm, billstyle, isOrder, MainGrid->Model(), OtherGrid->Model());
    m_doc->setDcode(dcode);
    m_doc->onStatusEffects = [this](const BillStateMachine::Effects& e) { applyEffects(e); };
    m_actions = std::make_unique<BillActions>(dm, *m_doc);
    buildSaveActions();
    HelpTopic = BillHelpTopic(dm, billstyle);
    SetTitle(name);
}

TfrmBillParent::~TfrmBillParent() = default;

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
            f.edit = new QLineEdit(f.box);
            f.edit->setObjectName(QLatin1StringView(kFieldNames[i]));
            row->addWidget(f.edit, 1);
            grid->addWidget(f.box, place / 4, place % 4);
            ++place;
            connect(f.edit, &QLineEdit::textEdited, this, [this, i](const QString& text) {
                m_doc->setHeadValue(i, text, text);
                if (m_doc->state().noteChange())
                    RefreshCommands();
            });
        }
        f.box->hide();
    }
    footerRow->addStretch(1);
    lblMark = new QLabel(header);
    lblMark->setObjectName(QStringLiteral("lblMark"));
    lblMark->hide();
    grid->addWidget(lblMark, 0, 4);

    MainGrid = new billgrid::TGeneralWGrid(pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    grpOther = new QGroupBox(pnlEntry);
    grpOther->setObjectName(QStringLiteral("grpOther"));
    auto* otherLayout = new QVBoxLayout(grpOther);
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
    for (billgrid::TGeneralWGrid* g : {MainGrid, OtherGrid}) {
        g->Model().OnDataModifyed = [this] {
            if (!m_showing && m_doc->state().noteChange())
                RefreshCommands();
        };
        g->Model().CalcHejiEvent = [this] { showTotals(); };
    }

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

bool TfrmBillParent::FormCreate()
{
    m_createdOk = false;
    const int loaded = m_doc->setUp();
    if (loaded == -2 || loaded == -1) {
        ShowMsg(loaded == -2 ? QStringLiteral("没有找到该单据类型的表格配置数据!") : QStringLiteral("没有找到该单据类型的表头配置数据!"), QString(),
                TMsgKind::mkInformation, TMsgButton::mbtOK);
        return false;
    }
    if (loaded != 1)
        return false;
    applyHeadLayout();
    for (const QString& skipped : m_doc->formLayout().skippedColumns)
        qCInfo(lcBillWindow).noquote() << "not shown:" << skipped;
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
        QString caption = h.caption.trimmed().isEmpty() && h.stringNo != 0 ? services().dataModule().GetLibString(h.stringNo) : h.caption;
        f.caption->setText(caption);
        f.box->setVisible(h.visible);
        f.box->setEnabled(h.enabled);
        if (f.edit)
            f.edit->setReadOnly(h.readOnly);
    }
    MainGrid->setVisible(form.main.visible);
    grpOther->setVisible(form.other.visible);
}

void TfrmBillParent::showHeader()
{
    for (int i = 0; i < kBillTitleCount; ++i) {
        Field& f = m_fields[size_t(i)];
        if (f.edit)
            f.edit->setText(m_doc->headText(i));
        const bool readOnly = m_doc->state().readOnly() || m_doc->formLayout().head[size_t(i)].readOnly;
        if (f.edit)
            f.edit->setReadOnly(readOnly);
    }
    QString title = m_billName;
    if (!m_doc->billNumber().isEmpty())
        title += QStringLiteral(" - ") + m_doc->billNumber();
    setWindowTitle(title);
    showTotals();
}

void TfrmBillParent::showTotals()
{
    const auto& model = MainGrid->Model();
    const bool sales = inSet(billstyle(), BillTypeSet::SalesLabels);
    auto set = [&](int field, double value) {
        if (QLabel* l = m_fields[size_t(field)].value)
            l->setText(RoundTo4Str(value));
    };
    set(hfSumQty, model.GetColumnTotal(311));
    set(hfTotal, m_doc->billTotal());
    set(hfSumTotal1, model.GetColumnTotal(387));
    set(hfSumBeforeDiscount, model.GetColumnTotal(396));
    Q_UNUSED(sales);
}

void TfrmBillParent::applyEffects(const BillStateMachine::Effects& e)
{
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
    lblMark->setStyleSheet(mark.Shown ? (e.mark == 1 ? QStringLiteral("color: blue;") : QStringLiteral("color: red;")) : QString());
}

bool TfrmBillParent::StartNewBill()
{
    if (!m_createdOk)
        return false;
    return m_actions->runNewHooks([this] { return startNewBillSteps(); });
}

bool TfrmBillParent::startNewBillSteps()
{
    m_actions->billReplaced();
    m_showing = true;
    const bool started = m_doc->startNew();
    m_showing = false;
    showHeader();
    RefreshCommands();
    return started;
}

void TfrmBillParent::showRefusal(int code)
{
    ShowMsg(RefusalText(services().dataModule(), -code), QString(), TMsgKind::mkError, TMsgButton::mbtOK);
}

bool TfrmBillParent::ShowBill()
{
    forms::BusyCursor busy;
    setUpdatesEnabled(false);
    m_actions->billReplaced();
    m_showing = true;
    const int result = m_doc->showBill(m_doc->dcode());
    m_showing = false;
    setUpdatesEnabled(true);
    showHeader();
    RefreshCommands();
    if (result < 0) {
        showRefusal(result);
        return false;
    }
    return true;
}

void TfrmBillParent::move(int (BillDocument::*step)())
{
    completeEdits();
    if (m_actions->AskSaveBeforeLeave() != 0)
        return;
    m_actions->billReplaced();
    setUpdatesEnabled(false);
    m_showing = true;
    const int result = ((*m_doc).*step)();
    m_showing = false;
    setUpdatesEnabled(true);
    showHeader();
    RefreshCommands();
    if (result < 0)
        showRefusal(result);
}

void TfrmBillParent::cancel()
{
    switch (m_doc->state().cancel()) {
    case BillStateMachine::CancelFollowUp::StartNew: StartNewBill(); break;
    case BillStateMachine::CancelFollowUp::Reload: ShowBill(); break;
    case BillStateMachine::CancelFollowUp::None:
        showHeader();
        RefreshCommands();
        break;
    }
}

void TfrmBillParent::RefreshCommands()
{
    const BillCommands k = m_doc->commands();
    acNew->setVisible(k.newBill.visible);
    acNew->setEnabled(k.newBill.enabled);
    acCancel->setVisible(k.cancel.visible);
    const bool stored = m_doc->dcode() > 0;
    for (QAction* a : {acFirst, acPrev, acNext, acLast}) {
        a->setVisible(billStatus() != bsDraft);
        a->setEnabled(true);
    }
    Q_UNUSED(stored);
    refreshSaveCommands(k);
    const bool readOnly = m_doc->state().readOnly();
    MainGrid->Model().SetReadOnly(readOnly);
    OtherGrid->Model().SetReadOnly(readOnly);
}

// ---- the entry routines -------------------------------------------------------------

namespace {

TfrmBillParent* createWindow(client::TdmClient& dm, int billstyle, bool isOrder, const QString& name, int dcode)
{
    auto* window = new TfrmBillParent(dm, billstyle, isOrder, name, dcode);
    if (!window->FormCreate()) {
        delete window;
        return nullptr;
    }
    return window;
}

bool allowed(client::TdmClient& dm, int billstyle, bool sameName, QString& name)
{
    const BillOpenCheck check = CheckBillOpen(dm, billstyle, sameName);
    if (check.allowed) {
        name = check.name;
        return true;
    }
    ShowMsg(RefusalText(dm, check.messageNumber), QString(), check.messageNumber == 6052 ? TMsgKind::mkError : TMsgKind::mkInformation, TMsgButton::mbtOK);
    return false;
}

// Any error while a window is created, set up or shown becomes the one
// message of a window that could not be opened.
template <typename F>
auto guarded(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const std::exception& e) {
        qCWarning(lcBillWindow) << "opening a bill failed:" << e.what();
        ShowMsg(BillOpenFailureText(), QString(), TMsgKind::mkError, TMsgButton::mbtOK);
        return {};
    }
}

} // namespace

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
        window->OpenFlag = flag;
        forms::ShowMdiChild(window);
        window->ShowBill();
        return window;
    });
}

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
        if (!window->StartNewBill()) {
            window->close();
            return nullptr;
        }
        return window;
    });
}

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
        if (mode != u'A' && mode != u'1' && mode != u'D') {
            window->close();
            return false;
        }
        window->actions().AuditPass = mode == u'A';
        forms::ShowMdiChild(window);
        if (!window->ShowBill() || !window->BeginModify())
            return false;
        const bool posted = window->SaveCurrentBill();
        window->actions().AuditPass = !posted && mode == u'A';
        if (posted && mode == u'A')
            window->close();
        return posted;
    });
}

} // namespace ledra::bills
