/*
 * Keeps the columns of a grid in definition order beside a separate visible order, and adds two
 * small helpers, row information that grows on demand and an integer list with a cursor. The
 * definition list owns the columns, while the visible list holds plain pointers into it. A column
 * asks its collection for its visible position and reports a changed total text through the
 * callback it got when added.
 */
#include "controls/grid/model/GridColumns.h"

namespace ledra::controls {

Q_LOGGING_CATEGORY(lcGrid, "ledra.controls.grid")

TGridColumn::TGridColumn(TGridColumns& owner, QString name, ChangeCallback callback)
    : m_owner(owner)
    , m_name(std::move(name))
    , m_totalText(QString::fromUtf16(kNoTotalValue))
    , m_callback(std::move(callback))
{
}

void TGridColumn::SetTotalText(const QString& text)
{
    // An equal text returns before the callback, so setting the same text again notifies nobody.
    if (text == m_totalText)
        return;
    m_totalText = text;
    if (m_callback)
        m_callback(*this, kTotalTextChanged);
}

int TGridColumn::VisibleIndex() const
{
    return m_owner.IndexOfVisible(this);
}

TGridColumn& TGridColumns::Add(const QString& name)
{
    if (FindByName(name))
        throw GridError(QStringLiteral("该列已经存在，不能添加重复名称的列"));
    m_items.push_back(std::make_unique<TGridColumn>(*this, name, m_callback));
    return *m_items.back();
}

void TGridColumns::Clear()
{
    // The plain pointers go first, because clearing m_items destroys the columns they point to.
    m_visible.clear();
    m_items.clear();
}

TGridColumn& TGridColumns::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw GridError(QStringLiteral("数组访问越界！"));
    return *m_items[std::size_t(index)];
}

TGridColumn* TGridColumns::FindByKind(int kind) const
{
    for (const auto& c : m_items)
        if (c->Kind == kind)
            return c.get();
    return nullptr;
}

TGridColumn* TGridColumns::FindByName(QStringView name) const
{
    for (const auto& c : m_items)
        if (c->ColumnName().compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

void TGridColumns::SetVisibleOrder(const QStringList& names)
{
    for (const auto& c : m_items)
        c->Visible = false;
    m_visible.clear();
    for (const QString& name : names) {
        // Names that were not added before are passed over without an error.
        if (TGridColumn* c = FindByName(name)) {
            m_visible.push_back(c);
            c->Visible = true;
        }
    }
}

TGridColumn* TGridColumns::VisibleItem(int index) const
{
    if (index < 0 || index >= VisibleCount())
        return nullptr;
    return m_visible[std::size_t(index)];
}

int TGridColumns::IndexOfVisible(const TGridColumn* column) const
{
    for (std::size_t i = 0; i < m_visible.size(); ++i)
        if (m_visible[i] == column)
            return int(i);
    return -1;
}

TGridRow* TGridRows::Row(int row)
{
    if (row < 0)
        return nullptr;
    // Row(4) on an empty list creates rows 0 to 4. Growing can move the rows in memory, so a
    // pointer from an earlier call must not be kept across it.
    if (std::size_t(row) >= m_rows.size())
        m_rows.resize(std::size_t(row) + 1);
    return &m_rows[std::size_t(row)];
}

int TLayoutNum::Current() const
{
    if (m_cursor >= m_items.size())
        throw GridError(QStringLiteral("Assertion failed: TLayoutNum cursor past the end"));
    return m_items[m_cursor];
}

} // namespace ledra::controls
