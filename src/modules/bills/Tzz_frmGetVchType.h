#pragma once

#include <QtCore/QList>
#include <QtWidgets/QDialog>

class QComboBox;
class QListWidget;
class QPushButton;

namespace ledra::client {
class TdmClient;
}

// The bill-type picker ("选择单据类型"): one bill type of a category, for
// copying a bill into a draft of another type.
namespace ledra::bills {

// The bill types the picker offers: the logistics bills 6, 9, 11, 14, 34,
// 45, 140 and 141 in ascending order (a draft copy takes only those, so
// every category offers them).
QList<int> pickableBillTypes(QChar category);

class Tzz_frmGetVchType : public QDialog {
    Q_OBJECT
public:
    Tzz_frmGetVchType(client::TdmClient& dm, QChar category, QWidget* parent = nullptr);

    // The chosen type; 0 with nothing chosen.
    int ChosenType() const;
    // OK (the button or a double click): with nothing chosen it says so and stays.
    bool btnOkClick();

    QComboBox* cbVchCategory = nullptr;
    QListWidget* lbVchType = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// SelectVchType(category, var bill type): true with the chosen type; else
// false and 0.
bool SelectVchType(client::TdmClient& dm, QChar category, int& billType, QWidget* parent = nullptr);

} // namespace ledra::bills
