/*
 * Shows the gift rules in a grid and edits one rule in a modal dialog. TfrmZPConfig loads its
 * GiftRules list, copies it into the grid row by row, and uses the grid's current row as the index
 * for changing and deleting. TfrmZPConfigUpdate collects goods, quantities and dates into its own
 * GiftRuleEdit, which checks and stores them; the dialog is accepted only when that succeeds. The
 * list window then loads the rules again and refills the grid. Printing copies the grid's current
 * contents first.
 */
#include "modules/admin/GiftWindows.h"
#include "modules/admin/AdminWidgets.h"

#include "common/format/NumberFormat.h"
#include "common/misc/CellGridRoutines.h"
#include "forms/base/ToolButtons.h"
#include "forms/base/Tqmxcwform.h"
#include "forms/print/FormPrint.h"
#include "session/AreaContext.h"

#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::admin {
namespace {

// Gives the id and full name of the first record picked. When nothing was picked both are empty,
// which the dialog's pick button takes as a cancel.
std::pair<QString, QString> pickGoodsFromPicker()
{
    const QVariantList picked = client::runAreaRoutine(QStringLiteral("SelectBaseByLetter"), {QStringLiteral("P"), QStringLiteral("~")},
                                                       QStringLiteral("销售赠品设置"))
                                    .toList();
    if (picked.isEmpty())
        return {};
    const QVariantMap m = picked.first().toMap();
    return {m.value(QStringLiteral("TypeID")).toString(), m.value(QStringLiteral("FullName")).toString()};
}

} // namespace

TfrmZPConfig::TfrmZPConfig(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
    , m_logic(dm)
{
    setObjectName(QStringLiteral("frmZPConfig"));
    setWindowTitle(QStringLiteral("销售赠品设置"));
    SetTitle(QStringLiteral("销售赠品设置"));
    auto* layout = new QVBoxLayout(pnlEntry);
    m_grid = new QTableWidget(0, 9, pnlEntry);
    m_grid->setObjectName(QStringLiteral("GrdMain"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("商品编号"), QStringLiteral("商品全名"),
                                       QStringLiteral("销售数量"), QStringLiteral("赠送商品编号"), QStringLiteral("赠送商品全名"),
                                       QStringLiteral("赠送数量"), QStringLiteral("开始日期"), QStringLiteral("结束日期")});
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_grid);
    // Set as a replaceable function and looked up at each click, so a caller can put another
    // editor in its place after construction.
    editRule = [this](const GiftRule& rule, QChar mode) { return ShowGiftEdit(m_dm, rule, mode, this); };
    auto* buttons = new QHBoxLayout(pnlBottom);
    connect(addButton(pnlBottom, buttons, QStringLiteral("新增")), &QPushButton::clicked, this, [this] {
        // The default rule has id 0, no goods and no dates; the dialog then proposes today for
        // both dates.
        if (editRule(GiftRule{}, u'I')) {
            m_logic.load();
            fillGrid();
        }
    });
    const auto change = [this] {
        const int row = m_grid->currentRow();
        // The current row is -1 when no cell is current. A rule without sold goods is not opened
        // for change either.
        if (row < 0 || row >= m_logic.rows().size() || m_logic.rows().at(row).soldId.isEmpty())
            return;
        // The reference into the list stays good during the dialog because the list is reloaded
        // only after it has closed, and the dialog edits a copy.
        if (editRule(m_logic.rows().at(row), u'U')) {
            m_logic.load();
            fillGrid();
        }
    };
    connect(addButton(pnlBottom, buttons, QStringLiteral("修改")), &QPushButton::clicked, this, change);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, change);
    connect(addButton(pnlBottom, buttons, QStringLiteral("删除")), &QPushButton::clicked, this, [this] {
        // No load here, unlike after an edit: remove has already reloaded the list when it returns
        // true.
        if (m_logic.remove(m_grid->currentRow()))
            fillGrid();
    });
    auto* print = new QToolButton(pnlBottom);
    print->setObjectName(QStringLiteral("btnPrint"));
    print->setText(QStringLiteral("打印"));
    buttons->addWidget(print);
    forms::attachPrintMenu(print, *this);
    connect(addButton(pnlBottom, buttons, QStringLiteral("退出")), &QPushButton::clicked, this, &QDialog::reject);
    m_logic.load();
    fillGrid();
}

QPushButton* TfrmZPConfig::button(const QString& caption) const
{
    // Searches by object name, not by the visible text, so a button is found only if its object
    // name equals the caption. The print button is a QToolButton and is not found this way.
    return pnlBottom->findChild<QPushButton*>(caption);
}

