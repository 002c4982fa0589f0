// Map of this file:
//   1. the small parts (line memo, cell shape)
//   2. construction and layout (controls, geometry, captions, label options)
//   3. look properties
//   4. showing the store (lines, totals, read-only states, scroll bar, remarks)
//   5. store accessors
//   6. the current cell and the in-place editor
//   7. moves and keys
//   8. amount rules ("=", space, one side, foreign amounts)
//   9. painting and mouse
#include "controls/voucher/NewAccountGrid2.h"
#include "controls/message/ControlMessage.h"

#include "controls/look/LookPictures.h"
#include "controls/look/VtqBtnEdit.h"
#include "controls/voucher/VtqVoucherEdit.h"

#include <QtCore/QScopedValueRollback>
#include <QtGui/QFocusEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

#include <algorithm>

namespace ledra::controls {

using voucher::AmountChange;
using voucher::VoucherLayout;
using voucher::VoucherStore;

// --- 1. the small parts ----------------------------------------------------------

// An abstract or account cell: read-only wrapped text in grey, which the
// in-place editor covers while it is current.
// Q_OBJECT in the small parts and the amount cells: the look setters find
// them by class among the grid's children.
class VoucherLineMemo : public QWidget {
    Q_OBJECT
public:
    VoucherLineMemo(QWidget* parent, int tag)
        : QWidget(parent)
        , m_tag(tag)
    {
        QFont memoFont(QStringLiteral("宋体"));
        memoFont.setPointSize(9);
        setFont(memoFont);
        setCursor(Qt::ArrowCursor);
        setFocusPolicy(Qt::StrongFocus);
        setEnabled(false);
    }
    int tag() const { return m_tag; }
    const QString& text() const { return m_text; }
    // Repaints just on a real change, because syncView hands every line its text again after each
    // change to the store.
    void setText(const QString& text)
    {
        if (text != m_text) {
            m_text = text;
            update();
        }
    }
    // A plain public field: whoever writes it must also call update(), as SetBKColor does.
    QColor background = Qt::white;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), background);
        // The system's grey text, not the style's disabled colour: a memo is
        // disabled while it only shows its text, and the disabled colour of
        // most styles is too light to read.
        p.setPen(QColor(109, 109, 109));
        p.drawText(rect().adjusted(1, 1, -1, -1), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_text);
    }

private:
    int m_tag;
    QString m_text;
};

// A cell background: brush the grid colour, pen the border colour.
class VoucherShape : public QWidget {
    Q_OBJECT
public:
    // Tags follow the memos, the line for an abstract back and the line plus 10 for an account
    // back; headers, amount columns and the total field get 0.
    VoucherShape(QWidget* parent, int tag)
        : QWidget(parent)
        , m_tag(tag)
    {
    }
    int tag() const { return m_tag; }
    QColor brush = Qt::white;
    QColor pen = Qt::black;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), brush);
        p.setPen(pen);
        // A one-pixel outline falls one pixel beyond the right and bottom of the rectangle it is
        // given. Without the shrink those two edges would lie outside the widget and be clipped.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    int m_tag;
};

// --- 2. construction and layout ----------------------------------------------------

TNewAccountGrid2::TNewAccountGrid2(QWidget* parent)
    : QWidget(parent)
    , ShowMessage(
          [this](const QString& text, const QString& caption) { showControlMessage(this, text, caption, ControlMessageIcon::Warning); })
    , m_totalText(QStringLiteral("合   计"))
    , m_subjectText(QStringLiteral("会  计  科  目"))
    , m_abstractText(QStringLiteral("摘   要"))
    , m_debitText(QStringLiteral("借方金额"))
    , m_lendText(QStringLiteral("贷方金额"))
    , m_labelBtypeCaption(QStringLiteral("客  户"))
{
    QFont captionFont(QStringLiteral("宋体"));
    captionFont.setPixelSize(16);
    setFont(captionFont);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, m_bkColor);
    setPalette(pal);
    // The order matters: createControls makes the widgets the later calls dereference, applyLayout
    // fills m_layout, which applyLabelOptions reads, and syncView then shows the store in the
    // placed cells.
    createControls();
    applyLayout();
    applyLabelOptions();
    syncView();
}

// The child widgets are deleted by the QWidget base destructor, after m_store and the other
// members are gone. An exit raised then would run leaveEditor on members that no longer exist.
TNewAccountGrid2::~TNewAccountGrid2()
{
    // The editor's exit must not reach a half-destroyed grid.
    m_editor->OnExit = nullptr;
}

