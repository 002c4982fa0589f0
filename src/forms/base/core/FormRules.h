#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// Rules of the base forms that need no window: detail rights on the standard
// buttons, the columns masked by the operator's rights and the condition
// summary of a query window. Qt Core only.
namespace ledra::forms {

// Whether a control of standard button kind k is visible: nullopt when the
// function defines no detail right k (the control is left as it is), else
// whether character k (counted from 1) of the operator's rights text is "1".
std::optional<bool> detailRightVisible(const QString& rights, const QList<bool>& flags, int kind);

// Column kinds whose values an operator may not see.
inline constexpr int kCostPriceKind = 364;
inline constexpr int kSalePriceKind = 365;
inline constexpr int kCostAmountKind = 391;
inline constexpr int kSaleAmountKind = 401;
inline constexpr int kCostRight = 1519;
inline constexpr int kSaleRight = 2002;

// Which grid a window loads and who loads it: the dialog parents mask cost
// and sale columns of both grids; the query parent masks only cost columns
// of a list grid and both of an editable grid.
enum class GridOwner : quint8 { Dialog, QueryWindow };
enum class GridKind : quint8 { None = 0, List = 1, Editable = 2 };
QList<int> maskedColumnKinds(GridOwner owner, GridKind grid, bool hasCostRight, bool hasSaleRight);

// One condition label of a query window as the summary reads it.
struct SummaryLabel {
    int kind = 0;         // its BasicType
    bool concat = false;  // FrameWork is fwConcatInfo
    QString shownCaption; // the label's displayed caption
    QString captionValue;
    QString typeId;
};
// The summary: the date range (begin, end or "begin--end"), three blanks,
// then each concatenated label's caption and three blanks; labels of all
// records ("00000") and empty values are left out.
QString conditionSummary(const QList<SummaryLabel>& labels);
inline const QString kSummaryHintPrefix = QStringLiteral("查询条件 ");

} // namespace ledra::forms
