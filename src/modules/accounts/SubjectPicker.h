#pragma once

#include "modules/accounts/SubjectList.h"

#include "common/data/DataPacket.h"

#include <memory>
#include <vector>

namespace ledra::client {
class TdmClient;
}

namespace ledra::accounts {

// The kinds of account lists (the ordinal is the kind number).
enum enSubjectType {
    stAll,
    stCash,
    stBank,
    stBankroll,
    stExpenses,
    stOperatinExpenses,
    stOverheadExpenses,
    stFinancialExpenses,
    stAsset,
    stLiability,
    stIncome,
    stOutlay,
    stPorfitLoss,
    stOwnerEquity,
    stCost
};
// The limit the tree procedure is asked with for a kind.
QString subjectLimit(int kind);

// The account tree picker without its window: the rows of a kind or a
// search ("X_KM_XZ"), the nodes, and what OK, Enter and double-click do.
class SubjectPicker {
public:
    struct Node {
        QString dataid, aCode, wh_mc;
        int child = 0;
        bool mark = false;
        QString caption() const { return aCode + QStringLiteral("－") + wh_mc; }
        std::vector<std::unique_ptr<Node>> children;
        Node* parent = nullptr;
    };
    enum class Choice { Nothing, Expand, Take };

    SubjectPicker(client::TdmClient& dm, int kind, bool allowParent)
        : m_dm(dm)
        , m_kind(kind)
        , m_allowParent(allowParent)
    {
    }

    // Enter in the filter: the search's return value (0 none, 1 one, more).
    int search(const QString& text, bool firstOfOneSubject = false);
    // The tree (reloading the kind when the reload mark is set).
    void load();
    void markReload() { m_reload = true; }
    const std::vector<std::unique_ptr<Node>>& roots() const { return m_roots; }
    const DataPacket& rows() const { return m_rows; }

    Choice onOk(const Node* node) const;
    Choice onEnter(const Node* node) const;
    Choice onDoubleClick(const Node* node) const;

private:
    int run(const QString& limit);
    void build(Node* parent, const QString& parentId, qsizetype& row);

    client::TdmClient& m_dm;
    int m_kind;
    bool m_allowParent;
    bool m_reload = true;
    DataPacket m_rows;
    std::vector<std::unique_ptr<Node>> m_roots;
};

} // namespace ledra::accounts
