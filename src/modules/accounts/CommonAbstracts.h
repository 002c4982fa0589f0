#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::accounts {

// One row of the abstract list: a class (pid 0) or an abstract of a class.
struct AbstractRow {
    int id = 0, pid = 0;
    QString text, code, queryCode;
};

// The common abstracts without their window: the classes, the abstracts of
// all or one class, the look-up of a typed query code, and the changes.
class CommonAbstracts {
public:
    static constexpr int kFailed = -100;

    explicit CommonAbstracts(client::TdmClient& dm)
        : m_dm(dm)
    {
    }

    // The classes ("A"); false on a read failure (after its message).
    bool loadKinds();
    const QList<AbstractRow>& kinds() const { return m_kinds; }
    // The class grid's rows: the heading, "<<所有摘要>>", the classes, at least 15.
    QStringList kindRows() const;
    // The abstracts for (id, parent id, mode, text); a single match of a
    // look-up ("Q") is kept as the found text and not listed. The count.
    int loadAbstracts(int id, int parentId, const QString& mode, const QString& text);
    const QList<AbstractRow>& abstracts() const { return m_abstracts; }
    int abstractGridRows() const { return qMax(int(m_abstracts.size()) + 1, 15); }
    const QString& found() const { return m_found; }
    // The name of the class of an id ("" none).
    QString kindName(int id) const;

    // The writes; their return codes (kFailed: the write failed).
    int writeKind(int id, const QString& name, const QString& queryCode, const QString& code);
    int writeAbstract(int id, int kindId, const QString& text, const QString& queryCode, const QString& code);
    int deleteRow(int id);
    int deleteAbstractsOf(int kindId);

private:
    QList<AbstractRow> read(int id, int parentId, const QString& mode, const QString& text, int& code);

    client::TdmClient& m_dm;
    QList<AbstractRow> m_kinds, m_abstracts;
    QString m_found;
};

// A typed text: replaced by the one abstract it names (true in any case,
// no window). An empty text: the window; true after 确定 with the text of
// the chosen abstract.
bool SelectCommonAbstract(client::TdmClient& dm, QString& text);

} // namespace ledra::accounts
