/*
 * Edits the accounts of a user-defined bill type: one main account on one side of the voucher and
 * a list of items, each with its own account, on the other. loadCustomPattern fills Pattern from
 * the database and showPattern puts it into the grid. Codes and names typed by the user exist only
 * in the grid cells until readGrid copies them back, so methods that alter accounts call readGrid
 * before they change Pattern and showPattern afterwards. Save reads the grid once more, checks the
 * pattern and hands it to storeCustomPattern, which replaces the stored rows in one transaction.
 */
#include "modules/bills/TfrmVchSelfDetail.h"

#include "common/error/UserError.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::bills {
namespace {

// Row 0 holds no item: item i sits in grid row i + 1.
constexpr int kGridRows = 19; // a heading row and 18 rows at least
// A main account with this id is displayed as an empty field.
const QString kNoAccount = QStringLiteral("00000");

void inform(const QString& text)
{
    forms::ShowMsg(text, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

} // namespace

// Any direction other than "D" is taken as "L". That letter then splits the stored rows: a row
// with the same letter supplies the main account, and the others become items. With "D", a "D" row
// is the main account and an "L" row is an item.
CustomPattern loadCustomPattern(client::TdmClient& dm, int billstyle, const QString& direction)
{
    CustomPattern p;
    p.billstyle = billstyle;
    p.direction = direction == u"D" ? QStringLiteral("D") : QStringLiteral("L");
    // One existing bill of the type is enough to set this; the dialog then locks the direction and
    // the main account.
    p.inUse = dm.SQLFirstValue(QStringLiteral("CustomBillPattern.Bills"), {{QStringLiteral("billstyle"), billstyle}}).toInt() > 0;
    client::ClientDataSet rows;
    dm.OpenSQLData(QStringLiteral("CustomBillPattern.Rows"), rows, {{QStringLiteral("billstyle"), billstyle}});
    for (rows.first(); !rows.eof(); rows.next()) {
        const QString acid = rows.fieldByName(u"acid").asString().trimmed();
        const QString accountName = rows.fieldByName(u"AccountName").asString().trimmed();
        if (rows.fieldByName(u"direct").asString().trimmed() == p.direction) {
            p.mainId = acid;
            p.mainName = accountName;
            continue;
        }
        CustomPatternItem item{rows.fieldByName(u"aCode").asString().trimmed(), rows.fieldByName(u"wh_mc").asString().trimmed(), acid,
                               accountName};
        // The query runs only for a row with an account, once per item. The same two values are
        // passed twice because the statement names its parameters separately. An item found in use
        // can be neither cleared nor given another account.
        item.used = !acid.isEmpty()
            && dm.SQLFirstValue(QStringLiteral("CustomBillPattern.AccountUsed"),
                                {{QStringLiteral("billstyle"), billstyle},
                                 {QStringLiteral("acid"), acid},
                                 {QStringLiteral("billstyle2"), billstyle},
                                 {QStringLiteral("acid2"), acid}})
                    .toInt()
                > 0;
        p.items.append(item);
    }
    return p;
}

CustomPatternKeys customPatternKeys(client::TdmClient& dm)
{
    CustomPatternKeys keys;
    client::ClientDataSet rows;
    dm.OpenSQLData(QStringLiteral("CustomBillPattern.KeyAccounts"), rows);
    // Value 9 in dbxm_no marks the receivable account; any other row returned is taken as the
    // payable one. If several rows fall to the same key, the last one stays.
    for (rows.first(); !rows.eof(); rows.next())
        (rows.fieldByName(u"dbxm_no").asInteger() == 9 ? keys.receivable : keys.payable) = rows.fieldByName(u"acid").asString().trimmed();
    // Holds dm by reference, so the returned keys must not outlive it. Each call runs a query.
    keys.isStockAccount = [&dm](const QString& acid) {
        return dm.SQLFirstValue(QStringLiteral("CustomBillPattern.StockAccount"), {{QStringLiteral("acid"), acid}}).toInt() > 0;
    };
    return keys;
}

// Writes the whole pattern, not the differences. It does not validate the accounts itself; Save
// calls customPatternRefusal first.
void storeCustomPattern(client::TdmClient& dm, const CustomPattern& p)
{
    const QVariant type = p.billstyle;
    // One transaction: the server's check at the end undoes the whole save.
    dm.RunInServerTransaction([&] {
        // Has to come before the AddRow calls, which write the complete set of rows again.
        dm.RunSQL(QStringLiteral("CustomBillPattern.Clear"), {{QStringLiteral("billstyle"), type}});
        dm.RunSQL(QStringLiteral("CustomBillPattern.SetMain"),
                  {{QStringLiteral("direction"), p.direction},
                   {QStringLiteral("acid"), p.mainId.trimmed()},
                   {QStringLiteral("billstyle"), type},
                   {QStringLiteral("billstyle2"), type},
                   {QStringLiteral("direction2"), p.direction},
                   {QStringLiteral("acid2"), p.mainId.trimmed()}});
        auto add = [&](const QString& code, const QString& name, const QString& direction, const QString& acid) {
            dm.RunSQL(QStringLiteral("CustomBillPattern.AddRow"),
                      {{QStringLiteral("billstyle"), type},
                       {QStringLiteral("code"), code},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("direction"), direction},
                       {QStringLiteral("acid"), acid},
                       {QStringLiteral("billstyle2"), type}});
        };
        // The main account is a row too, with empty code and name. Its direction letter is what
        // lets loadCustomPattern tell it from the items.
        add(QString(), QString(), p.direction, p.mainId.trimmed());
        // readGrid also collects the blank filler rows of the grid; skipping entries without an
        // account keeps them out of the database. Items get the letter opposite to the main row,
        // as loading expects.
        for (const CustomPatternItem& item : p.items)
            if (!item.accountId.trimmed().isEmpty())
                add(item.code.trimmed(), item.name.trimmed(), otherPatternLetter(p.direction), item.accountId.trimmed());
        // Comes last so that it works on the rows just written, and inside the transaction so that
        // its failure takes them back.
        dm.ExecProc(QStringLiteral("Suc_Savext_dj_zdy"),
                    {QStringLiteral("@cMode"), QStringLiteral("@billstyle"), QStringLiteral("@zdy1"), QStringLiteral("@zdy2"),
                     QStringLiteral("@zdy3"), QStringLiteral("@zdy4"), QStringLiteral("@zdy5")},
                    {QStringLiteral("O"), type, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    });
}

TfrmVchSelfDetail::TfrmVchSelfDetail(client::TdmClient& dm, int billstyle, const QString& name, const QString& direction, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmVchSelfDetail"));
    SetTitle(QStringLiteral("自定义单据设置"));
    Pattern = loadCustomPattern(dm, billstyle, direction);
    auto* layout = new QVBoxLayout(pnlEntry);
    lblDJMC = new QLabel(u"单据名称:"_qs + name, pnlEntry);
    // The button names run against the direction letters: rbL, one debit with many credits,
    // selects "D", and rbD selects "L". The click handlers and SetDirection both depend on this
    // pairing.
    rbL = new QRadioButton(QStringLiteral("凭证一借多贷"), pnlEntry);
    rbD = new QRadioButton(QStringLiteral("凭证一贷多借"), pnlEntry);
    auto* top = new QHBoxLayout;
    top->addWidget(lblDJMC);
    top->addWidget(rbL);
    top->addWidget(rbD);
    layout->addLayout(top);
    auto* account = new QHBoxLayout;
    lbeAtype = new QLineEdit(pnlEntry);
    lbeAtype->setReadOnly(true);
    btnAtype = new QPushButton(QStringLiteral("..."), pnlEntry);
    account->addWidget(lbeAtype, 1);
    account->addWidget(btnAtype);
    layout->addLayout(account);
    gb1 = new QGroupBox(pnlEntry);
    auto* group = new QVBoxLayout(gb1);
    grdMain = new QTableWidget(kGridRows, 6, gb1);
    grdMain->setHorizontalHeaderLabels(
        {QStringLiteral("序号"), QStringLiteral("项目编号"), QStringLiteral("项目名称"), QStringLiteral("会计科目"), QString(), QString()});
    grdMain->verticalHeader()->hide();
    // Columns 4 and 5 carry the account id and the T/F in-use mark of each row. They are hidden,
    // not dropped, because readGrid rebuilds the items from them.
    grdMain->hideColumn(4);
    grdMain->hideColumn(5);
    group->addWidget(grdMain);
    layout->addWidget(gb1, 1);
    auto* buttons = new QHBoxLayout;
    // Uses library string 1794 as the caption, with a fixed text when that string is empty.
    btnClear = new QPushButton(dm.GetLibString(1794).isEmpty() ? QStringLiteral("清空") : dm.GetLibString(1794), pnlEntry);
    btnOK = new QPushButton(QStringLiteral("确定"), pnlEntry);
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlEntry);
    buttons->addWidget(btnClear);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // Yields the id and name of the first account picked. Cancelling and confirming without a
    // choice both give none, which callers treat as no change.
    pickAccount = [this]() -> std::optional<std::pair<QString, QString>> {
        basedata::PickRequest request;
        request.kind = iface::sbtAType;
        basedata::TBaseArray picked;
        if (!basedata::SelectBase(services().dataModule(), request, picked, this) || picked.isEmpty())
            return std::nullopt;
        return std::pair{picked.first().TypeID, picked.first().FullName};
    };
    connect(rbL, &QRadioButton::clicked, this, [this] { SetDirection(QStringLiteral("D")); });
    connect(rbD, &QRadioButton::clicked, this, [this] { SetDirection(QStringLiteral("L")); });
    connect(btnAtype, &QPushButton::clicked, this, &TfrmVchSelfDetail::PickMainAccount);
    // Only the account column opens the picker; code and name are typed directly into their cells.
    connect(grdMain, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == 3 && row >= 1)
            PickItemAccount(row);
    });
    connect(btnClear, &QPushButton::clicked, this, [this] { ClearRow(grdMain->currentRow()); });
    // The dialog closes only after a successful save, so a refused pattern stays on screen for
    // correction.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Save())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Needs the radio buttons, the account field and the group box to exist, as it sets all of
    // them.
    SetDirection(Pattern.direction);
    // A type with bills keeps its main side.
    rbL->setEnabled(!Pattern.inUse);
    rbD->setEnabled(!Pattern.inUse);
    lbeAtype->setEnabled(!Pattern.inUse);
    btnAtype->setEnabled(!Pattern.inUse);
    showPattern();
}

