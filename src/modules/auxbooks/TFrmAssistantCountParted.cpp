/*
 * Runs the auxiliary ledger window: a book is chosen, its conditions are asked for, and the
 * general or the detail level is filled into one of two grids. m_query is the shared state; the
 * dialogs, the header picks and the view box change it, and the fill methods read it anew. The
 * book kind decides which reader and which row writer are used. Grid row r shows entry r - 1 of
 * the list held by m_books or m_multiColumn, and loadVoucher depends on that match. chooseBook has
 * to come first, since the other actions refuse while the code is empty.
 */
#include "modules/auxbooks/TFrmAssistantCountParted.h"

#include "common/misc/AccountTexts.h"
#include "common/format/NumberFormat.h"
#include "common/numeric/Decimal.h"
#include "controls/accountgrid/AccountGridBody.h"
#include "controls/accountgrid/AccountGridNew.h"
#include "controls/look/PickEdit.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/auxbooks/TFrm_AccountCondition01.h"
#include "modules/auxbooks/TFrm_AccountCondition02.h"
#include "modules/auxbooks/TFrm_AccountCondition03.h"
#include "modules/auxbooks/TFrm_AccountCondition07.h"
#include "common/error/UserError.h"
#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "forms/print/core/PrintData.h"
#include "modules/vouchers/BookGridRoutines.h"
#include "print/PrintReport.h"
#include "modules/books/TFrmDetailCount.h"
#include "modules/books/TFrm_AccountSummary.h"
#include "session/AreaContext.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/services/SharedLookups.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::auxbooks {

namespace {

// Marks the rows that are not plain entries: totals, and in the multi-column book the opening row
// as well.
constexpr controls::TColor kTotalColor = 15657179;

double asDouble(qint64 units, int scale)
{
    return Decimal(units, scale).toDouble();
}

QString amount(qint64 units)
{
    return books::amountText(std::llabs(units));
}

QString quantity(qint64 units)
{
    // A zero quantity is shown as an empty cell, not as 0.
    return units == 0 ? QString() : Decimal(std::llabs(units), Decimal::kQuantityScale).normalized().toString();
}

// The opening, movement and closing cells of a general-level row: the
// balances as magnitudes beside their side.
void writeFigures(controls::AccountGridModel& grid, int r, const ItemAccountRow& row)
{
    // The opening and the closing as magnitudes beside their side.
    grid.SetCell(13, r, row.openingDirection());
    // The amount decides: with a zero opening the quantity and the ratio stay unwritten too, even
    // when a quantity remains.
    if (row.opening != 0) {
        grid.SetCell(17, r, amount(row.opening));
        grid.SetCell(15, r, quantity(row.openingQty));
        grid.SetCell(16, r, RatioText(asDouble(row.opening, Decimal::kMoneyScale), asDouble(row.openingQty, Decimal::kQuantityScale)));
    }
    // The foreign amount is turned by the sign of the local opening, not by its own: opening -800
    // with -100 foreign shows 100, but opening -800 with 100 foreign shows -100. It is written
    // even when the opening is zero.
    grid.SetCell(18, r, books::amountText(row.opening >= 0 ? row.openingFx : -row.openingFx));
    // The movement quantities lose their sign here, while the debit and credit amounts below keep
    // theirs.
    books::setAmountCell(grid, 7, r, std::llabs(row.drQty), true);
    books::setAmountCell(grid, 10, r, std::llabs(row.crQty), true);
    books::setAmountCell(grid, 8, r, row.dr);
    books::setAmountCell(grid, 9, r, row.drFx);
    books::setAmountCell(grid, 11, r, row.cr);
    books::setAmountCell(grid, 12, r, row.crFx);
    grid.SetCell(14, r, row.closingDirection());
    if (row.closing != 0) {
        // Amount, quantity and foreign amount are turned by the sign of the closing amount. A
        // closing of -300 with quantity -20 enters the ratio as 300 and 20; a quantity of the
        // opposite side would enter it as negative.
        const int sign = row.closing > 0 ? 1 : -1;
        grid.SetCell(21, r, amount(row.closing));
        grid.SetCell(19, r, quantity(row.closingQty));
        grid.SetCell(20, r,
                     RatioText(asDouble(sign * row.closing, Decimal::kMoneyScale),
                               asDouble(sign * row.closingQty, Decimal::kQuantityScale)));
        grid.SetCell(22, r, books::amountText(sign * row.closingFx));
    }
}

} // namespace

