// The base forms offscreen against a real server: binding of the condition
// controls, detail rights and help buttons, the query run's cursor, the
// masking of columns the operator may not see, the filter of an editable
// grid and the condition summary of a query window.
#include "forms/FormsFixture.h"

#include "common/data/DataPacket.h"
#include "controls/billgrid/GeneralWGrid.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/edits/EmptyDate.h"
#include "controls/edits/LabelEdits.h"
#include "controls/edits/LabelLabel.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/TfrmDialogParent.h"
#include "forms/base/TfrmQueryParent.h"
#include "forms/base/core/FormRules.h"

#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolButton>

using namespace ledra;
using namespace ledra::controls;
using billgrid::TGeneralWGrid;
using namespace ledra::forms;
using ledra::test::TestEngine;

namespace {

// Creates a control under parent and sets its binding kind, which names the slot of Conditions
// that InitControls reads for it and ControlsToConditions writes. The Qt parent owns the control,
// so the returned pointer is good only as long as the form lives. T needs a Binding() accessor and
// a constructor taking the parent.
template <typename T> T* bound(QWidget* parent, TBasicType kind)
{
    auto* c = new T(parent);
    c->Binding().BasicType = kind;
    return c;
}

// Each test runs once per engine against a logged-in client. The fixture only borrows that client
// and has no TearDown, so a test that changes the client or anything else outside its own form
// must put it back itself. Messages the forms show are collected in `messages`, where the tests
// count and read them.
class BaseForms : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        // Checked before the login, which needs a server on this engine.
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        client = &test::loggedInClient(GetParam());
    }
    // Valid only once SetUp has got past the engine check, because `client` is null until then.
    client::TdmClient& dm() { return *client->dm; }
    test::ClientWithServer* client = nullptr;
    test::ScriptedMessages messages;
};

// Regression: a dialog narrower than its title showed "凭证审核…选择框" in
// its title bar: it is at least as wide as the title.
TEST_P(BaseForms, ADialogIsWideEnoughForItsTitle)
{
    TfrmDialogParent form(dm());
    // The phrase is doubled to 18 characters, so that a default width which happens to fit a short
    // title does not pass the test.
    const QString title = u"凭证审核条件选择框凭证审核条件选择框"_qs;
    form.SetTitle(title);
    form.show();
    // Measured in the form's own font. The comparison is strict because a title bar holds more
    // than the text, so a width equal to the text would still cut it.
    EXPECT_GT(form.width(), form.fontMetrics().horizontalAdvance(title));
}

