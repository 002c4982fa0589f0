// The record dialogs of every kind offscreen against a real server: what
// each refuses and with which message, what it sends and what a save
// leaves behind, and a picture of the product dialog.
#include "basedata/BaseDataFixture.h"

#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/edits/LabelEdits.h"
#include "modules/basedata/BaseKinds.h"
#include "modules/basedata/RecordDialogs.h"

#include <QtCore/QDir>

#include <algorithm>
#include <climits>
#include <QtGui/QFocusEvent>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>

using namespace ledra;
using namespace ledra::basedata;
using namespace ledra::iface;

namespace {

// Shares the dialog handling of the tests below. Each test clears its own RDxx codes first,
// because the data lives in a real server and a row from an earlier run would clash or satisfy a
// check.
class RecordDialogs : public test::BaseDataTest {
protected:
    // Gives null when the dialog has no control of that name or it is of another class, such as a
    // combo box. Callers that use the result directly rely on the name being right.
    static controls::TCustomLabelBtnEdit* edit(TKindRecordDialog& d, const char* name)
    {
        return dynamic_cast<controls::TCustomLabelBtnEdit*>(d.control(QString::fromLatin1(name)));
    }
    // The assertion returns from this helper and not from the test, so a missing control is
    // reported by name and the calling lambda carries on with its next step.
    static void set(TKindRecordDialog& d, const char* name, const QString& text)
    {
        auto* e = edit(d, name);
        ASSERT_NE(e, nullptr) << name;
        e->SetText(text);
    }
    // Runs the dialog of a kind with `act` on it; what the opener answered.
    bool run(int kind, QChar mode, const QString& id, std::function<void(TKindRecordDialog&)> act, const QString& templateId = {})
    {
        // The action has to be registered before the opener is called, because the opener does not
        // return while the modal dialog is up. For the same reason each action must end by closing
        // the dialog, with GBitbtn2 or Escape.
        test::whenModal<TKindRecordDialog>(std::move(act));
        return ShowRecordDialog(dm(), kind, mode, id, templateId);
    }
    // Code and column are pasted into the statement unescaped, so pass plain literals. The trim
    // drops padding blanks of the column. A missing row and a NULL both come back as an empty
    // string.
    QString goodsColumn(const QString& code, const QString& column)
    {
        return sqlValue(QStringLiteral("SELECT %1 FROM gtion WHERE ACode = '%2'").arg(column, code)).toString().trimmed();
    }
};

} // namespace

TEST_F(RecordDialogs, ANewProductStartsWithRelationOneAndTheBuiltInMethodAndIsSavedOnce)
{
    sql(u"DELETE FROM gtion WHERE ACode IN ('RD01', 'RD02')"_qs);
    QString rate, method, methodId;
    QImage picture;
    const bool saved = run(sbtPType, u'A', u"00000"_qs, [&](TKindRecordDialog& d) {
        // Grabbed before anything is typed, so the picture and the three values read next show
        // what the dialog itself proposes for a new product.
        picture = d.grab().toImage();
        rate = edit(d, "edtUnitRate")->Text();
        method = edit(d, "edtGoodsProp")->Text();
        methodId = edit(d, "edtGoodsProp")->Typeid();
        d.edtUserCode->SetText(u"RD01"_qs);
        // Thirteen characters, deliberately longer than the short name may be. At two bytes each,
        // seven characters take 14 bytes and an eighth would need 16, over the limit of 15, so the
        // short name ends after the seventh.
        d.edtFullName->SetText(u"记录对话框测试商品甲乙丙丁"_qs);
        set(d, "edtUnit", u"个"_qs);
        set(d, "edtPrice4", u"12.5"_qs);
        // In add mode a successful save keeps the dialog open for the next record. GBitbtn2 is
        // therefore needed to leave it, and the opener still answers true because something was
        // saved before.
        d.GBitbtn1->click();
        d.GBitbtn2->click();
    });
    EXPECT_TRUE(saved) << messages.all().toStdString();
    EXPECT_EQ(rate, u"1");
    EXPECT_EQ(methodId, u"00001");
    EXPECT_FALSE(method.isEmpty());
    // The fourth wholesale price is kept in ysPrice5; blanks went as 0.
    EXPECT_EQ(sqlValue(u"SELECT ysPrice5 FROM gtion WHERE ACode = 'RD01'"_qs).toLongLong(), 1250000000LL);
    // Prices are stored as whole numbers scaled by 100,000,000: the 12.5 typed into the fourth
    // price reads back as 1250000000. A missing row would also convert to 0 here, so the check of
    // ysPrice5 above is what proves that the row exists.
    EXPECT_EQ(sqlValue(u"SELECT ysPrice1 FROM gtion WHERE ACode = 'RD01'"_qs).toLongLong(), 0);
    EXPECT_EQ(goodsColumn(u"RD01"_qs, u"GoodsProp"_qs), u"00001");
    // The short name: the first 15 bytes of the full name.
    EXPECT_EQ(goodsColumn(u"RD01"_qs, u"Name"_qs), u"记录对话框测试");
    // Saving an image does not create directories, so the folder has to exist first.
    QDir().mkpath(QStringLiteral(LEDRA_BINARY_DIR "/screenshots"));
    EXPECT_TRUE(picture.save(QStringLiteral(LEDRA_BINARY_DIR "/screenshots/product-dialog.png")));
}

