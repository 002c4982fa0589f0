// The voucher window offscreen: a voucher of two lines typed by keys only
// (the account by code and by mnemonic), saved with Enter, then audited by
// the second operator, posted and reversed from the window.
#include "VoucherFixture.h"

#include "controls/look/VtqBtnEdit.h"
#include "controls/voucher/NewAccountGrid2.h"
#include "controls/voucher/VtqVoucherEdit.h"
#include "modules/vouchers/Tstandardcountvchwindow.h"
#include "forms/base/TLedraForm.h"
#include "modules/accounts/TfrmSubjectSelect.h"
#include "modules/vouchers/TFrmSearchVoucher.h"
#include "modules/vouchers/VoucherDialogs.h"
#include "print/PrintReport.h"
#include "print/PrintSample.h"
#include "print/PrintTemplate.h"
#include "session/ClientTables.h"
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"
#include "session/TdmClient.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeWidget>

namespace ledra::test {
namespace {

using vouchers::Tstandardcountvchwindow;
using namespace Qt::StringLiterals;

// The tests share one window pointer, and the helpers below go through it without a null check. A
// test therefore opens a window and asserts that it is not null before it types anything.
class VoucherWindowTest : public VoucherTest {
protected:
    // Deleting a null pointer does nothing, so this also suits a test whose window was already
    // deleted, closed or destroyed together with a parent.
    void TearDown() override { delete window.data(); }
    // QPointer turns null when the window is destroyed, which lets a test ask whether Escape
    // really removed it. Assigning another window does not delete the earlier one, so tests that
    // open several delete the old one first.
    QPointer<Tstandardcountvchwindow> window;
    // Looked up through the window at each call, so the result follows whichever window is open.
    // It must not be called while the pointer is null.
    controls::TNewAccountGrid2& grid() { return *window->grid(); }
    // Fills the cell the grid's editor currently stands on, so the caller has to be on the
    // abstract or account column. The closing Return makes the grid take the text and move on:
    // from column 1 to 2, or from 2 to 3 once the account is found. selectAll makes the new text
    // replace what the editor already holds.
    void typeInEditor(const QString& text)
    {
        QLineEdit* edit = grid().editor()->InnerEdit();
        edit->selectAll();
        // QTest types ASCII only; other characters come as the input method gives them.
        bool ascii = true;
        // One character of 128 or above sends the whole text through insert, so a mixed text is
        // not split between the two ways.
        for (QChar c : text)
            ascii = ascii && c.unicode() < 128;
        // With insert the field sees no key presses for the text itself; the Return afterwards is
        // still a real key event.
        if (ascii)
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Amounts go to the debit or credit cell itself, not to the shared editor that typeInEditor
    // uses.
    void typeAmount(controls::TVtqVoucherEdit* cell, const QString& digits)
    {
        // With empty digits just Return is sent, which steps past the column and leaves its amount
        // alone. The tests use this for the side of a line that has no amount.
        if (!digits.isEmpty())
            QTest::keyClicks(cell, digits);
        QTest::keyClick(cell, Qt::Key_Return);
    }
};

// Regression: an account code typed and left by Tab was dropped (only Enter
// looked it up); Tab takes the abstract and the account as Enter does.
TEST_P(VoucherWindowTest, TheAbstractAndTheAccountLeftByTabAreTaken)
{
    window = vouchers::OpenVoucherEntry(*books->a, 0, u'D', u'E', u'N');
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    // A child widget reports isVisible only when its window is shown, so the editor check after
    // the click depends on this.
    window->show();
    QTest::mouseClick(grid().abstractMemo(1), Qt::LeftButton);
    ASSERT_TRUE(grid().editor()->isVisible());
    ASSERT_EQ(grid().Col(), 1);
    // The same inner field serves both columns: the pointer taken here in column 1 is typed into
    // again once the grid has moved to column 2.
    QLineEdit* edit = grid().editor()->InnerEdit();
    QTest::keyClicks(edit, QStringLiteral("pay"));
    // Typed without typeInEditor, because that helper ends with Return and the key under test here
    // is Tab.
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_EQ(grid().Col(), 2);
    EXPECT_EQ(grid().Cells_Abstract(1), QStringLiteral("pay"));
    // The editor may already hold text for the new cell; selecting it makes "6601" replace that
    // text instead of being added to it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("6601"));
    QTest::keyClick(edit, Qt::Key_Tab);
    // The line keeps the account's id, not the typed code, so this match shows that leaving by Tab
    // ran the lookup.
    EXPECT_EQ(window->document().line(1).acid, acct::k6601) << messages.all().toStdString();
    EXPECT_EQ(grid().Col(), 3);
}

// Follows one voucher through its states: new, saved by the first operator, audited by the second,
// posted, then reversed. The id read back after saving ties the two windows together, and the
// ledger check at the end covers both the posting and the reversal.
TEST_P(VoucherWindowTest, ATwoLineVoucherTypedByKeysIsSavedAuditedPostedAndReversed)
{
    // Id 0 opens a fresh voucher in state vsNew; further down the same call with a saved id opens
    // that voucher.
    window = vouchers::OpenVoucherEntry(*books->a, 0, u'D', u'E', u'N');
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    EXPECT_EQ(window->document().state(), vouchers::vsNew);
    EXPECT_EQ(window->input_edit->text(), QStringLiteral("制单员"));
    // Taken before saving, so the later check compares with before + 1 and does not depend on how
    // many vouchers the database already holds.
    const int before = largestNumber();

    // Row 1: abstract, the account by its code, the debit.
    ASSERT_EQ(grid().Col(), 1);
    typeInEditor(QStringLiteral("付销售费用"));
    ASSERT_EQ(grid().Col(), 2);
    typeInEditor(QStringLiteral("6601"));
    // An ASSERT, because the steps that follow count on the cursor having reached the debit
    // column, which needs an account that was found.
    ASSERT_EQ(window->document().line(1).acid, acct::k6601) << messages.all().toStdString();
    ASSERT_EQ(grid().Col(), 3);
    typeAmount(grid().debitCell(1), QStringLiteral("100"));
    ASSERT_EQ(grid().Col(), 4);
    typeAmount(grid().lendCell(1), QString());
    // Enter in the credit column leaves for the next row's account, the
    // abstract copied.
    ASSERT_EQ(grid().Row(), 2);
    ASSERT_EQ(grid().Col(), 2);
    EXPECT_EQ(grid().Cells_Abstract(2), QStringLiteral("付销售费用"));
    // Row 2: the account by its mnemonic, the credit; Enter on the balanced
    // voucher asks to save it.
    typeInEditor(QStringLiteral("KCXJ"));
    ASSERT_EQ(window->document().line(2).acid, acct::k1001) << messages.all().toStdString();
    ASSERT_EQ(grid().Col(), 3);
    typeAmount(grid().debitCell(2), QString());
    ASSERT_EQ(grid().Col(), 4);
    // typeAmount is not used here: its Return would raise the save question before the answers are
    // queued and before the credit has been checked.
    QTest::keyClicks(grid().lendCell(2), QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(grid().Cells_Lend(2), 100.0);
    // Two boxes are expected from the one Return, the save question and the success notice. The
    // answers must be in place first, since keyClick comes back only after the key has been
    // handled.
    messages.answers = {forms::mrOk, forms::mrOk};
    QTest::keyClick(grid().lendCell(2), Qt::Key_Return);
    EXPECT_TRUE(messages.contains(u"您要保存这张凭证吗？")) << messages.all().toStdString();
    EXPECT_TRUE(messages.contains(u"凭证【记_】保存成功，确定继续。")) << messages.all().toStdString();
    EXPECT_EQ(largestNumber(), before + 1);
    const int id = lastSavedVoucher();
    // The debit column holds integers of scale 4: 100 is stored as 100 × 10000 = 1000000. The sum
    // runs over both lines, so it also shows that the credit line adds nothing to the debit side.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT SUM(DF_TTotal) FROM Pz_sd WHERE dcode = :p1"), {id}).toLongLong(), 1000000);
    // New-voucher mode: the window shows a fresh voucher.
    EXPECT_EQ(window->document().state(), vouchers::vsNew);
    EXPECT_TRUE(window->acSave->isEnabled());
    EXPECT_FALSE(window->acAudit->isEnabled());
    // Deleted explicitly because the pointer is about to be given a second window, opened with
    // another operator's books.
    delete window.data();

    // The second operator audits it in the window, it is posted, and the
    // window reverses it.
    client::setAreaDataModule(books->b.get());
    window = vouchers::OpenVoucherEntry(*books->b, id, u'D', u'E', u'N');
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    EXPECT_EQ(window->document().state(), vouchers::vsSaved);
    // The maker's name belongs to the voucher and stays that of the first operator, although the
    // second one has it open. The auditor's name appears in its own field after the audit.
    EXPECT_EQ(window->input_edit->text(), QStringLiteral("制单员"));
    EXPECT_TRUE(window->acAudit->isEnabled());
    // trigger() does nothing on a disabled action, so the isEnabled check above separates a
    // missing right from a failed audit.
    window->acAudit->trigger();
    EXPECT_EQ(window->document().state(), vouchers::vsAudited) << messages.all().toStdString();
    EXPECT_EQ(window->check_edit->text(), QStringLiteral("审核员"));
    EXPECT_FALSE(window->acSave->isEnabled());
    EXPECT_TRUE(window->acUnAudit->isEnabled());
    // At least one, not exactly one: other vouchers in the database may be ready for posting as
    // well.
    EXPECT_GE(postAll(), 1);
    window->acLast->trigger();
    window->acFirst->trigger();
    // Posting ran outside the window, so the voucher is loaded again by its id before its state is
    // checked for vsPosted.
    ASSERT_TRUE(window->document().loadVoucherId(id));
    EXPECT_EQ(window->document().state(), vouchers::vsPosted);
    messages.answers = {forms::mrOk, forms::mrOk};
    window->acRed->trigger();
    EXPECT_EQ(window->document().redState(), vouchers::rsReversed) << messages.all().toStdString();
    // isVisibleTo asks whether the label would show if the window were shown, so the result does
    // not depend on the window being on screen.
    EXPECT_TRUE(window->lblFlag->isVisibleTo(window));
    EXPECT_EQ(window->lblFlag->text(), QStringLiteral("红  冲"));
    // Gives the area its first operator's module back, after the switch made for the audit.
    client::setAreaDataModule(books->a.get());
    EXPECT_TRUE(ledgerFaults(*books->db).isEmpty()) << ledgerFaults(*books->db).join(u'\n').toStdString();
}

// Row 1 takes the debit of 50 on 1001, and row 2 the income account whose dialog is under test.
// The department is then checked in three places: the document's line, the grid's text and the
// stored row.
TEST_P(VoucherWindowTest, TheDepartmentOfALineComesThroughTheAuxiliaryDialog)
{
    window = vouchers::OpenVoucherEntry(*books->a, 0, u'D', u'E', u'N');
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    typeInEditor(QStringLiteral("收入"));
    typeInEditor(QStringLiteral("1001"));
    typeAmount(grid().debitCell(1), QStringLiteral("50"));
    // This Return leaves the credit column for the account cell of row 2, with the abstract
    // copied, which is why the next thing typed is an account code.
    typeAmount(grid().lendCell(1), QString());
    // The income account keeps departments: taking it opens the dialog,
    // whose department row is filled and confirmed.
    bool dialogSeen = false;
    // The dialog is modal and holds up the Return that opens it, so the code that works it has to
    // be queued beforehand. The zero timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<vouchers::TfrmAsstAcnt*>(QApplication::activeModalWidget());
        // If another widget or none is modal, the flag stays false and the EXPECT after the typing
        // reports it, instead of a null pointer being used.
        if (!dialog)
            return;
        // The dialog builds fields just for what the account keeps: a department field must exist
        // and a quantity field must not.
        dialogSeen = dialog->edtDepartment != nullptr && dialog->edtQty == nullptr;
        dialog->btnOkClick(); // refused: no department yet
        dialog->takePicked(u'D', acct::kD1, QStringLiteral("销售部"));
        dialog->btnOkClick();
    });
    // Returns after the dialog has closed, so everything the queued code recorded can be checked
    // from here on.
    typeInEditor(QStringLiteral("6001"));
    EXPECT_TRUE(dialogSeen);
    EXPECT_TRUE(messages.contains(u"必须输入部门！")) << messages.all().toStdString();
    // The line keeps the department's id, while the grid shows its name; both have to arrive from
    // the one pick.
    EXPECT_EQ(window->document().line(2).proctid, acct::kD1);
    EXPECT_EQ(grid().GetDepartment(2), QStringLiteral("销售部"));
    typeAmount(grid().debitCell(2), QString());
    QTest::keyClicks(grid().lendCell(2), QStringLiteral("50"));
    // Return on the balanced voucher asks whether to save. Cancel leaves it unsaved, so that the
    // save below goes through the command instead of the key.
    messages.answers = {forms::mrCancel};
    QTest::keyClick(grid().lendCell(2), Qt::Key_Return); // the save question declined
    window->acSave->trigger();
    EXPECT_TRUE(messages.contains(u"凭证【记_】保存成功，确定继续。")) << messages.all().toStdString();
    const int id = lastSavedVoucher();
    // The voucher has two lines and the department was entered on the 6001 line, hence the filter
    // on the account as well as on the voucher.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT proctid FROM Pz_sd WHERE dcode = :p1 AND acid = :p2"), {id, acct::k6001}).toString(),
              acct::kD1);
}

// Each of the three items is given a kind, then typed into with text that does not fit and text
// that does. The values are followed from the field through a second opening of the dialog to the
// stored row.
TEST_P(VoucherWindowTest, CustomItemsAreReadByTheirKindInTheAuxiliaryDialog)
{
    // 2211 keeps items 3 (a date by the catalogue), 11 (a number) and 13 (an
    // integer); the catalogue's codes: 3 date, 1 real, 2 integer.
    const auto restore = qScopeGuard([this] {
        books->db->execute(QStringLiteral("UPDATE ation_pz SET CUSSECT = '%1' WHERE dataid = '%2'").arg(QString(30, u'0'), acct::k2211));
        books->db->execute(QStringLiteral("UPDATE Pz_zdyationxm SET DataType = 0"));
    });
    QString cussect(30, u'0');
    // The flags count from the right end of the string: item n sits at index 30 - n, so items 3,
    // 11 and 13 set the characters at 27, 19 and 17. Item numbers outside 1 to 30 would fall
    // outside the string.
    for (int item : {3, 11, 13})
        cussect[30 - item] = u'1';
    books->db->execute(QStringLiteral("UPDATE ation_pz SET CUSSECT = '%1' WHERE dataid = '%2'").arg(cussect, acct::k2211));
    books->db->execute(QStringLiteral("UPDATE Pz_zdyationxm SET DataType = 3 WHERE ItemId = 3"));
    books->db->execute(QStringLiteral("UPDATE Pz_zdyationxm SET DataType = 2 WHERE ItemId = 11")); // an integer in a number item
    books->db->execute(QStringLiteral("UPDATE Pz_zdyationxm SET DataType = 3 WHERE ItemId = 13")); // no date fits an integer item

    window = vouchers::OpenVoucherEntry(*books->a, 0, u'D', u'E', u'N');
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    typeInEditor(QStringLiteral("工资"));
    typeInEditor(QStringLiteral("6601"));
    typeAmount(grid().debitCell(1), QStringLiteral("80"));
    typeAmount(grid().lendCell(1), QString());
    QStringList seen;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<vouchers::TfrmAsstAcnt*>(QApplication::activeModalWidget());
        // The size is checked first because at() needs a valid index. The edits come in item
        // order: 3, 11, 13.
        if (!dialog || dialog->customEdits.size() != 3)
            return;
        QLineEdit* date = dialog->customEdits.at(0);
        QLineEdit* real = dialog->customEdits.at(1);
        QLineEdit* whole = dialog->customEdits.at(2);
        // setText alone does not emit editingFinished, so the signal is sent by hand to run the
        // check a user would cause by leaving the field. The text is recorded afterwards, when the
        // dialog has accepted, rewritten or refused it.
        const auto leave = [&](QLineEdit* e, const QString& text) {
            e->setText(text);
            emit e->editingFinished();
            seen << e->text();
        };
        leave(date, QStringLiteral("2026-13-45")); // no date: refused, kept
        leave(date, QStringLiteral("2026/02/03"));
        // Item 11 has the integer kind in the catalogue, so a fraction is not rounded: the field
        // falls back to "0".
        leave(real, QStringLiteral("12.5"));    // not whole
        leave(real, QStringLiteral("1234567")); // whole
        leave(whole, QStringLiteral("7x"));
        leave(whole, QStringLiteral("7"));
        // OK while a bad date is being typed keeps the dialog open.
        date->setText(QStringLiteral("2026-02-30"));
        // btnOkClick is called directly and does not move the focus, so the date field still has
        // it when OK runs. February has no 30th, and this text has not passed through
        // editingFinished.
        date->setFocus();
        dialog->btnOkClick();
        seen << (dialog->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
        // A valid date lets the second OK close the dialog, which ends its event loop and lets the
        // typing of "2211" return.
        date->setText(QStringLiteral("2026-02-03"));
        dialog->btnOkClick();
    });
    typeInEditor(QStringLiteral("2211"));
    // Six texts from leaving the fields, then the dialog's state. The impossible date stays as
    // typed, "2026/02/03" is rewritten with dashes, and "12.5" and "7x" both become "0".
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("2026-13-45"), QStringLiteral("2026-02-03"), QStringLiteral("0"), QStringLiteral("1234567"),
                           QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("open")}))
        << messages.all().toStdString();
    // This text and the next differ in their punctuation, so they are two separate messages and
    // both must have been shown.
    EXPECT_TRUE(messages.contains(u"日期录入错误！请重新录入")) << messages.all().toStdString();
    EXPECT_TRUE(messages.contains(u"日期录入错误，请重新录入！")) << messages.all().toStdString();
    // Opened again, the dialog shows the number whole (not "1.23457e+06",
    // which OK would read back short).
    QString shownAgain;
    // Queued again because the second opening is modal too. value(1) gives null when there is no
    // such edit, so the text stays empty and the comparison fails without a crash. reject closes
    // the dialog without taking anything over.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<vouchers::TfrmAsstAcnt*>(QApplication::activeModalWidget())) {
            shownAgain = dialog->customEdits.value(1) ? dialog->customEdits.at(1)->text() : QString();
            dialog->reject();
        }
    });
    window->document().editLineAuxiliary(2, 0);
    EXPECT_EQ(shownAgain, QStringLiteral("1234567"));
    typeAmount(grid().debitCell(2), QString());
    QTest::keyClicks(grid().lendCell(2), QStringLiteral("80"));
    messages.answers = {forms::mrCancel};
    QTest::keyClick(grid().lendCell(2), Qt::Key_Return);
    window->acSave->trigger();
    const int id = lastSavedVoucher();
    // %1 takes the column to read, while the voucher id is bound as :p1. The custom items lie in
    // Pz_sdsup and reach the voucher through the line they share dj_jlid with.
    const QString items = QStringLiteral("SELECT %1 FROM Pz_sdsup s JOIN Pz_sd l ON l.dj_jlid = s.dj_jlid WHERE l.dcode = :p1");
    EXPECT_EQ(sqlValue(items.arg(QStringLiteral("s.zdyxm3")), {id}).toString(), QStringLiteral("2026-02-03"));
    // Scale-8 integers: all seven digits arrive.
    EXPECT_EQ(sqlValue(items.arg(QStringLiteral("s.zdyxm11")), {id}).toLongLong(), 1234567LL * 100000000);
    // Item 13 is stored as a plain integer, without the scale that item 11 has.
    EXPECT_EQ(sqlValue(items.arg(QStringLiteral("s.zdyxm13")), {id}).toInt(), 7);
}

