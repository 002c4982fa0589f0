/*
 * Runs one dialog with three panels laid over each other, of which ShowPanel makes one visible.
 * The buttons that end the dialog go through close(), which stores the result text before
 * accepting or rejecting; the caller then reads the controls itself. On the column panel the
 * buttons change m_list first, and Gridcol is redrawn from it after a successful change, so the
 * table is never the source of the data. List rows count from 1 and table rows from 0; currentRow
 * and setCurrentRow convert between them.
 */
#include "controls/grid/ColForm.h"

#include <QtGui/QScreen>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::controls {

RadioChoice::RadioChoice(const QStringList& items, QWidget* parent)
    : QWidget(parent)
    , m_box(new QGroupBox(this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_box);
    // SetItems adds its buttons to this layout, so it has to exist before the first call.
    new QVBoxLayout(m_box);
    SetItems(items);
}

// Replaces the buttons and selects the first one. A caller that wants to keep the user's choice
// must read ItemIndex before this call and set it again afterwards.
void RadioChoice::SetItems(const QStringList& items)
{
    // Deleting a button also takes it out of the box's layout and parent, so just the list of
    // pointers is left to clear.
    for (QRadioButton* b : m_buttons)
        delete b;
    m_buttons.clear();
    for (const QString& text : items) {
        auto* b = new QRadioButton(text, m_box);
        m_box->layout()->addWidget(b);
        m_buttons.push_back(b);
    }
    SetItemIndex(0);
}

int RadioChoice::ItemIndex() const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked())
            return int(i);
    // Reached when there are no items or none is checked.
    return -1;
}

void RadioChoice::SetItemIndex(int index)
{
    // An index outside the list is ignored and the earlier choice stays. Checking one button
    // unchecks its siblings, because radio buttons with the same parent exclude each other.
    if (index >= 0 && std::size_t(index) < m_buttons.size())
        m_buttons[std::size_t(index)]->setChecked(true);
}

void RadioChoice::SetTitle(const QString& title)
{
    m_box->setTitle(title);
}

namespace {

QPushButton* button(const QString& name, const QString& text, QWidget* parent, int x, int y)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(x, y, 80, 25);
    return b;
}

// Returns the widget with its own type, so creating, naming and assigning fit into one expression.
template <typename W> W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

} // namespace

