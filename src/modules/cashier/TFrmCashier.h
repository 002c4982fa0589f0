#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/cashier/CashierSigning.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;

namespace ledra::controls {
class TAccountGridNew;
}

namespace ledra::cashier {

// The signing's month ("出纳签字条件选择框"): the month, from the current
// period, and whether signed vouchers are listed too; Enter moves on.
class TFrmCashierQuery : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TFrmCashierQuery(client::TdmClient& dm, QWidget* parent = nullptr);
    int month() const;

    QComboBox* cbxMonth = nullptr;
    QCheckBox* chkSigned = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The cashier's signing window ("出纳签字"): the month's lines of the
// vouchers on cash or bank in the book grid (signed vouchers drawn in their
// colour, the signing cashier's name on the first line), signing one
// voucher, withdrawing it, signing all, the voucher, the summary columns,
// printing under "出纳签字" and the help.
class TFrmCashier : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TFrmCashier(client::TdmClient& dm, QWidget* parent = nullptr);

    CashierSigning& logic() { return m_logic; }
    // Asks the month; then lists it. False when cancelled or nothing listed.
    bool askAndLoad();
    bool load(const QString& begin, const QString& end, bool includeSigned);
    // Draws the lines as the logic holds them.
    void fillGrid();
    // The line of the grid's current row, -1 for none.
    int currentLine() const;
    void setCurrentLine(int line);
    // 打 印 ('G' print, 'V' preview, 'P' the template editor; with a file a PDF into it).
    bool print(QChar choice = u'G', const QString& outputFile = {});

    controls::TAccountGridNew* AGrid_Detail = nullptr;
    QLabel *Label_Title = nullptr, *Label_Month = nullptr;
    QAction *AcQuery = nullptr, *AcSign = nullptr, *AcUnsign = nullptr, *AcSignAll = nullptr, *AcVoucher = nullptr, *AcSummary = nullptr,
            *AcPrint = nullptr, *AcHelp = nullptr, *AcExit = nullptr;

private:
    client::TdmClient& m_dm;
    CashierSigning m_logic;
    QString m_begin, m_end;
    bool m_includeSigned = false;
    QChar m_printChoice;
};

// "ShowCashierSign": the window after its month; Cancel opens nothing.
TFrmCashier* ShowCashierSign(client::TdmClient& dm);

} // namespace ledra::cashier
