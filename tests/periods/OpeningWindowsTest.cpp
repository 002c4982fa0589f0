// A fresh account set opened from the opening windows against a real server
// on both engines: opening stock by goods and store, a batch goods with its
// dates, a serial goods with its range of numbers, partner and employee
// openings; the opening refused while the serials do not make up the stock,
// then opened; a purchase and a sale on top costed from the openings; the
// system rebuild keeping the openings leaves exactly them.
#include "basedata/BaseDataFixture.h"
#include "client/ClientFixture.h"
#include "common/grid/ColumnKindCatalogue.h"
#include "common/numeric/Decimal.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "forms/base/TLedraForm.h"
#include "forms/print/FormPrint.h"
#include "forms/print/core/PrintData.h"
#include "modules/periods/OpeningWindows.h"
#include "modules/periods/Openings.h"
#include "server/BillPackets.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <QtCore/QScopeGuard>

#include <algorithm>

using namespace ledra;
using namespace ledra::test;

namespace {

constexpr qint64 kQty = 100000000; // one unit at scale 8
constexpr qint64 kMoney = 10000;   // one yuan at scale 4

const QString kP = QStringLiteral("000010000100001"); // plain
const QString kX = QStringLiteral("000010000100003"); // batches
const QString kY = QStringLiteral("000010000100004"); // serials
constexpr int kIdKind = 78, kQtyKind = 311;           // the grid's "ID号" and "数量"
const QString kW1 = QStringLiteral("0000100001");
const QString kW2 = QStringLiteral("0000100002");
const QString kS1 = QStringLiteral("0000100001");
const QString kC1 = QStringLiteral("0000100002");
const QString kE1 = QStringLiteral("0000100091");

class OpeningWindows : public LoggedInClientTest {
protected:
    void SetUp() override
    {
        LoggedInClientTest::SetUp();
        if (!client)
            return;
        m_engine = db::Engine::create(engineSettings(client->engine, client->server->folder() + QStringLiteral("/databases")));
        connection = m_engine->connect(client->server->accountSet());
        exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, child, wh_mc) VALUES ('00001', '00000', 1, 1, 'All goods'), "
                            "('0000100001', '00001', 2, 3, 'Goods')"));
        for (const auto& [id, kind] : {std::pair{kP, 0}, {kX, 1}, {kY, 2}})
            exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, Name, wh_mc, hz_pz) VALUES (:p1, '0000100001', 3, :p2, :p2, :p3)"),
                 {id, QStringLiteral("G") + id.right(1), kind});
        for (const QString& w : {kW1, kW2})
            exec(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, Name, wh_mc) VALUES (:p1, '00001', 2, :p2, :p2)"),
                 {w, QStringLiteral("W") + w.right(1)});
        exec(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, child, wh_mc) VALUES ('00001', '00000', 1, 2, 'Partners')"));
        for (const QString& p : {kS1, kC1})
            exec(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, Name, wh_mc) VALUES (:p1, '00001', 2, :p2, :p2)"),
                 {p, QStringLiteral("B") + p.right(1)});
        exec(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, aCode, wh_mc) VALUES (:p1, '00001', 2, '91', 'E1')"), {kE1});
        for (int p = 1; p <= 12; ++p) {
            const QDate first(2026, p, 1);
            exec(QStringLiteral("INSERT INTO B_Month_jc (period, StartDate, EndDate, if_jxc, if_cw) VALUES (:p1, :p2, :p3, 0, 0)"),
                 {p, first.toString(Qt::ISODate), first.addMonths(1).addDays(-1).toString(Qt::ISODate)});
        }
        for (const auto& [name, v] : {std::pair{"iniover", "0"},
                                      {"usesamecostmode", "0"},
                                      {"CurrentYear", "2026"},
                                      {"OpenPeriod", "1"},
                                      {"JxcPeriod", "1"},
                                      {"EndState", "out"}})
            value(name, v);
        exec(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 64")); // serials in book stock
        dm().LoadSysOptions();
    }
    // The store chosen in the list's store picker, as the base-data picker
    // answers it (a class of stores with its children).
    void pickStore(periods::TfrmIniGoodsStocks& list, const QString& id, int children = 0)
    {
        forms::setBasePicker([&](const forms::BasePickRequest& request, QList<forms::BasePickedRecord>& picked) {
            EXPECT_EQ(request.basicType, int(btKtype));
            picked = {forms::BasePickedRecord{id, id, id, children, 0, 0}};
            return true;
        });
        bool handled = false;
        list.LblKtype->OnSelectBasic(list.LblKtype, QStringLiteral("BTNCLICK"), handled);
        forms::setBasePicker({});
        EXPECT_TRUE(handled);
    }

    // The grid row of a goods (or class) in the stock list, -1 for none.
    static int gridRow(const controls::TGeneralGrid& grid, const QString& id)
    {
        for (int r = 1; r < grid.Model().RowCount(); ++r)
            if (grid.GetCell(kIdKind, r).trimmed() == id)
                return r;
        return -1;
    }
    static int gridRow(const periods::TfrmIniGoodsStocks& list, const QString& id) { return gridRow(*list.GrdMain, id); }
    // A figure of a list grid's data row (1 the first) by its column kind.
    static double figure(const controls::TGeneralGrid& grid, const char16_t* kind, int row = 1)
    {
        return grid.Model().GetDataCell(grid::KindOfCaption(kind), row).toDouble();
    }
    static int dataRows(const controls::TGeneralGrid& grid) { return grid.Model().DataRowCount(); }

    void exec(const QString& sql, const QVariantList& args = {})
    {
        db::SqlQuery q(*connection, sql);
        for (int i = 0; i < args.size(); ++i)
            q.bind(QStringLiteral("p%1").arg(i + 1), args[i]);
        q.exec();
    }
    qint64 number(const QString& sql, const QVariantList& args = {})
    {
        db::SqlQuery q(*connection, sql);
        for (int i = 0; i < args.size(); ++i)
            q.bind(QStringLiteral("p%1").arg(i + 1), args[i]);
        q.exec();
        return q.next() ? q.value(0).toLongLong() : 0;
    }
    // The rows of a statement as texts, one per row.
    QStringList rows(const QString& sql, int columns)
    {
        db::SqlQuery q(*connection, sql);
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells.append(q.value(c).toString().trimmed());
            out.append(cells.join(u' '));
        }
        return out;
    }
    void value(const char* name, const char* v)
    {
        for (const char* table : {"SysData", "Xb_xtdata_cw"})
            exec(QStringLiteral("DELETE FROM %1 WHERE lower(SubName) = :p1").arg(QLatin1StringView(table)),
                 {QString::fromLatin1(name).toLower()});
        exec(QStringLiteral("INSERT INTO Xb_xtdata_cw (SubName, SubValue) VALUES (:p1, :p2)"),
             {QString::fromLatin1(name), QString::fromLatin1(v)});
    }
    int post(int billstyle, const QString& partner, const QString& goods, double qty, double price, const QString& date)
    {
        const QVariantList lines{rowPacket(billstyle, date, partner, BillLine{goods, qty, price, -1, kW1})};
        return dm()
            .call(u"ProcessBill", {int(pmSave), false, ownerData(headPacket(billstyle, date, partner, kW1), lines), QVariant()})
            .result.toInt();
    }
    // What the openings made of the books: the stock rows (by batch; the
    // moving average keeps no dates on them), the serials in stock and the
    // partners' sides.
    QStringList books()
    {
        QStringList out =
            rows(QStringLiteral("SELECT scid, ccid, KC_SP_BH, KC_SC_RQ, qty, total FROM sckgoods ORDER BY scid, ccid, KC_SP_BH"), 6);
        out += rows(QStringLiteral("SELECT scid, ccid, xlh_no FROM xb_xlhno ORDER BY xlh_no"), 3);
        out += rows(QStringLiteral("SELECT scid, qty, total FROM sckgoods_cb ORDER BY scid"), 3);
        out += rows(QStringLiteral("SELECT dataid, SKTotal00, FkTotal00 FROM ction ORDER BY dataid"), 3);
        return out;
    }

    std::unique_ptr<db::Engine> m_engine;
    std::unique_ptr<db::Connection> connection;
};

} // namespace

