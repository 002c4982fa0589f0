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

// The goods bills of the purchase and sale menus, each opened from its menu
// item, filled (the goods through the row picker), posted, loaded again,
// printed to PDF, reversed in red and, entered again, deleted: the store's
// stock, the partner's payable or receivable and the bill's prepared voucher
// after each step.
TEST_P(BillMenuPrint, EachGoodsBillOfTheMenusMovesStockPartnerAndQueueThroughItsLife)
{
    const QString store = QStringLiteral("0000000003");
    ASSERT_GT(postedBill(34, {{goods, 20}}), 0) << messages.all().toStdString();
    // Goods shipped, consigned out to and taken in on consignment from
    // 0000000007, for the returns to take back.
    ASSERT_GT(postedBill(23, {{goods, 10}}), 0) << messages.all().toStdString();
    ASSERT_GT(postedBill(25, {{goods, 10}}), 0) << messages.all().toStdString();
    ASSERT_GT(postedBill(27, {{goods, 10}}), 0) << messages.all().toStdString();
    const QString goodsCode = sqlValue(u"SELECT ACode FROM gtion WHERE dataid = :p1"_qs, {goods}).toString();
    auto stock = [&] {
        return sqlValue(u"SELECT COALESCE(SUM(qty), 0) FROM sckgoods WHERE scid = :p1 AND ccid = :p2"_qs, {goods, store}).toDouble() / 1e8;
    };
    // A side of ction by its column, or one of the goods-at-price sides of
    // wl_mx by its one-letter name (F shipped, W consigned out, T consigned in).
    auto side = [&](const char* column, const QString& partner) {
        if (qstrlen(column) == 1)
            return sqlValue(u"SELECT COALESCE(SUM(Amount), 0) FROM wl_mx WHERE dcid = :p1 AND Side = :p2"_qs,
                            {partner, QString::fromLatin1(column)})
                       .toDouble()
                / 1e4;
        return sqlValue(QStringLiteral("SELECT %1 FROM ction WHERE dataid = :p1").arg(QLatin1StringView(column)), {partner}).toDouble()
            / 1e4;
    };
    // What the live queue entries of the bills hold, per account (debit less credit), the accounts that net to nothing left out.
    auto queued = [&](const QList<int>& dcodes) {
        QMap<QString, qint64> net;
        for (const int dcode : dcodes) {
            db::SqlQuery q(*demo->db,
                           u"SELECT l.acid, l.JF_Ttotal - l.DF_Ttotal FROM pz_qsd l JOIN pz_qsd_lead h ON h.qdcode = l.qdcode "
                           u"WHERE h.Origindcode = :p1 AND h.deled = 0"_qs);
            q.bind(u"p1"_qs, dcode);
            q.exec();
            while (q.next())
                net[q.text(0)] += q.value(1).toLongLong();
        }
        QStringList out;
        for (auto it = net.cbegin(); it != net.cend(); ++it)
            if (it.value() != 0)
                out << QStringLiteral("%1 %2").arg(it.key()).arg(it.value() / 10000);
        return out;
    };
    const QString otherStore = QStringLiteral("0000000001");
    struct Case {
        int billstyle;
        QString partner;      // empty: the bill moves no partner's side
        const char* column;   // the partner's side the bill moves
        double stockMove;     // in the store of the header
        int sideSign;         // the side moves by the bill's total with tax
        bool queues;          // a prepared voucher is queued when it posts
        bool reversed = true; // reversed in red from its window
        bool deleted = true;  // deleted once posted
    };
    const Case cases[] = {
        {34, u"0000000007"_qs, "FKTOTAL", 4, 1, true},
        {6, u"0000000007"_qs, "FKTOTAL", -4, -1, true},
        {11, u"0000000001"_qs, "SKTOTAL", -4, 1, true},
        {45, u"0000000001"_qs, "SKTOTAL", 4, -1, true},
        {9, {}, nullptr, -4, 0, false},
        {14, {}, nullptr, 4, 0, false},
        {126, {}, nullptr, 4, 0, false},
        {139, {}, nullptr, -4, 0, false},
        {140, {}, nullptr, 4, 0, false},
        {141, {}, nullptr, -4, 0, false},
        {17, {}, nullptr, -4, 0, false},
        {21, {}, nullptr, -4, 0, false},
        // Goods in from a supplier before the invoice: his payable not yet
        // moved, the stock against the estimated payable; never reversed in
        // red (its turn into a purchase reverses it), deleted.
        {161, u"0000000007"_qs, "FKTOTAL", 4, 0, true, false, true},
        // Shipments and goods taken in on consignment: the goods at price on
        // the partner's side, reversed in red, never deleted once posted.
        // The cost of a consignment out waits for the month end.
        {23, u"0000000001"_qs, "F", -4, 1, true, true, false},
        {25, u"0000000001"_qs, "W", -4, 1, false, true, false},
        {27, u"0000000007"_qs, "T", 4, 1, false, true, false},
        {29, u"0000000007"_qs, "F", 4, -1, true, true, false},
        {31, u"0000000007"_qs, "T", -4, -1, false, true, false},
        {30, u"0000000007"_qs, "W", 4, -1, false, true, false},
    };
    auto sideOf = [&](const Case& c) { return c.column ? side(c.column, c.partner) : 0.0; };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.billstyle);
        messages.shown.clear();
        const QString onClick =
            sqlValue(u"SELECT MIN(ONCLICK) FROM B_fuclb WHERE billstyle = :p1 AND Visible = 1"_qs, {c.billstyle}).toString().trimmed();
        ASSERT_FALSE(onClick.isEmpty()) << "on the menus";
        const double stockBefore = stock(), sideBefore = sideOf(c);
        auto enter = [&](TfrmBillParent* w) {
            BillDocument& doc = w->document();
            if (!c.partner.isEmpty())
                doc.setHeadValue(hfPartner, c.partner);
            doc.setHeadValue(hfWarehouse, store);
            if (c.billstyle == 17 || c.billstyle == 21)
                doc.setHeadValue(hfWarehouse2, otherStore);
            auto& grid = doc.mainGrid();
            grid.SelectBasicRecord(goodsCode, 1, 1);
            ASSERT_EQ(grid.GetDataCell(13, 1), goods) << messages.all().toStdString();
            grid.SetCurrentCell(grid.ColumnOfKind(311), 1);
            grid.CellEdited(311, 1, u"4"_qs);
            grid.SetCurrentCell(grid.ColumnOfKind(361), 1);
            grid.CellEdited(361, 1, u"6"_qs);
            doc.state().noteChange();
            ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
            ASSERT_EQ(w->billStatus(), bsPosted) << messages.all().toStdString();
        };

        TfrmBillParent* w = openedFromMenu(onClick);
        ASSERT_NE(w, nullptr) << messages.all().toStdString();
        ASSERT_EQ(w->billstyle(), c.billstyle);
        enter(w);
        if (HasFatalFailure())
            return;
        const int dcode = w->dcode();
        EXPECT_DOUBLE_EQ(stock(), stockBefore + c.stockMove);
        const double withTax =
            sqlValue(u"SELECT ABS(SUM(CJ_total)) FROM dly WHERE dcode = :p1 AND scid = :p2"_qs, {dcode, goods}).toDouble() / 1e4;
        if (c.column)
            EXPECT_GE(withTax, 24) << "4 at 6 and the goods' tax";
        EXPECT_NEAR(sideOf(c), sideBefore + c.sideSign * withTax, 0.005);
        const QStringList posted = queued({dcode});
        if (c.queues)
            EXPECT_FALSE(posted.isEmpty()) << "its prepared voucher is queued";

        TfrmBillParent* loaded = track(OpenBill(dm(), dcode, false, false));
        ASSERT_NE(loaded, nullptr) << messages.all().toStdString();
        EXPECT_EQ(loaded->document().mainGrid().GetDataCell(13, 1), goods);
        EXPECT_DOUBLE_EQ(loaded->document().mainGrid().GetDataCell(311, 1).toDouble(), 4);
        const QString pdf = dir.filePath(QStringLiteral("%1-life.pdf").arg(c.billstyle));
        ASSERT_TRUE(loaded->PrintCommand(u'P', pdf)) << messages.all().toStdString();
        const QString number = sqlValue(u"SELECT Number FROM sd_lead WHERE dcode = :p1"_qs, {dcode}).toString().trimmed();
        EXPECT_TRUE(test::pdfText(pdf).contains(number)) << number.toStdString();

        if (!c.deleted) {
            messages.answers = {forms::mrYes};
            EXPECT_FALSE(loaded->DeleteCurrentBill()) << "posted, it is only reversed";
            EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1"_qs, {dcode}).toInt(), 1);
            EXPECT_DOUBLE_EQ(stock(), stockBefore + c.stockMove);
        }
        TfrmBillParent* toDelete = loaded;
        int second = dcode;
        if (c.reversed) {
            messages.answers = {forms::mrOk};
            ASSERT_TRUE(loaded->RedReverse()) << messages.all().toStdString();
            const int red = sqlValue(u"SELECT MAX(dcode) FROM sd_lead WHERE billstyle = :p1 AND Red_Z = 'T'"_qs, {c.billstyle}).toInt();
            ASSERT_GT(red, dcode);
            EXPECT_DOUBLE_EQ(stock(), stockBefore);
            EXPECT_DOUBLE_EQ(sideOf(c), sideBefore);
            EXPECT_TRUE(queued({dcode, red}).isEmpty()) << queued({dcode, red}).join(u", ").toStdString();
            if (!c.deleted)
                continue;

            TfrmBillParent* again = openedFromMenu(onClick);
            ASSERT_NE(again, nullptr) << messages.all().toStdString();
            enter(again);
            if (HasFatalFailure())
                return;
            second = again->dcode();
            toDelete = again;
            EXPECT_DOUBLE_EQ(stock(), stockBefore + c.stockMove);
            EXPECT_NEAR(sideOf(c), sideBefore + c.sideSign * withTax, 0.005);
            EXPECT_EQ(queued({second}), posted);
        }
        if (!c.deleted)
            continue;
        messages.answers = {forms::mrYes};
        ASSERT_TRUE(toDelete->DeleteCurrentBill()) << messages.all().toStdString();
        EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1"_qs, {second}).toInt(), 0);
        EXPECT_DOUBLE_EQ(stock(), stockBefore);
        EXPECT_DOUBLE_EQ(sideOf(c), sideBefore);
        EXPECT_TRUE(queued({second}).isEmpty());
    }
}

