#pragma once

#include "forms/print/core/PrintData.h"

class QTableWidget;

namespace ledra::assets {

struct AssetCardFields;
struct MonthlyTexts;

// Prints the grid of an asset window: the head entries, the body from the
// grid's captions and cells, the template of the name; a refusal of the
// print layer is shown.
void printAssetGrid(const QString& templateName, const QList<forms::TPrintHeadItem>& head, const QTableWidget& grid);
// The one head entry of a window printed under its caption.
QList<forms::TPrintHeadItem> captionHead(const QString& caption);
// The card's print head ("表名" "固定资产卡片", then each field with its
// caption), to print with the sub-equipment grid under "固定资产打印".
QList<forms::TPrintHeadItem> cardPrintHead(const AssetCardFields& f, const MonthlyTexts& monthly);

} // namespace ledra::assets
