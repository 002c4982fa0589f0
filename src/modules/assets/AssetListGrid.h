#pragma once

#include "forms/base/TextListGrid.h"

class QBoxLayout;

namespace ledra::forms {
class TfrmMDIParent;
}

namespace ledra::assets {

// The list grid of the asset windows is the forms' text list grid, with its
// "配置" tool button.
using AssetListGrid = forms::TextListGrid;
using forms::makeConfigButton;

// What the asset list windows' constructors share: the window's name,
// caption and title, closing frees it, and its working area a tool row (the
// tools in order, then the room left) above a list grid of the captions. The
// layout is returned so that a window can put a line between them.
QBoxLayout* setUpAssetList(forms::TfrmMDIParent& window, const QString& name, const QString& caption, const QList<QWidget*>& tools,
                           AssetListGrid* grid);

} // namespace ledra::assets