// The price adjustment of the stock menu, opened from its menu item as a
// clerk opens it: the goods picked through the row picker bring their stock
// quantity and cost price, the new price typed gives the adjustment
// (new − old) × quantity. Posted, the store's stock keeps its quantity and
// its value moves by the adjustment; under the moving average its cost
// waits for the month end (no prepared voucher). Loaded again and printed;
// it is neither reversed in red nor deleted.
TEST_P(BillMenuPrint, APriceAdjustmentFromItsMenuMovesTheStockValueNotItsQuantity)
{
    const QString store = QStringLiteral("0000000003");
    ASSERT_GT(postedBill(34, {{goods, 20}}), 0) << messages.all().toStdString();
    const QString goodsCode = sqlValue(u"SELECT ACode FROM gtion WHERE dataid = :p1"_qs, {goods}).toString();
    auto stored = [&](const char* column, const QString& where) {
        return sqlValue(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM %2").arg(QLatin1StringView(column), where), {goods, store})
            .toDouble();
    };
    auto quantity = [&] { return stored("qty", u"sckgoods WHERE scid = :p1 AND ccid = :p2"_qs) / 1e8; };
    auto value = [&] { return stored("total", u"sckgoods WHERE scid = :p1 AND ccid = :p2"_qs) / 1e4; };
    auto pool = [&] { return stored("total", u"sckgoods_cb WHERE scid = :p1 AND :p2 = :p2"_qs) / 1e4; };
    ASSERT_DOUBLE_EQ(quantity(), 20);
    ASSERT_DOUBLE_EQ(value(), 100);

    const QString onClick = sqlValue(u"SELECT MIN(ONCLICK) FROM B_fuclb WHERE billstyle = 57 AND Visible = 1"_qs).toString().trimmed();
    ASSERT_FALSE(onClick.isEmpty()) << "on the menus";
    TfrmBillParent* w = openedFromMenu(onClick);
    ASSERT_NE(w, nullptr) << messages.all().toStdString();
    ASSERT_EQ(w->billstyle(), 57);
    BillDocument& doc = w->document();
    doc.setHeadValue(hfWarehouse, store);
    auto& grid = doc.mainGrid();
    // The clerk sees the old and the new price and the adjustment, not a
    // price and amount of the goods' whole value.
    EXPECT_LT(grid.ColumnOfKind(361), 0);
    EXPECT_LT(grid.ColumnOfKind(385), 0);
    for (const int kind : {311, 368, 369, 421})
        EXPECT_GE(grid.ColumnOfKind(kind), 0) << kind;
    grid.SelectBasicRecord(goodsCode, 1, 1);
    ASSERT_EQ(grid.GetDataCell(13, 1), goods) << messages.all().toStdString();
    EXPECT_DOUBLE_EQ(grid.GetDataCell(311, 1).toDouble(), 20) << "the stock quantity, for the adjustment";
    EXPECT_DOUBLE_EQ(grid.GetDataCell(368, 1).toDouble(), 5) << "the stock cost price";
    grid.SetCurrentCell(grid.ColumnOfKind(369), 1);
    grid.CellEdited(369, 1, u"6.5"_qs);
    EXPECT_DOUBLE_EQ(grid.GetDataCell(421, 1).toDouble(), 30);
    doc.state().noteChange();
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    ASSERT_EQ(w->billStatus(), bsPosted) << messages.all().toStdString();
    const int dcode = w->dcode();
    EXPECT_DOUBLE_EQ(quantity(), 20);
    EXPECT_DOUBLE_EQ(value(), 130);
    EXPECT_DOUBLE_EQ(pool(), 130);
    EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM pz_qsd_lead WHERE Origindcode = :p1 AND deled = 0"_qs, {dcode}).toInt(), 0)
        << "its cost waits for the month end";
    // The adjustment moved value, no quantity: the stored row and its move hold none.
    EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM dly WHERE dcode = :p1 AND scid = :p2 AND qty = 0 AND total = 300000"_qs, {dcode, goods})
                  .toInt(),
              1);
    EXPECT_EQ(sqlValue(u"SELECT COALESCE(SUM(Qty), 0) FROM kc_mx WHERE dcode = :p1"_qs, {dcode}).toDouble(), 0);

    TfrmBillParent* loaded = track(OpenBill(dm(), dcode, false, false));
    ASSERT_NE(loaded, nullptr) << messages.all().toStdString();
    EXPECT_EQ(loaded->document().mainGrid().GetDataCell(13, 1), goods);
    EXPECT_DOUBLE_EQ(loaded->document().mainGrid().GetDataCell(368, 1).toDouble(), 5);
    EXPECT_DOUBLE_EQ(loaded->document().mainGrid().GetDataCell(369, 1).toDouble(), 6.5);
    EXPECT_DOUBLE_EQ(loaded->document().mainGrid().GetDataCell(421, 1).toDouble(), 30);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("57-life.pdf"));
    ASSERT_TRUE(loaded->PrintCommand(u'P', pdf)) << messages.all().toStdString();
    const QString number = sqlValue(u"SELECT Number FROM sd_lead WHERE dcode = :p1"_qs, {dcode}).toString().trimmed();
    EXPECT_TRUE(test::pdfText(pdf).contains(number)) << number.toStdString();
    EXPECT_FALSE(loaded->acRed->isEnabled()) << "never reversed in red";
    messages.answers = {forms::mrYes, forms::mrOk};
    EXPECT_FALSE(loaded->DeleteCurrentBill()) << "posted, it stays";
    EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1"_qs, {dcode}).toInt(), 1);
    EXPECT_DOUBLE_EQ(value(), 130);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, BillMenuPrint, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
