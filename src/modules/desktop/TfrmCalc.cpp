/*
 * Puts buttons and keys in front of a Calculator, which does the arithmetic. Each button runs one
 * action and then refresh, which copies the Calculator's display text and reports its last error.
 * Typed keys are turned into clicks on the button with the matching caption, so mouse and keyboard
 * share one path; Esc closes the window directly. ShowCalculator reads the result from the
 * Calculator after the window has closed.
 */
#include "modules/desktop/TfrmCalc.h"

#include "session/messages/Messages.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <functional>

namespace ledra::desktop {

TfrmCalc::TfrmCalc(double value, QWidget* parent)
    : QDialog(parent)
    , m_calc(value)
{
    setObjectName(QStringLiteral("frmCalc"));
    setWindowTitle(QStringLiteral("计算器"));
    auto* layout = new QVBoxLayout(this);
    m_display = new QLabel(this);
    m_display->setObjectName(QStringLiteral("stDisplay"));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFrameShape(QFrame::Panel);
    m_display->setFrameShadow(QFrame::Sunken);
    m_display->setMinimumHeight(28);
    layout->addWidget(m_display);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    auto add = [&](const QString& caption, int row, int column, std::function<void()> action, int span = 1) {
        auto* b = new QPushButton(caption, this);
        // Without focus on the buttons, key presses reach the form's keyPressEvent instead of the
        // button clicked last.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        grid->addWidget(b, row, column, 1, span);
        connect(b, &QPushButton::clicked, this, [this, action] {
            // For 选入 and 取消 the action has already closed the window when refresh runs; the form
            // still exists then, as ShowCalculator keeps it on the stack.
            action();
            refresh();
        });
        m_buttons.append(b);
        return b;
    };
    auto key = [this](int tag) { return [this, tag] { m_calc.press(tag); }; };
    add(
        QStringLiteral("退格"), 0, 0, [this] { m_calc.backspace(); }, 2);
    add(QStringLiteral("清除"), 0, 2, [this] { m_calc.clear(); });
    add(QStringLiteral("√"), 0, 3, key(Calculator::kSqrt));
    const int digits[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    const char16_t ops[3] = {u'/', u'*', u'-'};
    const int opTags[3] = {Calculator::kDivide, Calculator::kMultiply, Calculator::kSubtract};
    const char* fns[3] = {"%", "1/x", "+/-"};
    const int fnTags[3] = {Calculator::kPercent, Calculator::kReciprocal, Calculator::kSign};
    // r = 0 puts 7 8 9, then / and %, into grid row 1, as row 0 holds the editing buttons and √.
    // The tag of the digits 1 to 9 is the digit itself, while 0 has kZero.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            add(QString::number(digits[r][c]), r + 1, c, key(digits[r][c]));
        add(QString(QChar(ops[r])), r + 1, 3, key(opTags[r]));
        add(QString::fromLatin1(fns[r]), r + 1, 4, key(fnTags[r]));
    }
    add(QStringLiteral("0"), 4, 0, key(Calculator::kZero));
    add(QStringLiteral("."), 4, 1, key(Calculator::kPoint));
    add(QStringLiteral("="), 4, 2, [this] { m_calc.equals(); });
    add(QStringLiteral("+"), 4, 3, key(Calculator::kAdd));
    QPushButton* takeButton = add(
        QStringLiteral("选入"), 5, 0,
        [this] {
            // take comes before accept, because ShowCalculator reads the result once the window is
            // closed.
            m_calc.take();
            accept();
        },
        2);
    takeButton->setToolTip(QStringLiteral("Ctrl+Enter"));
    add(
        QStringLiteral("取消"), 5, 3, [this] { reject(); }, 2)
        ->setToolTip(QStringLiteral("Esc"));
    refresh();
}

QPushButton* TfrmCalc::button(const QString& caption) const
{
    for (QPushButton* b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

void TfrmCalc::refresh()
{
    m_display->setText(m_calc.display());
    if (!m_calc.lastError().isEmpty())
        forms::ShowMsg(m_calc.lastError(), QStringLiteral("错误"), forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
}

void TfrmCalc::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    auto click = [this](const QString& caption) {
        if (QPushButton* b = button(caption))
            b->click();
    };
    // The Ctrl test has to come before the plain Enter test further down, or Ctrl+Enter would
    // calculate instead of taking the value. A character counts only if the Calculator has a tag
    // for it; one with a tag but no button of that caption is dropped.
    if (enter && (event->modifiers() & Qt::ControlModifier))
        click(QStringLiteral("选入"));
    else if (key == Qt::Key_Escape)
        reject();
    else if (key == Qt::Key_Backspace)
        click(QStringLiteral("退格"));
    else if (key == Qt::Key_Delete)
        click(QStringLiteral("清除"));
    else if (enter || event->text() == u"=")
        click(QStringLiteral("="));
    else if (!event->text().isEmpty() && Calculator::tagOfCharacter(event->text().front()) != 0)
        click(event->text().left(1));
    else
        QDialog::keyPressEvent(event);
}

double ShowCalculator(double value, QWidget* parent)
{
    TfrmCalc form(value, parent);
    form.exec();
    return form.logic().result();
}

} // namespace ledra::desktop
