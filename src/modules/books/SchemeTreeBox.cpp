#include "modules/books/SchemeTreeBox.h"

#include "session/messages/Messages.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::books {

QComboBox* bookPeriodBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (int i = 1; i <= 12; ++i)
        box->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    box->addItem(QStringLiteral("本月"));
    return box;
}

QComboBox* bookLevelBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (int i = 1; i <= 9; ++i)
        box->addItem(QString::number(i));
    return box;
}

void BookRangeRows::showByPeriod(bool byPeriod) const
{
    Rb_Period->setChecked(byPeriod);
    Rb_Date->setChecked(!byPeriod);
    // The whole rows: a caption left without its field ("开始时间：" beside
    // nothing while the periods are shown) reads as a value missing.
    for (QWidget* w : {static_cast<QWidget*>(ComBox_SPeriod), static_cast<QWidget*>(ComBox_EPeriod)})
        form ? form->setRowVisible(w, byPeriod) : w->setVisible(byPeriod);
    for (QWidget* w : {static_cast<QWidget*>(DateTime_Start), static_cast<QWidget*>(DateTime_End)})
        form ? form->setRowVisible(w, !byPeriod) : w->setVisible(!byPeriod);
}

void BookRangeRows::show(bool byPeriod, int startPeriod, int endPeriod, const QDate& startDate, const QDate& endDate) const
{
    showByPeriod(byPeriod);
    if (byPeriod) {
        ComBox_SPeriod->setCurrentIndex(startPeriod - 1);
        ComBox_EPeriod->setCurrentIndex(endPeriod - 1);
    } else {
        DateTime_Start->setDate(startDate);
        DateTime_End->setDate(endDate);
    }
}

void BookRangeRows::read(bool& byPeriod, int& startPeriod, int& endPeriod, QDate& startDate, QDate& endDate) const
{
    byPeriod = Rb_Period->isChecked();
    startPeriod = ComBox_SPeriod->currentIndex() + 1;
    endPeriod = ComBox_EPeriod->currentIndex() + 1;
    startDate = DateTime_Start->date();
    endDate = DateTime_End->date();
}

BookRangeRows addBookRangeRows(QFormLayout* form, QWidget* box, const QDate& loginDate)
{
    BookRangeRows r;
    r.form = form;
    r.Rb_Period = new QRadioButton(QStringLiteral("按期间查询"), box);
    r.Rb_Date = new QRadioButton(QStringLiteral("按日期查询"), box);
    form->addRow(r.Rb_Period, r.Rb_Date);
    r.ComBox_SPeriod = bookPeriodBox(box);
    r.ComBox_EPeriod = bookPeriodBox(box);
    form->addRow(QStringLiteral("开始会计期间："), r.ComBox_SPeriod);
    form->addRow(QStringLiteral("结束会计期间："), r.ComBox_EPeriod);
    r.DateTime_Start = new QDateEdit(loginDate, box);
    r.DateTime_End = new QDateEdit(loginDate, box);
    form->addRow(QStringLiteral("开始时间："), r.DateTime_Start);
    form->addRow(QStringLiteral("结束时间："), r.DateTime_End);
    QObject::connect(r.Rb_Period, &QRadioButton::clicked, box, [r] {
        r.showByPeriod(true);
        r.ComBox_SPeriod->setCurrentIndex(12);
        r.ComBox_EPeriod->setCurrentIndex(12);
    });
    QObject::connect(r.Rb_Date, &QRadioButton::clicked, box, [r, loginDate] {
        r.showByPeriod(false);
        r.DateTime_Start->setDate(loginDate);
        r.DateTime_End->setDate(loginDate);
    });
    return r;
}

QLineEdit* addAccountRow(QFormLayout* form, QWidget* box, std::function<void()> pick)
{
    auto* edit = new QLineEdit(box);
    auto* button = new QPushButton(QStringLiteral("选择"), box);
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(button);
    form->addRow(QStringLiteral("会计科目："), row);
    QObject::connect(button, &QPushButton::clicked, box, std::move(pick));
    return edit;
}

