/*
 * Shows the custom bill types in a grid and lets the user add, change and delete them, set up
 * their voucher pattern and open their rights. Reload reads the list from the server into Types
 * and loads the grid from that packet, so the button handlers can go from the grid's current row
 * to a row of Types through currentRow. Add and modify ask for the header through editHeader and,
 * like delete, hand it to save, which calls one stored procedure with a mode letter. After a
 * change is accepted the list is read again instead of being patched in place.
 */
#include "modules/bills/TfrmVchSelfSetup.h"

#include "forms/base/ToolButtons.h"
#include "forms/help/Help.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/bills/TfrmSetCustomBills.h"
#include "modules/bills/TfrmVchSelfDetail.h"
#include "protocol/client/ServerConnection.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QToolButton>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <optional>

namespace ledra::bills {
namespace {

// A positive result that still means refusal. The callers of save treat only negative numbers as
// failure, so save has to filter this one out first.
constexpr int kTypeInUse = 101;

void inform(const QString& text)
{
    forms::ShowMsg(text, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// An empty library text gives way to the fallback, which must be UTF-8, so a caption does not end
// up blank.
QString libText(client::TdmClient& dm, int number, const char* fallback)
{
    const QString text = dm.GetLibString(number);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

} // namespace

TfrmAddVchSelf::TfrmAddVchSelf(client::TdmClient& dm, QChar mode, const CustomBillHeader& header, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmAddVchSelf"));
    SetTitle(mode == u'A' ? QStringLiteral("自定义单据增加") : QStringLiteral("自定义单据修改"));
    // Only mode 'M' takes over the passed header. With any other letter the fields start blank,
    // even if the caller filled the header.
    const CustomBillHeader start = mode == u'M' ? header : CustomBillHeader{};
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* form = new QFormLayout;
    // The limits given to this helper equal the widths of the matching string fields in Reload
    // (20, 30, 20, 100), so typed text fits those fields. Change both together.
    auto edit = [&](const QString& text, int length) {
        auto* e = new QLineEdit(text, pnlEntry);
        e->setMaxLength(length);
        return e;
    };
    lbeBH = edit(start.code, 20);
    // The code is not shown, but its box still carries it: Confirm reads it back from here, so
    // modifying a type sends its existing code along. For a new type it is empty.
    lbeBH->hide();
    lbeMC = edit(start.name, 30);
    lbeQZ = edit(start.prefix, 20);
    lbeZY = edit(start.summary, 100);
    lbeBZ = new QPlainTextEdit(start.memo, pnlEntry);
    form->addRow(QStringLiteral("单据名称"), lbeMC);
    form->addRow(libText(dm, 3312, "单据前缀"), lbeQZ);
    form->addRow(libText(dm, 1713, "默认摘要"), lbeZY);
    form->addRow(libText(dm, 1480, "备注"), lbeBZ);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定"), pnlEntry);
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlEntry);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // Confirm fills m_result before the dialog is accepted, so result() is meaningful once exec
    // has returned Accepted. A refused Confirm leaves the dialog open.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Confirm(m_result))
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmAddVchSelf::Confirm(CustomBillHeader& header)
{
    // The values follow the member order of CustomBillHeader. A QPlainTextEdit has no length limit
    // of its own, so the memo is cut here, to the 250 characters of the BZ field; trimming comes
    // first, so outer blanks do not use up that length.
    const CustomBillHeader typed{lbeBH->text().trimmed(), lbeMC->text().trimmed(), lbeQZ->text().trimmed(), lbeZY->text().trimmed(),
                                 lbeBZ->toPlainText().trimmed().left(250)};
    if (typed.name.isEmpty()) {
        inform(QStringLiteral("请录入单据名称。"));
        lbeMC->setFocus();
        return false;
    }
    // Written after the check, so a refusal leaves the caller's header untouched.
    header = typed;
    return true;
}

// The header serves as start values and as result. It is overwritten on acceptance only; after a
// cancel the caller still has what it passed in.
bool EditCustomBillHeader(client::TdmClient& dm, QChar mode, CustomBillHeader& header, QWidget* parent)
{
    TfrmAddVchSelf dialog(dm, mode, header, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    header = dialog.result();
    return true;
}

TfrmVchSelfSetup::TfrmVchSelfSetup(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmVchSelfSetup"));
    SetTitle(QStringLiteral("自定义单据设置"));
    auto* layout = new QVBoxLayout(pnlEntry);
    grdMain = new controls::TGeneralGrid(pnlEntry);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    // Each entry pairs a grid column name with a field of Types. FieldListAll below uses the same
    // column names to give captions, so a renamed column must change in both lists. ZDR_name1 and
    // billstyle are mapped without a caption there.
    grdMain->Model().FieldListNameVs() = {QStringLiteral("字符串;ZDR_name1"),  QStringLiteral("字符串1;name"),
                                          QStringLiteral("字符串2;DJ_head"),   QStringLiteral("字符串3;ZY"),
                                          QStringLiteral("字符串4;direction"), QStringLiteral("备注;BZ"),
                                          QStringLiteral("单据类型;billstyle")};
    grdMain->FieldListAll() = {QStringLiteral("行号;FIX"),
                               QStringLiteral("字符串1;单据名称"),
                               u"字符串2;"_qs + libText(dm, 3312, "单据前缀"),
                               u"字符串3;"_qs + libText(dm, 1713, "默认摘要"),
                               QStringLiteral("字符串4;多科目方向"),
                               QStringLiteral("备注")};
    layout->addWidget(grdMain, 1);
    auto* buttons = new QHBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("新增"), pnlEntry);
    btnModify = new QPushButton(QStringLiteral("修改"), pnlEntry);
    btnDelete = new QPushButton(QStringLiteral("删除"), pnlEntry);
    btnRights = new QPushButton(libText(dm, 2537, "权限设置"), pnlEntry);
    btnDetail = new QPushButton(QStringLiteral("单据配置"), pnlEntry);
    btnExit = new QPushButton(QStringLiteral("退出"), pnlEntry);
    btnHelp = new QPushButton(QStringLiteral("帮助"), pnlEntry);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    // 打印: the list's rows under the window's caption.
    btnPrint = new QToolButton(pnlEntry);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setText(QStringLiteral("打印"));
    forms::attachPrintMenu(btnPrint, *this);
    for (QPushButton* b : {btnAdd, btnModify, btnDelete, btnDetail, btnRights})
        buttons->addWidget(b);
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnExit);
    layout->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmVchSelfSetup::AddType);
    connect(btnModify, &QPushButton::clicked, this, &TfrmVchSelfSetup::ModifyType);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmVchSelfSetup::DeleteType);
    connect(btnRights, &QPushButton::clicked, this, &TfrmVchSelfSetup::OpenRights);
    connect(btnDetail, &QPushButton::clicked, this, &TfrmVchSelfSetup::EditPattern);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { forms::ShowHelp(QStringLiteral("业务处理/其他功能/自定义单据")); });
    // The default asks with the real dialog. It is set in the constructor, so a test can replace
    // it afterwards and still drive AddType and ModifyType.
    editHeader = [this](QChar mode, CustomBillHeader& header) { return EditCustomBillHeader(services().dataModule(), mode, header, this); };
    Reload();
}