// Changes the letter and the captions only; the accounts already chosen stay and simply change
// sides. For "D" the main field asks for the debit account and the group box is titled as the
// credit accounts.
void TfrmVchSelfDetail::SetDirection(const QString& direction)
{
    Pattern.direction = direction == u"D" ? QStringLiteral("D") : QStringLiteral("L");
    const bool debitMain = Pattern.direction == u"D";
    // setChecked does not emit clicked, so this cannot call SetDirection again through the
    // handlers.
    rbL->setChecked(debitMain);
    rbD->setChecked(!debitMain);
    lbeAtype->setPlaceholderText(debitMain ? QStringLiteral("借方科目") : QStringLiteral("贷方科目"));
    gb1->setTitle(debitMain ? QStringLiteral("贷方科目") : QStringLiteral("借方科目"));
}

void TfrmVchSelfDetail::showPattern()
{
    // The extra row is the heading row: 25 items need 26 rows, while 5 items still get the minimum
    // of 19.
    grdMain->setRowCount(std::max<int>(kGridRows, int(Pattern.items.size()) + 1));
    for (int row = 1; row < grdMain->rowCount(); ++row) {
        // Rows past the last item are filled from a default item, which leaves them blank but
        // numbered and ready for input.
        const CustomPatternItem item = row - 1 < Pattern.items.size() ? Pattern.items.at(row - 1) : CustomPatternItem{};
        // The position in this list is the grid column, and readGrid relies on the same order. The
        // in-use mark stays empty for a row without an account.
        const QStringList cells{QString::number(row),
                                item.code,
                                item.name,
                                item.accountName,
                                item.accountId,
                                item.accountId.isEmpty() ? QString() : (item.used ? u"T"_qs : u"F"_qs)};
        for (int column = 0; column < cells.size(); ++column) {
            auto* cell = new QTableWidgetItem(cells.at(column));
            // Only code and name may be typed. The account cells change through the picker, which
            // keeps the name and the hidden id in step.
            if (column != 1 && column != 2)
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            // The table owns its cells and deletes the one replaced here.
            grdMain->setItem(row, column, cell);
        }
    }
    lbeAtype->setText(Pattern.mainId == kNoAccount ? QString() : Pattern.mainName);
}

