/*
 * Shows the saved drafts as a query grid and runs commands on them. The condition dialog fills the
 * shared Conditions, the query lists the matching drafts, and each button reads the bill id, type
 * and number back from columns of the grid. Posting and deleting hand the selected rows to
 * runOverDrafts, which asks after a failure whether to go on; copying, submitting and opening use
 * the current row alone. The work on a bill itself is done by the functions in bills.
 */
#include "modules/inventory/TfrmQryDraftDly.h"

#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "session/messages/Messages.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/bills/BillStorage.h"
#include "modules/bills/TfrmBillParent.h"

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

// Column kinds through which the grid cells are read back: bill id, bill type and bill number.
// They must match the columns set up by draftListDescription, or the commands act on the wrong
// values.
constexpr int kIdKind = 97, kTypeKind = 98, kNumberKind = 99;
constexpr int kGenericFailure = 2212;

} // namespace

TfrmQryDraftDly::TfrmQryDraftDly(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, draftListDescription(dm.login().LoginOperatorId), parent)
    , m_dm(dm)
{
    AddCommand(QStringLiteral("tblCopy"), QStringLiteral("复制"), gbtCopy, [this] { btnCopyClick(); });
    AddCommand(QStringLiteral("tblPost"), QStringLiteral("过账"), gbtTransferBill, [this] { btnPostClick(); });
    AddCommand(QStringLiteral("tblDel"), QStringLiteral("删除"), gbtDelete, [this] { btnDelClick(); });
    AddCommand(QStringLiteral("tblCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    AddCommand(QStringLiteral("tblView"), QStringLiteral("调阅单据"), gbtViewBill, [this] { btnViewClick(); });
    tblChDraft = AddCommand(QStringLiteral("tblChDraft"), QStringLiteral("提交草稿"), gbtCheckDraft, [this] { btnCheckDraftClick(); });
    // The submit button is created in every case and only hidden when system option 35 is off, so
    // tblChDraft is valid after construction.
    tblChDraft->setVisible(dm.SysOption(35));
    AddPrintAndHelp();
}

bool TfrmQryDraftDly::AskConditions()
{
    if (!forms::ShowCondBox(m_dm, Conditions, draftListConditions(), UnitType))
        return false;
    // A type that noDraftTypeRefusal rejects is reset to "00000" and no query runs. The result is
    // still true, because false means a cancelled dialog and makes ShowDraftQuery close the
    // window.
    if (const QString refusal = noDraftTypeRefusal(Conditions.integer(btVchType)); !refusal.isEmpty()) {
        Inform(refusal);
        Conditions.set(btVchType, QStringLiteral("00000"));
        return true;
    }
    Query();
    return true;
}

DraftRow TfrmQryDraftDly::currentDraft() const
{
    return {CurrentBillId(), CurrentBillType(), CurrentCell(kNumberKind)};
}

QList<DraftRow> TfrmQryDraftDly::selectedDrafts() const
{
    QList<DraftRow> rows;
    // Rows with a blank id cell, such as a totals row, are no drafts and are left out, so the
    // result can be shorter than the selection.
    for (int row : SelectedRows())
        if (!Cell(kIdKind, row).trimmed().isEmpty())
            rows.append({Cell(kIdKind, row).toInt(), Cell(kTypeKind, row).toInt(), Cell(kNumberKind, row)});
    return rows;
}

QString TfrmQryDraftDly::billTypeName(int billType) const
{
    return m_dm.tables().billStyleName(billType);
}

void TfrmQryDraftDly::btnPostClick()
{
    if (CurrentBillId() <= 0 || !Confirmed(QStringLiteral("请确认将选中的草稿过账。")))
        return;
    const QList<int> selected = SelectedRows();
    // One row is posted with '1' and its outcome is left to PostBill. Several rows are posted with
    // 'D' through runOverDrafts, which puts the question below after a failure.
    if (selected.size() <= 1) {
        // The bill window stays open on a failure, so the draft can be mended.
        bills::PostBill(m_dm, u'1', CurrentBillType(), CurrentBillId());
        return;
    }
    const DraftRun run = runOverDrafts(
        selectedDrafts(), [this](const DraftRow& r) { return bills::PostBill(m_dm, u'D', r.billType, r.id); },
        [this](const DraftRow& r) {
            return Confirmed(
                QStringLiteral("%1：%2没有过账成功，按确认将继续,按取消退出！").arg(billTypeName(r.billType), r.displayText()));
        });
    // When the user stops the run, the draft it stopped at is opened instead of showing the
    // totals.
    if (run.stopped) {
        forms::drill::openBill(run.stoppedAt, 0);
        return;
    }
    Inform(QStringLiteral("共选中%1张草稿，成功过账%2张。").arg(selected.size()).arg(run.done));
}

void TfrmQryDraftDly::btnDelClick()
{
    if (CurrentBillId() <= 0 || !Confirmed(QStringLiteral("是否确认删除选中的草稿。")))
        return;
    const QList<int> selected = SelectedRows();
    // DeleteBill reports failure with a negative number, so 0 and above count as deleted.
    const DraftRun run = runOverDrafts(
        selectedDrafts(), [this](const DraftRow& r) { return bills::DeleteBill(m_dm, r.id, true, false) >= 0; },
        [this](const DraftRow& r) {
            return Confirmed(QStringLiteral("%1：%2没有删除成功，按确认将继续,按取消退出！").arg(billTypeName(r.billType), r.number));
        });
    if (run.stopped)
        return;
    if (selected.size() > 1)
        Inform(QStringLiteral("共选中%1张草稿，成功删除%2张。").arg(selected.size()).arg(run.done));
    Query();
}

void TfrmQryDraftDly::btnCopyClick()
{
    const DraftRow draft = currentDraft();
    if (draft.id <= 0)
        return;
    if (isMoneyFlowBill(draft.billType))
        return Inform(QStringLiteral("钱流单不能复制成草稿！"));
    // The bill-type picker of the bill area, logistics bills ('G').
    const QVariant chosen = client::runAreaRoutine(QStringLiteral("SelectVchType"), {QChar(u'G')}, QStringLiteral("选择单据类型"));
    // An invalid or non-positive choice counts as cancelled, and nothing is copied.
    if (!chosen.isValid() || chosen.toInt() <= 0)
        return;
    // A negative result is a failure and gets the general message. Otherwise the result is itself
    // a message number, whose text is filled with the source draft's type name and number.
    const int result = bills::CopyBillToDraft(m_dm, draft.id, chosen.toInt(), draft.billType, QString());
    if (result < 0)
        return Inform(m_dm.GetServerMessage(kGenericFailure));
    Query();
    Inform(forms::fillMessage(m_dm.GetServerMessage(result), {billTypeName(draft.billType), draft.number}));
}

void TfrmQryDraftDly::btnCheckDraftClick()
{
    const DraftRow draft = currentDraft();
    if (draft.id <= 0)
        return;
    // Answering no does not cancel the submission; it only keeps the draft afterwards. The way to
    // cancel is the employee selection that follows.
    const bool deleteAfter = Confirmed(QStringLiteral("提交后删除草稿单据吗？"));
    basedata::PickRequest request;
    request.kind = iface::sbtEType;
    basedata::TBaseArray picked;
    if (!basedata::SelectBase(m_dm, request, picked, this) || picked.isEmpty())
        return;
    const int result = bills::SubmitDraft(m_dm, draft.id, picked.first().TypeID, deleteAfter);
    Inform(result < 0 ? m_dm.GetServerMessage(kGenericFailure) : QStringLiteral("提交草稿成功！"));
    Query();
}

void TfrmQryDraftDly::btnViewClick()
{
    const DraftRow draft = currentDraft();
    if (draft.id <= 0)
        return;
    // Without the right to see other operators' drafts, the maker column must equal the login
    // name. The column is looked up by its caption 制单人, so renaming that caption breaks the
    // comparison.
    if (!m_dm.IsFunctionAllowed(QStringLiteral("可以查看其他操作员录入的草稿"))
        && CurrentCell(GrdMain->Model().KindOfCaption(u"制单人")) != m_dm.login().LoginOperatorName)
        return Inform(QStringLiteral("其他操作员录入的草稿不能打开"));
    forms::drill::openBill(draft.id, draft.billType);
}

void ShowDraftQuery(client::TdmClient& dm)
{
    // The window is shown first, so the condition dialog opens over it; a cancelled dialog closes
    // it again.
    auto* window = new TfrmQryDraftDly(dm);
    forms::ShowMdiChild(window);
    if (!window->AskConditions())
        window->close();
}

} // namespace ledra::inventory