TEST_P(BaseForms, ControlsShowTheirSlotsAndWriteThemBack)
{
    TfrmDialogParent form(dm());
    QWidget* area = form.pnlEntry;
    auto* period = bound<TLabelComboBox>(area, btPeriod);
    auto* customer = bound<TLabelBtnEdit>(area, btCType);
    auto* untouched = bound<TLabelBtnEdit>(area, btPtype);
    auto* text = bound<TLabelBtnEdit>(area, btFullName);
    auto* mode = bound<TLabelLabel>(area, btLMode);
    auto* unbound = bound<TLabelEmptyDate>(area, btNo);
    auto* flag = bound<TGCheckBox>(area, btCustom02);
    auto* group = bound<TGRadioGroup>(area, btCMode);
    auto* begin = bound<TLabelDate>(area, btDateBegin);
    // The items have to be there before InitControls: the slot value 1 set below selects the
    // second one, and the caption of the chosen item is read back at the end.
    group->SetItems({u"按单据"_qs, u"按商品"_qs});

    form.Conditions.set(btCType, kAllRecordsId);
    form.Conditions.setNull(btPtype);
    // Put in before InitControls so that an overwrite would show: a Null slot must neither clear
    // this text nor replace it.
    untouched->SetText(u"留着"_qs);
    form.Conditions.set(btFullName, u"甲商品"_qs);
    // The label bound to btLMode shows this text and not the number 1 that its slot holds.
    form.LModeText = u"按月"_qs;
    form.Conditions.set(btLMode, 1);
    form.Conditions.set(btCustom02, 1);
    form.Conditions.set(btCMode, 1);
    // Deliberately not a date, to reach the fallback to the first day of the stock period.
    form.Conditions.set(btDateBegin, u"no date"_qs);
    // Slot and control get different contents. If the control were written back, its date
    // 2024-05-06 would replace "slot 0", and the last check on btNo would fail.
    form.Conditions.set(btNo, u"slot 0"_qs);
    unbound->SetDateStr(u"2024-05-06"_qs);

    ASSERT_TRUE(form.InitControls());
    EXPECT_FALSE(form.Initializing());
    // Entry 0 is "(本期)" and entries 1 to 12 are the months, so from 1 on the index of an entry is
    // also its period number.
    EXPECT_EQ(period->count(), 13);
    EXPECT_EQ(period->itemText(0), u"(本期)");
    EXPECT_EQ(period->itemText(12), u"12");
    EXPECT_EQ(customer->Text(), u"所有客户");
    EXPECT_EQ(customer->Typeid(), kAllRecordsId);
    EXPECT_EQ(customer->Binding().Sonnum, 100);
    EXPECT_EQ(customer->Caption(), form.services().kindCaption(btCType));
    EXPECT_TRUE(bool(customer->OnSelectBasic)) << "an id kind gets the pick handler";
    EXPECT_EQ(untouched->Text(), u"留着") << "a Null slot leaves its control alone";
    EXPECT_EQ(text->Text(), u"甲商品");
    EXPECT_FALSE(bool(text->OnSelectBasic));
    EXPECT_EQ(mode->CaptionValue(), u"按月");
    EXPECT_TRUE(flag->isChecked());
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(begin->date(), QDate::fromString(dm().GetCurPeriodBeginSuc(), Qt::ISODate))
        << "a slot that is no date shows the stock period's begin";

    // The values now differ from what the slots hold (1 becomes 0, ticked becomes unticked,
    // another text), so the checks below can pass only if the controls were really written back.
    group->SetItemIndex(0);
    flag->setChecked(false);
    text->SetText(u"乙商品"_qs);
    form.ControlsToConditions();
    // Entry 0 is selected here, yet the slot gets the number of the current period and not 0.
    EXPECT_EQ(form.Conditions.integer(btPeriod), dm().GetJxcPeriod()) << "\"(本期)\" writes the current period";
    EXPECT_EQ(form.Conditions.text(btCType), kAllRecordsId);
    EXPECT_EQ(form.Conditions.text(btFullName), u"乙商品");
    // The slot was filled with the integer 1 and comes back as a bool, so code comparing the
    // QVariant directly must expect the changed type.
    EXPECT_EQ(form.Conditions.value(btCustom02), QVariant(false));
    EXPECT_EQ(form.Conditions.integer(btCMode), 0);
    // The caption of the chosen item travels with its index: index 0 also puts "按单据" into
    // CModeText.
    EXPECT_EQ(form.CModeText, u"按单据");
    EXPECT_EQ(form.Conditions.text(btNo), u"slot 0") << "a control of kind 0 writes no slot";

    // A month chosen by hand is written as its own number, here 3, and the change of unit type
    // does not alter it.
    period->setCurrentIndex(3);
    form.UnitType = TUnitType::utCW;
    form.ControlsToConditions();
    EXPECT_EQ(form.Conditions.integer(btPeriod), 3);
}

