/*
 * Maps a record kind to the function that opens its dialog, so that a window can add or view a
 * record knowing just the kind. Dialogs enter themselves through registerRecordDialog();
 * OpenRecordDialog() checks that the kind has a dialog, finds the opener and calls it with mode
 * and ids. The table is shared by the whole process and has no lock.
 */
#include "modules/basedata/KindSwitch.h"

#include "session/dispatch/FunctionDispatcher.h"
#include "session/messages/Messages.h"
#include "modules/basedata/BaseKinds.h"
#include "modules/basedata/BaseListKinds.h"

#include <QtCore/QHash>

namespace ledra::basedata {
namespace {

QHash<int, RecordDialogOpener>& openers()
{
    // Built on first use, so an opener registered during static initialisation already finds the
    // table.
    static QHash<int, RecordDialogOpener> table;
    return table;
}

// The name the not-built message gives a kind's record dialog.
QString dialogName(int kind)
{
    if (const BaseListKind* k = baseListKind(kind))
        return QString::fromUtf16(k->functionCaption);
    const BaseKindInfo* info = baseKindInfo(kind);
    return info ? QString::fromUtf16(info->holds) : QString();
}

} // namespace

RecordDialogOpener registerRecordDialog(int kind, RecordDialogOpener opener)
{
    // take() gives an empty opener when nothing was registered. Empty ones are never stored, so
    // handing the result back later restores the earlier state, including having no entry.
    RecordDialogOpener previous = openers().take(kind);
    if (opener)
        openers().insert(kind, std::move(opener));
    return previous;
}

bool hasRecordDialog(int kind)
{
    return openers().contains(kind);
}

bool kindHasRecordDialog(int kind)
{
    const BaseKindInfo* info = baseKindInfo(kind);
    return info && *info->addDialog && kind != iface::sbtOType; // the bill-type account dialog is the finance set-up's
}

bool OpenRecordDialog(int kind, QChar mode, const QString& id, const QString& templateId)
{
    if (!kindHasRecordDialog(kind))
        return false;
    const auto it = openers().constFind(kind);
    if (it == openers().constEnd()) {
        forms::ShowMsg(client::FunctionDispatcher::notBuiltMessage(dialogName(kind)), QString(), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
        return false;
    }
    // A copy: the dialog may register or take out openers while it is open.
    const RecordDialogOpener opener = *it;
    return opener(mode, id, templateId);
}

bool ShowBaseInfoAdd(int kind, const QString& parentId)
{
    return OpenRecordDialog(kind, u'A', parentId, QString());
}

void ShowBaseInfoView(int kind, const QString& id)
{
    OpenRecordDialog(kind, u'V', id, QString());
}

} // namespace ledra::basedata