// The callbacks set here capture the screen line v, not a store row. The row is worked out when
// the event comes, so scrolling needs no rewiring.
void TNewAccountGrid2::createControls()
{
    // Backgrounds first: they lie under the cells.
    for (int v = 1; v <= kLines; ++v) {
        m_abstractBacks[std::size_t(v - 1)] = new VoucherShape(this, v);
        m_subjectBacks[std::size_t(v - 1)] = new VoucherShape(this, v + 10);
    }
    m_debitBack = new VoucherShape(this, 0);
    m_lendBack = new VoucherShape(this, 0);
    m_abstractHead = new VoucherShape(this, 0);
    m_subjectHead = new VoucherShape(this, 0);
    m_currencyHead = new VoucherShape(this, 0);
    m_totalLeft = new VoucherShape(this, 0);
    // A shape has no click handling of its own; the filter lets eventFilter report a press on it
    // with its row and column.
    for (VoucherShape* s : m_abstractBacks)
        s->installEventFilter(this);
    for (VoucherShape* s : m_subjectBacks)
        s->installEventFilter(this);
    m_debitBack->installEventFilter(this);
    m_lendBack->installEventFilter(this);

    m_scrollPanel = new QWidget(this);
    m_scrollPanel->setAutoFillBackground(true);
    m_scroll = new QScrollBar(Qt::Vertical, m_scrollPanel);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setRange(1, 1);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(4);
    // The flag tells the user's scrolling from syncScroll setting the bar. Without it each refresh
    // would come back as a move of the current row.
    QObject::connect(m_scroll, &QScrollBar::valueChanged, this, [this](int position) {
        if (!m_syncingScroll)
            onScroll(position);
    });

    for (int v = 1; v <= kLines; ++v) {
        const std::size_t i = std::size_t(v - 1);
        auto* out = new TOutMoneyEdit(this);
        out->hide();
        // Called with the new value before the cell keeps it; the handler refuses it by setting
        // canChange to false.
        out->OnChange = [this, v](QObject*, double value, bool& canChange) { outMoneyChanging(v, value, canChange); };
        out->OnClick = [this, v](TOutMoneyEdit*) { selectOutCell(v); };
        // The filter sits on the inner amount cell, since that is the widget that takes the focus
        // and so makes column 5 current.
        out->AmountCell()->installEventFilter(this);
        out->OnCtrlKeyDown = [this, v](TVtqVoucherEdit* cell, VoucherChildKey& key) {
            if (key.key == Qt::Key_Tab || key.key == Qt::Key_Backtab)
                return; // the focus chain's
            amountKey(cell, v, 5, key.key, key.handled);
        };
        out->OnOutRateClick = [this, v](TOutMoneyEdit*) {
            if (OnOutRateClick)
                OnOutRateClick(this, m_store.topRow() + v - 1);
        };
        out->OnMouseDown = [this, v](TOutMoneyEdit*, Qt::MouseButton button) {
            if (OnMouseDownEventSelf)
                OnMouseDownEventSelf(this, button, m_store.topRow() + v - 1, 5);
        };
        m_outCells[i] = out;

        m_abstractMemos[i] = new VoucherLineMemo(this, v);
        m_subjectMemos[i] = new VoucherLineMemo(this, v + 10);
        // Clicks and focus on a memo are seen in eventFilter, which leads to selectMemo and the
        // in-place editor.
        m_abstractMemos[i]->installEventFilter(this);
        m_subjectMemos[i]->installEventFilter(this);

        // Columns are numbered throughout as 1 abstract, 2 account, 3 debit, 4 lend and 5 foreign
        // amount. Here 3 and 4 choose the array the new cell goes into and travel with its
        // callbacks.
        for (int kind : {3, 4}) {
            auto* cell = new TVtqVoucherEdit(this);
            cell->setEnabled(false);
            cell->OnChange = [this, cell, v, kind](QObject*, double value, bool& canChange) {
                amountChanging(cell, v, kind, value, canChange);
            };
            cell->OnControlKeyDown = [this, v, kind](TVtqVoucherEdit* sender, VoucherChildKey& key) {
                amountKey(sender, v, kind, key.key, key.handled);
            };
            // The space key moves the amount to the other side and "=" balances the voucher on
            // this side; both act on the cell's own line and column, not on the store's current
            // cell.
            cell->OnSpaceKey = [this, v, kind](TVtqVoucherEdit*) { swap(v, kind); };
            cell->OnEqualKey = [this, v, kind](TVtqVoucherEdit*) { balance(v, kind); };
            cell->OnClick = [this, v, kind](TVtqVoucherEdit*) { selectAmount(v, kind); };
            // The cell is selected before the owner is told, so the row and column reported are
            // normally those pressed. If the current cell may not be left, the store stays put and
            // the owner gets that cell instead.
            cell->OnMouseDownSelf = [this, v, kind](TVtqVoucherEdit*, Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
                selectAmount(v, kind);
                if (OnMouseDownEventSelf)
                    OnMouseDownEventSelf(this, button, m_store.row(), m_store.col());
            };
            cell->installEventFilter(this);
            (kind == 3 ? m_debit : m_lend)[i] = cell;
        }
    }

    // The totals are for display: they are disabled, have no change handler, and draw a zero
    // rather than staying blank.
    for (TVtqVoucherEdit** total : {&m_debitTotal, &m_lendTotal}) {
        *total = new TVtqVoucherEdit(this);
        (*total)->setEnabled(false);
        (*total)->SetNeedDrawZero(true);
    }
    m_debitRuler = new TVtqVCHHeader(this);
    m_lendRuler = new TVtqVCHHeader(this);
    m_debitRuler->SetColor(palette().color(QPalette::Base));
    m_lendRuler->SetColor(palette().color(QPalette::Base));

    auto caption = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        // The captions lie on the header shapes, so their own background must let the shape's
        // colour and border through.
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->adjustSize();
        return label;
    };
    m_debitCaption = caption(m_debitText);
    m_lendCaption = caption(m_lendText);
    m_currencyCaption = caption(QStringLiteral("外   币"));
    m_abstractCaption = caption(m_abstractText);
    m_subjectCaption = caption(m_subjectText);
    m_totalCaption = caption(m_totalText);

    QFont remarkFont = font();
    remarkFont.setPointSize(10);
    for (int r = 0; r < RemarkCount; ++r) {
        auto* label = new QLabel(QStringLiteral(" "), this);
        label->setFont(remarkFont);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        m_remarks[std::size_t(r)] = label;
        // Remark labels are placed once, here. applyLayout does not move them, and refreshRemarks
        // changes just their text and size.
        label->move(VoucherLayout::remarkLabel(VoucherLayout::Remark(r)));
    }

    m_editor = new TVtqBtnEdit(this);
    m_editor->SetBKColor(Qt::white);
    QFont editorFont(QStringLiteral("宋体"));
    editorFont.setPointSize(9);
    m_editor->InnerEdit()->setFont(editorFont);
    m_editor->SetBottomLineColor(Qt::black);
    m_editor->SetGlyph(pickArrowGlyph());
    m_editor->hide();
    m_editor->OnButtonClick = [this](TVtqBtnEdit* sender) {
        if (OnButtonClick)
            OnButtonClick(sender);
    };
    // Losing the focus closes the editor. Code that closes it on purpose calls leaveEditor itself,
    // so one closing can reach that method twice.
    m_editor->OnExit = [this](TVtqBtnEdit*) { leaveEditor(); };
    m_editor->OnCtrlKeyDown = [this](TVtqBtnEdit::ChildKey& key) {
        if (key.key == Qt::Key_Tab) {
            key.handled = true;
            // With an owner, Tab leaves the abstract or the account as Enter
            // does: what was typed is taken (a typed account code looked up)
            // before the next cell; leaving alone would drop a typed account.
            if (OnEnterKeyDown && (m_store.col() == 1 || m_store.col() == 2))
                OnEnterKeyDown(m_editor->InnerEdit());
            else
                moveNext();
        }
    };
    m_editor->OnEditKeyDown = [this](QKeyEvent* event, bool& consumed) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter goes to the owner if there is one, who then decides about the move; otherwise
            // the grid steps to the next cell. Up and Down change the line and do not go to the
            // owner first.
            consumed = true;
            if (OnEnterKeyDown)
                OnEnterKeyDown(m_editor->InnerEdit());
            else
                moveNext();
            break;
        case Qt::Key_Up:
            consumed = true;
            moveUp();
            break;
        case Qt::Key_Down:
            consumed = true;
            moveDown();
            break;
        default:
            break;
        }
    };
}

