/*
 * Lists the stock warnings of one warehouse and turns the listed quantities into a draft bill. The
 * warehouse in slot btKtype is shared by the query, the setup routine and the draft, so
 * ShowStockWarnQuery has it picked and stored before the first Query. Draft quantities live in the
 * grid cells: one command overwrites the current row's cell, the other reads the cells back into
 * WarnRow entries, and the bill helpers fill, number and save the draft.
 */
#include "modules/inventory/TfrmQrystocksWarn.h"

#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/bills/BillStorage.h"
#include "modules/bills/BillStyle.h"
#include "modules/inventory/StockWarnings.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"

#include <QtCore/QDateTime>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

constexpr int kIdKind = 78, kDraftQtyKind = 333;
constexpr int kSaveFailed = 2222;
constexpr int kDraftMade = 1397;

} // namespace

TfrmQrystocksWarn::TfrmQrystocksWarn(client::TdmClient& dm, int mode, QWidget* parent)
    : TfrmQueryWindow(dm, stockWarnDescription(mode), parent)
    , m_dm(dm)
{
    edtKtype = AddSlotEdit(btKtype, QStringLiteral("仓      库"), TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect);
    edtKtype->setObjectName(QStringLiteral("edtKtype"));
    AddCommand(QStringLiteral("tbtSet"), QStringLiteral("报警设置"), gbtWarnSet, [this] {
        client::runAreaRoutine(QStringLiteral("ShowStockWarnSetup"), {Conditions.text(btKtype)}, QStringLiteral("库存报警设置"));
        // The query runs again whatever the setup routine returned, as its result is not looked
        // at.
        Query();
    });
    AddCommand(QStringLiteral("tbtnEdt"), QStringLiteral("修改"), gbtEdit, [this] { btnEdtQtyClick(); });
    tbtnToDraft = AddCommand(QStringLiteral("tbtnToDraft"), QStringLiteral("生成草稿"), gbtToDraft, [this] { btnToDraftClick(); });
    AddPrintAndHelp();
}

void TfrmQrystocksWarn::AfterQuery()
{
    // Runs after a query, so the command is off for an empty list and comes back with the first
    // row.
    tbtnToDraft->setEnabled(GrdMain->Model().DataRowCount() > 0);
}

void TfrmQrystocksWarn::btnEdtQtyClick()
{
    if (CurrentId().isEmpty())
        return;
    // The desktop area's one-line input box: (title, caption, value, data kind) -> the text.
    const QVariant typed = client::runAreaRoutine(QStringLiteral("InputBox"),
                                                  {QStringLiteral("生成草稿数量"), m_dm.GetLibString(1491), CurrentCell(kDraftQtyKind), 4},
                                                  QStringLiteral("生成草稿数量"));
    // An invalid variant leaves the cell as it was; a valid text, even an empty one, goes on to
    // the number parser.
    if (!typed.isValid())
        return;
    // Changes the grid cell alone; nothing reaches the server until btnToDraftClick reads the
    // cell.
    GrdMain->SetCell(kDraftQtyKind, GrdMain->GetCurrentRow(), RoundTo4Str(StrToFloat3(typed.toString())));
}

bool TfrmQrystocksWarn::btnToDraftClick(int kind)
{
    QList<WarnRow> rows;
    for (int r = 1; r < GrdMain->Model().RowCount(); ++r)
        if (!Cell(kIdKind, r).trimmed().isEmpty())
            rows.append({Cell(kIdKind, r), Cell(kDraftQtyKind, r).toDouble()});
    if (!anyDraftQuantity(rows)) {
        Inform(QStringLiteral("生成草稿数小于或等于0，不能生成草稿！"));
        return false;
    }
    if (kind < 0) {
        const int chosen = basedata::SelectOneOf(m_dm, m_dm.GetLibString(1367), {1825, 1864}, 1, this);
        // The choice counts from 1 while `kind` counts from 0: choice 2 gives kind 1, a purchase
        // order. Below 1 nothing is saved.
        if (chosen < 1)
            return false;
        kind = chosen - 1;
    }
    bills::TBills layout;
    layout.billstyle = warnDraftBillType(kind);
    // Needs billstyle set beforehand; the loaded layout is then used for the bill number.
    bills::LoadBillStyle(m_dm, layout);
    bills::TBillTitleData title;
    bills::TBillDetailDatas details;
    fillWarnDraft({m_dm.login().LoginDateText, layout.billstyle, m_dm.GetAccPeriod(), Conditions.text(btKtype),
                   m_dm.login().LoginOperatorId, m_dm.GetSameCostModeCW()},
                  rows, title, details);
    // Joins the login date to the present clock time, so a login dated the 3rd at 14:20 numbers
    // the bill for the 3rd, 14:20, whatever today's date is.
    title.Number = bills::MakeBillNumber(m_dm, layout, QDateTime(m_dm.login().LoginDate, QTime::currentTime()));
    const int result = bills::SaveBillDraftNotOrder(bills::processBillOf(m_dm), title, details);
    Inform(result < 0 ? m_dm.GetServerMessage(kSaveFailed) : m_dm.GetLibString(kDraftMade));
    return result >= 0;
}

void ShowStockWarnQuery(client::TdmClient& dm, int mode)
{
    basedata::PickRequest request;
    request.kind = iface::sbtKType;
    request.options = TBaseSelectOption::bopAllSelect;
    basedata::TBaseArray picked;
    // Cancelling or picking nothing ends here, before a window exists.
    if (!basedata::SelectBase(dm, request, picked) || picked.isEmpty())
        return;
    auto* window = new TfrmQrystocksWarn(dm, mode);
    window->Conditions.set(btKtype, picked.first().TypeID);
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
}

} // namespace ledra::inventory
