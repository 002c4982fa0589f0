#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::admin {

// The sales gift rules "销售赠品设置" (TfrmZPConfig) and the rule dialog
// "商品赠送信息维护" (TfrmZPConfigUpdate) without their windows.
struct GiftRule {
    qint64 id = 0;
    QString soldId, soldCode, soldName;
    double soldQty = 0;
    QString giftId, giftCode, giftName;
    double giftQty = 0;
    QString begin, end; // "yyyy-mm-dd"
};

class GiftRules {
public:
    explicit GiftRules(client::TdmClient& dm);
    void load();
    const QList<GiftRule>& rows() const { return m_rows; }
    // "删除" with its question; true when the rule went.
    bool remove(int row);

private:
    client::TdmClient& m_dm;
    QList<GiftRule> m_rows;
};

// One rule being edited; mode 'I' new, 'U' change.
class GiftRuleEdit {
public:
    GiftRuleEdit(client::TdmClient& dm, const GiftRule& rule, QChar mode);
    GiftRule rule;
    QChar mode;
    // "确定": the checks in their order, then the store; true when stored.
    bool ok(const QString& soldQtyText, const QString& giftQtyText);

private:
    client::TdmClient& m_dm;
};

} // namespace ledra::admin
