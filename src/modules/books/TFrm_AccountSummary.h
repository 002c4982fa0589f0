#pragma once

#include "modules/books/BookSchemes.h"

#include <QtWidgets/QDialog>

class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace ledra::books {

// The summary options "账簿摘要选项": which auxiliary and custom items a
// book's summary column shows, with the operator's named choices under
// "我的摘要". The string is summaryOptions' (26 characters).
class TFrm_AccountSummary : public QDialog {
    Q_OBJECT
public:
    TFrm_AccountSummary(client::TdmClient& dm, const QString& initial, QWidget* parent = nullptr);
    // false when the custom items' names cannot be read (the dialog is not shown).
    bool prepare();
    QString options() const; // from the boxes
    void applyOptions(const QString& options);
    bool addScheme(const QString& name);
    void accept() override;
    void reject() override;
    QString result() const { return m_result; }

    QListWidget* CheckListB_Assistant = nullptr;
    QListWidget* CheckListB_ZiDingYi = nullptr;
    QTreeWidget* Tree_MySumm = nullptr;

private:
    void loadTree();
    client::TdmClient& m_dm;
    BookSchemes m_schemes;
    QString m_result;
};

inline const QString kNoCustomItems = QStringLiteral("系统在提取用户自定义项时，没有找到该信息！");

// Shows the dialog on the string and hands the chosen one back; the string
// comes back unchanged when the dialog cannot be shown.
QString EditSummaryColumns(client::TdmClient& dm, const QString& options, QWidget* parent = nullptr);

} // namespace ledra::books