// Works through four windows in turn: a saved voucher, an operator without the rights, then a
// fresh voucher placed inside a host widget for the calculator key, the grid menus and the date
// field.
TEST_P(VoucherWindowTest, MenusTitleStampPlusKeyAndDateMask)
{
    // This document is filled and saved without a window; its id is then used to open the window
    // under test.
    VoucherOnStore saved(*books->a);
    ASSERT_TRUE(saved.doc.open(0, u'D', u'E', u'N'));
    enterTwoLines(saved, acct::k6601, 30, acct::k1001, 30);
    ASSERT_TRUE(saved.doc.saveVoucher()) << messages.all().toStdString();
    window = vouchers::OpenVoucherEntry(*books->a, saved.doc.voucherId(), u'D', u'E', u'N');
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    // True at the first pixel that passes the test. A null or empty image has no pixels and gives
    // false, so a missing picture fails the check.
    const auto inked = [](const QImage& image, auto test) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (test(image.pixelColor(x, y)))
                    return true;
        return false;
    };
    // The title picture of "记账凭证" is drawn.
    EXPECT_TRUE(inked(window->imgTitle->pixmap().toImage(), [](const QColor& c) { return c.alpha() > 0; }));

    // The menu buttons and the background menu hold the window's own actions only.
    QStringList captions;
    // Each entry must be a separator or one of the window's own actions, so a command that is
    // placed in a menu without being added to the window is caught here.
    for (QToolButton* b : window->menuButtons) {
        captions << b->text();
        for (QAction* a : b->menu()->actions())
            EXPECT_TRUE(a->isSeparator() || window->actions().contains(a)) << a->text().toStdString();
    }
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral(" 文件 "), QStringLiteral(" 制单 "), QStringLiteral(" 审核 "), QStringLiteral(" 查看 "),
                           QStringLiteral(" 工具 "), QStringLiteral("打    印")}));
    QStringList background;
    for (QAction* a : window->pmBackground->actions())
        if (!a->isSeparator())
            background << a->text();
    EXPECT_EQ(background,
              (QStringList{QStringLiteral("新增"), QStringLiteral("删除"), QStringLiteral("红冲凭证(&R)"), QStringLiteral("上张凭证"),
                           QStringLiteral("下张凭证"), QStringLiteral("计算器"), QStringLiteral("会计期间"), QStringLiteral("放弃退出")}));
    // The point near the corner lies on the background, away from the grid. The event carries both
    // the window position and the matching screen position.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(4, 4), window->mapToGlobal(QPoint(4, 4)));
    // sendEvent is synchronous and the menu is still open when it returns, so the menu has to be
    // shown without blocking.
    QApplication::sendEvent(window, &rightClick);
    EXPECT_TRUE(window->pmBackground->isVisible());
    window->pmBackground->close();

    // The void stamp: a red round frame around "作  废", gone on restoring.
    window->acVoid->trigger();
    ASSERT_EQ(window->document().state(), vouchers::vsVoid) << messages.all().toStdString();
    EXPECT_TRUE(window->shpFlag->isVisibleTo(window));
    EXPECT_EQ(window->lblFlag->text(), QStringLiteral("作  废"));
    QImage stamp(window->shpFlag->size(), QImage::Format_ARGB32);
    // White has a green and blue of 255 and fails the colour test below, so just the red drawn by
    // the stamp can pass it.
    stamp.fill(Qt::white);
    window->shpFlag->render(&stamp);
    EXPECT_TRUE(inked(stamp, [](const QColor& c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }));
    // The same command takes the void back: the first trigger led to vsVoid, this one returns the
    // voucher to vsSaved.
    window->acVoid->trigger();
    EXPECT_EQ(window->document().state(), vouchers::vsSaved) << messages.all().toStdString();
    EXPECT_FALSE(window->shpFlag->isVisibleTo(window));

    // The operator without the voucher rights: the entry and audit menus are
    // gone with their commands.
    delete window.data();
    window = vouchers::OpenVoucherEntry(*books->c, 0, u'D', u'E', u'N');
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    // The index follows the caption order checked above: 0 is the file menu and 2 the audit menu.
    EXPECT_FALSE(window->menuButtons.at(2)->isVisibleTo(window)); // " 审核 "
    EXPECT_TRUE(window->menuButtons.at(0)->isVisibleTo(window));  // " 文件 "
    delete window.data();

    // "+" on a debit with no credit: the calculator's value; on the credit of
    // a line with a debit: nothing.
    window = vouchers::OpenVoucherEntry(*books->a, 0, u'D', u'E', u'N');
    ASSERT_NE(window, nullptr);
    // As an MDI child: inside a top-level window of another.
    QWidget host;
    window->setParent(&host);
    host.show();
    // setParent hides a widget, so the window has to be shown again inside the host.
    window->show();
    QList<double> started;
    // Stands in for the calculator: it records the value it was started with and gives back a
    // fixed result.
    window->calculate = [&](double value) {
        started << value;
        return 123.45;
    };
    typeInEditor(QStringLiteral("付费用"));
    typeInEditor(QStringLiteral("6601"));
    ASSERT_EQ(grid().Col(), 3);
    QTest::keyClicks(grid().debitCell(1), QStringLiteral("10"));
    // The calculator starts from the 10 already typed, and its result replaces the amount: the
    // cell then holds 123.45, not 133.45.
    QTest::keyClick(grid().debitCell(1), Qt::Key_Plus);
    EXPECT_EQ(started, QList<double>{10});
    EXPECT_DOUBLE_EQ(grid().Cells_Debit(1), 123.45);
    EXPECT_TRUE(window->document().isModified());
    QTest::keyClick(grid().debitCell(1), Qt::Key_Return);
    ASSERT_EQ(grid().Col(), 4);
    QTest::keyClick(grid().lendCell(1), Qt::Key_Plus);
    // Still one entry: the key on the credit cell did not start the calculator, because this line
    // already has a debit.
    EXPECT_EQ(started.size(), 1);
    EXPECT_DOUBLE_EQ(grid().Cells_Lend(1), 0);

    // The grid's menus: a line with an account, the remarks band, a line without.
    const auto rightClickOn = [&](QWidget* w) {
        const QPoint inWindow = w->mapTo(window.data(), w->rect().center());
        QContextMenuEvent click(QContextMenuEvent::Mouse, inWindow, window->mapToGlobal(inWindow));
        QApplication::sendEvent(window, &click);
    };
    rightClickOn(grid().lendCell(1));
    EXPECT_TRUE(window->pmGridLine->isVisible());
    QStringList lineItems;
    for (QAction* a : window->pmGridLine->actions())
        lineItems << a->text();
    EXPECT_EQ(lineItems, (QStringList{QStringLiteral("插入分录(&I)"), QStringLiteral("删除分录(&D)"), QStringLiteral("当前余额(&B)")}));
    window->pmGridLine->close();
    rightClickOn(grid().remarkLabel(controls::TNewAccountGrid2::Department));
    EXPECT_TRUE(window->pmRemarks->isVisible());
    window->pmRemarks->close();
    // Adds a second row that has no account. A right click on it gives the background menu, since
    // the line menu is for lines with an account.
    grid().SetRowCount(2);
    grid().SetRow(2);
    grid().SetCol(3);
    rightClickOn(grid().debitCell(2));
    EXPECT_TRUE(window->pmBackground->isVisible());
    window->pmBackground->close();

    // The date field takes digits in their places only.
    EXPECT_EQ(window->date_edit->text(), kVoucherDate) << window->date_edit->text().toStdString();
    window->date_edit->setFocus();
    window->date_edit->selectAll();
    // The letters are dropped and the eight digits 20260220 fall into their places, with the
    // dashes kept, giving 2026-02-20.
    QTest::keyClicks(window->date_edit, QStringLiteral("2026x0z220"));
    EXPECT_EQ(window->date_edit->text(), QStringLiteral("2026-02-20"));
    window->date_edit->selectAll();
    QTest::keyClicks(window->date_edit, QStringLiteral("20261"));
    // Five digits make no complete date. The signal is emitted by hand to run the check on leaving
    // the field, which has to report the error.
    emit window->date_edit->editingFinished();
    EXPECT_TRUE(messages.contains(u"对不起，日期录入错误。")) << messages.all().toStdString();
    messages.answers = {forms::mrNo};
}