void TNewAccountGrid2::applyLayout()
{
    // Every rectangle comes from this one computation, which depends on the foreign-currency
    // column, the format and the style's scroll bar width. A change of any of them needs a full
    // pass here.
    m_layout = VoucherLayout::compute(m_outMoney, m_newFormat, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    const VoucherLayout& l = m_layout;
    const int W = l.totalWidth, H = l.totalHeight;
    // Painting is held back until the end, so that no half-moved state shows on screen.
    setUpdatesEnabled(false);
    m_currencyCaption->setVisible(m_outMoney);
    m_currencyCaption->setText(l.currencyCaption);
    m_currencyCaption->adjustSize();
    // The maximum is set first because resize is clamped to it; a grid that grows would otherwise
    // stay at its old size.
    setMaximumSize(W, H);
    resize(W, H);
    m_scrollPanel->setGeometry(l.scrollPanel);
    m_scroll->setGeometry(m_scrollPanel->rect());
    for (int v = 1; v <= kLines; ++v) {
        const std::size_t i = std::size_t(v - 1);
        m_abstractBacks[i]->setGeometry(l.abstractBackground(v));
        m_subjectBacks[i]->setGeometry(l.subjectBackground(v));
        m_abstractMemos[i]->setGeometry(l.abstractMemo(v));
        m_subjectMemos[i]->setGeometry(l.subjectMemo(v));
        m_debit[i]->setGeometry(l.debitCell(v));
        m_lend[i]->setGeometry(l.lendCell(v));
        m_outCells[i]->setGeometry(l.currencyCell(v));
        m_outCells[i]->setVisible(m_outMoney);
        // Each lower() sends a widget to the very bottom, so what is lowered later ends up further
        // down. The foreign cells go first and the shapes after them, which leaves the shapes
        // beneath.
        m_outCells[i]->lower();
    }
    m_debitBack->setGeometry(l.debitColumn);
    m_lendBack->setGeometry(l.lendColumn);
    m_abstractHead->setGeometry(l.abstractHeader);
    m_subjectHead->setGeometry(l.subjectHeader);
    m_currencyHead->setGeometry(l.currencyHeader);
    m_currencyHead->setVisible(m_outMoney);
    m_totalLeft->setGeometry(l.totalLeft);
    m_debitRuler->setGeometry(l.debitRuler);
    m_lendRuler->setGeometry(l.lendRuler);
    m_debitTotal->setGeometry(l.debitTotal);
    m_lendTotal->setGeometry(l.lendTotal);
    // The backgrounds stay under everything else.
    for (VoucherShape* s : {m_totalLeft, m_currencyHead, m_subjectHead, m_abstractHead, m_lendBack, m_debitBack})
        s->lower();
    for (int v = kLines; v >= 1; --v) {
        m_subjectBacks[std::size_t(v - 1)]->lower();
        m_abstractBacks[std::size_t(v - 1)]->lower();
    }
    // centreCaptions raises the captions, so the editor is raised after it to stay on top of them.
    centreCaptions();
    // This is just the editor's default place. While it is open it belongs over its memo, so
    // SetOutMoney calls showEditor again after a layout pass.
    m_editor->setGeometry(l.editor);
    m_editor->raise();
    setUpdatesEnabled(true);
}

void TNewAccountGrid2::centreCaptions()
{
    const VoucherLayout& l = m_layout;
    // The new format has a fixed short caption. m_totalText keeps the configured one, which
    // returns with the old format.
    m_totalCaption->setText(m_newFormat ? QStringLiteral("合计") : m_totalText);
    for (QLabel* label : {m_debitCaption, m_lendCaption, m_currencyCaption, m_abstractCaption, m_subjectCaption, m_totalCaption}) {
        label->setFont(font());
        // Sizes are measured after the font is set and before anything is moved, because the
        // layout computes the positions from these sizes.
        label->adjustSize();
        label->raise();
    }
    // The abstract caption's size is also an input for placing the account, currency and total
    // captions, so a new abstract text can move those as well.
    const QSize abstractSize = m_abstractCaption->size();
    m_abstractCaption->move(l.abstractCaption(abstractSize));
    m_subjectCaption->move(l.subjectCaption(m_subjectCaption->size(), abstractSize));
    m_currencyCaption->move(l.currencyCaptionAt(m_currencyCaption->size(), abstractSize));
    m_debitCaption->move(l.debitCaption(m_debitCaption->size()));
    m_lendCaption->move(l.lendCaption(m_lendCaption->size(), m_debitCaption->size()));
    m_totalCaption->move(l.totalCaption(m_totalCaption->size(), abstractSize));
}

void TNewAccountGrid2::applyLabelOptions()
{
    // Reads m_layout, so applyLayout must have run before. The height depends on the format, and
    // the maximum is again set ahead of the resize.
    const int H = m_layout.heightFor(m_newFormat);
    setMaximumSize(m_layout.totalWidth, H);
    resize(m_layout.totalWidth, H);
    // Quantity and price appear together, as do ticket number and date. paintEvent tests the same
    // two flags for the captions beside them, so the pairs must stay in step.
    m_remarks[Quantity]->setVisible(m_needQty);
    m_remarks[Price]->setVisible(m_needQty);
    m_remarks[TicketNo]->setVisible(m_needTicket);
    m_remarks[TicketDate]->setVisible(m_needTicket);
    for (QLabel* label : m_remarks) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, m_labelColor);
        label->setPalette(pal);
        label->raise();
    }
}

// --- 3. look properties ------------------------------------------------------------

void TNewAccountGrid2::SetBorderColor(const QColor& colour)
{
    if (colour == m_borderColor)
        return;
    m_borderColor = colour;
    // findChildren searches the whole tree below the grid, so cells nested inside other child
    // widgets are reached too. The rulers are of another class and are set by name.
    for (VoucherShape* s : findChildren<VoucherShape*>()) {
        s->pen = colour;
        s->update();
    }
    for (TVtqVoucherEdit* cell : findChildren<TVtqVoucherEdit*>())
        cell->SetBorderColor(colour);
    m_debitRuler->SetBorderColor(colour);
    m_lendRuler->SetBorderColor(colour);
}

void TNewAccountGrid2::SetBKColor(const QColor& colour)
{
    if (colour == m_bkColor)
        return;
    m_bkColor = colour;
    QPalette pal = palette();
    // The grid's own surface is filled from the palette, whereas the shapes and memos paint from
    // their own fields and need an update() each.
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    for (VoucherShape* s : findChildren<VoucherShape*>()) {
        s->brush = colour;
        s->update();
    }
    for (VoucherLineMemo* memo : findChildren<VoucherLineMemo*>()) {
        memo->background = colour;
        memo->update();
    }
    for (TVtqVoucherEdit* cell : findChildren<TVtqVoucherEdit*>())
        cell->SetColor(colour);
    m_debitRuler->SetColor(colour);
    m_lendRuler->SetColor(colour);
}

QColor TNewAccountGrid2::SpliterColor() const
{
    // The grid keeps no copy of this colour. The setter gives all amount cells the same one, so
    // the first debit cell can answer for them; the next two getters work alike.
    return m_debit[0]->SpliterColor();
}
QColor TNewAccountGrid2::KiloBitColor() const
{
    return m_debit[0]->KiloBitColor();
}
QColor TNewAccountGrid2::DecimalColor() const
{
    return m_debit[0]->DecimalColor();
}

void TNewAccountGrid2::SetSpliterColor(const QColor& colour)
{
    for (TVtqVoucherEdit* cell : findChildren<TVtqVoucherEdit*>())
        cell->SetSpliterColor(colour);
    m_debitRuler->SetSpliterColor(colour);
    m_lendRuler->SetSpliterColor(colour);
}

void TNewAccountGrid2::SetKiloBitColor(const QColor& colour)
{
    for (TVtqVoucherEdit* cell : findChildren<TVtqVoucherEdit*>())
        cell->SetKiloBitColor(colour);
    m_debitRuler->SetKiloBitColor(colour);
    m_lendRuler->SetKiloBitColor(colour);
}

void TNewAccountGrid2::SetDecimalColor(const QColor& colour)
{
    for (TVtqVoucherEdit* cell : findChildren<TVtqVoucherEdit*>())
        cell->SetDecimalColor(colour);
    m_debitRuler->SetDecimalColor(colour);
    m_lendRuler->SetDecimalColor(colour);
}

void TNewAccountGrid2::SetCaptionFont(const QFont& captionFont)
{
    // The labels do not take the font from here directly: centreCaptions copies font() to them and
    // measures them anew, so it has to follow.
    setFont(captionFont);
    centreCaptions();
}

void TNewAccountGrid2::SetDefaultRowHeight(int height)
{
    if (height <= 0 || height == m_layout.rowHeight)
        return;
    m_defaultRowHeight = height;
    applyLayout();
}

void TNewAccountGrid2::SetAbstractWidth(int width)
{
    if (width != m_abstractWidth) {
        m_abstractWidth = width;
        applyLayout();
    }
}

void TNewAccountGrid2::SetSubjectWidth(int width)
{
    if (width != m_subjectWidth) {
        m_subjectWidth = width;
        applyLayout();
    }
}

