#pragma once

#include "common/data/DataPacket.h"
#include "common/numeric/Decimal.h"
#include "print/PrintTemplate.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtGui/QPageLayout>

#include <vector>

class QPainter;
class QPagedPaintDevice;

// The page layout engine: lays a template's head and body out on pages and
// paints them on any paged device (PDF writer, printer, preview). It needs
// no window; the pagination depends only on the template (paper, margins,
// font sizes), so the same data gives the same pages on every device.
namespace ledra::print {

struct LayoutRow {
    enum class Kind { Data, BroughtForward, CarriedForward, Total };
    Kind kind = Kind::Data;
    qsizetype bodyRow = -1; // for Data
};

struct LayoutPage {
    QList<LayoutRow> rows;
    qsizetype lastBodyRow = -1; // the last data row on this page or before it
    int band = 0;               // the band of columns it prints (ReportLayout::bandColumns)
};

inline constexpr QStringView kBroughtForwardText = u"承前页";
inline constexpr QStringView kCarriedForwardText = u"过次页";
inline constexpr QStringView kTotalText = u"合计";

class ReportLayout {
public:
    ReportLayout(PrintTemplate tpl, DataPacket head, DataPacket body);

    const PrintTemplate& pageTemplate() const { return m_tpl; }
    QPageLayout pageLayout() const;
    QSizeF pageSizeMm() const { return m_pageMm; }
    int pageCount() const { return int(m_pages.size()); }
    const QList<LayoutPage>& pages() const { return m_pages; }
    int rowsPerPage() const { return m_rowsPerPage; }

    QString titleText() const;
    // "label：value" of a head field; the value alone when the label is blank.
    QString headText(const HeadFieldSpec& field) const;
    // A body cell as printed: the column's number format applied to numbers.
    QString cellText(qsizetype bodyRow, int column) const;
    // The column's sum over the data rows up to and including bodyRow
    // (-1: none); empty for a column without a total.
    QString runningTotalText(qsizetype bodyRow, int column) const;
    // The text a row of a page prints in a column.
    QString rowText(int page, const LayoutRow& row, int column) const;
    // Column widths in millimetres, scaled down to fit the printable width
    // (not scaled when the columns print in bands).
    const std::vector<double>& columnWidths() const { return m_widths; }
    // The template columns of each band, in order: one band of every column
    // unless the template repeats its key columns on bands of their own.
    const std::vector<std::vector<int>>& bandColumns() const { return m_bands; }

    // Paints one page (0-based) on the painter's device.
    void renderPage(QPainter& painter, int page) const;
    // Paints pages first..last (-1: to the end), one device page each, on a
    // device whose page layout is set (pageLayout()); the number painted,
    // -1 when the device cannot be painted on.
    int render(QPagedPaintDevice& device, int first = 0, int last = -1) const;

private:
    struct Geometry {
        double titleHeight = 0, headRowHeight = 0, bodyRowHeight = 0;
        int rowsAbove = 0, rowsBelow = 0;
    };
    void splitIntoBands(double available);
    void paginate();
    void computeTotals();
    QString formatSum(const Decimal& sum, int column) const;

    PrintTemplate m_tpl;
    DataPacket m_head;
    DataPacket m_body;
    std::vector<int> m_bodyField; // body field of each template column, -1 when missing
    std::vector<double> m_widths;
    std::vector<std::vector<int>> m_bands;
    QSizeF m_pageMm;
    Geometry m_geo;
    int m_rowsPerPage = 1;
    QList<LayoutPage> m_pages;
    // Prefix sums per total column, taken at the last data row of each page
    // and at the end; with the digits seen, so sums print like their cells.
    struct ColumnSums {
        std::vector<Decimal> prefix; // prefix[i]: rows 0..i
        int decimals = 0;
        bool grouped = false;
    };
    std::vector<ColumnSums> m_sums;
};

} // namespace ledra::print