// Escape is pressed twice on the same changed voucher. Cancel must keep the window, while No must
// close it and leave the number of stored vouchers as it was.
TEST_P(VoucherWindowTest, EscapeAsksBeforeAChangedVoucherIsDropped)
{
    // A common abstract typed by its mnemonic.
    for (const char* statement : {"DELETE FROM Pz_zyxx WHERE Id IN (9001, 9002)",
                                  "INSERT INTO Pz_zyxx (Id, PID, zyxx, aCode, mc_PY) VALUES (9001, 0, '费用', '01', 'FY')",
                                  "INSERT INTO Pz_zyxx (Id, PID, zyxx, aCode, mc_PY) VALUES (9002, 9001, '支付费用', '0101', 'FYZF')"})
        books->db->execute(QString::fromUtf8(statement));
    window = vouchers::OpenVoucherEntry(*books->a, 0, u'D', u'E', u'N');
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    // Typed in lower case while the row holds "FYZF", so the match ignores case; the full abstract
    // "支付费用" replaces the mnemonic in the cell.
    typeInEditor(QStringLiteral("fyzf"));
    EXPECT_EQ(grid().Cells_Abstract(1), QStringLiteral("支付费用"));
    typeInEditor(QStringLiteral("6601"));
    typeAmount(grid().debitCell(1), QStringLiteral("5"));
    // The question depends on the voucher being changed, so this is made sure of before Escape is
    // pressed.
    ASSERT_TRUE(window->document().isModified());
    messages.answers = {forms::mrCancel};
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(messages.contains(u"凭证数据已经改变，您是否保存这张凭证？")) << messages.all().toStdString();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    // No: the window closes without saving.
    const int before = voucherCount();
    messages.answers = {forms::mrNo};
    QTest::keyClick(window, Qt::Key_Escape);
    // A window that deletes itself on closing may do so through a deferred delete, which waits for
    // the event loop. Sending those events here makes it take effect before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Either outcome counts as closed. isNull stands first so that a destroyed window is not
    // dereferenced.
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_EQ(voucherCount(), before);
}

