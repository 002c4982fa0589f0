// Every bill type of the bill menus printed to PDF from its window against
// a real server on both engines: a new bill opened from its menu item as a
// user opens it, printed through the print layer (its 打印 waits for a
// stored bill), and a posted bill of the type where the account set holds
// one, printed as the user prints it: the file read back by pdftotext holds
// the bill's number.
#include "BillPickThrough.h"
#include "BillSavedWindowFixture.h"
#include "basedata/BaseDataFixture.h"

#include "client/QuietDispatchHost.h"
#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"
#include "controls/billgrid/GeneralWGrid.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillDeliverySettle.h"
#include "modules/bills/TfrmBillParent.h"
#include "print/PrintSample.h"
#include "session/ClientDataSet.h"
#include "session/dispatch/FunctionDispatcher.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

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
    // The goods picked into a row through the row picker (by their code),
    // then the quantity and, when given, the price typed.
    void typeGoodsRow(billgrid::GeneralWGridModel& grid, int row, const QString& id, const QString& qty, const QString& price = {})
    {
        grid.SelectBasicRecord(sqlValue(u"SELECT ACode FROM gtion WHERE dataid = :p1"_qs, {id}).toString(), 1, row);
        ASSERT_EQ(grid.GetDataCell(13, row), id) << messages.all().toStdString();
        grid.SetCurrentCell(grid.ColumnOfKind(311), row);
        grid.CellEdited(311, row, qty);
        if (price.isEmpty())
            return;
        grid.SetCurrentCell(grid.ColumnOfKind(361), row);
        grid.CellEdited(361, row, price);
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
    auto bookStock = [&] {
        return sqlValue(u"SELECT COALESCE(SUM(qty), 0) FROM sckgoods WHERE scid = :p1 AND ccid = :p2"_qs, {goods, store}).toDouble() / 1e8;
    };
    // The warehouse bills (46-49) move the warehouse's own stock, kept
    // apart from the book stock: for them the stock checked is that one.
    bool warehouseBill = false;
    auto stock = [&] {
        if (!warehouseBill)
            return bookStock();
        return sqlValue(u"SELECT COALESCE(SUM(Qty), 0) FROM sw_kc WHERE scid = :p1 AND ccid = :p2"_qs, {goods, store}).toDouble() / 1e8;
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
        // Settlements: the partner's other side moves by the goods settled
        // at price (their total with tax) the other way.
        const char* settledColumn = nullptr;
        // A delivery settlement whose shipment is not ticked: the question
        // before the post allocates it (the shipment, open again after the
        // reversal of the one before, is settled whole by its lines).
        bool allocatedByOffer = false;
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
        // Settlements of shipments and consignment. A shipment and a
        // consignment out to 0000000001 stay posted for the settlements to
        // settle; the delivery settlement ticks the shipment's line in
        // 发货结算明细 from the customer's open shipments. Settled, the
        // goods leave the partner's side at price and move his receivable
        // (payable for goods taken in on consignment).
        {23, u"0000000001"_qs, "F", -4, 1, true, false, false},
        {24, u"0000000001"_qs, "SKTOTAL", 0, 1, true, true, false, "F"},
        {24, u"0000000001"_qs, "SKTOTAL", 0, 1, true, true, false, "F", true},
        {25, u"0000000001"_qs, "W", -4, 1, false, false, false},
        {26, u"0000000001"_qs, "SKTOTAL", 0, 1, true, true, false, "W"},
        {28, u"0000000007"_qs, "FKTOTAL", 0, 1, true, true, false, "T"},
        // The warehouse bills, with the warehouse stock kept apart: its
        // stock moves, the book stock and the partners not, nothing is
        // queued; reversed in red and deleted.
        {46, {}, nullptr, 4, 0, false},
        {47, {}, nullptr, -4, 0, false},
        {48, {}, nullptr, -4, 0, false},
        // The warehouse assembly: the goods go out as a part (main grid),
        // one of another product comes in (second grid).
        {49, {}, nullptr, -4, 0, false},
        // Price adjustments of goods consigned out, taken in on consignment
        // and shipped (to or from 0000000007 before the table): 4 of the
        // goods at a difference of 6, the goods' value on the partner's
        // side moved by the amount, no stock, nothing queued; reversed in
        // red, never deleted.
        {50, u"0000000007"_qs, "W", 0, 1, false, true, false},
        {51, u"0000000007"_qs, "T", 0, 1, false, true, false},
        {52, u"0000000007"_qs, "F", 0, 1, false, true, false},
    };
    auto sideOf = [&](const Case& c) { return c.column ? side(c.column, c.partner) : 0.0; };
    auto settledSideOf = [&](const Case& c) { return c.settledColumn ? side(c.settledColumn, c.partner) : 0.0; };
    QTemporaryDir dir;
    int standingShipment = 0; // the shipment left posted for the delivery settlement
    // The product the warehouse assembly makes.
    const QString product = sqlValue(u"SELECT MIN(dataid) FROM gtion WHERE child = 0 AND hz_pz = 0 AND dataid <> '00000' AND dataid <> :p1"
                                     u" AND dataid NOT IN (SELECT scid FROM dly) AND dataid NOT IN (SELECT scid FROM cddraft)"_qs,
                                     {goods})
                                .toString();
    ASSERT_FALSE(product.isEmpty());
    // What is still open of the shipment for a delivery settlement (0 once settled whole).
    auto shipmentOpen = [&](int shipment) {
        client::ClientDataSet rows(QStringLiteral("cds"));
        EXPECT_GE(dm().OpenProcData(u"sy_GetSendBalance"_qs, {u"@szdcid"_qs, u"@zdy1"_qs, u"@zdy2"_qs}, {u"0000000001"_qs, 4, 0}, rows), 0);
        for (rows.first(); !rows.eof(); rows.next())
            if (rows.fieldByName(u"dcode").asInteger() == shipment)
                return rows.fieldByName(u"BalanceTotal").asFloat();
        return 0.0;
    };
    // The customer's receivable as the partners' table keeps it.
    auto receivableOf = [&](const QString& partner) {
        return RoundTo4Str(sqlValue(u"SELECT SKTOTAL FROM ction WHERE dataid = :p1"_qs, {partner}).toLongLong() / 10000.0);
    };
    auto made = [&] {
        return sqlValue(u"SELECT COALESCE(SUM(Qty), 0) FROM sw_kc WHERE scid = :p1 AND ccid = :p2"_qs, {product, store}).toDouble() / 1e8;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.billstyle);
        messages.shown.clear();
        const QString onClick =
            sqlValue(u"SELECT MIN(ONCLICK) FROM B_fuclb WHERE billstyle = :p1 AND Visible = 1"_qs, {c.billstyle}).toString().trimmed();
        ASSERT_FALSE(onClick.isEmpty()) << "on the menus";
        const bool adjustsValue = c.billstyle >= 50 && c.billstyle <= 52;
        if (c.billstyle >= 46 && c.billstyle <= 49 && !warehouseBill) {
            // The warehouse stock started, with goods in the store to go out.
            const QString started = sqlValue(u"SELECT SubValue FROM SysData WHERE lower(SubName) = 'factstocks'"_qs).toString();
            for (const char* table : {"SysData", "Xb_xtdata_cw"}) {
                const QString set = u"UPDATE %1 SET SubValue = '%2' WHERE lower(SubName) = 'factstocks'"_qs;
                undo.prepend(set.arg(QLatin1StringView(table), started));
                sql(set.arg(QLatin1StringView(table), u"1"_qs));
            }
            ASSERT_GT(postedBill(46, {{goods, 20}}), 0) << messages.all().toStdString();
        }
        warehouseBill = c.billstyle >= 46 && c.billstyle <= 49;
        const double stockBefore = stock(), sideBefore = sideOf(c), settledSideBefore = settledSideOf(c);
        const double bookBefore = bookStock(), madeBefore = made();
        const double madeMove = c.billstyle == 49 ? 1 : 0;
        auto enter = [&](TfrmBillParent* w) {
            BillDocument& doc = w->document();
            if (!c.partner.isEmpty())
                doc.setHeadValue(hfPartner, c.partner);
            doc.setHeadValue(hfWarehouse, store);
            if (c.billstyle == 17 || c.billstyle == 21 || c.billstyle == 48)
                doc.setHeadValue(hfWarehouse2, otherStore);
            if (c.billstyle == 49)
                doc.setHeadValue(hfWarehouse2, store);
            auto& grid = doc.mainGrid();
            typeGoodsRow(grid, 1, goods, u"4"_qs, u"6"_qs);
            if (HasFatalFailure())
                return;
            if (c.billstyle == 49) {
                typeGoodsRow(doc.grid(true), 1, product, u"1"_qs);
                if (HasFatalFailure())
                    return;
            }
            if (c.billstyle == 52) {
                // The delivery price adjustment's grid computes nothing:
                // its amounts are typed as they are (no tax on the change).
                for (const int kind : {385, 396, 387}) {
                    grid.SetCurrentCell(grid.ColumnOfKind(kind), 1);
                    grid.CellEdited(kind, 1, u"24"_qs);
                }
            }
            if (c.billstyle == 24) {
                // The customer picked lists his open shipments; a double
                // click on 金额2 of the one left standing opens its lines,
                // the clerk ticks its line and takes it.
                w->rowFill().afterHeaderPick(hfPartner, c.partner);
                auto& listed = w->OtherGrid->Model();
                int row = 0;
                for (int r = 1; r < listed.RowCount() && row == 0; ++r)
                    if (listed.GetDataCell(97, r).trimmed() == QString::number(standingShipment))
                        row = r;
                ASSERT_GT(row, 0) << "the open shipment is listed";
                EXPECT_EQ(listed.GetDataCell(98, row).trimmed(), u"23"_qs);
                if (c.allocatedByOffer) {
                    messages.answers = {forms::mrYes};
                } else {
                    test::whenModal<TfrmVchSendJie>([](TfrmVchSendJie& d) {
                        d.toggle(1);
                        d.GBitbtn1->click();
                    });
                    bool handled = false;
                    listed.DblClickColEvent(419, row, handled);
                    ASSERT_TRUE(handled);
                    EXPECT_DOUBLE_EQ(StrToMoney(listed.GetDataCell(419, row)), StrToMoney(listed.GetDataCell(418, row)));
                }
                // The customer's receivable before the settlement, and the
                // settlement tax rate its lines keep.
                EXPECT_EQ(w->document().currentReceivable(), receivableOf(c.partner));
                w->edittax->setText(u"13"_qs);
                emit w->edittax->textEdited(w->edittax->text());
            }
            doc.state().noteChange();
            ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
            ASSERT_EQ(w->billStatus(), bsPosted) << messages.all().toStdString();
            if (c.allocatedByOffer) {
                EXPECT_TRUE(messages.contains(u"您还没有将可分配金额分配到单据上,是否自动分配?")) << messages.all().toStdString();
            }
        };

        TfrmBillParent* w = openedFromMenu(onClick);
        ASSERT_NE(w, nullptr) << messages.all().toStdString();
        ASSERT_EQ(w->billstyle(), c.billstyle);
        enter(w);
        if (HasFatalFailure())
            return;
        const int dcode = w->dcode();
        if (c.billstyle == 23 && !c.reversed)
            standingShipment = dcode;
        EXPECT_DOUBLE_EQ(stock(), stockBefore + c.stockMove);
        if (warehouseBill) {
            EXPECT_DOUBLE_EQ(bookStock(), bookBefore) << "the book stock stays";
        }
        EXPECT_DOUBLE_EQ(made(), madeBefore + madeMove);
        const double withTax =
            sqlValue(u"SELECT ABS(SUM(CJ_total)) FROM dly WHERE dcode = :p1 AND scid = :p2"_qs, {dcode, goods}).toDouble() / 1e4;
        if (c.column) {
            EXPECT_GE(withTax, 24) << "4 at 6 and the goods' tax";
        }
        // A price adjustment moves the goods' value by its amount before tax.
        const double moved = adjustsValue
            ? sqlValue(u"SELECT SUM(total) FROM dly WHERE dcode = :p1 AND scid = :p2"_qs, {dcode, goods}).toDouble() / 1e4
            : withTax;
        if (adjustsValue) {
            EXPECT_DOUBLE_EQ(moved, 24) << "4 at a difference of 6";
        }
        EXPECT_NEAR(sideOf(c), sideBefore + c.sideSign * moved, 0.005);
        if (c.settledColumn) {
            EXPECT_NEAR(settledSideOf(c), settledSideBefore - c.sideSign * withTax, 0.005);
        }
        const QStringList posted = queued({dcode});
        if (c.queues) {
            EXPECT_FALSE(posted.isEmpty()) << "its prepared voucher is queued";
        }
        for (const QString& line : posted)
            EXPECT_FALSE(line.startsWith(u' ')) << "a queued line without its account: " << posted.join(u", ").toStdString();
        if (c.billstyle == 24) {
            EXPECT_DOUBLE_EQ(shipmentOpen(standingShipment), 0) << "the shipment's line is settled";
        }
        if (c.settledColumn) {
            // A settlement's voucher on the key accounts: the receivable
            // (24, 26) or the payable (28) by the goods with tax, the output
            // tax of 24 and 26 credited; 24 takes
            // the shipment's cost off the shipped goods (26's cost waits
            // for the month end), 28 puts the goods' amount and the input
            // tax against the payable.
            auto keyNet = [&](int key) {
                return sqlValue(
                           u"SELECT COALESCE(SUM(l.JF_Ttotal - l.DF_Ttotal), 0) FROM pz_qsd l JOIN pz_qsd_lead h ON h.qdcode = l.qdcode "
                           u"WHERE h.Origindcode = :p1 AND h.deled = 0 AND l.acid = (SELECT acid FROM Pz_KMDB WHERE dbxm_no = :p2)"_qs,
                           {dcode, key})
                           .toDouble()
                    / 1e4;
            };
            const double amount =
                sqlValue(u"SELECT ABS(SUM(total)) FROM dly WHERE dcode = :p1 AND scid = :p2"_qs, {dcode, goods}).toDouble() / 1e4;
            if (c.billstyle == 28) {
                EXPECT_NEAR(keyNet(10), -withTax, 0.005);
                EXPECT_NEAR(keyNet(5), amount, 0.005);
                EXPECT_NEAR(keyNet(7), withTax - amount, 0.005);
            } else {
                EXPECT_NEAR(keyNet(9), withTax, 0.005);
                EXPECT_NEAR(keyNet(3), amount - withTax, 0.005) << "the output tax";
                const double shippedCost =
                    sqlValue(u"SELECT ABS(SUM(cbtotal)) FROM dly WHERE dcode = :p1 AND scid = :p2"_qs, {standingShipment, goods}).toDouble()
                    / 1e4;
                EXPECT_NEAR(keyNet(c.billstyle == 24 ? 1 : 4), c.billstyle == 24 ? -shippedCost : 0, 0.005);
                if (c.billstyle == 24) {
                    EXPECT_GT(shippedCost, 0);
                }
            }
        }

        TfrmBillParent* loaded = track(OpenBill(dm(), dcode, false, false));
        ASSERT_NE(loaded, nullptr) << messages.all().toStdString();
        EXPECT_EQ(loaded->document().mainGrid().GetDataCell(13, 1), goods);
        EXPECT_DOUBLE_EQ(loaded->document().mainGrid().GetDataCell(311, 1).toDouble(), 4);
        if (c.billstyle == 24) {
            // Shown again: the rate its lines keep, the customer's receivable now.
            EXPECT_EQ(loaded->edittax->text(), u"13"_qs);
            EXPECT_EQ(loaded->btypear2->text(), receivableOf(c.partner));
        }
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
            EXPECT_DOUBLE_EQ(settledSideOf(c), settledSideBefore);
            EXPECT_DOUBLE_EQ(made(), madeBefore);
            if (c.billstyle == 24) {
                EXPECT_NEAR(shipmentOpen(standingShipment), withTax, 0.005) << "open again";
            }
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
            EXPECT_NEAR(sideOf(c), sideBefore + c.sideSign * moved, 0.005);
            EXPECT_EQ(queued({second}), posted);
        }
        if (!c.deleted)
            continue;
        messages.answers = {forms::mrYes};
        ASSERT_TRUE(toDelete->DeleteCurrentBill()) << messages.all().toStdString();
        EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1"_qs, {second}).toInt(), 0);
        EXPECT_DOUBLE_EQ(stock(), stockBefore);
        EXPECT_DOUBLE_EQ(made(), madeBefore);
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
    // A new price below zero is refused before anything is stored.
    grid.CellEdited(369, 1, u"-1"_qs);
    doc.state().noteChange();
    messages.shown.clear();
    EXPECT_FALSE(w->SaveCurrentBill());
    EXPECT_TRUE(messages.all().contains(u"第1行调后单价为负数，不能过账！"_qs)) << messages.all().toStdString();
    EXPECT_DOUBLE_EQ(value(), 100);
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

    // The clerk may type the adjustment instead, here a lowering: from the
    // cost price now 6.50, 10.00 less over the 20 gives the new price 6.00.
    TfrmBillParent* lower = openedFromMenu(onClick);
    ASSERT_NE(lower, nullptr) << messages.all().toStdString();
    lower->document().setHeadValue(hfWarehouse, store);
    auto& rows = lower->document().mainGrid();
    rows.SelectBasicRecord(goodsCode, 1, 1);
    ASSERT_EQ(rows.GetDataCell(13, 1), goods) << messages.all().toStdString();
    EXPECT_DOUBLE_EQ(rows.GetDataCell(368, 1).toDouble(), 6.5);
    rows.SetCurrentCell(rows.ColumnOfKind(421), 1);
    rows.CellEdited(421, 1, u"-10"_qs);
    EXPECT_DOUBLE_EQ(rows.GetDataCell(369, 1).toDouble(), 6);
    lower->document().state().noteChange();
    ASSERT_TRUE(lower->SaveCurrentBill()) << messages.all().toStdString();
    ASSERT_EQ(lower->billStatus(), bsPosted) << messages.all().toStdString();
    EXPECT_DOUBLE_EQ(quantity(), 20);
    EXPECT_DOUBLE_EQ(value(), 120);
    EXPECT_DOUBLE_EQ(pool(), 120);
}

