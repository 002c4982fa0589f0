// The base list window offscreen against a real server: the function
// caption of each kind before its rights are read, entering and leaving
// classes, the depth limits, stopped records, deleting, list mode and the
// record dialogs it opens (recorded here through the kind switch).
#include "basedata/BaseDataFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/BtnEditGrid.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/basedata/KindSwitch.h"
#include "modules/basedata/TfrmBaseList.h"
#include "print/PrintReport.h"
#include "common/routines/TreeCodes.h"

#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>

using namespace ledra;
using namespace ledra::basedata;
using namespace ledra::iface;

namespace {

constexpr int kIdKind = 78;

struct Opened {
    int kind;
    QChar mode;
    QString id;
    QString templateId;
    bool operator==(const Opened&) const = default;
};

class BaseListWindow : public test::BaseDataTest {
protected:
    // A record of a kind's table; the caller keeps the parents' child counts.
    void add(const QString& table, const QString& id, const QString& name, int children = 0, int stopped = 0)
    {
        sql(QStringLiteral("DELETE FROM %1 WHERE dataid = '%2'").arg(table, id));
        sql(QStringLiteral("INSERT INTO %1 (dataid, Pid, Lel, child, deled, ACode, wh_mc) VALUES ('%2', '%3', %4, %5, %6, '%7', '%8')")
                .arg(table, id, id.left(id.size() - 5))
                .arg(id.size() / 5 - 1)
                .arg(children)
                .arg(stopped)
                .arg(id.right(5), name));
    }
    // A chain of classes below the root: ids of 10, 15, ... up to `length`
    // characters, each the parent of the next; the ids from top to bottom.
    QStringList chain(const QString& table, const QString& top, int length, const QString& name)
    {
        QStringList ids;
        for (QString id = QStringLiteral("00000") + top; id.size() <= length; id += QStringLiteral("00001"))
            ids.append(id);
        for (int i = 0; i < ids.size(); ++i)
            add(table, ids[i], name + QString::number(i + 1), i + 1 < ids.size() ? 1 : 0);
        return ids;
    }
    std::unique_ptr<TfrmBaseList> open(int kind)
    {
        auto w = std::make_unique<TfrmBaseList>(dm(), *baseListKind(kind));
        w->resize(900, 500);
        w->show();
        return w;
    }
    // The grid row of an id, 0 when the list does not show it.
    static int rowOf(TfrmBaseList& w, const QString& id)
    {
        for (int r = 1; r <= w.grid().RowCount(); ++r)
            if (w.grid().GetCell(kIdKind, r).trimmed() == id)
                return r;
        return 0;
    }
    static void select(TfrmBaseList& w, const QString& id)
    {
        const int row = rowOf(w, id);
        ASSERT_GT(row, 0) << id.toStdString();
        w.grid().SetCurrentRow(row);
    }
    // Records the dialogs the list opens for a kind; `saves` says what they answer.
    ScopedRecordDialog recordDialogs(int kind, bool saves = false, std::function<void()> whileOpen = {})
    {
        return ScopedRecordDialog(kind, [this, kind, saves, whileOpen](QChar mode, const QString& id, const QString& templateId) {
            opened.append({kind, mode, id, templateId});
            if (whileOpen)
                whileOpen();
            return saves;
        });
    }
    QList<Opened> opened;
};

} // namespace

