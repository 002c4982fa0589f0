#pragma once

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

} // namespace ledra::admin
