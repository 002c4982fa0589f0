#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::accounts {

// A list of accounts kept side by side as names, ids and codes (entry i
// of each describes the same account), with a tag per entry. The account
// books and cashier windows hand such lists over as comma texts.
class TSubjectList {
public:
    int Count() const { return int(m_ids.size()); }
    void Add(const QString& id, const QString& name, int tag, const QString& code);
    void Assign(const TSubjectList& other) { *this = other; }
    void Clear();
    void Delete(int i);
    QString GetId(int i) const { return m_ids.value(i); }
    QString GetName(int i) const { return m_names.value(i); }
    QString GetCode(int i) const { return m_codes.value(i); }
    int GetTag(int i) const { return m_tags.value(i); }
    QString GetIdList() const;
    QString GetNameList() const;
    QString GetCodeList() const;
    // Each replaces one list from a comma text; the caller keeps the three
    // lists aligned.
    void SetIdList(const QString& text);
    void SetNameList(const QString& text);
    void SetCodeList(const QString& text);

private:
    QStringList m_names, m_ids, m_codes;
    QList<int> m_tags;
};

// The comma text of a list: an entry with a character up to the blank, a
// double quote or a comma is quoted (inner quotes doubled); one empty
// entry alone is "".
QString toCommaText(const QStringList& entries);
// The reverse: blanks and control characters before an entry and around
// the commas are skipped; an unquoted entry ends at a comma, blank or
// control character.
QStringList fromCommaText(const QString& text);

} // namespace ledra::accounts
