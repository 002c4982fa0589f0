// Every bill type of the bill menus printed to PDF from its window against
// a real server on both engines: a new bill opened from its menu item as a
// user opens it, printed through the print layer (its 打印 waits for a
// stored bill), and a posted bill of the type where the account set holds
// one, printed as the user prints it: the file read back by pdftotext holds
// the bill's number.
#include "BillSavedWindowFixture.h"

#include "client/QuietDispatchHost.h"
#include "modules/bills/TfrmBillParent.h"
#include "print/PrintSample.h"
#include "session/dispatch/FunctionDispatcher.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

namespace ledra::client {
void registerBillEntry(EntryRegistry& registry);
}

using namespace ledra;
using namespace ledra::bills;
using ledra::test::TestEngine;

namespace {

class BillMenuPrint : public test::BillSavedWindowTest {
protected:
    // The bill window the menu item opened.
    TfrmBillParent* openedFromMenu(const QString& onClick)
    {
        client::EntryRegistry registry;
        client::registerBillEntry(registry);
        test::QuietDispatchHost host;
        client::FunctionDispatcher dispatcher(dm(), registry, host);
        dispatcher.DispatchFunction(client::dcFunction, client::TFunParams{}, onClick);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<TfrmBillParent*>(top); b && b->isVisible() && !windows.contains(b))
                return track(b);
        return nullptr;
    }
};

TEST_P(BillMenuPrint, ANewBillOfEveryMenuTypePrintsToPdfWithItsNumber)
{
    struct Item {
        QString onClick;
        int billstyle;
    };
    QList<Item> items;
    {
        db::SqlQuery q(*demo->db, u"SELECT ONCLICK, billstyle FROM B_fuclb WHERE billstyle > 0 AND Visible = 1 ORDER BY Fuc_no"_qs);
        q.exec();
        while (q.next())
            items.append({q.value(0).toString().trimmed(), q.value(1).toInt()});
    }
    ASSERT_GE(items.size(), 30) << "the bill menus of a new account set";
    QTemporaryDir dir;
    int storedPrinted = 0;
    for (const Item& item : items) {
        SCOPED_TRACE(testing::Message() << item.billstyle << " " << item.onClick.toStdString());
        messages.shown.clear();
        TfrmBillParent* w = openedFromMenu(item.onClick);
        ASSERT_NE(w, nullptr) << messages.all().toStdString();
        EXPECT_EQ(w->billstyle(), item.billstyle);
        const QString number = w->document().billNumber().trimmed();
        ASSERT_FALSE(number.isEmpty()) << "a new bill is numbered";
        // An untouched new bill offers no 打印 (a changed one asks to be
        // saved first); the print layer still prints what it shows.
        EXPECT_FALSE(w->acPrint->isEnabled());
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(item.billstyle));
        EXPECT_TRUE(w->PrintCommand(u'P', pdf)) << messages.all().toStdString();
        const QString text = QFile::exists(pdf) ? test::pdfText(pdf) : QString();
        EXPECT_TRUE(text.contains(number)) << number.toStdString() << "\n" << text.toStdString();
        w->close();

        // A posted bill of the type, where the account set holds one, as the user prints it.
        const int stored = storedBill(item.billstyle, 2);
        if (stored <= 0)
            continue;
        ++storedPrinted;
        TfrmBillParent* s = track(OpenBill(dm(), stored, false, false));
        ASSERT_NE(s, nullptr) << messages.all().toStdString();
        ASSERT_TRUE(s->acPrint->isEnabled());
        const QString storedPdf = dir.filePath(QStringLiteral("%1-stored.pdf").arg(item.billstyle));
        EXPECT_TRUE(s->PrintCommand(u'P', storedPdf)) << messages.all().toStdString();
        const QString storedNumber = sqlValue(u"SELECT Number FROM sd_lead WHERE dcode = :p1"_qs, {stored}).toString().trimmed();
        EXPECT_TRUE(test::pdfText(storedPdf).contains(storedNumber)) << storedNumber.toStdString();
        s->close();
    }
    EXPECT_GE(storedPrinted, 2) << "the demonstration set's posted purchases and sales at least";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, BillMenuPrint, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