TEST_F(RecordDialogs, TheProductRefusesAMissingRelationAZeroRelationAndANegativePrice)
{
    sql(u"DELETE FROM gtion WHERE ACode = 'RD03'"_qs);
    // With a second unit an empty relation and a 0 get the same request to enter one. Without a
    // second unit, 0 is refused as zero and "abc" as not a number. The -3 row has a valid
    // relation, so the check reaches the price.
    const struct {
        const char16_t *unit2, *rate, *price;
        const char16_t* message;
    } cases[] = {
        {u"箱", u"", u"1", u"请输入单位关系!"},       {u"箱", u"0", u"1", u"请输入单位关系!"},     {u"", u"0", u"1", u"单位关系不能为零!"},
        {u"", u"1", u"-3", u"一级批发价不能小于零!"}, {u"", u"abc", u"1", u"单位关系必须是数字!"},
    };
    for (const auto& c : cases) {
        // Starts each case with an empty list, so a message of the case before cannot pass for
        // this one.
        messages.shown.clear();
        bool stillOpen = false;
        int page = -1;
        run(sbtPType, u'A', u"00000"_qs, [&](TKindRecordDialog& d) {
            d.edtUserCode->SetText(u"RD03"_qs);
            d.edtFullName->SetText(u"拒绝的商品"_qs);
            set(d, "edtUnit", u"个"_qs);
            set(d, "edtUnit2", QString::fromUtf16(c.unit2));
            set(d, "edtUnitRate", QString::fromUtf16(c.rate));
            set(d, "edtPrice1", QString::fromUtf16(c.price));
            // Moves to the third page before saving, so that page 0 afterwards can come only from
            // the dialog switching back to the refused field.
            d.pages()->setCurrentIndex(2);
            d.GBitbtn1->click();
            // Both values must be read between the refused save and GBitbtn2, since the dialog is
            // gone once the opener returns. The outer variables carry them out.
            stillOpen = d.isVisible();
            page = d.pages()->currentIndex();
            d.GBitbtn2->click();
        });
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(messages.last(), QString::fromUtf16(c.message)) << messages.all().toStdString();
        // The page is checked just for the two cases that ask for a relation; the other refusals
        // assert nothing about it.
        if (QStringView(c.message).startsWith(u"请输入")) {
            EXPECT_EQ(page, 0); // the relation's page came forward with its focus
        }
        // A query without a row gives an invalid value, which is how the test sees that the
        // refused product was not stored.
        EXPECT_FALSE(sqlValue(u"SELECT dataid FROM gtion WHERE ACode = 'RD03'"_qs).isValid());
    }
}

