#pragma once

#include <QtCore/QChar>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

// The common frame of the base record dialogs, without the window: the
// modes 'A' (add, a loop of records), 'M' (modify) and 'V' (view), the
// template, the copy-to-next box, the mnemonic from the pinyin initials,
// the next code proposal, the Esc question and the insert / update return
// codes. A kind describes itself in a RecordKindSpec; its window hands the
// frame its controls through RecordForm. Qt Core only.
namespace ledra::forms {
class FrameworkServices;
}
namespace ledra::client {
class ClientDataSet;
}
namespace ledra::controls {
class TParams;
}

namespace ledra::basedata {

// One value of the record: the column read from "B_HQ_Base;1", the
// parameter written to the insert and update procedures, how it travels.
struct RecordField {
    // Date travels "yyyy-mm-dd", DateTime as date and time of day.
    enum Type : quint8 { Text, Integer, Float, Date, DateTime };
    enum Role : quint8 { Other, FullName, Code, Mnemonic, Memo, Stop, OpeningBalance, ShortName, PickedId };
    // What a typed value must be.
    enum Check : quint8 { NoCheck, Number, NonNegative };
    QString column; // empty: not read
    QString param;  // empty: not written
    Type type = Text;
    Role role = Other;
    QString nameColumn;     // a picked record's name (PickedId)
    QVariant fixed;         // valid: always sent as this value
    QVariant fixedInUpdate; // valid: the update sends this instead
    QString blankDefault;   // written into a blank field before the save
    Check check = NoCheck;
    QString caption;         // names the field in the check messages
    QString requiredMessage; // non-empty: a blank value is refused with it
    bool clears = false;     // emptied (to blankDefault) after a save that clears
    bool fromTemplate = true;

    static RecordField fixedValue(const QString& param, const QVariant& value)
    {
        RecordField f;
        f.param = param;
        f.fixed = value;
        return f;
    }
};

struct RecordKindSpec {
    int kind = -1;
    QString cBase; // "@cBase" of "B_HQ_Base;1"
    QString insertProc, updateProc;
    QString parentParam = QStringLiteral("@Pid"); // the insert's parent
    QString idParam = QStringLiteral("@dataid");  // the update's record
    // Fixed values sent first after the parent / id (the database-name text).
    QList<QPair<QString, QVariant>> insertFixed, updateFixed;
    QList<RecordField> fields; // in the procedures' order

    enum class AddRead : quint8 { Template, Parent, Nothing };
    AddRead addRead = AddRead::Template;
    bool parentAsTemplate = false; // the brand: a parent other than the root serves when no template is given
    bool clearInAdd = true;        // the department keeps its controls
    bool readsRootInModify = true; // false: an empty or root id reads nothing in modify and view mode
    bool templateErrorContinues = false;
    enum class OkInView : quint8 { Shown, Hidden, Disabled };
    OkInView okInView = OkInView::Hidden;
    bool keepsLastCode = true;
    enum class ClearAfterSave : quint8 { Never, UnlessCopy, Always };
    ClearAfterSave clearAfterSave = ClearAfterSave::UnlessCopy;
    enum class Reload : quint8 { UnlessCopy, Always, Never };
    Reload reload = Reload::UnlessCopy;
    int refreshKind = -1; // the open lists of this kind reload after a save in add mode
    bool clearsMnemonic = false;
    bool proposesNextCode = true;
    enum class Focus : quint8 { Code, FullName, None };
    Focus focus = Focus::Code;
    bool escAsksInView = false; // trade account and costing method ask in every mode
    bool copyInModify = false;  // the warehouse keeps its copy box in modify mode
    int shortNameBytes = 0;     // a blank short name: the full name's first bytes (0: not derived)
    // What a save that clears empties besides the fields marked `clears`.
    QList<RecordField::Role> clearedRoles{RecordField::FullName, RecordField::Code, RecordField::Mnemonic, RecordField::Memo};
    // Return codes that name a field: its edit gets the focus, and a code
    // without a text of its own tells that the picked record was deleted.
    QHash<int, int> codeFields;

    QString missingNameMessage = QStringLiteral("全名不能为空!");
    QString unreadableMessage = QStringLiteral("该记录被删除或有误，请检查！");
    QString unreadableTemplateMessage = QStringLiteral("该记录被删除或有误，请检查！");
    // The kind's own texts of return codes (an empty text: no message).
    QHash<int, QString> codeMessages;