void TNewAccountGrid2::SetMoneyWidth(int width)
{
    if (width != m_moneyWidth) {
        m_moneyWidth = width;
        applyLayout();
    }
}

// The stored text is passed by reference and updated in place. For the total caption in the new
// format centreCaptions puts the fixed text back at once, so the new one is seen only after a
// return to the old format.
void TNewAccountGrid2::changeCaption(QString& stored, QLabel* label, const QString& text)
{
    if (text == stored)
        return;
    stored = text;
    label->setText(text);
    centreCaptions();
}

void TNewAccountGrid2::SetTotalText(const QString& text)
{
    changeCaption(m_totalText, m_totalCaption, text);
}

void TNewAccountGrid2::SetSubjectText(const QString& text)
{
    changeCaption(m_subjectText, m_subjectCaption, text);
}

void TNewAccountGrid2::SetAbstractText(const QString& text)
{
    changeCaption(m_abstractText, m_abstractCaption, text);
}

void TNewAccountGrid2::SetDebitText(const QString& text)
{
    changeCaption(m_debitText, m_debitCaption, text);
}

void TNewAccountGrid2::SetLendText(const QString& text)
{
    changeCaption(m_lendText, m_lendCaption, text);
}

void TNewAccountGrid2::SetLabelBtypeCaption(const QString& caption)
{
    // This caption is painted by paintEvent and is not a label, hence just a repaint. The next
    // refreshRemarks replaces it with the partner caption from the store.
    m_labelBtypeCaption = caption;
    update();
}

void TNewAccountGrid2::SetLabelColor(const QColor& colour)
{
    m_labelColor = colour;
    applyLabelOptions();
}

void TNewAccountGrid2::SetNewFormat(bool value)
{
    m_newFormat = value;
    // The layout comes first because applyLabelOptions takes the width and height from it; the
    // final repaint draws or drops the remark strip.
    applyLayout();
    applyLabelOptions();
    update();
}

void TNewAccountGrid2::SetNeedQty(bool value)
{
    m_needQty = value;
    applyLabelOptions();
    update();
}

void TNewAccountGrid2::SetNeedTicket(bool value)
{
    m_needTicket = value;
    applyLabelOptions();
    update();
}

void TNewAccountGrid2::SetOutMoney(bool value)
{
    m_outMoney = value;
    // The currency column changes widths and positions, so the cells are placed and refilled
    // first, and an open editor is then put back over its memo.
    applyLayout();
    syncView();
    if (m_editorShown)
        showEditor(m_store.currentLine(), m_store.col());
}

// --- 4. showing the store ------------------------------------------------------------

void TNewAccountGrid2::showLine(int v)
{
    const std::size_t i = std::size_t(v - 1);
    // Rows count from 1, and rowOfLine gives 0 for a screen line that has no row. Such a line is
    // disabled and emptied.
    const int row = m_store.rowOfLine(v);
    const bool shows = row != 0;
    m_abstractMemos[i]->setEnabled(shows);
    m_subjectMemos[i]->setEnabled(shows);
    m_debit[i]->setEnabled(shows);
    m_lend[i]->setEnabled(shows);
    m_outCells[i]->setEnabled(shows);
    m_abstractMemos[i]->setText(shows ? m_store.cellsAbstract(row) : QString());
    m_subjectMemos[i]->setText(shows ? m_store.subjectDisplay(row) : QString());
    // Only the line under an open editor is passed on, and only if it has a row, since
    // followStoreInEditor reads the store with that row.
    if (m_editorShown && m_coveredLine == v && shows)
        followStoreInEditor(row);
    m_debit[i]->SetCaption(shows ? m_store.cells(voucher::kColDebit, row) : QString());
    m_lend[i]->SetCaption(shows ? m_store.cells(voucher::kColLend, row) : QString());
    TOutMoneyEdit* out = m_outCells[i];
    // The currency, rate and amount below belong to a row, so a line without one is cleared and
    // left here.
    if (!shows) {
        out->Clear();
        return;
    }
    const QString kind = m_store.GetOutKind(row);
    out->SetOutKind(kind);
    // A foreign amount can be entered only once the row has a currency. selectOutCell asks for the
    // same state, so such a cell cannot become current either.
    out->SetAmountEnabled(!kind.isEmpty());
    out->SetOutRate(m_store.GetOutRate(row));
    out->SetCaption(m_store.cells(voucher::kColOutMoney, row));
}

void TNewAccountGrid2::syncView()
{
    // Noted before the lines are refreshed, as disabling the focused cell makes Qt pass the focus
    // on and the old holder would be lost.
    QWidget* const focused = QApplication::focusWidget();
    // While this is false, amountChanging and outMoneyChanging return at once. Otherwise showing a
    // stored amount would be taken for typing and written back to the store.
    m_ready = false;
    {
        // Disabling the focused cell of a line that no longer shows a row
        // hands the focus on, which is not the user choosing a cell.
        const QScopedValueRollback selecting(m_selecting, true);
        const QScopedValueRollback hiding(m_hidingEditor, true);
        for (int v = 1; v <= kLines; ++v)
            showLine(v);
    }
    m_ready = true;
    showTotals();
    syncScroll();
    updateReadOnlyState();
    // If the focus was on one of the grid's cells and that cell has just been disabled, the focus
    // returns to the current cell rather than staying wherever Qt sent it.
    if (focused && focused != QApplication::focusWidget() && isAncestorOf(focused) && !focused->isEnabled())
        showCurrentCell();
}

void TNewAccountGrid2::showTotals()
{
    m_debitTotal->SetValue(m_store.shownDebitTotal().toDouble());
    m_lendTotal->SetValue(m_store.shownLendTotal().toDouble());
}

void TNewAccountGrid2::syncScroll()
{
    // Both calls can emit valueChanged, setRange too when it has to clamp the old value. The flag
    // keeps onScroll from taking either for a scroll by the user.
    m_syncingScroll = true;
    m_scroll->setRange(1, m_store.scrollMaximum());
    m_scroll->setValue(m_store.scrollPosition());
    m_syncingScroll = false;
}

void TNewAccountGrid2::updateReadOnlyState()
{
    // The editor and its button follow the state of the store's current cell, so this must run
    // again whenever that cell changes, not just when a read-only flag does.
    const bool editorReadOnly = m_store.editorReadOnly();
    m_editor->SetReadOnly(editorReadOnly);
    m_editor->SetButtonEnabled(!editorReadOnly);
    m_debitTotal->SetReadOnly(m_store.readOnly());
    m_lendTotal->SetReadOnly(m_store.readOnly());
    for (int v = 1; v <= kLines; ++v) {
        const int row = m_store.rowOfLine(v);
        // A line with a row has its own answer, which lets single rows be locked; a line without
        // one follows the grid's general flag.
        const bool locked = row == 0 ? m_store.readOnly() : m_store.amountsReadOnly(row);
        m_debit[std::size_t(v - 1)]->SetReadOnly(locked);
        m_lend[std::size_t(v - 1)]->SetReadOnly(locked);
        m_outCells[std::size_t(v - 1)]->SetReadonly(locked);
    }
}