TEST_P(BaseForms, DetailRightsAndHelpButtons)
{
    struct Case {
        const char* what;
        QString rights;
        bool flagged;
        // Three outcomes: true shows the button, false hides it, and no value means the right has
        // no say and the visibility is left as it was.
        std::optional<bool> visible;
    };
    // The rights text has one digit per button kind. "001" grants gbtNew and "110" does not, so
    // its digit is the third one. The text "1" ends before that digit, which counts as a right not
    // held. Without the flag the digit is not considered at all.
    const QList<Case> cases = {
        {"a right the function does not define", u"000"_qs, false, std::nullopt},
        {"a defined right the operator lacks", u"110"_qs, true, false},
        {"a defined right the operator holds", u"001"_qs, true, true},
        {"a rights text too short", u"1"_qs, true, false},
    };
    for (const Case& c : cases) {
        // All other flags stay false, so the result can depend only on the flag of gbtNew.
        QList<bool> flags(kDetailRightCount, false);
        flags[gbtNew] = c.flagged;
        EXPECT_EQ(detailRightVisible(c.rights, flags, gbtNew), c.visible) << c.what;
    }

    TfrmDialogParent form(dm());
    auto* add = new TGBitbtn(form.pnlBottom);
    add->SetBtntype(gbtNew);
    auto* help = new TGBitbtn(form.pnlBottom);
    help->SetBtntype(gbtHelp);
    auto* ownHelp = new TGBitbtn(form.pnlBottom);
    ownHelp->SetBtntype(gbtHelp);
    // This tag is the only difference in setup between the two help buttons. It tells InitControls
    // to leave the click to the button's own handler.
    ownHelp->setProperty("Tag", int(gbtHelp));
    int ownClicks = 0;
    QObject::connect(ownHelp, &QAbstractButton::clicked, [&] { ++ownClicks; });
    form.show();
    // With "000" and only gbtNew flagged, the add button is hidden, while the help buttons, whose
    // kind is not flagged, stay visible.
    form.DetailRights = u"000"_qs;
    form.DetailRightFlags = QList<bool>(kDetailRightCount, false);
    form.DetailRightFlags[gbtNew] = true;
    form.InitControls();
    EXPECT_TRUE(add->isHidden());
    EXPECT_FALSE(help->isHidden());
    EXPECT_TRUE(add->text().startsWith(form.services().GetButtonType(gbtNew).Caption));

    // An action of a standard kind takes the kind's caption and the right.
    auto* newAction = new QAction(&form);
    // An action has no button type, so the dynamic property "Tag" carries the kind. The form is
    // its parent, which lets InitControls find it.
    newAction->setProperty("Tag", int(gbtNew));
    auto* helpAction = new QAction(&form);
    helpAction->setProperty("Tag", int(gbtHelp));
    // A second run is needed because the actions did not exist during the first one.
    form.InitControls();
    EXPECT_FALSE(newAction->isVisible());
    EXPECT_TRUE(helpAction->isVisible());
    EXPECT_TRUE(helpAction->text().startsWith(form.services().GetButtonType(gbtHelp).Caption + u"(&"_qs));

    // Clicked before the standard help button, while the message list is still empty, so that a
    // message from the wrong button could not go unnoticed.
    ownHelp->click();
    EXPECT_EQ(ownClicks, 1);
    EXPECT_TRUE(messages.shown.isEmpty()) << "a help button with tag 14 keeps its own click";
    // InitControls has run twice on this button, yet one click gives one message: its handler must
    // not be connected a second time.
    help->click();
    EXPECT_EQ(messages.shown.size(), 1);
}