    int fieldOf(RecordField::Role role) const;
};

// What the frame needs of its window.
class RecordForm {
public:
    virtual ~RecordForm() = default;
    virtual QVariant fieldValue(int field) const = 0;
    virtual void setFieldValue(int field, const QVariant& value) = 0;
    // Empties the controls as the framework's ClearDialogControls does.
    virtual void clearControls() = 0;
    virtual bool copyChecked() const = 0;
    virtual void setCopyEnabled(bool on) = 0;
    virtual void setStopEnabled(bool on) = 0;
    // View mode: the full name, code, mnemonic and memo read-only.
    virtual void setViewOnly() = 0;
    virtual void setOkEnabled(bool on) = 0;
    virtual void setOkVisible(bool on) = 0;
    virtual void focusField(int field) = 0;
    // Closes the dialog (its modal loop ends).
    virtual void closeDialog() = 0;
    // A picked record's name beside its id (PickedId fields).
    virtual void setFieldName(int field, const QString& name)
    {
        Q_UNUSED(field)
        Q_UNUSED(name)
    }
    virtual QString fieldName(int field) const
    {
        Q_UNUSED(field)
        return {};
    }
    virtual void setFieldEnabled(int field, bool on)
    {
        Q_UNUSED(field)
        Q_UNUSED(on)
    }
};

// The message of a picked record that another user deleted.
QString deletedPickMessage(const QString& name);

// The standard text of an insert / update return code; empty for a code
// without one.
QString standardCodeMessage(int code);
inline const QString kEscQuestion = QStringLiteral(
    "    是否保存刚才编辑的基本信息？如果是请按[确定]按钮进行保存操作；如果不是请按[取消]按钮退出本模块！");

class BaseRecordFrame {
public:
    BaseRecordFrame(forms::FrameworkServices& services, RecordForm& form, const RecordKindSpec& spec, QChar mode, QString dataId,
                    QString templateId = {});
    virtual ~BaseRecordFrame() = default;

    const RecordKindSpec& spec() const { return m_spec; }
    QChar mode() const { return m_mode; }
    const QString& dataId() const { return m_dataId; }
    const QString& parentId() const { return m_parentId; }
    const QString& templateId() const { return m_templateId; }
    bool saved() const { return m_saved; }
    const QString& lastCode() const { return m_lastCode; }

    // The opener's steps before the dialog shows: the OK button of view
    // mode, loading, the copy box of modify mode. False: the dialog is
    // not shown.
    bool prepare();
    bool loadRecord();
    bool saveRecord();
    void okClicked();
    // Ctrl+S of the product: saves, keeps the dialog open and, in add mode,
    // reloads and focuses the full name. True when it saved.
    bool saveKeepingOpen();
    // Esc: true when the key was handled (always).
    void escPressed();
    void fullNameLeft();
    // The focus the kind gives when shown.
    void focusFirst();
    // The mnemonic that goes with a save: the edit's, or the initials of
    // the full name when the edit is blank.
    QString mnemonicToSave() const;
    // The message of a return code for this kind: its own text, else the
    // standard text; empty for no message.
    QString codeMessage(int code) const;

protected:
    // Kind-specific steps (the later dialogs override them).
    virtual bool checkBeforeSave() { return true; }
    // After the blank defaults were written, before the procedure runs.
    virtual bool checkAfterDefaults() { return true; }
    // Every save that passed checkBeforeSave ends here, saved or not (a
    // kind that began a transaction ends it).
    virtual void saveEnded(bool saved) { Q_UNUSED(saved) }
    virtual void afterLoad(const client::ClientDataSet*) {}
    virtual void afterSave() {}
    virtual void clearAfterSave();

    QVariant text(RecordField::Role role) const;
    void message(const QString& text);

    forms::FrameworkServices& m_services;
    RecordForm& m_form;

private:
    bool checkFields();
    void applyDefaults();
    bool writeRecord(const QString& mnemonic);
    int nameWhatRepeats(QString& text, const controls::TParams& outputs) const;
    void copyRow(const client::ClientDataSet& row, bool fromTemplate);
    QString readId() const;

    const RecordKindSpec& m_spec;
    QChar m_mode;
    QString m_dataId;
    QString m_templateId;
    QString m_parentId;
    QString m_lastCode;
    bool m_saved = false;
};

} // namespace ledra::basedata