TEST_F(RecordDialogs, AClashingProductCodeIsRefusedWithTheProductsText)
{
    sql(u"DELETE FROM gtion WHERE ACode = 'RD04'"_qs);
    // The existing record against which the three cases below clash: by code and name, by code
    // alone and by name alone.
    sql(u"INSERT INTO gtion (dataid, Pid, Lel, ACode, wh_mc, GoodsProp) VALUES ('0000078401', '00000', 1, 'RD04', '已有的商品', '00001')"_qs);
    // Fixes the product setting the refusals depend on. With mode 0 a repeated code or a repeated
    // name is enough to refuse the save, whatever mode an earlier test left behind.
    sql(u"UPDATE Xb_Baspz SET MODE = 0 WHERE PubLib = 'P'"_qs);
    // The refusal names what repeats (it said 编号和全名 when only one did).
    struct Case {
        const char16_t* code;
        const char16_t* name;
        const char16_t* message;
    };
    for (const Case& c : {Case{u"RD04", u"已有的商品", u"此记录的编号和全名与其它记录相同，与你的配置不符."},
                          Case{u"RD04", u"新的商品RD04", u"此记录的编号与其它记录相同，与你的配置不符."},
                          Case{u"RD04X", u"已有的商品", u"此记录的全名与其它记录相同，与你的配置不符."}}) {
        messages.shown.clear();
        run(sbtPType, u'A', u"00000"_qs, [&](TKindRecordDialog& d) {
            d.edtUserCode->SetText(QString::fromUtf16(c.code));
            d.edtFullName->SetText(QString::fromUtf16(c.name));
            d.GBitbtn1->click();
            d.GBitbtn2->click();
        });
        // Searches all messages of the case, so the refusal is found even if closing the dialog
        // shows another message after it.
        EXPECT_TRUE(messages.contains(c.message)) << messages.all().toStdString();
    }
    // The pattern covers RD04X as well, so the single row counted is the one inserted above and
    // none of the three attempts was stored.
    EXPECT_EQ(sqlValue(u"SELECT count(*) FROM gtion WHERE ACode LIKE 'RD04%'"_qs).toInt(), 1);
}

