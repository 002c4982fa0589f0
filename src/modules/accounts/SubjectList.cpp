/*
 * Keeps account ids, names, codes and tags as parallel lists and converts the first three to and
 * from comma text. toCommaText quotes what fromCommaText would otherwise split or misread, so a
 * list written by one comes back the same from the other. The setters replace one list at a time,
 * so the three texts must describe the same entries in the same order.
 */
#include "modules/accounts/SubjectList.h"

namespace ledra::accounts {
namespace {

// Covers the characters that end an unquoted entry or open a quoted one; the blank limit must stay
// the same as in isSpace.
bool needsQuotes(const QString& s)
{
    for (QChar ch : s)
        if (ch.unicode() <= u' ' || ch == u'"' || ch == u',')
            return true;
    return false;
}

bool isSpace(QChar ch)
{
    return ch.unicode() <= u' ';
}

} // namespace

QString toCommaText(const QStringList& entries)
{
    // Without this case one empty entry and an empty list would both give an empty text.
    if (entries.size() == 1 && entries.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList out;
    for (const QString& e : entries) {
        if (needsQuotes(e)) {
            QString q = e;
            q.replace(u'"', QStringLiteral("\"\""));
            out.append(u'"' + q + u'"');
        } else {
            out.append(e);
        }
    }
    return out.join(u',');
}

// A blank separates entries just as a comma does: a b,"c,d" gives the three entries a, b and c,d.
// A quote left open runs to the end of the text.
QStringList fromCommaText(const QString& text)
{
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isSpace(text.at(i)))
        ++i;
    while (i < n) {
        QString entry;
        if (text.at(i) == u'"') {
            ++i;
            while (i < n) {
                if (text.at(i) == u'"') {
                    // A doubled quote inside quotes stands for one: "x""y" reads as x"y.
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        entry += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                entry += text.at(i++);
            }
        } else {
            while (i < n && text.at(i) != u',' && !isSpace(text.at(i)))
                entry += text.at(i++);
        }
        out.append(entry);
        while (i < n && isSpace(text.at(i)))
            ++i;
        if (i < n && text.at(i) == u',') {
            ++i;
            while (i < n && isSpace(text.at(i)))
                ++i;
            if (i == n)
                out.append(QString()); // a trailing comma ends with an empty entry
        }
    }
    return out;
}

void TSubjectList::Add(const QString& id, const QString& name, int tag, const QString& code)
{
    m_ids.append(id);
    m_names.append(name);
    m_codes.append(code);
    m_tags.append(tag);
}

void TSubjectList::Clear()
{
    m_ids.clear();
    m_names.clear();
    m_codes.clear();
    m_tags.clear();
}

void TSubjectList::Delete(int i)
{
    // The bound is the id count, so names and codes must be as long as the ids.
    if (i < 0 || i >= Count())
        return;
    m_ids.removeAt(i);
    m_names.removeAt(i);
    m_codes.removeAt(i);
    m_tags.removeAt(i);
}

QString TSubjectList::GetIdList() const
{
    return toCommaText(m_ids);
}
QString TSubjectList::GetNameList() const
{
    return toCommaText(m_names);
}
QString TSubjectList::GetCodeList() const
{
    return toCommaText(m_codes);
}

// Tags follow the id list, the one list every caller sets first.
void TSubjectList::SetIdList(const QString& text)
{
    m_ids = fromCommaText(text);
    // Tags are not part of the text, so those set earlier are lost.
    m_tags = QList<int>(m_ids.size(), 0);
}
void TSubjectList::SetNameList(const QString& text)
{
    m_names = fromCommaText(text);
}
void TSubjectList::SetCodeList(const QString& text)
{
    m_codes = fromCommaText(text);
}

} // namespace ledra::accounts
