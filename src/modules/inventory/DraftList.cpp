/*
 * Describes the draft query window and decides what may happen to the rows selected in it. The
 * description and the dialog meet in the same condition slots: the presets give starting values
 * and the dialog's rows edit some of them. The type checks answer from fixed bill type numbers
 * alone. runOverDrafts holds just the loop, the count and the stop rule, so posting and deleting
 * share it through the callbacks passed in.
 */
#include "modules/inventory/DraftList.h"

#include "common/misc/BasicTypes.h"
#include "forms/conditions/core/ConditionSets.h"

namespace ledra::inventory {

forms::QueryDescription draftListDescription(const QString& operatorId)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmQryDraftDly");
    d.functionCaption = QStringLiteral("草稿查询");
    d.title = QStringLiteral("草稿查询");
    d.procedure = QStringLiteral("Suc_billcx");
    d.helpTopic = QStringLiteral("业务查询/草稿查询");
    const QString all = QStringLiteral("00000");
    // Slots such as btDtype, btMemo and btOperator have a preset but no row in
    // draftListConditions, so the dialog does not offer them. The two date slots are the reverse:
    // a row there, no preset here.
    d.presets = {{btCMode, QStringLiteral("N")},
                 {btLMode, 1},
                 {btBtype, all},
                 {btEtype, all},
                 {btKtype, all},
                 {btPtype, all},
                 {btDtype, all},
                 {btVchType, QStringLiteral("0")},
                 {btOperator, operatorId},
                 {btBillNumber, QString()},
                 {btSummary, QString()},
                 {btComment, QString()},
                 {btMemo, QString()},
                 {btStrings, QString()},
                 {btCustom01, 0}};
    d.columns.bindings = {QStringLiteral("日期;Date"),        QStringLiteral("单据编号;Number"), QStringLiteral("字符串1;cDjType"),
                          QStringLiteral("金额;total"),       QStringLiteral("摘要;ZY"),         QStringLiteral("经手人;eType"),
                          QStringLiteral("制单人;zdr_name1"), QStringLiteral("红冲;red_ndx"),    QStringLiteral("单据类型;billstyle"),
                          QStringLiteral("单内编;dCode")};
    // Apart from the row number, these names must match the left-hand names in `bindings`; the
    // amount, for one, is bound but not shown.
    d.columns.shown = {QStringLiteral("行号;FIX"), QStringLiteral("日期"),   QStringLiteral("单据编号"), QStringLiteral("单据类型"),
                       QStringLiteral("摘要"),     QStringLiteral("经手人"), QStringLiteral("制单人")};
    d.columns.totals = false;
    d.refreshOn = {3, 4, 5}; // the bill window saved, deleted or red-reversed a bill
    return d;
}

forms::TCondition draftListConditions()
{
    using forms::TCondControl;
    using forms::TCondDataType;
    const TBaseSelectOptions classOrAll = TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect;
    auto pick = [](TBasicType kind, TBaseSelectOptions options) {
        forms::TConditionItem i;
        i.BasicType = kind;
        i.SelectOptions = options;
        i.ControlType = TCondControl::ButtonEdit;
        i.DataType = TCondDataType::dtString;
        return i;
    };
    auto plain = [](TBasicType kind, int captionNo = 0) {
        forms::TConditionItem i;
        i.BasicType = kind;
        i.CustomCaptionNo = captionNo;
        i.ControlType = TCondControl::PlainEdit;
        i.DataType = TCondDataType::dtString;
        return i;
    };
    auto date = [](TBasicType kind) {
        forms::TConditionItem i;
        i.BasicType = kind;
        i.ControlType = TCondControl::Date;
        return i;
    };
    forms::TCondition c;
    c.TitleNo = 1008;
    // The bill type row allows "all" but no class, unlike the four base-record rows before it.
    c.Items = {pick(btPtype, classOrAll), pick(btBtype, classOrAll), pick(btEtype, classOrAll),
               pick(btKtype, classOrAll), plain(btBillNumber, 1321), pick(btVchType, TBaseSelectOption::bopAllSelect),
               plain(btSummary),          date(btDateBegin),         date(btDateEnd)};
    return c;
}

// An empty string means the type may be drafted, so callers test for emptiness before showing
// anything.
QString noDraftTypeRefusal(int billType)
{
    switch (billType) {
    case 57:
        return QStringLiteral("“调价单”不能存为草稿，请选择其他单据类型!");
    case 21:
        return QStringLiteral("“调拨单”不能存为草稿，请选择其他单据类型!");
    case 161:
        return QStringLiteral("“估价入库单”不能存为草稿，请选择其他单据类型!");
    default:
        return {};
    }
}

bool isMoneyFlowBill(int billType)
{
    return billType == 4 || billType == 36 || billType == 66 || billType == 77 || billType == 93;
}

QString DraftRow::displayText() const
{
    // A number of blanks counts as none: type 21 with id 305 then shows "21:305". Any other number
    // is returned untrimmed.
    return number.trimmed().isEmpty() ? QStringLiteral("%1:%2").arg(billType).arg(id) : number;
}

DraftRun runOverDrafts(const QList<DraftRow>& rows, const std::function<bool(const DraftRow&)>& act,
                       const std::function<bool(const DraftRow&)>& askGoOn)
{
    DraftRun run;
    for (const DraftRow& r : rows) {
        // Rows without a positive id are passed over: neither counted nor asked about.
        if (r.id <= 0)
            continue;
        if (act(r)) {
            ++run.done;
        } else if (!askGoOn(r)) {
            // With ids 7, 0, 9, where 7 succeeds, 9 fails and the answer is no, the run ends with
            // done 1 and stoppedAt 9. A failure answered with yes leaves no trace in the result.
            run.stopped = true;
            run.stoppedAt = r.id;
            break;
        }
    }
    return run;
}

} // namespace ledra::inventory
