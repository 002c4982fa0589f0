#pragma once

#include "controls/grid/GeneralGrid.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

class QBoxLayout;
class QToolButton;

namespace ledra::forms {
class TfrmMDIParent;
}

namespace ledra::assets {

// The list grid of the asset windows: the framework's list grid (the row
// number, then one text column a caption) holding the rows' cell texts. Its
// filter, locate and column set-up dialogs work as on every list window, and
// the layout (columns hidden or moved, widths) is kept under the window's key.
// Rows are told by their index in what setRows was given, whatever the filter
// or a sort shows.
class AssetListGrid : public controls::TGeneralGrid {
    Q_OBJECT
public:
    AssetListGrid(const QStringList& captions, QWidget* parent, const QString& name = QStringLiteral("MainGrid"));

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

// The "配置" tool button of the asset lists, its menu "筛选", "定位" and
// "列配置" opening the grid's filter, locate and column set-up dialogs.
QToolButton* makeConfigButton(QWidget* parent, QObject* grid);

// What the asset list windows' constructors share: the window's name,
// caption and title, closing frees it, and its working area a tool row (the
// tools in order, then the room left) above a list grid of the captions. The
// layout is returned so that a window can put a line between them.
QBoxLayout* setUpAssetList(forms::TfrmMDIParent& window, const QString& name, const QString& caption, const QList<QWidget*>& tools,
                           AssetListGrid* grid);

} // namespace ledra::assets