// Regression: every list read its rights, help and layout under 会计科目设置.
TEST_F(BaseListWindow, EachKindReadsItsRightsUnderItsOwnFunctionCaption)
{
    // Two functions with detail rights of their own: 部门信息 defines the
    // delete right (kind 5), 商品信息 the class right (kind 7).
    sql(u"DELETE FROM B_fuclb WHERE Fuc_no IN (5, 6)"_qs);
    sql(u"DELETE FROM B_powGX WHERE LIMITNO IN (5, 6)"_qs);
    sql(u"INSERT INTO B_fuclb (Fuc_no, F_idNO, Caption, ONCLICK, VERSION, Visible, Help) VALUES "
        "(5, 1102, '部门信息', '', 'e', 0, '部门帮助'), (6, 1102, '商品信息', '', 'e', 0, '商品帮助')"_qs);
    sql(u"INSERT INTO B_powGX (LIMITNO, DetailNo, dis_fsName) VALUES (5, 5, '删除'), (6, 7, '分类')"_qs);

    const struct {
        int kind;
        const char16_t* caption;
        int definedRight;
        int otherRight;
    } cases[] = {{sbtDType, u"部门信息", 5, 7}, {sbtPType, u"商品信息", 7, 5}};
    for (const auto& c : cases) {
        auto w = open(c.kind);
        const QString caption = QString::fromUtf16(c.caption);
        EXPECT_EQ(w->FunctionCaption, caption);
        ASSERT_GT(w->DetailRightFlags.size(), 7);
        EXPECT_TRUE(w->DetailRightFlags[c.definedRight]) << caption.toStdString();
        EXPECT_FALSE(w->DetailRightFlags[c.otherRight]) << caption.toStdString();
        // The saved layout is the kind's own.
        EXPECT_TRUE(w->MainGrid->Model().NoteFileName().contains(caption)) << w->MainGrid->Model().NoteFileName().toStdString();
        EXPECT_EQ(w->HelpTopic, u"系统初始化/常用操作");
    }
    sql(u"DELETE FROM B_fuclb WHERE Fuc_no IN (5, 6)"_qs);
    sql(u"DELETE FROM B_powGX WHERE LIMITNO IN (5, 6)"_qs);
}

TEST_F(BaseListWindow, EnteringAClassShowsItsRecordsAndUpReturnsToItsRow)
{
    const QString top = u"0000091001"_qs;
    add(u"department"_qs, top, u"测试一部"_qs, 2);
    add(u"department"_qs, top + u"00001"_qs, u"测试一组"_qs);
    add(u"department"_qs, top + u"00002"_qs, u"测试二组"_qs);
    auto w = open(sbtDType);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
    EXPECT_EQ(w->ProcName, kTreeProcedure);
    EXPECT_EQ(w->Conditions.text(btCMode), u"D");
    EXPECT_FALSE(w->sbtnUp->isEnabled());
    select(*w, top);

    w->list().activateCurrent();
    EXPECT_EQ(w->list().parentId(), top);
    EXPECT_EQ(w->list().pathNames(), QStringList{u"测试一部"_qs});
    EXPECT_EQ(w->lblName->text(), u"\\测试一部\\");
    EXPECT_TRUE(w->sbtnUp->isEnabled());
    EXPECT_GT(rowOf(*w, top + u"00001"_qs), 0);
    EXPECT_GT(rowOf(*w, top + u"00002"_qs), 0);
    EXPECT_EQ(rowOf(*w, top), 0);
    // The list ends with one empty row.
    EXPECT_EQ(w->grid().DataRowCount(), 3);

    // A leaf is modified rather than entered.
    auto dialogs = recordDialogs(sbtDType);
    select(*w, top + u"00002"_qs);
    w->list().activateCurrent();
    EXPECT_EQ(opened, (QList<Opened>{{sbtDType, u'M', top + u"00002"_qs, QString()}}));
    EXPECT_EQ(w->list().parentId(), top);
    EXPECT_EQ(w->grid().GetCurrentRow(), rowOf(*w, top + u"00002"_qs));

    w->list().up();
    EXPECT_EQ(w->list().parentId(), u"00000");
    EXPECT_TRUE(w->list().pathNames().isEmpty());
    EXPECT_TRUE(w->lblName->text().isEmpty());
    EXPECT_FALSE(w->sbtnUp->isEnabled());
    EXPECT_EQ(w->grid().GetCurrentRow(), rowOf(*w, top));
}

TEST_F(BaseListWindow, AddingBelowStopsAtTheKindsDepth)
{
    // (kind, table, deepest id that may still get records below, the one that may not)
    const struct {
        int kind;
        const char16_t* table;
        int allowed;
        int refused;
        const char16_t* message;
    } cases[] = {
        {sbtDType, u"department", 20, 25, u"除会计科目或库存商品外分类不能超过5级"},
        {sbtPType, u"gtion", 45, 50, u"会计科目或库存商品分类不能超过10级"},
    };
    for (const auto& c : cases) {
        const QString table = QString::fromUtf16(c.table);
        const QStringList ids = chain(table, u"92001"_qs, c.refused, u"深层"_qs);
        auto w = open(c.kind);
        auto dialogs = recordDialogs(c.kind);
        for (int allowedParent : {c.allowed, c.refused}) {
            // Show the level of the record, then ask for a record below it.
            const QString id = ids[(allowedParent - 10) / 5];
            w->conditions().set(btTypeID, ParentCode5(id));
            w->list().refresh();
            select(*w, id);
            opened.clear();
            messages.shown.clear();
            w->list().addBelow();
            EXPECT_EQ(w->list().parentId(), ParentCode5(id)) << id.size();
            if (allowedParent == c.refused) {
                EXPECT_EQ(messages.last(), QString::fromUtf16(c.message));
                EXPECT_TRUE(opened.isEmpty());
            } else {
                EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
                // Unsaved: the list stays at the level it showed. Products
                // take the class as their template, departments too.
                EXPECT_EQ(opened, (QList<Opened>{{c.kind, u'A', id, id}}));
            }
            EXPECT_TRUE(w->list().pathName(id.size() / 5).isEmpty());
        }
    }
}