TEST_P(OpeningWindows, AFreshAccountSetOpenedFromTheWindows)
{
    using namespace ledra::periods;
    // Opening stock by goods and store: the list hands the leaf to the
    // input dialog, whose arithmetic follows the edits.
    TfrmIniGoodsStocks list(dm(), false);
    EXPECT_EQ(list.logic().store(), "00000") << "all stores at first";
    pickStore(list, QStringLiteral("00001"), 2);
    EXPECT_EQ(list.logic().store(), "00001");
    list.logic().modify(list.logic().rowOf(QStringLiteral("00001")));
    EXPECT_EQ(messages.last(), "请选择一个具体的仓库。") << "a class of stores";
    pickStore(list, kW1);
    EXPECT_EQ(list.logic().store(), kW1);
    EXPECT_FALSE(list.btnReturn->isEnabled()) << "the top of the tree";
    for (const char* level : {"00001", "0000100001"}) {
        const qsizetype row = list.logic().rowOf(QString::fromLatin1(level));
        ASSERT_GE(row, 0) << level << messages.all().toStdString();
        list.GrdMain->SetCurrentRow(gridRow(list, QString::fromLatin1(level)));
        emit list.GrdMain->OnDblClick(); // a class: one level down
    }
    ASSERT_GE(list.logic().rowOf(kP), 0) << messages.all().toStdString();
    EXPECT_TRUE(list.btnReturn->isEnabled());
    QString handed;
    list.logic().openInput = [&](const QString& goods, double, double, double) {
        handed = goods;
        return false;
    };
    list.GrdMain->SetCurrentRow(gridRow(list, kP));
    list.btnModify->click();
    EXPECT_EQ(handed, kP);
    {
        TfrmIniGoodsStocksInput1 input(dm(), kP, kW1, 0, 0, 0);
        input.edtQty->setText(QStringLiteral("10"));
        input.edtPrice->setText(QStringLiteral("5"));
        emit input.edtPrice->editingFinished();
        EXPECT_EQ(input.edtTotal->text(), "50");
        input.btnOK->click();
        EXPECT_EQ(input.result(), QDialog::Accepted) << messages.all().toStdString();
    }
    for (const auto& [goods, qty, amount] : {std::tuple{kX, 5.0, 40.0}, {kY, 2.0, 30.0}}) {
        TfrmIniGoodsStocksInput1 input(dm(), goods, kW1, qty, 0, amount);
        input.btnOK->click();
        EXPECT_EQ(input.result(), QDialog::Accepted) << messages.all().toStdString();
    }
    exec(QStringLiteral("UPDATE gtion SET Unit_pec1 = :p1 WHERE dataid = :p2"), {2 * kQty, kP}); // two units a pack
    list.logic().load();
    list.reload();
    EXPECT_EQ(list.GrdMain->GetCell(kQtyKind, gridRow(list, kP)).toDouble(), 10.0);
    EXPECT_EQ(list.GrdMain->GetCell(grid::KindOfCaption(u"字符串4"), gridRow(list, kP)).toDouble(), 5.0)
        << "the computed packs follow the rows";
    // The print menu prints the list under the window's caption, its grid
    // as the body (the three goods and the totals row).
    ASSERT_NE(list.btnPrint->menu(), nullptr);
    QStringList entries;
    for (const QAction* a : list.btnPrint->menu()->actions())
        entries << a->text();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("打   印"), QStringLiteral("打印预览"), QStringLiteral("模板编辑")}));
    EXPECT_FALSE(list.btnHelp->isHidden());
    // An MDI list window: its commands sit on its tool bar.
    for (const QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{list.btnModify, list.btnReturn, list.btnPrint, list.btnHelp, list.btnExit})
        EXPECT_TRUE(list.ToolBar->isAncestorOf(b)) << b->objectName().toStdString();
    // The menu's entries open the stock list, its weighted-average twin, the
    // partners' and the employees' lists in the MDI area without waiting for
    // them to close.
    {
        QList<QWidget*> hosted;
        forms::setMdiHost([&](QWidget* w) { hosted.append(w); });
        const auto unhost = qScopeGuard([] { forms::setMdiHost({}); });
        ShowOpeningStock(dm());
        ShowOpeningStockAvg(dm());
        ShowARAPOpening(dm(), u'C');
        ShowARAPOpening(dm(), u'S');
        ShowEmployeeARAPOpening(dm(), u'R');
        QStringList names;
        for (const QWidget* w : hosted)
            names << w->objectName() + u' ' + w->windowTitle();
        EXPECT_EQ(names,
                  (QStringList{list.objectName() + u' ' + list.windowTitle(), QStringLiteral("frmIniGoodsStocksAvg 期初建账-库存商品"),
                               QStringLiteral("frmARAPIni ") + PartnerOpeningList(dm(), u'C').caption(),
                               QStringLiteral("frmARAPIni ") + PartnerOpeningList(dm(), u'S').caption(),
                               QStringLiteral("frmIniEARAP 职员期初应收 ")}));
        for (QWidget* w : hosted) {
            EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
            delete w;
        }
    }
    ASSERT_TRUE(forms::FillPrintHead(list, true)) << messages.all().toStdString();
    EXPECT_EQ(forms::PrintBodyData().rowCount(), 4);

    // The batch goods by its batches with their dates, each line entered in
    // "批号期初数据录入": a quantity of -1 and a batch of blanks are refused
    // first, the dialog staying open.
    {
        TfrmIniGoodsStocksLines batches(dm(), kX, kW1, 5, false, 0);
        QStringList refusals;
        for (const auto& [batch, date, qty] : {std::tuple{"B1", "2026-06-30", "3"}, {"B2", "2026-09-30", "2"}}) {
            test::whenModal<TfrmIniGoodsStocksInput2>([&, batch = batch, date = date, qty = qty](TfrmIniGoodsStocksInput2& d) {
                EXPECT_EQ(d.windowTitle(), "批号期初数据录入");
                EXPECT_TRUE(d.lbePH->text().isEmpty());
                if (refusals.isEmpty()) {
                    for (const auto& [badQty, badBatch] : {std::pair{"-1", "B1"}, {"3", "   "}}) {
                        d.lbeQty->setText(QString::fromLatin1(badQty));
                        d.lbePH->setText(QString::fromLatin1(badBatch));
                        EXPECT_FALSE(d.btnOKClick());
                        refusals.append(messages.last());
                    }
                }
                d.lbePH->setText(QString::fromLatin1(batch));
                d.lbeSCRQ->setText(QString::fromLatin1(date));
                d.lbeQty->setText(QString::fromLatin1(qty));
                d.btnOK->click();
            });
            batches.btnAdd->click();
        }
        EXPECT_EQ(refusals, (QStringList{QStringLiteral("数量不能小于等于零。"), QStringLiteral("批号不能不空。")}));
        ASSERT_EQ(batches.grdMain->rowCount(), 2) << messages.all().toStdString();
        EXPECT_EQ(batches.grdMain->item(0, 3)->text(), "2026-06-30") << "each batch with its date";
        EXPECT_TRUE(batches.logic().mayClose()) << "the batches make up the quantity";
        // 修改 shows the line as it is; its new date is stored at once.
        int b2 = -1;
        for (int r = 0; r < batches.grdMain->rowCount(); ++r)
            if (batches.grdMain->item(r, 2) && batches.grdMain->item(r, 2)->text().trimmed() == u"B2")
                b2 = r;
        ASSERT_GE(b2, 0);
        batches.grdMain->setCurrentCell(b2, 1);
        QStringList shown;
        test::whenModal<TfrmIniGoodsStocksInput2>([&](TfrmIniGoodsStocksInput2& d) {
            shown = {d.lbeQty->text(), d.lbePH->text(), d.lbeSCRQ->text()};
            d.lbeSCRQ->setText(QStringLiteral("2026-10-31"));
            d.btnOK->click();
        });
        batches.btnModify->click();
        EXPECT_EQ(shown, (QStringList{QStringLiteral("2"), QStringLiteral("B2"), QStringLiteral("2026-09-30")}));
        ASSERT_EQ(batches.grdMain->rowCount(), 2) << messages.all().toStdString();
        QStringList dates;
        for (int r = 0; r < 2; ++r)
            dates.append(batches.grdMain->item(r, 2)->text().trimmed() + u' ' + batches.grdMain->item(r, 3)->text().trimmed());
        dates.sort();
        EXPECT_EQ(dates, (QStringList{QStringLiteral("B1 2026-06-30"), QStringLiteral("B2 2026-10-31")}));
    }
    // The serial goods by a range of numbers, one short of its stock first.
    TfrmIniGoodsStocksLines serials(dm(), kY, kW1, 2, true, 0);
    serials.lbeHead->setText(QStringLiteral("SN"));
    serials.seStep->setValue(4);
    serials.lbeBegin->setText(QStringLiteral("7"));
    serials.lbeEnd->setText(QStringLiteral("7"));
    serials.btnAdd->click();
    ASSERT_EQ(serials.grdMain->rowCount(), 1) << messages.all().toStdString();
    EXPECT_EQ(serials.grdMain->item(0, 2)->text(), "SN0007");
    // A serial is changed in its cell (the list is filled again after the edit).
    for (const char* serial : {"SN0070", "SN0007"}) {
        serials.grdMain->item(0, 2)->setText(QString::fromLatin1(serial));
        QCoreApplication::processEvents();
        EXPECT_EQ(serials.grdMain->item(0, 2)->text(), QString::fromLatin1(serial)) << messages.all().toStdString();
        EXPECT_EQ(serials.logic().rows().value(0, serials.logic().rows().fieldIndex(QStringLiteral("xlh_no"))).toString(),
                  QString::fromLatin1(serial));
    }

    // Partner and employee openings.
    {
        TfrmARAPIni receivables(dm(), u'C');
        receivables.logic().askAmounts = [](const QString&, PartnerOpeningList::Amounts& a) {
            a.opening = 200;
            return true;
        };
        ASSERT_GE(receivables.logic().rowOf(QStringLiteral("00001")), 0);
        receivables.Main_GenGrid->SetCurrentRow(gridRow(*receivables.Main_GenGrid, QStringLiteral("00001")));
        emit receivables.Main_GenGrid->OnDblClick();
        ASSERT_GE(receivables.logic().rowOf(kC1), 0);
        receivables.Main_GenGrid->SetCurrentRow(gridRow(*receivables.Main_GenGrid, kC1));
        receivables.btnModify->click();
        const int c1 = gridRow(*receivables.Main_GenGrid, kC1);
        EXPECT_EQ(receivables.Main_GenGrid->GetCell(grid::KindOfCaption(u"金额1"), c1).toDouble(), 200.0);
        EXPECT_EQ(receivables.Main_GenGrid->GetCell(grid::KindOfCaption(u"金额5"), c1).toDouble(), 200.0) << "综合应收合计";
        // A partner double-clicked asks its amounts, the window not shown yet.
        int asked = 0;
        receivables.logic().askAmounts = [&](const QString&, PartnerOpeningList::Amounts&) {
            ++asked;
            return false;
        };
        receivables.Main_GenGrid->SetCurrentRow(c1);
        emit receivables.Main_GenGrid->OnDblClick();
        EXPECT_EQ(asked, 1);
        // An MDI list window: its commands sit on its tool bar.
        for (const QAbstractButton* b :
             std::initializer_list<QAbstractButton*>{receivables.btnModify, receivables.btnReturn, receivables.btnPrint,
                                                     receivables.btnHelp, receivables.btnExit})
            EXPECT_TRUE(receivables.ToolBar->isAncestorOf(b)) << b->objectName().toStdString();
        // The print menu prints the list, the help button opens its topic.
        ASSERT_NE(receivables.btnPrint->menu(), nullptr);
        EXPECT_EQ(receivables.btnPrint->menu()->actions().size(), 3);
        EXPECT_FALSE(receivables.btnHelp->isHidden());
        ASSERT_TRUE(forms::FillPrintHead(receivables, true)) << messages.all().toStdString();
        EXPECT_EQ(forms::PrintBodyData().rowCount(), dataRows(*receivables.Main_GenGrid) + 1) << "the partners and the totals row";
        EXPECT_TRUE(receivables.btnReturn->isEnabled());
        receivables.btnReturn->click();
        EXPECT_GE(receivables.logic().rowOf(QStringLiteral("00001")), 0) << "back at the top";
        EXPECT_FALSE(receivables.btnReturn->isEnabled());
        PartnerOpeningList payables(dm(), u'S');
        EXPECT_TRUE(payables.save(kS1, {80, 0, 0}));
    }
    {
        TfrmIniEARAP allocation(dm(), u'R', 1, kE1);
        allocation.pick = [](QChar letter) { return letter == u'C' ? kC1 : QString(); };
        allocation.askAmount = [](const QString&) { return std::optional<QString>(QStringLiteral("12345678901")); };
        allocation.btnAdd->click();
        EXPECT_EQ(messages.last(), "请录入正确的金额。") << "eleven characters";
        allocation.askAmount = [](const QString&) { return std::optional<QString>(QStringLiteral("120")); };
        allocation.btnAdd->click();
        ASSERT_EQ(dataRows(*allocation.GrdMain), 1) << messages.all().toStdString();
        EXPECT_EQ(figure(*allocation.GrdMain, u"金额1"), 120.0);
        EXPECT_EQ(figure(*allocation.GrdMain, u"金额3"), 200.0) << "the partner's own opening beside it";
        EXPECT_EQ(allocation.findChild<QAbstractButton*>(QStringLiteral("btnHelp")), nullptr) << "the list's only";
        EXPECT_FALSE(allocation.btnPrint->isHidden());
        TfrmIniEARAP comparison(dm(), u'R', 2);
        ASSERT_EQ(dataRows(*comparison.GrdMain), 1);
        EXPECT_EQ(figure(*comparison.GrdMain, u"金额3"), 80.0) << "200 less the 120 the employee holds";
    }

    // The opening, refused while the serials do not make up the stock.
    TfrmIniO opening(dm(), 1);
    messages.shown.clear();
    opening.btnIni->click();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.last(), "商品[G4]在仓库[W1]的序列号少于期初库存数量，请返回期初修改。");
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("iniover")).trimmed(), "0");
    serials.lbeBegin->setText(QStringLiteral("8"));
    serials.lbeEnd->setText(QStringLiteral("8"));
    serials.btnAdd->click();
    EXPECT_EQ(serials.grdMain->rowCount(), 2);
    // OK on the period, Ignore on the stock, receivables and payables
    // against their empty accounts.
    messages.shown.clear();
    messages.answers = {forms::mrOk, forms::mrIgnore, forms::mrIgnore, forms::mrIgnore};
    opening.btnIni->click();
    EXPECT_EQ(opening.result(), QDialog::Accepted) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), "系统期初建账已经结束，可以开始过账了!") << messages.all().toStdString();
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("iniover")).trimmed(), "1");
    const QStringList opened = books();
    EXPECT_TRUE(opened.contains(QStringLiteral("%1 %2 B1  %3 %4").arg(kX, kW1).arg(3 * kQty).arg(24 * kMoney)))
        << opened.join(u'\n').toStdString();
    EXPECT_TRUE(opened.contains(QStringLiteral("%1 %2 SN0008").arg(kY, kW1))) << opened.join(u'\n').toStdString();

    // Once opened the windows change nothing.
    TfrmIniGoodsStocksInput1 closed(dm(), kP, kW1, 10, 5, 50);
    EXPECT_FALSE(closed.btnOK->isVisibleTo(&closed));
    OpeningBatchLine viewed;
    viewed.mode = u'M';
    viewed.goods = kX;
    viewed.store = kW1;
    viewed.batch = QStringLiteral("B1");
    viewed.qty = 3;
    TfrmIniGoodsStocksInput2 batchLine(dm(), viewed);
    EXPECT_FALSE(batchLine.btnOK->isVisibleTo(&batchLine)) << "a batch line is viewed only";
    EXPECT_EQ(batchLine.lbeQty->text(), "3");
    list.btnModify->click();
    EXPECT_EQ(messages.last(), "已经开账，不能修改期初库存数量。");

    // A purchase and a sale on top: the sale costs at the average the
    // opening 10 @ 5.00 and the purchase 10 @ 7.00 make.
    ASSERT_GT(post(34, kS1, kP, 10, 7, QStringLiteral("2026-01-10")), 0);
    const int sale = post(11, kC1, kP, 5, 10, QStringLiteral("2026-01-11"));
    ASSERT_GT(sale, 0);
    EXPECT_EQ(number(QStringLiteral("SELECT cbtotal FROM dly WHERE dcode = :p1 AND scid = :p2"), {sale, kP}), -30 * kMoney);
    EXPECT_EQ(number(QStringLiteral("SELECT total FROM sckgoods_cb WHERE scid = :p1"), {kP}), 90 * kMoney);

    // The rebuild keeping the openings: first the question, then exactly
    // the books the opening made.
    TfrmSystemReBuild rebuild(dm());
    const QVariantList defaults{QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("-1"),        QStringLiteral("-1"),
                                QStringLiteral("0"),  QStringLiteral("0"),  dm().login().LoginOperatorId};
    EXPECT_EQ(rebuild.logic().parameterValues(rebuild.choices()), defaults);
    messages.answers = {forms::mrCancel};
    rebuild.btnOK->click();
    EXPECT_NE(rebuild.result(), QDialog::Accepted);
    EXPECT_GT(number(QStringLiteral("SELECT COUNT(*) FROM sd_lead")), 0) << "cancelled: nothing ran";
    messages.answers = {forms::mrOk};
    rebuild.btnOK->click();
    EXPECT_EQ(rebuild.result(), QDialog::Accepted);
    EXPECT_EQ(messages.last(), "系统重建已正确完成, 确认退出!") << messages.all().toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM sd_lead")), 0);
    EXPECT_EQ(books(), opened);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Ysyf_ZY")), 1) << "the employee's opening kept";
}

