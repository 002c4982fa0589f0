/*
 * Paints one sheet of a report book onto a paged device, split over as many paper pages as it
 * needs, and can write the result as a PDF. ApplyPageSetup puts the book's paper on the device and
 * must run before PrintReportPage, which reads the page layout back from the device.
 * PrintReportPage measures the columns and rows, lets layOut choose the scale and the page breaks,
 * then draws the cells and the titles of each page. Lengths come in three units: tenths of a
 * millimetre in the setup, screen pixels in the sheet and device pixels in the painting.
 */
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

// Returns the first merged range holding the cell, borders included, or null when the cell stands
// alone.
const CellRange* mergedAt(const TcxSSBookSheet& sheet, int col, int row)
{
    for (const CellRange& m : sheet.mergedRanges())
        if (col >= m.left && col <= m.right && row >= m.top && row <= m.bottom)
            return &m;
    return nullptr;
}

// A cell's font at the print's scale (1 the sheet's own size).
QFont fontOf(const CellFont& f, double zoom = 1)
{
    QFont font(f.name);
    font.setPointSizeF(f.size * zoom);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    return font;
}

// The columns (rows) of one paper page: first and last index.
using Band = std::pair<int, int>;

// Splits sizes (screen pixels) shown at `scale` into bands of at most
// `room` device pixels; an item larger than the room gets a band of its own.
std::vector<Band> bandsOf(const std::vector<int>& sizes, double scale, double room)
{
    std::vector<Band> out;
    int first = 0;
    double used = 0;
    for (int i = 0; i < int(sizes.size()); ++i) {
        const double size = sizes[std::size_t(i)] * scale;
        // The test i > first keeps a band from being empty when its first item alone is too large.
        // With sizes 60, 60, 60, scale 1 and room 130, the third item would reach 180, so the
        // bands are 0-1 and 2-2.
        if (i > first && used + size > room) {
            out.emplace_back(first, i - 1);
            first = i;
            used = 0;
        }
        used += size;
    }
    // Closes the last band, which the loop leaves open. The list must not be empty, or the band
    // would end at -1; PrintReportPage passes at least one column and one row.
    out.emplace_back(first, int(sizes.size()) - 1);
    return out;
}

// Both ends of the band count, so a band 2-2 gives the size of item 2.
double extentOf(const std::vector<int>& sizes, const Band& band, double scale)
{
    double sum = 0;
    for (int i = band.first; i <= band.second; ++i)
        sum += sizes[std::size_t(i)] * scale;
    return sum;
}

// Where the page's cells go on paper: the scale from screen to device
// pixels and the bands across and down.
struct PaperLayout {
    double scale = 1;
    std::vector<Band> columns, rows;
    // Each band of columns is printed with each band of rows: 2 across and 3 down make 6 pages.
    int pageCount() const { return int(columns.size() * rows.size()); }
};

PaperLayout layOut(const TlcSheetPageSetup& setup, const std::vector<int>& widths, const std::vector<int>& heights, double deviceScale,
                   const QRectF& area)
{
    PaperLayout out;
    if (setup.scaleMode == 1) {
        // Fitted to pages wide and tall: shrunk (never enlarged) until the
        // bands, which break at whole columns and rows, are no more.
        const int wide = std::max(1, setup.fitPagesWide), tall = std::max(1, setup.fitPagesTall);
        // The totals ignore page breaks, so the factor made from them is only a first guess; whole
        // columns may still need more pages than asked.
        const double totalW = extentOf(widths, {0, int(widths.size()) - 1}, deviceScale);
        const double totalH = extentOf(heights, {0, int(heights.size()) - 1}, deviceScale);
        double factor = std::min({1.0, wide * area.width() / std::max(totalW, 1.0), tall * area.height() / std::max(totalH, 1.0)});
        // Example across, with room 1000, columns of 700, 700 and 600 and two pages wanted: the
        // guess is 1.0 but gives three bands. After nine cuts of 3 percent the factor is about
        // 0.76, the last two columns take 988 and two bands remain. The rows must fit at the same
        // factor. The loop stops after 200 tries at the latest and keeps the layout it has then.
        for (int i = 0; i < 200; ++i) {
            out.scale = deviceScale * factor;
            out.columns = bandsOf(widths, out.scale, area.width());
            out.rows = bandsOf(heights, out.scale, area.height());
            if (int(out.columns.size()) <= wide && int(out.rows.size()) <= tall)
                break;
            factor *= 0.97;
        }
        return out;
    }
    // Zero or less means the normal size. At 300 dpi the device scale is 3.125, so 50 percent
    // gives 1.5625 device pixels per screen pixel.
    const int percent = setup.scaleFactor > 0 ? std::clamp(setup.scaleFactor, 10, 400) : 100;
    out.scale = deviceScale * percent / 100.0;
    out.columns = bandsOf(widths, out.scale, area.width());
    out.rows = bandsOf(heights, out.scale, area.height());
    return out;
}

