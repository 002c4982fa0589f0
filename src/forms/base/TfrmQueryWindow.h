#pragma once

#include "forms/base/TfrmQueryParent.h"
#include "forms/base/ToolButtons.h"
#include "forms/base/core/QueryDescription.h"
#include "session/services/WindowNotices.h"

#include <functional>
#include <memory>

namespace ledra::controls {
class TGeneralGrid;
class TGSpeedBtn;
class TLabelBtnEdit;
} // namespace ledra::controls

// A query window built from its description: the grid GrdMain with the
// description's columns, totals and cost masks, the tool bar's commands,
// the print menu and help, the tree walk, the re-query on the bill-changed
// notice and the query run itself. A window of a business area derives,
// passes its description and adds only what it computes itself.
namespace ledra::forms {

class TfrmQueryWindow : public TfrmQueryParent {
    Q_OBJECT
public:
    TfrmQueryWindow(client::TdmClient& dm, QueryDescription description, QWidget* parent = nullptr);

    const QueryDescription& description() const { return m_description; }

    // Runs the procedure and shows its rows. A refusal of
    // ConditionRefusal is shown and nothing runs (kNotRun); a refusal of
    // the procedure is shown by the query run and the grid shows no rows.
    // The return code.
    int Query();
    // Before each run: an empty text lets it go, else the text is shown.
    std::function<QString()> ConditionRefusal;

    // The grid again from the last query's rows that pass the test (all for
    // none), without a query.
    void ShowRowsWhere(const RowTest& keep);

    // The columns again (after the window changed description's columns).
    void SetColumns(const QueryColumns& columns);

    // A tool button of a standard kind with its caption and handler; the
    // operator's detail right of that kind shows or hides it.
    controls::TGSpeedBtn* AddCommand(const QString& name, const QString& caption, int kind, std::function<void()> handler);
    // The print button with its menu and the help button of the topic; the
    // one print button of the window. `printByButton`: what a click on the
    // button itself prints when the window prints its own template (else
    // the window's caption names it).
    controls::TGSpeedBtn* AddPrintAndHelp(std::function<void()> printByButton = {});
    // A button edit of a base kind on the tool bar, bound to the slot of
    // that kind: a pick that changes the slot queries again (not while the
    // window is being set up).
    controls::TLabelBtnEdit* AddSlotEdit(int kind, const QString& caption, TBaseSelectOptions options);

    // The window is being set up until its entry routine's first query has
    // run: a slot edit's change runs no query then.
    bool SettingUp() const { return m_settingUp; }
    void EndSetup() { m_settingUp = false; }

    // The tree of the description's tree slot.
    QueryTree Tree() { return QueryTree(Conditions, m_description.treeSlot); }
    // On a class row: its children listed; true when it walked.
    bool WalkDown();
    // One level up and listed; true when it walked.
    bool WalkUp();

    // The current row's cells (empty on the totals row or an empty grid).
    QString CurrentCell(int kind) const;
    QString CurrentId() const;
    int CurrentSons() const;
    int CurrentBillId() const;
    int CurrentBillType() const;
    // The selected rows, top to bottom (at least the current one).
    QList<int> SelectedRows() const;
    // A cell of a visible row.
    QString Cell(int kind, int row) const;

    // The query windows' notices (an information box with OK) and
    // questions (OK and Cancel; true for OK).
    static void Inform(const QString& text);
    static bool Confirmed(const QString& question);

    controls::TGeneralGrid* GrdMain = nullptr;

protected:
    // After a run that answered 0 or more (the grid shown).
    virtual void AfterQuery() {}
    // Double click on a row: walks down into a class row of a tree.
    virtual void RowDoubleClicked();
    void InitForm() override;

private:
    QueryDescription m_description;
    std::unique_ptr<ToolPanel> m_tools;
    QList<QPair<controls::TGSpeedBtn*, int>> m_commands;
    WindowNotices::Subscription m_notice;
    bool m_settingUp = true;
};

} // namespace ledra::forms
