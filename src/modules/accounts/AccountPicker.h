#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

namespace ledra::client {
class TdmClient;
}

namespace ledra::accounts {

// One account as every account picker returns it (the 23 columns of the
// picker's rows, matched by name ignoring case).
struct TAtypeBase {
    QString dataid, pid, aCode, wh_mc, PathName;
    int lel = 0, child = 0;
    QString mc_py, direction;
    int JC_XJ = 0, JC_BM = 0, JC_DW = 0, JC_ZY = 0, JC_QTY = 0, JC_KH = 0;
    QString QtyUnit;
    int JC_mtion = 0;
    QString CheckMcID;
    int JC_WB = 0, JC_WBid = 0, JC_jtion = 0;
    QString CUSSECT;
    int WBLid = 0;
};
TAtypeBase atypeFromRow(const DataPacket& rows, qsizetype row);

// What a caller asks of the picker.
struct PickerOptions {
    QString parentId;
    QString searchText;
    int mode = 0;
    bool allowParent = false;
    bool allowAdd = false;
    QString filterMask = QStringLiteral("0000000000");
    bool quickPick = false;
};

inline constexpr const char* kNoFilter = "0000000000";
inline const QString kCommonId = QStringLiteral("CCCCC");

// The account picker without its window: the quick pick, the tree of
// common accounts and classes with their accounts, the check-box filter,
// the preselection, what may be taken, the common-account list and the
// last code chosen per account set.
class AccountPicker {
public:
    struct Node {
        TAtypeBase rec;
        QString caption;
        int image = 0; // 0 detail account, 1 class or account with sub-accounts
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
        bool isTop() const { return parent == nullptr; }
    };

    AccountPicker(client::TdmClient& dm, PickerOptions options);

    // The search text cut before its first blank; empty: the last code
    // chosen in this account set (and no quick pick).
    const QString& searchText() const { return m_search; }
    bool quickPickAsked() const { return m_quick; }
    // The quick pick's account, when the text resolves to one.
    std::optional<TAtypeBase> quickPick();

    // Builds the tree; the filter boxes start from the mask.
    void build();
    const std::vector<std::unique_ptr<Node>>& roots() const { return m_roots; }
    Node* preselected() const { return m_preselected; }
    bool filterPanelShown() const { return m_options.filterMask == QLatin1StringView(kNoFilter); }
    const QString& mask() const { return m_mask; }
    // The eight boxes (mask positions 1 to 8).
    QList<bool> boxes() const;
    // "过滤(&F)": the mask from the boxes, the tree rebuilt around the
    // selected node's code.
    void filter(const QList<bool>& boxes, const Node* selected);

    // Whether OK takes the node.
    bool accepts(const Node* node) const;
    // Remembers the account's code as the last one chosen.
    void remember(const TAtypeBase& account);
    QString lastCode() const;

    // The common-account button: its caption for the node, whether the
    // node is under "常用", and the change (the common node reloaded).
    QString commonCaption(const Node* node) const;
    bool underCommon(const Node* node) const;
    void setCommon(const Node* node, bool remove);
    Node* commonNode() const { return m_common; }

    // Rows of "Pz_AtypeSelect".
    DataPacket select(int mode, const QString& pid, const QString& filter) const;

private:
    bool passesBoxes(const TAtypeBase& a) const;
    void offer(Node* node);
    Node* add(Node* parent, const TAtypeBase& rec, int image);
    void loadCommon();
    void loadClass(Node* classNode, const QString& classId, bool flat);

    client::TdmClient& m_dm;
    PickerOptions m_options;
    QString m_search;
    bool m_quick = false;
    QString m_mask;
    QString m_tradeAtype;
    std::vector<std::unique_ptr<Node>> m_roots;
    Node* m_common = nullptr;
    Node* m_preselected = nullptr;
    bool m_found = false;
};

// Resolves a text to exactly one account without a window.
bool FindAccountByText(client::TdmClient& dm, const QString& text, TAtypeBase& account, bool classLevel);

} // namespace ledra::accounts
