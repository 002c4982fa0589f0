/*
 * Shows, in a modal dialog, the bill rows behind the cost carry-forward for one bill type and one
 * period. The two combo boxes set m_billstyle and m_period, and each change runs load(), which
 * calls the stored procedure with both values and redraws the grid. Opening a bill relies on the
 * same state, because the type comes from m_billstyle and only the bill's number from the current
 * row. Printing fills the report head from the dialog and turns a UserError into a message.
 */
#include "modules/periods/TfrmJxcJZSYView.h"

#include "controls/grid/GeneralGrid.h"
#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "print/PrintReport.h"
#include "session/messages/Messages.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "session/dispatch/TFunParams.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::periods {

const QList<CarriedBillType>& carriedBillTypes()
{
    // The first entry has to stay the one with code 11, the starting value of m_billstyle. The
    // combo box starts on its first item, so with another order the first load() would read a type
    // other than the one displayed.
    static const QList<CarriedBillType> types{{"销售单", 11}, {"销售退货单", 45}, {"组装与拆分单", 16}, {"其他出库单", 141},
                                              {"报损单", 9},  {"调价单", 57},     {"委托发货单", 25},   {"委托结算单", 26}};
    return types;
}

TfrmJxcJZSYView::TfrmJxcJZSYView(client::TdmClient& dm, int period, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
    , m_period(std::clamp(period, 1, 12))
{
    setObjectName(QStringLiteral("frmJxcJZSYView"));
    setWindowTitle(QStringLiteral("结转成本附件"));
    SetTitle(QStringLiteral("结转成本附件"));
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* choices = new QHBoxLayout;
    lcbVchtype = new QComboBox(pnlEntry);
    lcbVchtype->setObjectName(QStringLiteral("lcbVchtype"));
    // The code travels with the caption as item data, so the handler below needs no second lookup
    // in the table.
    for (const CarriedBillType& t : carriedBillTypes())
        lcbVchtype->addItem(QString::fromUtf8(t.caption), t.billstyle);
    lcbPeriod = new QComboBox(pnlEntry);
    lcbPeriod->setObjectName(QStringLiteral("lcbPeriod"));
    for (int n = 1; n <= 12; ++n)
        lcbPeriod->addItem(QString::number(n), n);
    // Period 3 is item 2. This runs before the signal is connected and so starts no load().
    lcbPeriod->setCurrentIndex(m_period - 1);
    choices->addWidget(new QLabel(QStringLiteral("单据类型"), pnlEntry));
    choices->addWidget(lcbVchtype);
    choices->addWidget(new QLabel(QStringLiteral("期间"), pnlEntry));
    choices->addWidget(lcbPeriod);
    choices->addStretch();
    layout->addLayout(choices);
    MainGrid = new controls::TGeneralGrid(pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    // Pairs kind names with fields of the procedure's result; FieldListAll below refers to the
    // columns by these kind names. RED_Z and RED_ndx are tied to a kind here but get no column
    // there.
    MainGrid->Model().FieldListNameVs() = {QStringLiteral("单内编;dCODE"),    QStringLiteral("字符串;billstyleNAME"),
                                           QStringLiteral("日期;DATE"),       QStringLiteral("单据编号;NUMBER"),
                                           QStringLiteral("商品全名;wh_mc"),  QStringLiteral("单位;UNIT"),
                                           QStringLiteral("数量;QTY"),        QStringLiteral("单价;PRICE"),
                                           QStringLiteral("金额;TOTAL"),      QStringLiteral("红冲;RED_Z"),
                                           QStringLiteral("红冲旧行;RED_ndx")};
    MainGrid->Model().FieldListAll() = {QStringLiteral("行号;FIX"), QStringLiteral("字符串;单据类型"),
                                        QStringLiteral("日期"),     QStringLiteral("单据编号"),
                                        QStringLiteral("商品全名"), QStringLiteral("单位"),
                                        QStringLiteral("数量"),     QStringLiteral("单价"),
                                        QStringLiteral("金额")};
    // Quantity and amount are named here, the unit price is not.
    MainGrid->Model().BlankZeroKinds() = {QStringLiteral("数量"), QStringLiteral("金额")};
    layout->addWidget(MainGrid, 1);
    auto* bottom = new QHBoxLayout(pnlBottom);
    auto add = [&](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, pnlBottom);
        b->setObjectName(QLatin1StringView(name));
        bottom->addWidget(b);
        return b;
    };
    btnView = add(QStringLiteral("调阅单据"), "btnView");
    bottom->addStretch();
    btnPrint = add(QStringLiteral("打印"), "btnPrint");
    btnHelp = add(QStringLiteral("帮助"), "btnHelp");
    btnExit = add(QStringLiteral("退出"), "btnExit");
    connect(lcbVchtype, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_billstyle = lcbVchtype->itemData(index).toInt();
        load();
    });
    // The type chosen stays when the period changes.
    connect(lcbPeriod, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Item 0 is period 1, the reverse of the index set above.
        m_period = index + 1;
        load();
    });
    connect(btnView, &QPushButton::clicked, this, &TfrmJxcJZSYView::openBill);
    connect(btnPrint, &QPushButton::clicked, this, [this] { print(); });
    connect(btnHelp, &QPushButton::clicked, this, [] { forms::ShowHelp(QStringLiteral("单据处理/结转成本")); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The combo boxes were filled before their signals were connected, so the first list has to be
    // asked for here.
    load();
    resize(760, 460);
}

void TfrmJxcJZSYView::load()
{
    // The type goes in as a number but the period as text, so period 3 is passed as "3". The rows
    // land in the base's record set, from which ShowQueryData() draws.
    m_dm.OpenProcData(QStringLiteral("Suc_JZSYView"), {QStringLiteral("@billstyle"), QStringLiteral("@szPeriod")},
                      {m_billstyle, QString::number(m_period)}, cdsGetRecordSet);
    ShowQueryData();
}

void TfrmJxcJZSYView::openBill()
{
    // Zero means that the current row has no bill, for instance in an empty list.
    const int bill = MainGrid->Model().GetCurrentInnerNo();
    if (bill == 0)
        return;
    client::TFunParams params;
    params.BillId = bill;
    // The chosen type is right for any row, because load() asks for one type at a time and runs at
    // every change of it.
    params.BillType = m_billstyle;
    client::dispatchAreaCode(2001, params);
}

bool TfrmJxcJZSYView::print(const QString& outputFile)
{
    try {
        // The head has to be filled before either report call. It stands inside the try so that a
        // UserError raised here also ends in the message and false; other exceptions pass on to
        // the caller.
        forms::FillPrintHead(*this, true);
        return outputFile.isEmpty() ? forms::PrintReport(windowTitle()) : forms::RunReport(windowTitle(), print::pmPdf, outputFile);
    } catch (const UserError& e) {
        forms::ShowMsg(e.message(), QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return false;
    }
}

void ShowCostCarryForwardAttachments(client::TdmClient& dm, int period)
{
    // The dialog can live on the stack because exec() returns only after it is closed.
    TfrmJxcJZSYView w(dm, period);
    w.exec();
}

} // namespace ledra::periods