Tcolform::Tcolform(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("colform"));
    QFont f(QStringLiteral("宋体"));
    f.setPointSize(9);
    setFont(f);
    resize(563, 307);

    // Locate panel.
    Panellocate = named(new QWidget(this), QStringLiteral("Panellocate"));
    Label1 = new QLabel(QStringLiteral("选择列名"), Panellocate);
    Label1->setGeometry(8, 12, 70, 20);
    cbxlocate = named(new QComboBox(Panellocate), QStringLiteral("cbxlocate"));
    cbxlocate->setGeometry(80, 10, 220, 22);
    Label2 = new QLabel(QStringLiteral("查找内容"), Panellocate);
    Label2->setGeometry(8, 44, 70, 20);
    editlocate = named(new QLineEdit(Panellocate), QStringLiteral("editlocate"));
    editlocate->setGeometry(80, 42, 220, 22);
    // Callers go by the position of these items: 0 searches the whole range, 1 goes down from the
    // current row, 2 goes up. Texts may change, the order may not.
    rgp1 = named(new RadioChoice({QStringLiteral("全部范围"), QStringLiteral("当前光标向下"), QStringLiteral("当前光标向上")}, Panellocate),
                 QStringLiteral("rgp1"));
    rgp1->SetTitle(QStringLiteral("查找范围"));
    rgp1->setGeometry(8, 72, 200, 110);
    bbFind = button(QStringLiteral("bbFind"), QStringLiteral("查  找"), Panellocate, 220, 80);
    bbAgain = button(QStringLiteral("bbAgain"), QStringLiteral("下一个"), Panellocate, 220, 112);
    bbCancel = button(QStringLiteral("bbCancel"), QStringLiteral("取  消"), Panellocate, 220, 144);
    connect(bbFind, &QPushButton::clicked, this, [this] {
        // With an empty search text the dialog stays open.
        if (!editlocate->text().isEmpty())
            close(QStringLiteral("OK"));
    });
    // No search text is needed here, as the caller repeats its last search and does not read the
    // fields.
    connect(bbAgain, &QPushButton::clicked, this, [this] { close(QStringLiteral("NEXT")); });
    connect(bbCancel, &QPushButton::clicked, this, [this] { close(QStringLiteral("CANCEL")); });

    // Filter panel.
    PanelFilter = named(new QWidget(this), QStringLiteral("PanelFilter"));
    Label3 = new QLabel(QStringLiteral("选择列名"), PanelFilter);
    Label3->setGeometry(8, 12, 70, 20);
    cbxfilter = named(new QComboBox(PanelFilter), QStringLiteral("cbxfilter"));
    cbxfilter->setGeometry(80, 10, 220, 22);
    Label4 = new QLabel(QStringLiteral("筛选条件"), PanelFilter);
    Label4->setGeometry(8, 44, 70, 20);
    editfilter = named(new QLineEdit(PanelFilter), QStringLiteral("editfilter"));
    editfilter->setGeometry(80, 42, 220, 22);
    Panelqty = named(new QWidget(PanelFilter), QStringLiteral("Panelqty"));
    Panelqty->setGeometry(8, 70, 300, 60);
    (new QLabel(QStringLiteral("数值>="), Panelqty))->setGeometry(0, 4, 70, 20);
    Editx = named(new QLineEdit(Panelqty), QStringLiteral("Editx"));
    Editx->setGeometry(72, 2, 220, 22);
    (new QLabel(QStringLiteral("数据<="), Panelqty))->setGeometry(0, 34, 70, 20);
    editd = named(new QLineEdit(Panelqty), QStringLiteral("editd"));
    editd->setGeometry(72, 32, 220, 22);
    // Panelqty and Paneldate share one rectangle with each other. Both start hidden, and
    // FilterColumnChanged shows the one that suits the chosen column, or neither for a text
    // column.
    Panelqty->hide();
    Paneldate = named(new QWidget(PanelFilter), QStringLiteral("Paneldate"));
    Paneldate->setGeometry(8, 70, 300, 60);
    (new QLabel(QStringLiteral("时间起"), Paneldate))->setGeometry(0, 4, 70, 20);
    Datebegin = named(new QDateEdit(QDate::currentDate(), Paneldate), QStringLiteral("Datebegin"));
    Datebegin->setGeometry(72, 2, 220, 22);
    Datebegin->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    (new QLabel(QStringLiteral("时间止"), Paneldate))->setGeometry(0, 34, 70, 20);
    Dateend = named(new QDateEdit(QDate::currentDate(), Paneldate), QStringLiteral("Dateend"));
    Dateend->setGeometry(72, 32, 220, 22);
    Dateend->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    Paneldate->hide();
    // Item 1 narrows the rows already filtered, item 0 starts from all rows; the caller tests for
    // index 1.
    rgfilter = named(new RadioChoice({QStringLiteral("从全部筛选"), QStringLiteral("从当前筛选")}, PanelFilter),
                     QStringLiteral("rgfilter"));
    rgfilter->SetTitle(QStringLiteral("筛选条件"));
    rgfilter->setGeometry(8, 136, 200, 90);
    bbfilter = button(QStringLiteral("bbfilter"), QStringLiteral("确定"), PanelFilter, 220, 150);
    BitBtn5 = button(QStringLiteral("BitBtn5"), QStringLiteral("取  消"), PanelFilter, 220, 190);
    connect(bbfilter, &QPushButton::clicked, this, [this] { close(QStringLiteral("OK")); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { close(QStringLiteral("CANCEL")); });
    // Filling the box from code fires this signal too, so gridfilter must match the items by then
    // or the signals must be blocked while filling.
    connect(cbxfilter, &QComboBox::currentIndexChanged, this, &Tcolform::FilterColumnChanged);

    // Column panel.
    PanelCol = named(new QWidget(this), QStringLiteral("PanelCol"));
    Gridcol = named(new QTableWidget(PanelCol), QStringLiteral("Gridcol"));
    Gridcol->setGeometry(8, 8, 433, 289);
    Gridcol->setColumnCount(ColumnSetupList::kCells);
    Gridcol->setSelectionBehavior(QAbstractItemView::SelectRows);
    Gridcol->setSelectionMode(QAbstractItemView::SingleSelection);
    Gridcol->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Gridcol->verticalHeader()->hide();
    Gridcol->verticalHeader()->setDefaultSectionSize(20);
    // The loop below reads one width for each cell, so this array must hold at least kCells
    // entries.
    const int widths[] = {36, 148, 114, 49, 59, 60, 64};
    for (int c = 0; c < ColumnSetupList::kCells; ++c)
        Gridcol->setColumnWidth(c, widths[c]);
    SetColumnHeadings(
        {QStringLiteral("行号"), QStringLiteral("列名"), QStringLiteral("显示名称"), QStringLiteral("固定"), QStringLiteral("显示")});
    btnup = button(QStringLiteral("btnup"), QStringLiteral("向上"), PanelCol, 456, 20);
    btndown = button(QStringLiteral("btndown"), QStringLiteral("向下"), PanelCol, 456, 56);
    btnchange = button(QStringLiteral("btnchange"), QStringLiteral("显示切换"), PanelCol, 456, 92);
    BitBtn4 = button(QStringLiteral("BitBtn4"), QStringLiteral("修改名称"), PanelCol, 456, 128);
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("确定"), PanelCol, 456, 220);
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("取消"), PanelCol, 456, 256);
    connect(btnup, &QPushButton::clicked, this, [this] {
        int r = currentRow();
        // The table is redrawn only if the list reports a change. The cursor is then placed on r
        // as it stands after the call.
        if (m_list.moveUp(r)) {
            refreshGrid();
            setCurrentRow(r);
        }
    });
    connect(btndown, &QPushButton::clicked, this, [this] {
        int r = currentRow();
        if (m_list.moveDown(r)) {
            refreshGrid();
            setCurrentRow(r);
        }
    });
    // Serves both the button and the double click. It takes no arguments and works on the current
    // row, which a double click has already set to the clicked one.
    auto toggle = [this] {
        const int r = currentRow();
        if (m_list.toggle(r)) {
            refreshGrid();
            setCurrentRow(r);
        }
    };
    connect(btnchange, &QPushButton::clicked, this, toggle);
    connect(Gridcol, &QTableWidget::cellDoubleClicked, this, toggle);
    connect(BitBtn4, &QPushButton::clicked, this, [this] {
        const int r = currentRow();
        // Row 0 means that nothing is selected, and the list must not be asked for it.
        if (r < 1)
            return;
        // Cell 2 is the display name. This copy is the starting text of the input box, and the
        // list takes it over only when AskName returns true; an empty AskName counts as a cancel.
        QString name = m_list.row(r)[2];
        if (AskName ? AskName(name) : false) {
            m_list.rename(r, name);
            refreshGrid();
            setCurrentRow(r);
        }
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(QStringLiteral("OK")); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(QStringLiteral("CANCEL")); });
    // This is the default question, and an owner may put another function in its place. A
    // confirmed text is cut to its first 255 characters; on cancel the name is left untouched.
    AskName = [this](QString& name) {
        bool ok = false;
        const QString text = QInputDialog::getText(this, QStringLiteral("输入"), QStringLiteral("请输入名称      "), QLineEdit::Normal,
                                                   name, &ok);
        if (ok)
            name = text.left(255);
        return ok;
    };
    // Nothing is visible until ShowPanel picks a panel.
    for (QWidget* p : {Panellocate, PanelFilter, PanelCol})
        p->hide();
}

