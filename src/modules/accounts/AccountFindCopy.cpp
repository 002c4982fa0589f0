/*
 * Provides two small modal dialogs, one that finds an account by its name and one that copies the
 * sub-accounts of one account to another. The work behind each is in a function without a window,
 * findAccountByName() and copyAccountChildren(), which the OK handlers call. A refused input or a
 * failed search shows a notice and leaves the dialog open for another try; only success accepts
 * it. Both dialogs share okButton() for their button row.
 */
#include "modules/accounts/AccountFindCopy.h"

#include "session/TdmClient.h"
#include "controls/dataset/QueryDataSet.h"
#include "session/messages/Messages.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace ledra::accounts {
namespace {

void notice(const QString& text)
{
    forms::ShowMsg(text, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// Cancel is fully connected here, but OK is returned unconnected, because each dialog attaches its
// own action to it. The object names matter: AskAccountByName() finds the cancel button by its
// name.
QPushButton* okButton(QDialog& d, QGridLayout* grid, int row)
{
    auto* ok = new QPushButton(QStringLiteral("确定(&Y)"), &d);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto* cancel = new QPushButton(QStringLiteral("取消(&X)"), &d);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    grid->addWidget(ok, row, 2);
    grid->addWidget(cancel, row, 3);
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    return ok;
}

} // namespace

// The position is 1-based so that 0 can mean not found: in {"现金", "银行存款"} the text "银行存款" gives 2.
// The whole name must match, including case, and of equal names the first one counts.
int findAccountByName(const QStringList& names, const QString& text)
{
    const qsizetype i = names.indexOf(text);
    return i < 0 ? 0 : int(i) + 1;
}

// An empty result means success, any other text is the reason to show. Both codes are checked
// before the procedure is called.
QString copyAccountChildren(client::TdmClient& dm, const QString& codeA, const QString& codeB)
{
    if (codeA.isEmpty())
        return QStringLiteral("被复制的科目的科目代码不能为空！");
    if (codeB.isEmpty())
        return QStringLiteral("需要复制的科目的科目代码不能为空！");
    controls::TParams out;
    dm.ExecProc(QStringLiteral("B_copyation"),
                {QStringLiteral("@prm_CopyAtype"), QStringLiteral("@prm_CopyInAtype"), QStringLiteral("@prm_AppCode"),
                 QStringLiteral("@prm_ErrorMsg")},
                {codeA, codeB, 0, QString(256, u' ')}, &out);
    const controls::TParam* code = out.FindParam(u"@prm_AppCode");
    const controls::TParam* msg = out.FindParam(u"@prm_ErrorMsg");
    // Only a negative code is a failure; the message that comes with 0 or a positive code is
    // ignored.
    if (code && code->AsInteger() < 0)
        return msg ? msg->AsString().trimmed() : QString();
    return {};
}

// On return, result is the 1-based position of the account, 0 after a failed try, or -1 after the
// cancel button. Only the two buttons write it, so the caller should set it before the call.
void AskAccountByName(int& result, const QStringList& names, QWidget* parent)
{
    QDialog d(parent);
    d.setObjectName(QStringLiteral("Frm_BaseACinfoSearch"));
    d.setWindowTitle(QStringLiteral("科目查找"));
    auto* grid = new QGridLayout(&d);
    grid->addWidget(new QLabel(QStringLiteral("请输入会计科目名称："), &d), 0, 0, 1, 4);
    auto* edit = new QLineEdit(&d);
    edit->setObjectName(QStringLiteral("edtName"));
    edit->setMaxLength(50);
    grid->addWidget(edit, 1, 0, 1, 4);
    QPushButton* ok = okButton(d, grid, 2);
    QObject::connect(edit, &QLineEdit::returnPressed, ok, [ok] { ok->setFocus(); });
    QObject::connect(ok, &QPushButton::clicked, &d, [&] {
        // Drops the outcome of an earlier try, so an empty input also leaves 0.
        result = 0;
        if (edit->text().isEmpty()) {
            notice(QStringLiteral("您要查找的会计科目名称不能为空！"));
            return;
        }
        result = findAccountByName(names, edit->text());
        if (result > 0)
            d.accept();
        else
            notice(QStringLiteral("没有找到您要查找的会计科目！"));
    });
    // This is a second handler on the button, beside the one that rejects the dialog. Both run
    // before exec() returns, so the caller sees -1.
    QObject::connect(d.findChild<QPushButton*>(QStringLiteral("btnCancel")), &QPushButton::clicked, &d, [&] { result = -1; });
    d.exec();
}

bool CopyAccountChildren(client::TdmClient& dm, QWidget* parent)
{
    QDialog d(parent);
    d.setObjectName(QStringLiteral("Frm_BaseACinfoCopy"));
    d.setWindowTitle(QStringLiteral("科目复制"));
    auto* grid = new QGridLayout(&d);
    auto* codeA = new QLineEdit(&d);
    codeA->setObjectName(QStringLiteral("edtCodeA"));
    codeA->setMaxLength(66);
    auto* codeB = new QLineEdit(&d);
    codeB->setObjectName(QStringLiteral("edtCodeB"));
    codeB->setMaxLength(66);
    grid->addWidget(new QLabel(QStringLiteral("将  科目编号"), &d), 0, 0);
    grid->addWidget(codeA, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("的所有下级科目复制为"), &d), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("    科目编号"), &d), 1, 0);
    grid->addWidget(codeB, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("的下级科目"), &d), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("提示信息：\n    将科目A的所有下级科目复制为科目B的下级科目时，科目B下面\n"
                                              "新生成的子类会计科目的辅助核算选项与科目B的辅助核算选项保持\n一致。"),
                               &d),
                    2, 0, 1, 4);
    QPushButton* ok = okButton(d, grid, 3);
    for (QLineEdit* e : {codeA, codeB})
        QObject::connect(e, &QLineEdit::returnPressed, ok, [ok] { ok->setFocus(); });
    // Stays false until a copy succeeds, so closing the dialog in any way after failed tries
    // returns false.
    bool copied = false;
    QObject::connect(ok, &QPushButton::clicked, &d, [&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QString message;
        try {
            // The codes are trimmed first, so an input of blanks only is refused as empty.
            message = copyAccountChildren(dm, codeA->text().trimmed(), codeB->text().trimmed());
        } catch (...) {
            // Override cursors are stacked in Qt, so the one set above must be restored exactly
            // once on each path; without this the wait cursor would remain after an exception.
            QApplication::restoreOverrideCursor();
            throw;
        }
        // Restored before the notice, so the user does not answer the message under a wait cursor.
        QApplication::restoreOverrideCursor();
        if (!message.isEmpty()) {
            notice(message);
            return;
        }
        copied = true;
        d.accept();
    });
    d.exec();
    return copied;
}

} // namespace ledra::accounts
