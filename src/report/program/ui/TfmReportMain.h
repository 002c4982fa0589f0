#pragma once

#include "report/engine/workbook/SheetBook.h"

#include <QtWidgets/QMainWindow>

#include <memory>

class QLabel;
class QTabBar;
class QTableView;

namespace ledra::client {
class TdmClient;
}

namespace ledra::report {

class SheetTableModel;
class ClientLedger;

// The report program's main window until the report windows come: one
// workbook opened from a file, computed and shown read-only page by page.
class TfmReportMain : public QMainWindow {
public:
    TfmReportMain(client::TdmClient& dm, QWidget* parent = nullptr);
    ~TfmReportMain() override;

    // Opens a report file; false (after the message unless quiet) when it can't be read.
    bool openBook(const QString& fileName, bool quiet = false);
    void UpdateStatusBar();
    // The message of an error no code caught: "错误: %s ", and the program goes on.
    void ShowAppError(const QString& message);
    void setLoginAgain(std::function<bool()> login) { m_loginAgain = std::move(login); }

    TlcSheetBook& book() { return *m_book; }

private:
    void showPage(int page);
    void rebuildTabs();
    void openFromDialog();
    void calculate(bool allPages);

    client::TdmClient& m_dm;
    std::unique_ptr<ClientLedger> m_ledger; // the books the accounting functions read
    std::unique_ptr<TlcSheetBook> m_book;
    SheetTableModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    QTabBar* m_tabs = nullptr;
    QLabel* m_panels[5] = {};
    std::function<bool()> m_loginAgain;
};

} // namespace ledra::report
