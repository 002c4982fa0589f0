#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/desktop/GraphFace.h"

#include <QtGui/QPixmap>

#include <functional>

class QStackedWidget;
class QToolButton;
class QPushButton;

namespace ledra::desktop {

// The navigator's pictures, drawn by the program itself under the names
// the window asks for ("XSGL", "XSGL_HOT", "XSGL_HOT_BLUE", "BACK", ...).
QPixmap navigatorPicture(const QString& name, const QSize& size);

// The graphical navigator ("主界面"): the areas down the left, the chosen
// area's document flow in the middle, its report links on the right.
class TfrmGraphFace : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    using Opener = std::function<void(const QString& caption)>;
    TfrmGraphFace(client::TdmClient& dm, Opener open, QWidget* parent = nullptr);

    GraphFace& logic() { return m_face; }
    QToolButton* areaButton(int page) const { return m_areas.value(page - 1); }
    // The flow picture of that number on the current page, nullptr when not shown.
    QToolButton* flowButton(int number) const;
    QPushButton* reportLink(int slot) const { return m_reports.value(slot - 1); }
    QPushButton* baseLink(int number) const;
    int shownPage() const;

private:
    void click(int number);
    void showArea(int page);

    GraphFace m_face;
    Opener m_open;
    QList<QToolButton*> m_areas;
    QStackedWidget* m_pages = nullptr;
    QList<QPushButton*> m_reports;
    QList<QPushButton*> m_baseLinks;
};

} // namespace ledra::desktop
