/*
 * Gives an asset list window its name, titles and close behaviour, then fills its entry panel with
 * a row of tools above the grid.
 */
#include "modules/assets/AssetListGrid.h"

#include "forms/base/TfrmDialogParent.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace ledra::assets {

QBoxLayout* setUpAssetList(forms::TfrmMDIParent& window, const QString& name, const QString& caption, const QList<QWidget*>& tools,
                           AssetListGrid* grid)
{
    window.setObjectName(name);
    window.setWindowTitle(caption);
    window.SetTitle(caption);
    window.setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(window.pnlEntry);
    auto* row = new QHBoxLayout;
    for (QWidget* tool : tools)
        row->addWidget(tool);
    row->addStretch();
    layout->addLayout(row);
    // Stretch 1 against the tool row's 0 sends the spare height to the grid.
    layout->addWidget(grid, 1);
    return layout;
}

} // namespace ledra::assets