void TNewAccountGrid2::refreshRemarks()
{
    const voucher::VoucherRemarks r = m_store.remarks();
    // The texts are matched to the labels by position, so this order must be the order of the
    // Remark values used as indexes. A new remark needs a place in both.
    const QString texts[RemarkCount] = {r.item,     r.department, r.person,   r.partner,   r.salesman,
                                        r.quantity, r.price,      r.ticketNo, r.ticketDate};
    for (int i = 0; i < RemarkCount; ++i) {
        m_remarks[std::size_t(i)]->setText(texts[i]);
        // The label is the clickable area, so it is resized to fit the new text.
        m_remarks[std::size_t(i)]->adjustSize();
    }
    m_labelBtypeCaption = r.partnerCaption;
    update();
}

// --- 5. store accessors ----------------------------------------------------------------

void TNewAccountGrid2::SetAutoCalcTotal(bool value)
{
    if (value == m_store.autoCalcTotal())
        return;
    m_store.setAutoCalcTotal(value);
    showTotals();
}

void TNewAccountGrid2::prcCalcTotal()
{
    m_store.prcCalcTotal();
    showTotals();
}

void TNewAccountGrid2::SetRowCount(int count)
{
    const int oldRow = m_store.row();
    m_store.setRowCount(count);
    syncView();
    // Changing the number of rows can move the current row. Then the editor must go to the new
    // row, or be closed if the current column has no editor.
    if (m_store.row() != oldRow) {
        refreshRemarks();
        if (m_store.col() == 1 || m_store.col() == 2)
            showEditor(m_store.currentLine(), m_store.col());
        else
            leaveEditor();
    }
}

void TNewAccountGrid2::SetTopRow(int row)
{
    const int before = m_store.topRow();
    m_store.setTopRow(row);
    // The store decides whether and how far the top row moves, so the result is compared, not the
    // argument.
    if (m_store.topRow() != before)
        syncView();
}

void TNewAccountGrid2::SetCells_Abstract(int row, const QString& text)
{
    m_store.setCellsAbstract(row, text);
    syncView();
}

void TNewAccountGrid2::SetCells_Subject(int row, const QString& text)
{
    m_store.setCellsSubject(row, text);
    syncView();
}

void TNewAccountGrid2::SetCells_SubjectCode(int row, const QString& text)
{
    m_store.setCellsSubjectCode(row, text);
    syncView();
}

void TNewAccountGrid2::SetCells_Dept(int row, const QString& text)
{
    m_store.setCellsDept(row, text);
    syncView();
}

bool TNewAccountGrid2::SetCells_Debit(int row, double value)
{
    const bool taken = m_store.setCellsDebit(row, value);
    // The cells are refreshed whether the store took the value or not, so that they show what it
    // really holds; the caller learns the outcome from the return value.
    syncView();
    return taken;
}

bool TNewAccountGrid2::SetCells_Lend(int row, double value)
{
    const bool taken = m_store.setCellsLend(row, value);
    syncView();
    return taken;
}

void TNewAccountGrid2::prcInsertRow(int row)
{
    m_store.prcInsertRow(row);
    if (m_store.row() == row && (m_store.col() == 1 || m_store.col() == 2)) {
        // The editor now stands on the new, empty line and follows what the
        // owner writes into it.
        m_editorGivenText.clear();
        // The given text and the shown text must be equal. followStoreInEditor would take a
        // difference for typing and stop following the store.
        m_editor->SetText(QString());
    }
    syncView();
    refreshRemarks();
}

void TNewAccountGrid2::prcDeleteRow(int row)
{
    m_store.prcDeleteRow(row);
    // The memos are refilled first, because showEditor takes the abstract for the editor from the
    // memo's text and would otherwise pick up the deleted row.
    syncView();
    showCurrentCell();
    refreshRemarks();
}

void TNewAccountGrid2::SetRowEditable(int row, bool editable)
{
    m_store.SetRowEditable(row, editable);
    syncView();
}

void TNewAccountGrid2::SetQty(int row, double value)
{
    // Quantity, price and the other details in this group appear in the remarks and not in the
    // line cells, so refreshRemarks is enough and the lines need no syncView.
    m_store.SetQty(row, value);
    refreshRemarks();
}
void TNewAccountGrid2::SetPrice(int row, double value)
{
    m_store.SetPrice(row, value);
    refreshRemarks();
}
void TNewAccountGrid2::SetTicketNo(int row, const QString& text)
{
    m_store.SetTicketNo(row, text);
    refreshRemarks();
}
void TNewAccountGrid2::SetTicketDate(int row, const QString& text)
{
    m_store.SetTicketDate(row, text);
    refreshRemarks();
}
void TNewAccountGrid2::SetItem(int row, const QString& text)
{
    m_store.SetItem(row, text);
    refreshRemarks();
}
void TNewAccountGrid2::SetUnit(int row, const QString& text)
{
    m_store.SetUnit(row, text);
    refreshRemarks();
}
void TNewAccountGrid2::SetPerson(int row, const QString& text)
{
    m_store.SetPerson(row, text);
    refreshRemarks();
}
void TNewAccountGrid2::SetClient(int row, const QString& text)
{
    m_store.SetClient(row, text);
    refreshRemarks();
}
void TNewAccountGrid2::SetYeWu(int row, const QString& text)
{
    m_store.SetYeWu(row, text);
    refreshRemarks();
}
void TNewAccountGrid2::SetDepartment(int row, const QString& text)
{
    m_store.SetDepartment(row, text);
    refreshRemarks();
}

void TNewAccountGrid2::SetRowBtypeCaption(int row, const QString& text)
{
    m_store.SetRowBtypeCaption(row, text);
    refreshRemarks();
}

void TNewAccountGrid2::SetOutKind(int row, const QString& kind)
{
    m_store.SetOutKind(row, kind);
    // The currency decides whether the foreign amount can be entered, so the lines are synced and
    // not just the remarks.
    syncView();
}

void TNewAccountGrid2::SetOutRate(int row, double rate)
{
    m_store.SetOutRate(row, rate);
    syncView();
}

bool TNewAccountGrid2::SetOutMoneyValue(int row, double value)
{
    const bool taken = m_store.SetOutMoneyValue(row, value);
    syncView();
    return taken;
}

void TNewAccountGrid2::SetReadOnly(bool value)
{
    m_store.setReadOnly(value);
    updateReadOnlyState();
}

void TNewAccountGrid2::SetReadOnlySummary(bool value)
{
    m_store.setReadOnlySummary(value);
    updateReadOnlyState();
}

void TNewAccountGrid2::SetAbstractMaxLength(int length)
{
    m_abstractMaxLength = length;
    // Applied at once only while the abstract is being edited. In other cases showEditor sets the
    // limit when it next opens on an abstract; accounts get 0 there.
    if (m_editorShown && m_store.col() == 1)
        m_editor->SetMaxLength(length);
}

QString TNewAccountGrid2::EditText() const
{
    return m_editor->Text();
}

void TNewAccountGrid2::SetEditText(const QString& text)
{
    m_editor->SetText(text);
}

QWidget* TNewAccountGrid2::abstractMemo(int line) const
{
    // Lines count from 1 and are not checked, so the caller must pass 1 to kLines. The same holds
    // for subjectMemo and memoText.
    return m_abstractMemos[std::size_t(line - 1)];
}

QWidget* TNewAccountGrid2::subjectMemo(int line) const
{
    return m_subjectMemos[std::size_t(line - 1)];
}

QString TNewAccountGrid2::memoText(int line, int kind) const
{
    return (kind == 1 ? m_abstractMemos : m_subjectMemos)[std::size_t(line - 1)]->text();
}

