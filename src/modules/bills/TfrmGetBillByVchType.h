#pragma once

#include "modules/basedata/GoodsPickers.h"

#include <QtCore/QStringList>

class QAction;

// The source-bill picker of 选单: the bills of the source type (slot 12)
// that the list procedure answers for the conditions, one chosen by 选中,
// a double click or Enter. In the row mode the lines of the bill under the
// cursor are shown below the list, all ticked; the choice then also tells
// which lines to take.
namespace ledra::bills {

class TfrmGetBillByVchType : public basedata::TfrmRowPicker {
    Q_OBJECT
public:
    TfrmGetBillByVchType(client::TdmClient& dm, const forms::TConditions& conditions, bool rowMode = false, QWidget* parent = nullptr);

    // Lists the bills (and the lines of the first); the list procedure's
    // negative code (after its message).
    int reload();
    // The chosen bill's dcode (0 before a choice).
    int chosenDcode() const { return m_chosen; }
    // Row mode: one mark per line of the chosen bill, "dj_jlid=T" for a
    // ticked line and "dj_jlid=F" for another.
    QStringList lineMarks() const { return m_marks; }

    // The lines of the bill under the cursor, every one ticked.
    void loadLines();
    int lineCount() const;
    // The line grid's tick of every line: 全选 (true) and 取消全选 (false).
    void tickAllLines(bool ticked);

    controls::TGeneralGrid* Detail_GenGrid = nullptr;
    controls::TGBitbtn *btnQueryCond = nullptr, *btnRefresh = nullptr;
    QAction *actSelectAll = nullptr, *actClearSelect = nullptr;

private:
    int m_chosen = 0;
    int m_linesOf = 0; // the bill whose lines are shown
    QStringList m_marks;
};

// The chosen bill's dcode, 0 when nothing was chosen or the list was refused.
int SelectSourceBill(client::TdmClient& dm, const forms::TConditions& conditions, QWidget* parent = nullptr);
// The same in the row mode: `lines` gets the line marks of the chosen bill
// (empty when nothing was chosen).
int SelectSourceBillRows(client::TdmClient& dm, const forms::TConditions& conditions, QStringList& lines, QWidget* parent = nullptr);

// The source rows a list of line marks ticks ("id=T"); marks of other
// values leave their line out.
QSet<int> tickedLines(const QStringList& marks);

} // namespace ledra::bills