TEST_F(BaseListWindow, StoppedRecordsTakeNoRecordsAtOrBelowThem)
{
    const struct {
        int kind;
        const char16_t* table;
        const char16_t* sameLevel;
        const char16_t* below;
    } cases[] = {
        {sbtDType, u"department", u"基本信息已经被停用，不能再做增加同一级操作！", u"基本信息已经被停用或删除，不能再做增加下级操作！"},
        {sbtEType, u"etion", u"该职员已经离职，不能再做增加同一级操作！", u"该职员已经离职或删除，不能再做增加下级操作！"},
    };
    for (const auto& c : cases) {
        const QString table = QString::fromUtf16(c.table);
        const QString stopped = u"0000093001"_qs;
        add(table, stopped, u"停用的类"_qs, 1, 1);
        add(table, stopped + u"00001"_qs, u"停用类下的记录"_qs);
        auto w = open(c.kind);
        auto dialogs = recordDialogs(c.kind);
        select(*w, stopped);
        w->list().addBelow();
        EXPECT_EQ(messages.last(), QString::fromUtf16(c.below));
        EXPECT_EQ(w->list().parentId(), u"00000");

        w->conditions().set(btTypeID, stopped);
        w->list().refresh();
        w->list().addSameLevel();
        EXPECT_EQ(messages.last(), QString::fromUtf16(c.sameLevel));
        EXPECT_TRUE(opened.isEmpty());
    }
}

TEST_F(BaseListWindow, DeletingTheOnlyRecordOfALevelGoesUpOneLevel)
{
    const QString top = u"0000094001"_qs;
    add(u"department"_qs, top, u"将空的部门"_qs, 1);
    add(u"department"_qs, top + u"00001"_qs, u"唯一的组"_qs);
    auto w = open(sbtDType);
    select(*w, top);
    w->list().activateCurrent();
    ASSERT_EQ(w->list().parentId(), top);
    select(*w, top + u"00001"_qs);
    messages.answers = {forms::mrNo};
    EXPECT_FALSE(w->list().deleteCurrent());
    EXPECT_EQ(messages.last(), u"数据删除后不能恢复，请确认删除！");
    EXPECT_GT(rowOf(*w, top + u"00001"_qs), 0);

    messages.answers = {forms::mrYes};
    EXPECT_TRUE(w->list().deleteCurrent()) << messages.all().toStdString();
    EXPECT_EQ(w->list().parentId(), u"00000");
    EXPECT_TRUE(w->list().pathNames().isEmpty());
    EXPECT_GT(rowOf(*w, top), 0);
}