// The window's outward commands go through replaceable handlers for functions, routines and help.
// The test puts recorders there and compares what they were handed, so no other area's window has
// to exist.
TEST_P(VoucherWindowTest, TheButtonBarTheToolsMenuAndTheSourceBill)
{
    VoucherOnStore saved(*books->a);
    ASSERT_TRUE(saved.doc.open(0, u'D', u'E', u'N'));
    enterTwoLines(saved, acct::k6601, 10, acct::k1001, 10);
    ASSERT_TRUE(saved.doc.saveVoucher()) << messages.all().toStdString();
    const int id = saved.doc.voucherId();
    QStringList functions, routines, topics;
    QVariantList routineArgs;
    client::setAreaFunctionOpener([&](const QString& caption) { functions << caption; });
    client::setAreaRoutineRunner([&](const QString& routine, const QVariantList& args, const QString&) {
        routines << routine;
        routineArgs = args;
        return QVariant(true);
    });
    forms::setHelpHandler([&](const QString& topic) { topics << topic; });
    // The handlers refer to the local lists above and must be cleared before those lists go. The
    // guard is declared after them, so it is destroyed first.
    auto restore = qScopeGuard([] {
        client::setAreaFunctionOpener({});
        client::setAreaRoutineRunner({});
        forms::setHelpHandler({});
    });
    window = vouchers::OpenVoucherEntry(*books->a, id, u'D', u'E', u'N');
    ASSERT_NE(window, nullptr) << messages.all().toStdString();

    // The bar's buttons carry the short captions in their order; the menus keep the long ones.
    QStringList bar;
    for (QAction* a : window->ToolBar->actions())
        if (!a->isSeparator() && !a->iconText().isEmpty())
            bar << a->iconText();
    EXPECT_EQ(bar,
              (QStringList{u"签 字"_s, u"审 核"_s, u"消 审"_s, u"标 错"_s, u"新 增"_s, u"保 存"_s, u"查 询"_s, u"插 分"_s, u"删 分"_s,
                           u"找 平"_s, u"流 量"_s, u"首 张"_s, u"上 张"_s, u"下 张"_s, u"末 张"_s, u"帮 助"_s, u"退出"_s}));
    // widgetForAction gives the button the bar made for an action, or null when the action is not
    // on the bar; the delete command is checked for that null below.
    auto* saveButton = qobject_cast<QToolButton*>(window->ToolBar->widgetForAction(window->acSave));
    ASSERT_NE(saveButton, nullptr);
    EXPECT_EQ(saveButton->text(), u"保 存"_s);
    EXPECT_EQ(window->acSave->text(), u"保存"_s);
    EXPECT_EQ(window->ToolBar->widgetForAction(window->acDelete), nullptr); // in " 制单 " only

    // " 工具 ": the desktop's calculator and periods by caption, help on the entry function's topic,
    // and the cash-flow allocation.
    QToolButton* tools = nullptr;
    for (QToolButton* b : window->menuButtons)
        if (b->text() == u" 工具 "_s)
            tools = b;
    ASSERT_NE(tools, nullptr);
    QStringList toolItems;
    for (QAction* a : tools->menu()->actions())
        toolItems << a->text();
    // The empty string is the separator, which the loop above does not skip, so the position of
    // the dividing line is checked too.
    EXPECT_EQ(toolItems, (QStringList{u"计算器"_s, u"会计期间"_s, u"帮助"_s, QString(), u"流量(&L)"_s}));
    window->acCalculator->trigger();
    window->acPeriods->trigger();
    EXPECT_EQ(functions, (QStringList{u"计算器"_s, u"会计期间"_s}));
    window->acHelp->trigger();
    // The topic is looked up from the books for the entry function, so the test does not fix its
    // text.
    EXPECT_EQ(topics, QStringList{books->a->GetFunctionHelp(u"凭证录入"_s)});

    // A voucher typed by hand has no source bill: shown on the saved voucher, not usable.
    EXPECT_TRUE(window->acSourceBill->isVisible());
    EXPECT_FALSE(window->acSourceBill->isEnabled());
    // Triggering the disabled command must reach no routine, and the list of routines stays empty.
    window->acSourceBill->trigger();
    EXPECT_TRUE(routines.isEmpty());

    // Made from bills (the writer's merge rows, Source 1): one bill opens read-only by the bills' routine.
    books->db->execute(QStringLiteral("DELETE FROM sd_lead WHERE dcode IN (88001, 88002)"));
    books->db->execute(QStringLiteral("INSERT INTO sd_lead (dcode, billstyle, Date, Draft) VALUES (88001, 11, '2026-01-15', 2)"));
    books->db->execute(QStringLiteral("INSERT INTO sd_lead (dcode, billstyle, Date, Draft) VALUES (88002, 11, '2026-01-15', 2)"));
    // The voucher's MS_zt is set to 1 together with a merge row that has the same value and names
    // bill 88001; the command is enabled after the voucher is loaded again.
    books->db->execute(QStringLiteral("UPDATE Pz_sd_lead SET MS_zt = 1 WHERE dcode = %1").arg(id));
    books->db->execute(QStringLiteral("INSERT INTO Pz_PzHb (MS_zt, Origindcode, dcode, qdcode) VALUES (1, 88001, %1, 88001)").arg(id));
    // Removes the merge rows by voucher id, which also covers the row for the second bill added
    // further down.
    auto cleanUp = qScopeGuard([&] {
        books->db->execute(QStringLiteral("DELETE FROM Pz_PzHb WHERE dcode = %1").arg(id));
        books->db->execute(QStringLiteral("DELETE FROM sd_lead WHERE dcode IN (88001, 88002)"));
    });
    // The window still holds the voucher as it was before the UPDATE, so it is loaded again before
    // the command's state is checked.
    ASSERT_TRUE(window->document().loadVoucherId(id));
    EXPECT_TRUE(window->acSourceBill->isEnabled());
    window->acSourceBill->trigger();
    EXPECT_EQ(routines, QStringList{u"OpenBill"_s}) << messages.all().toStdString();
    EXPECT_EQ(routineArgs, (QVariantList{88001, 0, 1}));
    // Several go to the source bill list.
    books->db->execute(QStringLiteral("INSERT INTO Pz_PzHb (MS_zt, Origindcode, dcode, qdcode) VALUES (1, 88002, %1, 88002)").arg(id));
    // Triggered without loading again: the bills are looked up when the command runs, so the row
    // just added already changes the routine from one bill to the list.
    window->acSourceBill->trigger();
    // value(1) gives an empty string when no second call was made, so the check fails without
    // reading past the end of the list.
    EXPECT_EQ(routines.value(1), u"OpenVoucherSourceBillList"_s);
    // None left: the message names the voucher.
    books->db->execute(QStringLiteral("DELETE FROM Pz_PzHb WHERE dcode = %1").arg(id));
    window->acSourceBill->trigger();
    EXPECT_EQ(routines.size(), 2);
    EXPECT_TRUE(messages.contains(u"的原始单据，请检查凭证是否为业务单据生成。")) << messages.all().toStdString();
    EXPECT_TRUE(messages.contains(u"没有找到凭证号为 \"记_")) << messages.all().toStdString();

    // An opener passing 'C' leaves the command out.
    delete window.data();
    // The last argument is 'C' where the other windows here were opened with 'N'. The command is
    // then hidden, not just disabled as for a voucher without bills.
    window = vouchers::OpenVoucherWindow(*books->a, id, u'D', u'E', u'C');
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->acSourceBill->isVisible());
}

