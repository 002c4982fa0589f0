/*
 * Gives the account book windows their title area, state legend, display mode box and account
 * grid, and turns the grid's contents into a table for printing. A window sets the data row count,
 * fills the cells through SetCell or SetMoneyCell, then calls ColorRows, which reads each row's
 * state from a column of the grid itself. A negative amount is stored without its sign and in red,
 * and BuildPrintGrid reads that font colour to put the sign back. The legend mask decides both
 * which swatches appear and which states colour their rows.
 */
#include "forms/base/TfrmAccountParent.h"

#include "common/format/NumberFormat.h"
#include "controls/accountgrid/AccountGridNew.h"
#include "controls/panels/TShadowPanel.h"
#include "session/TdmClient.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QColor>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <cmath>
#include <optional>

namespace ledra::forms {

namespace {

// Holds the state number that ColorRowByState reads. SetCell exempts this column from blanking
// zeros, since 0 is a state of its own.
constexpr int kStateColumn = 33;
constexpr int kForeignOption = 88;

// DisMode_BoxChange casts a text's position here to TGridShowStyle, so the order must stay in step
// with that enum.
const QStringList kModeTexts{QStringLiteral("金额式"), QStringLiteral("数量金额式"), QStringLiteral("外币金额式")};

QColor colorOf(controls::TColor c)
{
    // Red is the lowest byte: 16769506 is 0xFFE1E2 and becomes red 226, green 225, blue 255.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); // 0x00BBGGRR
}

// A print column: its caption and book column (-1 the grid's year); a
// signed one prints a red amount negated.
struct PrintCol {
    QString caption;
    int column;
    bool neg = false;
};

// Picks the print columns for a head mode. The numbers are the grid columns GetCell takes, so
// reordering entries changes only the print. An empty list means the mode has no print, which
// BuildPrintGrid passes on as an empty table.
QList<PrintCol> printLayout(controls::TAccountGridMode mode, const controls::AccountGridModel& grid)
{
    using M = controls::TAccountGridMode;
    const auto s = [](const char* text) { return QString::fromUtf8(text); };
    const QList<PrintCol> amounts{{s("借方数量"), 7},        {s("借方金额"), 8, true},  {s("借方外币"), 9, true}, {s("贷方数量"), 10},
                                  {s("贷方金额"), 11, true}, {s("贷方外币"), 12, true}, {s("余额方向"), 13},      {s("余额数量"), 19},
                                  {s("余额单价"), 20},       {s("余额金额"), 21},       {s("余额外币"), 22}};
    const QList<PrintCol> dated{{s("年"), -1}, {s("月"), 23}, {s("日"), 24}, {s("凭证号数"), 1}};
    // Where an opening balance is printed, column 13 is its direction and the closing direction
    // comes from column 14; the dated books print column 13 as the balance direction.
    const QList<PrintCol> opening{{s("期初方向"), 13}, {s("期初数量"), 15}, {s("期初单价"), 16}};
    QList<PrintCol> out;
    switch (mode) {
    case M::agmDetailSub:
        // These two captions come from the grid, so they follow whatever names it has been given.
        out = dated + QList<PrintCol>{{grid.DepUsercode(), 25}, {grid.DepFullname(), 3}, {s("摘要"), 4}, {s("单价"), 6}} + amounts;
        break;
    case M::agmDetail:
        out = dated + QList<PrintCol>{{s("摘要"), 4}, {s("单价"), 6}} + amounts;
        break;
    case M::agmYueBiao:
        out = QList<PrintCol>{{s("科目代码"), 25}, {s("科目名称"), 3}} + opening
            + QList<PrintCol>{{s("期初余额"), 17},       {s("期初外币"), 18},       {s("本借数量"), 7},        {s("本借金额"), 8, true},
                              {s("本借外币"), 9, true},  {s("本贷数量"), 10},       {s("本贷金额"), 11, true}, {s("本贷外币"), 12, true},
                              {s("累借数量"), 29},       {s("累借金额"), 30, true}, {s("累借外币"), 31, true}, {s("累贷数量"), 26},
                              {s("累贷金额"), 27, true}, {s("累贷外币"), 28, true}, {s("余额方向"), 14},       {s("余额数量"), 19},
                              {s("余额单价"), 20},       {s("余额金额"), 21},       {s("余额外币"), 22}};
        break;
    case M::agmDepZhongNoQty:
    case M::agmDepZhongNoQty02:
        out = QList<PrintCol>{{grid.DepUsercode(), 25}, {grid.DepFullname(), 3}} + opening
            + QList<PrintCol>{{s("期初金额"), 17},      {s("期初外币"), 18}, {s("借方数量"), 7},        {s("借方金额"), 8, true},
                              {s("借方外币"), 9, true}, {s("贷方数量"), 10}, {s("贷方金额"), 11, true}, {s("贷方外币"), 12, true},
                              {s("余额方向"), 14},      {s("余额数量"), 19}, {s("余额单价"), 20},       {s("余额金额"), 21},
                              {s("余额外币"), 22}};
        break;
    case M::agmDuoLan:
        out = dated
            + QList<PrintCol>{{s("摘要"), 4},
                              {s("借方金额"), 8, true},
                              {s("贷方金额"), 11, true},
                              {s("余额方向"), 13},
                              {s("余额金额"), 21}};
        // The analysis columns start at 50 and take their captions from the head in row 0; a count
        // of 3 adds columns 50, 51 and 52, all signed.
        for (int k = 1; k <= grid.DuoLanCount(); ++k)
            out.append({grid.GetCell(49 + k, 0), 49 + k, true});
        break;
    case M::agmCash:
        out = dated + QList<PrintCol>{{s("摘要"), 4},           {s("对方科目"), 5},        {s("借方金额"), 8, true},
                                      {s("借方外币"), 9, true}, {s("贷方金额"), 11, true}, {s("贷方外币"), 12, true},
                                      {s("余额方向"), 13},      {s("余额金额"), 21},       {s("余额外币"), 22}};
        break;
    case M::agmBaseAtypecw:
        out = {{s("级次"), 43},     {s("科目代码"), 25}, {s("科目名称"), 3},  {s("借贷方向"), 14},
               {s("外币币种"), 41}, {s("项目名称"), 42}, {s("数量单位"), 40}, {s("辅助核算"), 39}};
        break;
    default:
        break; // no print layout
    }
    return out;
}

// A caption and its editor shown and enabled, or hidden and disabled.
void showEditor(QWidget* caption, QWidget* editor, bool on)
{
    for (QWidget* w : {caption, editor}) {
        w->setVisible(on);
        w->setEnabled(on);
    }
}

std::optional<double> numberOf(const QString& text)
{
    bool ok = false;
    // Thousands commas are dropped, so "1,234.50" gives 1234.5; empty or other non-numeric text
    // gives no value rather than zero.
    const double v = QString(text).remove(u',').trimmed().toDouble(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

} // namespace

// The legend colours and texts are indexed by state number, 0 to 6, which is also the bit number
// in the legend mask; the two lists must keep the same order. The legend and the mode box are
// filled last because they need the title widgets and the grid.
TfrmAccountParent::TfrmAccountParent(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_legendColors{16769506, 15334628, 15662847, 15789311, 16776929, controls::clWhite, 5921957}
    , m_legendTexts{QStringLiteral("草稿凭证"), QStringLiteral("标准凭证"), QStringLiteral("审核凭证"), QStringLiteral("标错凭证"),
                    QStringLiteral("作废凭证"), QStringLiteral("记账凭证"), QStringLiteral("红冲凭证")}
{
    ShadowPanel1->hide(); // the title is Label_Main's
    auto* titleLayout = new QHBoxLayout(pnlTitle);
    titleLayout->setContentsMargins(30, 0, 0, 0); // CWBP_Blank
    CWBP_InforLeft = new QWidget(pnlTitle);
    Label_Left = new QLabel(CWBP_InforLeft);
    m_modeCaption = new QLabel(QStringLiteral("显示方式："), CWBP_InforLeft);
    DisMode_Box = new QComboBox(CWBP_InforLeft);
    auto* left = new QVBoxLayout(CWBP_InforLeft);
    left->addWidget(Label_Left);
    left->addStretch(1);
    auto* mode = new QHBoxLayout;
    mode->addWidget(m_modeCaption);
    mode->addWidget(DisMode_Box, 1);
    left->addLayout(mode);
    m_middle = new QWidget(pnlTitle);
    Label_Main = new QLabel(QStringLiteral("会计账簿"), m_middle);
    Label_Main->setAlignment(Qt::AlignCenter);
    m_itemCaption = new QLabel(QStringLiteral("部门名称："), m_middle);
    Xtype_Edit = new QLineEdit(m_middle);
    auto* middle = new QVBoxLayout(m_middle);
    middle->addWidget(Label_Main);
    auto* item = new QHBoxLayout;
    item->addWidget(m_itemCaption);
    item->addWidget(Xtype_Edit, 1);
    middle->addLayout(item);
    m_right = new QWidget(pnlTitle);
    m_right->setFixedWidth(245);
    Label_Right = new QLabel(m_right);
    Label_Right->setWordWrap(true);
    m_accountCaption = new QLabel(QStringLiteral("科目："), m_right);
    Atype_Edit = new QLineEdit(m_right);
    auto* right = new QVBoxLayout(m_right);
    right->addWidget(Label_Right);
    auto* account = new QHBoxLayout;
    account->addWidget(m_accountCaption);
    account->addWidget(Atype_Edit, 1);
    right->addLayout(account);
    titleLayout->addWidget(CWBP_InforLeft);
    // Only the middle part stretches: the right one is fixed at 245 and resizeEvent sets the width
    // of the left one.
    titleLayout->addWidget(m_middle, 1);
    titleLayout->addWidget(m_right);

    auto* entry = new QVBoxLayout(pnlEntry);
    entry->setContentsMargins(0, 0, 0, 0);
    AGrid = new controls::TAccountGridNew(pnlEntry);
    AGrid->SetHeadMode(controls::TAccountGridMode::agmDetail);
    AGrid->Model().SetDuoLanCount(3);
    AGrid->Model().SetDuoLanLastName(QStringLiteral("借方"));
    AGrid->Model().SetSelfColCount(3);
    AGrid->Model().SetSelfDirection(-1);
    AGrid->SetRowCount(2);
    entry->addWidget(AGrid);

    connect(DisMode_Box, &QComboBox::currentTextChanged, this, &TfrmAccountParent::DisMode_BoxChange);
    connect(Atype_Edit, &QLineEdit::textChanged, Atype_Edit, &QWidget::setToolTip);
    connect(Xtype_Edit, &QLineEdit::textChanged, Xtype_Edit, &QWidget::setToolTip);
    // With an empty mask no state colours its row until a window passes its own mask; total rows
    // are coloured regardless.
    ShowLegend(0);
    FillModeBox(false);
}

controls::AccountGridModel& TfrmAccountParent::model() const
{
    return AGrid->Model();
}

void TfrmAccountParent::InitView()
{
    ClearRows();
    FillModeBox(QuantityModeOffered);
}

void TfrmAccountParent::SetTitle(const QString& title)
{
    TfrmMDIParent::SetTitle(title);
    Label_Main->setText(title);
}

// Expects two dates parted by a comma and cuts them by position: "2004-01-05,2004-12-31" shows as
// 2004年01月05日～2004年12月31日. Without a comma the whole text is the start date and the end date's
// figures stay blank.
void TfrmAccountParent::SetPeriodText(const QString& pair)
{
    m_periodText = pair;
    const qsizetype comma = pair.indexOf(u',');
    const QString from = comma < 0 ? pair : pair.left(comma), to = comma < 0 ? QString() : pair.mid(comma + 1, 10);
    Label_Right->setText(QStringLiteral("查询期间：%1年%2月%3日～%4年%5月%6日")
                             .arg(from.mid(0, 4), from.mid(5, 2), from.mid(8, 2), to.mid(0, 4), to.mid(5, 2), to.mid(8, 2)));
}

void TfrmAccountParent::SetModeBoxVisible(bool on)
{
    showEditor(m_modeCaption, DisMode_Box, on);
}

void TfrmAccountParent::SetItemEditVisible(bool on)
{
    showEditor(m_itemCaption, Xtype_Edit, on);
}

void TfrmAccountParent::SetAccountEditVisible(bool on)
{
    showEditor(m_accountCaption, Atype_Edit, on);
}

bool TfrmAccountParent::IsAccountEditVisible() const
{
    // Tests isHidden rather than isVisible, so the answer also holds before the window itself is
    // on screen.
    return Atype_Edit->isEnabled() && !Atype_Edit->isHidden();
}

void TfrmAccountParent::SetHeadMode(controls::TAccountGridMode mode)
{
    AGrid->SetHeadMode(mode);
}

controls::TAccountGridMode TfrmAccountParent::GetHeadMode() const
{
    return AGrid->HeadMode();
}

void TfrmAccountParent::SetDataRowCount(int rows)
{
    AGrid->SetDataRowCount(rows);
    // Row 0 is the head, so 12 data rows need 13 grid rows. The grid only grows here; a smaller
    // count leaves its size alone.
    if (AGrid->RowCount() < rows + 1)
        AGrid->SetRowCount(rows + 1);
}

int TfrmAccountParent::GetDataRowCount() const
{
    return AGrid->DataRowCount();
}

QString TfrmAccountParent::GetCell(int column, int row) const
{
    return AGrid->GetCell(column, row);
}

void TfrmAccountParent::SetCell(int column, int row, const QString& text)
{
    // Columns 7 to 12 hold the period's quantities and amounts and need the red and black handling
    // of SetMoneyCell. Text that is no number, empty text included, leaves such a cell's contents
    // as they were.
    if (column >= 7 && column <= 12) {
        if (const std::optional<double> v = numberOf(text))
            SetMoneyCell(column, row, *v);
    } else {
        AGrid->SetCell(column, row, text);
    }
    if (column != kStateColumn && AGrid->GetCell(column, row) == u"0")
        AGrid->SetCell(column, row, QString());
}

void TfrmAccountParent::SetMoneyCell(int column, int row, double value)
{
    // A value within 1e-8 of zero counts as a rounding remainder and stays black. For -12.5 the
    // cell gets the text of 12.5 in red.
    const bool negative = value < 0 && std::abs(value) >= 1e-8;
    // The colour is set in both cases, so a cell that was red before turns black for a positive
    // value.
    AGrid->GetCellFont(column, row).color = negative ? controls::clRed : controls::clBlack;
    AGrid->SetCell(column, row, RoundTo4Str(negative ? -value : value));
}

void TfrmAccountParent::SetQtyMode(bool on)
{
    AGrid->SetQtyTotal(on);
}

void TfrmAccountParent::SetOutMoneyMode(bool on)
{
    model().SetOutMoneyStr(QStringLiteral("外币"));
    AGrid->SetOutMoney(on);
}

void TfrmAccountParent::ClearRows()
{
    // Covers only the current data row count, so call it before lowering the count if the rows
    // beyond are to be emptied too.
    for (int r = 1; r <= GetDataRowCount(); ++r) {
        AGrid->SetRowColor(r, faRowDefaultColor);
        for (int c = 0; c <= 50; ++c) {
            AGrid->SetCell(c, r, QString());
            // Cells without a font of their own are passed over. The others go back to black, or
            // BuildPrintGrid would take a later positive amount for a negative one.
            if (model().cellFont(c, r))
                AGrid->GetCellFont(c, r).color = controls::clBlack;
        }
    }
}

void TfrmAccountParent::ColorRows()
{
    AGrid->ApplyHead();
    for (int r = 1; r <= GetDataRowCount(); ++r)
        ColorRowByState(r);
}

void TfrmAccountParent::ColorRowByState(int row)
{
    // The default comes first, so a row whose state was emptied or is not in the legend loses its
    // former colour.
    AGrid->SetRowColor(row, faRowDefaultColor);
    bool ok = false;
    const int state = AGrid->GetCell(kStateColumn, row).trimmed().toInt(&ok);
    if (!ok)
        return;
    // The range test protects both the shift and the array index. With mask 5, bits 0 and 2,
    // states 0 and 2 are coloured while state 1 keeps the default.
    if (state >= 0 && state <= 6 && (m_legendMask & (1 << state)))
        AGrid->SetRowColor(row, m_legendColors[std::size_t(state)]);
    else if (state == -1)
        AGrid->SetRowColor(row, faTotalRowColor);
}

// Rebuilds the table from the grid as it stands: the captions first, then one line for each data
// row. Call it after the cells are filled, since the sign of an amount is known only from its font
// colour.
QList<QStringList> TfrmAccountParent::BuildPrintGrid()
{
    m_printGrid.clear();
    const QList<PrintCol> layout = printLayout(GetHeadMode(), model());
    if (layout.isEmpty())
        return m_printGrid;
    QStringList captions;
    for (const PrintCol& c : layout)
        captions.append(c.caption);
    m_printGrid.append(captions);
    for (int r = 1; r <= GetDataRowCount(); ++r) {
        QStringList row;
        for (const PrintCol& c : layout) {
            QString text = c.column < 0 ? AGrid->AccountYear() : AGrid->GetCell(c.column, r);
            const controls::TAccountCellFont* font = model().cellFont(c.column, r);
            // Red text is stored without a sign, so it is negated here and rounded to two
            // decimals: a red 12.346 prints from -12.35. Black amounts keep their cell text
            // unrounded.
            if (c.neg && font && font->color == controls::clRed)
                if (const std::optional<double> v = numberOf(text))
                    text = RoundTo4Str(-std::round(*v * 100) / 100);
            row.append(text == u"0" ? QString() : text);
        }
        m_printGrid.append(row);
    }
    return m_printGrid;
}

// Needs an EndUpdate for each call, as Qt stacks override cursors. The busy flag is not counted,
// so in nested pairs the first EndUpdate already clears it. While it is set, DisMode_BoxChange
// does nothing.
void TfrmAccountParent::BeginUpdate()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    m_busy = true;
}

void TfrmAccountParent::EndUpdate()
{
    m_busy = false;
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

void TfrmAccountParent::FillModeBox(bool withQuantity)
{
    // A hidden box keeps its entries, and the grid keeps its present style; a window without the
    // box sets the style itself.
    if (DisMode_Box->isHidden())
        return;
    // Clearing and adding entries would otherwise run DisMode_BoxChange midway; the style is set
    // explicitly at the end instead.
    const QSignalBlocker block(DisMode_Box);
    DisMode_Box->clear();
    DisMode_Box->addItem(kModeTexts[0]);
    if (m_dm.SysOption(kForeignOption) && ForeignModeOffered) {
        // The foreign currency entry comes before the quantity one, unlike in kModeTexts, so a
        // position in the box is not a style number and the change handler looks up the text.
        DisMode_Box->addItem(kModeTexts[2]);
        // This also gives the grid its foreign currency caption, which remains when the gmMoney
        // style below turns the columns off again.
        SetOutMoneyMode(true);
    } else {
        AGrid->SetOutMoney(false);
    }
    if (withQuantity)
        DisMode_Box->addItem(kModeTexts[1]);
    DisMode_Box->setCurrentIndex(0);
    SetGridShowStyle(TGridShowStyle::gmMoney);
}

void TfrmAccountParent::SetGridShowStyle(TGridShowStyle style)
{
    m_showStyle = style;
    switch (style) {
    case TGridShowStyle::gmMoney:
        AGrid->SetQtyTotal(false);
        AGrid->SetOutMoney(false);
        break;
    case TGridShowStyle::gmQtyMoney:
        AGrid->SetQtyTotal(true);
        break;
    case TGridShowStyle::gmOutMoney:
        AGrid->SetOutMoney(true);
        break;
    }
}

void TfrmAccountParent::DisMode_BoxChange(const QString& text)
{
    if (m_busy)
        return;
    BeginUpdate();
    const qsizetype i = kModeTexts.indexOf(text);
    // A text that is not in the list leaves the style unchanged, and EndUpdate still runs.
    if (i >= 0)
        SetGridShowStyle(TGridShowStyle(i));
    EndUpdate();
}

// Rebuilds the swatches from the mask, one bit for each state. Rows already coloured keep their
// colours until ColorRows runs again.
void TfrmAccountParent::ShowLegend(int mask)
{
    m_legendMask = mask;
    qDeleteAll(m_legendLabels);
    m_legendLabels.clear();
    int x = 3, y = 17;
    // The display order differs from the state numbers: state 5 stands before 3 and 4, while bits,
    // colours and texts still go by the state number.
    for (int i : {0, 1, 2, 5, 3, 4, 6}) {
        if (!(mask & (1 << i)))
            continue;
        auto* swatch = new QLabel(CWBP_InforLeft);
        swatch->setGeometry(x, y, 10, 10);
        swatch->setAutoFillBackground(true);
        QPalette p = swatch->palette();
        p.setColor(QPalette::Window, colorOf(m_legendColors[std::size_t(i)]));
        swatch->setPalette(p);
        auto* caption = new QLabel(m_legendTexts[i], CWBP_InforLeft);
        caption->move(x + 16, y);
        // A label created under a parent already on screen stays hidden until it is shown
        // explicitly.
        swatch->show();
        caption->show();
        m_legendLabels << swatch << caption;
        // Three entries fit on a line, at x 3, 79 and 155; the fourth starts the next line, 15
        // lower. All seven take lines of three, three and one.
        if (x <= 79) {
            x += 76;
        } else {
            y += 15;
            x = 3;
        }
    }
}

void TfrmAccountParent::SetLegendCaption(int index, const QString& text)
{
    // An index outside the legend is ignored; otherwise the legend is rebuilt with the same mask.
    if (index < 0 || index >= m_legendTexts.size())
        return;
    m_legendTexts[index] = text;
    ShowLegend(m_legendMask);
}

void TfrmAccountParent::resizeEvent(QResizeEvent* event)
{
    TfrmMDIParent::resizeEvent(event);
    // The left part gets a third of the panel after the layout's left margin of 30: a width of 930
    // gives 300. A panel narrower than the margin gives 0 instead of a negative width.
    CWBP_InforLeft->setFixedWidth(std::max(0, (pnlTitle->width() - 30) / 3));
}

} // namespace ledra::forms
