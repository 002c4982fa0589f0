#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/auxbooks/ProjectItemAnalysis.h"

class QAction;
class QLabel;
class QTableWidget;

namespace ledra::auxbooks {

// The project-by-item analysis window: one account keeping projects and
// another kind; the items of one kind at a level against the chosen items
// of the other, in bands of up to four rows (期初, 借方, 贷方, 余额) with a
// column per chosen item and their total. Opened on "辅助项目分析" it offers
// the eight kinds in four drop-down menus of its tool bar and prints at
// once; opened on one analysis's caption its kind stays fixed, its
// dialog opens at once and its print button drops down the print, the
// preview and the template. The figures are the server's ("PZ_MXtypeFX"),
// the bands analysisRows'.
class TFrmMXtypeFX : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TFrmMXtypeFX(client::TdmClient& dm, const QString& code, bool kindFixed, QWidget* parent = nullptr);

    // A kind of the menus: the caption and headings, then the query.
    bool chooseKind(const QString& code);
    // 查询: the conditions, then the figures; false after 取消 or when
    // nothing could be read (MainGrid emptied, the labels as they were).
    bool query();
    // The figures of the conditions as they are.
    bool fill();
    // 打印: 'G' print (with a file, a PDF), 'V' preview, 'P' the template;
    // another mode prepares the data only.
    bool print(QChar mode, const QString& outputFile = {});
    void help();
    ProjectAnalysisQuery& conditions() { return m_query; }
    bool kindFixed() const { return m_kindFixed; }

    QTableWidget* MainGrid = nullptr;
    QLabel* Label_Main = nullptr;
    QLabel* Label_Month = nullptr;
    QLabel* Label_AtypeName = nullptr;
    QAction* AcPrint = nullptr;

private:
    void resetGrid();
    client::TdmClient& m_dm;
    ProjectAnalysisQuery m_query;
    bool m_kindFixed = false;
    QChar m_printChoice; // the print menu's last choice; none at first
};

TFrmMXtypeFX* ShowProjectItemAnalysis(client::TdmClient& dm);
TFrmMXtypeFX* ShowProjectItemAnalysisBy(client::TdmClient& dm, const QString& code);

} // namespace ledra::auxbooks