// Calls the routine through the registry with a list of variants, as a caller that knows just its
// name would, and then finds the new window among the application's top-level widgets.
TEST_P(VoucherWindowTest, TheEntryRoutinesOpenTheWindowByName)
{
    // "凭证录入" and the drill-downs of other areas reach the window by the
    // routines' names, without linking this module.
    client::EntryRegistry registry;
    client::registerAllEntries(registry);
    const client::EntryRoutine* entry = registry.find(u"OpenVoucherEntry");
    const client::EntryRoutine* dialog = registry.find(u"OpenVoucherWindow");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(registry.has(u"EditLineAuxiliary"));
    // The routine's result is a number and not a window, so the window has to be found by
    // comparing the open ones before and after the call.
    const auto openWindows = [] {
        QList<Tstandardcountvchwindow*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<Tstandardcountvchwindow*>(w))
                found.append(v);
        return found;
    };
    const qsizetype before = openWindows().size();
    // The characters are wrapped as QChar in QVariant because the registry passes its arguments as
    // variants. The second argument, 0, leads to a window in new-voucher mode, checked below.
    EXPECT_EQ((*dialog)({125, 0, QVariant(QChar(u'B')), QVariant(QChar(u'I')), QVariant(QChar(u'C'))}).toInt(), 0);
    const QList<Tstandardcountvchwindow*> after = openWindows();
    ASSERT_EQ(after.size(), before + 1) << messages.all().toStdString();
    window = after.last();
    EXPECT_TRUE(window->document().newMode());
    EXPECT_EQ(window->objectName(), QStringLiteral("standardcountvchwindowNew"));
}

