#pragma once

#include "forms/base/core/Conditions.h"
#include "forms/base/core/FrameworkServices.h"

#include "controls/grid/model/GridTypes.h"

#include <QtWidgets/QDialog>

#include <functional>

// The base of every window that shows or edits business data. It holds the
// window's condition array, binds the program's own condition controls to
// it (each control names its slot through its form-binding values, found by
// a cast to FormBound), applies the operator's detail rights to the standard
// buttons, gives one look to the grids, runs the pick handler of the button
// edits and the window's stored procedure. Module windows override InitForm
// and little else.
class QAction;
class QToolButton;

namespace ledra::controls {
class TCustomLabelBtnEdit;
class TGeneralGrid;
} // namespace ledra::controls
namespace ledra::client {
class ClientDataSet;
}

namespace ledra::billgrid {
class TGeneralWGrid;
}

namespace ledra::forms {

using controls::TColor;

// What the base-record picker is asked (its answer fills `picked`).
struct BasePickRequest {
    int basicType = 0; // the edit's base kind (the picker maps it to its kind)
    QString searchType = QStringLiteral("~");
    QString searchText;
    QString kTypeId, assistant1, assistant2;
    int subjectType = 0;
    TBaseSelectOptions options;
};
struct BasePickedRecord {
    QString id, name, code;
    int childCount = 0;
    int rec = 0;
    int depAttr = 0;
};
// The picker of the base-data area; none installed: nothing can be picked.
using BasePicker = std::function<bool(const BasePickRequest& request, QList<BasePickedRecord>& picked)>;
void setBasePicker(BasePicker picker);
// The account picker of the chart's area, for account edits (btAtype,
// btATypeCW): the request's subjectType is the account kind.
using AccountPicker = std::function<bool(const BasePickRequest& request, BasePickedRecord& picked)>;
void setAccountPicker(AccountPicker picker);

// Opens the help page of a topic; the common routines install theirs.
using HelpHandler = std::function<void(const QString& topic)>;
void setHelpHandler(HelpHandler handler);

class TLedraForm : public QDialog {
    Q_OBJECT
public:
    explicit TLedraForm(client::TdmClient& dm, QWidget* parent = nullptr);
    // The slots given are set before the window is built (values[i] into
    // slot kinds[i]).
    TLedraForm(client::TdmClient& dm, const QVariantList& values, const QList<int>& kinds, QWidget* parent = nullptr);
    ~TLedraForm() override;

    FrameworkServices& services() { return m_services; }

    // ---- look ---------------------------------------------------------------------
    TColor FF_TotalColor = 0, FF_TotalFontColor = 0, FF_GridFixedColor = 0, FF_BackColor = 0, FF_BtnBottomColor = 0, FF_ToolBarColor = 0,
           FF_GridSortColor = 0, FF_GridRowColor1 = 0, FF_GridRowColor2 = 0, FF_FocusColor = 0;
    bool FF_GridUseTwoColor = true;
    const QString AVersion = QStringLiteral("Ledra Frame 1.0 2004-12-31");
    TUnitType UnitType = TUnitType::utJxc;

    // ---- the window's function, conditions and procedure ------------------------------
    TConditions Conditions;
    QString ProcName;
    // The window's query may answer many rows (a ledger, a journal, a stock
    // or bill list): OpenQuery leaves them on the server and the list grid
    // reads them in pages.
    bool QueryInPages = false;
    QString LayoutSuffix;
    QString FunctionCaption; // keys the rights, the help topic and the grid layouts
    QString HelpTopic;
    QString DetailRights;
    QList<bool> DetailRightFlags;
    QString LModeText, CModeText, CTypeText;
    bool Initializing() const { return m_initializing; }

    // Before the picker runs (may change the request, or stop it by setting
    // `proceed` false) and after a record was picked.
    std::function<void(QObject* sender, BasePickRequest& request, bool& proceed)> OnBeforeSelectBaseInfo;
    std::function<void(QObject* sender, const QList<BasePickedRecord>& picked)> OnAfterSelectBaseInfo;

    // ---- binding ------------------------------------------------------------------------
    // Copies the slots into the condition controls (captions, values, pick
    // handlers, rights, grid look); true.
    bool InitControls();
    // Copies the controls' values back into the slots and saves the grids'
    // layouts.
    void ControlsToConditions();

    // ---- hooks -------------------------------------------------------------------------
    virtual void SelectBaseInfo(QObject* sender, const QString& mode, bool& handled);
    // Runs ProcName through ExecuteProc with every filled slot (the
    // procedure protocol of the windows); the return code.
    virtual int ExecProc(controls::TParams* outputs = nullptr);
    // The query run into the window's rows; the parents implement it.
    virtual int OpenQuery(controls::TParams* outputs = nullptr);
    virtual bool RefreshControls() { return InitControls(); }
    virtual void LoadGrid() {}
    virtual bool ShowQueryData();
    // The window's own loading; runs at the end of FormShow.
    virtual void InitForm() {}
    virtual void SetStatusHint(QObject* sender) { Q_UNUSED(sender); }
    virtual void MouseMoveHint(QObject* sender) { Q_UNUSED(sender); }
    virtual void ShowConditionInfo(QObject* sender) { Q_UNUSED(sender); }
    // The window's data to the print layer (an empty title means the
    // caption, which also names the template): the template editor, the
    // preview and print with the system head entries; the export of
    // ExportReport without them.
    virtual void TemplateEdit(const QString& title, int unused = 0);
    virtual void TemplatePreview(const QString& title);
    virtual void TemplatePrint(const QString& title);
    virtual void ExportReport(QObject* sender);
    void EditFormTemplate(const QString& name);
    int ExportFormReport(const QString& name);

    QString ConditionIdToName(int kind, const QString& id) { return m_services.ConditionIdToName(kind, id); }
    void SelectNextControl();
    // Enter in `control` moves on to the next control (SelectNextControl)
    // instead of reaching the control; installed once per control.
    void EnterMovesToNext(QWidget* control);
    void ShowFormHelp();
    // Rights, help topic, then InitForm; runs each time the window is shown.
    void FormShow();

    // An action of standard button kind k: the kind's caption with its
    // accelerator letter and its shortcut from the button-type table.
    void applyButtonType(QAction* action, int kind);
    // Visibility of a control of standard button kind k by the detail rights.
    void applyDetailRight(QWidget* control, int kind);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The first list grid or editable grid of the window, in component order.
    QObject* firstGrid() const;
    // Loads the rows into the grid with the columns the operator may not see
    // emptied (never only hidden); true when a grid was loaded.
    bool loadGridFrom(QObject* grid, const DataPacket& rows, const QList<int>& maskedKinds);
    // The same from a query's dataset: a list grid shows a paged one in
    // paged mode; another grid gets every row (read with progress).
    bool loadGridFrom(QObject* grid, const client::ClientDataSet& rows, const QList<int>& maskedKinds);

private:
    void FormCreate();
    void exportClicked();
    void initGrid(controls::TGeneralGrid* grid);
    void initToolButton(QToolButton* tool, const QList<QObject*>& components);
    void initGrid(billgrid::TGeneralWGrid* grid);
    // The key a grid's saved layout is stored under (at most 255 characters).
    QString gridLayoutKey(const QWidget* grid) const;
    // Every list and editable grid of a form shows rows of this height.
    static constexpr int kGridRowHeight = 17;
    void initButtonEdit(controls::TCustomLabelBtnEdit* edit);
    QString captionOf(QObject* control) const;

    FrameworkServices m_services;
    bool m_initializing = false;
};

// Restores the cursor however the block ends.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace ledra::forms
