/*
 * Lets the operator tick the items of a book's summary column and packs the ticks into one option
 * string. options() packs the two check lists and applyOptions() unpacks a string into them; the
 * named schemes and the final result both go through this pair. prepare() has to succeed before
 * the dialog is shown, since it fills the custom list, loads the scheme tree and sets the first
 * ticks. accept() and reject() each leave their outcome in m_result, which EditSummaryColumns
 * hands back.
 */
#include "modules/books/TFrm_AccountSummary.h"

#include "modules/books/AccountBooks.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::books {

namespace {
// The order is part of the stored format: the entry at index i is item i + 1 of the option string.
// Moving an entry would change the meaning of strings already saved.
const char16_t* const kAuxiliaryItems[] = {u"部门", u"职员", u"客户", u"供应商", u"项目", u"结算方式", u"票号", u"日期"};

// One flag for each row, in row order, as summaryOptions() receives them.
QList<bool> checks(const QListWidget* list)
{
    QList<bool> out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->checkState() == Qt::Checked);
    return out;
}
} // namespace

TFrm_AccountSummary::TFrm_AccountSummary(client::TdmClient& dm, const QString& initial, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_schemes(dm, QString(), true)
    , m_result(initial)
{
    setObjectName(QStringLiteral("Frm_AccountSummary"));
    setWindowTitle(QStringLiteral("账簿摘要选项"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* items = new QGroupBox(QStringLiteral("辅助项"), this);
    auto* itemsLayout = new QVBoxLayout(items);
    CheckListB_Assistant = new QListWidget(items);
    CheckListB_ZiDingYi = new QListWidget(items);
    for (const char16_t* name : kAuxiliaryItems) {
        auto* item = new QListWidgetItem(QString::fromUtf16(name), CheckListB_Assistant);
        item->setCheckState(Qt::Checked);
    }
    itemsLayout->addWidget(CheckListB_Assistant);
    // Though hidden, this list still counts: prepare() fills it and its ticks go into the option
    // string.
    CheckListB_ZiDingYi->hide(); // the custom items' page has no tab
    auto* mine = new QGroupBox(QStringLiteral("我的摘要"), this);
    auto* mineLayout = new QVBoxLayout(mine);
    Tree_MySumm = new QTreeWidget(mine);
    Tree_MySumm->setHeaderHidden(true);
    auto* add = new QPushButton(QStringLiteral("增加(&A)"), mine);
    auto* save = new QPushButton(QStringLiteral("保存(&S)"), mine);
    auto* remove = new QPushButton(QStringLiteral("删除(&D)"), mine);
    mineLayout->addWidget(Tree_MySumm, 1);
    mineLayout->addWidget(add);
    mineLayout->addWidget(save);
    mineLayout->addWidget(remove);
    top->addWidget(items, 1);
    top->addWidget(mine);
    auto* bottom = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("全选(&C)"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消(&X)"), this);
    auto* ok = new QPushButton(QStringLiteral("确定(&Y)"), this);
    bottom->addWidget(all);
    bottom->addStretch();
    bottom->addWidget(cancel);
    bottom->addWidget(ok);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    connect(all, &QPushButton::clicked, this, [this] {
        // The hidden list is ticked as well, so the custom items are switched on together with the
        // visible ones.
        for (QListWidget* list : {CheckListB_Assistant, CheckListB_ZiDingYi})
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setCheckState(Qt::Checked);
    });
    connect(ok, &QPushButton::clicked, this, &TFrm_AccountSummary::accept);
    connect(cancel, &QPushButton::clicked, this, &TFrm_AccountSummary::reject);
    connect(add, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QString name = QInputDialog::getText(this, QStringLiteral("我的摘要"), QStringLiteral("请输入我的摘要名称："),
                                                   QLineEdit::Normal, QString(), &ok);
        if (ok)
            addScheme(name); // an empty name is refused with its message
    });
    connect(save, &QPushButton::clicked, this, [this] {
        // Only children of the root are schemes. With the root selected, or nothing at all, the
        // button does nothing.
        if (QTreeWidgetItem* item = Tree_MySumm->currentItem(); item && item->parent())
            m_schemes.save(item->text(0), {options()});
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem* item = Tree_MySumm->currentItem(); item && item->parent() && m_schemes.remove(item->text(0)))
            loadTree();
    });
    connect(Tree_MySumm, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item || !item->parent())
            return;
        // Schemes are found by name, as the tree items carry no other key. value(0) gives an empty
        // string for a scheme without conditions, where an index would fail.
        for (const BookScheme& s : m_schemes.schemes())
            if (s.name == item->text(0))
                applyOptions(s.conditions.value(0));
    });
}

