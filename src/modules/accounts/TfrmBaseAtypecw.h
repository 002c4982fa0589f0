#pragma once

#include "forms/base/TfrmAccountParent.h"
#include "modules/accounts/ChartOfAccounts.h"

class QAction;
class QLabel;
class QTabBar;

namespace ledra::accounts {

// The chart of accounts window ("会计科目设置"): class pages, the accounts
// in the account-book grid (head mode agmBaseAtypecw) coloured by the
// legend's states, and the actions of its tool bar.
class TfrmBaseAtypecw : public forms::TfrmAccountParent {
    Q_OBJECT
public:
    explicit TfrmBaseAtypecw(client::TdmClient& dm, QWidget* parent = nullptr);
    ~TfrmBaseAtypecw() override;

    ChartOfAccounts& chart() { return m_chart; }
    // Loads the class pages; false (after the message) when there are none.
    bool initChart();
    void ReloadAccounts();
    void LocateSavedCode();
    const ChartRow* selectedRow() const;
    void selectRow(int row);

    // The tool bar's actions.
    void newAccount(QChar mode);
    void deleteAccount();
    void findAccount();
    void copyChildren();
    // "打印": the page in view under the table name "会计科目", template "会计科目设置".
    void printChart();

    QString LocateCode;
    QTabBar* tabClasses = nullptr;
    int rowCount() const;
    QLabel* lblLevels = nullptr; // the title's left panel: 科目级长
    QLabel* lblCount = nullptr;  // the title's right panel: 科目个数
    QLabel* lblPath = nullptr;
    // 定义 (Ctrl+F): the custom items of the accounts ("科目自定义项");
    // it has no button, only its shortcut.
    QAction* actDefine = nullptr;

private:
    void fill();
    int currentRow() const;

    ChartOfAccounts m_chart;
    QList<int> m_pageOfTab;
};

// Every open chart window selects the code after a reload.
void RelocateChartWindows(const QString& code);
// The dispatcher's entry: the window as an MDI child.
TfrmBaseAtypecw* ShowChartOfAccounts(client::TdmClient& dm);

} // namespace ledra::accounts