// Two saved vouchers differ in their credit account: 1001 is cash and 2211 is not. Each is printed
// from a window of its own, and the template file that must then exist tells which one was chosen.
TEST_P(VoucherWindowTest, AVoucherPrintsToPdfWithTheTemplateOfWhatItHolds)
{
    const int cash = saveVoucher(*books->a, acct::k6601, 88, acct::k1001, QStringLiteral("备注甲"));
    // No remark is passed here; the remark checked in the printed text belongs to the first
    // voucher.
    const int plain = saveVoucher(*books->a, acct::k6601, 9, acct::k2211);
    ASSERT_TRUE(cash && plain) << messages.all().toStdString();
    window = vouchers::OpenVoucherEntry(*books->a, cash, u'D', u'E', u'N');
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("voucher.pdf"));
    ASSERT_TRUE(window->printCommand(u'G', pdf)) << messages.all().toStdString();
    EXPECT_EQ(window->printMode, u'G');
    // The text is read back from the PDF, so the checks cover what reached the page: the abstract,
    // code, amount, remark and maker.
    const QString text = pdfText(pdf);
    for (const QString& part :
         {QStringLiteral("付销售费用"), QStringLiteral("6601"), QStringLiteral("88"), QStringLiteral("备注甲"), QStringLiteral("制单员")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(QFile::exists(print::templateFilePath(print::templateFolder(), QStringLiteral("凭证有出纳"))));
    delete window.data();

    // A voucher without cash or bank lines takes the other template.
    window = vouchers::OpenVoucherEntry(*books->a, plain, u'D', u'E', u'N');
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->printCommand(u'G', dir.filePath(QStringLiteral("plain.pdf"))));
    EXPECT_TRUE(QFile::exists(print::templateFilePath(print::templateFolder(), QStringLiteral("凭证无出纳"))));

    // With option 16 an unaudited voucher neither prints nor previews.
    const bool option16 = books->a->SysOption(16);
    books->a->tables().setSysOption(16, true);
    const auto restore = qScopeGuard([&] { books->a->tables().setSysOption(16, option16); });
    // Clears the earlier messages, so that the last one checked below comes from the two refused
    // calls.
    messages.shown.clear();
    EXPECT_FALSE(window->printCommand(u'G', dir.filePath(QStringLiteral("refused.pdf"))));
    EXPECT_FALSE(window->printCommand(u'V'));
    EXPECT_EQ(messages.last(), QStringLiteral("只有审核后的凭证才能打印！"));
    // The refusal has to come before the output is started: no file may be left behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("refused.pdf"))));
}

