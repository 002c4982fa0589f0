#pragma once

#include "forms/base/TfrmQueryParent.h"
#include "modules/basedata/ListWindowTools.h"
#include "session/services/BaseLists.h"
#include "modules/basedata/BaseList.h"

#include <memory>

class QLabel;

namespace ledra::controls {
class TGeneralGrid;
class TGSpeedBtn;
} // namespace ledra::controls

// The list window of one base-data kind: one level of the kind's tree (or
// every record below a class in list mode) in the grid, with the tool-bar
// actions of BaseList. The function caption of the kind is set when the
// window is made, before anything reads the rights, the help topic or the
// saved layout under it.
namespace ledra::basedata {

class TfrmBaseList : public forms::TfrmQueryParent, public BaseListHost {
    Q_OBJECT
public:
    TfrmBaseList(client::TdmClient& dm, const BaseListKind& kind, QWidget* parent = nullptr);
    ~TfrmBaseList() override;

    BaseList& list() { return *m_list; }
    int kindNumber() const { return m_list->kindNumber(); }

    // ---- BaseListHost ----------------------------------------------------------------
    forms::TConditions& conditions() override { return Conditions; }
    controls::GeneralGridModel& grid() override;
    void setProcName(const QString& procedure) override { ProcName = procedure; }
    int runListProcedure() override;
    void showPath() override;
    void applyListMode(bool listMode) override;
    void setUpEnabled(bool enabled) override;

    void InitForm() override;
    void print(QChar mode);

    controls::TGeneralGrid* MainGrid = nullptr;
    QLabel* lblName = nullptr;
    controls::TGSpeedBtn *sbtnNew = nullptr, *sbtnEdit = nullptr, *sbtnClass = nullptr, *sbtnDelete = nullptr, *sbtnUp = nullptr,
                         *sbtnList = nullptr, *sbtnAssign = nullptr, *sbtnPrint = nullptr, *sbtnHelp = nullptr, *sbtnClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    controls::TGSpeedBtn* addToolButton(const QString& name, const QString& caption, int kind);
    void setupColumns();
    void resetAssignCaption();

    ToolPanel m_tools{ToolBar};
    std::unique_ptr<BaseList> m_list;
    std::unique_ptr<forms::BaseListEntry> m_openList;
    bool m_started = false;
};

// Makes and shows the list window of a kind (in the program's MDI area);
// nullptr for a kind the list does not serve. A caption given titles the
// window (one kind opened by two functions of different captions).
TfrmBaseList* OpenBaseList(client::TdmClient& dm, int kind, const QString& caption = {});

} // namespace ledra::basedata
