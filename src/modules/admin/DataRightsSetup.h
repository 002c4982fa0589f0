#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::admin {

// The data-rights window "基本信息权限" (TFrmUserRightSetup) without its
// window: per operator the records and classes of nine base kinds he may
// use, granted and withdrawn level by level; the server applies them to
// the operator's pickers and bills (docs/administration.md).
struct RightKind {
    QString item; // the kind choice's text
    QChar letter; // the right's kind letter
    QString codeHeader, nameHeader;
};
const QList<RightKind>& rightKinds();

struct RightRecord {
    QString id, parentId, code, name;
    int children = 0;
};

struct RightOperator {
    QString id, name;
};

class DataRightsSetup {
public:
    explicit DataRightsSetup(client::TdmClient& dm);

    // The operators of the tree: all but the managers and "00000".
    const QList<RightOperator>& operators() const { return m_operators; }
    void chooseKind(int index);
    int kind() const { return m_kind; }
    // "" for the tree's root "全部操作员".
    void chooseOperator(const QString& id);
    const QString& currentOperator() const { return m_operator; }

    // The view: by class (one level of the tree at a time) or the list of
    // all records, which is read-only. The list needs an operator (false
    // and "请选择职员" without one); it keeps the level shown before, which
    // the class view shows again.
    bool chooseListView(bool list);
    bool listView() const { return m_list; }

    // The level shown: the root row, or the rows under a class.
    void showLevel(const QString& parentId);
    const QString& level() const { return m_level; }
    const QList<RightRecord>& rows() const { return m_rows; }
    // Whether a shown row is marked "√" (a class when all its children are
    // granted).
    bool marked(int row) const;

    // A double click: a class opens its level, a record is granted or
    // withdrawn. "选择类" and "清空" on a class row.
    void doubleClick(int row);
    void selectClass(int row);
    void clearClass(int row);
    // "复制": the rights of the kind of another operator become the current one's.
    void copyFrom(const QString& otherOperator);

private:
    bool grant(const RightRecord& r);
    void withdraw(const RightRecord& r);
    void readRights();
    void readRecords();
    void showCurrent();
    bool needsOperator(const QString& message) const;

    client::TdmClient& m_dm;
    QList<RightOperator> m_operators;
    QList<RightRecord> m_records;
    QList<RightRecord> m_rows;
    QList<std::pair<QString, int>> m_rights; // RTID, scount
    int m_kind = 0;
    QString m_operator;
    QString m_level;
    bool m_list = false;
};

} // namespace ledra::admin
