#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/basedata/BaseRecordFrame.h"

#include <memory>

namespace ledra::controls {
class TGBitbtn;
class TGCheckBox;
class TLabelBtnEdit;
class TLabelMemo;
} // namespace ledra::controls

// The window of the common record frame: the full-name, code and mnemonic
// edits, the memo, OK and Cancel and, for the kinds that have them, the
// copy-to-next and stop boxes. A kind's dialog adds its own controls and
// binds each field of its RecordKindSpec to a control (bindField).
namespace ledra::basedata {

// Empties a dialog's controls: memos emptied, drop-down lists at their
// first entry, button edits by data type (a text emptied, a date the
// log-in date, every other type "0") with their picked ids cleared.
void ClearDialogControls(QWidget& form, const QDate& loginDate);

struct RecordCaptions {
    QString title;
    QString fullName, code, mnemonic = QStringLiteral("助 记 码"), memo = QStringLiteral("用户注解");
    int fullNameNo = 0, codeNo = 0, mnemonicNo = 2503, memoNo = 2504;
    int fullNameLength = 66, codeLength = 26, mnemonicLength = 30, memoLength = 256;
    QString copyBox; // empty: no copy and stop boxes
    QString stopBox = QStringLiteral("停用");
};

class TBaseRecordDialog : public forms::TfrmDialogParent, public RecordForm {
    Q_OBJECT
public:
    TBaseRecordDialog(client::TdmClient& dm, const RecordKindSpec& spec, const RecordCaptions& captions, QChar mode, const QString& dataId,
                      const QString& templateId, QWidget* parent = nullptr);
    ~TBaseRecordDialog() override;

    BaseRecordFrame& frame();
    // The opener: prepares and, when the record could be read, shows the
    // dialog modally; Saved.
    bool run();

    // ---- RecordForm ---------------------------------------------------------------------
    QVariant fieldValue(int field) const override;
    void setFieldValue(int field, const QVariant& value) override;
    void clearControls() override;
    bool copyChecked() const override;
    void setCopyEnabled(bool on) override;
    void setStopEnabled(bool on) override;
    void setViewOnly() override;
    void setOkEnabled(bool on) override;
    void setOkVisible(bool on) override;
    void focusField(int field) override;
    void closeDialog() override;
    void setFieldName(int field, const QString& name) override;
    QString fieldName(int field) const override;
    void setFieldEnabled(int field, bool on) override;

    controls::TLabelBtnEdit* edtFullName = nullptr;
    controls::TLabelBtnEdit* edtUserCode = nullptr;
    controls::TLabelBtnEdit* edtNamepy = nullptr;
    controls::TLabelMemo* edtMemo = nullptr;
    controls::TGCheckBox* chkCopy = nullptr;
    controls::TGCheckBox* chkStop = nullptr;
    controls::TGBitbtn* GBitbtn1 = nullptr;
    controls::TGBitbtn* GBitbtn2 = nullptr;

    const RecordKindSpec& spec() const { return m_spec; }

protected:
    // Binds a field of the kind's RecordKindSpec (by index) to a control.
    void bindField(int field, QWidget* control);
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Tab order: the rows of the entry area top to bottom (page by page),
    // then the button bar.
    QList<QWidget*> tabOrder() const;
    bool focusNextPrevChild(bool next) override;
    // The kind's frame (a kind with steps of its own makes its own).
    virtual std::unique_ptr<BaseRecordFrame> makeFrame(QChar mode, const QString& dataId, const QString& templateId);

private:
    const RecordKindSpec& m_spec;
    QList<QWidget*> m_controls;
    std::unique_ptr<BaseRecordFrame> m_frame;
    QChar m_mode;
    QString m_dataId, m_templateId;
};

// The department (kind 13).
const RecordKindSpec& departmentSpec();
bool ShowDinfo(client::TdmClient& dm, QChar mode, const QString& dataId, const QString& templateId, QWidget* parent = nullptr);

} // namespace ledra::basedata

namespace ledra::basedata {
// Puts the record dialogs of this build into the kind switch.
void registerRecordDialogs();
} // namespace ledra::basedata
