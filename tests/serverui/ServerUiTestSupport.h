#pragma once
// What the console's window tests share: a fresh server folder without a
// keyring, and a recorder in place of the message boxes.

#include "server/ServerFolderFixture.h"
#include "server/ui/MessageBoxes.h"

namespace ledra::test {

struct ShownMessage {
    QMessageBox::Icon icon;
    QString caption;
    QString text;
};

class WindowTest : public ServerFolderTest {
protected:
    server::ShowMessageFn recorder()
    {
        return [this](QMessageBox::Icon icon, const QString& caption, const QString& text) {
            messages.append(ShownMessage{icon, caption, text});
        };
    }

    QList<ShownMessage> messages;
};

} // namespace ledra::test