// The assembly and split bill of the stock menu through its life: 4 of the
// goods bought at 5.00 taken out in the main grid at their cost, 2 of a
// product brought in in the second grid at that cost (10.00 each), both
// through the row picker. Posted, loaded again, printed, reversed in red
// and, entered again, deleted: the store's quantity and value of both
// after each step; under the moving average its cost pair waits for the
// month end (no prepared voucher).
TEST_P(BillMenuPrint, AnAssemblyFromItsMenuMovesItsPartsOutAndItsProductInThroughItsLife)
{
    const QString store = QStringLiteral("0000000003");
    ASSERT_GT(postedBill(34, {{goods, 20}}), 0) << messages.all().toStdString();
    const QString product = sqlValue(u"SELECT MIN(dataid) FROM gtion WHERE child = 0 AND hz_pz = 0 AND dataid <> '00000' AND dataid <> :p1"
                                     u" AND dataid NOT IN (SELECT scid FROM dly) AND dataid NOT IN (SELECT scid FROM qsckgoods)"_qs,
                                     {goods})
                                .toString();
    ASSERT_FALSE(product.isEmpty());
    // Quantity and value of the goods in the store.
    auto stockOf = [&](const QString& id) {
        db::SqlQuery q(*demo->db,
                       u"SELECT COALESCE(SUM(qty), 0), COALESCE(SUM(total), 0) FROM sckgoods WHERE scid = :p1 AND ccid = :p2"_qs);
        q.bind(u"p1"_qs, id);
        q.bind(u"p2"_qs, store);
        q.exec();
        q.next();
        return std::make_pair(q.value(0).toDouble() / 1e8, q.value(1).toDouble() / 1e4);
    };
    auto queued = [&](int dcode) {
        return sqlValue(u"SELECT COUNT(*) FROM pz_qsd_lead WHERE Origindcode = :p1 AND deled = 0"_qs, {dcode}).toInt();
    };
    const std::pair<double, double> before{20, 100}, nothing{0, 0}, partsLeft{16, 80}, made{2, 20};
    ASSERT_EQ(stockOf(goods), before);
    const QString onClick = sqlValue(u"SELECT MIN(ONCLICK) FROM B_fuclb WHERE billstyle = 16 AND Visible = 1"_qs).toString().trimmed();
    ASSERT_FALSE(onClick.isEmpty()) << "on the menus";
    auto enter = [&]() -> TfrmBillParent* {
        TfrmBillParent* w = openedFromMenu(onClick);
        if (!w || w->billstyle() != 16)
            return nullptr;
        BillDocument& doc = w->document();
        doc.setHeadValue(hfWarehouse, store);
        doc.setHeadValue(hfWarehouse2, store);
        typeGoodsRow(doc.mainGrid(), 1, goods, u"4"_qs);
        EXPECT_DOUBLE_EQ(doc.mainGrid().GetDataCell(385, 1).toDouble(), 20) << "the parts at their cost";
        typeGoodsRow(doc.grid(true), 1, product, u"2"_qs, u"10"_qs);
        doc.state().noteChange();
        EXPECT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
        EXPECT_EQ(w->billStatus(), bsPosted) << messages.all().toStdString();
        return w;
    };

    TfrmBillParent* w = enter();
    ASSERT_NE(w, nullptr) << messages.all().toStdString();
    ASSERT_EQ(w->billStatus(), bsPosted);
    const int dcode = w->dcode();
    EXPECT_EQ(stockOf(goods), partsLeft);
    EXPECT_EQ(stockOf(product), made);
    EXPECT_EQ(queued(dcode), 0) << "its cost pair waits for the month end";

    TfrmBillParent* loaded = track(OpenBill(dm(), dcode, false, false));
    ASSERT_NE(loaded, nullptr) << messages.all().toStdString();
    EXPECT_EQ(loaded->document().mainGrid().GetDataCell(13, 1), goods);
    EXPECT_DOUBLE_EQ(loaded->document().mainGrid().GetDataCell(311, 1).toDouble(), 4);
    EXPECT_EQ(loaded->document().grid(true).GetDataCell(13, 1), product);
    EXPECT_DOUBLE_EQ(loaded->document().grid(true).GetDataCell(311, 1).toDouble(), 2);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("16-life.pdf"));
    ASSERT_TRUE(loaded->PrintCommand(u'P', pdf)) << messages.all().toStdString();
    const QString number = sqlValue(u"SELECT Number FROM sd_lead WHERE dcode = :p1"_qs, {dcode}).toString().trimmed();
    EXPECT_TRUE(test::pdfText(pdf).contains(number)) << number.toStdString();

    messages.answers = {forms::mrOk};
    ASSERT_TRUE(loaded->RedReverse()) << messages.all().toStdString();
    const int red = sqlValue(u"SELECT MAX(dcode) FROM sd_lead WHERE billstyle = 16 AND Red_Z = 'T'"_qs).toInt();
    ASSERT_GT(red, dcode);
    EXPECT_EQ(stockOf(goods), before);
    EXPECT_EQ(stockOf(product), nothing);
    EXPECT_EQ(queued(red), 0);

    TfrmBillParent* again = enter();
    ASSERT_NE(again, nullptr) << messages.all().toStdString();
    ASSERT_EQ(again->billStatus(), bsPosted);
    const int second = again->dcode();
    EXPECT_EQ(stockOf(goods), partsLeft);
    EXPECT_EQ(stockOf(product), made);
    messages.answers = {forms::mrYes};
    ASSERT_TRUE(again->DeleteCurrentBill()) << messages.all().toStdString();
    EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1"_qs, {second}).toInt(), 0);
    EXPECT_EQ(stockOf(goods), before);
    EXPECT_EQ(stockOf(product), nothing);
}

