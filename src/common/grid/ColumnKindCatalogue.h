#pragma once

#include <QtCore/QStringView>

#include <span>

// The fixed catalogue of numbered column kinds that the list grid, the bill
// grid and the report program share. A column definition names a kind only by
// its caption; the kind number then decides how values are stored, formatted,
// aligned and summed.
namespace ledra::grid {

inline constexpr int kFirstKind = 0;
inline constexpr int kLastKind = 450;
inline constexpr int kKindCount = kLastKind - kFirstKind + 1;

// Kinds the grids address by number.
inline constexpr int kChildCountKind = 77;      // 儿子数: > 0 marks a class row
inline constexpr int kRecordIdKind = 78;        // ID号
inline constexpr int kRedCancelKind = 96;       // 红冲: "T" marks a red-cancelled row
inline constexpr int kInnerNoKind = 97;         // 单内编
inline constexpr int kBillTypeKind = 98;        // 单据类型
inline constexpr int kSubtotalFlagKind = 163;   // 是否小计 (list grid only)
inline constexpr int kRedOldRowKind = 164;      // 红冲旧行 (list grid only)
inline constexpr int kRowNumberKind = 183;      // 行号
inline constexpr int kUnknownCaptionKind = 184; // a caption outside the catalogue
inline constexpr int kRowLinkKind = 185;        // view row -> data row of the list grid

struct ColumnKind {
    int kind;
    QStringView caption;
    int width; // default display width in pixels; 0: the view's default width
};

// The 205 kinds that have a caption, in ascending kind order.
std::span<const ColumnKind> columnKindCatalogue();
// The catalogue entry of a kind; nullptr for a kind without a caption.
const ColumnKind* findColumnKind(int kind);
// Default display width of a kind; 0 when the catalogue sets none.
int defaultKindWidth(int kind);

// Which grid asks: the bill grid does not know kinds 163 and 164.
enum class CatalogueGrid { List, Bill };

// Kind of a column definition line: blanks at the end of the whole text are
// cut, then the text before the first ";" is compared exactly (letter case
// counts) with the captions. No match gives kUnknownCaptionKind; reporting it
// is the grid's business.
int KindOfCaption(QStringView text, CatalogueGrid grid = CatalogueGrid::List);

enum class TKindValueType { kvtText, kvtQuantity, kvtPrice, kvtAmount, kvtRatio, kvtBoolean, kvtInteger, kvtDate };
TKindValueType KindValueType(int kind);

enum class TMyAlign { alLeft, alRight, alCenter };
TMyAlign KindAlignment(int kind);

// Whether the total row sums a kind under the grid's TotalMode: 0 quantities
// and amounts, 1 amounts, 2 the columns flagged TOTALCOL (pass false for a
// kind without a column), any other mode nothing.
bool IsSummedKind(int kind, int totalMode, bool columnHasTotalCol);
// 98 and 190..196: stored codes shown through the grid's code-to-text events.
bool IsNoForTextKind(int kind);
// The name kinds indented by tree level in tree-type grids.
bool IsTreeNameKind(int kind);

} // namespace ledra::grid