void TfrmZPConfig::fillGrid()
{
    // Row r of the grid must stay row r of the list, since changing and deleting rely on it;
    // sorting the grid alone would make them hit another rule. setItem takes ownership of the new
    // item and deletes the one it replaces.
    m_grid->setRowCount(int(m_logic.rows().size()));
    for (int r = 0; r < m_logic.rows().size(); ++r) {
        const GiftRule& g = m_logic.rows().at(r);
        const QStringList cells{QString::number(r + 1), g.soldCode, g.soldName, RoundTo4Str(g.soldQty), g.giftCode, g.giftName,
                                RoundTo4Str(g.giftQty), g.begin,    g.end};
        for (int c = 0; c < cells.size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
}

// Called before each of the three print actions, so that the template editor, the preview and the
// printout work with the rows as they stand now.
void TfrmZPConfig::fillPrintBody() const
{
    forms::PrintBodyFromTable(*m_grid);
}

void TfrmZPConfig::TemplateEdit(const QString& title, int unused)
{
    fillPrintBody();
    TfrmDialogParent::TemplateEdit(title, unused);
}

void TfrmZPConfig::TemplatePreview(const QString& title)
{
    fillPrintBody();
    TfrmDialogParent::TemplatePreview(title);
}

void TfrmZPConfig::TemplatePrint(const QString& title)
{
    fillPrintBody();
    TfrmDialogParent::TemplatePrint(title);
}

TfrmZPConfigUpdate::TfrmZPConfigUpdate(client::TdmClient& dm, const GiftRule& rule, QChar mode, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_logic(dm, rule, mode)
{
    setObjectName(QStringLiteral("frmZPConfigUpdate"));
    setWindowTitle(QStringLiteral("商品赠送信息维护"));
    SetTitle(QStringLiteral("商品赠送信息维护"));
    // The default picker, replaceable like editRule; the "..." buttons read the member when
    // clicked.
    pickGoods = pickGoodsFromPicker;
    auto* form = new QFormLayout(pnlEntry);
    // Builds one goods row. The edit is passed as a reference to the member pointer, so the row
    // fills m_sold or m_gift itself, and the flag decides which id of the rule a pick changes.
    const auto pickRow = [&](QLineEdit*& edit, const QString& text, const char* name, bool sold) {
        auto* row = new QHBoxLayout;
        edit = new QLineEdit(text, pnlEntry);
        edit->setObjectName(QLatin1StringView(name));
        // Read-only, so the name shown can change only together with the id through the picker.
        edit->setReadOnly(true);
        auto* pick = new QPushButton(QStringLiteral("..."), pnlEntry);
        // The capture copies the pointer itself, which is why the edit has to be created before
        // this connection; the click comes long after pickRow has returned.
        connect(pick, &QPushButton::clicked, this, [this, edit, sold] {
            const auto [id, fullName] = pickGoods();
            // A cancelled pick keeps the earlier goods, both id and name.
            if (id.isEmpty())
                return;
            (sold ? m_logic.rule.soldId : m_logic.rule.giftId) = id;
            edit->setText(fullName);
        });
        row->addWidget(edit);
        row->addWidget(pick);
        return row;
    };
    // The field accepts free text; parsing and the test for a positive number are left to
    // GiftRuleEdit::ok.
    const auto quantity = [&](double value, const char* name) {
        auto* e = new QLineEdit(RoundTo4Str(value), pnlEntry);
        e->setObjectName(QLatin1StringView(name));
        return e;
    };
    form->addRow(QStringLiteral("销售商品"), pickRow(m_sold, rule.soldName, "lbeGoods", true));
    m_soldQty = quantity(rule.soldQty, "edtSoldQty");
    form->addRow(QStringLiteral("销售数量"), m_soldQty);
    form->addRow(QStringLiteral("赠品"), pickRow(m_gift, rule.giftName, "lbeZType", false));
    m_giftQty = quantity(rule.giftQty, "edtGiftQty");
    form->addRow(QStringLiteral("赠送数量"), m_giftQty);
    // The tuples hold the addresses of the two member pointers, so one loop body creates both date
    // fields and stores them in the members.
    for (auto [edit, text, caption] : {std::tuple{&m_begin, rule.begin, u"开始日期"}, std::tuple{&m_end, rule.end, u"结束日期"}}) {
        *edit = new QDateEdit(pnlEntry);
        (*edit)->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        (*edit)->setCalendarPopup(true);
        // An empty text or one in another form gives an invalid date, replaced by today. A new
        // rule thus starts with equal dates, which pass the order check.
        const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        (*edit)->setDate(day.isValid() ? day : QDate::currentDate());
        form->addRow(QString::fromUtf16(caption), *edit);
    }
    auto* buttons = new QHBoxLayout(pnlBottom);
    buttons->addStretch();
    connect(addButton(pnlBottom, buttons, QStringLiteral("确定")), &QPushButton::clicked, this, &TfrmZPConfigUpdate::btnOkClick);
    connect(addButton(pnlBottom, buttons, QStringLiteral("取消")), &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmZPConfigUpdate::btnOkClick()
{
    // The dates are read from the fields only now, in the form that ok compares as text, so this
    // must come before the call. The picked ids are already in the rule. If ok refuses, the dialog
    // stays open with the entries kept.
    m_logic.rule.begin = m_begin->date().toString(QStringLiteral("yyyy-MM-dd"));
    m_logic.rule.end = m_end->date().toString(QStringLiteral("yyyy-MM-dd"));
    if (m_logic.ok(m_soldQty->text(), m_giftQty->text()))
        accept();
}

void ShowGiftConfig(client::TdmClient& dm, QWidget* parent)
{
    TfrmZPConfig w(dm, parent);
    w.exec();
}

bool ShowGiftEdit(client::TdmClient& dm, const GiftRule& rule, QChar mode, QWidget* parent)
{
    TfrmZPConfigUpdate w(dm, rule, mode, parent);
    // True means the rule was stored, because accept is reached only after a successful ok; the
    // list window reloads on it.
    return w.exec() == QDialog::Accepted;
}

} // namespace ledra::admin