QWidget* TNewAccountGrid2::debitColumn() const
{
    return m_debitBack;
}

QWidget* TNewAccountGrid2::lendColumn() const
{
    return m_lendBack;
}

// --- 6. the current cell and the in-place editor ----------------------------------------

void TNewAccountGrid2::showEditor(int line, int kind)
{
    // A kind other than 1 or 2 has no memo to cover, so asking for an amount column just closes
    // the editor.
    if (line < 1 || line > kLines || (kind != 1 && kind != 2)) {
        leaveEditor();
        return;
    }
    // The covered line stays recorded after the editor closes, so the memo covered last is shown
    // again before another one is hidden.
    if (m_coveredLine != 0)
        (m_coveredKind == 1 ? m_abstractMemos : m_subjectMemos)[std::size_t(m_coveredLine - 1)]->show();
    m_coveredLine = line;
    m_coveredKind = kind;
    VoucherLineMemo* memo = (kind == 1 ? m_abstractMemos : m_subjectMemos)[std::size_t(line - 1)];
    {
        // Hiding the focused memo hands the focus on to the next cell, which
        // must not take that for the user selecting it.
        const QScopedValueRollback selecting(m_selecting, true);
        const QScopedValueRollback hiding(m_hidingEditor, true);
        memo->hide();
    }
    m_editor->setGeometry(memo->x(), memo->y(), memo->width(), m_layout.editor.height());
    const int row = m_store.rowOfLine(line);
    // An abstract is edited as it is shown. An account shows its display text but is edited as its
    // code, so the editor's text differs from the memo it covers.
    m_editorGivenText = kind == 1 ? memo->text() : m_store.cellsSubjectCode(row);
    m_editor->SetText(m_editorGivenText);
    m_editor->SetMaxLength(kind == 1 ? m_abstractMaxLength : 0);
    m_editor->setProperty("tag", line);
    updateReadOnlyState();
    m_editor->raise();
    // The flag is set before the focus is requested, so that an exit raised from then on is
    // handled by leaveEditor; the editor must be visible first, as a hidden widget cannot take the
    // focus.
    m_editor->show();
    m_editorShown = true;
    m_editor->InnerEdit()->setFocus(Qt::OtherFocusReason);
}

void TNewAccountGrid2::followStoreInEditor(int row)
{
    // The editor covers the cell: while nothing was typed into it, it shows
    // what the store now holds, as the covered memo would.
    if (m_editor->Text() != m_editorGivenText)
        return;
    // For example, if the editor was given "100" and the store now holds "200", it changes to
    // "200"; had the user made it "1001", that would have stayed.
    m_editorGivenText = m_coveredKind == 1 ? m_store.cellsAbstract(row) : m_store.cellsSubjectCode(row);
    m_editor->SetText(m_editorGivenText);
}

void TNewAccountGrid2::leaveEditor()
{
    // Moves, selections and the editor's own exit all come here. The flag lets the first call do
    // the work and makes the others return.
    if (!m_editorShown)
        return;
    // Cleared before the owner is called and the editor is hidden, since both can take the focus
    // away and lead back here. The text is thus committed once.
    m_editorShown = false;
    if (OnButtonEditExit) {
        OnButtonEditExit(m_editor);
    } else if (m_coveredKind == 1 && !m_editor->ReadOnly()) {
        // Without an owner to commit it, the typed abstract is kept in its
        // line rather than lost.
        const int row = m_store.rowOfLine(m_coveredLine == 0 ? 1 : m_coveredLine);
        if (row != 0 && m_store.cellsAbstract(row) != m_editor->Text())
            m_store.setCellsAbstract(row, m_editor->Text());
    }
    const int line = m_coveredLine == 0 ? 1 : m_coveredLine;
    VoucherLineMemo* memo = (m_coveredKind == 1 ? m_abstractMemos : m_subjectMemos)[std::size_t(line - 1)];
    // The memo is filled after the commit, so it shows what the owner or the lines above have
    // written, with an account in its display form rather than the typed code.
    const int row = m_store.rowOfLine(line);
    if (row != 0)
        memo->setText(m_coveredKind == 1 ? m_store.cellsAbstract(row) : m_store.subjectDisplay(row));
    // Hiding the focused editor hands the focus on, possibly to the grid
    // itself, which must not take that for the user entering it.
    m_hidingEditor = true;
    m_editor->hide();
    m_hidingEditor = false;
    memo->show();
}

void TNewAccountGrid2::showCurrentCell()
{
    const int col = m_store.col();
    const int line = m_store.row() - m_store.topRow() + 1;
    if (col == 1 || col == 2) {
        // If the current text cell is out of view, the editor is left as it stands.
        if (line >= 1 && line <= kLines)
            showEditor(line, col);
        return;
    }
    leaveEditor();
    if (line < 1 || line > kLines)
        return;
    QWidget* target = nullptr;
    if (col == 3)
        target = m_debit[std::size_t(line - 1)];
    else if (col == 4)
        target = m_lend[std::size_t(line - 1)];
    else if (col == 5)
        target = m_outCells[std::size_t(line - 1)]->AmountCell();
    if (target && target->isEnabled()) {
        // The cell is already current in the store, so the focus event it causes must not start
        // another selection through eventFilter.
        m_selecting = true;
        target->setFocus(Qt::OtherFocusReason);
        m_selecting = false;
    }
}

void TNewAccountGrid2::afterSelection(int oldRow, int oldCol)
{
    syncScroll();
    updateReadOnlyState();
    // The owner hears only of a real change, which is why callers record the old row and column
    // before they touch the store.
    if (m_store.row() != oldRow || m_store.col() != oldCol) {
        if (OnSelectCells)
            OnSelectCells(this, m_store.row(), m_store.col());
    }
    refreshRemarks();
}

void TNewAccountGrid2::selectMemo(int line, int kind)
{
    if (m_selecting || m_store.rowOfLine(line) == 0)
        return;
    const int row = m_store.rowOfLine(line);
    // The cell is current already, so it just gets its editor; there is no move and no selection
    // event.
    if (row == m_store.row() && kind == m_store.col()) {
        showEditor(line, kind);
        return;
    }
    // The store can hold on to the current cell. The focus has already gone to the clicked memo by
    // now, so it is brought back.
    if (!m_store.canLeaveCell()) {
        showCurrentCell();
        return;
    }
    const int oldRow = m_store.row(), oldCol = m_store.col();
    // The editor is closed while the store still stands on the old cell, so an owner who asks for
    // the current row on exit gets the one that was edited.
    leaveEditor();
    m_store.focusCell(line, kind);
    showEditor(line, kind);
    afterSelection(oldRow, oldCol);
}

void TNewAccountGrid2::selectAmount(int line, int kind)
{
    if (m_selecting || m_store.rowOfLine(line) == 0)
        return;
    const int row = m_store.rowOfLine(line);
    // One click can arrive here several times, by the mouse-down, the click and the focus event.
    // The first makes the cell current and the others end here.
    if (row == m_store.row() && kind == m_store.col())
        return;
    if (!m_store.canLeaveCell()) {
        showCurrentCell();
        return;
    }
    const int oldRow = m_store.row(), oldCol = m_store.col();
    leaveEditor();
    m_store.focusCell(line, kind);
    afterSelection(oldRow, oldCol);
}

