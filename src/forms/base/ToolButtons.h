#pragma once

#include <QtCore/QChar>
#include <QtCore/QString>

#include <functional>

class QToolBar;
class QToolButton;
class QWidget;

namespace ledra::controls {
class TGSpeedBtn;
}

// What the list and query windows share on their tool bar: the buttons in
// one panel (so that hiding one, by a kind or a detail right, closes the
// gap) and the print button with its menu.
namespace ledra::forms {

class TLedraForm;

class ToolPanel {
public:
    explicit ToolPanel(QToolBar* bar)
        : m_bar(bar)
    {
    }
    // A text button of a standard kind (TBtnType) keeping the caption given.
    controls::TGSpeedBtn* add(const QString& name, const QString& caption, int kind);

private:
    QToolBar* m_bar;
    QWidget* m_panel = nullptr;
};

// A tool bar's separators shown only between groups that each show a
// button: a group whose buttons are all hidden leaves no separator behind.
void hideEmptyGroupSeparators(QToolBar* bar);

// The print operations by the menu's letters: 'G' the template designer,
// 'V' the preview, any other prints.
void runPrint(TLedraForm& form, QChar mode);
// The print button's menu of every list and query window: "打   印" opens
// the template designer, "打印预览" previews, "模板编辑" and the button
// itself print. The window's caption names the template. `after` runs after
// each.
void attachPrintMenu(QToolButton* button, TLedraForm& form, std::function<void()> after = {});

} // namespace ledra::forms
