/*
 * Lists vouchers for clean-up and lets the user mark and delete them. VoucherCleanUp holds the
 * rows and their marks; the buttons change that state first and then call showRows(), which copies
 * it into the record set the base window draws. Only Query() makes the logic load the list, and
 * ShowVoucherCleanUp() calls it before the window appears.
 */
#include "modules/periods/TfrmAccountCleanUp.h"

#include "controls/grid/GeneralGrid.h"
#include "session/TdmClient.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::periods {

TfrmAccountCleanUp::TfrmAccountCleanUp(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryParent(dm, parent)
    , m_logic(dm)
{
    setObjectName(QStringLiteral("frmAccountCleanUp"));
    setAttribute(Qt::WA_DeleteOnClose);
    FunctionCaption = QStringLiteral("凭证整理");
    auto* layout = new QVBoxLayout(pnlEntry);
    MainGrid = new controls::TGeneralGrid(pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    // Each entry ties a kind name to a field of the record set, and FieldListAll below picks its
    // columns by the same kind names. 字符串1, for example, stands for pz_no here and gets the
    // caption 凭证编号 there, so a name changed in one list must change in the other.
    MainGrid->Model().FieldListNameVs() = {QStringLiteral("单内编;dcode"),  QStringLiteral("是否;isselect"),
                                           QStringLiteral("数量;MS_zt"),    QStringLiteral("数量1;Origindcode"),
                                           QStringLiteral("日期;date"),     QStringLiteral("摘要;ZY"),
                                           QStringLiteral("字符串1;pz_no"), QStringLiteral("会计期间;Period"),
                                           QStringLiteral("红冲;Red_Z"),    QStringLiteral("审核人;checke"),
                                           QStringLiteral("制单人;ZDR"),    QStringLiteral("字符串2;Qxren_no")};
    MainGrid->Model().FieldListAll() = {QStringLiteral("行号;FIX"), QStringLiteral("是否;选择;FIX"), QStringLiteral("字符串1;凭证编号"),
                                        QStringLiteral("日期;"),    QStringLiteral("摘要;凭证说明"), QStringLiteral("会计期间;")};
    MainGrid->SetHeadVisible(false);
    layout->addWidget(MainGrid, 1);
    auto* buttons = new QHBoxLayout;
    auto add = [&](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, pnlEntry);
        b->setObjectName(QLatin1StringView(name));
        buttons->addWidget(b);
        return b;
    };
    GBitbtn4 = add(QStringLiteral("全选"), "GBitbtn4");
    GBitbtn3 = add(QStringLiteral("全清"), "GBitbtn3");
    buttons->addStretch();
    GBitbtn2 = add(QStringLiteral("删除"), "GBitbtn2");
    GBitbtn1 = add(QStringLiteral("关闭"), "GBitbtn1");
    layout->addLayout(buttons);
    connect(GBitbtn4, &QPushButton::clicked, this, [this] {
        // Changes the marks in the logic only; without showRows() the grid would still draw the
        // old ones.
        m_logic.markAll(true);
        showRows();
    });
    connect(GBitbtn3, &QPushButton::clicked, this, [this] {
        m_logic.markAll(false);
        showRows();
    });
    connect(GBitbtn2, &QPushButton::clicked, this, [this] {
        // The rows are drawn again from the logic as deleteMarked() leaves them, with no call of
        // load() here.
        m_logic.deleteMarked();
        showRows();
    });
    connect(GBitbtn1, &QPushButton::clicked, this, &QWidget::close);
    SetTitle(QStringLiteral("凭证整理"));
}

void TfrmAccountCleanUp::Query()
{
    m_logic.load();
    showRows();
}

void TfrmAccountCleanUp::showRows()
{
    // The record set is opened anew with the logic's rows on each call, since ShowQueryData()
    // takes no rows itself.
    cdsGetRecordSet.open(m_logic.rows());
    ShowQueryData();
}

void ShowVoucherCleanUp(client::TdmClient& dm)
{
    // No delete is needed here: WA_DeleteOnClose frees the window when the user closes it.
    auto* window = new TfrmAccountCleanUp(dm);
    window->Query();
    forms::ShowMdiChild(window);
}

} // namespace ledra::periods
