#pragma once

// Small parts the period windows share.
#include "session/TdmClient.h"

#include <QtWidgets/QPushButton>

namespace ledra::periods {

inline QPushButton* button(QWidget* owner, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Text n of the text library, or the fallback when the library has none.
inline QString libText(client::TdmClient& dm, int number, const QString& fallback)
{
    const QString t = dm.GetLibString(number);
    return t.isEmpty() ? fallback : t;
}

} // namespace ledra::periods
