#include "report/program/ui/ReportPrinter.h"

#include "common/error/UserError.h"
#include "report/engine/workbook/SheetBook.h"

#include <QtCore/QFile>
#include <QtGui/QPageLayout>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <algorithm>
#include <vector>

namespace ledra::report {
namespace {

// Screen pixels (96 per inch) of the sheet's sizes.
constexpr double kScreenDpi = 96.0;

const CellRange* mergedAt(const TcxSSBookSheet& sheet, int col, int row)
{
    for (const CellRange& m : sheet.mergedRanges())
        if (col >= m.left && col <= m.right && row >= m.top && row <= m.bottom)
            return &m;
    return nullptr;
}

} // namespace

void ApplyPageSetup(const TlcCustomSheetBook& book, QPagedPaintDevice& device)
{
    const TlcSheetPageSetup& s = book.pageSetup;
    // Sizes in tenths of a millimetre.
    const QPageSize size(QSizeF(s.pageWidth / 10.0, s.pageHeight / 10.0), QPageSize::Millimeter);
    const QPageLayout layout(size, s.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(s.marginLeft / 10.0, s.marginTop / 10.0, s.marginRight / 10.0, s.marginBottom / 10.0),
                             QPageLayout::Millimeter);
    device.setPageLayout(layout);
}

int PrintReportPage(const TlcCustomSheetBook& book, int page, QPagedPaintDevice& device)
{
    const TcxSSBookSheet& sheet = book.sheet(page);
    QPainter painter;
    if (!painter.begin(&device))
        throw UserError(QStringLiteral("打印设备不能使用。"));
    const QRect area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const double scale = device.logicalDpiY() / kScreenDpi;
    const int cols = std::max(sheet.colCount(), 1), rows = std::max(sheet.rowCount(), 1);
    std::vector<int> x(std::size_t(cols) + 1, 0);
    for (int c = 0; c < cols; ++c)
        x[std::size_t(c) + 1] = x[std::size_t(c)] + int(sheet.columnWidth(c) * scale);
    int pages = 1;
    int top = 0; // the sheet's y of the paper page's top
    int y = 0;
    for (int r = 0; r < rows; ++r) {
        const int h = int(sheet.rowHeight(r) * scale);
        if (y - top + h > area.height() && y > top) {
            device.newPage();
            ++pages;
            top = y;
        }
        for (int c = 0; c < cols; ++c) {
            const CellRange* m = mergedAt(sheet, c, r);
            if (m && (m->left != c || m->top != r))
                continue; // drawn with the range's first cell
            QRect cell(area.left() + x[std::size_t(c)], area.top() + y - top, x[std::size_t(c) + 1] - x[std::size_t(c)], h);
            if (m) {
                int height = 0;
                for (int rr = m->top; rr <= m->bottom; ++rr)
                    height += int(sheet.rowHeight(rr) * scale);
                cell.setRight(area.left() + x[std::size_t(std::min(m->right, cols - 1)) + 1] - 1);
                cell.setHeight(height);
            }
            const ReportCell* rc = sheet.cell(c, r);
            if (!rc)
                continue;
            const CellStyle& style = book.styleOf(*rc);
            QFont font(style.font->name);
            font.setPointSizeF(style.font->size);
            font.setBold(style.font->bold);
            font.setItalic(style.font->italic);
            font.setUnderline(style.font->underline);
            font.setStrikeOut(style.font->strikeOut);
            painter.setFont(font);
            Qt::Alignment align = style.vAlign == 0 ? Qt::AlignTop : style.vAlign == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
            align |= style.hAlign == 2                                       ? Qt::AlignHCenter
                : (style.hAlign == 3 || (style.hAlign == 0 && rc->isNumber)) ? Qt::AlignRight
                                                                             : Qt::AlignLeft;
            painter.drawText(cell.adjusted(int(2 * scale), 0, -int(2 * scale), 0), int(align) | (style.wordWrap ? Qt::TextWordWrap : 0),
                             sheet.shownText(c, r));
            const std::pair<EdgeIndex, QLine> edges[] = {{edgeLeft, QLine(cell.topLeft(), cell.bottomLeft())},
                                                         {edgeTop, QLine(cell.topLeft(), cell.topRight())},
                                                         {edgeRight, QLine(cell.topRight(), cell.bottomRight())},
                                                         {edgeBottom, QLine(cell.bottomLeft(), cell.bottomRight())}};
            for (const auto& [edge, line] : edges) {
                const int ls = style.edges[edge].lineStyle;
                if (ls == 0 || ls == kLineNone)
                    continue;
                painter.setPen(QPen(Qt::black, (ls == 5 ? 2.0 : ls == 2 ? 1.5 : 0.5) * scale));
                painter.drawLine(line);
            }
        }
        y += h;
    }
    painter.end();
    return pages;
}

int PrintReportPageToPdf(const TlcCustomSheetBook& book, int page, const QString& fileName)
{
    QFile probe(fileName);
    if (!probe.open(QIODevice::WriteOnly))
        throw UserError(QStringLiteral("不能写入文件 %1 。").arg(fileName));
    probe.close();
    QPdfWriter pdf(fileName);
    pdf.setResolution(300);
    ApplyPageSetup(book, pdf);
    return PrintReportPage(book, page, pdf);
}

} // namespace ledra::report
