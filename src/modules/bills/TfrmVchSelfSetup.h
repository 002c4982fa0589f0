#pragma once

#include "common/data/DataPacket.h"
#include "forms/base/TfrmDialogParent.h"

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace ledra::controls {
class TGeneralGrid;
}

namespace ledra::bills {

// The header of a custom bill type as the header dialog edits it.
struct CustomBillHeader {
    QString code, name, prefix, summary, memo;
};

// 自定义单据增加 / 自定义单据修改: code (hidden), name, prefix, summary, memo.
class TfrmAddVchSelf : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmAddVchSelf(client::TdmClient& dm, QChar mode, const CustomBillHeader& header, QWidget* parent = nullptr);
    // 确定: the trimmed fields; false (told) without a name.
    bool Confirm(CustomBillHeader& header);
    // What 确定 confirmed.
    const CustomBillHeader& result() const { return m_result; }

    QLineEdit *lbeBH = nullptr, *lbeMC = nullptr, *lbeQZ = nullptr, *lbeZY = nullptr;
    QPlainTextEdit* lbeBZ = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

private:
    CustomBillHeader m_result;
};

// EditCustomBillHeader: the dialog, modal; true with the header confirmed.
bool EditCustomBillHeader(client::TdmClient& dm, QChar mode, CustomBillHeader& header, QWidget* parent = nullptr);

// 自定义单据设置: the custom bill types with 新增, 修改, 删除 and 退出.
class TfrmVchSelfSetup : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmVchSelfSetup(client::TdmClient& dm, QWidget* parent = nullptr);

    void Reload();
    void AddType();
    void ModifyType();
    void DeleteType();
    // 单据配置: the voucher pattern of the current type.
    void EditPattern();
    // 权限: the rights window, once a type exists.
    void OpenRights();
    // How the header is asked (replaceable for tests).
    std::function<bool(QChar mode, CustomBillHeader& header)> editHeader;

    controls::TGeneralGrid* grdMain = nullptr;
    QPushButton *btnAdd = nullptr, *btnModify = nullptr, *btnDelete = nullptr, *btnRights = nullptr, *btnDetail = nullptr,
                *btnExit = nullptr, *btnHelp = nullptr;
    QToolButton* btnPrint = nullptr;
    DataPacket Types;

private:
    int currentRow() const;
    // "Suc_Savext_dj_zdy"; none when the server refused (told).
    std::optional<int> save(QChar mode, int billstyle, const CustomBillHeader& header);
};

bool OpenVchSelfSetup(client::TdmClient& dm);

} // namespace ledra::bills
