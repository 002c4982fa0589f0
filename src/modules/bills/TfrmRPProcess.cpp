/*
 * Shows how a bill was settled: a query window lists the settling bills, and a head block above
 * them sums up the bill itself. processDescription tells the base window which procedure, preset
 * and columns to use. AfterQuery fills the head once the rows are there, because the settled
 * amount is the total of a grid column. The billstyle given at construction picks the wording, the
 * sign of the amount and whether a right is needed to see it.
 */
#include "modules/bills/TfrmRPProcess.h"

#include "common/format/NumberFormat.h"
#include "common/misc/BasicTypes.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/core/FrameworkServices.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace ledra::bills {

namespace {

// Chooses between payment and receipt throughout; every type other than 6 and 34 counts as a
// receipt.
bool paying(int billstyle)
{
    return billstyle == 6 || billstyle == 34;
}

forms::QueryDescription processDescription(int dcode, int billstyle)
{
    const bool pay = paying(billstyle);
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmRPProcess");
    d.functionCaption = receiptProcessCaption(billstyle);
    d.title = receiptProcessCaption(billstyle);
    d.procedure = QStringLiteral("Suc_HQ_RPProcess");
    // The bill id travels as a preset condition, so the query is tied to this one bill.
    d.presets = {{btVchCode, dcode}};
    // Each entry binds a grid field to a result column. 单内编, 单据类型 and the two 红冲 fields are bound
    // without appearing among the shown columns.
    d.columns.bindings = {QStringLiteral("日期;date"),          QStringLiteral("单据编号;number"), QStringLiteral("摘要;ZY"),
                          QStringLiteral("金额;DJJE"),          QStringLiteral("单内编;dCode"),    QStringLiteral("金额1;total"),
                          QStringLiteral("单据类型;billstyle"), QStringLiteral("红冲;RED_Z"),      QStringLiteral("红冲旧行;RED_ndx")};
    // Fills the %1 in the captions: the date column reads 付款日期 for type 34 and 收款日期 for type 11.
    const QString what = pay ? QStringLiteral("付款") : QStringLiteral("收款");
    d.columns.shown = {QStringLiteral("行号;FIX"),
                       QStringLiteral("日期;%1日期").arg(what),
                       QStringLiteral("单据编号;%1单号").arg(what),
                       QStringLiteral("摘要;%1摘要").arg(what),
                       QStringLiteral("金额;总金额"),
                       QStringLiteral("金额1;本次%1").arg(what)};
    // A purchase's payments show their total only with the cost right.
    if (pay)
        d.columns.costKinds = {385};
    d.columns.totals = true;
    return d;
}

} // namespace

// Callers need to ask this before opening the window, since neither the constructor nor
// OpenRPProcess tests the type.
bool hasReceiptProcess(int billstyle)
{
    return billstyle == 6 || billstyle == 11 || billstyle == 34 || billstyle == 45;
}

QString receiptProcessCaption(int billstyle)
{
    return paying(billstyle) ? QStringLiteral("付款过程") : QStringLiteral("收款过程");
}

