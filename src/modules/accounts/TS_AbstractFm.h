#pragma once

#include "modules/accounts/CommonAbstracts.h"

#include <QtWidgets/QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ledra::accounts {

// The abstract window ("凭证摘要类别设置"): classes on the left, their
// abstracts on the right, the class and abstract buttons.
class TS_AbstractFm : public QDialog {
    Q_OBJECT
public:
    TS_AbstractFm(client::TdmClient& dm, QWidget* parent = nullptr);

    CommonAbstracts& list() { return m_list; }
    void showKinds();
    void selectKindRow(int row);
    void showAbstracts();
    void RefreshAbstracts();
    // The text of the current abstract row ("" none).
    QString chosenText() const;

    // The actions (the edit dialog is asked through `edit`).
    void addKind();
    void changeKind();
    void DeleteKind();
    void addAbstract();
    void EditAbstract();
    void DeleteAbstract();

    // The edit dialog's answer for tests: (class mode, class row, code, query code, text, class name) -> confirmed.
    std::function<bool(bool kindMode, int& kindRow, QString& code, QString& queryCode, QString& text, const QString& kindName)> edit;

    QTableWidget* gridKinds = nullptr;
    QTableWidget* gridAbstracts = nullptr;
    QPushButton *btnKindAdd = nullptr, *btnKindChange = nullptr, *btnKindDelete = nullptr, *btnAdd = nullptr, *btnChange = nullptr,
                *btnDelete = nullptr, *btnOk = nullptr, *btnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int currentKindId() const;
    void notice(const QString& text);

    CommonAbstracts m_list;
    int m_kindRow = 1;
};

// The edit dialog ("摘要--编辑") of one abstract or one class name.
bool EditAbstractEntry(bool kindMode, const QStringList& kindNames, int& kindRow, QString& code, QString& queryCode, QString& text,
                       const QString& kindName, QWidget* parent = nullptr);

} // namespace ledra::accounts
