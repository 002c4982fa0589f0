#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/admin/GiftRules.h"

#include <functional>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ledra::admin {

// A product picked: id and full name (nothing picked: an empty id).
using PickGoods = std::function<std::pair<QString, QString>()>;

// "销售赠品设置": the rules and their buttons.
class TfrmZPConfig : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmZPConfig(client::TdmClient& dm, QWidget* parent = nullptr);
    GiftRules& logic() { return m_logic; }
    QTableWidget* grid() const { return m_grid; }
    QPushButton* button(const QString& caption) const;
    // The rule dialog (ShowGiftEdit); replaced by tests.
    std::function<bool(const GiftRule&, QChar mode)> editRule;
    void fillGrid();
    // The print layer's commands (the "打印" button's menu), each with the
    // list's rows as the body.
    void TemplateEdit(const QString& title, int unused = 0) override;
    void TemplatePreview(const QString& title) override;
    void TemplatePrint(const QString& title) override;

private:
    void fillPrintBody() const;
    client::TdmClient& m_dm;
    GiftRules m_logic;
    QTableWidget* m_grid = nullptr;
};

// "商品赠送信息维护".
class TfrmZPConfigUpdate : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmZPConfigUpdate(client::TdmClient& dm, const GiftRule& rule, QChar mode, QWidget* parent = nullptr);
    GiftRuleEdit& logic() { return m_logic; }
    QLineEdit* soldEdit() const { return m_sold; }
    QLineEdit* giftEdit() const { return m_gift; }
    QLineEdit* soldQtyEdit() const { return m_soldQty; }
    QLineEdit* giftQtyEdit() const { return m_giftQty; }
    QDateEdit* beginEdit() const { return m_begin; }
    QDateEdit* endEdit() const { return m_end; }
    PickGoods pickGoods;
    void btnOkClick();

private:
    GiftRuleEdit m_logic;
    QLineEdit *m_sold = nullptr, *m_gift = nullptr, *m_soldQty = nullptr, *m_giftQty = nullptr;
    QDateEdit *m_begin = nullptr, *m_end = nullptr;
};

void ShowGiftConfig(client::TdmClient& dm, QWidget* parent);
bool ShowGiftEdit(client::TdmClient& dm, const GiftRule& rule, QChar mode, QWidget* parent);

} // namespace ledra::admin
