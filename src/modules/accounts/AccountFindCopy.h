#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

class QWidget;

namespace ledra::client {
class TdmClient;
}

namespace ledra::accounts {

// The find dialog's rule: the record number (1-based) of the first name
// equal to the text (exact, case counts, no trimming); 0 when none.
int findAccountByName(const QStringList& names, const QString& text);
// The copy dialog's check and call: empty on success, else the message.
QString copyAccountChildren(client::TdmClient& dm, const QString& codeA, const QString& codeB);

// "科目查找" over the names of the caller's rows: result the record found,
// -1 after 取消, unchanged when closed otherwise.
void AskAccountByName(int& result, const QStringList& names, QWidget* parent = nullptr);
// "科目复制": true when the server reported the copy done.
bool CopyAccountChildren(client::TdmClient& dm, QWidget* parent = nullptr);

} // namespace ledra::accounts
