#pragma once

#include <QtCore/QChar>
#include <QtCore/QString>

#include <functional>

// The kind switch: any window adds or shows a base record knowing only its
// kind. Each record dialog registers its opener under its kind; a kind
// whose dialog this build lacks says so instead of doing nothing.
namespace ledra::basedata {

// (mode 'A' / 'M' / 'V', id, template id) -> true when a record was saved.
using RecordDialogOpener = std::function<bool(QChar mode, const QString& id, const QString& templateId)>;

// Puts the opener of a kind in place (an empty one takes it out); the
// opener it replaces.
RecordDialogOpener registerRecordDialog(int kind, RecordDialogOpener opener);
bool hasRecordDialog(int kind);

// Whether the kind has a record dialog at all (trade account, product,
// customer, supplier, region, warehouse, employee, department,
// settlement method, project, costing method, finance account, brand).
bool kindHasRecordDialog(int kind);

// The kind's dialog in a mode; false for a kind without a dialog, and,
// after the message that it is not part of this build, for a kind whose
// dialog is not registered.
bool OpenRecordDialog(int kind, QChar mode, const QString& id, const QString& templateId = {});

// Mode 'A' with the parent as the dialog's id and no template; true when
// the dialog saved.
bool ShowBaseInfoAdd(int kind, const QString& parentId);
// Mode 'V' with the record's id.
void ShowBaseInfoView(int kind, const QString& id);

// For the time of a scope the kind's dialog is another opener.
class ScopedRecordDialog {
public:
    ScopedRecordDialog(int kind, RecordDialogOpener opener)
        : m_kind(kind)
        , m_previous(registerRecordDialog(kind, std::move(opener)))
    {
    }
    ~ScopedRecordDialog() { registerRecordDialog(m_kind, std::move(m_previous)); }
    ScopedRecordDialog(const ScopedRecordDialog&) = delete;
    ScopedRecordDialog& operator=(const ScopedRecordDialog&) = delete;

private:
    int m_kind;
    RecordDialogOpener m_previous;
};

} // namespace ledra::basedata