void TfrmVchSelfDetail::readGrid()
{
    auto text = [this](int row, int column) {
        const QTableWidgetItem* cell = grdMain->item(row, column);
        return cell ? cell->text() : QString();
    };
    // Takes every row, blank ones included, so afterwards the item of grid row r is at index r -
    // 1. The values follow the field order of CustomPatternItem, with the id before the name; that
    // is why column 4 is read before column 3. Direction and main account are not touched.
    Pattern.items.clear();
    for (int row = 1; row < grdMain->rowCount(); ++row)
        Pattern.items.append({text(row, 1), text(row, 2), text(row, 4), text(row, 3), text(row, 5) == u"T"});
}

// Returns the index of the first item with this account, or -1. The account must not be empty,
// since an empty one would match the first blank row. An except of -1 leaves out no item.
int TfrmVchSelfDetail::itemWithAccount(const QString& acid, int except) const
{
    for (int i = 0; i < Pattern.items.size(); ++i)
        if (i != except && Pattern.items.at(i).accountId.trimmed() == acid)
            return i;
    return -1;
}

void TfrmVchSelfDetail::PickMainAccount()
{
    const auto picked = pickAccount();
    if (!picked)
        return;
    // Brings in what was typed so far; without it showPattern would overwrite those cells with
    // older values. It also makes the duplicate check see the current rows.
    readGrid();
    if (const int at = itemWithAccount(picked->first, -1); at >= 0) {
        inform(u"会计科目不能重复。\r\r重复科目:"_qs + Pattern.items.at(at).accountName);
        return; // the previous main account stays
    }
    Pattern.mainId = picked->first;
    Pattern.mainName = picked->second;
    showPattern();
}