// Builds a packet of its own instead of showing the query's rows, because the direction column
// holds a readable text derived from ZDR_name2: "D" becomes 凭证一借多贷, any other value 凭证一贷多借.
// EditPattern compares against the first text to get the letter back, so the wording must stay the
// same in both places.
void TfrmVchSelfSetup::Reload()
{
    client::ClientDataSet rows;
    services().dataModule().OpenSQLData(QStringLiteral("CustomBills.List"), rows);
    DataPacket shown({{QStringLiteral("billstyle"), FieldType::LargeInt},
                      {QStringLiteral("ZDR_name1"), FieldType::String, 20},
                      {QStringLiteral("name"), FieldType::String, 30},
                      {QStringLiteral("DJ_head"), FieldType::String, 20},
                      {QStringLiteral("BZ"), FieldType::String, 250},
                      {QStringLiteral("ZY"), FieldType::String, 100},
                      {QStringLiteral("direction"), FieldType::String, 20}});
    // appendRow takes its values by position, so they must keep the order of the fields declared
    // above, where BZ comes before ZY.
    for (rows.first(); !rows.eof(); rows.next())
        shown.appendRow(
            {rows.fieldByName(u"billstyle").asInteger(), rows.fieldByName(u"ZDR_name1").asString(), rows.fieldByName(u"Name").asString(),
             rows.fieldByName(u"DJ_head").asString(), rows.fieldByName(u"BZ").asString(), rows.fieldByName(u"ZY").asString(),
             rows.fieldByName(u"ZDR_name2").asString() == u"D" ? QStringLiteral("凭证一借多贷") : QStringLiteral("凭证一贷多借")});
    Types = shown;
    grdMain->Model().LoadFromDataSet(Types);
    grdMain->Model().ApplyFieldList();
    // Rows count from 0 and the data starts at row 1, so a count of 1 means an empty list and no
    // row is made current.
    if (grdMain->Model().RowCount() > 1)
        grdMain->Model().SetCurrentRow(1);
}

// The row in Types, counted from 0, or -1 without a usable one. DataRowOf counts data rows from 1:
// with 5 types, link 3 gives row 2, while link 0 or 6 gives -1.
int TfrmVchSelfSetup::currentRow() const
{
    const int link = grdMain->Model().DataRowOf(grdMain->GetCurrentRow());
    return link > 0 && link <= Types.rowCount() ? link - 1 : -1;
}

