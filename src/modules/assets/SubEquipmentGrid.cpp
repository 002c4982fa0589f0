/*
 * A table for the sub-equipment of an asset card, checked in two stages. While a cell is typed,
 * the delegate's validator holds it to its byte limit; when the current cell changes, leaveCell()
 * brings the text into form, fills defaults or refuses the move. setRows() and rows() translate
 * between SubEquipment and columns 0 to 6. The same column numbers are used by captions(),
 * subEquipmentByteLimit() and leaveCell(), so a new or moved column touches all of them.
 */
#include "modules/assets/SubEquipmentGrid.h"

#include "common/text/Cp936.h"
#include "modules/assets/AssetMessages.h"

#include <QtGui/QValidator>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>

namespace ledra::assets {
namespace {

// Refuses an edit whose text takes more bytes than the limit.
class ByteLimitValidator : public QValidator {
public:
    ByteLimitValidator(int limit, QObject* parent)
        : QValidator(parent)
        , m_limit(limit)
    {
    }
    // Counts code page 936 bytes, not characters: a Chinese character takes 2, so a limit of 9
    // holds four of them and one ASCII letter. QLineEdit rejects a key whose result is Invalid.
    State validate(QString& input, int&) const override { return cp936::byteLength(input) <= m_limit ? Acceptable : Invalid; }

private:
    int m_limit;
};

// The cells' editors, each with the byte limit of its column.
class SubEquipmentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a line edit can take the validator. It is owned by the editor and goes with it when
        // the cell closes.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setValidator(new ByteLimitValidator(subEquipmentByteLimit(index.column()), line));
        return editor;
    }
};

QString cellText(const QTableWidget& grid, int row, int column)
{
    // A cell that was never filled has no item, and QTableWidget then returns null; it reads as
    // empty text.
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

} // namespace

int subEquipmentByteLimit(int column)
{
    switch (column) {
    case 2: // unit
    case 3: // quantity
    case 4: // amount
        return 9;
    case 5: // date of use
        return 12;
    default: // name, model, notes
        return 50;
    }
}

SubEquipmentGrid::SubEquipmentGrid(int rows, bool readOnly, const QDate& loginDate, QWidget* parent)
    : QTableWidget(std::max(rows, 1), int(captions().size()), parent)
    , m_loginDate(loginDate)
{
    setObjectName(QStringLiteral("sgdFixing"));
    setHorizontalHeaderLabels(captions());
    setItemDelegate(new SubEquipmentDelegate(this));
    // A read-only grid also goes without the connection below; otherwise merely moving through it
    // would write defaults into its cells.
    if (readOnly)
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    else
        connect(this, &QTableWidget::currentCellChanged, this, [this](int, int, int previousRow, int previousColumn) {
            // The previous cell is -1 when there was none, as on the first selection. m_moving
            // covers the jump back: setCurrentCell() emits this signal again, and without the flag
            // the cell the user was refused would itself be checked as one being left.
            if (m_moving || previousRow < 0 || previousColumn < 0 || leaveCell(previousRow, previousColumn))
                return;
            m_moving = true; // back to the refused cell
            setCurrentCell(previousRow, previousColumn);
            m_moving = false;
        });
}

QStringList SubEquipmentGrid::captions()
{
    return {QStringLiteral("设备名称"), QStringLiteral("规格型号"), QStringLiteral("单位"), QStringLiteral("数量"),
            QStringLiteral("金额"),     QStringLiteral("使用日期"), QStringLiteral("备注")};
}

void SubEquipmentGrid::setRows(const QList<SubEquipment>& rows)
{
    clearContents();
    // Keeps one empty row after the data and never shrinks the grid: 3 records in a grid of 10
    // rows leave 10, while 10 records make it 11.
    setRowCount(std::max(rowCount(), int(rows.size()) + 1));
    for (int i = 0; i < rows.size(); ++i) {
        const SubEquipment& s = rows.at(i);
        const QStringList cells = {s.name.trimmed(),     s.model.trimmed(),  s.unit.trimmed(),
                                   s.quantity.trimmed(), s.amount.trimmed(), subEquipmentCellText(5, s.dateOfUse, m_loginDate),
                                   s.notes.trimmed()};
        for (int c = 0; c < cells.size(); ++c)
            setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
}

// Nothing is skipped, so an index in the result equals the grid row; leaveCell() depends on that
// when it passes its row to the name check.
QList<SubEquipment> SubEquipmentGrid::rows() const
{
    QList<SubEquipment> out;
    for (int r = 0; r < rowCount(); ++r)
        out.append({cellText(*this, r, 0), cellText(*this, r, 1), cellText(*this, r, 2), cellText(*this, r, 3), cellText(*this, r, 4),
                    cellText(*this, r, 5), cellText(*this, r, 6)});
    return out;
}

bool SubEquipmentGrid::leaveCell(int row, int column)
{
    const QString text = cellText(*this, row, column);
    const auto put = [&](int c, const QString& t) {
        if (cellText(*this, row, c) != t)
            setItem(row, c, new QTableWidgetItem(t));
    };
    if (column == 0) {
        if (text.trimmed().isEmpty())
            return true;
        // Tested before any default is written, so a refused name leaves the rest of the row
        // untouched.
        if (subEquipmentNameTaken(rows(), row))
            return refused(QStringLiteral("设备名称不能相同！"));
        // An empty quantity marks a row named for the first time. Once it holds "0", leaving the
        // name again adds no further row, so the grid grows by one per new name.
        if (cellText(*this, row, 3).trimmed().isEmpty()) {
            put(3, QStringLiteral("0"));
            setRowCount(rowCount() + 1);
        }
        if (cellText(*this, row, 4).trimmed().isEmpty())
            put(4, QStringLiteral("0.00"));
        if (cellText(*this, row, 5).trimmed().isEmpty())
            put(5, m_loginDate.toString(QStringLiteral("yyyy/MM/dd")));
        return true;
    }
    // The other columns are only rewritten in their form; the move away from them is not refused.
    put(column, subEquipmentCellText(column, text, m_loginDate));
    return true;
}

} // namespace ledra::assets
