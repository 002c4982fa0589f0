#include "controls/grid/model/YtxGridCore.h"

#include "common/routines/TrimText.h"

namespace ledra::controls {

YtxGridCore::YtxGridCore(QObject* parent)
    : QObject(parent), m_columns([this](TGridColumn& c, int code) { ColumnChanged(c, code); })
{
}

YtxGridCore::~YtxGridCore() = default;

bool YtxGridCore::FieldListChanged() const
{
    if (m_fieldListAll.size() != m_lastFieldList.size())
        return true;
    for (qsizetype i = 0; i < m_fieldListAll.size(); ++i)
        if (m_fieldListAll[i].compare(m_lastFieldList[i], Qt::CaseInsensitive) != 0)
            return true;
    return false;
}

void YtxGridCore::ColumnChanged(TGridColumn&, int) {}

bool YtxGridCore::RowIsBlank(int viewRow) const
{
    const int columns = viewColumnCount();
    for (int c = 1; c < columns; ++c)
        if (!isTrimmedEmpty(viewText(viewRow, c)))
            return false;
    return true;
}

void YtxGridCore::MarkBlankRows()
{
    const int rows = viewRowCount();
    for (int r = 0; r < rows; ++r)
        m_rows.Row(r)->Blank = RowIsBlank(r);
}

} // namespace ledra::controls
