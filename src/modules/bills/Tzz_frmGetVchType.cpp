/*
 * Lets the user pick one bill type from a list in a modal dialog and hands back its number.
 * SelectVchType runs the dialog; btnOkClick, reached by the button or a double click, accepts it
 * only when ChosenType finds a selected row. An event filter on the four controls sends Up and
 * Down to the list whichever of them has the focus, so a type can be chosen without leaving the
 * button.
 */
#include "modules/bills/Tzz_frmGetVchType.h"

#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::bills {

// The same types for every category, in the order the list shows them. Each number must be above
// 0, because ChosenType uses 0 for no choice.
QList<int> pickableBillTypes(QChar)
{
    return {6, 9, 11, 14, 34, 45, 140, 141};
}

Tzz_frmGetVchType::Tzz_frmGetVchType(client::TdmClient& dm, QChar category, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("zz_frmGetVchType"));
    setWindowTitle(QStringLiteral("选择单据类型"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    cbVchCategory = new QComboBox(this);
    cbVchCategory->setObjectName(QStringLiteral("cbVchCategory"));
    cbVchCategory->setMaxVisibleItems(4);
    const std::pair<const char*, char> categories[] = {{"[所有单据]", 'A'},
                                                       {"[物流单据]", 'G'},
                                                       {"[其他单据]", 'O'},
                                                       {"[钱流单据]", 'M'},
                                                       {"[会计凭证]", 'V'}};
    for (const auto& [text, letter] : categories)
        cbVchCategory->addItem(QString::fromUtf8(text), QChar::fromLatin1(letter));
    // An unknown category letter is not found (-1) and falls back to the first entry, 'A'. The box
    // can be changed only when the caller passed 'A' itself; any other letter fixes it.
    const int index = cbVchCategory->findData(category);
    cbVchCategory->setCurrentIndex(index < 0 ? 0 : index);
    cbVchCategory->setEnabled(category == u'A');
    lbVchType = new QListWidget(this);
    lbVchType->setObjectName(QStringLiteral("lbVchType"));
    for (int type : pickableBillTypes(category)) {
        auto* item = new QListWidgetItem(dm.tables().billStyleName(type), lbVchType);
        // The row shows just the name, so the number travels with the item, where ChosenType reads
        // it.
        item->setData(Qt::UserRole, type);
        item->setSizeHint(QSize(0, 18));
    }
    left->addWidget(cbVchCategory);
    left->addWidget(lbVchType, 1);
    layout->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    btnOk = new QPushButton(QStringLiteral("确定(&O)"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    right->addWidget(btnOk);
    right->addWidget(btnCancel);
    right->addStretch();
    layout->addLayout(right);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(lbVchType, &QListWidget::itemDoubleClicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The window sees Up and Down before its controls.
    for (QWidget* w : {static_cast<QWidget*>(cbVchCategory), static_cast<QWidget*>(lbVchType), static_cast<QWidget*>(btnOk),
                       static_cast<QWidget*>(btnCancel)})
        w->installEventFilter(this);
}

// The type of the selected row, or 0. A row can be current without being selected, so both are
// tested.
int Tzz_frmGetVchType::ChosenType() const
{
    const QListWidgetItem* item = lbVchType->currentRow() >= 0 ? lbVchType->currentItem() : nullptr;
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

// False keeps the dialog open after the message, so the user can still choose.
bool Tzz_frmGetVchType::btnOkClick()
{
    if (ChosenType() == 0) {
        forms::ShowMsg(QStringLiteral("请选择一种单据类型！"), QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
        return false;
    }
    accept();
    return true;
}

bool Tzz_frmGetVchType::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The row is tested first because currentItem is null without a current row.
        const bool selected = lbVchType->currentRow() >= 0 && lbVchType->currentItem()->isSelected();
        if (key == Qt::Key_Up) {
            if (selected && lbVchType->currentRow() > 0)
                lbVchType->setCurrentRow(lbVchType->currentRow() - 1);
            // Swallowed even when the list cannot move, or the key would go on to the focused
            // control and could change the category or shift the focus.
            return true;
        }
        // Without a selection Down starts at the first row, while Up does nothing. With 8 types
        // the selection stops at row 7 and does not wrap round.
        if (key == Qt::Key_Down) {
            if (!selected)
                lbVchType->setCurrentRow(0);
            else if (lbVchType->currentRow() + 1 < lbVchType->count())
                lbVchType->setCurrentRow(lbVchType->currentRow() + 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool SelectVchType(client::TdmClient& dm, QChar category, int& billType, QWidget* parent)
{
    Tzz_frmGetVchType dialog(dm, category, parent ? parent : QApplication::activeWindow());
    // Cleared before the dialog runs, so after a cancel the caller finds 0 and not its earlier
    // value.
    billType = 0;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    billType = dialog.ChosenType();
    return billType > 0;
}

} // namespace ledra::bills