// Mode 'A' adds, 'M' modifies and 'D' deletes. An empty result means the user has already been
// told why; otherwise the server's number is returned, which can still be negative, so callers
// must test both.
std::optional<int> TfrmVchSelfSetup::save(QChar mode, int billstyle, const CustomBillHeader& h)
{
    try {
        // Names and values are matched by position: the five header members go to @zdy1 to @zdy5
        // in the order code, name, prefix, summary, memo.
        const int r = services().dataModule().ExecProc(QStringLiteral("Suc_Savext_dj_zdy"),
                                                       {QStringLiteral("@cMode"), QStringLiteral("@billstyle"), QStringLiteral("@zdy1"),
                                                        QStringLiteral("@zdy2"), QStringLiteral("@zdy3"), QStringLiteral("@zdy4"),
                                                        QStringLiteral("@zdy5")},
                                                       {QString(mode), billstyle, h.code, h.name, h.prefix, h.summary, h.memo});
        // Without this test 101 would pass the callers' check for a result of at least 0 and count
        // as success.
        if (r == kTypeInUse) {
            inform(QStringLiteral("该自定义单据已经开始使用，不能删除。"));
            return std::nullopt;
        }
        return r;
    } catch (const ServerError& e) {
        inform(e.message());
        return std::nullopt;
    }
}

void TfrmVchSelfSetup::AddType()
{
    CustomBillHeader header;
    if (!editHeader(u'A', header))
        return;
    // A new type has no billstyle yet, so 0 is sent in its place.
    const std::optional<int> r = save(u'A', 0, header);
    // The empty result is tested first because dereferencing it would be undefined. After a
    // ServerError this message follows the one save has shown.
    if (!r || *r < 0) {
        inform(QStringLiteral("增加单据失败。"));
        return;
    }
    Reload();
    inform(QStringLiteral("初次设置的自定义单据中将不会显示单据名称,如需显示请重新进入系统。"));
}

void TfrmVchSelfSetup::ModifyType()
{
    const int row = currentRow();
    if (row < 0) {
        inform(QStringLiteral("请选择你要修改的单据。"));
        return;
    }
    // Reads by field name because the columns of Types are in another order than the members of
    // CustomBillHeader. Types is not replaced before the Reload at the end, so the billstyle read
    // after the dialog still belongs to the row picked at the start.
    auto cell = [&](const char16_t* f) { return Types.value(row, Types.fieldIndex(f)).toString(); };
    CustomBillHeader header{cell(u"ZDR_name1"), cell(u"name"), cell(u"DJ_head"), cell(u"ZY"), cell(u"BZ")};
    if (!editHeader(u'M', header))
        return;
    const std::optional<int> r = save(u'M', cell(u"billstyle").toInt(), header);
    if (!r || *r < 0) {
        inform(QStringLiteral("修改单据失败。"));
        return;
    }
    Reload();
}

void TfrmVchSelfSetup::DeleteType()
{
    const int row = currentRow();
    if (row < 0) {
        inform(QStringLiteral("请选择你要删除的单据。"));
        return;
    }
    const QString name = Types.value(row, Types.fieldIndex(u"name")).toString();
    // Anything but OK, closing the box included, leaves the type alone.
    if (forms::ShowMsg(QStringLiteral("请确定删除 单据:") + name, QString(), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        != forms::mrOk)
        return;
    // Deleting needs just the billstyle, so an empty header goes along. For a type in use save
    // gives its message and returns nothing, and the list is not read again.
    if (const std::optional<int> r = save(u'D', Types.value(row, Types.fieldIndex(u"billstyle")).toInt(), {}); r && *r >= 0)
        Reload();
}

void TfrmVchSelfSetup::EditPattern()
{
    const int row = currentRow();
    if (row < 0) {
        inform(QStringLiteral("请选择你要设置的单据。"));
        return;
    }
    auto cell = [&](QStringView field) { return Types.value(row, Types.fieldIndex(field)).toString(); };
    // Turns the shown text back into the letter the pattern dialog expects: 凭证一借多贷 gives "D",
    // anything else "L".
    const QString direction = cell(u"direction") == u"凭证一借多贷" ? QStringLiteral("D") : QStringLiteral("L");
    // Storing a pattern can change the type's direction, which is a column of this list, hence the
    // Reload after a confirmed dialog.
    if (EditCustomBillAccounts(services().dataModule(), Types.value(row, Types.fieldIndex(u"billstyle")).toInt(), cell(u"name"), direction,
                               this))
        Reload();
}

void TfrmVchSelfSetup::OpenRights()
{
    // The row count is tested first so that row 0 is not read from an empty list. A first row
    // without a positive billstyle also counts as having no type.
    if (Types.rowCount() == 0 || Types.value(0, Types.fieldIndex(u"billstyle")).toInt() <= 0) {
        inform(QStringLiteral("请先增加自定义单据。"));
        return;
    }
    OpenCustomBillRights(services().dataModule(), this);
}

// Blocks until the window is closed and then returns true whatever was done in it; the result does
// not tell whether anything changed.
bool OpenVchSelfSetup(client::TdmClient& dm)
{
    TfrmVchSelfSetup window(dm);
    window.exec();
    return true;
}

} // namespace ledra::bills
