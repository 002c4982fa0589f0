#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The operator's saved query schemes of a book kind ("我的账簿") and the
// summary options ("我的摘要") over "PZ_Set_KjZb", without a window: the
// tree's schemes, which one the dialog opens on, and the summary option
// string read from and written to its check boxes.
namespace ledra::client {
class TdmClient;
}

namespace ledra::books {

struct BookScheme {
    QString name;
    bool lastUsed = false;
    QStringList conditions; // Condition01..Condition20
};

class BookSchemes {
public:
    // kind: the dialog's book code ("MXZ" ...); summary: the summary options.
    BookSchemes(client::TdmClient& dm, const QString& kind, bool summary = false);

    // "R": the schemes in the order returned; false after the message.
    bool load();
    const QList<BookScheme>& schemes() const { return m_schemes; }
    // The scheme the dialog opens on: the last marked, else the first; -1 none.
    int chosen() const;
    // "I", "U", "D", "L" with the name (and the conditions for "I" and "U"); an
    // empty name is refused before any call. false after the message.
    bool add(const QString& name, const QStringList& conditions);
    bool save(const QString& name, const QStringList& conditions);
    bool remove(const QString& name);
    bool markUsed(const QString& name);

private:
    bool run(const QString& mode, const QString& name, const QStringList& conditions);
    client::TdmClient& m_dm;
    QString m_kind;
    bool m_summary;
    QList<BookScheme> m_schemes;
};

inline const QString kEmptySchemeName = QStringLiteral("我的账簿名称不能为空！");
inline const QString kEmptySummaryName = QStringLiteral("我的摘要名称不能为空！");

// The summary option string of the boxes: the eight auxiliary items, "00",
// the sixteen custom items (26 characters).
QString summaryOptions(const QList<bool>& auxiliary, const QList<bool>& custom);
// Whether position k (1-based) of a summary option string checks its box
// (a position beyond the end unchecks).
bool summaryItemOn(const QString& options, int k);

} // namespace ledra::books
