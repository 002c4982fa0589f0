// The common frame of the record dialogs: its rules on a form of plain
// values (template, opening balance, return codes) and the department's
// dialog offscreen against a real server (modes, the Esc question, the
// copy-to-next box, the next code, the mnemonic).
#include "basedata/BaseDataFixture.h"

#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/edits/LabelEdits.h"
#include "modules/basedata/BaseRecordFrame.h"
#include "modules/basedata/TBaseRecordDialog.h"
#include "modules/basedata/TfrmBaseList.h"
#include "controls/grid/model/GeneralGridModel.h"
#include "forms/base/core/FrameworkServices.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtTest/QTest>

using namespace ledra;
using namespace ledra::basedata;
using namespace ledra::iface;

namespace {

// The frame's form as plain values.
struct ValuesForm : RecordForm {
    // Each field starts as an invalid QVariant. The size has to match the kind's field count once
    // a frame writes to the form, because setFieldValue indexes the list and does not grow it.
    explicit ValuesForm(int fields)
        : values(fields)
    {
    }
    // Reading past the end gives an invalid QVariant through value(), while writing through
    // operator[] must stay in range.
    QVariant fieldValue(int field) const override { return values.value(field); }
    void setFieldValue(int field, const QVariant& value) override { values[field] = value; }
    // fill keeps the list's size and puts an empty string in each field, so indexes stay valid
    // after a clear.
    void clearControls() override { values.fill(QString()); }
    bool copyChecked() const override { return copy; }
    void setCopyEnabled(bool on) override { copyEnabled = on; }
    void setStopEnabled(bool on) override { stopEnabled = on; }
    void setViewOnly() override { viewOnly = true; }
    void setOkEnabled(bool on) override { okEnabled = on; }
    void setOkVisible(bool on) override { okVisible = on; }
    void focusField(int field) override { focused = field; }
    // Counted rather than flagged, so a test can tell one close from two.
    void closeDialog() override { ++closed; }
    QList<QVariant> values;
    // copyEnabled, viewOnly and okVisible start opposite to what the tests expect, so those checks
    // pass only when the frame really made the call.
    bool copy = false, copyEnabled = true, stopEnabled = true, viewOnly = false, okEnabled = true, okVisible = true;
    int focused = -1, closed = 0;
};

class RecordFrame : public test::BaseDataTest {
protected:
    // Replaces one department row directly in the table, bypassing the dialog's rules. An id holds
    // five digits per level: for 0000096001 the parent is 00000 (the last five cut off) and the
    // level is 10 / 5 - 1 = 1.
    void department(const QString& id, const QString& code, const QString& name, const QString& mnemonic, int children = 0, int stopped = 0,
                    const QString& notes = {})
    {
        // The tests leave most of their rows behind, so a row with this id is removed before the
        // insert.
        sql(QStringLiteral("DELETE FROM department WHERE dataid = '%1'").arg(id));
        // Each arg call fills the lowest markers still left: id and parent take %1 and %2, the
        // three numbers %3 to %5, the four texts %6 to %9. The texts go into the statement as they
        // are, so they must not contain a single quote.
        sql(QStringLiteral("INSERT INTO department (dataid, Pid, Lel, child, deled, ACode, wh_mc, mc_py, Notes) "
                           "VALUES ('%1', '%2', %3, %4, %5, '%6', '%7', '%8', '%9')")
                .arg(id, id.left(id.size() - 5))
                .arg(id.size() / 5 - 1)
                .arg(children)
                .arg(stopped)
                .arg(code, name, mnemonic, notes));
    }
    // Reads a saved value back through the stored procedure instead of the table. A missing record
    // and a blank column both come back as an empty string, so check for a non-empty value to
    // prove that a record exists.
    QString column(const QString& id, const QString& name)
    {
        client::ClientDataSet rows;
        dm().OpenProcData(u"B_HQ_Base;1"_qs, {u"@cBase"_qs, u"@szdataid"_qs}, {u"D"_qs, id}, rows);
        return rows.recordCount() > 0 ? rows.fieldByName(name).asString().trimmed() : QString();
    }
    int fieldOf(RecordField::Role role) { return departmentSpec().fieldOf(role); }
};

} // namespace

