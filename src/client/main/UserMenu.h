#pragma once

#include "session/ClientDataSet.h"

#include <QtCore/QList>
#include <QtCore/QString>

// The operator's menu as data: built from the rows of the menu procedure
// ("Suc_HQ_XtCD": F_idNO, Fuc_no, CAPTION, child, VERSION, ONCLICK) by the
// main window's rules, then drawn by the window. Qt Core only.
namespace ledra::client {

struct MenuNode {
    QString caption; // sub-items carry three blanks after their caption
    int fucNo = 0;   // the item's Tag
    bool separator = false;
    bool visible = true;
    bool clickable = false; // items without sub-items open their function
    QList<MenuNode> children;
};

// Top-level items (F_idNO 1000) in row order, each with its sub-menu; a top
// item whose sub-menu holds nothing or separators only is hidden.
QList<MenuNode> BuildUserMenu(const ClientDataSet& rows);

// What a click on the item with this Tag opens: the row's ONCLICK text, or
// empty when no row has the number or its VERSION is "m" (a heading).
QString MenuClickCaption(const ClientDataSet& rows, int fucNo);

} // namespace ledra::client