TFrmAssistantCountParted::TFrmAssistantCountParted(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_books(dm)
    , m_multiColumn(dm)
{
    setObjectName(QStringLiteral("FrmAssistantCountParted"));
    SetTitle(QStringLiteral("辅助核算账簿"));
    // The window deletes itself when closed, so a pointer returned by the Show functions must not
    // be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    Label_Main = new QLabel(pnlEntry);
    Label_Main->setAlignment(Qt::AlignCenter);
    const QDate today = dm.login().LoginDate;
    Label_Month = new QLabel(QStringLiteral("月份：") + today.toString(QStringLiteral("yyyy")) + QStringLiteral("年")
                                 + today.toString(QStringLiteral("MM")) + QStringLiteral("月     "),
                             pnlEntry);
    CB_Zero = new QCheckBox(QStringLiteral("不显示余额和发生额全为零的科目"), pnlEntry);
    CB_Zero->hide();
    // The handler below goes by index: 0 amounts, 1 quantities, 2 foreign currency. The foreign
    // entry therefore has to stay last, as it is added only when option 88 is on.
    DisMode_Box = new QComboBox(pnlEntry);
    DisMode_Box->addItems({QStringLiteral("金额式"), QStringLiteral("数量金额式")});
    if (dm.SysOption(88))
        DisMode_Box->addItem(QStringLiteral("外币金额式"));
    DisMX_Box = new QComboBox(pnlEntry);
    DisMX_Box->hide();
    Label_Atype = new QLabel(QStringLiteral("会计科目："), pnlEntry);
    Atype_Edit = new controls::TVtqPickEdit(pnlEntry);
    Label_Xtype = new QLabel(QStringLiteral("部门名称："), pnlEntry);
    Xtype_Edit = new controls::TVtqPickEdit(pnlEntry);
    auto* band = new QHBoxLayout;
    // The header picks stay hidden until query has asked for conditions once.
    for (QWidget* w : std::initializer_list<QWidget*>{Label_Atype, Atype_Edit, Label_Xtype, Xtype_Edit}) {
        band->addWidget(w);
        w->hide();
    }
    // The header picks: the button, or Enter (the account then by mode 1).
    Atype_Edit->SetOnButtonClick([this](controls::TCPickButton*) { pickAccount(0); });
    Xtype_Edit->SetOnButtonClick([this](controls::TCPickButton*) { pickItem(); });
    // Focus moves on only when an account was taken; after the item pick below it moves on either
    // way.
    connect(Atype_Edit, &QLineEdit::returnPressed, this, [this] {
        if (pickAccount(1))
            focusNextChild();
    });
    connect(Xtype_Edit, &QLineEdit::returnPressed, this, [this] {
        pickItem();
        focusNextChild();
    });
    band->addWidget(Label_Month, 1);
    band->addWidget(DisMX_Box);
    band->addWidget(CB_Zero);
    band->addWidget(DisMode_Box);
    AGrid_Main = new controls::TAccountGridNew(pnlEntry);
    AGrid_Main->Model().SetOutMoneyStr(QStringLiteral("外币"));
    AGrid_Detail = new controls::TAccountGridNew(pnlEntry);
    AGrid_Detail->Model().SetOutMoneyStr(QStringLiteral("外币"));
    layout->addWidget(Label_Main);
    layout->addLayout(band);
    layout->addWidget(AGrid_Main, 1);
    layout->addWidget(AGrid_Detail, 1);
    AGrid_Main->hide();
    AGrid_Detail->hide();
    tbtn_Query = ToolBar->addAction(QStringLiteral("查  询"), this, [this] { query(); });
    tbtn_LoadDetail = ToolBar->addAction(QStringLiteral("明  细"), this, [this] { loadDetail(); });
    tbtn_LoadZhong = ToolBar->addAction(QStringLiteral("总  账"), this, [this] { loadGeneral(); });
    tbtn_LoadVoucher = ToolBar->addAction(QStringLiteral("凭  证"), this, [this] { loadVoucher(); });
    // 摘要: the summary items of the lines, then the detail again.
    tbtn_SetSummary = ToolBar->addAction(QStringLiteral("摘  要"), this, [this] {
        m_query.summaryFlags = books::EditSummaryColumns(m_dm, m_query.summaryFlags, this);
        if (m_showDetail)
            loadDetail();
    });
    tbtn_Print = books::addPrintChoiceAction(*ToolBar, m_printChoice, [this](QChar choice) { print(choice); });
    ToolBar->addAction(QStringLiteral("帮  助"), this, [this] { help(); })->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    ToolBar->addAction(QStringLiteral("退  出"), this, [this] { exitLevel(); });
    tbtn_LoadDetail->setVisible(false);
    tbtn_LoadZhong->setVisible(false);
    tbtn_LoadVoucher->setVisible(false);
    tbtn_SetSummary->setVisible(false);
    // The clicked signal comes from the user alone, so setting the box in code would not start a
    // refill. The figures are read again because the zero filter is applied by the reader, not by
    // the grid.
    connect(CB_Zero, &QCheckBox::clicked, this, [this] {
        if (!m_showDetail && (m_query.bookKind() == u"XK" || m_query.bookKind() == u"KX"))
            fillGeneral();
    });
    // This signal also fires when the fill methods set the index back to 0, which returns both
    // grids to the plain amount layout. Both are switched together so that the levels agree.
    connect(DisMode_Box, &QComboBox::currentIndexChanged, this, [this](int mode) {
        for (controls::TAccountGridNew* grid : {AGrid_Main, AGrid_Detail}) {
            grid->Model().SetQtyTotal(mode == 1);
            grid->Model().SetOutMoney(mode == 2);
            grid->Model().ApplyHead();
        }
    });
    connect(AGrid_Detail->BodyGrid(), &controls::TAccountGridd::OnDblClick, this, [this] { loadVoucher(); });
    // In the other books the main grid holds balances or lines without a voucher jump; only the
    // multi-column book opens vouchers from it.
    connect(AGrid_Main->BodyGrid(), &controls::TAccountGridd::OnDblClick, this, [this] {
        if (m_query.bookKind() == u"DL")
            loadVoucher();
    });
    // activated is sent for a user's choice only, so the setCurrentIndex calls in showProjectView
    // and chooseBook do not come back here.
    connect(DisMX_Box, &QComboBox::activated, this, [this](int view) { showProjectView(view); });
}

void TFrmAssistantCountParted::showProjectView(int view)
{
    if (!m_query.projectBook())
        return;
    // The first two letters name the pair of kinds and stay; only the ending changes, MX for view
    // 0 and XM for view 1. The level on screen is then filled again from the same conditions.
    m_query.code = m_query.code.left(2) + (view == 0 ? QStringLiteral("MX") : QStringLiteral("XM"));
    DisMX_Box->setCurrentIndex(view);
    if (m_showDetail)
        loadDetail();
    else
        fillGeneral();
}

void TFrmAssistantCountParted::inform(const QString& text) const
{
    forms::ShowMsg(text, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

bool TFrmAssistantCountParted::chooseBook(const QString& code, const QString& caption)
{
    SetTitle(QStringLiteral("辅助核算账簿——") + caption);
    m_caption = caption;
    Label_Main->setText(caption + QStringLiteral("——总账"));
    // The book kinds are compared with upper-case letters, so the code is raised once here.
    m_query.code = code.toUpper();
    // The second entry of the view box carries the word of the book's item kind, so the list is
    // rebuilt for each project book. The index follows the ending of the code: XM selects entry 1.
    if (m_query.projectBook()) {
        const AuxItemKind* kind = auxItemKind(m_query.itemKind());
        DisMX_Box->clear();
        DisMX_Box->addItems({QStringLiteral("按项目查"), QStringLiteral("按") + (kind ? kind->word : QString()) + QStringLiteral("查")});
        DisMX_Box->setCurrentIndex(m_query.bookKind() == u"XM" ? 1 : 0);
    }
    DisMX_Box->setVisible(m_query.projectBook());
    return query();
}

bool TFrmAssistantCountParted::askConditions()
{
    // The dialogs work on a copy, so a cancelled one leaves m_query unchanged. The earlier account
    // and item picks are reset in the copy, while its other conditions, such as the summary flags,
    // carry over.
    AuxBookQuery q = m_query;
    q.accountId = q.itemId = kAllItems;
    q.itemIdList.clear();
    if (m_query.projectBook()) {
        if (!AskProjectItemBookCondition(m_dm, m_query.code.left(2), q, this))
            return false;
        q.code = m_query.code; // the view chosen stays
        m_query = q;
        return true;
    }
    if (m_query.bookKind() == u"DL") {
        if (!AskAuxMultiColumnCondition(m_dm, m_query.code, q, this))
            return false;
        m_query = q;
        return true;
    }
    // The account-by-item books of customers and suppliers take several items.
    const bool several = m_query.code == u"CKX" || m_query.code == u"SKX";
    if (!(several ? AskAuxBookMultiCondition(m_dm, m_query.code, q, this) : AskAuxBookCondition(m_dm, m_query.code, q, this)))
        return false;
    m_query = q;
    return true;
}

bool TFrmAssistantCountParted::query()
{
    if (m_query.code.isEmpty()) {
        inform(kChooseBookFirst);
        return false;
    }
    // The old figures are taken off the screen before the dialog opens. If it is cancelled the
    // main grid stays hidden, and loadDetail then refuses because it tests for exactly that.
    showLevel(false);
    AGrid_Main->hide();
    const bool answered = askConditions();
    for (QWidget* w : std::initializer_list<QWidget*>{Label_Atype, Atype_Edit, Label_Xtype, Xtype_Edit})
        w->setVisible(true);
    // After a cancelled dialog the header picks are visible but disabled, since there are no
    // confirmed conditions for them to refine.
    Atype_Edit->setEnabled(answered);
    Xtype_Edit->setEnabled(answered);
    if (!answered)
        return false;
    showHeaderNames();
    return fillGeneral();
}

void TFrmAssistantCountParted::showHeaderNames()
{
    client::DataModuleServices calls(m_dm);
    QString accountName, itemName;
    // The conditions hold ids only, so the names are looked up here. A query over all accounts or
    // all items leaves its box blank.
    if (m_query.accountId != kAllItems)
        forms::GetOneRecordField(calls, u'A', m_query.accountId, QStringLiteral("wh_mc"), accountName);
    if (m_query.itemId != kAllItems)
        forms::GetOneRecordField(calls, m_query.itemKind(), m_query.itemId, QStringLiteral("wh_mc"), itemName);
    Atype_Edit->setText(accountName.trimmed());
    Xtype_Edit->setText(itemName.trimmed());
}

bool TFrmAssistantCountParted::pickItem()
{
    if (m_query.code.isEmpty()) {
        inform(kChooseBookForPick);
        return false;
    }
    QString id, name;
    // A cancelled pick returns before anything is stored, so the query and the header text stay as
    // they were.
    if (!pickKindItem(m_query.itemKind(), QStringLiteral("1"), QString(), 8, QString(), id, name))
        return false;
    m_query.itemId = id;
    // The project books keep their projects: the pick is their crossed item.
    if (!m_query.projectBook())
        m_query.itemIdList = QStringLiteral("'") + id.left(50) + u'\'';
    Xtype_Edit->setText(name.trimmed());
    return refillLevel();
}

bool TFrmAssistantCountParted::pickAccount(int searchMode)
{
    if (m_query.code.isEmpty()) {
        inform(kChooseBookForPick);
        return false;
    }
    // The multi-column and the project books refuse a header account; theirs comes from the
    // condition dialog.
    if (m_query.bookKind() == u"DL") {
        inform(kNoAccountPickInMultiColumn);
        return false;
    }
    if (m_query.projectBook()) {
        inform(kNoAccountPickInProjectBook);
        return false;
    }
    // The kind's filter limits the list to accounts kept by that item kind; an unknown kind gives
    // an empty filter.
    const AuxItemKind* kind = auxItemKind(m_query.itemKind());
    accounts::TAtypeBase a;
    // List mode 0, parents allowed, the add buttons; search mode 1 takes
    // the one account the text names without the window.
    if (!accounts::SelectAccount(m_dm, QString(), Atype_Edit->text(), a, 0, true, true, kind ? kind->accountFilter : QString(),
                                 searchMode == 1, this))
        return false;
    Atype_Edit->setText(a.aCode + QStringLiteral(" ") + a.wh_mc);
    m_query.accountId = a.dataid;
    // The project class belongs to the account, so the two must change together.
    m_query.projectClassId = a.CheckMcID;
    return refillLevel();
}

// After a header pick: the level shown, again with the new item or account.
bool TFrmAssistantCountParted::refillLevel()
{
    if (m_showDetail)
        return loadDetail();
    // Hiding the grid first means that a failed fill leaves no figures of the previous item or
    // account under the new header text. fillGeneral shows it again on success.
    AGrid_Main->hide();
    return fillGeneral();
}

// Reads the general level for the current query and writes it in the layout of the book kind. A
// negative result ends the fill without a text of its own; a message from m_books is shown to the
// user. Only after a successful fill are the captions changed and the grid shown.
bool TFrmAssistantCountParted::fillGeneral()
{
    const QString kind = m_query.bookKind();
    const AuxItemKind* itemKind = auxItemKind(m_query.itemKind());
    Label_Xtype->setText((itemKind ? itemKind->word : QString()) + QStringLiteral("名称："));
    if (kind == u"DL")
        return fillMultiColumnBook();
    DisMode_Box->show();
    const bool itemAccount = kind == u"XK" || kind == u"KX";
    // Hidden first and shown again only after an item-account book is filled, so the other books
    // and failed reads are left without it.
    CB_Zero->setVisible(false);
    if (m_query.projectBook()) {
        const int code = m_books.fillProjectBook(m_query);
        if (code < 0)
            return false;
        if (!m_books.message().isEmpty()) {
            inform(m_books.message());
            return false;
        }
        writeProjectRows();
    } else {
        const int code = itemAccount ? m_books.fillItemAccount(m_query, CB_Zero->isChecked()) : m_books.fillThreeColumn(m_query);
        if (code < 0)
            return false;
        // For the item-account books only the account-not-found message stops the fill. Other
        // messages are shown after the rows have been written; in the three-column books each
        // message stops it.
        if (!m_books.message().isEmpty() && (m_books.message() == kAccountNotFound || !itemAccount)) {
            inform(m_books.message());
            return false;
        }
        if (itemAccount) {
            writeItemAccountRows();
            CB_Zero->setVisible(true);
            if (!m_books.message().isEmpty())
                inform(m_books.message());
        } else {
            books::writeBookRows(AGrid_Main->Model(), m_books.rows(), controls::TAccountGridMode::agmDetail);
        }
    }
    AGrid_Main->Model().SetAccountYear(m_dm.login().LoginDate.toString(QStringLiteral("yyyy")) + QStringLiteral("年"));
    Label_Month->setText(books::rangeCaption(m_query.startDate, m_query.endDate));
    DisMode_Box->setCurrentIndex(0);
    Label_Main->setText(m_caption + QStringLiteral("——总账"));
    // showLevel keeps a hidden main grid hidden, so the explicit show must follow it.
    showLevel(false);
    AGrid_Main->show();
    return true;
}

// The multi-column book in AGrid_Main: row 1 the opening, then the lines
// with the month's total and year-to-date rows, one column per account of
// the set from data column 50 on; the voucher of a line in column 32.
bool TFrmAssistantCountParted::fillMultiColumnBook()
{
    CB_Zero->setVisible(false);
    // The index is reset while leaving the box, so a quantity or foreign layout from an earlier
    // book does not carry over into this one.
    DisMode_Box->setCurrentIndex(0);
    DisMode_Box->hide();
    if (!m_multiColumn.run(multiColumnConditions(m_query)))
        return false;
    const QList<analyses::MultiColumnRow>& rows = m_multiColumn.rows();
    controls::AccountGridModel& grid = AGrid_Main->Model();
    grid.ClearData();
    grid.SetHeadMode(controls::TAccountGridMode::agmDuoLan);
    grid.SetFieldCaption(m_multiColumn.captions());
    // The number of captions sets the number of account columns, so captions and row.columns must
    // come from the same run.
    grid.SetDuoLanCount(int(m_multiColumn.captions().size()));
    grid.SetDuoLanLastName(m_query.bookDirection == u"d" ? QStringLiteral("借方") : QStringLiteral("贷方"));
    const AuxItemKind* kind = auxItemKind(m_query.itemKind());
    grid.SetDepUsercode(kind ? kind->word + QStringLiteral("编号") : QString());
    grid.SetDepFullname(kind ? kind->word + QStringLiteral("全名") : QString());
    // Turns a figure into whole ten-thousandths for setAmountCell, rounding to four decimals:
    // 12.34 becomes 123400.
    const auto units = [](double v) { return qRound64(v * 10000); };
    // Data starts at grid row 1, so five rows need a count of 6. The minimum of 2 keeps one blank
    // body row when the result is empty.
    grid.SetRowCount(std::max(2, int(rows.size()) + 1));
    bool lines = false;
    for (int i = 0; i < rows.size(); ++i) {
        const analyses::MultiColumnRow& row = rows[i];
        const int r = i + 1;
        const bool line = row.kind == analyses::MultiColumnRow::Kind::Line;
        lines = lines || line;
        grid.SetCell(1, r, row.label);
        // Rows without a month leave the cell blank; month 3 is written as 03.
        if (row.month > 0)
            grid.SetCell(23, r, QStringLiteral("%1").arg(row.month, 2, 10, QLatin1Char('0')));
        if (line) {
            grid.SetCell(24, r, QStringLiteral("%1").arg(row.day, 2, 10, QLatin1Char('0')));
            grid.SetCell(4, r, row.notes);
            grid.SetCell(32, r, QString::number(row.voucher));
        } else {
            grid.SetRowColor(r, kTotalColor);
        }
        books::setAmountCell(grid, 8, r, units(row.debit));
        books::setAmountCell(grid, 11, r, units(row.credit));
        grid.SetCell(13, r, row.direction);
        grid.SetCell(21, r, RoundTo4Str(row.balance));
        // Account c of the set goes to column 50 + c, so the third one stands in column 52.
        for (int c = 0; c < row.columns.size(); ++c)
            books::setAmountCell(grid, 50 + c, r, units(row.columns[c]));
    }
    grid.SetDataRowCount(int(rows.size()));
    grid.SetAccountYear(m_dm.login().LoginDate.toString(QStringLiteral("yyyy")) + QStringLiteral("年"));
    grid.ApplyHead();
    vouchers::BlankZeroBookCells(grid);
    Label_Month->setText(books::rangeCaption(m_query.startDate, m_query.endDate));
    Label_Main->setText(m_caption);
    showLevel(false);
    AGrid_Main->show();
    // These two settings must follow showLevel, which has just shown the detail button and hidden
    // the voucher button. Vouchers are offered only if at least one real line was written.
    tbtn_LoadDetail->setVisible(false);
    tbtn_LoadVoucher->setVisible(lines);
    return true;
}

void TFrmAssistantCountParted::writeItemAccountRows()
{
    controls::AccountGridModel& grid = AGrid_Main->Model();
    grid.ClearData();
    grid.SetHeadMode(controls::TAccountGridMode::agmDepZhongNoQty02);
    const AuxItemKind* kind = auxItemKind(m_query.itemKind());
    // KX lists items, so its headings use the word of the item kind; the other book lists
    // accounts. An unknown kind falls back to the account headings.
    const bool byItem = m_query.bookKind() == u"KX";
    grid.SetDepUsercode(byItem && kind ? kind->word + QStringLiteral("编号") : QStringLiteral("科目编号"));
    grid.SetDepFullname(byItem && kind ? kind->word + QStringLiteral("全名") : QStringLiteral("科目全名"));
    const QList<ItemAccountRow>& rows = m_books.generalRows();
    grid.SetRowCount(std::max(2, int(rows.size()) + 1));
    for (int i = 0; i < rows.size(); ++i) {
        const ItemAccountRow& row = rows[i];
        const int r = i + 1;
        // Total rows get no id and no code, only a name, figures and the colour.
        if (!row.total) {
            grid.SetCell(32, r, row.id);
            grid.SetCell(25, r, row.code);
        } else {
            grid.SetRowColor(r, kTotalColor);
        }
        grid.SetCell(3, r, row.name);
        writeFigures(grid, r, row);
    }
    grid.SetDataRowCount(int(rows.size()));
    grid.ApplyHead();
}

void TFrmAssistantCountParted::writeProjectRows()
{
    controls::AccountGridModel& grid = AGrid_Main->Model();
    grid.ClearData();
    grid.SetHeadMode(controls::TAccountGridMode::agmDepZhongNoQty02);
    const AuxItemKind* kind = auxItemKind(m_query.itemKind());
    const QString itemName = (kind ? kind->word : QString()) + QStringLiteral("名称");
    // The view decides which side is the outer one: by project, the first heading is the project
    // and the second the item; otherwise they change places. The rows already carry outerName and
    // innerName in matching order.
    const bool byProject = m_query.bookKind() == u"MX";
    grid.SetDepUsercode(byProject ? QStringLiteral("项目名称") : itemName);
    grid.SetDepFullname(byProject ? itemName : QStringLiteral("项目名称"));
    const QList<ProjectBookRow>& rows = m_books.projectRows();
    grid.SetRowCount(std::max(2, int(rows.size()) + 1));
    for (int i = 0; i < rows.size(); ++i) {
        const ProjectBookRow& row = rows[i];
        const int r = i + 1;
        grid.SetCell(29, r, row.projectId);
        grid.SetCell(26, r, row.itemId);
        // A total row keeps its inner name but leaves the outer one blank. Every row that is not a
        // project and item pair is coloured.
        grid.SetCell(25, r, row.kind == ProjectBookRow::Kind::Total ? QString() : row.outerName);
        grid.SetCell(3, r, row.innerName);
        writeFigures(grid, r, row.figures);
        if (row.kind != ProjectBookRow::Kind::Pair)
            grid.SetRowColor(r, kTotalColor);
    }
    grid.SetDataRowCount(int(rows.size()));
    grid.ApplyHead();
}

void TFrmAssistantCountParted::writeProjectDetail()
{
    // writeBookRows takes plain book rows, so the inner rows are copied out and written first. The
    // outer and inner names are then laid over columns 25 and 3, entry i in grid row i + 1, and
    // the list order must not change in between.
    QList<books::BookRow> rows;
    for (const ProjectDetailRow& d : m_books.projectDetail())
        rows.append(d.row);
    controls::AccountGridModel& grid = AGrid_Detail->Model();
    books::writeBookRows(grid, rows, controls::TAccountGridMode::agmDetailSub);
    for (int i = 0; i < m_books.projectDetail().size(); ++i) {
        grid.SetCell(25, i + 1, m_books.projectDetail()[i].outerName);
        grid.SetCell(3, i + 1, m_books.projectDetail()[i].innerName);
    }
    grid.ApplyHead();
}

bool TFrmAssistantCountParted::loadDetail()
{
    if (m_query.code.isEmpty()) {
        inform(kChooseBookForDetail);
        return false;
    }
    // isHidden tests the grid's own state, not whether the window is on screen. A hidden grid
    // means that no general level was filled for the current conditions. From the detail level the
    // check is skipped, because the main grid is hidden there by design.
    if (!m_showDetail && AGrid_Main->isHidden()) {
        inform(kGeneralFirst);
        return false;
    }
    if (m_query.bookKind() == u"DL")
        return false; // a multi-column book has no detail level
    // The three-column general rows and the detail rows share m_books.rows(), so after this call
    // that list holds the detail.
    const int code = m_query.projectBook() ? m_books.fillProjectDetail(m_query) : m_books.fillDetail(m_query);
    if (code < 0)
        return false;
    if (!m_books.message().isEmpty()) {
        inform(m_books.message());
        return false;
    }
    if (m_query.projectBook())
        writeProjectDetail();
    else
        books::writeBookRows(AGrid_Detail->Model(), m_books.rows(),
                             m_query.bookKind() == u"XK" ? controls::TAccountGridMode::agmDetailSub
                                                         : controls::TAccountGridMode::agmDetail);
    AGrid_Detail->Model().SetAccountYear(m_dm.login().LoginDate.toString(QStringLiteral("yyyy")) + QStringLiteral("年"));
    DisMode_Box->setCurrentIndex(0);
    Label_Main->setText(m_caption + QStringLiteral("——明细账"));
    // The level changes only after a successful fill; a failure leaves the user on the level they
    // came from.
    showLevel(true);
    return true;
}

bool TFrmAssistantCountParted::loadGeneral()
{
    // Reads the general level again with the current query, unlike exitLevel, which brings back
    // the grid as last filled.
    return fillGeneral();
}

// Leaves one level at a time: from the detail back to the general grid without a new read, and
// from the general level out of the window, which is then deleted.
void TFrmAssistantCountParted::exitLevel()
{
    if (!m_showDetail) {
        close();
        return;
    }
    Label_Main->setText(m_caption + QStringLiteral("——总账"));
    showLevel(false);
    AGrid_Main->show();
}

void TFrmAssistantCountParted::showLevel(bool detail)
{
    m_showDetail = detail;
    AGrid_Detail->setVisible(detail);
    // Going to the detail hides the main grid. Coming back does not show it here, so callers show
    // it themselves once its content is valid.
    AGrid_Main->setVisible(!detail && AGrid_Main->isVisible());
    tbtn_Query->setVisible(!detail);
    tbtn_LoadDetail->setVisible(!detail);
    tbtn_LoadZhong->setVisible(detail);
    tbtn_LoadVoucher->setVisible(detail);
    tbtn_SetSummary->setVisible(detail);
}

QString TFrmAssistantCountParted::printTitle() const
{
    return auxBookPrintTitle(m_query.code, m_showDetail, DisMode_Box->currentText(), DisMX_Box->currentText());
}

bool TFrmAssistantCountParted::print(QChar mode, const QString& outputFile)
{
    if (m_query.code.isEmpty()) {
        inform(kNothingToPrint);
        return false;
    }
    // The title selects the print template and depends on the book, the level, the display mode
    // and the project view, so each combination can have its own layout.
    const QString title = printTitle();
    vouchers::BookPrintGrid grid;
    // Prints the grid of the level on screen, from its cells and not from the query.
    vouchers::CopyBookToPrintGrid((m_showDetail ? AGrid_Detail : AGrid_Main)->Model(), grid);
    const QString company = m_dm.ReadSysValueCW(QStringLiteral("companyfullname"));
    const QString year = m_dm.login().LoginDate.toString(QStringLiteral("yyyy")) + QStringLiteral("年");
    const QList<forms::TPrintHeadItem> head{forms::PrintHeadEntry(QStringLiteral("表名"), Label_Main->text(), 40),
                                            forms::PrintHeadEntry(QStringLiteral("会计科目："), m_query.accountName),
                                            forms::PrintHeadEntry(QStringLiteral("显示方式："), DisMode_Box->currentText()),
                                            forms::PrintHeadEntry(QStringLiteral("月份"), Label_Month->text()),
                                            forms::PrintHeadEntry(QStringLiteral("年份"), year),
                                            forms::PrintHeadEntry(QStringLiteral("单位"), company)};
    try {
        // Body and head are handed over before the mode is examined, because preview, template
        // editing and the report all use them. V previews, P edits the template, and G prints, or
        // writes a PDF when an output file is given.
        forms::PrintBodyFromSupGrid(grid, false);
        forms::SetPrintHead(int(head.size()), head);
        if (mode == u'V')
            forms::PreviewTemplate(title);
        else if (mode == u'P')
            forms::EditTemplate(title);
        else if (mode == u'G')
            return forms::RunReport(title, outputFile.isEmpty() ? print::pmPrint : print::pmPdf, outputFile);
        else
            return false; // the button before any choice: the data only
    } catch (const UserError& e) {
        inform(e.message());
        return false;
    }
    return true;
}

bool TFrmAssistantCountParted::help()
{
    if (m_query.code.isEmpty()) {
        inform(kChooseBookForHelp);
        return false;
    }
    forms::ShowHelp(m_dm.GetFunctionHelp(QStringLiteral("项目科目账")));
    return true;
}

bool TFrmAssistantCountParted::loadVoucher()
{
    if (m_query.code.isEmpty()) {
        inform(kChooseBookForVoucher);
        return false;
    }
    const int row = AGrid_Detail->Row();
    qint64 dcode = 0;
    if (!m_showDetail && m_query.bookKind() == u"DL") {
        const int r = AGrid_Main->Row();
        const QList<analyses::MultiColumnRow>& rows = m_multiColumn.rows();
        // Grid row 1 is entry 0 of the list. The bounds are tested first, and rows that are not
        // lines give 0, so the opening and total rows lead to the message below.
        dcode = r >= 1 && r <= rows.size() && rows[r - 1].kind == analyses::MultiColumnRow::Kind::Line ? rows[r - 1].voucher : 0;
    } else if (m_showDetail && m_query.projectBook())
        dcode = row >= 1 && row <= m_books.projectDetail().size() ? m_books.projectDetail()[row - 1].row.dcode : 0;
    else if (m_showDetail)
        dcode = row >= 1 && row <= m_books.rows().size() ? m_books.rows()[row - 1].dcode : 0;
    if (dcode == 0) {
        inform(kNoVoucherOnRow);
        return false;
    }
    client::runAreaRoutine(QStringLiteral("OpenVoucherEntry"), {125, dcode, QChar(u'D'), QChar(u'N'), QChar(u'I')},
                           QStringLiteral("凭证录入"));
    return true;
}

TFrmAssistantCountParted* ShowAuxiliaryBooks(client::TdmClient& dm)
{
    // Opens the window without a book; its actions answer with a message until chooseBook has been
    // called.
    auto* w = new TFrmAssistantCountParted(dm);
    w->show();
    return w;
}

TFrmAssistantCountParted* ShowAuxBook(client::TdmClient& dm, const QString& code, const QString& caption)
{
    auto* w = new TFrmAssistantCountParted(dm);
    // Shown first, because chooseBook opens the condition dialog with this window as its parent.
    // Its result is not passed on: after a cancelled dialog the caller still gets the open window,
    // with the book set but no figures.
    w->show();
    w->chooseBook(code, caption);
    return w;
}

} // namespace ledra::auxbooks