TEST_F(BaseListWindow, ListModeShowsEveryRecordBelowTheChosenClassAndRefusesClasses)
{
    const QString top = u"0000095001"_qs;
    add(u"department"_qs, top, u"列表类"_qs, 1);
    add(u"department"_qs, top + u"00001"_qs, u"列表类的组"_qs);
    add(u"department"_qs, u"0000095002"_qs, u"列表叶"_qs);
    auto w = open(sbtDType);
    int choice = 2;
    w->list().askChoice = [&](const QString&, const QList<int>& numbers, int defaultPosition) {
        EXPECT_EQ(numbers, (QList<int>{1627, 1628}));
        EXPECT_EQ(defaultPosition, 1);
        return choice;
    };
    // Choice 2 on a leaf: refused, tree mode stays.
    select(*w, u"0000095002"_qs);
    w->list().toggleList();
    EXPECT_EQ(messages.last(), u"请选择一类进行列表！");
    EXPECT_FALSE(w->list().listMode());

    // Choice 2 on the class: its records, nested ones too.
    select(*w, top);
    w->list().toggleList();
    ASSERT_TRUE(w->list().listMode());
    EXPECT_EQ(w->list().listRoot(), top);
    EXPECT_EQ(w->ProcName, kListProcedure);
    EXPECT_GT(rowOf(*w, top + u"00001"_qs), 0);
    EXPECT_EQ(rowOf(*w, u"0000095002"_qs), 0);
    EXPECT_FALSE(w->sbtnNew->isEnabled());
    EXPECT_FALSE(w->sbtnUp->isEnabled());
    EXPECT_TRUE(w->lblName->isHidden());
    // The tree position stays in the slot while the list shows.
    EXPECT_EQ(w->list().parentId(), u"00000");

    messages.shown.clear();
    w->list().addBelow();
    EXPECT_EQ(messages.last(), u"请在分级的状态下操作分类!");
    // 修改 is off in list mode, for the key and the double click too.
    {
        auto dialogs = recordDialogs(sbtDType);
        select(*w, top + u"00001"_qs);
        w->list().activateCurrent();
        w->list().modify();
        EXPECT_TRUE(opened.isEmpty());
    }

    // Adding in list mode reloads the whole list.
    auto dialogs = recordDialogs(sbtDType, true, [this] { add(u"department"_qs, u"0000095003"_qs, u"列表中新增"_qs); });
    w->list().addSameLevel();
    EXPECT_GT(rowOf(*w, u"0000095003"_qs), 0);
    EXPECT_GT(rowOf(*w, u"0000095002"_qs), 0);

    // Back to the tree at the level it showed.
    w->list().toggleList();
    EXPECT_FALSE(w->list().listMode());
    EXPECT_EQ(w->ProcName, kTreeProcedure);
    EXPECT_TRUE(w->sbtnNew->isEnabled());
    EXPECT_GT(rowOf(*w, top), 0);
    EXPECT_EQ(rowOf(*w, top + u"00001"_qs), 0);
}

TEST_F(BaseListWindow, RecordsInUseAreNeitherDeletedNorClassedAndTheServersReasonIsShown)
{
    const QString used = u"0000094101"_qs;
    add(u"department"_qs, used, u"有人的部门"_qs);
    sql(u"DELETE FROM etion WHERE dataid = '0000094101'"_qs);
    sql(u"INSERT INTO etion (dataid, Pid, Lel, aCode, wh_mc, Department) VALUES ('0000094101', '00000', 1, 'E941', '部门里的人', '0000094101')"_qs);
    const QString withChildren = u"0000094102"_qs;
    add(u"department"_qs, withChildren, u"有下级的部门"_qs, 1);
    add(u"department"_qs, withChildren + u"00001"_qs, u"下级"_qs);
    auto w = open(sbtDType);
    auto dialogs = recordDialogs(sbtDType);

    // (record, what deleting shows at its end)
    const struct {
        QString id;
        const char16_t* ending;
    } cases[] = {{used, u",不能被删除！"}, {withChildren, u"不能被删除！"}};
    for (const auto& c : cases) {
        select(*w, c.id);
        messages.answers = {forms::mrYes};
        EXPECT_FALSE(w->list().deleteCurrent());
        EXPECT_TRUE(messages.last().endsWith(QString::fromUtf16(c.ending))) << messages.all().toStdString();
        EXPECT_GT(rowOf(*w, c.id), 0);
    }
    EXPECT_TRUE(messages.last().contains(u"有下级的部门")) << messages.last().toStdString();

    select(*w, used);
    w->list().addBelow();
    EXPECT_TRUE(messages.last().endsWith(u"不能分类！")) << messages.last().toStdString();
    EXPECT_EQ(messages.shown.last().caption, u"提示");
    EXPECT_EQ(w->list().parentId(), u"00000");
    EXPECT_TRUE(opened.isEmpty());
    sql(u"DELETE FROM etion WHERE dataid = '0000094101'"_qs);
}

// The costing list opened as 存货核算类别 is titled so (it was titled
// 存货核算方法 whichever function opened it).
TEST_F(BaseListWindow, TheCostingListIsTitledByTheFunctionThatOpenedIt)
{
    for (const QString& caption : {u"存货核算方法"_qs, u"存货核算类别"_qs}) {
        std::unique_ptr<TfrmBaseList> w(OpenBaseList(dm(), sbtGPType, caption == u"存货核算方法" ? QString() : caption));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle().trimmed(), caption);
    }
}