// A tool button laid out with a button's tag and no action borrows the
// caption, hint and click of the first standard button of that tag, and
// shows the kind's shortcut in its hint.
TEST_P(BaseForms, AToolButtonBorrowsFromTheStandardButtonOfItsTag)
{
    TfrmDialogParent form(dm());
    auto* save = new TGBitbtn(form.pnlBottom);
    save->SetBtntype(gbtSave);
    save->setToolTip(u"保存当前单据"_qs);
    int saves = 0;
    QObject::connect(save, &QAbstractButton::clicked, [&] { ++saves; });
    auto* second = new TGBitbtn(form.pnlBottom); // the same tag later in order lends nothing
    second->SetBtntype(gbtSave);
    second->setToolTip(u"另一个"_qs);
    auto* tool = new QToolButton(form.pnlBottom);
    // The tag is taken from the button itself, so the pair keeps matching whatever number the kind
    // has.
    tool->setProperty("Tag", save->BtnTag());
    auto* actionTool = new QToolButton(form.pnlBottom);
    actionTool->setProperty("Tag", save->BtnTag());
    auto* own = new QAction(u"自己的"_qs, &form);
    // Same tag as the tool button above, but with a default action, which takes precedence over
    // the borrowing.
    actionTool->setDefaultAction(own);
    auto* untagged = new QToolButton(form.pnlBottom); // as Qt's own inner buttons
    untagged->setText(u"内部"_qs);

    form.show();
    // Caption, hint and click are borrowed during this call, so the standard buttons and their
    // tool tips have to be complete before it.
    form.InitControls();
    const client::TldButtonType entry = form.services().GetButtonType(gbtSave);
    EXPECT_EQ(tool->text(), entry.Caption);
    const QString shortcut = entry.Shortcut.toUpper();
    // The shortcut is appended in capitals and in brackets: "Ctrl+S" would give "保存当前单据(CTRL+S)".
    // A kind without a shortcut still gets the brackets, empty.
    EXPECT_EQ(tool->toolTip(), shortcut.isEmpty() ? u"保存当前单据()"_qs : u"保存当前单据("_qs + shortcut + u")"_qs);
    tool->click();
    // The click reached the first save button, and exactly once.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(actionTool->text(), u"自己的"_qs) << "a tool button with an action keeps it";
    EXPECT_EQ(untagged->text(), u"内部"_qs);

    // Grids take the framework's row height and heading colour.
    auto* list = new TGeneralGrid(form.pnlBottom);
    auto* edit = new TGeneralWGrid(form.pnlBottom);
    // The layout file name contains the object name, so both grids need their names before their
    // layouts are looked up.
    list->setObjectName(u"grdList"_qs);
    edit->setObjectName(u"grdEdit"_qs);
    form.InitControls();
    EXPECT_EQ(list->DefaultRowHeight(), 17);
    EXPECT_EQ(edit->DefaultRowHeight(), 17);
    EXPECT_EQ(list->FixedColor(), form.FF_GridFixedColor);
    EXPECT_EQ(edit->FixedColor(), form.FF_GridFixedColor);
    // Putting one grid's name in place of the other's must give the other file name, so the two
    // kinds of grid differ in nothing else.
    EXPECT_EQ(edit->Model().NoteFileName(), QString(list->Model().NoteFileName()).replace(u"grdList"_qs, u"grdEdit"_qs))
        << "both grids' layouts are keyed alike";
}

