/*
 * Drives one record dialog through loading, checking and saving, with the differences between
 * kinds taken from a RecordKindSpec. prepare loads the record through loadRecord; okClicked,
 * saveKeepingOpen and escPressed then go through saveRecord, which checks the input and lets
 * writeRecord call the insert or update procedure. The mode ('A' add, 'M' modify, 'V' view) picks
 * the branches throughout. loadRecord also sets the parent id that an insert sends, so prepare
 * must come before a save in add mode. Controls are reached through the form by their index in the
 * spec's fields.
 */
#include "modules/basedata/BaseRecordFrame.h"

#include "session/ClientDataSet.h"
#include "common/routines/NumberParsers.h"
#include "common/text/Cp936.h"
#include "common/text/Pinyin.h"
#include "forms/base/core/Conditions.h"
#include "forms/base/core/FrameworkServices.h"
#include "session/messages/Messages.h"
#include "session/services/BaseLists.h"
#include "modules/basedata/RowFields.h"

namespace ledra::basedata {

using forms::kAllRecordsId;

int RecordKindSpec::fieldOf(RecordField::Role role) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].role == role)
            return i;
    return -1;
}

// Default texts for codes the spec has no entry for. A code not listed, such as -6, gives an empty
// string, and writeRecord then shows no message.
QString standardCodeMessage(int code)
{
    switch (code) {
    case -1:
        return QStringLiteral("数据库操作失败！");
    case -2:
        return QStringLiteral("此记录还有库存数量！");
    case -3:
        return QStringLiteral("父亲ID号不存在！");
    case -4:
        return QStringLiteral("数据库中已经有相同的记录！");
    case -5:
        return QStringLiteral("该记录已被删除，请检查！");
    case -8:
        return QStringLiteral("此记录已经过账，不能再分类！");
    case -9:
        // nameWhatRepeats searches this text for 编号和全名 to narrow it down, so that phrase must stay
        // in it word for word.
        return QStringLiteral("此记录的编号和全名与其它记录相同，与你的配置不符！\r请更改记录或在基本信息设置模块更改配置！");
    default:
        return {};
    }
}

QString deletedPickMessage(const QString& name)
{
    return u'"' + name + QStringLiteral("\"被其它用户删除,请重新选择!");
}

BaseRecordFrame::BaseRecordFrame(forms::FrameworkServices& services, RecordForm& form, const RecordKindSpec& spec, QChar mode,
                                 QString dataId, QString templateId)
    : m_services(services)
    , m_form(form)
    , m_spec(spec)
    , m_mode(mode)
    , m_dataId(std::move(dataId))
    , m_templateId(std::move(templateId))
{
}

// An entry in the spec wins even when its text is empty, which lets a kind silence a code.
QString BaseRecordFrame::codeMessage(int code) const
{
    if (const auto it = m_spec.codeMessages.constFind(code); it != m_spec.codeMessages.constEnd())
        return *it;
    return standardCodeMessage(code);
}

