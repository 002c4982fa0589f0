/*
 * Shows one base-data kind as a browsable list, with the window supplying the widgets and BaseList
 * the behaviour. A tool button, double click or Enter calls BaseList, which works back on the
 * window through BaseListHost: it sets the procedure name and conditions, has runListProcedure()
 * fill the grid, and adjusts the path, list mode and up button. The constructor only builds and
 * wires; the first InitForm() starts the list. m_started keeps that start from being repeated and
 * holds back path updates until then.
 */
#include "modules/basedata/TfrmBaseList.h"

#include "session/AreaContext.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "session/messages/Messages.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/basedata/KindSwitch.h"
#include "modules/basedata/ListWindowTools.h"
#include "protocol/interface/ServerInterface.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::basedata {

using namespace ledra::controls;
using namespace ledra::iface;

namespace {

const QString kHelpTopic = QStringLiteral("系统初始化/常用操作");
const QString kAssignCaption = QStringLiteral("指定科目");

} // namespace

TfrmBaseList::TfrmBaseList(client::TdmClient& dm, const BaseListKind& kind, QWidget* parent)
    : TfrmQueryParent(dm, parent)
{
    setObjectName(QStringLiteral("frmBaseList"));
    // The kind's own function: its rights, help topic and saved layout are
    // read under it when the window is shown.
    FunctionCaption = QString::fromUtf16(kind.functionCaption);
    LayoutSuffix = QString::fromUtf16(kind.layoutSuffix);
    // Only the base letter and the shown class go to the list procedures.
    Conditions.setAllNull();

    auto* layout = new QVBoxLayout(pnlEntry);
    layout->setContentsMargins(4, 4, 4, 4);
    lblName = new QLabel(pnlEntry);
    lblName->setObjectName(QStringLiteral("lblName"));
    MainGrid = new TGeneralGrid(pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    layout->addWidget(lblName);
    layout->addWidget(MainGrid, 1);

    sbtnNew = addToolButton(QStringLiteral("sbtnNew"), QStringLiteral("增加同级"), gbtNew);
    sbtnEdit = addToolButton(QStringLiteral("sbtnEdit"), QStringLiteral("修改"), gbtEdit);
    sbtnClass = addToolButton(QStringLiteral("sbtnClass"), QStringLiteral("增加下级"), gbtClass);
    sbtnDelete = addToolButton(QStringLiteral("sbtnDelete"), QStringLiteral("删除"), gbtDelete);
    sbtnUp = addToolButton(QStringLiteral("sbtnUp"), QStringLiteral("上一级"), gbtMoveUp);
    sbtnList = addToolButton(QStringLiteral("sbtnList"), QStringLiteral("列表"), gbtList);
    sbtnAssign = addToolButton(QStringLiteral("sbtnAssign"), kAssignCaption, gbtNone);
    sbtnPrint = addToolButton(QStringLiteral("sbtnPrint"), QStringLiteral("打印"), gbtPrint);
    sbtnHelp = addToolButton(QStringLiteral("sbtnHelp"), QStringLiteral("帮助"), gbtHelp);
    sbtnClose = addToolButton(QStringLiteral("sbtnClose"), QStringLiteral("关闭"), gbtClose);

    attachPrintMenu(sbtnPrint, *this, [this] { resetAssignCaption(); });

    // Made after the grid and the buttons because BaseList receives this window as its host, and
    // the host methods use those widgets. setupColumns() further down reads m_list->kind(), so it
    // has to follow.
    m_list = std::make_unique<BaseList>(services(), *this, kind);
    m_list->openRecord = [](int k, QChar mode, const QString& id, const QString& templateId) {
        return OpenRecordDialog(k, mode, id, templateId);
    };
    // The choice dialog is a child of this window, hence the captured this; the record dialog
    // above needs nothing from the window.
    m_list->askChoice = [this](const QString& title, const QList<int>& numbers, int defaultPosition) {
        return SelectOneOf(services().dataModule(), title, numbers, defaultPosition, this);
    };

    connect(sbtnNew, &QAbstractButton::clicked, this, [this] {
        m_list->addSameLevel();
        resetAssignCaption();
    });
    connect(sbtnEdit, &QAbstractButton::clicked, this, [this] {
        m_list->modify();
        resetAssignCaption();
    });
    connect(sbtnClass, &QAbstractButton::clicked, this, [this] {
        m_list->addBelow();
        resetAssignCaption();
    });
    connect(sbtnDelete, &QAbstractButton::clicked, this, [this] {
        m_list->deleteCurrent();
        resetAssignCaption();
    });
    connect(sbtnUp, &QAbstractButton::clicked, this, [this] {
        m_list->up();
        resetAssignCaption();
    });
    connect(sbtnList, &QAbstractButton::clicked, this, [this] {
        m_list->toggleList();
        resetAssignCaption();
    });
    connect(sbtnClose, &QAbstractButton::clicked, this, &QWidget::close);
    // 指定科目: the chart's attribute classes, by the routine's name (the
    // dispatcher says so when this build has no chart).
    connect(sbtnAssign, &QAbstractButton::clicked, this, [this] {
        client::runAreaRoutine(QStringLiteral("ShowAccountAttributes"), {}, kAssignCaption);
        resetAssignCaption();
    });
    connect(MainGrid, &TYtxGrid::OnDblClick, this, [this] {
        m_list->activateCurrent();
        resetAssignCaption();
    });
    // Keys pressed in the grid are reported here, so Escape is handled in this place as well as in
    // keyPressEvent().
    connect(MainGrid, &TGeneralGrid::OnKeyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            m_list->activateCurrent();
        else if (key == Qt::Key_Escape)
            close();
    });

    SetTitle(kind.title.resolve([this](int n) { return services().GetLibString(n); }));
    sbtnAssign->setVisible(kind.kind == sbtATypeCW);
    // These two kinds get neither list mode nor records below another. applyListMode() has to
    // repeat the disabling, because it switches the button together with the other editing
    // buttons.
    if (kind.kind == sbtArea || kind.kind == sbtGPType) {
        sbtnList->hide();
        sbtnClass->setEnabled(false);
    }
    setupColumns();
    if (kind.kind == sbtMType) {
        // The projects' indicator type as its text.
        MainGrid->Model().OnFieldNoForText = [this](int, QString& value) {
            const QString v = value.trimmed();
            value = v == u"0" ? services().GetLibString(3336) : v == u"1" ? services().GetLibString(3337) : QString();
        };
    }
    // Ties a refresh of this list to its kind number for as long as the window lives. The member
    // is declared after m_list and so is destroyed before it, which matters because the callback
    // uses m_list.
    m_openList = std::make_unique<forms::BaseListEntry>(kind.kind, [this] { m_list->refresh(); });
}

