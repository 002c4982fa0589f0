#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/periods/VoucherAudit.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QTableWidget;

namespace ledra::periods {

// The audit list's conditions ("凭证审核条件选择框"): the date range and
// whether the audited vouchers are listed too.
class TSCheckForm : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TSCheckForm(client::TdmClient& dm, QWidget* parent = nullptr);

    QDateEdit* strate_date = nullptr;
    QDateEdit* end_date = nullptr;
    QCheckBox* CheckBox1 = nullptr;
};

// The voucher audit window: the listed lines, audit one, audit all, take
// back, open the voucher.
class TCheckEAForm : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TCheckEAForm(client::TdmClient& dm, QWidget* parent = nullptr);

    VoucherAudit& logic() { return m_logic; }
    // Lists the range and fills the grid.
    bool query(const QString& begin, const QString& end, bool includeAudited);
    // Draws the lines as the logic holds them (marks and colours).
    void fillGrid();
    int currentLine() const;
    // 打  印: the list under the template "凭证审核" ('G' print, 'V'
    // preview, 'P' the template editor; with a file a PDF into it).
    bool print(QChar choice = u'G', const QString& outputFile = {});

    QTableWidget* Main_Grid = nullptr;
    QAction *SelectAction = nullptr, *CheckOneAction = nullptr, *UnCheckAction = nullptr, *CheckAllAction = nullptr, *LoadAction = nullptr,
            *PrintAction = nullptr, *HelpAction = nullptr, *CloseAction = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void storeWidths(QStringView mode);

    client::TdmClient& m_dm;
    VoucherAudit m_logic;
};

// The entry: the conditions first; Cancel opens nothing.
void ShowVoucherAudit(client::TdmClient& dm);

} // namespace ledra::periods