void TNewAccountGrid2::selectOutCell(int line)
{
    const int row = m_store.rowOfLine(line);
    // A row without a currency is turned away, so its foreign amount never becomes current by way
    // of this method.
    if (m_selecting || row == 0 || !m_outCells[std::size_t(line - 1)]->AmountEnabled())
        return;
    selectAmount(line, 5);
}

// --- 7. moves and keys --------------------------------------------------------------------

void TNewAccountGrid2::runMove(const std::function<bool()>& move)
{
    // The frame shared by keyboard and scroll moves: remember the cell, commit the editor, move,
    // refill the lines, focus the new cell, then tell the owner.
    const int oldRow = m_store.row(), oldCol = m_store.col();
    // Whatever the editor holds goes to its owner before the current cell moves.
    leaveEditor();
    // The result is not needed: after a refused move the refresh shows the old cell again, and
    // afterSelection finds no change to report.
    move();
    syncView();
    showCurrentCell();
    afterSelection(oldRow, oldCol);
}

void TNewAccountGrid2::moveNext()
{
    runMove([this] { return m_store.moveNext(); });
}

void TNewAccountGrid2::moveUp()
{
    runMove([this] { return m_store.moveUp(); });
}

void TNewAccountGrid2::moveDown()
{
    if (m_store.canLeaveCell() && m_store.row() == m_store.rowCount()) {
        // Down on the last line adds a line, once the current one is valid.
        if (m_store.editorReadOnly())
            return;
        if (!CheckCurrentRow()) {
            // Back to the cell after the warning; the editor keeps what was typed.
            if (m_editorShown)
                m_editor->InnerEdit()->setFocus(Qt::OtherFocusReason);
            else
                showCurrentCell();
            return;
        }
        // The new line starts at its abstract. The && skips the focus step if no row was added,
        // and makes sure that currentLine is read after the append.
        runMove([this] { return m_store.appendRow() && m_store.focusCell(m_store.currentLine(), voucher::kColAbstract); });
        return;
    }
    runMove([this] { return m_store.moveDown(); });
}

void TNewAccountGrid2::onScroll(int position)
{
    // When the current cell may not be left, syncScroll puts the bar back to the store's position.
    if (!m_store.canLeaveCell()) {
        syncScroll();
        refreshRemarks();
        return;
    }
    // A bar position is compared with the current row, so arriving at the row that is already
    // current causes no move.
    if (position == m_store.row() && position <= m_store.rowCount())
        return;
    runMove([this, position] { return m_store.scrollTo(position); });
}

// A line passes if it is in view, its account is not blank and one side is not zero: an account
// with debit 0 and lend 50 is valid, one with 0 on both sides is not. The account is read from the
// memo, so a code still being typed in the editor does not count.
bool TNewAccountGrid2::CheckCurrentRow()
{
    // Each line is tested with what its own account cell shows.
    const int line = m_store.currentLine();
    const int row = m_store.rowOfLine(line);
    const bool valid = line >= 1 && line <= kLines && row != 0 && !memoText(line, 2).trimmed().isEmpty()
        && (m_store.cellsDebit(row) != 0.0 || m_store.cellsLend(row) != 0.0);
    if (!valid)
        warn(VoucherStore::invalidLineText());
    return valid;
}

void TNewAccountGrid2::amountKey(TVtqVoucherEdit* cell, int line, int col, int key, bool& handled)
{
    // The moves start from the store's current cell, so line and column are not needed. Tab always
    // moves on by itself, while Enter lets the owner act first.
    Q_UNUSED(line);
    Q_UNUSED(col);
    switch (key) {
    case Qt::Key_Tab:
        handled = true;
        moveNext();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        handled = true;
        if (OnEnterKeyDown)
            OnEnterKeyDown(cell);
        else
            moveNext();
        break;
    case Qt::Key_Up:
        handled = true;
        moveUp();
        break;
    case Qt::Key_Down:
        handled = true;
        moveDown();
        break;
    default:
        break;
    }
}

void TNewAccountGrid2::SetRow(int row)
{
    const int before = m_store.row();
    // A row set by code is refused under the same condition as a click. This path does not go
    // through afterSelection, so it raises no OnSelectCells of its own.
    if (!m_store.canLeaveCell() || row == before)
        return;
    m_store.setRow(row);
    if (m_store.row() != before)
        showCurrentCell();
    refreshRemarks();
}

void TNewAccountGrid2::SetCol(int col)
{
    const int before = m_store.col();
    m_store.setCol(col);
    if (m_store.col() != before)
        showCurrentCell();
}

void TNewAccountGrid2::AutoBalanceCurrent()
{
    const int line = m_store.row() - m_store.topRow() + 1;
    // The caller's counterpart to the "=" key. It needs a current debit or lend cell on a line in
    // view and does nothing otherwise; SwapDebitLendCurrent has the same conditions.
    if (m_store.col() != 3 && m_store.col() != 4)
        return;
    if (line < 1 || line > kLines)
        return;
    balance(line, m_store.col());
}

void TNewAccountGrid2::SwapDebitLendCurrent()
{
    const int line = m_store.row() - m_store.topRow() + 1;
    if (m_store.col() != 3 && m_store.col() != 4)
        return;
    if (line < 1 || line > kLines)
        return;
    swap(line, m_store.col());
}

// --- 8. amount rules ---------------------------------------------------------------------

bool TNewAccountGrid2::lineMayChange(int row) const
{
    // Row 0 stands for a line without a row and is refused before the store is asked about it.
    return row != 0 && !m_store.amountsReadOnly(row);
}

void TNewAccountGrid2::warn(const QString& text)
{
    // An owner can replace the message function or clear it; without one the refusal still stands
    // but goes unannounced.
    if (ShowMessage)
        ShowMessage(text, QStringLiteral("提示"));
}

// Runs before the cell keeps a new amount. The store judges the value and, if it accepts, has
// already stored it on return; setting canChange to false makes the cell refuse it.
void TNewAccountGrid2::amountChanging(TVtqVoucherEdit*, int line, int col, double value, bool& canChange)
{
    // While the grid shows a stored line the cell only follows the store.
    if (!m_ready)
        return;
    const int row = m_store.rowOfLine(line);
    if (row == 0) {
        canChange = false;
        return;
    }
    switch (m_store.changeAmount(row, col, value)) {
    case AmountChange::Stored:
        break;
    // A line carries an amount on one side only. A value that clashes with the other side is
    // refused with a text naming the side, while one that is too large is refused without a
    // message.
    case AmountChange::DebitConflict:
        canChange = false;
        warn(VoucherStore::debitConflictText());
        return;
    case AmountChange::LendConflict:
        canChange = false;
        warn(VoucherStore::lendConflictText());
        return;
    case AmountChange::TooLarge:
        canChange = false;
        return;
    }
    // The line's foreign amount, quantity and price may have followed.
    m_ready = false;
    TOutMoneyEdit* out = m_outCells[std::size_t(line - 1)];
    out->SetCaption(m_store.cells(voucher::kColOutMoney, row));
    m_ready = true;
    showTotals();
    refreshRemarks();
}

