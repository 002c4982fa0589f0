/*
 * Turns an asset window's grid, or an asset card, into what the print layer takes. Both grid forms
 * become one table of texts, which a single helper hands over together with the head entries and
 * the template name. The window base class routes its print menu's operations to the derived
 * window's printGrid, which supplies its own head and grid and can call these functions.
 */
#include "modules/assets/AssetPrint.h"

#include "common/error/UserError.h"
#include "common/misc/CellGridRoutines.h"
#include "forms/base/ToolButtons.h"
#include "forms/print/FormPrint.h"
#include "modules/assets/AssetCard.h"
#include "modules/assets/AssetListGrid.h"
#include "modules/assets/AssetMessages.h"

#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

namespace ledra::assets {

namespace {

// The table's first row holds the captions.
void printTable(const QString& templateName, const QList<forms::TPrintHeadItem>& head, const QList<QStringList>& table, QChar mode)
{
    // Head and body are set first, because handing over the template is the step that acts on them
    // by the mode. A UserError from one of the three ends the sequence and is shown as a notice;
    // other exceptions pass on to the caller.
    try {
        forms::SetPrintHead(int(head.size()), head);
        forms::PrintBodyFromFinanceGrid(RowsCellGrid(table));
        forms::HandOverTemplate(templateName, mode);
    } catch (const UserError& e) {
        inform(e.message());
    }
}

} // namespace

void printAssetGrid(const QString& templateName, const QList<forms::TPrintHeadItem>& head, const QTableWidget& grid, QChar mode)
{
    QList<QStringList> rows;
    QStringList captions;
    // A table widget returns null for a header or cell that was never set. An empty text takes its
    // place, so each row keeps as many cells as there are columns and later cells do not shift
    // left.
    for (int c = 0; c < grid.columnCount(); ++c)
        captions.append(grid.horizontalHeaderItem(c) ? grid.horizontalHeaderItem(c)->text() : QString());
    rows.append(captions);
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.columnCount(); ++c)
            cells.append(grid.item(r, c) ? grid.item(r, c)->text() : QString());
        rows.append(cells);
    }
    printTable(templateName, head, rows, mode);
}

void printAssetGrid(const QString& templateName, const QList<forms::TPrintHeadItem>& head, const AssetListGrid& grid, QChar mode)
{
    // shownTable() already has the captions as its first row, as printTable expects.
    printTable(templateName, head, grid.shownTable(), mode);
}

QList<forms::TPrintHeadItem> captionHead(const QString& caption)
{
    // The caption is both the entry's name and its value.
    return {{caption, 150, caption}};
}

QList<forms::TPrintHeadItem> cardPrintHead(const AssetCardFields& f, const MonthlyTexts& monthly)
{
    // The method decides two captions further down: under "工作量法" life and used count workload,
    // under other methods they count months.
    const bool workload = f.method.trimmed() == QStringLiteral("工作量法");
    // Captions and values alternate, and the loop below takes them in twos, so an entry has to be
    // added or removed as a pair; a lone text would shift every later value under the wrong
    // caption. "不记提折旧:" asks the opposite of f.depreciate, hence "否" when the flag is set.
    const QStringList entries = {
        QStringLiteral("固定资产编号:"),
        f.code,
        QStringLiteral("固定资产名称:"),
        f.name,
        QStringLiteral("固定资产类别:"),
        f.categoryName,
        QStringLiteral("规格型号:"),
        f.model,
        QStringLiteral("所属部门:"),
        f.departmentName,
        QStringLiteral("增减方式:"),
        f.modeName,
        QStringLiteral("使用状况:"),
        f.stateName,
        QStringLiteral("入账原值:"),
        f.initialValue,
        QStringLiteral("累计折旧:"),
        f.accumulated,
        QStringLiteral("不记提折旧:"),
        f.depreciate ? QStringLiteral("否") : QStringLiteral("是"),
        QStringLiteral("减值准备:"),
        f.impairment,
        QStringLiteral("净值:"),
        f.netValue,
        QStringLiteral("存放位置:"),
        f.location,
        QStringLiteral("入账日期:"),
        f.entryDate.toString(QStringLiteral("yyyy-MM-dd")),
        QStringLiteral("预计净残值率:"),
        f.salvageRate + u'%',
        QStringLiteral("预计净残值:"),
        f.salvageValue,
        QStringLiteral("折旧方法:"),
        f.method,
        workload ? QStringLiteral("预计工作量:") : QStringLiteral("预计使用月份:"),
        f.life,
        workload ? QStringLiteral("已提工作量:") : QStringLiteral("已计提月份:"),
        f.used,
        QStringLiteral("工作量单位:"),
        f.unit,
        QStringLiteral("月折旧率:"),
        monthly.rate + u'%',
        QStringLiteral("月折旧额:"),
        monthly.amount,
        QStringLiteral("对应折旧科目:"),
        f.depreciationAccountName,
    };
    QList<forms::TPrintHeadItem> head = {{QStringLiteral("表名"), 40, QStringLiteral("固定资产卡片")}};
    // The length is counted in bytes of the local encoding, not in characters, with a minimum of
    // 1: "ABC" gives 3 and an empty value gives 1.
    for (int i = 0; i + 1 < entries.size(); i += 2)
        head.append({entries.at(i), qint32(std::max<qsizetype>(entries.at(i + 1).toLocal8Bit().size(), 1)), entries.at(i + 1)});
    return head;
}

PrintedAssetWindow::PrintedAssetWindow(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
{
    // The entry panel owns the button, but no layout takes it here; the derived window places it,
    // for instance among the tools of setUpAssetList.
    btnPrint = new QToolButton(pnlEntry);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setText(QStringLiteral("打  印"));
    forms::attachPrintMenu(btnPrint, *this);
}

void PrintedAssetWindow::TemplateEdit(const QString&, int)
{
    // The menu's title is ignored, since printGrid of the derived window chooses the template.
    printGrid(u'G');
}

void PrintedAssetWindow::TemplatePreview(const QString&)
{
    printGrid(u'V');
}

void PrintedAssetWindow::TemplatePrint(const QString&)
{
    printGrid(u'P');
}

} // namespace ledra::assets
