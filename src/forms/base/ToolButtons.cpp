/*
 * Fills a tool bar with text buttons and gives a print button its menu. A ToolPanel puts its
 * buttons side by side in one widget, created with the first button, and each print choice passes
 * as a letter through runPrint to the form.
 */
#include "forms/base/ToolButtons.h"

#include "controls/edits/Buttons.h"
#include "forms/base/TLedraForm.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

namespace ledra::forms {

using namespace ledra::controls;

TGSpeedBtn* ToolPanel::add(const QString& name, const QString& caption, int kind)
{
    if (!m_panel) {
        m_panel = new QWidget(m_bar);
        m_panel->setObjectName(QStringLiteral("pnlTools"));
        auto* row = new QHBoxLayout(m_panel);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        m_bar->addWidget(m_panel);
    }
    auto* b = new TGSpeedBtn(m_panel);
    b->setObjectName(name);
    b->SetBtntype(TBtnType(kind));
    b->ShowCaption = true;
    b->ShowCustomCaption = true; // keeps the caption given here
    b->CustomCaptionNo = 0;
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_panel->layout()->addWidget(b);
    return b;
}

void hideEmptyGroupSeparators(QToolBar* bar)
{
    const QList<QAction*> actions = bar->actions();
    // Shown buttons count from all groups before the separator, but only from the one group after
    // it. With groups shown, hidden, shown, the first separator goes and the second stays, which
    // leaves one line between the two shown groups.
    bool shownBefore = false; // a shown button before the separator
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QAction* a = actions[i];
        if (!a->isSeparator()) {
            shownBefore = shownBefore || a->isVisible();
            continue;
        }
        bool shownAfter = false; // a shown button of the separator's own group
        for (qsizetype j = i + 1; j < actions.size() && !actions[j]->isSeparator() && !shownAfter; ++j)
            shownAfter = actions[j]->isVisible();
        a->setVisible(shownBefore && shownAfter);
    }
}

void runPrint(TLedraForm& form, QChar mode)
{
    if (mode == u'G')
        form.TemplateEdit(QString());
    else if (mode == u'V')
        form.TemplatePreview(QString());
    else
        form.TemplatePrint(QString());
}

void attachPrintMenu(QToolButton* button, TLedraForm& form, std::function<void()> after)
{
    auto run = [&form, after](QChar mode) {
        runPrint(form, mode);
        if (after)
            after();
    };
    // The button owns the menu as its parent, since setMenu does not take ownership.
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("PrintSet"));
    menu->addAction(QStringLiteral("打   印"), &form, [run] { run(u'G'); });
    menu->addAction(QStringLiteral("打印预览"), &form, [run] { run(u'V'); });
    menu->addAction(QStringLiteral("模板编辑"), &form, [run] { run(u'P'); });
    button->setMenu(menu);
    // In this mode the arrow opens the menu while a click on the button itself still emits
    // clicked, which the connection below needs. With the form as context object, that connection
    // ends with the form and can be dropped by naming the form as receiver.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    QObject::connect(button, &QAbstractButton::clicked, &form, [run] { run(u'P'); });
}

} // namespace ledra::forms