TEST_P(BaseForms, TheCursorComesBackAfterARefusalAndAfterALostConnection)
{
    TfrmDialogParent form(dm());
    form.ProcName = u"X_HQ_Pidorday;1"_qs;
    form.Conditions.set(btLMode, 2);
    form.Conditions.set(btDateBegin, u"1900-01-01"_qs);
    // A refusal by the server is reported as -1 and not as an exception; the wait cursor must be
    // gone on this path too.
    EXPECT_EQ(form.OpenQuery(), -1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // This test stops its server, so it brings its own client and server and leaves the fixture's
    // client connected.
    test::ClientWithServer own(GetParam());
    own.logIn();
    TfrmMDIParent window(*own.dm);
    window.ProcName = form.ProcName;
    own.server->stop();
    // A lost connection leaves the call as an exception, so the cursor has to be restored while
    // the stack unwinds and not only after a normal return.
    EXPECT_THROW(window.OpenQueryEx(), UserError) << "the shell's handler receives it";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The window lives on the stack, so closing it must not delete it.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
}

DataPacket priceRows()
{
    // The field names are the same as the grid definitions used with these rows, which is how
    // values find their columns. The prices are strings, so cells can be compared as exact text.
    DataPacket p({{u"商品全名"_qs, FieldType::String, 50},
                  {u"成本单价"_qs, FieldType::String, 20},
                  {u"成本金额"_qs, FieldType::String, 20},
                  {u"销售单价"_qs, FieldType::String, 20}});
    p.appendRow({u"甲"_qs, u"12.50"_qs, u"125.00"_qs, u"20.00"_qs});
    p.appendRow({u"乙"_qs, u"3.00"_qs, u"30.00"_qs, u"4.00"_qs});
    return p;
}

// The data cells of a kind of the first grid, rows 1..n.
QStringList column(const TGeneralGrid& grid, int kind)
{
    QStringList out;
    // Data rows count from 1, so the loop includes DataRowCount() itself.
    for (int r = 1; r <= grid.Model().DataRowCount(); ++r)
        out.append(grid.Model().GetDataCell(kind, r));
    return out;
}

TEST_P(BaseForms, ColumnsTheOperatorMayNotSeeNeverReceiveValues)
{
    // The rights go in as `cost` and `sale`, the expected result is in the other two flags. They
    // differ in one case: the list grid of a query window shows sale prices even without the sale
    // right.
    struct Case {
        const char* what;
        bool queryWindow;
        bool cost, sale;
        bool costShown, saleShown;
    };
    const QList<Case> cases = {
        {"a dialog, no rights", false, false, false, false, false},
        {"a dialog, the cost right", false, true, false, true, false},
        {"a query window, no rights: its list grid keeps sale prices", true, false, false, false, true},
        {"a query window, all rights", true, true, true, true, true},
    };
    const QStringList definitions = {u"商品全名"_qs, u"成本单价"_qs, u"成本金额"_qs, u"销售单价"_qs};
    for (const Case& c : cases) {
        // Set before the form is built, so the rights are in force both while it is created and
        // while its grid is loaded.
        test::PriceRights rights(dm(), c.cost, c.sale);
        std::unique_ptr<TLedraForm> form;
        client::ClientDataSet* rows = nullptr;
        if (c.queryWindow) {
            auto* w = new TfrmQueryParent(dm());
            // The unique_ptr owns the window; deletion on close as well would destroy it twice.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            // The record set is a member of the concrete form class, so its address is taken here,
            // before only the base pointer is left.
            rows = &w->cdsGetRecordSet;
            form.reset(w);
        } else {
            auto* w = new TfrmDialogQueryParent(dm());
            rows = &w->cdsGetRecordSet;
            form.reset(w);
        }
        auto* grid = new TGeneralGrid(form.get());
        // The definitions decide which columns exist, so they must be in place before LoadGrid.
        grid->Model().FieldListAll() = definitions;
        rows->open(priceRows());
        form->LoadGrid();
        // Reads the cells of the model and not the painted text: a value that was stored and
        // merely masked on screen would fail here.
        EXPECT_EQ(column(*grid, kCostPriceKind), c.costShown ? QStringList({u"12.50"_qs, u"3.00"_qs}) : QStringList({u""_qs, u""_qs}))
            << c.what;
        EXPECT_EQ(column(*grid, kCostAmountKind).first().isEmpty(), !c.costShown) << c.what;
        EXPECT_EQ(column(*grid, kSalePriceKind).first().isEmpty(), !c.saleShown) << c.what;
        // The name column is filled in every case, which shows that the rows were loaded and only
        // the price columns held back.
        EXPECT_EQ(column(*grid, 2), QStringList({u"甲"_qs, u"乙"_qs})) << c.what;
        if (!c.costShown) {
            // Even a value handed in directly is formatted as asterisks in a hidden column.
            EXPECT_EQ(grid->Model().FormatCell(u"1", kCostPriceKind), u"****") << c.what;
        }
    }
}

TEST_P(BaseForms, AnEditableGridRefusesTheFilter)
{
    TfrmDialogQueryParent dialog(dm());
    // Owned by the panel; the dialog finds it there by itself, so no pointer is kept.
    new TGeneralWGrid(dialog.pnlEntry);
    dialog.sbtnFilterClick();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().system);
    EXPECT_EQ(messages.last(), u"这个表格不支持筛选功能");
    EXPECT_EQ(messages.shown.first().caption, u"提示");

    // A query window without a grid: the menu items do nothing.
    auto* window = new TfrmQueryParent(dm());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    std::unique_ptr<TfrmQueryParent> owner(window);
    window->N2Click();
    window->N3Click();
    window->N4Click();
    // Rows without any grid to show them: loading must cope with that too.
    window->cdsGetRecordSet.open(priceRows());
    window->LoadGrid();
    // Still the one message from the dialog above, so neither the menu items nor the loading added
    // another.
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(window->gridKind(), GridKind::None);

    // The controls' hint events reach the status bar once they are bound.
    auto* flag = bound<TGCheckBox>(window->pnlEntry, btCustom01);
    flag->setToolTip(u"只看停用的"_qs);
    // Connects the hint event to the status bar; the control was added after the window was built,
    // so firing it earlier would not be sure to reach it.
    window->InitControls();
    flag->Binding().fireHint(flag);
    EXPECT_EQ(window->sbStatus->currentMessage(), u"只看停用的");
    flag->setToolTip(QString());
    window->MouseMoveHint(flag);
    EXPECT_EQ(window->sbStatus->currentMessage(), u"只看停用的") << "a move over a control without a hint keeps the text";
}

