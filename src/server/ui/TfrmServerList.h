#pragma once

#include "server/ui/MessageBoxes.h"

#include <QtWidgets/QDialog>

class QListWidget;
class QPushButton;

namespace ledra::server {

// "选择服务器": the database servers found from here, to pick one.
class TfrmServerList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmServerList(QWidget* parent = nullptr);

    // Fills the list with the names that filterServerNames keeps; "确定"
    // is enabled only when the list is not empty.
    void fill(const QStringList& names);
    QString selectedServer() const;
    void setShowMessage(ShowMessageFn fn) { m_showMessage = std::move(fn); }

    QListWidget* serverList() const { return m_list; }
    QPushButton* okButton() const { return m_ok; }

    // "确定" without a selected server says so and stays open.
    void accept() override;

private:
    QListWidget* m_list;
    QPushButton* m_ok;
    ShowMessageFn m_showMessage;
};

// Shows the server list modally with the PostgreSQL servers found; the
// chosen entry, or empty when cancelled.
QString ShowServerList(QWidget* parent = nullptr);

} // namespace ledra::server
