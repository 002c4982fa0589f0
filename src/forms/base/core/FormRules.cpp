/*
 * Computes each answer from the arguments alone, without stored state or server calls, so the
 * functions can be called in any order.
 */
#include "forms/base/core/FormRules.h"

#include "common/misc/BasicTypes.h"
#include "forms/base/core/Conditions.h"

namespace ledra::forms {

std::optional<bool> detailRightVisible(const QString& rights, const QList<bool>& flags, int kind)
{
    if (kind < 0 || kind >= flags.size() || !flags[kind])
        return std::nullopt;
    // A defined right that lies beyond the rights text counts as refused. With rights "101", kind
    // 2 reads "0" and is hidden, kind 3 is visible and kind 4 is hidden.
    return kind >= 1 && kind <= rights.size() && rights[kind - 1] == u'1';
}

QList<int> maskedColumnKinds(GridOwner owner, GridKind grid, bool hasCostRight, bool hasSaleRight)
{
    QList<int> kinds;
    if (grid == GridKind::None)
        return kinds;
    if (!hasCostRight)
        kinds << kCostPriceKind << kCostAmountKind;
    const bool saleMasked = owner == GridOwner::Dialog || grid == GridKind::Editable;
    if (!hasSaleRight && saleMasked)
        kinds << kSalePriceKind << kSaleAmountKind;
    return kinds;
}

QString conditionSummary(const QList<SummaryLabel>& labels)
{
    QString summary;
    QString begin;
    QString end;
    for (const SummaryLabel& l : labels) {
        // Dates are picked before the concat test, so they enter the summary whatever that flag
        // says.
        if (l.kind == btDateBegin)
            begin = l.captionValue;
        else if (l.kind == btDateEnd)
            end = l.captionValue;
        else if (l.concat && !l.captionValue.isEmpty() && l.typeId != kAllRecordsId)
            summary += l.shownCaption + QStringLiteral("   ");
    }
    QString dates;
    if (end.isEmpty())
        dates = begin;
    else if (begin.isEmpty())
        dates = end;
    else
        dates = begin + QStringLiteral("--") + end;
    // The three blanks follow even when both dates are empty.
    return dates + QStringLiteral("   ") + summary;
}

} // namespace ledra::forms
