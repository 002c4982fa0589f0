/*
 * Gives a statistics window over one tree level a single button that either closes the window or
 * climbs a level, and maps a mode to its tree slot and column captions. Click and label both ask
 * the tree whether it is at the top.
 */
#include "modules/statistics/TreeStatWindow.h"

#include "controls/edits/Buttons.h"

namespace ledra::statistics {

using namespace ledra::controls;

int treeSlotOf(QChar mode)
{
    return mode == u'E' ? btEtype : mode == u'D' ? btDtype : btBtype;
}

QString codeCaptionOf(QChar mode)
{
    return mode == u'E' ? QStringLiteral("职员编号") : mode == u'D' ? QStringLiteral("部门编号") : QStringLiteral("单位编号");
}

QString nameCaptionOf(QChar mode)
{
    return mode == u'E' ? QStringLiteral("职员全名") : mode == u'D' ? QStringLiteral("部门全名") : QStringLiteral("单位全名");
}

TreeStatWindow::TreeStatWindow(client::TdmClient& dm, forms::QueryDescription description, QChar mode, QWidget* parent)
    : TfrmQueryWindow(dm, std::move(description), parent)
    , m_mode(mode)
{
}

void TreeStatWindow::AddCloseOrClimb()
{
    btnClose = AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] { CloseOrClimb(); });
}

void TreeStatWindow::CloseOrClimb()
{
    if (Tree().atTop())
        close();
    else
        WalkUp();
}

void TreeStatWindow::AfterQuery()
{
    // btnClose is null until AddCloseOrClimb has run, so a window without that button passes
    // through here unchanged.
    if (btnClose)
        btnClose->setText(Tree().atTop() ? QStringLiteral("关闭") : QStringLiteral("返回"));
}

} // namespace ledra::statistics
