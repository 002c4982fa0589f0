#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/auxbooks/ItemAccountAnalysis.h"

class QAction;
class QLabel;
class QTableWidget;

namespace ledra::auxbooks {

// The item-by-account analysis window: the accounts of a level that keep
// an item kind against the items chosen, in bands of up to four rows
// (期初, 借方, 贷方, 余额) with one column per item and their total. Opened
// on "辅助科目分析" it offers the five kinds on its tool bar; opened on one
// analysis's caption its kind stays fixed. The figures are the server's
// ("PZ_XAtypeFX"), the bands analysisRows'.
class TFrmXAtypeFX : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TFrmXAtypeFX(client::TdmClient& dm, const QString& code, bool kindFixed, QWidget* parent = nullptr);

    // A kind of the tool bar: the caption, then the query.
    bool chooseKind(const QString& code);
    // 查询: the conditions, then the figures into MainGrid; false after
    // 取消 or when nothing could be read (MainGrid emptied).
    bool query();
    // The figures of the conditions as they are.
    bool fill();
    // 打  印 ("打   印" 'G', with a file a PDF; "打印预览" 'V'; "模板编辑" 'P';
    // the button the last choice, before any the data only).
    bool print(QChar mode, const QString& outputFile = {});
    AnalysisQuery& conditions() { return m_query; }

    QTableWidget* MainGrid = nullptr;
    QLabel* Label_Main = nullptr;
    QLabel* Label_Month = nullptr;

private:
    void resetGrid();
    client::TdmClient& m_dm;
    AnalysisQuery m_query;
    QChar m_printChoice; // the print menu's last choice; none at first
};

TFrmXAtypeFX* ShowItemAccountAnalysis(client::TdmClient& dm);
TFrmXAtypeFX* ShowItemAccountAnalysisBy(client::TdmClient& dm, const QString& code);

} // namespace ledra::auxbooks
