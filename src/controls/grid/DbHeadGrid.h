#pragma once

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtGui/QPixmap>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>

#include <vector>

// The visible grid's header: with DoubleHead a two-level header, one caption
// per group over its run of columns and each column's caption below;
// columns of a group without caption keep their caption over the full
// height. It also draws the sort mark.
namespace ledra::controls {

class TDbHeadGrid;

struct HeadGroupSpan {
    int first = 0;
    int last = 0;
    QString caption;
};

class DbHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit DbHeaderView(TDbHeadGrid& grid);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    TDbHeadGrid& m_grid;
};

class TDbHeadGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDbHeadGrid(QWidget* parent = nullptr);

    bool DoubleHead() const { return m_doubleHead; }
    void SetDoubleHead(bool on);
    // Height of header row 0 with the double header: twice the single
    // height, fixed at first use (0 until then).
    int HeadRowHeight() const { return m_headRowHeight; }
    // One caption per header group; HeadColCount groups.
    void SetHeadGroups(std::vector<HeadGroupSpan> groups);
    const std::vector<HeadGroupSpan>& HeadGroups() const { return m_groups; }
    int HeadColCount() const { return int(m_groups.size()); }
    // Columns whose group has an empty caption (drawn over the full height).
    QSet<int> FullHeightCols() const;

    // The sort mark: sorted column (-1 none) and whether the sort went up.
    void SetSortMark(int column, bool ascending, const QColor& sortColor);
    int SortMarkColumn() const { return m_sortColumn; }
    QPixmap SortGlyphUp;
    QPixmap SortGlyphDown;

private:
    friend class DbHeaderView;
    const HeadGroupSpan* groupOf(int column) const;

    bool m_doubleHead = false;
    int m_headRowHeight = 0;
    std::vector<HeadGroupSpan> m_groups;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    QColor m_sortColor;
};

// A small arrow picture for the sort marks and the edit button.
QPixmap arrowPixmap(bool up);

} // namespace ledra::controls
