/*
 * Builds the version window and the welcome window and shows each of them modally. ShowAbout and
 * ShowWelcome create their form on the stack, fill in the title and the remaining texts, and come
 * back once exec has ended, so a form and its child widgets live no longer than the call. The
 * constructors place their widgets on the pnlEntry and pnlBottom panels of the dialog parent. The
 * tick of the welcome window reaches the configuration through the handler of its exit button.
 */
#include "modules/desktop/TfrmShellDialogs.h"

#include "session/TdmClient.h"
#include "common/routines/ConfigFile.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::desktop {

Tfrmabout::Tfrmabout(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmabout"));
    auto* layout = new QVBoxLayout(pnlEntry);
    // Created without text: ShowAbout fills it in through this public pointer before the window
    // opens.
    ProductName = new QLabel(pnlEntry);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    layout->addWidget(ProductName);
    layout->addWidget(new QLabel(QStringLiteral("Linux 版"), pnlEntry));
    layout->addWidget(new QLabel(QStringLiteral("客户端 LedraEnt2，服务器 Vorn_server，报表程序 LedraReport"), pnlEntry));
    auto* bottom = new QHBoxLayout(pnlBottom);
    auto* ok = new QPushButton(QStringLiteral("确定"), pnlBottom);
    ok->setObjectName(QStringLiteral("btnOK"));
    bottom->addStretch();
    bottom->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QStringList TfrmWelcome::guideLines()
{
    // Each entry becomes a label of its own, so a sentence too long for one row goes on in the
    // next entry, which starts with blanks to line up under it.
    return {
        QStringLiteral("第一步：请进入\"初始设置\"菜单；"),
        QStringLiteral("第二步：在\"基本信息\"中，按照菜单的顺序，由上至下逐一填写；"),
        QStringLiteral("（1） 进行规则设置：确定各类基本信息的编码规则。"),
        QStringLiteral("（2） 设置会计期间：确定您公司的会计期间。"),
        QStringLiteral("（3） 添加各类基本信息：按照以下顺序添加\"部门－职员－地区－供应商－客户－"),
        QStringLiteral("      仓库－商品－会计科目\""),
        QStringLiteral("第三步：以上两步完成后，请填写\"期初业务数据\"。注意，按照菜单的顺序由上至下逐一填写；"),
        QStringLiteral("第四步：在“固定资产－基础数据”中输入固定资产期初数据；"),
        QStringLiteral("第五步：期初业务数据和固定资产期初数据填写完毕后，在“账套初始设置－期初账务数据”"),
        QStringLiteral("      中填写期初账务数据，进行试算平衡和开账检查(核算以下信息：库存、发出、委托、"),
        QStringLiteral("      受托商品期初、应收应付款期初)，根据软件的提示进行操作；"),
        QStringLiteral("第六步：以上信息填写无误后，点击\"启用账套\"。软件的初始设置完毕，可以开始录单了。"),
    };
}

// The program folder is kept in a member so that gbExitClick can write the configuration without
// holding on to the client.
TfrmWelcome::TfrmWelcome(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_programFolder(dm.programFolder())
{
    setObjectName(QStringLiteral("frmWelcome"));
    auto* layout = new QVBoxLayout(pnlEntry);
    layout->addWidget(
        new QLabel(QStringLiteral("请仔细阅读以下内容，它将引导您开始使用软件，每一步的具体操作，请参考\"帮助\"。"), pnlEntry));
    auto* group = new QGroupBox(pnlEntry);
    auto* lines = new QVBoxLayout(group);
    for (const QString& line : guideLines())
        lines->addWidget(new QLabel(line, group));
    layout->addWidget(group);
    auto* bottom = new QHBoxLayout(pnlBottom);
    cbxShow = new QCheckBox(QStringLiteral("启动后不显示"), pnlBottom);
    cbxShow->setObjectName(QStringLiteral("cbxShow"));
    gbExit = new QPushButton(QStringLiteral("退出"), pnlBottom);
    gbExit->setObjectName(QStringLiteral("gbExit"));
    bottom->addWidget(cbxShow);
    bottom->addStretch();
    bottom->addWidget(gbExit);
    connect(gbExit, &QPushButton::clicked, this, &TfrmWelcome::gbExitClick);
}

void TfrmWelcome::gbExitClick()
{
    // An unticked box writes nothing, so a value stored earlier stays as it is. The 1 records the
    // tick of "启动后不显示", in spite of what the key's name suggests.
    if (cbxShow->isChecked())
        WriteConfig(m_programFolder, u"SHOWWELCOME", QStringLiteral("1"));
    accept();
}

void ShowAbout(client::TdmClient& dm, QWidget* parent)
{
    Tfrmabout form(dm, parent);
    form.SetTitle(QStringLiteral("版本信息"));
    form.ProductName->setText(QStringLiteral("《青橙》泓商管理系统(专业版) V-8.5.1.9"));
    form.exec();
}

void ShowWelcome(client::TdmClient& dm, QWidget* parent)
{
    TfrmWelcome form(dm, parent);
    form.cbxShow->setText(QStringLiteral("启动后不显示"));
    form.SetTitle(QStringLiteral("欢迎使用青橙泓商版"));
    form.exec();
}

} // namespace ledra::desktop
