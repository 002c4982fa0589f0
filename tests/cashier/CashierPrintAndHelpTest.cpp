// The "打印" and "帮助" of the cashier's windows against a real server on
// both engines: each window prints its grid (a PDF here) and opens the help
// topic of its function (no help is installed here, so its message).
#include "CashierFixture.h"

#include "modules/cashier/TfrmBankBalanceAdjust.h"
#include "modules/cashier/TfrmBankCheck.h"
#include "modules/cashier/TfrmCheckManage.h"
#include "modules/cashier/TfrmDailyAccount.h"
#include "modules/cashier/TfrmFundsReport.h"
#include "modules/cashier/TfrmIniBankAdjust.h"
#include "modules/cashier/TfrmRPAndAccountCheck.h"
#include "modules/cashier/TfrmTicket.h"
#include "modules/cashier/TfrmZJZKB.h"
#include "print/PrintReport.h"
#include "support/TempDir.h"

#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ledra;
using namespace ledra::test;

namespace {

// Adds nothing to the shared fixture. It exists so that the tests below form a suite of their own,
// which is instantiated for the two engines under this name.
class CashierPrintAndHelp : public CashierClientTest {};

} // namespace

// Walks a table of windows. Each row says how to build the window, how to print it and what its
// print and help must show, so a new window needs just a new row.
TEST_P(CashierPrintAndHelp, EachWindowPrintsItsGridAndOpensItsHelp)
{
    startCashier();
    struct Window {
        const char* what;
        std::function<forms::TfrmMDIParent*()> make;
        // Left empty, this converts to false. The loop then expects the window to have no print
        // button and skips the printing part.
        std::function<bool(forms::TfrmMDIParent*, QChar, const QString&)> print; // empty: no print
        bool help;
        const char* templateName = "";
        const char* headItem = ""; // the first item of the print head
    };
    // The pointer passed in is null and is never dereferenced; only its type matters. It tells the
    // returned lambda which class to cast to before calling that class's own print. The cast is
    // unchecked, so the type named in a row must be the class that the row's make creates.
    auto printer = [](auto* typed) {
        return [typed](forms::TfrmMDIParent* w, QChar choice, const QString& file) {
            return static_cast<decltype(typed)>(w)->print(choice, file);
        };
    };
    const Window windows[] = {
        {"cash journal", [&] { return new cashier::TfrmDailyAccount(dm(), 0, false); },
         printer(static_cast<cashier::TfrmDailyAccount*>(nullptr)), true, "出纳现金流水账", "科目名称"},
        {"bank statement openings", [&] { return new cashier::TfrmDailyAccount(dm(), 2, true); },
         printer(static_cast<cashier::TfrmDailyAccount*>(nullptr)), true, "出纳期初银行对账单", "科目名称"},
        {"fund status",
         [&] {
             return new cashier::TfrmZJZKB(dm(), QStringLiteral("2026-01-01"), QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"));
         },
         printer(static_cast<cashier::TfrmZJZKB*>(nullptr)), false, "出纳现金流水账", "开始日期"},
        {"adjustment statement", [&] { return new cashier::TfrmBankBalanceAdjust(dm()); },
         printer(static_cast<cashier::TfrmBankBalanceAdjust*>(nullptr)), true, "银行存款余额调节表", "银行科目"},
        {"journal against the ledger", [&] { return new cashier::TfrmRPAndAccountCheck(dm()); },
         printer(static_cast<cashier::TfrmRPAndAccountCheck*>(nullptr)), false, "会计对账", "科目名称"},
        {"bank bills", [&] { return new cashier::TfrmTicket(dm()); }, printer(static_cast<cashier::TfrmTicket*>(nullptr)), true,
         "银行票据管理", "银行票据管理"},
        {"daily funds report", [&] { return new cashier::TCNCashBankDateReportForm(dm()); },
         printer(static_cast<cashier::TCNCashBankDateReportForm*>(nullptr)), true, "出纳现金银行日报表", "表名"},
        {"bank openings", [&] { return new cashier::TfrmIniBankAdjust(dm()); }, {}, true},
        {"reconciliation", [&] { return new cashier::TfrmBankCheck(dm()); }, {}, true},
    };
    QString designed, firstHead;
    // Replaces the template editing step with a recorder, so that no designer has to open. It
    // keeps the template's name and the first field of the print head for the checks in the loop.
    print::interaction().editTemplate = [&](QWidget*, const QString& name, const DataPacket& head, const DataPacket&) {
        designed = name;
        firstHead = head.fields().isEmpty() ? QString() : head.fields().first().name;
        return false;
    };
    // The recorder holds references to the two local strings above, so it must be removed before
    // they go. The guard does this on every way out of the test, a failed assertion included.
    const auto reset = qScopeGuard([] { print::resetInteraction(); });
    TempDir dir;
    int n = 0;
    for (const Window& w : windows) {
        SCOPED_TRACE(w.what);
        std::unique_ptr<forms::TfrmMDIParent> window(w.make());
        // The unique_ptr owns the window. If closing also deleted it, it would be destroyed twice.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        auto* printButton = window->findChild<QPushButton*>(QStringLiteral("btnPrint"));
        auto* helpButton = window->findChild<QPushButton*>(QStringLiteral("btnHelp"));
        EXPECT_EQ(printButton != nullptr, bool(w.print));
        EXPECT_EQ(helpButton != nullptr, w.help);
        if (w.print) {
            // The counter gives each printed window a file name of its own, so a PDF left by the
            // previous window cannot satisfy the check that the file exists.
            const QString pdf = dir.file(QStringLiteral("print%1.pdf").arg(++n));
            EXPECT_TRUE(w.print(window.get(), u'G', pdf)) << messages.all().toStdString();
            EXPECT_TRUE(QFile::exists(pdf));
            // Emptied so that the name recorded for the previous window cannot pass for this one
            // if the recorder is not reached.
            designed.clear();
            w.print(window.get(), u'P', QString());
            EXPECT_EQ(designed, QString::fromUtf8(w.templateName)) << "its template";
            EXPECT_EQ(firstHead, QString::fromUtf8(w.headItem)) << "its print head";
        }
        if (helpButton) {
            // Every window gives the same help message, so an earlier one would satisfy the check
            // below if it were still in the list.
            messages.shown.clear();
            helpButton->click();
            EXPECT_TRUE(messages.contains(u"没有安装帮助")) << messages.all().toStdString();
        }
    }
}

// Covers the test below as well: googletest applies the instantiation to the whole suite, wherever
// its tests stand in the file.
INSTANTIATE_TEST_SUITE_P(Engines, CashierPrintAndHelp, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

// Enter moves on through the controls of the dialogs, as Tab does; in an
// empty code field of the funds report's conditions it opens the picker.
TEST_P(CashierPrintAndHelp, EnterMovesOnThroughTheDialogs)
{
    // sendEvent delivers the key before it returns, so the focus can be checked on the very next
    // line without running an event loop.
    const auto enter = [](QWidget* control) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(control, &key);
    };
    cashier::TfrmTicketEdit bill(dm(), u'I', {});
    bill.show();
    bill.activateWindow();
    bill.edtTicketNo->setFocus();
    enter(bill.edtTicketNo);
    EXPECT_EQ(bill.focusWidget(), bill.edtBType);
    // On the partner field Enter opens the partner picker (closed here: nothing chosen).
    QString partnerPicker;
    // Must be queued before Enter is sent, because that call does not return while the picker is
    // open. The timer fires inside the picker's own event loop, notes its class name and closes
    // it; without it the test would hang.
    QTimer::singleShot(0, [&partnerPicker] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            partnerPicker = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    enter(bill.edtBType);
    EXPECT_FALSE(partnerPicker.isEmpty());
    EXPECT_EQ(bill.edtBType->text(), "") << "nothing chosen";
    EXPECT_TRUE(bill.isVisible()) << "Enter does not close the dialog";

    cashier::TSCNCashDateReportForm conditions(dm());
    conditions.show();
    conditions.activateWindow();
    conditions.edtStartCode->setText(QStringLiteral("1001"));
    conditions.edtStartCode->setFocus();
    enter(conditions.edtStartCode);
    EXPECT_NE(conditions.focusWidget(), conditions.edtStartCode) << "a filled code moves on";
    QString picker;
    // The same arrangement as for the partner field: queued first, it fires inside the picker that
    // Enter opens and closes it again.
    QTimer::singleShot(0, [&picker] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            picker = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    conditions.edtEndCode->setFocus();
    enter(conditions.edtEndCode);
    EXPECT_FALSE(picker.isEmpty()) << "an empty code field opens the picker";

    // The cheque purchase's own order: ... -> buyer -> date -> start.
    cashier::TFrm_buycheck buy(dm());
    buy.show();
    buy.activateWindow();
    struct Step {
        QWidget* from;
        QWidget* to;
    };
    for (const Step& step : {Step{buy.Edit1, buy.Edit2}, Step{buy.Edit3, buy.Date1}, Step{buy.Date1, buy.Edit1}}) {
        step.from->setFocus();
        enter(step.from);
        // The focus may rest on a child of the target, as with an editor inside a date field, so a
        // focused descendant counts as having arrived too.
        EXPECT_EQ(buy.focusWidget() == step.to || step.to->isAncestorOf(buy.focusWidget()), true) << step.from->metaObject()->className();
    }
}
