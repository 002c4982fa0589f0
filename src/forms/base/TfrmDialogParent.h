#pragma once

#include "forms/base/TLedraForm.h"

#include "session/ClientDataSet.h"
#include "controls/look/HousePanels.h"
#include "forms/base/core/FormRules.h"

class QLabel;
class QStatusBar;
class QToolBar;
class QMenu;

namespace ledra::controls {
class TGSpeedBtn;
class TShadowPanel;
} // namespace ledra::controls

// The parents between the base form and the module windows: the modal
// dialog, the MDI child and the dialog with a list grid. Each owns a title,
// a working area, a button panel and the rows of one stored procedure,
// filled by the query run from the window's condition slots.
namespace ledra::forms {

class TfrmDialogParent : public TLedraForm {
    Q_OBJECT
public:
    explicit TfrmDialogParent(client::TdmClient& dm, QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    QString GetTitle() const;

    // -2106 shows the server's message 2106 alone, any other negative code
    // text 3046 with the code and the server's message; outputs go into the
    // slots.
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    // The first grid from the rows, cost columns emptied without right 1519
    // and sale columns without right 2002.
    void LoadGrid() override;
    // The first grid from the rows without rights, then InitControls.
    bool ShowQueryData() override;

    client::ClientDataSet cdsGetRecordSet{QStringLiteral("cdsGetRecordSet")};

    controls::TCWBackPanel* pnlTitle = nullptr;
    QLabel* lblTitle = nullptr;
    controls::TCWBackPanel* pnlEntry = nullptr;
    controls::TCWMaroonPanel* pnlBottom = nullptr;

protected:
    // The dialog's slots then reflect its controls for the caller, and its
    // grid layouts are saved.
    void done(int result) override;
};

class TfrmMDIParent : public TLedraForm {
    Q_OBJECT
public:
    explicit TfrmMDIParent(client::TdmClient& dm, QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    QString GetTitle() const;

    void InitForm() override;
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    // The same run, reporting a refusal as the signed code + ": " + the
    // server's message and closing the rows.
    virtual int OpenQueryEx(controls::TParams* outputs = nullptr);

    // The name written to the system log when the window opens and closes
    // (nothing is written while it is empty).
    QString ModuleLogName;

    client::ClientDataSet cdsGetRecordSet{QStringLiteral("cdsGetRecordSet")};

    controls::TCWBackPanel* pnlTitle = nullptr;
    controls::TShadowPanel* ShadowPanel1 = nullptr;
    QLabel* lblTitle = nullptr;
    controls::TCWBackPanel* pnlEntry = nullptr;
    controls::TCWMaroonPanel* pnlButton = nullptr;
    QToolBar* ToolBar = nullptr;
    QStatusBar* sbStatus = nullptr;
    QWidget* Panel1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_entered = false;
};

// Where MDI windows open: the main window installs its MDI area (nullptr
// while it has none); without a host a window opens on its own.
using MdiHost = std::function<void(QWidget* window)>;
void setMdiHost(MdiHost host);
// Shows a module window in the MDI area of the program.
void ShowMdiChild(TLedraForm* window);

class TfrmDialogQueryParent : public TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmDialogQueryParent(client::TdmClient& dm, QWidget* parent = nullptr);

    GridKind gridKind() const { return m_gridKind; }
    void sbtnFilterClick();
    void sbtnLocateClick();
    void sbtnColumnSetClick();
    void SetStatusHint(QObject* sender) override;
    void MouseMoveHint(QObject* sender) override;

    controls::TGSpeedBtn* sbtnFilter = nullptr;
    controls::TGSpeedBtn* sbtnLocate = nullptr;
    controls::TGSpeedBtn* sbtnColumnSet = nullptr;
    QStatusBar* sbStatus = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void findGrid();
    GridKind m_gridKind = GridKind::None;
    QObject* m_grid = nullptr;
};

// Filter, locate and column set-up of a window's grid; the filter is
// refused with "这个表格不支持筛选功能" for an editable grid.
void gridFilter(QObject* grid);
void gridLocate(QObject* grid);
void gridColumnSetup(QObject* grid);
GridKind gridKindOf(const QObject* grid);
// The status bar shows the sender's hint (with onlyWithHint: only when it
// has one, as mouse moves do).
void showHintIn(QStatusBar* bar, QObject* sender, bool onlyWithHint);

} // namespace ledra::forms
