/*
 * Lets the user pick one or more base-data records and hands them back as a TBaseArray.
 * SelectBase() is the centre: it gives the request to an override registered for the kind, or else
 * opens TfrmBaseSelect, whose BaseSelector loads the rows and collects the picks while the window
 * serves as its host. SelectBaseByLetter() and the picker set by installBasePicker() only
 * translate their callers' arguments into a PickRequest and go through SelectBase() too. The
 * overrides table is shared by the whole program.
 */
#include "modules/basedata/TfrmBaseSelect.h"

#include "session/AreaContext.h"
#include "session/dispatch/FunctionDispatcher.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/TLedraForm.h"
#include "session/messages/Messages.h"
#include "modules/basedata/BaseList.h"
#include "modules/basedata/KindSwitch.h"

#include <QtCore/QHash>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace ledra::basedata {

using namespace ledra::controls;
using namespace ledra::iface;

namespace {

// The table is created at the first call, so a registration made during static initialisation
// works whatever the order of the source files.
QHash<int, PickerOverride>& overrides()
{
    static QHash<int, PickerOverride> table;
    return table;
}

const QString kPurposeDeleteProc = QStringLiteral("Suc_XG_diff");

} // namespace

TfrmBaseSelect::TfrmBaseSelect(client::TdmClient& dm, const PickRequest& request, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmBaseSelect"));
    // Made before the widgets because the kind and the layout suffix come from it. MainGrid is
    // still null at this point, so host calls such as grid() are possible only once the widgets
    // below exist.
    m_selector = std::make_unique<BaseSelector>(services(), *this, request);
    m_selector->addDialog = [](int kind, const QString& parentId) { return ShowBaseInfoAdd(kind, parentId); };
    const int kind = m_selector->kind();
    // The grid's layout is kept per kind (and per tick column).
    LayoutSuffix = m_selector->layoutSuffix();

    auto* layout = new QVBoxLayout(pnlEntry);
    layout->setContentsMargins(4, 4, 4, 4);
    lblPath = new QLabel(pnlEntry);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    MainGrid = new TGeneralGrid(pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    layout->addWidget(lblPath);
    layout->addWidget(MainGrid, 1);
    auto* findRow = new QHBoxLayout;
    edtFind = new QLineEdit(pnlEntry);
    edtFind->setObjectName(QStringLiteral("edtFind"));
    findRow->addWidget(new QLabel(QStringLiteral("查找内容"), pnlEntry));
    findRow->addWidget(edtFind, 1);
    layout->addLayout(findRow);

    auto* bottom = new QHBoxLayout(pnlBottom);
    btnFind = addButton(QStringLiteral("btnFind"), QStringLiteral("查找"));
    // addButton() makes the button a child of pnlBottom; adding it to this row, which belongs to
    // pnlEntry's layout, moves it to that panel. It is therefore missing from the bottom row's
    // list below.
    findRow->addWidget(btnFind);
    btnSelect = addButton(QStringLiteral("btnSelect"), QStringLiteral("选中"));
    btnAll = addButton(QStringLiteral("btnAll"), QStringLiteral("全部"));
    btnAdd = addButton(QStringLiteral("btnAdd"), QStringLiteral("新增"));
    btnEdit = addButton(QStringLiteral("btnEdit"), QStringLiteral("修改"));
    btnDelete = addButton(QStringLiteral("btnDelete"), QStringLiteral("删除"));
    btnUp = addButton(QStringLiteral("btnUp"), QStringLiteral("上一级"));
    btnColumns = addButton(QStringLiteral("btnColumns"), QStringLiteral("列配置"));
    btnClose = addButton(QStringLiteral("btnClose"), QStringLiteral("退出"));
    bottom->addStretch();
    for (TGBitbtn* b : {btnSelect, btnAll, btnAdd, btnEdit, btnDelete, btnUp, btnColumns, btnClose})
        bottom->addWidget(b);

    connect(btnSelect, &QAbstractButton::clicked, this, [this] { m_selector->pickCurrent(); });
    connect(btnAll, &QAbstractButton::clicked, this, [this] { m_selector->pickAll(); });
    // For sbtOType a click only tells the user that the function is not built in; other kinds go
    // on to the add dialog through the selector.
    connect(btnAdd, &QAbstractButton::clicked, this, [this] {
        if (m_selector->kind() == sbtOType)
            forms::ShowMsg(client::FunctionDispatcher::notBuiltMessage(QStringLiteral("业务类型设置")), QString(),
                           forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        else
            m_selector->addRecord();
    });
    connect(btnEdit, &QAbstractButton::clicked, this, [] {
        forms::ShowMsg(client::FunctionDispatcher::notBuiltMessage(QStringLiteral("业务类型设置")), QString(),
                       forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    });
    connect(btnDelete, &QAbstractButton::clicked, this, [this] { deletePurpose(); });
    connect(btnUp, &QAbstractButton::clicked, this, [this] { m_selector->up(); });
    connect(btnColumns, &QAbstractButton::clicked, this, [this] { MainGrid->ShowColumnSetup(); });
    connect(btnClose, &QAbstractButton::clicked, this, &QDialog::reject);
    // Shared by the button and by Enter in the edit, so both search for the same trimmed text.
    auto findNow = [this] { m_selector->find(edtFind->text().trimmed()); };
    connect(btnFind, &QAbstractButton::clicked, this, findNow);
    connect(edtFind, &QLineEdit::returnPressed, this, findNow);
    connect(MainGrid, &TYtxGrid::OnDblClick, this, [this] {
        const int row = MainGrid->GetCurrentRow();
        // A double click on the tick column only ticks.
        if (m_selector->multiSelect() && MainGrid->Model().GetCurrentKind() == MainGrid->Model().KindOfCaption(u"是否"))
            return;
        m_selector->activate(row);
    });
    connect(MainGrid, &TGeneralGrid::OnKeyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            m_selector->activate(MainGrid->GetCurrentRow());
    });
    // A class cannot be ticked.
    MainGrid->Model().OnChangeYesNoFieldEvent = [this](int, bool& allow) { allow = m_selector->canTick(MainGrid->GetCurrentRow()); };

    // The sbtOType kind is handled as a plain list with edit and delete buttons, but without
    // searching or moving up a level. The other kinds have it the other way round, except that
    // sbtCBObject has its search controls hidden as well.
    const bool purposes = kind == sbtOType;
    btnEdit->setVisible(purposes);
    btnDelete->setVisible(purposes);
    edtFind->setEnabled(!purposes);
    btnFind->setEnabled(!purposes);
    if (kind == sbtCBObject) {
        edtFind->hide();
        btnFind->hide();
    }
    btnColumns->setVisible(kind == sbtPType);
    btnAll->setVisible(m_selector->option(TBaseSelectOption::bopAllSelect));
    // Needs both the caller's option and a kind other than sbtClerk; the option alone is not
    // enough.
    btnAdd->setVisible(m_selector->option(TBaseSelectOption::bopInsert) && kind != sbtClerk);
    btnUp->setVisible(!purposes);
    // Starts disabled and is switched by the selector through setUpEnabled().
    btnUp->setEnabled(false);
    SetTitle(m_selector->title());
    resize(680, 460);
}

TfrmBaseSelect::~TfrmBaseSelect() = default;

TGBitbtn* TfrmBaseSelect::addButton(const QString& name, const QString& caption)
{
    auto* b = new TGBitbtn(pnlBottom);
    b->setObjectName(name);
    b->SetBtntype(gbtNone);
    b->ShowCustomCaption = true;
    b->CustomCaptionNo = 0;
    b->setText(caption);
    // Enter in a QDialog presses an auto-default button. Without this, Enter in the search edit or
    // the grid could also trigger one of the buttons.
    b->setAutoDefault(false);
    return b;
}

GeneralGridModel& TfrmBaseSelect::grid()
{
    return MainGrid->Model();
}

// The selector changes the rows directly in the model it gets from grid(); this call makes the
// view follow.
void TfrmBaseSelect::rowsChanged()
{
    MainGrid->Model().RenderView();
}

// Shortens the path to the title panel's width less 20 pixels, using the window's width if the
// panel has none. With a panel of 660 and the label at x 4, the limit is 640, so a text of 635
// fits (639) and one of 636 does not. It also brings the label back after a search has hidden it.
void TfrmBaseSelect::showPath()
{
    const QFontMetrics metrics(lblPath->font());
    const int limit = pnlTitle->width() > 0 ? pnlTitle->width() : width();
    lblPath->setText(pathLabelText(m_selector->pathNames(),
                                   [&](const QString& text) { return lblPath->x() + metrics.horizontalAdvance(text) < limit - 20; }));
    lblPath->show();
}

void TfrmBaseSelect::setUpEnabled(bool on)
{
    btnUp->setEnabled(on);
}

// Search results are shown without a path and without the buttons that change records. showPath()
// restores the label only; nothing in this class shows the three buttons again, so they stay
// hidden while the dialog is open.
void TfrmBaseSelect::searchShown()
{
    lblPath->hide();
    btnEdit->hide();
    btnAdd->hide();
    btnDelete->hide();
}

// Ends exec() with the code that SelectBase() tests. A pick made before the dialog is shown is
// reported by the return value of open() instead.
void TfrmBaseSelect::finish(bool picked)
{
    done(picked ? QDialog::Accepted : QDialog::Rejected);
}

// Deletes the record in the current row after a confirmation. The name in column 字符串1 serves as
// the test for a real record: on a row without one the method returns silently. Any answer other
// than Yes leaves the record alone.
void TfrmBaseSelect::deletePurpose()
{
    const int row = MainGrid->GetCurrentRow();
    const int kind = MainGrid->Model().KindOfCaption(u"字符串1");
    const QString name = MainGrid->Model().GetCell(kind, row).trimmed();
    if (name.isEmpty())
        return;
    // Changes only the wording of the question: assistant1 "11" asks about a 抹零类型, any other value
    // about a 业务类型.
    const bool rounding = m_selector->request().assistant1 == u"11";
    const QString question = (rounding ? QStringLiteral("确定要删除抹零类型:[") : QStringLiteral("确定要删除业务类型:[")) + name
        + QStringLiteral("]吗？");
    if (forms::ShowMsg(question, QStringLiteral("提示信息"), forms::TMsgKind::mkConfirmation,
                       forms::TMsgButton::mbtYes | forms::TMsgButton::mbtNo)
        != forms::mrYes)
        return;
    const QString rec = MainGrid->Model().GetCell(MainGrid->Model().KindOfCaption(u"字符串4"), row).trimmed();
    // Names and values are matched by position, seven of each, so a change to one list needs the
    // same change in the other. Here @bilsltyle gets assistant1, @zdy1 the text of column 字符串4 and
    // @cMode the 2; the other four are empty.
    const int code = services().ServerExecuteProc(kPurposeDeleteProc,
                                                  {QStringLiteral("@Oper_ID"), QStringLiteral("@bilsltyle"), QStringLiteral("@Memo"),
                                                   QStringLiteral("@szacID"), QStringLiteral("@zdy2"), QStringLiteral("@zdy1"),
                                                   QStringLiteral("@cMode")},
                                                  {QString(), m_selector->request().assistant1, QString(), QString(), QString(), rec, 2},
                                                  nullptr);
    // This code is itself negative, so it must be tested before the general failure branch, which
    // would otherwise swallow it. Any result from 0 up reloads the rows, so the deleted one
    // disappears.
    if (code == -8069)
        forms::ShowMsg(QStringLiteral("该核算科目已经被单据使用，不能被删除。"), QString(), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
    else if (code < 0)
        forms::ShowMsg(QStringLiteral("数据操作失败,请退出系统,重新进入。"), QString(), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
    else
        m_selector->loadData();
}

// Escape counts as a cancel: exec() returns Rejected and SelectBase() leaves the caller's array as
// it was.
void TfrmBaseSelect::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TfrmDialogParent::keyPressEvent(e);
}

void TfrmBaseSelect::resizeEvent(QResizeEvent* e)
{
    TfrmDialogParent::resizeEvent(e);
    // The test keeps a resize from bringing the path back while search results are shown, since
    // showPath() makes the label visible.
    if (lblPath->isVisible())
        showPath();
}

// ---- the entry routines ---------------------------------------------------------------------

PickerOverride registerPickerOverride(int kind, PickerOverride picker)
{
    // Returns the picker that was registered before, or an empty one. Handing that value back in
    // restores the former state, because an empty picker just removes the entry. SelectBase()
    // looks up the effective kind, so a picker registered under a number that effectiveKind() maps
    // to another is not found.
    PickerOverride previous = overrides().take(kind);
    if (picker)
        overrides().insert(kind, std::move(picker));
    return previous;
}

// Returns true only if at least one record was picked, and writes to result only then; after a
// cancel the caller's array is unchanged. An override decides both for itself. It receives a copy
// of the request carrying the effective kind, whereas the dialog gets the request as it came.
bool SelectBase(client::TdmClient& dm, const PickRequest& request, TBaseArray& result, QWidget* parent)
{
    const int kind = effectiveKind(request.kind);
    if (const auto it = overrides().constFind(kind); it != overrides().constEnd()) {
        PickRequest mapped = request;
        mapped.kind = kind;
        return (*it)(mapped, result);
    }
    TfrmBaseSelect form(dm, request, parent);
    // open() can already deliver a pick, in which case the dialog is not shown at all. Otherwise
    // the user decides in exec().
    bool picked = form.selector().open();
    if (!picked) {
        form.RefreshControls();
        picked = form.exec() == QDialog::Accepted;
    }
    if (picked && !form.selector().result().isEmpty())
        result = form.selector().result();
    return picked && !form.selector().result().isEmpty();
}

bool SelectBaseByLetter(client::TdmClient& dm, QChar letter, QChar searchType, const QString& searchText, const QString& assistant1,
                        const QString& kTypeId, TBaseSelectOptions options, TBaseArray& result, QWidget* parent)
{
    PickRequest r;
    r.kind = kindOfLetter(letter);
    r.searchType = recodeSearchType(searchType);
    r.searchText = searchText;
    r.assistant1 = assistant1;
    r.kTypeId = kTypeId;
    // Keeps the low 14 option bits and drops anything above them: 0x4001 becomes 0x0001.
    r.options = options & TBaseSelectOptions(0x3fff);
    if (letter.toUpper() == u'A') {
        // The single-account picker: classes may be picked.
        r.searchType = u'1';
        // Replaces the caller's options rather than adding to them, just as the search type above
        // is overwritten. Kind, search text and the assistant values still come from the caller.
        r.options = TBaseSelectOption::bopSelectClass;
        TBaseArray one;
        if (!SelectBase(dm, r, one, parent) || one.isEmpty())
            return false;
        // Only the first pick is passed on, reduced to code, name and id. The remaining fields
        // keep their defaults, so a caller must not expect balances or units for an account.
        TBaseRecord account;
        account.UserCode = one.first().UserCode;
        account.FullName = one.first().FullName;
        account.TypeID = one.first().TypeID;
        result = {account};
        return true;
    }
    return SelectBase(dm, r, result, parent);
}

// Maps a basic type to a picker kind, or to -1 if none fits. The two special cases are tested
// before the table; after that the lowest kind whose captionKind matches wins.
int pickerKindOfBasicType(int basicType)
{
    if (basicType == btATypeCW)
        return sbtATypeCW;
    // The second warehouse of a transfer or an assembly is a warehouse too.
    if (basicType == btKType2)
        return sbtKType;
    for (int kind = 0; kind < kBaseKindCount; ++kind)
        if (baseKindInfo(kind)->captionKind == basicType)
            return kind;
    return -1;
}

// Turns a record into a map for readers that look up fields by name. The keys are case-sensitive,
// and BillType is stored under two of them, BillType and billstyle, so both spellings find the
// same value.
QVariantMap recordToMap(const TBaseRecord& r)
{
    return {{QStringLiteral("UserCode"), r.UserCode},
            {QStringLiteral("FullName"), r.FullName},
            {QStringLiteral("TypeID"), r.TypeID},
            {QStringLiteral("DeptID"), r.DeptID},
            {QStringLiteral("Standard"), r.Standard},
            {QStringLiteral("Model"), r.Model},
            {QStringLiteral("UnitText"), r.UnitText},
            {QStringLiteral("Unit1"), r.Unit1},
            {QStringLiteral("Unit2"), r.Unit2},
            {QStringLiteral("Origin"), r.Origin},
            {QStringLiteral("UnitRate1"), r.UnitRate1},
            {QStringLiteral("Rec"), r.Rec},
            {QStringLiteral("BillType"), r.BillType},
            {QStringLiteral("billstyle"), r.BillType},
            {QStringLiteral("CostMode"), r.CostMode},
            {QStringLiteral("BarCode"), r.BarCode},
            {QStringLiteral("ARTotal"), r.ARTotal},
            {QStringLiteral("APTotal"), r.APTotal},
            {QStringLiteral("OtherARTotal"), r.OtherARTotal},
            {QStringLiteral("OtherAPTotal"), r.OtherAPTotal},
            {QStringLiteral("Qty"), r.Qty},
            {QStringLiteral("Total"), r.Total},
            {QStringLiteral("SonNum"), r.SonNum},
            {QStringLiteral("DepAttr"), r.DepAttr}};
}

void installBasePicker()
{
    forms::setBasePicker([](const forms::BasePickRequest& request, QList<forms::BasePickedRecord>& picked) {
        // Looked up at each call, not when the picker is installed, so installing works before a
        // data module exists. Without one, or for a basic type with no kind, the call reports that
        // nothing was picked.
        client::TdmClient* dm = client::areaDataModule();
        const int kind = pickerKindOfBasicType(request.basicType);
        if (!dm || kind < 0)
            return false;
        PickRequest r;
        r.kind = kind;
        // Only the first character of the search type counts, and an empty one becomes '~'. Unlike
        // in SelectBaseByLetter(), it is not recoded and the options are not masked.
        r.searchType = request.searchType.isEmpty() ? QChar(u'~') : request.searchType.at(0);
        r.searchText = request.searchText;
        r.kTypeId = request.kTypeId;
        r.assistant1 = request.assistant1;
        r.assistant2 = request.assistant2;
        r.subjectType = request.subjectType;
        r.options = request.options;
        TBaseArray result;
        if (!SelectBase(*dm, r, result, QApplication::activeWindow()))
            return false;
        // Appends to the caller's list, so entries already in it stay. The values are given by
        // position and must keep the field order of BasePickedRecord.
        for (const TBaseRecord& rec : result)
            picked.append({rec.TypeID, rec.FullName, rec.UserCode, rec.SonNum, rec.Rec, rec.DepAttr});
        return true;
    });
}

} // namespace ledra::basedata