void Tcolform::ShowPanel(Panel panel)
{
    m_panel = panel;
    Panellocate->setVisible(panel == Panel::Locate);
    PanelFilter->setVisible(panel == Panel::Filter);
    PanelCol->setVisible(panel == Panel::Columns);
    // The sizes of the panels' marker buttons: left = width, top + 30 = height.
    const QSize size = panel == Panel::Locate ? QSize(328, 222) : panel == Panel::Filter ? QSize(312, 294) : QSize(552, 334);
    setFixedSize(size);
    // Hidden panels get the same rectangle as the visible one, so all three start at the dialog's
    // corner whichever is shown next.
    for (QWidget* p : {Panellocate, PanelFilter, PanelCol})
        p->setGeometry(0, 0, size.width(), size.height());
}

// Ends the dialog with a result text. Escape or the window frame do not pass through here and
// leave ResultText as it was, which is why callers set it to CANCEL before each run.
void Tcolform::close(const QString& result)
{
    ResultText = result;
    if (result == u"CANCEL")
        reject();
    else
        accept();
}

void Tcolform::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
}

void Tcolform::FilterColumnChanged(int index)
{
    // For an index outside the list, such as -1 from an empty box, value() gives a default string,
    // so the plain text field is shown.
    const QString type = gridfilter.value(index);
    Panelqty->setVisible(type == u"1");
    Paneldate->setVisible(type == u"2");
    editfilter->setVisible(type != u"1" && type != u"2");
}

