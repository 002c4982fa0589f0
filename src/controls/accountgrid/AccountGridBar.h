#pragma once

#include <QtWidgets/QWidget>

// The head bar `TAccountGridBarNew` over the account-book grid's body: one
// row of head cells, sized by the user, over which the head's captions,
// groups and the year cell are drawn.
namespace ledra::controls {

class AccountGridModel;

class TAccountGridBarNew : public QWidget {
    Q_OBJECT
public:
    explicit TAccountGridBarNew(AccountGridModel& model, QWidget* parent = nullptr);
    ~TAccountGridBarNew() override;

    // The left edge of a head column as painted, -1 when not painted.
    int columnLeft(int col) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // The column whose right boundary is under x, -1 when none.
    int boundaryAt(int x) const;

    AccountGridModel& m_model;
    int m_sizingCol = -1;
};

} // namespace ledra::controls
