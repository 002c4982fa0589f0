#pragma once

#include "forms/help/Help.h"

#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>

namespace ledra::admin {

// A button of a window's button row, named after its caption unless a
// name is given (tests and the help find it by that name).
inline QPushButton* addButton(QWidget* panel, QLayout* layout, const QString& caption, const QString& name = {})
{
    auto* b = new QPushButton(caption, panel);
    b->setObjectName(name.isEmpty() ? caption : name);
    layout->addWidget(b);
    return b;
}

// The window's help button "btnHelp": it opens the window's help topic.
inline QPushButton* addHelpButton(QWidget* panel, QLayout* layout, const QString& topic, const QString& caption = QStringLiteral("帮助"))
{
    auto* b = addButton(panel, layout, caption, QStringLiteral("btnHelp"));
    QObject::connect(b, &QPushButton::clicked, b, [topic] { forms::ShowHelp(topic); });
    return b;
}

} // namespace ledra::admin
