#pragma once

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>

// The fixed geometry of the voucher entry grid: row height 42, the column
// widths of the plain and the foreign-currency mode, the places of every
// owned control for visible lines 1..5, the caption centring and the remarks
// band. The widths the grid publishes do not change it.
namespace ledra::voucher {

struct VoucherLayout {
    static constexpr int kRowHeight = 42;
    static constexpr int kScrollBarWidth = 16;

    bool outMoney = false;
    bool newFormat = false;
    int rowHeight = kRowHeight;
    int abstractWidth = 113;
    int subjectWidth = 241;
    int moneyWidth = 110;
    int currencyWidth = 0;
    int totalWidth = 0;
    int totalHeight = 0;
    QString currencyCaption; // "外  币" in foreign-currency mode

    // systemScrollWidth: the system's vertical scroll-bar width.
    static VoucherLayout compute(bool outMoney, bool newFormat, int systemScrollWidth = kScrollBarWidth);

    QRect scrollPanel;
    QRect debitColumn, lendColumn;
    QRect abstractHeader, subjectHeader, currencyHeader;
    QRect totalLeft;
    QRect debitRuler, lendRuler;
    QRect debitTotal, lendTotal;
    QRect editor;

    // Visible line 1..5.
    QRect abstractBackground(int line) const;
    QRect subjectBackground(int line) const;
    QRect abstractMemo(int line) const;
    QRect subjectMemo(int line) const;
    QRect debitCell(int line) const;
    QRect lendCell(int line) const;
    QRect currencyCell(int line) const;

    // Top-left corners of the captions for a label of the given size.
    QPoint abstractCaption(QSize label) const;
    QPoint subjectCaption(QSize label, QSize abstractLabel) const;
    QPoint currencyCaptionAt(QSize label, QSize abstractLabel) const;
    QPoint debitCaption(QSize label) const;
    QPoint lendCaption(QSize label, QSize debitLabel) const;
    // With NewFormat the total caption sits at x 310 and reads "合计".
    QPoint totalCaption(QSize label, QSize abstractLabel) const;

    // The nine remarks labels.
    enum Remark { Item, Department, Person, Partner, Salesman, Quantity, Price, TicketNo, TicketDate };
    static QPoint remarkLabel(Remark which);
    int heightFor(bool withNewFormat) const { return (withNewFormat ? 8 : 7) * rowHeight - 1; }
};

} // namespace ledra::voucher