// The three titles of a header or footer in their band of the paper; on
// even pages the left and right titles change places when asked.
void paintTitles(QPainter& painter, const QRectF& band, const QStringList (&titles)[3], const int (&aligns)[3], bool swap, int number,
                 int count, const QDate& date)
{
    const Qt::Alignment across[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (int i = 0; i < 3; ++i) {
        // On a swap, place 0 takes title 2 and place 2 takes title 0, while the centre stays.
        const int source = swap && i != 1 ? 2 - i : i;
        const QString text = TitleText(titles[source], number, count, date);
        if (text.isEmpty())
            continue;
        // The vertical alignment travels with the title, but the horizontal one belongs to the
        // place, so a swapped title still lines up with its new edge.
        const int a = aligns[source];
        const Qt::Alignment down = a == 1 ? Qt::AlignVCenter : a == 2 ? Qt::AlignBottom : Qt::AlignTop;
        painter.drawText(band, int(across[i] | down), text);
    }
}

} // namespace

QString TitleText(const QStringList& lines, int pageNumber, int pageCount, const QDate& date)
{
    // The lines are joined first, so a field is filled in wherever it stands and however often it
    // occurs.
    QString text = lines.join(u'\n');
    text.replace(QString::fromUtf16(kTitlePageNumber), QString::number(pageNumber));
    text.replace(QString::fromUtf16(kTitlePageCount), QString::number(pageCount));
    text.replace(QString::fromUtf16(kTitleDate), date.toString(QStringLiteral("yyyy-MM-dd")));
    return text;
}

void ApplyPageSetup(const TlcCustomSheetBook& book, QPagedPaintDevice& device)
{
    const TlcSheetPageSetup& s = book.pageSetup;
    // Sizes in tenths of a millimetre.
    // One at a time: margins below a printer's least ones are refused alone
    // and the paper stays right (the painting measures the book's margins
    // from the paper's edges itself).
    device.setPageSize(QPageSize(QSizeF(s.pageWidth / 10.0, s.pageHeight / 10.0), QPageSize::Millimeter));
    // The size set before is the upright one; landscape turns it here.
    device.setPageOrientation(s.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(s.marginLeft / 10.0, s.marginTop / 10.0, s.marginRight / 10.0, s.marginBottom / 10.0),
                          QPageLayout::Millimeter);
}

