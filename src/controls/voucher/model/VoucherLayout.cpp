/*
 * Computes the pixel geometry of a voucher form: header row, entry rows, debit and lend columns,
 * total row and captions. compute fills in the widths first, since the rectangles, the total size
 * and the per-row methods are derived from them. The row methods repeat the column offsets used in
 * compute, so a changed offset must be changed in both places or cells and headers drift apart.
 * Row 0 is the header and row 6 holds the totals.
 */
#include "controls/voucher/model/VoucherLayout.h"

namespace ledra::voucher {

VoucherLayout VoucherLayout::compute(bool outMoney, bool newFormat, int systemScrollWidth)
{
    VoucherLayout l;
    l.outMoney = outMoney;
    l.newFormat = newFormat;
    const int h = l.rowHeight;
    if (outMoney) {
        // These widths must be set before the short names below copy them. Here S + C + 2 * M is
        // 461, so the debit column starts at A + 249 and the lend column at A + 355.
        l.subjectWidth = 146;
        l.moneyWidth = 105;
        l.currencyWidth = 105;
        l.currencyCaption = QStringLiteral("外  币");
    }
    const int A = l.abstractWidth, S = l.subjectWidth, M = l.moneyWidth, C = l.currencyWidth;
    l.totalWidth = A + S + C + 2 * M + kScrollBarWidth + 1;
    l.totalHeight = l.heightFor(newFormat);
    const int H = l.totalHeight;
    const int columnHeight = newFormat ? H - h : H - 1;

    l.scrollPanel = QRect(A + S + C + 2 * M - 1, 2, systemScrollWidth, H - 4);
    l.debitColumn = QRect(A + S + C - 2, 0, M, columnHeight);
    l.lendColumn = QRect(A + S + C + M - 1, 0, M + kScrollBarWidth + 2, columnHeight);
    l.abstractHeader = QRect(0, 0, A, h);
    // Starting at A - 1 puts the left edge on the last pixel of the abstract header, so the two
    // share one border line; the currency header overlaps the subject header in the same way.
    l.subjectHeader = QRect(A - 1, 0, S, h);
    l.currencyHeader = QRect(A + S - 2, 0, C + 1, h);
    l.totalLeft = newFormat ? QRect(300, 6 * h - 1, 70, h) : QRect(0, 6 * h - 1, A + S - 1, h);
    // The rulers take the lower half of the header row, under the debit and lend captions.
    l.debitRuler = QRect(A + S + C - 2, h / 2, M, h / 2 + 1);
    l.lendRuler = QRect(A + S + C + M - 1, h / 2, M, h / 2 + 1);
    l.debitTotal = QRect(A + S + C - 2, 6 * h - 1, M, h);
    l.lendTotal = QRect(A + S + C + M - 1, 6 * h - 1, M, h);
    l.editor = QRect(1, h, A - 2, h / 2 - 1);
    return l;
}

QRect VoucherLayout::abstractBackground(int r) const
{
    // Starting one pixel high and being one pixel taller than the row makes the bottom line of row
    // r the top line of row r + 1.
    return QRect(0, r * rowHeight - 1, abstractWidth, rowHeight + 1);
}

QRect VoucherLayout::subjectBackground(int r) const
{
    return QRect(abstractWidth - 1, r * rowHeight - 1, subjectWidth, rowHeight + 1);
}

QRect VoucherLayout::abstractMemo(int r) const
{
    // Lies inside the background's border, so the memo does not cover the lines around it.
    return QRect(1, r * rowHeight, abstractWidth - 2, rowHeight - 2);
}

QRect VoucherLayout::subjectMemo(int r) const
{
    return QRect(abstractWidth, r * rowHeight, subjectWidth - 2, rowHeight - 2);
}

QRect VoucherLayout::debitCell(int r) const
{
    return QRect(abstractWidth + subjectWidth + currencyWidth - 2, r * rowHeight - 1, moneyWidth, rowHeight + 1);
}

QRect VoucherLayout::lendCell(int r) const
{
    return QRect(abstractWidth + subjectWidth + currencyWidth + moneyWidth - 1, r * rowHeight - 1, moneyWidth, rowHeight + 1);
}

QRect VoucherLayout::currencyCell(int r) const
{
    return QRect(abstractWidth + subjectWidth - 2, r * rowHeight - 1, currencyWidth + 1, rowHeight + 1);
}

QPoint VoucherLayout::abstractCaption(QSize label) const
{
    return QPoint((abstractWidth - label.width()) / 2, (rowHeight - label.height()) / 2);
}

QPoint VoucherLayout::subjectCaption(QSize label, QSize abstractLabel) const
{
    // The height comes from the abstract label, not from this one, so the header captions keep a
    // common top even when their labels differ in height.
    return QPoint(abstractWidth + (subjectWidth - label.width()) / 2, abstractCaption(abstractLabel).y());
}

QPoint VoucherLayout::currencyCaptionAt(QSize label, QSize abstractLabel) const
{
    return QPoint(abstractWidth + subjectWidth + (currencyWidth - label.width()) / 2, abstractCaption(abstractLabel).y());
}

QPoint VoucherLayout::debitCaption(QSize label) const
{
    // Centred in the upper half of the header row only, because the ruler fills the lower half.
    return QPoint(abstractWidth + subjectWidth + currencyWidth + (moneyWidth - label.width()) / 2,
                  (rowHeight / 2 + 1 - label.height()) / 2);
}

QPoint VoucherLayout::lendCaption(QSize label, QSize debitLabel) const
{
    return QPoint(abstractWidth + subjectWidth + currencyWidth + moneyWidth + (moneyWidth - label.width()) / 2 + 2,
                  debitCaption(debitLabel).y());
}

QPoint VoucherLayout::totalCaption(QSize label, QSize abstractLabel) const
{
    // Same offset within the row as the header captions, moved down six rows. In the new format x
    // is fixed at 310, ten pixels inside the total box that starts at 300.
    const int y = abstractCaption(abstractLabel).y() + 6 * rowHeight;
    return newFormat ? QPoint(310, y) : QPoint((abstractWidth - label.width()) / 2, y);
}

QPoint VoucherLayout::remarkLabel(Remark which)
{
    // Uses the constant kRowHeight and not the rowHeight member, so the labels match the rows only
    // while both are equal. y3 and y4 are two lines within the total row, y1 and y2 two lines
    // below it.
    const int h = kRowHeight;
    const int y1 = 7 * h + 4, y2 = 7 * h + 21, y3 = 6 * h + 5, y4 = 6 * h + 23;
    switch (which) {
    case Item:
        return QPoint(98, y1);
    case Department:
        return QPoint(290, y1);
    case Person:
        return QPoint(440, y1);
    case Partner:
        return QPoint(98, y2);
    case Salesman:
        return QPoint(290, y2);
    case Quantity:
        return QPoint(200, y3);
    case Price:
        return QPoint(200, y4);
    case TicketNo:
        return QPoint(40, y3);
    case TicketDate:
        return QPoint(40, y4);
    }
    // A value outside the listed ones gives the point (0, 0).
    return QPoint();
}

} // namespace ledra::voucher
