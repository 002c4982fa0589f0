#pragma once

#include "modules/cashier/JournalBook.h"

#include <QtWidgets/QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace ledra::cashier {

// The journal window of a cashier book over JournalBook: the lines of the
// conditions with a "本日合计" row after each day, the running balance and
// the closing "合计" row; "删除" deletes the current line.
class TfrmDailyAccount : public QWidget {
    Q_OBJECT
public:
    TfrmDailyAccount(client::TdmClient& dm, int kind, bool openingItems, QWidget* parent = nullptr);
    // Reads the book for the conditions and fills the grid.
    void showConditions(const DailyQueryCond& conditions);
    void btnDeleteClick();
    const JournalBook& book() const { return m_book; }

    QLabel* lblTitle = nullptr;
    QLabel* lblSubject = nullptr;
    QLabel* lblBalance = nullptr;
    QTableWidget* MainGrid = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClose = nullptr;

    // The grid's columns of the kind: their captions, the summary's, the
    // two amounts' and the balance's positions.
    struct Columns {
        QStringList captions;
        int summary = 0, debit = 0, credit = 0, balance = 0;
    };
    static Columns columnsOf(int kind);

private:
    void fillGrid();
    JournalBook m_book;
    int m_kind;
    bool m_openingItems;
    QList<int> m_lineOfRow; // the line of each grid row, -1 for a total row
};

} // namespace ledra::cashier
