#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/analyses/MultiColumnLedger.h"
#include "modules/auxbooks/AuxiliaryBooks.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;

namespace ledra::controls {
class TAccountGridNew;
class TVtqPickEdit;
} // namespace ledra::controls

namespace ledra::auxbooks {

// The auxiliary books window "辅助核算账簿": a book of the menu (its code
// and caption), its conditions, the general level in AGrid_Main (the
// item-by-account and account-by-item rows with their total, or the
// three-column periods), the detail level in AGrid_Detail, the voucher of
// a detail line. Its figures are AuxiliaryBooks'.
class TFrmAssistantCountParted : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TFrmAssistantCountParted(client::TdmClient& dm, QWidget* parent = nullptr);

    // A book of the menu: the caption, the conditions, then the general
    // level; false after 取消 (the grid hidden) or a refusal.
    bool chooseBook(const QString& code, const QString& caption);
    // 查询: the conditions again, then the general level.
    bool query();
    // 明细 / 总账 / 退出 (the detail back to the general level as it was,
    // without a server call; the general level closes the window).
    bool loadDetail();
    bool loadGeneral();
    void exitLevel();
    // 凭证: the voucher of the detail row; false after the message.
    bool loadVoucher();
    // 打印: the grid shown under the template of its title ('G' print, 'V'
    // preview, 'P' the template editor; with a file, 'G' writes a PDF);
    // false (after the message) without a book.
    bool print(QChar mode, const QString& outputFile = {});
    QString printTitle() const;
    // 帮助: the help topic of the auxiliary books; false (after the
    // message) without a book.
    bool help();
    // The header picks: one item of the book's kind ("SelectBaseByLetter";
    // the project books keep their projects and take it as their crossed
    // item), or an account of the kind's accounts (search mode 0 the
    // button, the picker's window; 1 Enter, the account the text names
    // when it names one; refused for the multi-column and the project
    // books); the level shown filled again. False after a refusal or
    // without a pick.
    bool pickItem();
    bool pickAccount(int searchMode);
    // The project books' view: 0 by project ("…MX"), 1 by the crossed item
    // ("…XM"); the level shown again.
    void showProjectView(int view);

    const QString& bookCode() const { return m_query.code; }
    bool showsDetail() const { return m_showDetail; }
    AuxiliaryBooks& books() { return m_books; }
    const analyses::MultiColumnLedger& multiColumnBook() const { return m_multiColumn; }
    AuxBookQuery& conditions() { return m_query; }

    controls::TAccountGridNew* AGrid_Main = nullptr;
    controls::TAccountGridNew* AGrid_Detail = nullptr;
    QLabel* Label_Main = nullptr;
    QLabel* Label_Month = nullptr;
    // The header picks ("会计科目：", "客户名称：" ...): the query's account
    // and item, enabled once the conditions were answered.
    QLabel* Label_Atype = nullptr;
    controls::TVtqPickEdit* Atype_Edit = nullptr;
    QLabel* Label_Xtype = nullptr;
    controls::TVtqPickEdit* Xtype_Edit = nullptr;
    QCheckBox* CB_Zero = nullptr;
    QComboBox* DisMode_Box = nullptr;
    QComboBox* DisMX_Box = nullptr; // the project books: "按项目查" or by the crossed kind
    QAction* tbtn_Query = nullptr;
    QAction* tbtn_LoadDetail = nullptr;
    QAction* tbtn_LoadZhong = nullptr;
    QAction* tbtn_LoadVoucher = nullptr;
    QAction* tbtn_SetSummary = nullptr;
    QAction* tbtn_Print = nullptr;

private:
    bool askConditions();
    void showHeaderNames();
    bool refillLevel();
    bool fillGeneral();
    void writeItemAccountRows();
    void writeProjectRows();
    void writeProjectDetail();
    bool fillMultiColumnBook();
    void showLevel(bool detail);
    void inform(const QString& text) const;

    client::TdmClient& m_dm;
    QChar m_printChoice; // the print menu's last choice; none at first
    AuxiliaryBooks m_books;
    analyses::MultiColumnLedger m_multiColumn;
    AuxBookQuery m_query;
    QString m_caption;
    bool m_showDetail = false;
};

// The entries: the empty window of "辅助核算", and a book of the menu by
// its code ("DXK", "CKX", "ESL", ...; 取消 leaves the window without data).
TFrmAssistantCountParted* ShowAuxiliaryBooks(client::TdmClient& dm);
TFrmAssistantCountParted* ShowAuxBook(client::TdmClient& dm, const QString& code, const QString& caption);

inline const QString kChooseBookFirst = QStringLiteral("请先选择您要查询的账簿种类，再执行“查询”！");
inline const QString kChooseBookForDetail = QStringLiteral("请先选择您要查询的账簿种类，再查询明细！");
inline const QString kGeneralFirst = QStringLiteral("请先查询该账簿的总账，再查询明细！");
inline const QString kChooseBookForVoucher = QStringLiteral("请先选择您要查询的账簿种类，再调阅凭证！");
inline const QString kNothingToPrint = QStringLiteral("没有可以打印的账簿！");
inline const QString kChooseBookForHelp = QStringLiteral("请先选择您要查询的账簿种类，再查看帮助！");
inline const QString kChooseBookForPick = QStringLiteral("请先选择您要查看的账簿！");
inline const QString kNoAccountPickInMultiColumn = QStringLiteral(
    "查询辅助核算多栏账时不能从这里选择会计科目，请按[查询]按钮重新设置查询条件！");
inline const QString kNoAccountPickInProjectBook = QStringLiteral("查询项目总账时不能从这里选择会计科目，请按[查询]按钮重新设置查询条件！");
inline const QString kNoVoucherOnRow = QStringLiteral("请将光标移动到有发生的数据行上，再调阅凭证！");

} // namespace ledra::auxbooks
