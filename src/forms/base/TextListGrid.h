#pragma once

#include "controls/grid/GeneralGrid.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

class QToolButton;

namespace ledra::forms {

// A list of text rows on the framework's list grid (the row
// number, then one text column a caption) holding the rows' cell texts. Its
// filter, locate and column set-up dialogs work as on every list window, and
// the layout (columns hidden or moved, widths) is kept under the window's key.
// Rows are told by their index in what setRows was given, whatever the filter
// or a sort shows; a filter that hides the current row makes the first row
// shown current.
class TextListGrid : public controls::TGeneralGrid {
    Q_OBJECT
public:
    TextListGrid(const QStringList& captions, QWidget* parent, const QString& name = QStringLiteral("MainGrid"));

    const QStringList& captions() const { return m_captions; }
    // The rows (cells in the order of the captions); the first one current.
    void setRows(const QList<QStringList>& rows);
    // The rows on screen now.
    int shownRowCount() const;
    // The text of the caption's column in a row on screen; empty while the
    // column is hidden.
    QString text(int shownRow, int column) const;
    // The index of the current row; -1 for none.
    int currentIndex() const;
    // Makes the row of that index current (nothing while it is filtered out).
    void setCurrentIndex(int index);
    // The captions and the rows as shown (hidden columns left out), to print.
    QList<QStringList> shownTable() const;

signals:
    // A double click on the row of that index.
    void activated(int index);

private:
    int viewRowOf(int index) const;
    QStringList m_captions;
    std::vector<int> m_kinds;
};

// The "配置" tool button of a list window, its menu "筛选", "定位" and
// "列配置" opening the grid's filter, locate and column set-up dialogs.
QToolButton* makeConfigButton(QWidget* parent, QObject* grid);

} // namespace ledra::forms