bool TFrm_AccountSummary::prepare()
{
    client::ClientDataSet names;
    m_dm.OpenProcNoParams(QStringLiteral("PZ_zdyxm_lb"), names);
    const DataPacket& d = names.data();
    if (d.rowCount() == 0) {
        forms::ShowMsg(kNoCustomItems, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return false;
    }
    CheckListB_ZiDingYi->clear();
    // The list gets 16 rows whatever the number of names read, because the option string has 16
    // places for them. With 5 names, rows 6 to 16 become 自定义项6 to 自定义项16; names after the
    // sixteenth are not used.
    for (int r = 0; r < 16; ++r) {
        const QString name = r < d.rowCount() ? d.value(r, d.fieldIndex(QStringLiteral("ItemName"))).toString()
                                              : QStringLiteral("自定义项%1").arg(r + 1);
        new QListWidgetItem(name, CheckListB_ZiDingYi);
    }
    loadTree();
    const int chosen = m_schemes.chosen();
    // A chosen scheme decides the first ticks; without one, all items are on. This has to follow
    // the filling of the custom list, whose new rows have no check state yet.
    applyOptions(chosen >= 0 ? m_schemes.schemes()[chosen].conditions.value(0) : kAllSummaryItems);
    return true;
}

void TFrm_AccountSummary::loadTree()
{
    Tree_MySumm->clear();
    auto* root = new QTreeWidgetItem(Tree_MySumm, {QStringLiteral("我的摘要")});
    // If loading fails, the tree keeps just its root.
    if (!m_schemes.load())
        return;
    for (const BookScheme& s : m_schemes.schemes())
        new QTreeWidgetItem(root, {s.name});
    root->setExpanded(true);
    const int chosen = m_schemes.chosen();
    // The children were added in the order of schemes(), so the index from chosen() also finds the
    // tree item. Selecting it fires currentItemChanged, which puts the scheme's ticks into the
    // boxes.
    Tree_MySumm->setCurrentItem(chosen >= 0 ? root->child(chosen) : root);
}

QString TFrm_AccountSummary::options() const
{
    return summaryOptions(checks(CheckListB_Assistant), checks(CheckListB_ZiDingYi));
}

void TFrm_AccountSummary::applyOptions(const QString& options)
{
    // Auxiliary items start at 1 and custom items at 11. The fourth auxiliary row (i = 3) reads
    // item 4, and the custom rows read items 11 to 26.
    for (int i = 0; i < CheckListB_Assistant->count(); ++i)
        CheckListB_Assistant->item(i)->setCheckState(summaryItemOn(options, i + 1) ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < CheckListB_ZiDingYi->count(); ++i)
        CheckListB_ZiDingYi->item(i)->setCheckState(summaryItemOn(options, 11 + i) ? Qt::Checked : Qt::Unchecked);
}

bool TFrm_AccountSummary::addScheme(const QString& name)
{
    if (!m_schemes.add(name, {options()}))
        return false;
    loadTree();
    return true;
}

void TFrm_AccountSummary::accept()
{
    // With a scheme selected, the present ticks are saved into it and it is marked as used. If
    // either step fails, the dialog stays open and m_result is unchanged. With the root selected,
    // the ticks are used without being stored.
    if (QTreeWidgetItem* item = Tree_MySumm->currentItem(); item && item->parent()) {
        if (!m_schemes.save(item->text(0), {options()}) || !m_schemes.markUsed(item->text(0)))
            return;
    }
    m_result = options();
    QDialog::accept();
}

void TFrm_AccountSummary::reject()
{
    // Cancelling gives the string for all items, not the one the dialog was opened with.
    m_result = kAllSummaryItems;
    QDialog::reject();
}

QString EditSummaryColumns(client::TdmClient& dm, const QString& options, QWidget* parent)
{
    TFrm_AccountSummary dialog(dm, options, parent);
    if (!dialog.prepare())
        return options;
    // The return code is not needed, as m_result already holds the outcome. result() is this
    // class's string and hides the integer one of QDialog.
    dialog.exec();
    return dialog.result();
}

} // namespace ledra::books
