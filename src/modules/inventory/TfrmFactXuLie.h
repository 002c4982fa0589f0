#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/inventory/SerialGenerator.h"

class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace ledra::inventory {

// The serial list editor with its range generator: a prefix, a start and
// an end number with a count of digits fill the list; the list can be
// typed in as well.
class TfrmFactXuLie : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmFactXuLie(client::TdmClient& dm, const QString& goods, const QString& store, const QStringList& serials, QWidget* parent = nullptr);

    // "生成": the range into the list (refused with its message).
    bool btnSetupClick();
    // "确定": generates first when the first serial is empty; accepts.
    void btnOKClick();
    // The serials of the list in order, empty rows left out.
    QStringList Serials() const;
    // The start and end edits written again with the digits (leaving an edit).
    void NormaliseRange();

    QLineEdit *lbeHead = nullptr, *lbeBegin = nullptr, *lbeEnd = nullptr;
    QSpinBox* seStep = nullptr;
    QTableWidget* grdSerials = nullptr;

private:
    void setRows(const QStringList& serials);
};

// ShowSerialGenerator(goods, store, list): true on 确定, the list replaced.
bool ShowSerialGenerator(client::TdmClient& dm, const QString& goods, const QString& store, QStringList& serials,
                         QWidget* parent = nullptr);

} // namespace ledra::inventory
