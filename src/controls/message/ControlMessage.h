#pragma once

#include <QtCore/QString>

#include <functional>

class QWidget;

namespace ledra::controls {

enum class ControlMessageIcon { Information, Warning };

// Shows what a control has to say (a refused cell, a filter that found
// nothing) through the program's own message box, so that every box of the
// program has the same look and button captions.
void showControlMessage(QWidget* parent, const QString& text, const QString& caption,
                        ControlMessageIcon icon = ControlMessageIcon::Information);

using ControlMessageHandler = std::function<void(QWidget* parent, const QString& text, const QString& caption, ControlMessageIcon icon)>;
// Set by the program at start (empty: Qt's standard box).
void setControlMessageHandler(ControlMessageHandler handler);

} // namespace ledra::controls