// The opening's refusals and questions before "xt_kzbegin": zero costs
// under another cost method, a difference the user cancels (with and
// without the right to the finance openings), the way back.
TEST_P(OpeningWindows, TheOpeningsChecksStopItWithTheirTexts)
{
    using namespace ledra::periods;
    exec(QStringLiteral("UPDATE Xb_syscon SET Stats = 0 WHERE conid = 64"));
    dm().LoadSysOptions();
    exec(QStringLiteral("INSERT INTO qsckgoods (scid, ccid, Qty, Price, Total) VALUES (:p1, :p2, :p3, 0, 0)"), {kP, kW1, 4 * kQty});
    value("usesamecostmode", "1");
    AccountSetOpening opening(dm(), 1);
    messages.answers = {forms::mrOk};
    EXPECT_FALSE(opening.start());
    EXPECT_EQ(messages.last(), " 期初库存商品有商品成本为0，不能开账！");
    value("usesamecostmode", "0");
    // Under the moving average a cost of 0 passes; the partner's opening
    // differs from its account: Cancel opens the finance openings.
    exec(QStringLiteral("UPDATE ction SET SKTotal00 = :p1 WHERE dataid = :p2"), {100 * kMoney, kC1});
    int finance = 0;
    opening.openFinanceOpening = [&] { ++finance; };
    messages.answers = {forms::mrOk, forms::mrCancel};
    EXPECT_FALSE(opening.start());
    EXPECT_EQ(finance, 1);
    EXPECT_TRUE(messages.contains(u" 期初应收账款业务与账务不等，你要开账吗？")) << messages.all().toStdString();
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("iniover")).trimmed(), "0");
    messages.answers = {forms::mrOk, forms::mrIgnore};
    EXPECT_TRUE(opening.start()) << messages.all().toStdString();
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("iniover")).trimmed(), "1");
    messages.shown.clear();
    EXPECT_FALSE(opening.start()) << "a second time";
    EXPECT_EQ(messages.last(), dm().GetServerMessage(2162));
    // The warehouse start on the opened books, a second time refused, and back.
    AccountSetOpening started(dm(), 2);
    EXPECT_TRUE(started.start()) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), "系统开始使用仓库库存！");
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("factstocks")).trimmed(), "1");
    EXPECT_FALSE(started.start());
    EXPECT_EQ(messages.last(), dm().GetServerMessage(2164));
    EXPECT_TRUE(started.back());
    EXPECT_EQ(messages.last(), "仓库库存回到期初状态，可以继续修改期初！");
    EXPECT_FALSE(started.back());
    EXPECT_EQ(messages.last(), dm().GetServerMessage(2165));
    // Back to the opening state (no bills yet): the dialog stays open.
    EXPECT_FALSE(opening.back());
    EXPECT_EQ(messages.last(), "系统恢复到期初状态，可以继续修改期初！");
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("iniover")).trimmed(), "0");
    // The warehouse start needs the opened books.
    AccountSetOpening warehouse(dm(), 2);
    EXPECT_FALSE(warehouse.start());
    EXPECT_EQ(messages.last(), "请先在[初始设置]-[启用账套]中启用账套，否则无法做仓库库存方面的单据。");
}