// Only codeMessage is asked here; prepare is not called, so no record is loaded. Codes without a
// text must give an empty string rather than a general error.
TEST_F(RecordFrame, ReturnCodesShowTheKindsTextOrTheStandardOneOrNothing)
{
    ValuesForm form(5);
    forms::FrameworkServices services(dm());
    BaseRecordFrame frame(services, form, departmentSpec(), u'A', u"00000"_qs);
    const struct {
        int code;
        const char16_t* text;
    } cases[] = {
        {-1, u"数据库操作失败！"},
        {-2, u"改部门已被使用不能进行分类！"}, // the department's own
        {-3, u"父亲ID号不存在！"},
        {-4, u"数据库中已经有相同的记录！"},
        {-5, u"该记录已被删除，请检查！"},
        {-6, u""},
        {-7, u""},
        {-8, u"该部门已被使用，不能再分类！"},
        {-9, u"此记录的编号和全名与其它记录相同，与你的配置不符！\r请更改记录或在基本信息设置模块更改配置！"},
        {-12, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame.codeMessage(c.code), QString::fromUtf16(c.text)) << c.code;
    // The same code -2 without a kind has a different text, which shows that the department's
    // wording above replaces the standard one.
    EXPECT_EQ(standardCodeMessage(-2), u"此记录还有库存数量！");
}

// Regression: a record added from a template took the template's opening
// balance as its own.
TEST_F(RecordFrame, ATemplateGivesEverythingButTheMnemonicAndTheOpeningBalance)
{
    department(u"0000096001"_qs, u"T01"_qs, u"模板部门"_qs, u"MBBM"_qs, 0, 1, u"1250.5"_qs);
    // The department's fields, its memo column standing for an opening balance.
    RecordKindSpec spec = departmentSpec();
    // The role changes on this test's own copy of the spec, so other users of departmentSpec()
    // still see a memo.
    spec.fields[spec.fieldOf(RecordField::Memo)].role = RecordField::OpeningBalance;
    const int balance = spec.fieldOf(RecordField::OpeningBalance);
    forms::FrameworkServices services(dm());

    // Both cases read the same row. Modifying it is the counter-check: the balance and mnemonic do
    // arrive when the record itself is opened, so their absence in the add comes from the template
    // rule and not from a failed load.
    const struct {
        QChar mode;
        const char16_t* id;
        const char16_t* templateId;
        bool copiesBalance;
        bool copiesMnemonic;
    } cases[] = {{u'A', u"00000", u"0000096001", false, false}, {u'M', u"0000096001", u"", true, true}};
    for (const auto& c : cases) {
        ValuesForm form(int(spec.fields.size()));
        BaseRecordFrame frame(services, form, spec, c.mode, QString::fromUtf16(c.id), QString::fromUtf16(c.templateId));
        ASSERT_TRUE(frame.prepare()) << messages.all().toStdString();
        EXPECT_EQ(form.values[spec.fieldOf(RecordField::FullName)].toString(), u"模板部门");
        EXPECT_EQ(form.values[spec.fieldOf(RecordField::Code)].toString(), u"T01");
        EXPECT_EQ(form.values[spec.fieldOf(RecordField::Stop)].toInt(), 1);
        // An untouched field and a cleared one both read as an empty string here, so either way of
        // leaving the mnemonic out passes.
        EXPECT_EQ(form.values[spec.fieldOf(RecordField::Mnemonic)].toString(), c.copiesMnemonic ? u"MBBM"_qs : QString());
        EXPECT_EQ(form.values[balance].toString(), c.copiesBalance ? u"1250.5"_qs : QString());
        // For an add the id argument is the parent of the new record, not the record to load. A
        // modify has no next record, so the copy box is switched off.
        if (c.mode == u'A')
            EXPECT_EQ(frame.parentId(), u"00000");
        else
            EXPECT_FALSE(form.copyEnabled);
    }
}

TEST_F(RecordFrame, ViewModeShowsOnlyAndAMissingRecordOpensNothing)
{
    // The child count of 1 is what disables the stop box below.
    department(u"0000096002"_qs, u"V01"_qs, u"查看部门"_qs, u"CKBM"_qs, 1);
    bool asked = false;
    // The handler has to be set up before ShowDinfo, which returns only after the dialog has
    // closed.
    test::whenModal<TBaseRecordDialog>([&](TBaseRecordDialog& d) {
        EXPECT_EQ(d.edtFullName->Text(), u"查看部门");
        EXPECT_EQ(d.edtNamepy->Text(), u"CKBM");
        EXPECT_TRUE(d.edtFullName->ReadOnly());
        EXPECT_TRUE(d.edtMemo->isReadOnly());
        EXPECT_TRUE(d.GBitbtn1->isHidden());
        // A record with records below it is not stopped from its dialog.
        EXPECT_FALSE(d.chkStop->isEnabled());
        // Counting from here leaves out messages shown before the key, so only a question raised
        // by Esc sets the flag.
        const int before = int(messages.shown.size());
        QTest::keyClick(&d, Qt::Key_Escape);
        asked = messages.shown.size() > before;
    });
    EXPECT_FALSE(ShowDinfo(dm(), u'V', u"0000096002"_qs, QString()));
    EXPECT_FALSE(asked);

    messages.shown.clear();
    // No handler is set up this time, since a missing record must end in the message without a
    // dialog.
    EXPECT_FALSE(ShowDinfo(dm(), u'V', u"0000096999"_qs, QString()));
    EXPECT_EQ(messages.all(), u"该记录有误或被其他用户删除，请检查！");
}

TEST_F(RecordFrame, TheEscQuestionSavesOnOkAndLeavesOnCancel)
{
    // The row is removed by name because its id is given on saving. If it were left, the second
    // half would be refused as a duplicate.
    sql(u"DELETE FROM department WHERE wh_mc = '问后保存的部门'"_qs);
    // Nothing typed: OK shows the missing name and the dialog stays; Cancel leaves.
    int shownAfterFirstEsc = 0;
    test::whenModal<TBaseRecordDialog>([&](TBaseRecordDialog& d) {
        // The answer must be in place before the key is sent, because the question is asked and
        // answered while the key is handled.
        messages.answers = {forms::mrOk};
        QTest::keyClick(&d, Qt::Key_Escape);
        shownAfterFirstEsc = int(messages.shown.size());
        EXPECT_TRUE(d.isVisible());
        messages.answers = {forms::mrCancel};
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(ShowDinfo(dm(), u'A', u"00000"_qs, QString()));
    // Two messages are the question and the refusal from the save. This must stop the test on
    // failure, as the next lines index both.
    ASSERT_EQ(shownAfterFirstEsc, 2) << messages.all().toStdString();
    EXPECT_EQ(messages.shown[0].text, kEscQuestion);
    EXPECT_EQ(messages.shown[0].buttons, forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel);
    EXPECT_EQ(messages.shown[1].text, u"全名不能为空!");

    // A valid record: OK saves it, the dialog closes and the opener says so.
    messages.shown.clear();
    test::whenModal<TBaseRecordDialog>([&](TBaseRecordDialog& d) {
        d.edtUserCode->SetText(u"Q01"_qs);
        d.edtFullName->SetText(u"问后保存的部门"_qs);
        messages.answers = {forms::mrOk};
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_TRUE(ShowDinfo(dm(), u'A', u"00000"_qs, QString())) << messages.all().toStdString();
    EXPECT_EQ(sqlValue(u"SELECT ACode FROM department WHERE wh_mc = '问后保存的部门'"_qs).toString(), u"Q01");
}

TEST_F(RecordFrame, AddingLoopsWithTheNextCodeAndTheCopyBoxKeepsTheValues)
{
    // 0009 and 0010 are saved below and 0011 is only proposed. Leftovers would cause a clash or
    // change the proposed codes.
    sql(u"DELETE FROM department WHERE ACode IN ('0009', '0010', '0011')"_qs);
    QStringList afterFirst, afterSecond;
    QImage picture;
    test::whenModal<TBaseRecordDialog>([&](TBaseRecordDialog& d) {
        picture = d.grab().toImage();
        d.edtUserCode->SetText(u"0009"_qs);
        d.edtFullName->SetText(u"销售部A1"_qs);
        // Setting the text from code does not move the focus, so the step that follows leaving the
        // name is called directly. It takes the initials and keeps letters and digits: 销售部A1 gives
        // XSBA1.
        d.frame().fullNameLeft();
        EXPECT_EQ(d.edtNamepy->Text(), u"XSBA1");
        d.edtMemo->setPlainText(u"第一个"_qs);
        d.GBitbtn1->click();
        afterFirst = {d.edtUserCode->Text(), d.edtFullName->Text(), d.edtNamepy->Text(), d.edtMemo->toPlainText()};
        // The copy box keeps the saved values for the next record.
        d.edtFullName->SetText(u"销售部A2"_qs);
        // Blanked on purpose: the copy box must keep the edit as the user left it, even though a
        // name is present.
        d.edtNamepy->SetText(QString());
        d.chkCopy->setChecked(true);
        d.GBitbtn1->click();
        afterSecond = {d.edtUserCode->Text(), d.edtFullName->Text(), d.edtNamepy->Text(), d.edtMemo->toPlainText()};
        // The add loop stays open after each save, so the dialog has to be closed explicitly.
        // ShowDinfo still returns true because records were saved.
        d.GBitbtn2->click();
    });
    EXPECT_TRUE(ShowDinfo(dm(), u'A', u"00000"_qs, QString())) << messages.all().toStdString();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
    EXPECT_EQ(afterFirst, (QStringList{u"0010"_qs, QString(), QString(), QString()}));
    // The dialog as the user first sees it, for a look.
    QDir().mkpath(QStringLiteral(LEDRA_BINARY_DIR "/screenshots"));
    EXPECT_TRUE(picture.save(QStringLiteral(LEDRA_BINARY_DIR "/screenshots/department-dialog.png")));
    // The memo is empty because the first save cleared it and nothing was typed since; the copy
    // box kept that blank.
    EXPECT_EQ(afterSecond, (QStringList{u"0011"_qs, u"销售部A2"_qs, QString(), QString()}));
}

// A template fills the first record of an add only: once it is saved the
// next record starts empty (the next code proposed), not from the template
// again, unless the copy box is ticked.
TEST_F(RecordFrame, ATemplateFillsTheFirstAddedRecordOnly)
{
    sql(u"DELETE FROM department WHERE ACode IN ('0012', '0013', '0014')"_qs);
    department(u"0000000088"_qs, u"0088"_qs, u"模板部门"_qs, u"MBBM"_qs, 0, 0, u"模板注解"_qs);
    QStringList first, afterSave;
    test::whenModal<TBaseRecordDialog>([&](TBaseRecordDialog& d) {
        first = {d.edtFullName->Text(), d.edtMemo->toPlainText()};
        d.edtUserCode->SetText(u"0012"_qs);
        d.edtFullName->SetText(u"模板部门二"_qs);
        d.GBitbtn1->click();
        afterSave = {d.edtUserCode->Text(), d.edtFullName->Text(), d.edtMemo->toPlainText()};
        d.GBitbtn2->click();
    });
    EXPECT_TRUE(ShowDinfo(dm(), u'A', u"00000"_qs, u"0000000088"_qs)) << messages.all().toStdString();
    EXPECT_EQ(first, (QStringList{u"模板部门"_qs, u"模板注解"_qs})) << "the template fills the first record";
    // The code follows the one just saved, 0012 to 0013, and not the highest in the table, which
    // is at least the template's 0088.
    EXPECT_EQ(afterSave, (QStringList{u"0013"_qs, QString(), QString()})) << "the next record starts empty";
    EXPECT_EQ(column(u"0000000088"_qs, u"wh_mc"_qs), u"模板部门") << "the template itself is untouched";
    sql(u"DELETE FROM department WHERE dataid = '0000000088'"_qs);
}

TEST_F(RecordFrame, ModifyingSavesOnceAndClosesWhileAClashUnderTheRulesKeepsTheDialog)
{
    department(u"0000096101"_qs, u"M01"_qs, u"改前"_qs, QString());
    department(u"0000096102"_qs, u"M02"_qs, u"另一个部门"_qs, u"LYGBM"_qs);
    // The starting values are the opposite of what is expected, so the checks fail if the handler
    // never runs.
    bool copyEnabled = true, stillOpen = false;
    QString mnemonicShown = u"x"_qs;
    test::whenModal<TBaseRecordDialog>([&](TBaseRecordDialog& d) {
        copyEnabled = d.chkCopy->isEnabled();
        EXPECT_EQ(d.chkCopy->text(), u"复制到下一部门     ");
        EXPECT_EQ(d.chkStop->text(), u"停用");
        EXPECT_TRUE(d.chkStop->isEnabled());
        EXPECT_EQ(d.edtFullName->Text(), u"改前");
        // The other department's name: neither name nor code may repeat.
        d.edtFullName->SetText(u"另一个部门"_qs);
        d.GBitbtn1->click();
        stillOpen = d.isVisible();
        d.edtFullName->SetText(u"改后"_qs);
        // A successful modify closes the dialog by itself, so unlike the add tests there is no
        // click on the second button.
        d.GBitbtn1->click();
        mnemonicShown = d.edtNamepy->Text();
    });
    EXPECT_TRUE(ShowDinfo(dm(), u'M', u"0000096101"_qs, QString()));
    EXPECT_FALSE(copyEnabled);
    EXPECT_TRUE(stillOpen);
    // One message means that the clash was refused once and the second save passed silently.
    ASSERT_EQ(messages.shown.size(), 1) << messages.all().toStdString();
    // Only the name repeats, and the refusal says so.
    EXPECT_EQ(messages.last(), standardCodeMessage(-9).replace(u"编号和全名"_qs, u"全名"_qs));
    EXPECT_TRUE(messages.last().contains(u'\r'));
    EXPECT_EQ(column(u"0000096101"_qs, u"wh_mc"_qs), u"改后");
    // A blank mnemonic is sent as the name's initials; the edit stays blank.
    EXPECT_EQ(column(u"0000096101"_qs, u"mc_py"_qs), u"GH");
    EXPECT_TRUE(mnemonicShown.isEmpty());
}

TEST_F(RecordFrame, ASaveInAddModeRefreshesTheOpenListsOfTheKind)
{
    sql(u"DELETE FROM department WHERE wh_mc = '列表会看到的部门'"_qs);
    TfrmBaseList list(dm(), *baseListKind(sbtDType));
    list.show();
    // Searches the rows from 1 and finds the column by its caption, so the order of the columns
    // does not matter.
    auto shows = [&] {
        for (int r = 1; r <= list.grid().RowCount(); ++r)
            if (list.grid().GetCell(list.grid().KindOfCaption(u"部门全名"), r) == u"列表会看到的部门")
                return true;
        return false;
    };
    // If the name were already listed, the later check would prove nothing.
    ASSERT_FALSE(shows());
    bool shownWhileOpen = false;
    test::whenModal<TBaseRecordDialog>([&](TBaseRecordDialog& d) {
        d.edtUserCode->SetText(u"R01"_qs);
        d.edtFullName->SetText(u"列表会看到的部门"_qs);
        d.GBitbtn1->click();
        // Checked before the dialog is closed: the list must be refreshed by the save itself, not
        // by the return of ShowDinfo.
        shownWhileOpen = shows();
        d.GBitbtn2->click();
    });
    EXPECT_TRUE(ShowDinfo(dm(), u'A', u"00000"_qs, QString()));
    EXPECT_TRUE(shownWhileOpen);
}

TEST_F(RecordFrame, EscInViewModeClosesAndAsksOnlyForTheKindsThatAlwaysAsk)
{
    department(u"0000096201"_qs, u"E01"_qs, u"只看的部门"_qs, u"ZKDBM"_qs);
    forms::FrameworkServices services(dm());
    // (the kind asks in every mode, the answer) -> asked, closed
    const struct {
        bool asksInView;
        int answer;
        bool asked;
    } cases[] = {{false, forms::mrOk, false}, {true, forms::mrOk, true}, {true, forms::mrCancel, true}};
    for (const auto& c : cases) {
        RecordKindSpec spec = departmentSpec();
        spec.escAsksInView = c.asksInView;
        ValuesForm form(int(spec.fields.size()));
        BaseRecordFrame frame(services, form, spec, u'V', u"0000096201"_qs);
        ASSERT_TRUE(frame.prepare());
        EXPECT_TRUE(form.viewOnly);
        EXPECT_FALSE(form.okVisible);
        // Messages from prepare must not count as the Esc question, and an unused answer from the
        // previous case must not carry over.
        messages.shown.clear();
        messages.answers = {c.answer};
        frame.escPressed();
        EXPECT_EQ(!messages.shown.isEmpty(), c.asked);
        // View mode closes once whatever the answer, and even OK saves nothing.
        EXPECT_EQ(form.closed, 1);
        EXPECT_FALSE(frame.saved());
    }
    EXPECT_EQ(column(u"0000096201"_qs, u"wh_mc"_qs), u"只看的部门");
}
