#pragma once

#include "controls/billgrid/model/BillRows.h"

#include <QtCore/QString>

#include <functional>

// The bill-line calculation of the editable grid: which kinds may be typed,
// what a committed cell text recomputes in its line, and column totals.
namespace ledra::billgrid {

// The base-record kinds a grid's lines are built on (ordinals of TBasicType).
enum class LineBasicType { btNo = 0, btAtype = 1, btPtype = 2, btBtype = 3, btEtype = 7, btKtype = 8 };

// What a committed edit did.
enum class EditOutcome {
    Refused,    // the edit cell got its remembered text back
    Kept,       // the stored value is shown again; nothing changed
    Stored,     // the text (or its number) was stored without recomputing the line
    Cleared,    // the line was emptied
    Recomputed, // the line was recomputed and written back
};

class BillLineCalc {
public:
    explicit BillLineCalc(BillRows& rows)
        : m_rows(rows)
    {
    }

    // Switches of the grid.
    int Vchtype = 0;
    LineBasicType BasicType = LineBasicType::btNo;
    bool ReadOnly = false;
    bool TaxAmountEditable = false;
    bool AuxUnitLinked = false;
    bool AuxFromQty = false;
    double TaxTotalDecimal = 0.03;
    bool AllowZeroPrice = false;

    // Events: the form's answer to whether a kind may be typed, the totals
    // event, and message boxes (text, title).
    std::function<void(int kind, bool& canModify)> CanModifyForFieldEvent;
    std::function<void()> CalcHejiEvent;
    std::function<void(const QString& text, const QString& title)> ShowMessage;

    int KeyIdKind() const;
    bool CanModifyKind(int kind) const;
    EditOutcome CellEdited(int kind, int row, const QString& text);
    // CellEdited with the visible text of the kind's column in that row;
    // kind and row both 0: the edit cell and its kind.
    EditOutcome RecalcCell(int kind, int row);
    double GetColumnTotal(int kind) const;
    void SetKindDigits(int kind, int digits) { m_rows.setKindDigits(kind, digits); }

    static QString tooLargeMessage() { return QStringLiteral("数值超出计算范围，输入未被接受。"); }

private:
    struct Line;
    EditOutcome refuse(int kind, int row);
    EditOutcome finish(int row, EditOutcome outcome);
    EditOutcome noQuantityColumn(int kind, int row, double v);
    EditOutcome compute(int kind, int row, double v, const QString& text);
    void fireTotals();
    double R(int kind, double x) const;

    BillRows& m_rows;
};

} // namespace ledra::billgrid
