#pragma once

#include "session/ClientDataSet.h"
#include "client/main/UserMenu.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <array>
#include <optional>

namespace ledra::client {

class FunctionDispatcher;
class TdmClient;

// The main window `TfrmMain` without its window: the operator's menu and
// the menu of most used functions, the status bar texts, the face type,
// the connection watch and the server task, the steps after the first
// log-in and leaving. The window draws what this class decides.
class MainShell {
public:
    MainShell(TdmClient& dm, FunctionDispatcher& dispatcher);

    // Status bar flags: 1 all panels, 2 account set, 32 operator, 4 stock
    // period, 8 accounting period.
    enum StatusFlag { sbAll = 1, sbAccountSet = 2, sbJxcPeriod = 4, sbAccPeriod = 8, sbOperator = 32 };
    // The new text of each of the four panels; nullopt keeps a panel.
    std::array<std::optional<QString>, 4> statusTexts(int flags);

    // CONFIG.INI [SERVER] FACETYPE (default 1). Throws UserError when it is
    // not a number.
    int readFaceType() const;

    // Runs the menu procedure and builds the operator's menu from its rows.
    QList<MenuNode> BuildUserMenu();
    const ClientDataSet& menuRows() const { return m_subMenu; }

    // The menu of most used functions: hidden before the account set is
    // opened, else the operator's ten most used functions (caption, number).
    struct MostUsed {
        bool hidden = false;
        QList<QPair<QString, int>> items;
    };
    MostUsed mostUsedFunctions();

    // A click on a run-time menu item: the dispatcher with the row's ONCLICK
    // text; nothing (0) for a heading or a number not in the rows.
    int MenuItemClick(int fucNo);

    // The steps of the first showing right after the log-in: the first-use
    // set-up and the mark of a server account set not yet opened.
    void afterFirstLogin();
    // The last steps of the first showing: the welcome window and the
    // warning list.
    void welcomeAndWarnings();
    bool loggedIn() const { return m_loggedIn; }

    // Timer1: Refresh when connected. False after a failed call: the
    // message has been shown and the program must end.
    bool connectionWatch();
    // Timer2: exectimes once logged in; failures go to the exception handler.
    void serverTask();

    // Leaving with the question; false when the user keeps the program.
    bool FormCloseQuery();

private:
    TdmClient& m_dm;
    FunctionDispatcher& m_dispatcher;
    ClientDataSet m_execSql{QStringLiteral("cdsExecSQL")};
    ClientDataSet m_mainMenu{QStringLiteral("cdsTempMainMenu")};
    ClientDataSet m_subMenu{QStringLiteral("cdsTempSubMenu")};
    bool m_loggedIn = false;
};

} // namespace ledra::client