// Regression: the title's buttons sat in a panel of a fixed width that cut
// 导出报表 down to "寻出报表": each button is as wide as its caption.
TEST_P(BaseForms, TheTitlesButtonsShowTheirWholeCaptions)
{
    TfrmQueryParent window(dm());
    window.resize(900, 500);
    window.show();
    // Sizes and positions are final only after the pending layout events have run.
    QApplication::processEvents();
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(window.sbtntoExcel), static_cast<QAbstractButton*>(window.sbtnFilter),
                               static_cast<QAbstractButton*>(window.sbtnLocate), static_cast<QAbstractButton*>(window.sbtnColumnSet)}) {
        // The size hint is the room a button asks for to show its whole caption.
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        EXPECT_GE(b->height(), b->sizeHint().height()) << b->text().toStdString();
        // A child's geometry is in its parent's coordinates, so it can be compared directly with
        // the panel's own rect.
        EXPECT_TRUE(window.CWBackPanel1->rect().contains(b->geometry())) << b->text().toStdString();
    }
    EXPECT_TRUE(window.pnlTitle->rect().contains(window.CWBackPanel1->geometry()));
}

TEST_P(BaseForms, TheConditionSummaryLeavesOutAllRecords)
{
    struct Case {
        const char* what;
        QList<SummaryLabel> labels;
        QString expected;
    };
    // Dates add only their bare value, other kinds their whole "name : value" text. In the last
    // case the customer has the id 00000, the warehouse has no value and the employee is flagged
    // false, so the product alone remains, with three spaces on either side.
    const QList<Case> cases = {
        {"a begin date alone", {{btDateBegin, true, u"开始日期 : 2024-01-01"_qs, u"2024-01-01"_qs, {}}}, u"2024-01-01   "_qs},
        {"both dates",
         {{btDateBegin, true, {}, u"2024-01-01"_qs, {}}, {btDateEnd, true, {}, u"2024-01-31"_qs, {}}},
         u"2024-01-01--2024-01-31   "_qs},
        {"all customers and an empty value are left out",
         {{btCType, true, u"客户 : 所有客户"_qs, u"所有客户"_qs, u"00000"_qs},
          {btPtype, true, u"商品 : 甲"_qs, u"甲"_qs, u"00001"_qs},
          {btKtype, true, u"仓库 : "_qs, {}, {}},
          {btEtype, false, u"职员 : 乙"_qs, u"乙"_qs, u"00002"_qs}},
         u"   商品 : 甲   "_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(conditionSummary(c.labels), c.expected) << c.what;

    auto* window = new TfrmQueryParent(dm());
    std::unique_ptr<TfrmQueryParent> owner(window);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* customer = bound<TLabelLabel>(window->pnlEntry, btCType);
    customer->Binding().FrameWork = TFrameWork::fwConcatInfo;
    auto* begin = bound<TLabelLabel>(window->pnlEntry, btDateBegin);
    window->Conditions.set(btCType, kAllRecordsId);
    window->Conditions.set(btDateBegin, u"2024-01-01"_qs);
    // No InitControls call here: showing the window is enough to fill the labels and build the
    // summary from the slots.
    window->show();
    EXPECT_EQ(customer->CaptionValue(), u"所有客户");
    // The customer label reads "所有客户" but adds nothing to the summary, which holds the date alone.
    EXPECT_EQ(window->allconditioninfo->Text(), u"2024-01-01   ");
    EXPECT_EQ(window->allconditioninfo->toolTip(), u"查询条件 :2024-01-01   ");
    EXPECT_TRUE(customer->isHidden());
    EXPECT_TRUE(begin->isHidden());
    EXPECT_TRUE(window->allconditioninfo->isHidden());
    window->close();
}

TEST_P(BaseForms, ThePickHandlerFillsTheSlotOnceAndReportsARepeatedPick)
{
    TfrmDialogParent form(dm());
    auto* product = bound<TLabelBtnEdit>(form.pnlEntry, btPtype);
    // Installs the pick handler, since btPtype is a kind whose slot holds a record id.
    form.InitControls();
    ASSERT_TRUE(bool(product->OnSelectBasic));

    // No picker installed: the user is told, nothing changes.
    bool handled = true;
    product->OnSelectBasic(product, u"BTNCLICK"_qs, handled);
    // `handled` went in as true, so false proves that the handler set it.
    EXPECT_FALSE(handled);
    ASSERT_EQ(messages.shown.size(), 1);

    QList<BasePickRequest> asked;
    setBasePicker([&](const BasePickRequest& request, QList<BasePickedRecord>& picked) {
        asked.append(request);
        // The same record is returned on each call, which makes the next pick a repeated one. Its
        // id goes to the slot, its name to the control's text and the 3 to Rec.
        picked = {BasePickedRecord{u"00001"_qs, u"甲商品"_qs, u"A01"_qs, 0, 3, 0}};
        return true;
    });
    int after = 0;
    form.OnAfterSelectBaseInfo = [&](QObject*, const QList<BasePickedRecord>&) { ++after; };
    product->SetText(u"甲"_qs);
    product->OnSelectBasic(product, u"KEYDOWN"_qs, handled);
    EXPECT_TRUE(handled);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().searchText, u"甲") << "a typed text is searched for";
    EXPECT_EQ(asked.first().basicType, int(btPtype));
    EXPECT_EQ(form.Conditions.text(btPtype), u"00001");
    EXPECT_EQ(product->Typeid(), u"00001");
    EXPECT_EQ(product->Text(), u"甲商品");
    EXPECT_EQ(product->Rec, 3);
    EXPECT_EQ(after, 1);

    // The same record again changes nothing and says it was handled.
    form.Conditions.set(btPtype, u"changed behind"_qs);
    // The control now shows "甲商品", yet a click on the button asks with an empty search text; the
    // typed text was passed on with KEYDOWN.
    product->OnSelectBasic(product, u"BTNCLICK"_qs, handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(asked.last().searchText.isEmpty());
    EXPECT_EQ(after, 1);
    // Had the repeated pick written the slot again, it would hold "00001".
    EXPECT_EQ(form.Conditions.text(btPtype), u"changed behind");

    // A handler before the picker may stop it.
    form.OnBeforeSelectBaseInfo = [](QObject*, BasePickRequest&, bool& proceed) { proceed = false; };
    product->OnSelectBasic(product, u"BTNCLICK"_qs, handled);
    EXPECT_FALSE(handled);
    // Still two requests, so the picker was not called after the handler said no.
    EXPECT_EQ(asked.size(), 2);
    // The picker is installed outside the form and its lambda refers to the local `asked`, so it
    // must not outlive this test.
    setBasePicker({});
}

// Each test is instantiated for both engines and carries the engine in its name.
INSTANTIATE_TEST_SUITE_P(Engines, BaseForms, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), test::engineName);

} // namespace