// The description is built from the arguments because the base is constructed before m_dcode and
// m_billstyle are set.
TfrmRPProcess::TfrmRPProcess(client::TdmClient& dm, int dcode, int billstyle, QWidget* parent)
    : TfrmQueryWindow(dm, processDescription(dcode, billstyle), parent)
    , m_dcode(dcode)
    , m_billstyle(billstyle)
{
    auto* head = new QWidget(pnlEntry);
    head->setObjectName(QStringLiteral("pnlHead"));
    auto* grid = new QGridLayout(head);
    lblHeadTitle = new QLabel(head);
    lblHeadTitle->setObjectName(QStringLiteral("lblHeadTitle"));
    switch (billstyle) {
    case 6:
        lblHeadTitle->setText(QStringLiteral("进货退货单情况"));
        break;
    case 11:
        lblHeadTitle->setText(QStringLiteral("销售单情况"));
        break;
    case 34:
        lblHeadTitle->setText(QStringLiteral("进货单情况"));
        break;
    // Stands for type 45, the only remaining type that hasReceiptProcess admits.
    default:
        lblHeadTitle->setText(QStringLiteral("销售退货单情况"));
        break;
    }
    // Spans six grid columns, which hold three pairs of caption and value in the rows below.
    grid->addWidget(lblHeadTitle, 0, 0, 1, 6);
    // The order must follow enum Head: the loop places captions by index, while showHead addresses
    // the values by name.
    const QString captions[HeadCount] = {billstyle == 11 || billstyle == 45 ? QStringLiteral("客    户") : QStringLiteral("供 应 商"),
                                         QStringLiteral("日    期"),
                                         QStringLiteral("单    号"),
                                         QStringLiteral("摘    要"),
                                         QStringLiteral("单据金额"),
                                         paying(billstyle) ? QStringLiteral("已付金额") : QStringLiteral("已收金额")};
    for (int i = 0; i < HeadCount; ++i) {
        headCaption[size_t(i)] = new QLabel(captions[i], head);
        headValue[size_t(i)] = new QLabel(head);
        headValue[size_t(i)]->setObjectName(QStringLiteral("lblHeadValue%1").arg(i));
        // Three pairs per row, below the title in row 0. For i = 4 the caption lands in row 2,
        // column 2, and its value in column 3.
        grid->addWidget(headCaption[size_t(i)], 1 + i / 3, (i % 3) * 2);
        grid->addWidget(headValue[size_t(i)], 1 + i / 3, (i % 3) * 2 + 1);
    }
    // The cast is unchecked and relies on pnlEntry having a QVBoxLayout; index 0 puts the head
    // above the grid.
    static_cast<QVBoxLayout*>(pnlEntry->layout())->insertWidget(0, head);

    AddCommand(QStringLiteral("btnViewBill"), QStringLiteral("调阅单据"), controls::gbtViewBill, [this] { OpenCurrentBill(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("退出"), controls::gbtExit, [this] { close(); });
}

void TfrmRPProcess::showHead()
{
    client::TdmClient& dm = services().dataModule();
    client::ClientDataSet bill(QStringLiteral("cdsRPHead"));
    // When the bill cannot be read, the head keeps the texts it had, which are empty on the first
    // run.
    if (!dm.OpenSQLData(QStringLiteral("LoadBill.Head"), bill, {{QStringLiteral("dcode"), m_dcode}}))
        return;
    bill.first();
    // The amounts of the returns 6 and 45 change sign for display, so a stored -250 shows as 250.
    const bool negated = m_billstyle == 6 || m_billstyle == 45;
    const double amount = bill.fieldByName(u"DJJE").asFloat() * (negated ? -1 : 1);
    headValue[Partner]->setText(dm.GetParamFullName(5, bill.fieldByName(u"dcid").asString()));
    headValue[Date]->setText(bill.fieldByName(u"Date").asString());
    headValue[Number]->setText(bill.fieldByName(u"Number").asString());
    headValue[Summary]->setText(bill.fieldByName(u"ZY").asString());
    // Only payment types are masked: without right 1519 the amount reads ***, while types 11 and
    // 45 show it regardless.
    headValue[Amount]->setText(paying(m_billstyle) && !services().HasRight(1519) ? QStringLiteral("***") : RoundTo4Str(amount));
    // Comes from the loaded rows and not from the bill record, so showHead has to run after the
    // query.
    headValue[Settled]->setText(RoundTo4Str(GrdMain->Model().GetColumnTotal(418)));
}

void TfrmRPProcess::AfterQuery()
{
    showHead();
}

void TfrmRPProcess::RowDoubleClicked()
{
    OpenCurrentBill();
}

void TfrmRPProcess::OpenCurrentBill()
{
    // Without a current row that carries a bill id above 0, the command and the double click do
    // nothing.
    if (const int bill = CurrentBillId(); bill > 0)
        forms::drill::openBill(bill, CurrentBillType());
}

TfrmRPProcess* OpenRPProcess(client::TdmClient& dm, int dcode, int billstyle)
{
    auto* window = new TfrmRPProcess(dm, dcode, billstyle);
    forms::ShowMdiChild(window);
    // The head depends on this call too, since showHead is reached only through AfterQuery.
    window->Query();
    window->EndSetup();
    return window;
}

} // namespace ledra::bills
