#pragma once

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QComboBox;
class QGroupBox;
class QRadioButton;

namespace ledra::client {
class TdmClient;
}

namespace ledra::books {

// The trial balance's conditions, as the dialog hands them back.
struct TrialBalanceChoice {
    int level = 2; // the level box's position + 2 ("01" gives 2)
    bool withUnposted = false;
    bool show = true;
    int startPeriod = 1, endPeriod = 1;
};

inline const QString kPeriodsReversed = QStringLiteral("开始会计区间不能比结束会计区间还大！");

// The condition dialog "平衡表条件选择框": on the current period, level 01,
// posted only, rows without amounts shown; with option 61 the unposted
// choice is hidden.
class TSBalanceForm : public QDialog {
    Q_OBJECT
public:
    TSBalanceForm(client::TdmClient& dm, QWidget* parent = nullptr);
    TrialBalanceChoice choice() const;
    // 确定(&O): refuses reversed periods (the message, the start box focused).
    void accept() override;

    QComboBox* StartBox = nullptr;
    QComboBox* EndBox = nullptr;
    QComboBox* LevelBox = nullptr;
    QGroupBox* UnpostedGroup = nullptr;
    QRadioButton* WithUnposted = nullptr;
    QRadioButton* ShowEmpty = nullptr;
};

bool AskTrialBalanceCondition(client::TdmClient& dm, TrialBalanceChoice& choice, QWidget* parent = nullptr);

} // namespace ledra::books
