#pragma once

#include <QtCore/QRect>
#include <QtWidgets/QAbstractScrollArea>

#include <functional>

class QKeyEvent;

// The body grid `TAccountGridd` of the account-book grid: paints only the
// rows and columns on screen, straight from the grid model, scrolls by whole
// rows and columns, and rules its leading fixed columns like a ledger page.
namespace ledra::controls {

class AccountGridModel;

class TAccountGridd : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TAccountGridd(AccountGridModel& model, QWidget* parent = nullptr);
    ~TAccountGridd() override;

    AccountGridModel& Model() const { return m_model; }
    bool FixLineAccount() const { return m_fixLineAccount; }
    void SetFixLineAccount(bool on) { m_fixLineAccount = on; }

    // Moves the current cell there when OnSelectCell allows it, and scrolls
    // it into view. False when refused.
    bool focusCell(int col, int row, bool extend = false);
    // The cell rectangle in viewport coordinates, empty when not on screen.
    QRect cellRect(int col, int row) const;
    // The cell under a viewport point; false outside the cells.
    bool cellAt(const QPoint& pos, int& col, int& row) const;
    // Rows shown whole below the fixed row.
    int visibleRowCount() const;

    // May refuse a move of the current cell (col, row, canSelect).
    std::function<void(int col, int row, bool& canSelect)> OnSelectCell;

signals:
    void OnClick();
    void OnDblClick();
    void OnEnter();
    void OnExit();
    // Before the grid moves; a handler that calls e->ignore() keeps the key from it.
    void OnKeyDown(QKeyEvent* e);
    void OnMouseMove(Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBars();
    void scrollIntoView(int col, int row);
    int rowHeight() const;
    int maxLeftCol() const;
    int maxTopRow() const;
    // Left edge of a column as painted, -1 when it is hidden or off screen.
    int columnLeft(int col) const;
    void paintRuling(class QPainter& p) const;

    AccountGridModel& m_model;
    bool m_fixLineAccount = false;
    bool m_syncing = false;
    bool m_selecting = false;
};

} // namespace ledra::controls
