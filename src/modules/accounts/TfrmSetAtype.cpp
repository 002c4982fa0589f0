/*
 * Assigns accounts to attribute classes, with a radio button per class and two lists, available
 * accounts on the left and assigned ones on the right. The state lives in m_attributes: a radio
 * button or an arrow changes it there, and fillLists() then draws both lists again. All that is
 * read back from the lists is the record numbers to move. Only 保存单据 calls save(), after a
 * question.
 */
#include "modules/accounts/TfrmSetAtype.h"

#include "session/messages/Messages.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::accounts {

TfrmSetAtype::TfrmSetAtype(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_attributes(dm)
{
    setObjectName(QStringLiteral("frmSetAtype"));
    // Captions come from the string library by number; the fallback steps in when the library
    // returns an empty text.
    const auto lib = [this](int n, const QString& fallback) {
        const QString t = services().GetLibString(n);
        return t.isEmpty() ? fallback : t;
    };
    const QString title = lib(3414, QStringLiteral("指定科目科目设置"));
    setWindowTitle(title);
    SetTitle(title);
    // Has to come before the radio buttons, which are built from classes().
    m_attributes.load();
    auto* grid = new QGridLayout(pnlEntry);
    auto* types = new QGroupBox(lib(3409, QStringLiteral("指定类型")), pnlEntry);
    auto* typesLayout = new QVBoxLayout(types);
    rgTypes = new QButtonGroup(this);
    for (int i = 0; i < m_attributes.classes().size(); ++i) {
        auto* b = new QRadioButton(m_attributes.classes().at(i).name, types);
        // The button id is the class index, so idClicked can hand it straight to setCurrent(); the
        // third class has id 2.
        rgTypes->addButton(b, i);
        typesLayout->addWidget(b);
        b->setChecked(i == 0);
    }
    typesLayout->addStretch();
    // The types fill column 0 over both rows; in column 1 the lists stand above the note.
    grid->addWidget(types, 0, 0, 2, 1);
    auto* choose = new QGroupBox(lib(3410, QStringLiteral("科目选择")), pnlEntry);
    auto* lists = new QGridLayout(choose);
    lbAvailable = new QListWidget(choose);
    lbAvailable->setObjectName(QStringLiteral("lbAvailable"));
    lbAssigned = new QListWidget(choose);
    lbAssigned->setObjectName(QStringLiteral("lbAssigned"));
    for (QListWidget* l : {lbAvailable, lbAssigned})
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lists->addWidget(new QLabel(lib(3412, QStringLiteral("可选科目")), choose), 0, 0);
    lists->addWidget(new QLabel(lib(3413, QStringLiteral("已指定科目")), choose), 0, 2);
    lists->addWidget(lbAvailable, 1, 0);
    lists->addWidget(lbAssigned, 1, 2);
    auto* moves = new QVBoxLayout;
    const auto button = [&](QWidget* owner, const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, owner);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnAssign = button(choose, "btnAssign", QStringLiteral(">"));
    btnUnassign = button(choose, "btnUnassign", QStringLiteral("<"));
    btnAssignAll = button(choose, "btnAssignAll", QStringLiteral(">>"));
    btnUnassignAll = button(choose, "btnUnassignAll", QStringLiteral("<<"));
    for (QPushButton* b : {btnAssign, btnUnassign, btnAssignAll, btnUnassignAll})
        moves->addWidget(b);
    lists->addLayout(moves, 1, 1);
    grid->addWidget(choose, 0, 1);
    auto* note = new QGroupBox(lib(3411, QStringLiteral("说明")), pnlEntry);
    auto* noteLayout = new QVBoxLayout(note);
    noteLayout->addWidget(
        new QLabel(QStringLiteral("1、此处指定的现金及银行存款科目涉及到科目的收付转性质（如果有）；\n"
                                  "2、此处指定的银行存款科目涉及到是否核算结算方式；\n3、银行及现金科目只能是资产类科目；"),
                   note));
    grid->addWidget(note, 1, 1);
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->addStretch();
    btnSave = button(pnlBottom, "btnSave", QStringLiteral("保存单据"));
    btnCancel = button(pnlBottom, "btnCancel", QStringLiteral("取消"));
    bottom->addWidget(btnSave);
    bottom->addWidget(btnCancel);

    // idClicked is sent for clicks and not for setChecked(), so ticking the first button does not
    // fill the lists. The call at the end of the constructor does that.
    connect(rgTypes, &QButtonGroup::idClicked, this, [this](int id) {
        m_attributes.setCurrent(id);
        fillLists();
    });
    connect(btnAssign, &QPushButton::clicked, this, [this] {
        // The records are collected before fillLists() runs, because it clears the lists and the
        // selection with them. The other three arrows keep the same order.
        m_attributes.assign(recsOf(lbAvailable, true));
        fillLists();
    });
    connect(btnUnassign, &QPushButton::clicked, this, [this] {
        m_attributes.unassign(recsOf(lbAssigned, true));
        fillLists();
    });
    connect(btnAssignAll, &QPushButton::clicked, this, [this] {
        // With false the whole list is taken, whatever is selected.
        m_attributes.assign(recsOf(lbAvailable, false));
        fillLists();
    });
    connect(btnUnassignAll, &QPushButton::clicked, this, [this] {
        m_attributes.unassign(recsOf(lbAssigned, false));
        fillLists();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSave, &QPushButton::clicked, this, [this] {
        // Any answer but OK returns with the changes still in m_attributes and the window open, so
        // the user can go on editing.
        if (forms::ShowMsg(QStringLiteral("确定保存所做的修改吗？"), QStringLiteral("提示"), forms::TMsgKind::mkConfirmation,
                           forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
            != forms::mrOk)
            return;
        // save() answers with a text that is shown whatever the outcome. The window stays open
        // afterwards, and the lists are drawn again from m_attributes.
        const QString message = m_attributes.save();
        forms::ShowMsg(message, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        fillLists();
    });
    fillLists();
    resize(720, 480);
}

void TfrmSetAtype::fillLists()
{
    const auto fill = [](QListWidget* list, const QList<AttributeAccount>& accounts) {
        list->clear();
        for (const AttributeAccount& a : accounts) {
            // Given the list as its parent, the item adds itself and belongs to the list, so
            // clear() deletes it.
            auto* item = new QListWidgetItem(a.caption(), list);
            // The record number travels with the item, so recsOf() does not depend on the caption.
            item->setData(Qt::UserRole, a.rec);
            // Grey is only a colour: a used account can still be selected, and recsOf() returns it
            // like the others.
            if (a.used)
                item->setForeground(Qt::gray);
        }
    };
    fill(lbAvailable, m_attributes.available());
    fill(lbAssigned, m_attributes.assigned());
}

QList<int> TfrmSetAtype::recsOf(QListWidget* list, bool selectedOnly) const
{
    // Walking the rows gives the records in list order, not in the order they were clicked. With
    // nothing selected the result is empty, and assign() or unassign() is then called with no
    // records.
    QList<int> out;
    for (int i = 0; i < list->count(); ++i)
        if (!selectedOnly || list->item(i)->isSelected())
            out.append(list->item(i)->data(Qt::UserRole).toInt());
    return out;
}

void ShowAccountAttributes(client::TdmClient& dm, QWidget* parent)
{
    // The constructor loads the classes and fills the lists itself, so exec() can follow at once.
    TfrmSetAtype window(dm, parent);
    window.exec();
}

} // namespace ledra::accounts