TEST_F(BaseListWindow, TheBuiltInCostingMethodStaysAndTakesNoClasses)
{
    auto w = open(sbtGPType);
    EXPECT_FALSE(w->sbtnClass->isEnabled());
    EXPECT_TRUE(w->sbtnList->isHidden());
    select(*w, u"00001"_qs);
    messages.answers = {forms::mrYes};
    EXPECT_FALSE(w->list().deleteCurrent());
    EXPECT_EQ(messages.last(), u"对不起，系统默认记录不能被删除！");
    w->list().addBelow();
    EXPECT_EQ(messages.last(), u"商品核算方法不能分类");
    EXPECT_GT(rowOf(*w, u"00001"_qs), 0);
}

// Regression: a refused class left the slot and the path at the record
// while the grid still showed its level, so the next record was added
// below the wrong parent.
TEST_F(BaseListWindow, ARefusedClassLeavesTheListWhereItWas)
{
    add(u"DQ_LX"_qs, u"0000094201"_qs, u"华东"_qs);
    auto w = open(sbtArea);
    EXPECT_FALSE(w->sbtnClass->isEnabled());
    auto dialogs = recordDialogs(sbtArea);
    select(*w, u"0000094201"_qs);
    w->list().addBelow();
    EXPECT_EQ(messages.last(), u"对不起，地区不能被分类!");
    EXPECT_EQ(w->list().parentId(), u"00000");
    EXPECT_TRUE(w->list().pathNames().isEmpty());
    w->list().addSameLevel();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().id, u"00000");
    EXPECT_EQ(opened.first().templateId, u"0000094201");
}

TEST_F(BaseListWindow, EnterAndTheDoubleClickEnterAClassAndEscClosesTheWindow)
{
    const QString top = u"0000094301"_qs;
    add(u"department"_qs, top, u"按键的类"_qs, 1);
    add(u"department"_qs, top + u"00001"_qs, u"按键的组"_qs);
    auto w = open(sbtDType);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    select(*w, top);
    QTest::keyClick(w->MainGrid->InnerGrid(), Qt::Key_Return);
    EXPECT_EQ(w->list().parentId(), top);

    w->list().up();
    const int row = rowOf(*w, top);
    ASSERT_GT(row, 0);
    auto* view = w->MainGrid->InnerGrid();
    const QRect cell = view->visualRect(view->model()->index(row - 1, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(w->list().parentId(), top);

    QTest::keyClick(w->MainGrid->InnerGrid(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    w.release(); // the window deletes itself when it closes
}

// The list prints its grid under the window's caption: the button prints,
// the menu opens the template designer or the preview.
TEST_F(BaseListWindow, PrintingHandsTheListToThePrintLayerUnderTheWindowsCaption)
{
    add(u"department"_qs, u"0000094302"_qs, u"打印的部门"_qs);
    auto w = open(sbtDType);
    QStringList calls;
    auto& hooks = print::interaction();
    hooks.editTemplate = [&](QWidget*, const QString& name, const DataPacket&, const DataPacket& body) {
        calls.append(u"edit "_qs + name + (body.rowCount() > 0 ? u" rows"_qs : u" empty"_qs));
        return false;
    };
    hooks.showPreview = [&](QWidget*, const print::ReportLayout&, const QString& name) {
        calls.append(u"preview "_qs + name);
        return 1;
    };
    hooks.printerAvailable = [] { return false; };
    hooks.choosePrinter = [&](QWidget*, QPrinter& printer) {
        calls.append(printer.outputFormat() == QPrinter::PdfFormat ? u"pdf"_qs : u"printer"_qs);
        return false;
    };
    hooks.notice = [&](QWidget*, const QString& text) { calls.append(u"notice "_qs + text.left(6)); };

    w->print(u'G');
    w->print(u'V');
    w->sbtnPrint->click();
    print::resetInteraction();

    const QString caption = w->windowTitle();
    ASSERT_EQ(calls.size(), 3) << calls.join(u" | "_qs).toStdString();
    EXPECT_EQ(calls[0], u"edit "_qs + caption + u" rows"_qs);
    EXPECT_EQ(calls[1], u"preview "_qs + caption);
    EXPECT_EQ(calls[2], u"pdf"_qs) << "no printer here: 打印 offers the PDF file";
}