// The serial range entry's numbers and refusals.
TEST_P(OpeningWindows, TheSerialRangeMakesItsNumbers)
{
    using ledra::periods::SerialRange;
    const struct {
        SerialRange range;
        QStringList numbers;
        const char* refusal;
    } cases[] = {
        {{QStringLiteral("SN"), 4, 7, 12},
         {QStringLiteral("SN0007"), QStringLiteral("SN0008"), QStringLiteral("SN0009"), QStringLiteral("SN0010"), QStringLiteral("SN0011"),
          QStringLiteral("SN0012")},
         ""},
        {{QStringLiteral("SN"), 4, 12, 7}, {}, "序列号数字位的止数比起数小。"},
        {{QString(16, u'A'), 4, 1, 1}, {QString(16, u'A') + QStringLiteral("0001")}, ""},
        {{QString(17, u'A'), 4, 1, 1}, {}, "序列号位数超长,总长度不要超过20位。"},
        {{QStringLiteral("S"), 6, 1, 10002}, {}, "请不要录入过多的序列号。"},
    };
    for (const auto& c : cases) {
        messages.shown.clear();
        const QStringList numbers = c.range.generate();
        EXPECT_EQ(numbers.size() <= 6 ? numbers : numbers.mid(0, 0), c.numbers) << c.range.prefix.toStdString();
        EXPECT_EQ(messages.last(), QString::fromUtf8(c.refusal));
    }
    const SerialRange most{QStringLiteral("S"), 1, 1, 10001};
    EXPECT_EQ(most.generate().size(), 10001) << "10001 numbers are accepted";
    EXPECT_EQ(SerialRange::formatted(1234, 2), "34");
    // Leaving a number edit that holds more than the digit count keeps the first ones.
    EXPECT_EQ(SerialRange::leftNumber(QStringLiteral("1234"), 2), "12");
    EXPECT_EQ(SerialRange::leftNumber(QStringLiteral("7"), 4), "0007");
    EXPECT_EQ(SerialRange::leftNumber(QStringLiteral("x"), 3), "000");
}