void TfrmVchSelfDetail::PickItemAccount(int row)
{
    // Expects a grid row, so row 3 means item 2. Reading the grid first makes the index and the
    // in-use mark below match what is shown.
    readGrid();
    const int at = row - 1;
    if (at < 0 || at >= Pattern.items.size())
        return;
    // Checked before the picker opens, so the user is not asked for a choice that would be
    // refused.
    if (Pattern.items.at(at).used) {
        inform(QStringLiteral("该科目已经有单据纪录，不能修改对应的会计科目。"));
        return;
    }
    const auto picked = pickAccount();
    if (!picked)
        return;
    // The main account and the items are on opposite sides of the voucher, and one account may not
    // stand on both.
    if (picked->first == Pattern.mainId) {
        inform(u"借、贷方科目不能一致。\r\r重复科目:"_qs + Pattern.mainName);
        return;
    }
    if (const int other = itemWithAccount(picked->first, -1); other >= 0) {
        inform(u"会计科目不能重复。\r\r重复科目:"_qs + Pattern.items.at(other).accountName);
        return;
    }
    // Only the account changes; the typed code and name stay. The in-use mark is already false
    // here, because a used row returned earlier.
    Pattern.items[at].accountId = picked->first;
    Pattern.items[at].accountName = picked->second;
    showPattern();
}

void TfrmVchSelfDetail::ClearRow(int row)
{
    // The row comes from currentRow, which is -1 when no cell is current. That gives index -2, and
    // the heading row gives -1; both end in the message below, as does a row without an account.
    readGrid();
    const int at = row - 1;
    if (at < 0 || at >= Pattern.items.size() || Pattern.items.at(at).accountId.trimmed().isEmpty()) {
        inform(QStringLiteral("请选择你要清空的科目。"));
        return;
    }
    if (Pattern.items.at(at).used) {
        inform(QStringLiteral("该科目已经有单据纪录，不能删除。"));
        return;
    }
    // Empties code and name along with the account but keeps the entry, so the rows below do not
    // move up in the grid.
    Pattern.items[at] = CustomPatternItem{};
    showPattern();
}

bool TfrmVchSelfDetail::Save()
{
    // Picks up codes and names typed since the last redraw. An empty refusal text means that the
    // pattern may be stored.
    readGrid();
    const QString refusal = customPatternRefusal(Pattern, customPatternKeys(services().dataModule()));
    if (!refusal.isEmpty()) {
        inform(refusal);
        return false;
    }
    // Only a UserError becomes a message that leaves the dialog open; other exceptions pass on to
    // the caller.
    try {
        storeCustomPattern(services().dataModule(), Pattern);
    } catch (const UserError& e) { // the server's check: nothing was kept
        inform(e.message());
        return false;
    }
    return true;
}

// Returns true when OK has stored the pattern and false when the dialog was cancelled.
bool EditCustomBillAccounts(client::TdmClient& dm, int billstyle, const QString& name, const QString& direction, QWidget* parent)
{
    TfrmVchSelfDetail dialog(dm, billstyle, name, direction, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace ledra::bills
