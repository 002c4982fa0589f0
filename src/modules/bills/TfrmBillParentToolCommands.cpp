// The window's 编辑 and 工具 commands: 复制 / 剪切 / 粘贴 on the text field
// being edited (a header field or a grid cell's editor), and 计算器, 日历
// and 帮助, the first two through the program's entry routines.
#include "modules/bills/TfrmBillParent.h"

#include "session/AreaContext.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <utility>

namespace ledra::bills {

void TfrmBillParent::buildEditAndToolCommands()
{
    auto menuButton = [this](const char* name, const QString& text) {
        auto* menu = new QMenu(this);
        auto* button = new QToolButton(ToolBar);
        button->setObjectName(QLatin1StringView(name));
        button->setText(text);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        ToolBar->insertWidget(acFirst, button);
        return menu;
    };
    auto action = [this](QMenu* menu, const char* name, const QString& text, auto slot) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1StringView(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* edit = menuButton("btnEdit", QStringLiteral("编辑"));
    // No shortcuts: the fields take Ctrl+C, Ctrl+X and Ctrl+V themselves.
    acCopy = action(edit, "acCopy", QStringLiteral("复制(&C)"), [this] { EditCommand(TextEdit::Copy); });
    acCut = action(edit, "acCut", QStringLiteral("剪切(&U)"), [this] { EditCommand(TextEdit::Cut); });
    acPaste = action(edit, "acPaste", QStringLiteral("粘贴(&P)"), [this] { EditCommand(TextEdit::Paste); });
    edit->addSeparator();
    edit->addAction(acDeleteRow);
    QMenu* tools = menuButton("btnTools", QStringLiteral("工具"));
    acCalculator = action(tools, "acCalculator", QStringLiteral("计算器"), [this] {
        completeEdits();
        client::runAreaRoutine(QStringLiteral("RunCalculator"), {}, QStringLiteral("计算器"));
    });
    acCalendar = action(tools, "acCalendar", QStringLiteral("日历"), [this] {
        completeEdits();
        client::runAreaRoutine(QStringLiteral("ShowCalendar"), {}, QStringLiteral("日历"));
    });
    acHelp = action(tools, "acHelp", QStringLiteral("帮助(&H)"), [this] { ShowFormHelp(); });

    // The text field the edit commands act on: the last one of this window
    // that had the focus (opening the menu takes the focus from it).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (auto* field = qobject_cast<QLineEdit*>(now); field && isAncestorOf(field))
            m_lastTextField = field;
    });
}

// The commands' button types: each takes its caption, accelerator letter and
// shortcut from the button-type table. 选单, 调用模板, 单据查找 and 消审 keep
// their own captions, and so do 终止执行, 估价冲回转采购 and 收款过程, whose
// tool buttons are of the custom kinds (自定义n) that hold no caption of
// their own.
void TfrmBillParent::applyButtonTypes()
{
    const std::pair<QAction*, int> types[] = {
        {acNew, 3},          {acModify, 4},        {acCancel, 16},      {acSave, 11},         {acSaveAs, 112},
        {acDelete, 5},       {acPrint, 2},         {acClose, 33},       {acRed, 92},          {acAuditing, 96},
        {acFirst, 99},       {acPrev, 100},        {acNext, 101},       {acLast, 102},        {acAccountDetail, 108},
        {acViewVoucher, 30}, {acPrinterSetup, 13}, {acPreview, 12},     {acTransferBill, 97}, {acSerialNo, 103},
        {acBlockNo, 135},    {acBType, 49},        {acEType, 51},       {acDType, 48},        {acKType, 50},
        {acPType, 47},       {acBillStat, 105},    {acCalculator, 110}, {acCalendar, 111},    {acHelp, 14},
        {acCopy, 23},        {acCut, 25},          {acPaste, 24},       {acDeleteRow, 129},
    };
    for (const auto& [action, kind] : types) {
        if (!action)
            continue;
        applyButtonType(action, kind);
        // A command of a menu answers its shortcut while the menu is closed.
        if (!action->shortcut().isEmpty() && action != acDeleteRow && !QWidget::actions().contains(action))
            addAction(action);
    }
}

bool TfrmBillParent::EditCommand(TextEdit which)
{
    QLineEdit* field = m_lastTextField.data();
    if (!field || !field->isVisible())
        return false;
    switch (which) {
    case TextEdit::Copy:
        field->copy();
        return true;
    case TextEdit::Cut:
    case TextEdit::Paste:
        if (field->isReadOnly() || !field->isEnabled())
            return false;
        which == TextEdit::Cut ? field->cut() : field->paste();
        // A header field takes the typed text as the user's edit.
        emit field->textEdited(field->text());
        return true;
    }
    return false;
}

} // namespace ledra::bills