void Tcolform::SetColumnHeadings(const QStringList& headings)
{
    QStringList h = headings;
    // Five headings, for example, are filled up with blanks to kCells entries. The cells at 5 and
    // 6 carry data for the caller and are hidden below.
    while (h.size() < ColumnSetupList::kCells)
        h.append(QString());
    Gridcol->setHorizontalHeaderLabels(h);
    Gridcol->setColumnHidden(5, true);
    Gridcol->setColumnHidden(6, true);
}

void Tcolform::SetColumnRows(std::vector<ColumnSetupList::Row> rows)
{
    m_list.setRows(std::move(rows));
    refreshGrid();
    // The first row becomes current; for an empty list the 0 makes setCurrentRow do nothing.
    setCurrentRow(m_list.rowCount() > 0 ? 1 : 0);
}

// Rebuilds the table's items from m_list. Anything written into the table alone would be lost
// here.
void Tcolform::refreshGrid()
{
    Gridcol->setRowCount(m_list.rowCount());
    for (int r = 1; r <= m_list.rowCount(); ++r) {
        const ColumnSetupList::Row& row = m_list.row(r);
        for (int c = 0; c < ColumnSetupList::kCells; ++c) {
            auto* item = new QTableWidgetItem(row[std::size_t(c)]);
            // The fixed test comes first, so a fixed row shows the button face even when its group
            // has a colour of its own.
            if (m_list.isFixed(r))
                item->setBackground(palette().color(QPalette::Button));
            else if (GroupColor)
                item->setBackground(GroupColor(m_list.group(r)));
            // List row 1 goes to table row 0. The table takes ownership of the item and deletes
            // the one it replaces.
            Gridcol->setItem(r - 1, c, item);
        }
    }
}

int Tcolform::currentRow() const
{
    // The table reports -1 when no cell is current, which becomes 0, the value for "no row" in
    // this class.
    return Gridcol->currentRow() + 1;
}

void Tcolform::setCurrentRow(int row)
{
    if (row >= 1)
        Gridcol->setCurrentCell(row - 1, 1);
}

} // namespace ledra::controls
