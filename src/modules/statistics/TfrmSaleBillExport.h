#pragma once

#include "forms/base/TfrmDialogParent.h"

#include <functional>

class QDateEdit;
class QLineEdit;

namespace ledra::controls {
class TGBitbtn;
}

namespace ledra::statistics {

// The export of a range's sales (of all goods, a goods or a class) into the
// text file of the site's system ID.
class TfrmSaleBillExport : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmSaleBillExport(client::TdmClient& dm, QWidget* parent = nullptr);

    // 导出: the file written; its full name (empty when refused or failed,
    // with the reason shown).
    QString Export();
    // The goods or class exported (the picker's choice; "00000" all).
    void SetGoods(const QString& id, const QString& name);

    QDateEdit* LabelDate1 = nullptr;
    QDateEdit* LabelDate2 = nullptr;
    QLineEdit* LabelBtnEdit1 = nullptr;
    QLineEdit* lbeID = nullptr;
    controls::TGBitbtn* btnExport = nullptr;
    controls::TGBitbtn* btnClose = nullptr;

private:
    client::TdmClient& m_dm;
};

void ShowSaleStockExport(client::TdmClient& dm);

} // namespace ledra::statistics
