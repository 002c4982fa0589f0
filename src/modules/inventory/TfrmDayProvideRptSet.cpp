/*
 * Lets the user tick which bill types a report counts. Types holds the list and the grid is only a
 * picture of it: a double click toggles the entry in Types, and the grid is then refilled from
 * there. This works because grid data rows and Types rows keep the same order.
 */
#include "modules/inventory/TfrmDayProvideRptSet.h"

#include "common/data/DataPacket.h"
#include "controls/grid/GeneralGrid.h"
#include "controls/grid/YtxGrid.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::inventory {

TfrmDayProvideRptSet::TfrmDayProvideRptSet(client::TdmClient& dm, QChar letter, int report, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , Types(dm, letter, report)
{
    setObjectName(QStringLiteral("frmDayProvideRptSet"));
    SetTitle(QStringLiteral("单据配置"));
    auto* layout = new QVBoxLayout(pnlEntry);
    MainGrid = new controls::TGeneralGrid(pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    // The names after the semicolons must match the fields of the packet built in showRows.
    MainGrid->Model().FieldListNameVs() = {QStringLiteral("单据类型;billstyle"), QStringLiteral("字符串;name"),
                                           QStringLiteral("是否;visible")};
    MainGrid->FieldListAll() = {QStringLiteral("行号;FIX"), QStringLiteral("字符串;单据名称"), QStringLiteral("是否;是否选中")};
    layout->addWidget(MainGrid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定"), pnlEntry);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);
    // The button only closes the dialog; there is nothing left to save, as each toggle has already
    // gone through Types.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(MainGrid, &controls::TYtxGrid::OnDblClick, this, [this] { MainGridDblClick(MainGrid->GetCurrentRow()); });
    // Comes last, since showRows needs the grid with its field lists already set.
    Types.Load();
    showRows();
}

void TfrmDayProvideRptSet::MainGridDblClick(int gridRow)
{
    const int link = MainGrid->Model().DataRowOf(gridRow);
    // Data rows count from 1 and Types from 0, so data row 3 toggles entry 2. A click outside the
    // data rows, or a toggle that reports false, leaves the grid as it was.
    if (link <= 0 || !Types.Toggle(link - 1))
        return;
    showRows();
    // Selected again after the refill, so the current row is the one just toggled.
    MainGrid->Model().SetCurrentRow(link);
}

void TfrmDayProvideRptSet::showRows()
{
    DataPacket shown({{QStringLiteral("billstyle"), FieldType::String, 10},
                      {QStringLiteral("name"), FieldType::String, 30},
                      {QStringLiteral("visible"), FieldType::String, 5}});
    // Rows are added in the order of Types without skipping any; filtering or sorting here would
    // make a double click toggle the wrong type.
    for (const ReportBillType& t : Types.Rows())
        shown.appendRow({QString::number(t.billstyle), t.name, t.visible});
    auto& model = MainGrid->Model();
    model.LoadFromDataSet(shown);
    model.ApplyFieldList();
}

void ShowReportBillTypes(client::TdmClient& dm, QChar letter, int report)
{
    TfrmDayProvideRptSet window(dm, letter, report);
    // The result is ignored, because confirming and closing the window leave the same ticks
    // behind.
    window.exec();
}

} // namespace ledra::inventory
