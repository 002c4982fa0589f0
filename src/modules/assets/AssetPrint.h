#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "forms/print/core/PrintData.h"
#include "modules/assets/AssetListGrid.h"

class QTableWidget;
class QToolButton;

namespace ledra::assets {

struct AssetCardFields;
struct MonthlyTexts;

// Hands the grid of an asset window to the print layer: the head entries,
// the body from the grid's captions and cells, the template of the name;
// `mode` as the print menus' letters (forms::runPrint): 'G' the template
// designer, 'V' the preview, any other prints. A refusal of the print layer
// is shown.
void printAssetGrid(const QString& templateName, const QList<forms::TPrintHeadItem>& head, const QTableWidget& grid, QChar mode = u'P');
// The same of a list grid: its columns and rows as shown (the filter's rows,
// the columns not hidden).
void printAssetGrid(const QString& templateName, const QList<forms::TPrintHeadItem>& head, const AssetListGrid& grid, QChar mode = u'P');
// The one head entry of a window printed under its caption.
QList<forms::TPrintHeadItem> captionHead(const QString& caption);
// The card's print head ("表名" "固定资产卡片", then each field with its
// caption), to print with the sub-equipment grid under "固定资产打印".
QList<forms::TPrintHeadItem> cardPrintHead(const AssetCardFields& f, const MonthlyTexts& monthly);

// An asset list window with the print button of the list windows ("打  印"
// and its menu "打   印", "打印预览", "模板编辑", forms::attachPrintMenu): the
// menu's operations hand the window's own head and grid to the print layer
// through printGrid.
class PrintedAssetWindow : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit PrintedAssetWindow(client::TdmClient& dm, QWidget* parent = nullptr);
    QToolButton* btnPrint = nullptr;
    void TemplateEdit(const QString& title, int unused = 0) override;
    void TemplatePreview(const QString& title) override;
    void TemplatePrint(const QString& title) override;

protected:
    // The print operation by the menu's letter ('G', 'V', else print).
    virtual void printGrid(QChar mode) = 0;
};

} // namespace ledra::assets