// The arguments are first taken from a document without a window and then compared with what the
// window's command hands to the routine, so the two cannot drift apart.
TEST_P(VoucherWindowTest, TheLineToolsOpenTheLedgerOfTheVouchersMonthAndTheLinesItems)
{
    const int id = saveVoucher(*books->a, acct::k6601, 3, acct::k1001);
    ASSERT_GT(id, 0);
    VoucherOnStore v(*books->a);
    ASSERT_TRUE(v.doc.open(id, u'D', u'E', u'N'));
    const std::optional<QVariantList> args = v.doc.lineLedgerArguments(1);
    ASSERT_TRUE(args);
    // The period covers the whole month of the voucher, from the 1st to the 31st of January 2026,
    // and not just the voucher's own day.
    EXPECT_EQ(*args,
              (QVariantList{acct::k6601, QStringLiteral("6601"), QStringLiteral("销售费用"), QStringLiteral("d"), false,
                            QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31")}));
    // No item on the line: no view.
    for (QChar item : {u'B', u'E', u'D', u'M'})
        EXPECT_FALSE(v.doc.lineItemView(1, item));
    // The window's drill hands them to the books' routine.
    QString routine;
    QVariantList passed;
    // Records the routine's name and arguments and returns an empty variant, so no ledger is
    // opened.
    client::setAreaRoutineRunner([&](const QString& name, const QVariantList& a, const QString&) {
        routine = name;
        passed = a;
        return QVariant();
    });
    const auto reset = qScopeGuard([] { client::setAreaRoutineRunner({}); });
    window = vouchers::OpenVoucherEntry(*books->a, id, u'D', u'E', u'N');
    ASSERT_NE(window, nullptr);
    window->acLedger->trigger();
    EXPECT_EQ(routine, QStringLiteral("OpenDetailLedgerForAccount"));
    EXPECT_EQ(passed, *args);
}

// Two vouchers are told apart by their remarks. The first is fetched by its number and the second
// through the search, so after each step the loaded id shows which way worked.
TEST_P(VoucherWindowTest, AVoucherIsFoundByTypeAndNumberOrPickedInTheSearchListAndTheCleanUpOpens)
{
    // The engine's number is part of the tag, so the runs for the two engines use different
    // remarks.
    const QString tag = QStringLiteral("调阅%1").arg(int(GetParam()));
    const int first = saveVoucher(*books->a, acct::k6601, 21, acct::k1001, tag + QStringLiteral("甲"));
    const int second = saveVoucher(*books->a, acct::k6601, 22, acct::k1001, tag + QStringLiteral("乙"));
    ASSERT_TRUE(first && second) << messages.all().toStdString();
    // Read from the database because the dialog asks for the voucher's number, which is not the id
    // that saveVoucher gives back.
    const int numberOfFirst = sqlValue(QStringLiteral("SELECT pz_no FROM Pz_sd_lead WHERE dcode = :p1"), {first}).toInt();
    window = vouchers::OpenVoucherEntry(*books->a, 0, u'D', u'E', u'N');
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    EXPECT_EQ(window->acSearch->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));

    // "调阅凭证": the dialog lists the group's types (no item for all), the
    // number starts at 1 and goes no lower; Enter in it moves on without
    // answering; "查 找(&F)" answers and the voucher loads.
    QStringList types;
    int startNumber = 0, lowest = 0;
    bool openAfterEnter = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<vouchers::TfrmGetVoucher*>(QApplication::activeModalWidget());
        if (!d)
            return;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("凭证定位"));
        for (int i = 0; i < d->cbType->count(); ++i)
            types << d->cbType->itemText(i);
        startNumber = d->seNumber->value();
        // The spin box clamps a value below its minimum, so setting 0 reads back as 1.
        d->seNumber->setValue(0);
        lowest = d->seNumber->value();
        d->seNumber->setFocus();
        // In a dialog Return could press the default button. The dialog must still be open and the
        // focus must have left the number field.
        QTest::keyClick(d->seNumber, Qt::Key_Return);
        openAfterEnter = d->isVisible() && !d->seNumber->hasFocus();
        d->seNumber->setValue(numberOfFirst);
        d->btnFind->click();
    });
    window->acGetVoucher->trigger();
    EXPECT_EQ(window->document().voucherId(), first) << messages.all().toStdString();
    EXPECT_EQ(types, QStringList{QStringLiteral("记账凭证")});
    EXPECT_EQ(startNumber, 1);
    EXPECT_EQ(lowest, 1);
    EXPECT_TRUE(openAfterEnter);
    // A number no voucher has is said; cancelling changes nothing.
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<vouchers::TfrmGetVoucher*>(QApplication::activeModalWidget())) {
            d->seNumber->setValue(999999);
            d->btnFind->click();
        }
    });
    window->acGetVoucher->trigger();
    EXPECT_TRUE(messages.contains(u"这张凭证不存在。")) << messages.all().toStdString();
    // The failed lookup leaves the voucher loaded before it in place.
    EXPECT_EQ(window->document().voucherId(), first);
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<vouchers::TfrmGetVoucher*>(QApplication::activeModalWidget()))
            d->btnCancel->click();
    });
    window->acGetVoucher->trigger();
    EXPECT_EQ(window->document().voucherId(), first);

    // "查询(&K)": the conditions, then the list in its picking mode; the row
    // opened closes the list and the voucher loads.
    QString loadCaption;
    QTimer::singleShot(0, [&] {
        auto* conditions = qobject_cast<vouchers::TFrmVoucherSearchCondition*>(QApplication::activeModalWidget());
        if (!conditions)
            return;
        conditions->cbAdvanced->setChecked(true);
        conditions->edRemark->setText(tag + QStringLiteral("乙"));
        // Queued before confirm(), because the list opens after the conditions and is modal as
        // well. This call fires in the list's event loop, when the list is the active modal
        // widget.
        QTimer::singleShot(0, [&] {
            auto* list = qobject_cast<vouchers::TFrmSearchVoucher*>(QApplication::activeModalWidget());
            if (!list)
                return;
            loadCaption = list->acLoad->text();
            // The remark searched for carries this run's tag and the ending of the second voucher,
            // so row 0 is the one wanted.
            list->MainGrid->setCurrentIndex(list->MainGrid->model()->index(0, 5));
            list->acLoad->trigger();
        });
        conditions->confirm();
    });
    window->acSearch->trigger();
    EXPECT_EQ(loadCaption, QStringLiteral("打开凭证(&L)"));
    EXPECT_EQ(window->document().voucherId(), second) << messages.all().toStdString();
    // The list closed without a pick loads nothing.
    QTimer::singleShot(0, [&] {
        auto* conditions = qobject_cast<vouchers::TFrmVoucherSearchCondition*>(QApplication::activeModalWidget());
        if (!conditions)
            return;
        QTimer::singleShot(0, [&] {
            // Copes with both cases: a list that came up is closed without a pick, and with no
            // list there is nothing to do.
            if (auto* list = qobject_cast<vouchers::TFrmSearchVoucher*>(QApplication::activeModalWidget()))
                list->close();
        });
        conditions->reject();
    });
    window->acSearch->trigger();
    EXPECT_EQ(window->document().voucherId(), second);
    // No modal dialog may be left open, since the queued calls could otherwise not have ended the
    // command cleanly.
    EXPECT_TRUE(QApplication::activeModalWidget() == nullptr);

    // The menus carry them: " 查看 " the two finders, " 制单 " the clean-up,
    // which opens the clean-up window by its function.
    QStringList view, make;
    // Sorts the entries by their button's caption. Those of the other menus go into types, which
    // was already checked above and is not looked at again.
    for (QToolButton* b : window->menuButtons)
        for (QAction* a : b->menu()->actions())
            (b->text() == u" 查看 "_s ? view : b->text() == u" 制单 "_s ? make : types) << a->text();
    EXPECT_EQ(view.mid(0, 2), (QStringList{u"调阅凭证"_s, u"查询(&K)"_s}));
    EXPECT_TRUE(make.contains(u"整理凭证"_s));
    QStringList functions;
    client::setAreaFunctionOpener([&](const QString& caption) { functions << caption; });
    auto restore = qScopeGuard([] { client::setAreaFunctionOpener({}); });
    ASSERT_TRUE(window->acCleanUp->isVisible());
    window->acCleanUp->trigger();
    EXPECT_EQ(functions, QStringList{u"凭证整理"_s});
}

