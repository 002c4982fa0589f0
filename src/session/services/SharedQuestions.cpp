/*
 * Asks the standard delete and save questions and wraps a few small system-value and account
 * checks around the data module. ConfirmDelete and ConfirmSave differ only in text, message number
 * and buttons; both go through ask, which returns the box's answer unchanged.
 */
#include "session/services/SharedQuestions.h"

#include "common/misc/AccountTexts.h"
#include "session/messages/Messages.h"
#include "session/services/DataModuleCalls.h"

namespace ledra::forms {

QString defaultDeleteQuestion()
{
    return QStringLiteral("删除的数据将不可恢复，是否确定删除该数据？");
}

QString defaultSaveQuestion()
{
    return QStringLiteral("数据已改变，是否存盘？");
}

namespace {

int ask(DataModuleCalls& dm, const QString& text, const QString& defaultText, int serverMessage, TMsgButtons buttons)
{
    QString shown = text;
    // Compared by content, so a caller passing the same words explicitly also gets the server's
    // text. A blank server message keeps the local wording.
    if (text == defaultText) {
        const QString server = dm.GetServerMessage(serverMessage);
        if (!server.trimmed().isEmpty())
            shown = server;
    }
    return SystemQuestionBox(shown, dm.GetServerMessage(kConfirmCaptionMessage), buttons);
}

} // namespace

int ConfirmDelete(DataModuleCalls& dm, const QString& text)
{
    return ask(dm, text, defaultDeleteQuestion(), kConfirmDeleteMessage, TMsgButton::mbtYes | TMsgButton::mbtNo);
}

int ConfirmSave(DataModuleCalls& dm, const QString& text)
{
    return ask(dm, text, defaultSaveQuestion(), kConfirmSaveMessage, TMsgButton::mbtYes | TMsgButton::mbtNo | TMsgButton::mbtCancel);
}

QString GetRPSettleDate(DataModuleCalls& dm)
{
    const QString value = dm.ReadSysValueCW(QStringLiteral("RPSettleDate"));
    // Trimming serves the length test only; the value is returned as stored. "2024-1-5" has 8
    // characters and so gives "1800-01-01".
    return value.trimmed().size() < 10 ? QStringLiteral("1800-01-01") : value;
}

void SetRPSettleDate(DataModuleCalls& dm, const QString& dateText)
{
    dm.SetSysValueCW(QStringLiteral("RPSettleDate"), dateText);
}

int LoginYear(const DataModuleCalls& dm)
{
    return dm.LoginDate().year();
}

bool IsExpenseAccountId(DataModuleCalls& dm, QStringView accountId)
{
    // The qualifier is needed: unqualified, the name would find this two-argument function and
    // hide the outer one.
    if (ledra::IsExpenseAccountId(accountId))
        return true;
    ShowMsg(dm.GetServerMessage(kNotExpenseAccountMessage), QString(), msgKindFromNumber(2), msgButtonsFromNumber(16));
    return false;
}

} // namespace ledra::forms
