#pragma once

#include "forms/base/TfrmQueryWindow.h"

#include <functional>

namespace ledra::statistics {

// The daily business report: quantity and amount of a date range per line,
// the system's lines and the goods lines the operators add and delete.
class TfrmPSaleDayReportQuery : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmPSaleDayReportQuery(client::TdmClient& dm, QWidget* parent = nullptr);

    // 日期选择: the date range asked, then the report (false on a cancel).
    bool ChooseDates();
    // The report of the slots' date range.
    int Report();
    // 新增: the line's kind and goods asked, the line added and the report again.
    bool AddLine();
    // 删除: the current line deleted after the question (a system line refused).
    bool DeleteLine();

    // The kind of a new line (0 the goods' purchases, 1 its sales; -1 cancelled)
    // and its goods (id and full name); the dialogs unless a test replaces them.
    std::function<int()> ChooseLineKind;
    std::function<bool(QString& id, QString& name)> PickGoods;

private:
    // A line added (A) or deleted (D); the code (negative: refused, shown by the run).
    int RunLine(QChar operation, int kind, const QString& goods);
    client::TdmClient& m_dm;
};

forms::QueryColumns dailyBusinessColumns(client::TdmClient& dm);
TfrmPSaleDayReportQuery* ShowDailyBusinessReport(client::TdmClient& dm);

} // namespace ledra::statistics