TfrmBaseList::~TfrmBaseList() = default;

TGSpeedBtn* TfrmBaseList::addToolButton(const QString& name, const QString& caption, int kind)
{
    return m_tools.add(name, caption, kind);
}

// Builds the grid's column list from the kind. Each entry is the caption, followed by a semicolon
// and the display text if there is one: caption X with display Y gives "X;Y", without it just "X".
// The row-number column comes first. ApplyFieldList() is last so that it works on the finished
// settings.
void TfrmBaseList::setupColumns()
{
    const BaseListKind& k = m_list->kind();
    auto library = [this](int n) { return services().GetLibString(n); };
    QStringList visible{QStringLiteral("行号;FIX")};
    for (const BaseListColumn& c : k.columns) {
        const QString display = c.display.resolve(library);
        visible << (display.isEmpty() ? QString::fromUtf16(c.caption) : QString::fromUtf16(c.caption) + u';' + display);
    }
    MainGrid->FieldListAll() = visible;
    MainGrid->Model().FieldListNameVs() = k.fields;
    MainGrid->Model().SetNoSortSpace(true);
    MainGrid->ApplyFieldList();
}

GeneralGridModel& TfrmBaseList::grid()
{
    return MainGrid->Model();
}

// The help topic is assigned after the base class has run, so this value is the one that stands. A
// repeated InitForm() does not start the list again, which leaves the user at the level already
// reached.
void TfrmBaseList::InitForm()
{
    TfrmQueryParent::InitForm();
    HelpTopic = kHelpTopic;
    if (!m_started) {
        m_started = true;
        m_list->start();
        showPath();
    }
}

