/*
 * Shows tables of plain strings in the framework grid by lending each caption one text kind of the
 * column catalogue. The constructor fixes the columns, and setRows then packs the strings under
 * the same kind captions and loads them. Three row numberings meet here: a caller's index and a
 * shown row count from 0, while the model's data rows and view rows count from 1. The reading
 * methods convert between them, so a filter or sort changes where a row is shown but not its
 * index.
 */
#include "forms/base/TextListGrid.h"

#include "common/data/DataPacket.h"
#include "common/grid/ColumnKindCatalogue.h"
#include "forms/base/TfrmDialogParent.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <stdexcept>

namespace ledra::forms {
namespace {

// The catalogue's plain text kinds that carry the columns (a list's caption
// need be no kind of the catalogue); each column shows its own caption.
constexpr const char16_t* kTextKinds[] = {u"字符串",   u"字符串1", u"字符串2", u"字符串3", u"字符串4",  u"字符串5",
                                          u"字符串6",  u"字符串7", u"字符串8", u"字符串9", u"字符串10", u"字符串11",
                                          u"字符串12", u"备注",    u"摘要",    u"单据备注"};

QString kindCaption(int column)
{
    // The table has 16 entries, so columns 0 to 15 pass; a seventeenth caption throws out of the
    // constructor instead of reading past the array.
    if (column >= int(std::size(kTextKinds)))
        throw std::logic_error("a text list has more columns than the grid has text kinds");
    return QString::fromUtf16(kTextKinds[column]);
}

} // namespace

TextListGrid::TextListGrid(const QStringList& captions, QWidget* parent, const QString& name)
    : TGeneralGrid(parent)
    , m_captions(captions)
{
    setObjectName(name);
    QStringList fields = {QStringLiteral("行号;FIX")};
    for (int c = 0; c < captions.size(); ++c) {
        fields.append(kindCaption(c) + u';' + captions.at(c) + QStringLiteral(";"));
        // Grows in step with the captions, because text() and shownTable() use one column number
        // for both lists.
        m_kinds.push_back(grid::KindOfCaption(kindCaption(c)));
    }
    FieldListAll() = fields;
    ApplyFieldList();
    connect(this, &TGeneralGrid::OnDblClick, this, [this] {
        if (const int index = currentIndex(); index >= 0)
            emit activated(index);
    });
    // A filter leaves the current row where it was, on a row it may have
    // emptied: the first row shown becomes current then.
    connect(&Model(), &controls::GeneralGridModel::viewReset, this, [this] {
        // A current row that is still shown is kept, and an empty view has no row to move to.
        if (currentIndex() < 0 && shownRowCount() > 0)
            Model().SetCurrentRow(1);
    });
}

void TextListGrid::setRows(const QList<QStringList>& rows)
{
    QList<FieldInfo> fields;
    for (int c = 0; c < m_captions.size(); ++c)
        fields.append({kindCaption(c), FieldType::String, 255});
    DataPacket packet(fields);
    for (const QStringList& row : rows) {
        QVariantList cells;
        // A row shorter than the captions gets empty cells; surplus cells are dropped.
        for (int c = 0; c < m_captions.size(); ++c)
            cells.append(row.value(c));
        packet.appendRow(cells);
    }
    LoadFromDataSet(packet);
    // Clearing the sort before rendering keeps an order chosen for earlier rows from deciding
    // which one becomes row 1.
    Model().ClearSort();
    Model().RenderView();
    Model().SetCurrentRow(rows.isEmpty() ? 0 : 1);
}

int TextListGrid::shownRowCount() const
{
    int shown = 0;
    for (int r = 1; r < Model().RowCount(); ++r)
        if (Model().DataRowOf(r) > 0)
            ++shown;
    return shown;
}

QString TextListGrid::text(int shownRow, int column) const
{
    if (column < 0 || column >= int(m_kinds.size()))
        return QString();
    const int viewColumn = Model().ViewColumnOfKind(m_kinds[std::size_t(column)]);
    return viewColumn < 0 ? QString() : Model().ViewText(shownRow + 1, viewColumn);
}

int TextListGrid::currentIndex() const
{
    const int data = Model().DataRowOf(Model().GetCurrentRow());
    // Data row 3 is index 2; a view row without data gives -1.
    return data > 0 ? data - 1 : -1;
}

int TextListGrid::viewRowOf(int index) const
{
    for (int r = 1; r < Model().RowCount(); ++r)
        if (Model().DataRowOf(r) == index + 1)
            return r;
    return -1;
}

void TextListGrid::setCurrentIndex(int index)
{
    if (const int row = viewRowOf(index); row > 0)
        Model().SetCurrentRow(row);
}

QList<QStringList> TextListGrid::shownTable() const
{
    std::vector<int> columns;
    QStringList head;
    for (int c = 0; c < int(m_kinds.size()); ++c)
        if (Model().ViewColumnOfKind(m_kinds[std::size_t(c)]) >= 0) {
            // Keeps caption numbers, not view positions, so the printed columns follow the
            // captions' order even after columns were moved.
            columns.push_back(c);
            head.append(m_captions.at(c));
        }
    QList<QStringList> table = {head};
    // Relies on the shown rows filling the view from the top: with three shown, view rows 1 to 3
    // are read.
    for (int r = 0; r < shownRowCount(); ++r) {
        QStringList cells;
        for (int c : columns)
            cells.append(text(r, c));
        table.append(cells);
    }
    return table;
}

QToolButton* makeConfigButton(QWidget* parent, QObject* grid)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("configbtn"));
    button->setText(QStringLiteral("配置"));
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(QStringLiteral("配置"), button);
    // The menu and its actions end with the button, but the grid is held as a bare pointer and
    // must outlive any click.
    menu->addAction(QStringLiteral("筛选"), button, [grid] { gridFilter(grid); });
    menu->addAction(QStringLiteral("定位"), button, [grid] { gridLocate(grid); });
    menu->addAction(QStringLiteral("列配置"), button, [grid] { gridColumnSetup(grid); });
    button->setMenu(menu);
    return button;
}

} // namespace ledra::forms