int PrintReportPage(const TlcCustomSheetBook& book, int page, QPagedPaintDevice& device, const QDate& printDate)
{
    const TcxSSBookSheet& sheet = book.sheet(page);
    const TlcSheetPageSetup& setup = book.pageSetup;
    // Taken once, so all pages of a run carry the same date even when printing passes midnight.
    const QDate date = printDate.isValid() ? printDate : QDate::currentDate();
    QPainter painter;
    if (!painter.begin(&device))
        throw UserError(QStringLiteral("打印设备不能使用。"));
    const int dpi = device.logicalDpiX();
    // The painter starts at the device's printable corner: paint in the
    // paper's own co-ordinates, the book's margins measured from its edges.
    const QPageLayout pageLayout = device.pageLayout();
    // After this shift (0, 0) is the paper's corner, and everything below is measured from there.
    painter.translate(-QPointF(pageLayout.paintRectPixels(dpi).topLeft()));
    const QRectF paper = pageLayout.fullRectPixels(dpi);
    const double perTenth = dpi / 254.0; // device pixels per tenth of a millimetre
    // The area for cells inside the four margins. At 300 dpi a margin of 254 tenths, one inch, is
    // 300 device pixels.
    const QRectF area(paper.left() + setup.marginLeft * perTenth, paper.top() + setup.marginTop * perTenth,
                      paper.width() - (setup.marginLeft + setup.marginRight) * perTenth,
                      paper.height() - (setup.marginTop + setup.marginBottom) * perTenth);
    // The header fills the space between its distance from the paper's top and the cell area. With
    // a top margin of 254 and a distance of 127 it is 127 tenths high; a distance beyond the
    // margin gives height 0, not a negative one.
    const QRectF header(area.left(), paper.top() + setup.headerDistance * perTenth, area.width(),
                        std::max(0.0, area.top() - paper.top() - setup.headerDistance * perTenth));
    const double footerBottom = paper.bottom() - setup.footerDistance * perTenth;
    // The footer mirrors this, from the end of the cell area down to its distance from the paper's
    // bottom.
    const QRectF footer(area.left(), area.bottom(), area.width(), std::max(0.0, footerBottom - area.bottom()));

    // At least one column and one row, so an empty sheet still gives one page with its titles and
    // bandsOf gets a list it can split.
    const int cols = std::max(sheet.colCount(), 1), rows = std::max(sheet.rowCount(), 1);
    std::vector<int> widths(std::size_t(cols), 0), heights(std::size_t(rows), 0);
    // Hidden columns and rows take no room on paper.
    const auto shown = [](const std::map<int, HeaderItem>& items, int i) {
        const auto it = items.find(i);
        // A column or row without an entry of its own counts as visible.
        return it == items.end() || it->second.visible;
    };
    for (int c = 0; c < cols; ++c)
        widths[std::size_t(c)] = shown(sheet.columns(), c) ? sheet.columnWidth(c) : 0;
    for (int r = 0; r < rows; ++r)
        heights[std::size_t(r)] = shown(sheet.rows(), r) ? sheet.rowHeight(r) : 0;
    const double deviceScale = device.logicalDpiY() / kScreenDpi;
    const PaperLayout paperLayout = layOut(setup, widths, heights, deviceScale, area);
    const double scale = paperLayout.scale;
    // Made at the default zoom of 1, so the titles keep their size whatever scaling the cells get.
    const QFont titleFont = fontOf(*book.defaultStyle()->font);

    int number = 0;
    // Down first, then across.
    for (const Band& across : paperLayout.columns) {
        for (const Band& down : paperLayout.rows) {
            // A new page is started only before the second and later ones, so no blank sheet comes
            // first or last. From here on number is the page's number counted from 1.
            if (number++ > 0)
                device.newPage();
            const double bandW = extentOf(widths, across, scale), bandH = extentOf(heights, down, scale);
            // Centring uses the size of this page's own bands, so a narrower last page is centred
            // by itself. A band wider than the area starts at the left margin.
            const double left = area.left() + (setup.centerHorizontally ? std::max(0.0, (area.width() - bandW) / 2) : 0);
            const double top = area.top() + (setup.centerVertically ? std::max(0.0, (area.height() - bandH) / 2) : 0);
            painter.save();
            // Keeps an oversized column or a long merged range out of the margins. The restore()
            // after the cells lifts the clip again, since the titles lie outside this area.
            painter.setClipRect(area);
            double y = top;
            for (int r = down.first; r <= down.second; ++r) {
                const double h = heights[std::size_t(r)] * scale;
                double x = left;
                for (int c = across.first; c <= across.second; ++c) {
                    const double w = widths[std::size_t(c)] * scale;
                    const CellRange* m = mergedAt(sheet, c, r);
                    QRectF cell(x, y, w, h);
                    // Advanced before any of the skips below, so that a cell that is not drawn
                    // still takes its place.
                    x += w;
                    if (m && (m->left != c || m->top != r))
                        continue; // drawn with the range's first cell
                    if (m) {
                        // A merged range may reach past the sheet's last column or row; the limit
                        // keeps the sum inside the size lists.
                        cell.setWidth(extentOf(widths, {c, std::min(m->right, cols - 1)}, scale));
                        cell.setHeight(extentOf(heights, {r, std::min(m->bottom, rows - 1)}, scale));
                    }
                    const ReportCell* rc = sheet.cell(c, r);
                    // Hidden columns and rows have size 0 and end here, as do positions without a
                    // cell. A cell with an empty text goes on, because it may have borders.
                    if (!rc || cell.width() <= 0 || cell.height() <= 0)
                        continue;
                    const CellStyle& style = book.styleOf(*rc);
                    // Point sizes already follow the device's resolution, so just the print's own
                    // scaling is passed: 0.5 at 50 percent, not 1.5625.
                    painter.setFont(fontOf(*style.font, scale / deviceScale));
                    Qt::Alignment align = style.vAlign == 0 ? Qt::AlignTop : style.vAlign == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
                    // With hAlign 0 the content decides: numbers go to the right, everything else
                    // to the left.
                    align |= style.hAlign == 2                                                  ? Qt::AlignHCenter
                        : (style.hAlign == 3 || (style.hAlign == 0 && sheet.showsNumber(c, r))) ? Qt::AlignRight
                                                                                                : Qt::AlignLeft;
                    painter.setPen(Qt::black);
                    // Leaves two screen pixels free on each side, scaled like the cell, so text
                    // does not touch the border.
                    painter.drawText(cell.adjusted(2 * scale, 0, -2 * scale, 0), int(align) | (style.wordWrap ? Qt::TextWordWrap : 0),
                                     sheet.formattedText(c, r));
                    const std::pair<EdgeIndex, QLineF> edges[] = {{edgeLeft, QLineF(cell.topLeft(), cell.bottomLeft())},
                                                                  {edgeTop, QLineF(cell.topLeft(), cell.topRight())},
                                                                  {edgeRight, QLineF(cell.topRight(), cell.bottomRight())},
                                                                  {edgeBottom, QLineF(cell.bottomLeft(), cell.bottomRight())}};
                    for (const auto& [edge, line] : edges) {
                        const int ls = style.edges[edge].lineStyle;
                        if (ls == 0 || ls == kLineNone)
                            continue;
                        // Widths are in screen pixels and grow with the scale, so borders keep
                        // their proportion to the cells.
                        painter.setPen(QPen(Qt::black, (ls == 5 ? 2.0 : ls == 2 ? 1.5 : 0.5) * scale));
                        painter.drawLine(line);
                    }
                }
                y += h;
            }
            painter.restore();
            painter.setPen(Qt::black);
            painter.setFont(titleFont);
            // The test uses the paper page's number within this run, not the sheet's index in the
            // book.
            const bool swap = setup.reverseTitlesOnEvenPages && number % 2 == 0;
            paintTitles(painter, header, setup.headerTitles, setup.headerAlign, swap, number, paperLayout.pageCount(), date);
            paintTitles(painter, footer, setup.footerTitles, setup.footerAlign, swap, number, paperLayout.pageCount(), date);
        }
    }
    painter.end();
    return number;
}

int PrintReportPageToPdf(const TlcCustomSheetBook& book, int page, const QString& fileName, const QDate& printDate)
{
    // Tried first so that a file that cannot be written gives a message with its name. Opening it
    // this way creates the file or empties an existing one, and it is closed again before the PDF
    // writer uses it.
    QFile probe(fileName);
    if (!probe.open(QIODevice::WriteOnly))
        throw UserError(QStringLiteral("不能写入文件 %1 。").arg(fileName));
    probe.close();
    QPdfWriter pdf(fileName);
    // Set before painting, because PrintReportPage derives all its device pixels from the
    // resolution.
    pdf.setResolution(300);
    ApplyPageSetup(book, pdf);
    return PrintReportPage(book, page, pdf, printDate);
}

} // namespace ledra::report