TEST_F(RecordDialogs, EscWithChangesAsksAndCancelLeavesNothingSaved)
{
    sql(u"DELETE FROM stion WHERE ACode = 'RD05'"_qs);
    // The answer has to be in place before the dialog opens, because the question appears while
    // the Escape key is still being handled inside the action.
    messages.answers = {forms::mrCancel};
    const bool saved = run(sbtKType, u'A', u"00000"_qs, [&](TKindRecordDialog& d) {
        d.edtUserCode->SetText(u"RD05"_qs);
        d.edtFullName->SetText(u"不保存的仓库"_qs);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(saved);
    EXPECT_TRUE(messages.contains(u"是否保存")) << messages.all().toStdString();
    EXPECT_FALSE(sqlValue(u"SELECT dataid FROM stion WHERE ACode = 'RD05'"_qs).isValid());
}

TEST_F(RecordDialogs, PartnersRefuseALimitThatIsNoNumberAndSendBlankLimitsAsZero)
{
    sql(u"DELETE FROM ction WHERE ACode IN ('RD06', 'RD07')"_qs);
    run(sbtCBType, u'A', u"00000"_qs, [&](TKindRecordDialog& d) {
        d.edtUserCode->SetText(u"RD06"_qs);
        d.edtFullName->SetText(u"额度客户"_qs);
        set(d, "edtLimit", u"一万"_qs);
        // The first click is refused because the limit is text, and the dialog stays open. Once
        // the limit is blanked the same dialog saves, so one run covers both the refusal and the
        // blank sent as 0.
        d.GBitbtn1->click();
        EXPECT_TRUE(d.isVisible());
        set(d, "edtLimit", QString());
        d.GBitbtn1->click();
        d.GBitbtn2->click();
    });
    // Reads the first message, as the successful save follows the refusal. On an empty list
    // value(0) gives a default entry, so the test fails with a comparison instead of crashing.
    EXPECT_EQ(messages.shown.value(0).text, u"信用额度必须是数字!") << messages.all().toStdString();
    EXPECT_EQ(sqlValue(u"SELECT SK_LMT FROM ction WHERE ACode = 'RD06'"_qs).toLongLong(), 0);
    EXPECT_EQ(sqlValue(u"SELECT if_KH FROM ction WHERE ACode = 'RD06'"_qs).toInt(), 1);
    // A supplier: the short name from the full name, its kind 0.
    run(sbtSBType, u'A', u"00000"_qs, [&](TKindRecordDialog& d) {
        d.edtUserCode->SetText(u"RD07"_qs);
        d.edtFullName->SetText(u"很长名称的供应商有限公司"_qs);
        d.GBitbtn1->click();
        d.GBitbtn2->click();
    });
    // A missing row would also read as 0, so it is the short name checked next that proves the
    // supplier was saved. That name again stops after seven two-byte characters, 14 of 15 bytes.
    EXPECT_EQ(sqlValue(u"SELECT if_KH FROM ction WHERE ACode = 'RD07'"_qs).toInt(), 0) << messages.all().toStdString();
    EXPECT_EQ(sqlValue(u"SELECT Name FROM ction WHERE ACode = 'RD07'"_qs).toString().trimmed(), u"很长名称的供应");
}

// Regression: "缺省收款期限(天)" read "省收款期限(天)", its caption cut at the
// dialog's edge; every caption of the customer dialog lies inside it whole.
TEST_F(RecordDialogs, EveryCaptionOfThePartnerDialogIsShownWhole)
{
    run(sbtCBType, u'A', u"00000"_qs, [&](TKindRecordDialog& d) {
        int captions = 0;
        for (controls::TCustomLabelBtnEdit* e : d.findChildren<controls::TCustomLabelBtnEdit*>()) {
            const controls::TBoundLabel* label = e->EditLabel();
            // Leaves out edits without a label, with an empty caption or hidden within the dialog,
            // since their geometry says nothing about what the user sees.
            if (!label || !e->isVisibleTo(&d) || label->text().isEmpty())
                continue;
            ++captions;
            // A negative left edge means the caption starts outside its parent and loses its first
            // character. The width check after it catches a label too narrow for its own text.
            EXPECT_GE(label->geometry().left(), 0) << label->text().toStdString();
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
        // Without a minimum count the test would pass if the loop found no captions at all.
        EXPECT_GT(captions, 3);
        d.GBitbtn2->click();
    });
}

TEST_F(RecordDialogs, ACostingMethodNeedsItsAccountsInOrder)
{
    // Each row fills the accounts that come before the missing one, except the first, which fills
    // income and leaves property empty. That shows property is asked for first, then income, then
    // expense.
    const struct {
        bool property, income;
        const char16_t* message;
    } cases[] = {{false, true, u"请录入属性对应科目!"}, {true, false, u"请录入收入对应科目!"}, {true, true, u"请录入支出对应科目!"}};
    for (const auto& c : cases) {
        messages.shown.clear();
        run(sbtGPType, u'A', u"00000"_qs, [&](TKindRecordDialog& d) {
            d.edtFullName->SetText(u"无科目的方法"_qs);
            if (c.property)
                edit(d, "edtPAtypeid")->SetTypeid(u"0000100001"_qs);
            if (c.income)
                edit(d, "edtIAtypeid")->SetTypeid(u"0000100001"_qs);
            d.GBitbtn1->click();
            d.GBitbtn2->click();
        });
        EXPECT_EQ(messages.last(), QString::fromUtf16(c.message)) << messages.all().toStdString();
    }
}

TEST_F(RecordDialogs, TheCostingMethodShowsTheTipOfTheFieldThatTakesTheFocusAndNoneAtTheMemo)
{
    run(sbtGPType, u'A', u"00000"_qs, [&](TKindRecordDialog& d) {
        ASSERT_NE(d.tipBar(), nullptr);
        // Pairs each inner edit with the number of its tip. The memo has number 0, which stands
        // for no tip, and comes last so that the bar must be cleared after showing tip 8.
        const struct {
            QObject* target;
            int tip;
        } steps[] = {{d.edtFullName->Edit(), 1},          {d.edtUserCode->Edit(), 2},          {d.edtNamepy->Edit(), 3},
                     {edit(d, "edtPAtypeid")->Edit(), 4}, {edit(d, "edtIAtypeid")->Edit(), 5}, {edit(d, "edtOAtypeid")->Edit(), 6},
                     {edit(d, "edtCAtypeid")->Edit(), 7}, {edit(d, "edtWAtypeid")->Edit(), 8}, {d.edtMemo, 0}};
        for (const auto& step : steps) {
            // The focus event is sent straight to the widget, so the check does not depend on the
            // offscreen window being active or on the real focus moving.
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(step.target, &in);
            EXPECT_EQ(d.tipBar()->toPlainText(), costingMethodTip(step.tip)) << step.tip;
        }
        // The loop compares the bar with the same function that supplies the texts, so one tip is
        // also compared with a literal ending.
        EXPECT_TRUE(costingMethodTip(4).endsWith(u"如材料对应会计科目\"原材料\"。"));
        EXPECT_TRUE(d.tipBar()->isReadOnly());
        d.GBitbtn2->click();
    });
    // The other kinds have no tip panel.
    run(sbtKType, u'A', u"00000"_qs, [&](TKindRecordDialog& d) {
        EXPECT_EQ(d.tipBar(), nullptr);
        d.GBitbtn2->click();
    });
}

TEST_F(RecordDialogs, ATradeAccountUnderAMissingParentOpensNoDialog)
{
    // No action is registered for a modal dialog here: the opener must refuse on its own and
    // return false before showing one.
    EXPECT_FALSE(ShowRecordDialog(dm(), sbtAType, u'A', u"0000099999"_qs, QString()));
    EXPECT_EQ(messages.last(), u"该记录有误，请检查！");
}

TEST_F(RecordDialogs, AnEmployeeWhoseDepartmentWentIsRefusedWithTheFocusOnIt)
{
    sql(u"DELETE FROM etion WHERE ACode = 'RD08'"_qs);
    bool focused = false;
    run(sbtEType, u'A', u"00000"_qs, [&](TKindRecordDialog& d) {
        d.edtUserCode->SetText(u"RD08"_qs);
        d.edtFullName->SetText(u"部门没了的职员"_qs);
        // An id that belongs to no department, together with a name in the field, imitates a
        // department that was deleted after it had been picked.
        edit(d, "edtDept")->SetTypeid(u"0000099998"_qs);
        edit(d, "edtDept")->SetText(u"已删部门"_qs);
        d.activateWindow();
        d.GBitbtn1->click();
        // Lets pending focus changes arrive before the focus is read. It must happen before
        // GBitbtn2 closes the dialog.
        QApplication::processEvents();
        focused = d.focusWidget() == edit(d, "edtDept")->Edit();
        d.GBitbtn2->click();
    });
    EXPECT_EQ(messages.last(), u"该部门已被删除,请重新选择！") << messages.all().toStdString();
    EXPECT_TRUE(focused);
    EXPECT_FALSE(sqlValue(u"SELECT dataid FROM etion WHERE ACode = 'RD08'"_qs).isValid());
}

// Regression: a changed tracking was stored even when the product's own
// save was refused.
TEST_F(RecordDialogs, ATrackingChangeGoesOnlyWithTheProductsSave)
{
    sql(u"DELETE FROM gtion WHERE ACode IN ('RD09', 'RD10')"_qs);
    // Both products start with hz_pz 0. The second exists just to own the name that the first
    // change will try to take.
    sql(u"INSERT INTO gtion (dataid, Pid, Lel, ACode, wh_mc, GoodsProp, hz_pz) VALUES "
        "('0000078901', '00000', 1, 'RD09', '跟踪商品', '00001', 0), ('0000078902', '00000', 1, 'RD10', '另一个商品', '00001', 0)"_qs);
    sql(u"UPDATE Xb_Baspz SET MODE = 0 WHERE PubLib = 'P'"_qs);
    // Sets the tracking combo to index 1, which is stored as hz_pz 1, along with a new name. In
    // modify mode a successful save closes the dialog, so GBitbtn2 is clicked only when a refusal
    // left it open.
    auto change = [&](const QString& name) {
        run(sbtPType, u'M', u"0000078901"_qs, [&](TKindRecordDialog& d) {
            qobject_cast<controls::TLabelComboBox*>(d.control(u"edtAssist"_qs))->setCurrentIndex(1);
            d.edtFullName->SetText(name);
            d.GBitbtn1->click();
            if (d.isVisible())
                d.GBitbtn2->click();
        });
    };
    change(u"另一个商品"_qs); // refused: the name is taken
    EXPECT_TRUE(messages.contains(u"此记录的全名与其它记录相同")) << messages.all().toStdString();
    // The tracking must still be 0 after the refused name. The second change uses a free name, and
    // then both the tracking and the name are stored.
    EXPECT_EQ(sqlValue(u"SELECT hz_pz FROM gtion WHERE dataid = '0000078901'"_qs).toInt(), 0);
    change(u"跟踪商品改"_qs);
    EXPECT_EQ(sqlValue(u"SELECT hz_pz FROM gtion WHERE dataid = '0000078901'"_qs).toInt(), 1) << messages.all().toStdString();
    EXPECT_EQ(sqlValue(u"SELECT wh_mc FROM gtion WHERE dataid = '0000078901'"_qs).toString().trimmed(), u"跟踪商品改");
}

TEST_F(RecordDialogs, ANewEmployeeKeepsThePickersDatesAndTheSexAsText)
{
    sql(u"DELETE FROM etion WHERE ACode = 'RD11'"_qs);
    run(sbtEType, u'A', u"00000"_qs, [&](TKindRecordDialog& d) {
        d.edtUserCode->SetText(u"RD11"_qs);
        d.edtFullName->SetText(u"新职员"_qs);
        qobject_cast<controls::TLabelComboBox*>(d.control(u"edtSex"_qs))->setCurrentIndex(1);
        // RD11 has no leading digits, so its leading number counts as 0 and the code proposed for
        // the next employee is 0001.
        d.GBitbtn1->click();
        // The loop goes on with the next code (from the code's leading number).
        EXPECT_EQ(d.edtUserCode->Text(), u"0001");
        d.GBitbtn2->click();
    });
    // The test never touches the two date pickers, so these are their starting values. YG_SR is
    // kept as a plain date, ZR_RQ with a time of noon.
    EXPECT_EQ(sqlValue(u"SELECT YG_SR FROM etion WHERE ACode = 'RD11'"_qs).toString(), u"2000-01-01") << messages.all().toStdString();
    EXPECT_EQ(sqlValue(u"SELECT ZR_RQ FROM etion WHERE ACode = 'RD11'"_qs).toString(), u"2000-01-01 12:00:00");
    EXPECT_EQ(sqlValue(u"SELECT XB FROM etion WHERE ACode = 'RD11'"_qs).toString().trimmed(), u"女");
    EXPECT_EQ(sqlValue(u"SELECT clk FROM etion WHERE ACode = 'RD11'"_qs).toInt(), 1);
}

// Every field of every record dialog takes the focus by a click and by Tab,
// and typing goes into the field clicked; Tab walks the fields top to
// bottom as they stand on the dialog (the page shown), then the buttons.
TEST_F(RecordDialogs, EveryFieldTakesTheFocusByClickAndByTabInTheOrderItStands)
{
    // sbtDType is listed by hand because it is opened through ShowDinfo; the other kinds are taken
    // from those that have a record description.
    QList<int> kinds{sbtDType};
    for (int kind = 0; kind < kBaseKindCount; ++kind)
        if (recordKind(kind))
            kinds.append(kind);
    int dialogs = 0;
    for (const int kind : std::as_const(kinds)) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        bool shown = false;
        test::whenModal<TBaseRecordDialog>([&](TBaseRecordDialog& d) {
            shown = true;
            QTRY_VERIFY_WITH_TIMEOUT(d.isVisible(), 5000);
            // The application reports a focus widget only for an active window, so without this
            // the focus checks below would see none.
            QApplication::setActiveWindow(&d);
            QList<controls::TCustomLabelBtnEdit*> fields;
            // Fields on tab pages not in front are not visible and drop out here, so the test
            // covers the page shown.
            for (auto* e : d.findChildren<controls::TCustomLabelBtnEdit*>())
                if (e->isVisible() && e->isEnabled() && !e->Edit()->isReadOnly())
                    fields.append(e);
            // With fewer than two fields there is no order to check. The dialog must still be
            // closed before leaving, or the opener would never return.
            if (fields.size() < 2) {
                ADD_FAILURE() << "no fields on " << d.objectName().toStdString();
                d.GBitbtn2->click();
                return;
            }
            for (auto* e : std::as_const(fields)) {
                const QString name = e->objectName();
                QTest::mouseClick(e->Edit(), Qt::LeftButton, {}, e->Edit()->rect().center());
                EXPECT_EQ(QApplication::focusWidget(), e->Edit()) << name.toStdString();
                // Skips the typing when the click did not bring the focus, since the key would go
                // into some other widget and spoil the later checks.
                if (QApplication::focusWidget() != e->Edit())
                    continue;
                // Selecting everything first makes the typed 7 replace a proposed value, so the
                // text must be exactly "7".
                e->Edit()->selectAll();
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
                EXPECT_EQ(e->Text(), u"7") << name.toStdString();
            }
            // Tab round the dialog once; the round read from its topmost field.
            fields.first()->Edit()->setFocus(Qt::TabFocusReason);
            QList<QWidget*> visited;
            // The limit of 120 steps ends the walk if Tab never comes back to a widget already
            // seen. Losing the focus altogether ends it too.
            for (int i = 0; i < 120 && QApplication::focusWidget(); ++i) {
                QWidget* now = QApplication::focusWidget();
                // A date edit takes Tab from section to section first.
                if (!visited.isEmpty() && visited.last() == now) {
                    QTest::keyClick(now, Qt::Key_Tab);
                    continue;
                }
                // Reaching an earlier widget again means the round is complete.
                if (visited.contains(now))
                    break;
                visited.append(now);
                QTest::keyClick(now, Qt::Key_Tab);
            }
            // The focus sits on the inner edit, so the position is taken from the labelled edit
            // around it, in dialog coordinates. Other widgets, such as buttons, get the largest
            // value and are not picked as the topmost while a field is there.
            auto topOf = [&d](QWidget* w) {
                auto* owner = qobject_cast<controls::TCustomLabelBtnEdit*>(w->parentWidget());
                return owner ? owner->mapTo(&d, QPoint(0, 0)).y() : INT_MAX;
            };
            const auto topmost = std::min_element(visited.begin(), visited.end(),
                                                  [&](QWidget* a, QWidget* b) { return topOf(a) < topOf(b); });
            // The walk began at the first field found, which need not be the topmost. Tops of 40,
            // 80, button, 10 become 10, 40, 80, button, so the order can be checked from the top
            // without the wrap counting as a step back.
            std::rotate(visited.begin(), topmost, visited.end());
            int lastTop = -1;
            QString lastName;
            QStringList walk;
            for (QWidget* w : std::as_const(visited))
                walk << (w->parentWidget() ? w->parentWidget()->objectName() + u'/' : QString()) + w->objectName();
            SCOPED_TRACE("Tab: " + walk.join(u" ").toStdString());
            for (QWidget* w : std::as_const(visited)) {
                // Widgets outside a labelled edit are passed over and leave lastTop as it is.
                // Fields side by side in one row have equal tops, which the check allows.
                auto* owner = qobject_cast<controls::TCustomLabelBtnEdit*>(w->parentWidget());
                if (!owner)
                    continue;
                const int top = owner->mapTo(&d, QPoint(0, 0)).y();
                EXPECT_GE(top, lastTop) << owner->objectName().toStdString() << " after " << lastName.toStdString();
                lastTop = top;
                lastName = owner->objectName();
            }
            // The order check sees just the widgets Tab reached, so fields it missed have to be
            // looked for separately.
            for (auto* e : std::as_const(fields))
                EXPECT_TRUE(visited.contains(e->Edit())) << e->objectName().toStdString() << " is skipped by Tab";
            d.GBitbtn2->click();
        });
        // Replaced for each kind before its opener runs, so messages during opening or closing
        // find an answer and none left from the kind before is used.
        messages.answers = {forms::mrOk, forms::mrOk};
        if (kind == sbtDType)
            ShowDinfo(dm(), u'A', u"00000"_qs, QString());
        else
            ShowRecordDialog(dm(), kind, u'A', u"00000"_qs, QString());
        if (shown)
            ++dialogs;
    }
    // An opener that shows no dialog is not a failure by itself, so this minimum keeps the test
    // from passing with hardly any dialog examined.
    EXPECT_GE(dialogs, 10);
}