// The purchase and sales orders of the menus through their life: 4 of the
// goods at 6.00 ordered from the window (the goods through the row
// picker), stored, loaded again and printed; 1 of them executed by a
// purchase or sale that takes the order through 选单; its delete then
// refused, 终止执行 ends it and it shows so (执行完毕); a second order, not
// executed, is deleted. An order moves no stock, no partner's side and
// queues no voucher: its own figures are its ordered and executed
// quantities; only the executing bill moves the stock.
TEST_P(BillMenuPrint, EachOrderOfTheMenusKeepsItsOrderedAndExecutedQuantitiesThroughItsLife)
{
    const QString store = QStringLiteral("0000000003");
    ASSERT_GT(postedBill(34, {{goods, 20}}), 0) << messages.all().toStdString();
    auto stock = [&] {
        return sqlValue(u"SELECT COALESCE(SUM(qty), 0) FROM sckgoods WHERE scid = :p1 AND ccid = :p2"_qs, {goods, store}).toDouble() / 1e8;
    };
    auto side = [&](const char* column, const QString& partner) {
        return sqlValue(QStringLiteral("SELECT %1 FROM ction WHERE dataid = :p1").arg(QLatin1StringView(column)), {partner}).toDouble()
            / 1e4;
    };
    // The order's ordered and executed quantities, read from its rows.
    auto figures = [&](int order) {
        db::SqlQuery q(*demo->db, u"SELECT COALESCE(SUM(qty), 0), COALESCE(SUM(toqty), 0) FROM cddraftorder WHERE dcode = :p1"_qs);
        q.bind(u"p1"_qs, order);
        q.exec();
        q.next();
        return std::make_pair(q.value(0).toDouble() / 1e8, std::abs(q.value(1).toDouble()) / 1e8);
    };
    auto onClickOf = [&](int billstyle) {
        return sqlValue(u"SELECT MIN(ONCLICK) FROM B_fuclb WHERE billstyle = :p1 AND Visible = 1"_qs, {billstyle}).toString().trimmed();
    };
    struct Case {
        int billstyle;
        QString partner;
        const char* column; // the partner's side an executing bill moves
        int executedBy;     // the bill type that executes it
        double stockMove;   // of that bill, executing 1
    };
    const Case cases[] = {
        {150, u"0000000007"_qs, "FKTOTAL", 34, 1},
        {151, u"0000000001"_qs, "SKTOTAL", 11, -1},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.billstyle);
        messages.shown.clear();
        const QString onClick = onClickOf(c.billstyle);
        ASSERT_FALSE(onClick.isEmpty()) << "on the menus";
        const double stockBefore = stock(), sideBefore = side(c.column, c.partner);
        auto enter = [&]() -> TfrmBillParent* {
            TfrmBillParent* w = openedFromMenu(onClick);
            if (!w || w->billstyle() != c.billstyle)
                return nullptr;
            BillDocument& doc = w->document();
            doc.setHeadValue(hfPartner, c.partner);
            doc.setHeadValue(hfWarehouse, store);
            typeGoodsRow(doc.mainGrid(), 1, goods, u"4"_qs, u"6"_qs);
            doc.state().noteChange();
            EXPECT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
            EXPECT_EQ(w->billStatus(), bsPosted) << messages.all().toStdString();
            return w;
        };
        auto unmoved = [&] {
            EXPECT_DOUBLE_EQ(stock(), stockBefore);
            EXPECT_NEAR(side(c.column, c.partner), sideBefore, 0.005);
        };

        TfrmBillParent* w = enter();
        ASSERT_NE(w, nullptr) << messages.all().toStdString();
        ASSERT_EQ(w->billStatus(), bsPosted);
        const int order = w->dcode();
        EXPECT_EQ(sqlValue(u"SELECT Draft FROM sd_leadorder WHERE dcode = :p1"_qs, {order}).toInt(), 2) << "a stored order";
        EXPECT_EQ(figures(order), std::make_pair(4.0, 0.0));
        unmoved();
        // (Orders are numbered apart from the other bills.)
        EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM pz_qsd_lead WHERE billstyle = :p1"_qs, {c.billstyle}).toInt(), 0);

        TfrmBillParent* loaded = track(OpenBill(dm(), order, true, false));
        ASSERT_NE(loaded, nullptr) << messages.all().toStdString();
        EXPECT_EQ(loaded->document().mainGrid().GetDataCell(13, 1), goods);
        EXPECT_DOUBLE_EQ(loaded->document().mainGrid().GetDataCell(311, 1).toDouble(), 4);
        EXPECT_DOUBLE_EQ(loaded->document().mainGrid().GetDataCell(329, 1).toDouble(), 0) << "nothing executed";
        EXPECT_FALSE(loaded->acRed->isEnabled()) << "an order is never reversed in red";
        const QString pdf = dir.filePath(QStringLiteral("%1-life.pdf").arg(c.billstyle));
        ASSERT_TRUE(loaded->PrintCommand(u'P', pdf)) << messages.all().toStdString();
        const QString number = sqlValue(u"SELECT Number FROM sd_leadorder WHERE dcode = :p1"_qs, {order}).toString().trimmed();
        EXPECT_TRUE(test::pdfText(pdf).contains(number)) << number.toStdString();
        loaded->close();

        // 1 executed by the bill that takes the order through 选单.
        TfrmBillParent* execution = openedFromMenu(onClickOf(c.executedBy));
        ASSERT_NE(execution, nullptr) << messages.all().toStdString();
        execution->document().setHeadValue(hfPartner, c.partner);
        bool taken = false;
        test::pickThrough(*execution, order, taken);
        ASSERT_TRUE(taken) << messages.all().toStdString();
        auto& rows = execution->document().mainGrid();
        EXPECT_DOUBLE_EQ(rows.GetDataCell(311, 1).toDouble(), 4) << "what is open of the order";
        rows.SetCurrentCell(rows.ColumnOfKind(311), 1);
        rows.CellEdited(311, 1, u"1"_qs);
        execution->document().setHeadValue(hfWarehouse, store);
        execution->document().state().noteChange();
        ASSERT_TRUE(execution->SaveCurrentBill()) << messages.all().toStdString();
        ASSERT_EQ(execution->billStatus(), bsPosted) << messages.all().toStdString();
        EXPECT_DOUBLE_EQ(stock(), stockBefore + c.stockMove);
        EXPECT_EQ(figures(order), std::make_pair(4.0, 1.0));
        const double sideExecuted = side(c.column, c.partner);
        EXPECT_GT(std::abs(sideExecuted - sideBefore), 5.9) << "the executing bill moves the partner";

        // What is still open of it, as the next bill that takes it offers.
        auto takerOf = [&] {
            TfrmBillParent* taker = openedFromMenu(onClickOf(c.executedBy));
            if (taker)
                taker->document().setHeadValue(hfPartner, c.partner);
            return taker;
        };
        TfrmBillParent* next = takerOf();
        ASSERT_NE(next, nullptr) << messages.all().toStdString();
        test::pickThrough(*next, order, taken);
        ASSERT_TRUE(taken) << messages.all().toStdString();
        EXPECT_DOUBLE_EQ(next->document().mainGrid().GetDataCell(311, 1).toDouble(), 3) << "what is still open";

        TfrmBillParent* executed = track(OpenBill(dm(), order, true, false));
        ASSERT_NE(executed, nullptr) << messages.all().toStdString();
        EXPECT_DOUBLE_EQ(executed->document().mainGrid().GetDataCell(329, 1).toDouble(), 1) << "executed";
        EXPECT_EQ(executed->billStatus(), bsPosted);
        messages.answers = {forms::mrYes, forms::mrOk};
        EXPECT_FALSE(executed->DeleteCurrentBill()) << "an executed order is not deleted";
        EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM sd_leadorder WHERE dcode = :p1"_qs, {order}).toInt(), 1);
        messages.answers = {forms::mrOk};
        ASSERT_TRUE(executed->ForceCloseOrder()) << messages.all().toStdString();
        EXPECT_EQ(executed->billStatus(), bsOrderDone);
        EXPECT_EQ(sqlValue(u"SELECT USEROVER FROM sd_leadorder WHERE dcode = :p1"_qs, {order}).toInt(), 1);
        executed->close();

        TfrmBillParent* stopped = track(OpenBill(dm(), order, true, false));
        ASSERT_NE(stopped, nullptr) << messages.all().toStdString();
        EXPECT_EQ(stopped->billStatus(), bsOrderDone);
        EXPECT_EQ(stopped->lblMark->text(), u"执行完毕"_qs);
        EXPECT_FALSE(stopped->lblMark->isHidden());
        EXPECT_FALSE(stopped->acForceClose->isEnabled());
        EXPECT_EQ(figures(order), std::make_pair(4.0, 1.0)) << "stopping keeps what was executed";
        EXPECT_DOUBLE_EQ(stock(), stockBefore + c.stockMove);
        stopped->close();
        TfrmBillParent* later = takerOf();
        ASSERT_NE(later, nullptr) << messages.all().toStdString();
        EXPECT_FALSE(test::pickThrough(*later, 0, taken).contains(order)) << "a stopped order is offered no more";

        // An order nobody executed is deleted, and nothing moved.
        TfrmBillParent* other = enter();
        ASSERT_NE(other, nullptr) << messages.all().toStdString();
        ASSERT_EQ(other->billStatus(), bsPosted);
        const int second = other->dcode();
        messages.answers = {forms::mrYes};
        ASSERT_TRUE(other->DeleteCurrentBill()) << messages.all().toStdString();
        EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM sd_leadorder WHERE dcode = :p1"_qs, {second}).toInt(), 0);
        EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM cddraftorder WHERE dcode = :p1"_qs, {second}).toInt(), 0);
        EXPECT_DOUBLE_EQ(stock(), stockBefore + c.stockMove);
        EXPECT_NEAR(side(c.column, c.partner), sideExecuted, 0.005);
    }
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, BillMenuPrint, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