void BaseRecordFrame::message(const QString& text)
{
    forms::ShowMsg(text, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// A role the kind does not have gives an invalid QVariant, which converts to an empty string, so
// callers need no test for a missing field.
QVariant BaseRecordFrame::text(RecordField::Role role) const
{
    const int field = m_spec.fieldOf(role);
    return field >= 0 ? m_form.fieldValue(field) : QVariant();
}

// False means that loadRecord refused and has already told the user why.
bool BaseRecordFrame::prepare()
{
    if (m_mode == u'V')
        m_form.setOkVisible(m_spec.okInView != RecordKindSpec::OkInView::Hidden);
    if (!loadRecord())
        return false;
    if (m_mode == u'M' && !m_spec.copyInModify)
        m_form.setCopyEnabled(false);
    return true;
}

// Chooses the id loadRecord asks the server for; an empty answer means no read at all. When
// adding, m_dataId is the class above the new record, so it is read only as a source of values or
// as the parent; otherwise it is the record itself.
QString BaseRecordFrame::readId() const
{
    if (m_mode == u'A') {
        switch (m_spec.addRead) {
        case RecordKindSpec::AddRead::Parent:
            return m_dataId;
        case RecordKindSpec::AddRead::Nothing:
            return {};
        case RecordKindSpec::AddRead::Template:
            // The template fills the first record only: after a save the
            // next one starts empty unless the copy box keeps the values.
            if (m_saved)
                return {};
            if (!m_templateId.isEmpty())
                return m_templateId;
            // Without a chosen template the entered class can lend its values, but the root id is
            // not used for this.
            if (m_spec.parentAsTemplate && m_dataId != kAllRecordsId)
                return m_dataId;
            return {};
        }
    }
    // With the empty answer loadRecord still succeeds; it just has no row to copy.
    if (!m_spec.readsRootInModify && (m_dataId.isEmpty() || m_dataId == kAllRecordsId))
        return {};
    return m_dataId;
}

// Fields without a column, or whose column the row lacks, keep what the form already holds.
void BaseRecordFrame::copyRow(const client::ClientDataSet& row, bool fromTemplate)
{
    for (int i = 0; i < m_spec.fields.size(); ++i) {
        const RecordField& f = m_spec.fields[i];
        if (f.column.isEmpty() || !hasField(row, f.column))
            continue;
        // A new record starts with its own mnemonic and no opening balance
        // of its own: neither comes from a template.
        if (fromTemplate && (f.role == RecordField::Mnemonic || f.role == RecordField::OpeningBalance || !f.fromTemplate))
            continue;
        const client::ClientField value = row.fieldByName(f.column);
        // A picked field holds an id and shows a name, so the name is set apart from the value,
        // which follows below.
        if (f.role == RecordField::PickedId && !f.nameColumn.isEmpty() && hasField(row, f.nameColumn))
            m_form.setFieldName(i, row.fieldByName(f.nameColumn).asString().trimmed());
        if ((f.type == RecordField::Date || f.type == RecordField::DateTime) && value.asString().trimmed().isEmpty())
            continue; // a blank date keeps the picker's date
        // Tested ahead of the type, so the stop mark reaches the form as 0 or 1 whatever type the
        // field declares.
        if (f.role == RecordField::Stop)
            m_form.setFieldValue(i, value.asBoolean() ? 1 : 0);
        else if (f.type == RecordField::Integer)
            m_form.setFieldValue(i, value.asInteger());
        else
            m_form.setFieldValue(i, value.asString().trimmed());
    }
}

// Serves the first opening and also the next record after an add. An unreadable record ends it
// with a message; an unreadable template does so too unless templateErrorContinues is set, in
// which case the add goes on without a row.
bool BaseRecordFrame::loadRecord()
{
    const QString id = readId();
    client::ClientDataSet row(QStringLiteral("cdsGetRecordSet"));
    bool haveRow = false;
    if (!id.isEmpty()) {
        m_services.ServerOpenProc(QStringLiteral("B_HQ_Base;1"), {QStringLiteral("@cBase"), QStringLiteral("@szdataid")},
                                  {m_spec.cBase, id}, row);
        haveRow = row.recordCount() > 0;
        if (haveRow)
            row.first();
        const bool templateRead = m_mode == u'A' && m_spec.addRead == RecordKindSpec::AddRead::Template;
        if (!haveRow) {
            if (!templateRead) {
                message(m_spec.unreadableMessage);
                return false;
            }
            // A template read of the root id that finds nothing is no error: the add goes on
            // without a message.
            if (id != kAllRecordsId) {
                message(m_spec.unreadableTemplateMessage);
                if (!m_spec.templateErrorContinues)
                    return false;
            }
        }
    }
    if (m_mode == u'V') {
        m_form.setViewOnly();
        // Only the Disabled setting is dealt with here; Hidden was applied in prepare.
        if (m_spec.okInView == RecordKindSpec::OkInView::Disabled)
            m_form.setOkEnabled(false);
    }
    if (m_mode == u'A') {
        // Clearing has to come before copyRow, or it would wipe the values just taken from the
        // template.
        if (m_spec.clearInAdd)
            m_form.clearControls();
        m_parentId = m_dataId;
        if (haveRow && m_spec.addRead == RecordKindSpec::AddRead::Template)
            copyRow(row, true);
    } else if (!m_dataId.isEmpty() && m_dataId != kAllRecordsId && haveRow) {
        // A root record is never copied into the form, even when readsRootInModify had it read;
        // its row only reaches afterLoad.
        copyRow(row, false);
        // A class that still has children cannot have its stop mark changed here.
        if (fieldInteger(row, u"child") > 0)
            m_form.setStopEnabled(false);
    }
    // The pointer is null when no row was read, and the row is a local of this method, so it must
    // not be kept after the call.
    afterLoad(haveRow ? &row : nullptr);
    return true;
}

// Typed text is returned untrimmed; a blank one is replaced by the initials of the full name. The
// form's own field is left alone.
QString BaseRecordFrame::mnemonicToSave() const
{
    const QString typed = text(RecordField::Mnemonic).toString();
    if (!typed.trimmed().isEmpty())
        return typed;
    return TextToPinyinInitials(text(RecordField::FullName).toString());
}

// Replaces the mnemonic even if the user typed one, so it follows the full name.
void BaseRecordFrame::fullNameLeft()
{
    const int mnemonic = m_spec.fieldOf(RecordField::Mnemonic);
    if (mnemonic >= 0)
        m_form.setFieldValue(mnemonic, TextToPinyinInitials(text(RecordField::FullName).toString()));
}

// A refusal at any step returns before the clearing, so the user's input stays in the form for
// correction.
bool BaseRecordFrame::saveRecord()
{
    // A kind whose spec has no full-name field reads as blank here and could not be saved.
    if (text(RecordField::FullName).toString().trimmed().isEmpty()) {
        message(m_spec.missingNameMessage);
        m_form.focusField(m_spec.fieldOf(RecordField::FullName));
        return false;
    }
    // Worked out before applyDefaults runs, so it rests on the name as entered and not on a
    // default filled in later.
    const QString mnemonic = mnemonicToSave();
    if (!checkFields() || !checkBeforeSave())
        return false;
    bool written = false;
    // saveEnded follows each write attempt, with false when writeRecord throws, and the exception
    // then travels on. It is not called when the checks above refuse.
    try {
        written = writeRecord(mnemonic);
    } catch (...) {
        saveEnded(false);
        throw;
    }
    saveEnded(written);
    if (!written)
        return false;
    // Must be read before the clearing below, which may empty the code field; okClicked derives
    // the next code from it.
    if (m_spec.keepsLastCode)
        m_lastCode = text(RecordField::Code).toString();
    const bool clear = m_spec.clearAfterSave == RecordKindSpec::ClearAfterSave::Always
        || (m_spec.clearAfterSave == RecordKindSpec::ClearAfterSave::UnlessCopy && !m_form.copyChecked());
    if (clear)
        clearAfterSave();
    afterSave();
    return true;
}

// Builds two parallel lists, names and values, that must grow together. The parent id (add) or the
// record's own id comes first, then the fixed pairs of the procedure, then the fields that have a
// parameter.
bool BaseRecordFrame::writeRecord(const QString& mnemonic)
{
    applyDefaults();
    if (!checkAfterDefaults())
        return false;
    QStringList names;
    QVariantList values;
    const bool adding = m_mode == u'A';
    names << (adding ? m_spec.parentParam : m_spec.idParam);
    values << (adding ? m_parentId : m_dataId);
    for (const auto& fixed : adding ? m_spec.insertFixed : m_spec.updateFixed) {
        names << fixed.first;
        values << fixed.second;
    }
    for (int i = 0; i < m_spec.fields.size(); ++i) {
        const RecordField& f = m_spec.fields[i];
        if (f.param.isEmpty())
            continue;
        names << f.param;
        // The first match wins: the value fixed for updates, the generally fixed value, the
        // mnemonic worked out by saveRecord, and only then the form's value converted by type.
        if (!adding && f.fixedInUpdate.isValid())
            values << f.fixedInUpdate;
        else if (f.fixed.isValid())
            values << f.fixed;
        else if (f.role == RecordField::Mnemonic)
            values << mnemonic;
        else if (f.type == RecordField::Integer)
            values << m_form.fieldValue(i).toInt();
        else if (f.type == RecordField::Float)
            values << StrToFloat3(m_form.fieldValue(i).toString());
        else
            values << m_form.fieldValue(i).toString();
    }
    controls::TParams outputs;
    const int code = m_services.ServerExecuteProc(adding ? m_spec.insertProc : m_spec.updateProc, names, values, &outputs);
    if (code < 0) {
        // codeFields ties a code to the field it concerns; -1 leaves the focus alone. If the spec
        // has no text of its own for such a code, the message names the shown pick as deleted.
        int field = m_spec.codeFields.value(code, -1);
        QString text = codeMessage(code);
        if (field >= 0 && !m_spec.codeMessages.contains(code))
            text = deletedPickMessage(m_form.fieldName(field));
        // Comes last because it edits the text chosen above and replaces the field to focus.
        if (code == -9)
            field = nameWhatRepeats(text, outputs);
        if (!text.isEmpty())
            message(text);
        if (field >= 0)
            m_form.focusField(field);
        return false;
    }
    return true;
}

// A clash under the base-data rule names what repeats (the text says
// 编号和全名 for both) and answers the field to go to (-1: none).
int BaseRecordFrame::nameWhatRepeats(QString& text, const controls::TParams& outputs) const
{
    // A missing output parameter counts as 0: the text keeps 编号和全名 and the code field is answered.
    // With 2 the text says only 全名 and the full-name field is answered.
    const controls::TParam* p = outputs.FindParam(u"@nRepeats");
    const int repeats = p ? p->AsInteger() : 0;
    if (repeats == 1)
        text.replace(QStringLiteral("编号和全名"), QStringLiteral("编号"));
    else if (repeats == 2)
        text.replace(QStringLiteral("编号和全名"), QStringLiteral("全名"));
    return m_spec.fieldOf(repeats == 2 ? RecordField::FullName : RecordField::Code);
}

// The listed roles become empty, then the fields marked clears take their blankDefault. A field in
// both groups ends with its default, since that pass runs second.
void BaseRecordFrame::clearAfterSave()
{
    for (RecordField::Role role : m_spec.clearedRoles) {
        const int field = m_spec.fieldOf(role);
        if (field >= 0)
            m_form.setFieldValue(field, QString());
    }
    for (int i = 0; i < m_spec.fields.size(); ++i)
        if (m_spec.fields[i].clears)
            m_form.setFieldValue(i, m_spec.fields[i].blankDefault);
}

// Goes through the fields in spec order and stops at the first refusal, so the user gets one
// message at a time. A field with a fixed value counts as blank here, so it must not carry a
// requiredMessage.
bool BaseRecordFrame::checkFields()
{
    for (int i = 0; i < m_spec.fields.size(); ++i) {
        const RecordField& f = m_spec.fields[i];
        const QString value = f.fixed.isValid() ? QString() : m_form.fieldValue(i).toString().trimmed();
        QString refusal;
        if (!f.requiredMessage.isEmpty() && value.isEmpty()) {
            refusal = f.requiredMessage;
        } else if (f.check != RecordField::NoCheck && !value.isEmpty()) {
            bool number = false;
            const double v = value.toDouble(&number);
            if (!number)
                refusal = f.caption + QStringLiteral("必须是数字!");
            else if (f.check == RecordField::NonNegative && v < 0)
                refusal = f.caption + QStringLiteral("不能小于零!");
        }
        if (!refusal.isEmpty()) {
            message(refusal);
            m_form.focusField(i);
            return false;
        }
    }
    return true;
}

// Defaults are written into the form itself, where writeRecord then reads them like typed input.
void BaseRecordFrame::applyDefaults()
{
    for (int i = 0; i < m_spec.fields.size(); ++i) {
        const RecordField& f = m_spec.fields[i];
        if (f.fixed.isValid())
            continue;
        const QString value = m_form.fieldValue(i).toString().trimmed();
        if (!f.blankDefault.isEmpty() && value.isEmpty())
            m_form.setFieldValue(i, f.blankDefault);
        // The limit counts CP936 bytes, and a Chinese character takes two: a limit of 10 holds
        // five of them. As value was read before the default went in, a blank short name ends up
        // with the cut full name even if it also has a blankDefault.
        if (f.role == RecordField::ShortName && m_spec.shortNameBytes > 0 && value.isEmpty())
            m_form.setFieldValue(i, cp936::leftBytes(text(RecordField::FullName).toString().trimmed(), m_spec.shortNameBytes));
    }
}

void BaseRecordFrame::focusFirst()
{
    switch (m_spec.focus) {
    case RecordKindSpec::Focus::Code:
        m_form.focusField(m_spec.fieldOf(RecordField::Code));
        break;
    case RecordKindSpec::Focus::FullName:
        m_form.focusField(m_spec.fieldOf(RecordField::FullName));
        break;
    case RecordKindSpec::Focus::None:
        break;
    }
}

// A saved modification closes the dialog, while an add stays open for the next record. The
// mnemonic and the proposed code are set after the reload because loadRecord may clear the form or
// fill it again.
void BaseRecordFrame::okClicked()
{
    if (m_mode == u'V') {
        m_form.closeDialog();
        return;
    }
    if (!saveRecord())
        return;
    // Has to be set before loadRecord runs below, since readId uses it to keep the template from
    // filling a second record.
    m_saved = true;
    if (m_mode != u'A') {
        m_form.closeDialog();
        return;
    }
    if (m_spec.refreshKind >= 0)
        forms::RefreshBaseLists(m_spec.refreshKind);
    const bool reload = m_spec.reload == RecordKindSpec::Reload::Always
        || (m_spec.reload == RecordKindSpec::Reload::UnlessCopy && !m_form.copyChecked());
    if (reload)
        loadRecord();
    if (m_spec.clearsMnemonic) {
        const int mnemonic = m_spec.fieldOf(RecordField::Mnemonic);
        if (mnemonic >= 0)
            m_form.setFieldValue(mnemonic, QString());
    }
    if (m_spec.proposesNextCode) {
        const int code = m_spec.fieldOf(RecordField::Code);
        // m_lastCode is updated in saveRecord only when keepsLastCode is set, so proposesNextCode
        // needs that switch too.
        if (code >= 0)
            m_form.setFieldValue(code, NextCodeText(m_lastCode));
    }
    focusFirst();
}

// Unlike okClicked, this reloads after an add whatever the spec's reload setting says, and it
// neither refreshes the lists nor proposes a code. After a modification the form stays as it is.
bool BaseRecordFrame::saveKeepingOpen()
{
    if ((m_mode != u'A' && m_mode != u'M') || !saveRecord())
        return false;
    m_saved = true;
    if (m_mode == u'A') {
        loadRecord();
        m_form.focusField(m_spec.fieldOf(RecordField::FullName));
    }
    return true;
}

// OK means save; any other answer closes without saving. If the save is refused, the dialog stays
// open with the input.
void BaseRecordFrame::escPressed()
{
    if (m_mode == u'V' && !m_spec.escAsksInView) {
        m_form.closeDialog();
        return;
    }
    const int answer = forms::ShowMsg(kEscQuestion, QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                                      forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel);
    if (answer != forms::mrOk) {
        m_form.closeDialog();
        return;
    }
    if (m_mode == u'V') {
        // Nothing of a shown record is to be saved.
        m_form.closeDialog();
        return;
    }
    if (saveRecord()) {
        m_saved = true;
        m_form.closeDialog();
    }
}

} // namespace ledra::basedata
