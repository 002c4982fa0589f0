#pragma once

#include "forms/base/TfrmDialogParent.h"

class QPushButton;
class QTableWidget;

namespace ledra::cashier {

// The fund status "资金状况表": each cash and bank account's opening, debit,
// credit and balance in its cashier journal over a range ("N_HQ_ZJZKB"),
// with a "合计" row.
class TfrmZJZKB : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    // "打印" ('G' print, 'V' preview, 'P' the template editor; with a file a PDF into it).
    bool print(QChar choice = u'G', const QString& outputFile = {});
    QPushButton* btnPrint = nullptr;
    TfrmZJZKB(client::TdmClient& dm, const QString& openingDate, const QString& startDate, const QString& endDate,
              QWidget* parent = nullptr);
    void load();

    QTableWidget* Main_Grid = nullptr;
    QPushButton* btnClose = nullptr;

private:
    client::TdmClient& m_dm;
    QString m_openingDate, m_startDate, m_endDate;
};

// Opens the fund status over the range (dates "yyyy-mm-dd"; the opening
// date the day before the start).
TfrmZJZKB* ShowFundStatus(client::TdmClient& dm, const QString& openingDate, const QString& startDate, const QString& endDate);

} // namespace ledra::cashier
