#pragma once

#include <QtCore/QString>

// A piece-work record as the dialog "增加计件工资" keeps it: the quantity and
// the amount follow each other at the work order's unit price, and the
// record is saved through "Z_new_jjgzone". Qt Core only.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::payroll {

class PieceWorkRecord {
public:
    QString employeeId;
    QString date; // "yyyy-mm-dd"
    qint64 workOrder = 0;
    QString price;    // the order's unit price as shown, four decimals
    QString quantity; // as the quantity box shows it
    QString amount;   // as the amount box shows it

    // The quantity box left: the amount is the price (four decimals) times
    // the quantity (two), shown "0.00"; false (amount 0) when the price is
    // 0, after the message "单件工价为0，总价为0".
    bool leaveQuantity();
    // The amount box left: the quantity is the amount (two decimals) over
    // the price (four), to two decimals.
    bool leaveAmount();

    // Saves the record (mode 'A' adds, 'U' changes record id) with the
    // amount price × quantity; false after "添加数据错误！" / "修改数据错误！".
    bool save(forms::FrameworkServices& services, QChar mode, qint64 id = 0);
};

} // namespace ledra::payroll