// The counterpart of amountChanging: a new foreign amount goes to the store, and the debit and
// lend cells are then shown anew with m_ready lowered, so that they do not write back.
void TNewAccountGrid2::outMoneyChanging(int line, double value, bool& canChange)
{
    if (!m_ready)
        return;
    const int row = m_store.rowOfLine(line);
    if (row == 0 || !m_store.changeOutMoney(row, value)) {
        canChange = false;
        return;
    }
    m_ready = false;
    m_debit[std::size_t(line - 1)]->SetCaption(m_store.cells(voucher::kColDebit, row));
    m_lend[std::size_t(line - 1)]->SetCaption(m_store.cells(voucher::kColLend, row));
    m_ready = true;
    // With automatic totals off, the store's totals stay as they are until prcCalcTotal is called.
    if (m_store.autoCalcTotal())
        m_store.prcCalcTotal();
    showTotals();
}

void TNewAccountGrid2::balance(int line, int col)
{
    const int row = m_store.rowOfLine(line);
    if (m_store.readOnly() || !lineMayChange(row))
        return;
    m_store.balanceAmount(row, col);
    // syncView shows the new amounts with m_ready lowered, so the figure set by the store is not
    // judged again as if it had been typed.
    syncView();
    refreshRemarks(); // the quantity and price may have followed
}

// The focus follows the amount to the other side, from column 3 to the lend cell and from column 4
// to the debit cell of the same line. The lines are synced before that, so the target already
// shows its amount.
void TNewAccountGrid2::swap(int line, int col)
{
    const int row = m_store.rowOfLine(line);
    if (m_store.readOnly() || !lineMayChange(row))
        return;
    m_store.swapAmounts(row, col);
    syncView();
    refreshRemarks();
    (col == 3 ? m_lend : m_debit)[std::size_t(line - 1)]->setFocus(Qt::OtherFocusReason);
    if (OnSelectCells)
        OnSelectCells(this, m_store.row(), m_store.col());
}

// --- 9. painting and mouse ------------------------------------------------------------------

void TNewAccountGrid2::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The old format has no remark strip, and the grid then paints nothing beyond its background.
    if (!m_newFormat)
        return;
    const int h = m_layout.rowHeight, W = m_layout.totalWidth, H = m_layout.heightFor(true);
    QPainter p(this);
    p.setPen(Qt::black);
    p.setFont(font());
    // Left, bottom and right edge of the strip in one stroke. The top is left open, and the sides
    // begin further up, alongside the cells.
    p.drawPolyline(QPolygon(QList<QPoint>{{0, 200}, {0, H - 1}, {W - 1, H - 1}, {W - 1, H - 100}}));
    p.drawLine(0, 7 * h - 2, 300, 7 * h - 2);
    p.drawLine(40, 7 * h - 2, 40, H - 1);
    // Text rows hang on the row height: at a height of 40 the strip's line is at 278, its two text
    // rows at 284 and 301, and the ticket and quantity captions at 245 and 263.
    const int y1 = 7 * h + 4, y2 = 7 * h + 21, y3 = 6 * h + 5, y4 = 6 * h + 23;
    const QFontMetrics fm(font());
    // drawText places the baseline, so the ascent is added to let y mean the top of the text.
    auto text = [&](int x, int y, const QString& s) { p.drawText(x, y + fm.ascent(), s); };
    // Centred in one row height for text 13 pixels high: at a row height of 40 that gives 278 + 13
    // = 291.
    text(10, 7 * h - 2 + (h - 13) / 2, QStringLiteral("备注"));
    text(50, y1, QStringLiteral("项    目"));
    text(50, y2, m_labelBtypeCaption);
    text(240, y1, QStringLiteral("部    门"));
    text(240, y2, QStringLiteral("业务员"));
    text(400, y1, QStringLiteral("个  人"));
    if (m_needTicket) {
        text(10, y3, QStringLiteral("票号"));
        text(10, y4, QStringLiteral("日期"));
    }
    if (m_needQty) {
        text(170, y3, QStringLiteral("数量"));
        text(170, y4, QStringLiteral("单价"));
    }
}

void TNewAccountGrid2::mousePressEvent(QMouseEvent* event)
{
    // A row and column of -1 tell the owner that the press hit no cell; the remarks report the
    // same.
    if (OnMouseDownEventSelf)
        OnMouseDownEventSelf(this, event->button(), -1, -1);
}

void TNewAccountGrid2::focusInEvent(QFocusEvent*)
{
    // Set while a memo or the editor is being hidden. Qt may then give the focus to the grid,
    // which would open the editor again straight away.
    if (m_hidingEditor)
        return;
    // Focus on the grid itself means entry from outside. The editor cannot open on an amount, so
    // entry from column 3 or 4 begins at the abstract of the current row.
    if (m_store.col() == 3 || m_store.col() == 4)
        m_store.setCol(1);
    const int line = m_store.row() - m_store.topRow() + 1;
    showEditor(line, m_store.col());
}

bool TNewAccountGrid2::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        for (int v = 1; v <= kLines; ++v) {
            const std::size_t i = std::size_t(v - 1);
            if (watched == m_abstractMemos[i] || watched == m_subjectMemos[i]) {
                selectMemo(v, watched == m_abstractMemos[i] ? 1 : 2);
                // Returning true ends the press here, so it reaches neither the widget nor
                // mousePressEvent, which would report it a second time as outside the cells.
                return true;
            }
            if (watched == m_abstractBacks[i] || watched == m_subjectBacks[i]) {
                if (OnMouseDownEventSelf)
                    OnMouseDownEventSelf(this, mouse->button(), m_store.topRow() + v - 1, watched == m_abstractBacks[i] ? 1 : 2);
                return true;
            }
        }
        if (watched == m_debitBack || watched == m_lendBack) {
            if (OnMouseDownEventSelf) {
                // The first row height of the column yields the row before the top one, and the
                // next yields the top row. With a row height of 40 and row 1 at the top, y = 90
                // gives 2 + 1 - 1 = 2.
                const int row = int(mouse->position().y()) / m_layout.rowHeight + m_store.topRow() - 1;
                OnMouseDownEventSelf(this, mouse->button(), row, watched == m_debitBack ? 3 : 4);
            }
            return true;
        }
        for (int r = 0; r < RemarkCount; ++r) {
            if (watched == m_remarks[std::size_t(r)]) {
                // The remark's own handler comes first, then the general mouse handler; both run
                // if both are set.
                if (OnRemarkClick[std::size_t(r)])
                    OnRemarkClick[std::size_t(r)](m_remarks[std::size_t(r)]);
                if (OnMouseDownEventSelf)
                    OnMouseDownEventSelf(this, mouse->button(), -1, -1);
                return true;
            }
        }
    } else if (type == QEvent::FocusIn) {
        // However a cell got the focus (a click, the focus chain), it becomes
        // the current cell.
        for (int v = 1; v <= kLines; ++v) {
            const std::size_t i = std::size_t(v - 1);
            // A memo only passes the focus on: selectMemo hides it and opens the editor in its
            // place, unless m_selecting shows that the grid moved the focus itself.
            if (watched == m_abstractMemos[i] || watched == m_subjectMemos[i])
                selectMemo(v, watched == m_abstractMemos[i] ? 1 : 2);
            else if (watched == m_debit[i])
                selectAmount(v, 3);
            else if (watched == m_lend[i])
                selectAmount(v, 4);
            else if (watched == m_outCells[i]->AmountCell())
                selectOutCell(v);
        }
    }
    // Focus events are watched but not swallowed, so the cell still handles its own; the same goes
    // for presses on the amount cells, which no branch above claims.
    return QWidget::eventFilter(watched, event);
}

} // namespace ledra::controls

#include "NewAccountGrid2.moc"
