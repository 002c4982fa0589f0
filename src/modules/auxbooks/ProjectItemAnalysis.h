#pragma once

#include "modules/auxbooks/ItemAccountAnalysis.h"

// The project-by-item analysis without a window: its eight codes (the row
// kind's letter, the column kind's, "FX"; one of them M: "MDFX" projects
// against departments, "DMFX" departments against projects, ...), their
// captions and headings, and the conditions of its two dialogs (the
// project-by-item member for codes beginning with M, whose lists hold items
// of the other kind; the item-by-project member, whose lists hold the
// projects of the account's class). The figures come from "PZ_MXtypeFX",
// the bands from analysisRows.
namespace ledra::auxbooks {

inline constexpr qsizetype kProjectAnalysisIdBytes = 3584;
inline const QString kNoAccountLabel = QStringLiteral("科目：");

// The caption of a code ("项目部门分析", "部门项目分析" ...), '' for another
// code; the dialog's caption ("项目部门分析条件选择框"); the headings of the
// result's columns 0 and 1 ("项目编码" / "项目名称", "部门编码" / ...).
QString projectAnalysisCaption(const QString& code);
QString projectAnalysisConditionCaption(const QString& code);
QStringList projectAnalysisHeadings(const QString& code);
// The codes in the order of the tool bar's menus ("MDFX", "DMFX", ...).
QStringList projectAnalysisCodes();
// The letter of the kind that is not the project ('D' for "MDFX" and "DMFX").
QChar projectAnalysisOtherKind(const QString& code);
// Whether the dialog's lists hold the other kind's items (the code begins
// with M) rather than the projects of the account's class.
bool projectAnalysisListsItems(const QString& code);
// The account filter string of the account picker: projects and the
// other kind ("0001100000" for D ...).
QString projectAnalysisAccountFilter(const QString& code);
// The message when no account keeps both kinds.
QString projectAnalysisNoAccountMessage(const QString& code);

struct ProjectAnalysisQuery {
    QString code = QStringLiteral("MDFX");
    QString accountId, projectClassId;
    int byPeriod = 1, withUnposted = 0;
    int level = 1;                         // the row items' lel: 1..9
    QString rows = QStringLiteral("1111"); // 期初, 借方, 贷方, 余额
    QString startDate, endDate;
    QString itemIdList; // the column items, quoted and comma-joined
};

struct ProjectAnalysisConditions : AnalysisConditions {
    QString accountId, accountText, projectClassId;

    explicit ProjectAnalysisConditions(const QString& code);
    // Slots 01 the mode, 02/03 the range, 04 unposted, 05 the rows, 06 the
    // level (box index + 1), 07 the project class, 08 the account id, 09
    // its text, 10-13 the names, 14-20 the ids (512 bytes each). False
    // when a list does not fit its slots.
    void applyScheme(const QStringList& conditions);
    bool schemeSlots(QStringList& conditions) const;
    QString schemeRefusal() const;
    // 确定: the account resolved in the list (its id and project class),
    // the list required, its lengths, the range; '' when the query is filled.
    QString confirm(const DataPacket& accounts, const PeriodDates& periodDates, int currentPeriod, ProjectAnalysisQuery& query) const;
};

} // namespace ledra::auxbooks
