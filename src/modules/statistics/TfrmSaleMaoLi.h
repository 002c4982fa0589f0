#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "forms/conditions/core/ConditionSets.h"

class QComboBox;

namespace ledra::statistics {

// The gross margin summary: income, stored cost, margin and margin rate per
// node of the customer ('B'), goods ('P') or employee ('E') tree, walked
// level by level; 明细账 opens the lines behind the current row.
class TfrmSaleMaoLiHZ : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmSaleMaoLiHZ(client::TdmClient& dm, QWidget* parent = nullptr);

    QChar mode() const { return m_mode; }
    // The mode box: 0 customers, 1 goods, 2 employees (every tree back to the top).
    void SetModeItem(int item);
    QString parentOf(QChar mode) const;
    void DrillDown();
    void Climb();
    // 明细账: the detail window of the current row (nothing on the totals row).
    class TfrmSaleMaoLiDetail* OpenDetail();

    QComboBox* lcbType = nullptr;
    controls::TGSpeedBtn* tbtReturn = nullptr;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void AfterQuery() override;
    void RowDoubleClicked() override { DrillDown(); }

private:
    QString& parentRef();
    client::TdmClient& m_dm;
    QChar m_mode = u'B';
    QString m_customer = QStringLiteral("00000"), m_goods = QStringLiteral("00000"), m_employee = QStringLiteral("00000");
};

// The gross margin detail: the posted sales lines of a customer, goods and
// employee in a range, grouped by goods with a 小计 per goods and a 合计.
class TfrmSaleMaoLiDetail : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmSaleMaoLiDetail(client::TdmClient& dm, QWidget* parent = nullptr);

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
};

// The columns of the summary's mode.
forms::QueryColumns marginSummaryColumns(QChar mode);
// The detail's condition set: goods, customer, employee, begin and end date.
forms::TCondition marginDetailConditions();

void ShowGrossMarginSummary(client::TdmClient& dm, QChar mode);
void ShowGrossMarginDetail(client::TdmClient& dm);
TfrmSaleMaoLiDetail* ShowGrossMarginDetailOf(client::TdmClient& dm, const QString& customer, const QString& goods, const QString& employee,
                                             const QString& begin, const QString& end);

} // namespace ledra::statistics