INSTANTIATE_TEST_SUITE_P(Engines, OpeningWindows, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

// The weighted-average twin's dialog: one amount over the stores, sent with
// every row up to the first with stock; and the planned-cost difference
// dialog reached from its command with all stores chosen.
TEST_P(OpeningWindows, TheAverageAndThePlannedCostDialogs)
{
    using namespace ledra::periods;
    {
        TfrmIniGoodsStocksInputAvg avg(dm(), kP, 0, 0);
        ASSERT_TRUE(avg.loaded()) << messages.all().toStdString();
        const int w1 = int(std::find_if(avg.logic().stores.cbegin(), avg.logic().stores.cend(), [](const auto& s) { return s.id == kW1; })
                           - avg.logic().stores.cbegin());
        ASSERT_LT(w1 + 1, avg.MainGrid->rowCount());
        avg.MainGrid->item(w1 + 1, 2)->setText(QStringLiteral("4"));
        EXPECT_EQ(avg.lblQty->text(), "4");
        avg.edtTotal->setText(QStringLiteral("0"));
        avg.btnOK->click();
        EXPECT_EQ(messages.last(), "成本金额不能小于或等于0。");
        avg.edtTotal->setText(QStringLiteral("20"));
        EXPECT_EQ(avg.lblPrice->text(), "5");
        avg.btnOK->click();
        EXPECT_EQ(messages.last(), "数据保存成功！");
        EXPECT_EQ(rows(QStringLiteral("SELECT ccid, Qty, Total FROM qsckgoods WHERE scid = '%1'").arg(kP), 3),
                  (QStringList{QStringLiteral("%1 %2 %3").arg(avg.logic().stores.at(w1 + 1).id).arg(4 * kQty).arg(20 * kMoney)}))
            << "the amount goes with the first row with stock; rows before it have no quantity to keep it";
    }
    value("usesamecostmode", "4");
    exec(QStringLiteral("UPDATE gtion SET cbsf = 4 WHERE dataid = :p1"), {kP});
    exec(QStringLiteral("DELETE FROM qsckgoods"));
    exec(QStringLiteral("INSERT INTO qsckgoods (scid, ccid, Qty, Price, Total) VALUES (:p1, :p2, :p3, :p4, :p5)"),
         {kP, kW1, 10 * kQty, 5 * kQty, 50 * kMoney});
    TfrmIniGoodsStocks list(dm(), false);
    // The tool bar lays its buttons out once shown: the window hides none.
    EXPECT_FALSE(list.btnCe->isHidden()) << "planned cost";
    for (const char* level : {"00001", "0000100001"})
        list.logic().drillDown(list.logic().rowOf(QString::fromLatin1(level)));
    const qsizetype row = list.logic().rowOf(kP);
    ASSERT_GE(row, 0);
    list.logic().setStore(kW1);
    list.logic().difference(row);
    EXPECT_EQ(messages.last(), "请选择全部仓库才能处理差异金额。");
    list.logic().setStore(QStringLiteral("00000"));
    int opened = 0;
    list.logic().openDifference = [&](const QString& goods) {
        ++opened;
        TfrmIniGoodsStocksInputJHCB d(dm(), goods);
        EXPECT_TRUE(d.loaded()) << messages.all().toStdString();
        EXPECT_EQ(d.lblQty->text(), "10");
        EXPECT_EQ(d.lblCost->text(), "50");
        d.edtPrice->setText(QStringLiteral("4.5"));
        EXPECT_EQ(d.lblAmount->text(), "45");
        EXPECT_EQ(d.lblDifference->text(), "5");
        d.btnOK->click();
        return d.result() == QDialog::Accepted;
    };
    list.logic().difference(list.logic().rowOf(kP));
    EXPECT_EQ(opened, 1);
    // An opening outsourcing material issue of the goods keeps its opening as it is.
    exec(QStringLiteral("INSERT INTO cddraft (dcode, billstyle, scid) VALUES (1, 171, :p1)"), {kP});
    list.logic().setStore(kW1);
    // A goods with a cost mode keeps its opening by batches with their own
    // costs: the stock tracking's batch detail window opens, open to changes.
    QList<std::pair<QString, QVariantList>> routines;
    client::setAreaRoutineRunner([&](const QString& routine, const QVariantList& args, const QString&) {
        routines.append({routine, args});
        return QVariant(true);
    });
    const auto reset = qScopeGuard([] { client::setAreaRoutineRunner({}); });
    list.logic().modify(list.logic().rowOf(kP));
    EXPECT_EQ(messages.last(), "该货品已经产生[期初委外加工领料单]业务，不能修改。");
    EXPECT_TRUE(routines.isEmpty());
    exec(QStringLiteral("DELETE FROM cddraft"));
    list.logic().modify(list.logic().rowOf(kP));
    ASSERT_EQ(routines.size(), 1);
    EXPECT_EQ(routines.first().first, "ShowJobNumberDetail");
    EXPECT_EQ(routines.first().second, (QVariantList{kW1, kP, QString()})) << "the store, the goods, not read-only";
    list.reload(); // the level the logic walked to
    list.GrdMain->SetCurrentRow(gridRow(list, kP));
    list.btnSPFB->click();
    ASSERT_EQ(routines.size(), 2);
    EXPECT_EQ(routines.last().first, "ShowGoodsDistribution");
    EXPECT_EQ(routines.last().second, (QVariantList{kP, QStringLiteral("00000"), QStringLiteral("0")}));
    list.logic().setStore(QStringLiteral("00000"));
    const qsizetype after = list.logic().rowOf(kP);
    EXPECT_EQ(list.logic().cell(after, "JHPrice").value<Decimal>().toDouble(), 4.5) << messages.all().toStdString();
    EXPECT_EQ(list.logic().cell(after, "CBCY").value<Decimal>().toDouble(), 5.0);
}

// The employee list: an employee holding both sides keeps its payables when
// it leaves the receivables list; once the books are opened the list and
// the allocation refuse every change, the allocation still shows.
TEST_P(OpeningWindows, TheEmployeeListKeepsTheOtherSide)
{
    using namespace ledra::periods;
    for (const auto& [mode, partner, amount] : {std::tuple{u'R', kC1, "120"}, {u'P', kS1, "50"}}) {
        TfrmIniEARAP allocation(dm(), mode, 1, kE1);
        allocation.pick = [partner = partner](QChar) { return partner; };
        allocation.askAmount = [amount = amount](const QString&) { return std::optional<QString>(QString::fromLatin1(amount)); };
        allocation.btnAdd->click();
        EXPECT_EQ(dataRows(*allocation.GrdMain), 1) << messages.all().toStdString();
    }
    TfrmIniEARAPList receivables(dm(), u'R');
    ASSERT_EQ(dataRows(*receivables.GrdMain), 1);
    EXPECT_EQ(figure(*receivables.GrdMain, u"应收金额"), 120.0);
    // An MDI list window: its commands sit on its tool bar; "修改" opens the
    // employee's allocation.
    for (const QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{receivables.btnAdd, receivables.btnModify, receivables.btnDelete, receivables.btnExam,
                                                 receivables.btnPrint, receivables.btnHelp, receivables.btnExit})
        EXPECT_TRUE(receivables.ToolBar->isAncestorOf(b)) << b->objectName().toStdString();
    EXPECT_FALSE(receivables.btnHelp->isHidden());
    QStringList allocated;
    receivables.logic().openAllocation = [&](const QString& e) { allocated << e; };
    receivables.GrdMain->SetCurrentRow(gridRow(*receivables.GrdMain, kE1));
    receivables.btnModify->click();
    EXPECT_EQ(allocated, QStringList{kE1});
    receivables.pick = [](QChar) { return kE1; };
    receivables.btnAdd->click();
    EXPECT_EQ(messages.last(), "已经存在该职员信息。");
    messages.answers = {forms::mrOk};
    receivables.btnDelete->click();
    EXPECT_EQ(dataRows(*receivables.GrdMain), 0);
    TfrmIniEARAPList payables(dm(), u'P');
    ASSERT_EQ(dataRows(*payables.GrdMain), 1);
    EXPECT_EQ(figure(*payables.GrdMain, u"应付金额"), 50.0);

    value("iniover", "1");
    payables.btnAdd->click();
    EXPECT_EQ(messages.last(), "系统已经开账,不能新增数据。");
    payables.btnDelete->click();
    EXPECT_EQ(messages.last(), "系统已经开账,不能删除。");
    TfrmIniEARAP allocation(dm(), u'P', 1, kE1);
    ASSERT_EQ(dataRows(*allocation.GrdMain), 1) << "still shown";
    allocation.askAmount = [](const QString&) { return std::optional<QString>(QStringLiteral("60")); };
    allocation.btnModify->click();
    EXPECT_EQ(messages.last(), "系统已经开账,不能修改数据。");
    EXPECT_EQ(number(QStringLiteral("SELECT EfkTotal00 FROM Ysyf_ZY WHERE zcid = :p1"), {kE1}), 50 * kMoney);
}
