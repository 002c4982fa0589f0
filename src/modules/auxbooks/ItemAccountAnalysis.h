#pragma once

#include "common/data/DataPacket.h"
#include "modules/auxbooks/AuxConditions.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The item-by-account analysis without a window: its conditions (the
// dialog of the analysis codes "DAFX", "EAFX", "CAFX", "SAFX", "MAFX":
// range, unposted vouchers, the accounts' level, the rows shown, the
// items) and the bands of the result: per account up to four rows 期初,
// 借方, 贷方, 余额 with one cell per item and their total, then the total
// rows. The figures come from "PZ_XAtypeFX".
namespace ledra::auxbooks {

inline const QString kNoDataRow = QStringLiteral("您不能一个数据的显示行也不选择");
inline constexpr qsizetype kAnalysisIdBytes = 4096;

// The dialog caption of an analysis code ("部门科目分析条件选择框" ...), ''
// for another code, and the window's caption ("部门科目分析").
QString analysisConditionCaption(const QString& code);
QString analysisCaption(const QString& code);

struct AnalysisQuery {
    QString code = QStringLiteral("DAFX");
    int byPeriod = 1, withUnposted = 0;
    int level = 2;                         // the accounts' lel: 2..10
    QString rows = QStringLiteral("1111"); // 期初, 借方, 贷方, 余额
    QString startDate, endDate;
    QString itemIdList;
};

struct AnalysisConditions {
    QString code;
    RangeConditions range;
    int levelIndex = 0; // the box "1".."9" as 0..8
    bool rows[4] = {true, true, true, true};
    ItemSelection selection;

    explicit AnalysisConditions(const QString& code);
    // The conditions of an analysis whose selection lists hold items of
    // another kind than the code's first letter names.
    AnalysisConditions(const QString& code, const AuxItemKind& listKind);
    // A click on a data box: the last one unchecked checks 期初 again and
    // gives kNoDataRow ('' otherwise).
    QString toggleRow(int row, bool checked);
    QString rowFlags() const;
    // The rows from their scheme slot ("1111" ...; none brings 期初 back)
    // and the first five slots: the mode, the range, unposted, the rows.
    void applyRowFlags(const QString& flags);
    QStringList leadingSlots() const;
    // Slots 01 the mode, 02/03 the range, 04 unposted, 05 the rows, 06 the
    // level (box index + 2), 08-11 the names, 12-20 the ids (512 bytes
    // each). False when a list does not fit its slots.
    void applyScheme(const QStringList& conditions);
    bool schemeSlots(QStringList& conditions) const;
    QString schemeRefusal() const; // the list lengths and their fit
    QString confirm(const PeriodDates& periodDates, int currentPeriod, AnalysisQuery& query) const;
};

// One row of the result: an account's row of a kind, or a total row.
struct AnalysisRow {
    QString code, name;    // on the first row of a group only ("合    计" for the totals)
    QString kind;          // "期初", "借方", "贷方", "余额"
    QString direction;     // "借" / "贷" on balance rows, '' else
    qint64 total = 0;      // as shown beside the direction (signed on side rows)
    QList<qint64> cells;   // per item, relative to the row's direction: negative shows red
    bool coloured = false; // the first row of a group of two or more
    bool totalRow = false;
};

// The bands of "PZ_XAtypeFX"'s rows (per account and item, in the order
// of accounts then items) for the rows chosen ("1111" ...); "PZ_MXtypeFX"'s
// rows alike (per row item and column item). Rows with an empty `dataid`
// only name the columns: no band of their own.
QList<AnalysisRow> analysisRows(const DataPacket& figures, const QStringList& items, const QString& rowFlags);

} // namespace ledra::auxbooks