QCheckBox* addUnpostedAndButtons(QFormLayout* form, QWidget* box, QDialog* dialog)
{
    auto* unposted = new QCheckBox(QStringLiteral("包括未记账凭证"), box);
    form->addRow(unposted);
    auto* ok = new QPushButton(QStringLiteral("确定(&Y)"), box);
    auto* cancel = new QPushButton(QStringLiteral("取消(&X)"), box);
    form->addRow(ok, cancel);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return unposted;
}

void informBook(const QString& text)
{
    forms::ShowMsg(text, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

SchemeTreeBox::SchemeTreeBox(client::TdmClient& dm, const QString& kind, Hooks hooks, QWidget* parent)
    : QGroupBox(QStringLiteral("我的账簿"), parent)
    , m_schemes(dm, kind)
    , m_hooks(std::move(hooks))
{
    auto* layout = new QVBoxLayout(this);
    Tree_MyAccount = new QTreeWidget(this);
    Tree_MyAccount->setHeaderHidden(true);
    Butt_Add = new QPushButton(QStringLiteral("增加(&A)"), this);
    Butt_Save = new QPushButton(QStringLiteral("保存(&S)"), this);
    Butt_Delete = new QPushButton(QStringLiteral("删除(&D)"), this);
    layout->addWidget(Tree_MyAccount, 1);
    layout->addWidget(Butt_Add);
    layout->addWidget(Butt_Save);
    layout->addWidget(Butt_Delete);
    connect(Tree_MyAccount, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { selectNode(item); });
    connect(Butt_Add, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QString name = QInputDialog::getText(this, QStringLiteral("我的账簿"), QStringLiteral("请输入我的账簿名称："),
                                                   QLineEdit::Normal, QString(), &ok);
        if (ok)
            addScheme(name);
    });
    connect(Butt_Save, &QPushButton::clicked, this, [this] { saveCurrent(); });
    connect(Butt_Delete, &QPushButton::clicked, this, [this] { removeCurrent(); });
}

void SchemeTreeBox::load()
{
    Tree_MyAccount->clear();
    auto* root = new QTreeWidgetItem(Tree_MyAccount, {QStringLiteral("我的账簿")});
    Tree_MyAccount->setCurrentItem(root);
    if (!m_schemes.load())
        return;
    for (const BookScheme& s : m_schemes.schemes())
        new QTreeWidgetItem(root, {s.name});
    root->setExpanded(true);
    const int chosen = m_schemes.chosen();
    Tree_MyAccount->setCurrentItem(chosen >= 0 ? root->child(chosen) : root);
    selectNode(Tree_MyAccount->currentItem());
}

QString SchemeTreeBox::currentScheme() const
{
    const QTreeWidgetItem* item = Tree_MyAccount->currentItem();
    return item && item->parent() ? item->text(0) : QString();
}

void SchemeTreeBox::selectNode(QTreeWidgetItem* item)
{
    const bool scheme = item && item->parent();
    Butt_Save->setEnabled(scheme);
    Butt_Delete->setEnabled(scheme);
    if (!scheme)
        return;
    for (const BookScheme& s : m_schemes.schemes())
        if (s.name == item->text(0)) {
            m_hooks.apply(s.conditions);
            return;
        }
}

bool SchemeTreeBox::addScheme(const QString& name)
{
    if (!m_hooks.mayStore() || !m_schemes.add(name, m_hooks.conditions()))
        return false;
    load();
    return true;
}

bool SchemeTreeBox::saveCurrent()
{
    const QString name = currentScheme();
    return !name.isEmpty() && m_hooks.mayStore() && m_schemes.save(name, m_hooks.conditions());
}

bool SchemeTreeBox::removeCurrent()
{
    const QString name = currentScheme();
    if (name.isEmpty() || !m_schemes.remove(name))
        return false;
    load();
    return true;
}

bool SchemeTreeBox::confirmChoice()
{
    const QString name = currentScheme();
    return name.isEmpty() || m_schemes.markUsed(name);
}

} // namespace ledra::books
