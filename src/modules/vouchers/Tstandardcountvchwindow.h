#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/vouchers/VoucherDocument.h"
#include "modules/vouchers/WidgetGrid.h"

#include <QtCore/QList>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace ledra::controls {
class TNewAccountGrid2;
}

// The voucher window: the header edits, the entry grid and the sign-off
// labels over the windowless VoucherDocument, the actions of the tool bar
// with their shortcuts. Everything it decides, the document decides; the
// window moves the cursor where the document says and shows its state.
namespace ledra::vouchers {

class Tstandardcountvchwindow : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit Tstandardcountvchwindow(client::TdmClient& dm, QWidget* parent = nullptr);
    ~Tstandardcountvchwindow() override;

    VoucherDocument& document() { return *m_doc; }
    controls::TNewAccountGrid2* grid() const { return m_grid; }

    QComboBox* cbCountType = nullptr;
    QLabel* lblVoucherType = nullptr;
    QLineEdit* number_edit = nullptr;
    QToolButton* sbtnGetVchNumber = nullptr;
    QLineEdit* date_edit = nullptr;
    QLineEdit* attach_edit = nullptr;
    QLineEdit* base_edit = nullptr;
    // The title picture of the type (imgTitle) and the stamp over the
    // voucher: the round frame shpFlag around lblFlag.
    QLabel* imgTitle = nullptr;
    QWidget* shpFlag = nullptr;
    QLabel* lblFlag = nullptr;
    QLabel* lblDlyCount = nullptr;
    QLabel* lblCurrRow = nullptr;
    QLabel* man_edit = nullptr;
    QLabel* account_edit = nullptr;
    QLabel* check_edit = nullptr;
    QLabel* casher_edit = nullptr;
    QLabel* input_edit = nullptr;

    QAction* acSave = nullptr;
    QAction* acCancel = nullptr;
    QAction* acNew = nullptr;
    QAction* acDelete = nullptr;
    QAction* acVoid = nullptr;
    QAction* acRed = nullptr;
    QAction* acInsertLine = nullptr;
    QAction* acDeleteLine = nullptr;
    QAction* acSwapLine = nullptr;
    QAction* acAutoBalance = nullptr;
    QAction* acFirst = nullptr;
    QAction* acPrevious = nullptr;
    QAction* acNext = nullptr;
    QAction* acLast = nullptr;
    QAction* acAuxiliary = nullptr;
    QAction* acBalance = nullptr;
    QAction* acForeignBalance = nullptr;
    QAction* acAudit = nullptr;
    QAction* acUnAudit = nullptr;
    QAction* acMarkError = nullptr;
    QAction* acCashier = nullptr;
    QAction* acSourceBill = nullptr;
    QAction* acTakePrepared = nullptr;   // "引入凭证(&I)"
    QAction* acExportVouchers = nullptr; // "导出凭证(&X)"
    QAction* acCalculator = nullptr;
    QAction* acPeriods = nullptr;
    QAction* acHelp = nullptr;
    QAction* acExit = nullptr;
    // "打  印", "打印预览", "模板编辑" set the print mode and print; "打印(&P)"
    // prints with the mode of the last choice.
    QAction* acLedger = nullptr; // "联查明细账(&T)"
    QAction *acPartnerView = nullptr, *acEmployeeView = nullptr, *acDepartmentView = nullptr, *acProjectView = nullptr;
    QAction* acCashFlow = nullptr;   // "流量(&L)": the cash-flow allocation of the saved voucher
    QAction* acGetVoucher = nullptr; // "调阅凭证": a voucher by type and number
    QAction* acSearch = nullptr;     // "查询(&K)": a voucher picked in the search list
    QAction* acCleanUp = nullptr;    // "整理凭证": the voucher clean-up window
    QAction *acPrintNow = nullptr, *acPreview = nullptr, *acTemplate = nullptr, *acPrint = nullptr;
    QChar printMode;
    bool printCommand(QChar mode, const QString& outputFile = {});
    QAction* acExitDiscard = nullptr;

    // The menu buttons of the tool bar (" 文件 ", " 制单 ", " 审核 ", " 查看 ", " 工具 ")
    // and the background's pop-up menu; their items are the actions above.
    QList<QToolButton*> menuButtons;
    QMenu* pmBackground = nullptr;
    // The grid's: a line with an account (but its abstract) and the remarks band.
    QMenu* pmGridLine = nullptr;
    QMenu* pmRemarks = nullptr;
    // The calculator of the "+" key (start value → value taken).
    std::function<double(double)> calculate;

    // The window shows the document again (after every change of it).
    void refresh();
    // Puts the cursor on a cell of the grid.
    void moveToCell(int row, int col);

protected:
    void closeEvent(QCloseEvent* e) override;
    // Escape closes the window through its closing question (a dialog's
    // own Escape would hide it and drop the edits without asking).
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    // Down and Up in the header fields: number, date, attachments, then the
    // grid; the description goes to the grid, back to the attachments. "+"
    // anywhere in the window opens the calculator on an amount (plusKey).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createHeader();
    void createActions();
    void createMenus();
    // "+" on an amount cell whose other side is 0: the calculator's value
    // replaces the amount. True when the key was taken.
    bool plusKey();
    void bindGrid();
    void headerToDocument();
    // A window command; the button caption is its text on the button bar.
    QAction* action(const QString& caption, const QKeySequence& key, std::function<void()> run, const QString& buttonCaption = {});

    client::TdmClient& m_dm;
    controls::TNewAccountGrid2* m_grid = nullptr;
    std::unique_ptr<WidgetGrid> m_gridAccess;
    std::unique_ptr<VoucherDocument> m_doc;
    // The cell the in-place editor covers, as the window last put or saw it.
    VoucherDocument::Cell m_cell;
    bool m_refreshing = false;
};

// The same window in a dialog frame, for other modules.
class Tstandardcountvchwindow1 : public Tstandardcountvchwindow {
    Q_OBJECT
public:
    explicit Tstandardcountvchwindow1(client::TdmClient& dm, QWidget* parent = nullptr);
};

// The entry routines: (bill style, voucher id, letter 1, letter 2, letter 3).
// The window, or nullptr when it may not open.
Tstandardcountvchwindow* OpenVoucherEntry(client::TdmClient& dm, int voucherId, QChar letter1, QChar letter2, QChar letter3);
Tstandardcountvchwindow* OpenVoucherWindow(client::TdmClient& dm, int voucherId, QChar letter1, QChar letter2, QChar letter3);

} // namespace ledra::vouchers