// Tries the parent account in two ways: set directly on the document's line, which refuses it, and
// typed into the cell, which opens the picker where the sub-account can be chosen.
TEST_P(VoucherWindowTest, AParentAccountIsRefusedOnTheLineAndItsPickerShowsTheSubAccounts)
{
    window = vouchers::OpenVoucherEntry(*books->a, 0, u'D', u'E', u'N');
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    // Taken on the line by hand, 1002 (which has 100201 under it) is refused
    // with its name, the line left without an account.
    EXPECT_FALSE(window->document().takeLineAccount(1, {acct::k1002, u"1002"_s, u"银行存款"_s}));
    EXPECT_TRUE(messages.contains(u"会计科目[1002 银行存款]已经删除、停用或不是明细科目！")) << messages.all().toStdString();
    // The refused account must not stay behind on the line, or the typing below would not start
    // from an empty one.
    EXPECT_TRUE(window->document().line(1).acid.isEmpty());

    // Typed into the account cell, "1002" finds the parent: the picker opens
    // with its sub-account shown, and the sub-account is taken.
    ASSERT_EQ(grid().Col(), 1);
    typeInEditor(u"付款"_s);
    ASSERT_EQ(grid().Col(), 2);
    QStringList shown;
    // Queued before "1002" is typed, because the picker is modal and the Return does not come back
    // until it closes.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<accounts::TfrmSubjectSelect*>(QApplication::activeModalWidget());
        if (!picker)
            return;
        // topLevelItem gives null for an empty tree; the code then stops, and the comparison of
        // the shown texts fails.
        QTreeWidgetItem* top = picker->tvSubjectList->topLevelItem(0);
        if (!top)
            return;
        shown << top->text(0);
        for (int i = 0; i < top->childCount(); ++i)
            shown << top->child(i)->text(0);
        // OK on the parent opens it and takes nothing.
        picker->tvSubjectList->setCurrentItem(top);
        picker->btnOk->click();
        // If OK had taken the parent, the picker would be closed by now. Stopping here leaves that
        // error to the account check below.
        if (!picker->isVisible() || top->childCount() == 0)
            return;
        picker->tvSubjectList->setCurrentItem(top->child(0));
        picker->btnOk->click();
    });
    typeInEditor(u"1002"_s);
    // The expected texts join code and name with a full-width dash, and list the parent first,
    // then its one sub-account.
    EXPECT_EQ(shown, (QStringList{u"1002－银行存款"_s, u"100201－美元户"_s}));
    EXPECT_EQ(window->document().line(1).acid, acct::k100201) << messages.all().toStdString();
}

// Each test above runs once on SQLite and once on PostgreSQL. engineTestName supplies the part of
// the test name that tells the two runs apart.
INSTANTIATE_TEST_SUITE_P(Engines, VoucherWindowTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

} // namespace
} // namespace ledra::test