// Runs the procedure and conditions set beforehand and returns its code. A negative code leaves
// the grid's rows as they were, and the caller has to deal with it.
int TfrmBaseList::runListProcedure()
{
    const int code = OpenQuery();
    if (code >= 0) {
        LoadGrid();
        GeneralGridModel& g = MainGrid->Model();
        // The list always ends with one empty row.
        g.SetDataRowCount(g.DataRowCount() + 1);
        MainGrid->ApplyFieldList();
        RefreshControls();
    }
    // Done on failure too, so that the next run does not start with this run's parameters or an
    // open record set.
    cdsGetRecordSet.close();
    cdsGetRecordSet.params().Clear();
    return code;
}

// Fits the path into the space left of CWBackPanel1, or into the window's width while that panel
// has no position yet. pathLabelText() is given the names and a test for whether a text fits. With
// the label at x 4 and a limit of 400, a text 395 wide fits (399) and one 396 wide does not (400).
void TfrmBaseList::showPath()
{
    if (m_list->listMode()) {
        lblName->hide();
        return;
    }
    lblName->show();
    const int limit = CWBackPanel1->geometry().left() > 0 ? CWBackPanel1->geometry().left() : width();
    const QFontMetrics metrics(lblName->font());
    lblName->setText(
        pathLabelText(m_list->pathNames(), [&](const QString& text) { return lblName->x() + metrics.horizontalAdvance(text) < limit; }));
    if (m_list->parentId() == forms::kAllRecordsId)
        sbtnClose->setText(QStringLiteral("关闭"));
}

void TfrmBaseList::applyListMode(bool listMode)
{
    // The caption names the mode a click leads to, not the current one: 分级 while the flat list is
    // shown, 列表 while the levels are. The fixed texts step in when the library has none.
    sbtnList->setText(services().GetLibString(listMode ? 3485 : 1067));
    if (sbtnList->text().isEmpty())
        sbtnList->setText(listMode ? QStringLiteral("分级") : QStringLiteral("列表"));
    // Adding, changing and deleting are possible only in the level view. Leaving list mode enables
    // the four buttons together, so the kinds without lower levels need 增加下级 switched off again
    // afterwards.
    for (TGSpeedBtn* b : {sbtnNew, sbtnEdit, sbtnClass, sbtnDelete})
        b->setEnabled(!listMode);
    const int kind = m_list->kindNumber();
    if (kind == sbtArea || kind == sbtGPType)
        sbtnClass->setEnabled(false);
    if (listMode) {
        lblName->hide();
        sbtnClose->setText(QStringLiteral("关闭"));
    } else {
        lblName->show();
    }
}

void TfrmBaseList::setUpEnabled(bool enabled)
{
    sbtnUp->setEnabled(enabled);
}

void TfrmBaseList::resetAssignCaption()
{
    sbtnAssign->setText(kAssignCaption);
}

void TfrmBaseList::print(QChar mode)
{
    runPrint(*this, mode);
    resetAssignCaption();
}

void TfrmBaseList::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TfrmQueryParent::keyPressEvent(e);
}

// The room for the path depends on the width, so the text is worked out anew. Before the start
// there is no path to show yet.
void TfrmBaseList::resizeEvent(QResizeEvent* e)
{
    TfrmQueryParent::resizeEvent(e);
    if (m_started)
        showPath();
}

TfrmBaseList* OpenBaseList(client::TdmClient& dm, int kind, const QString& caption)
{
    const BaseListKind* k = baseListKind(kind);
    if (!k)
        return nullptr;
    // The constructor sets the kind's own title, so a given caption must be applied afterwards to
    // replace it. Each call makes a new window, even for a kind that is already open.
    auto* window = new TfrmBaseList(dm, *k);
    if (!caption.isEmpty())
        window->SetTitle(caption);
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::basedata
