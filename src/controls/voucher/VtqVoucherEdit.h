#pragma once

#include "controls/voucher/model/VoucherEditCore.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <functional>

class QFrame;
class QLabel;
class QTimer;

// The paper-voucher amount controls: the twelve-cell amount edit
// (TVtqVoucherEdit), the ruler with the cell captions above an amount column
// (TVtqVCHHeader) and the foreign-currency cell (TOutMoneyEdit). The amount
// and its editing live in VoucherEditCore; these paint and route input.
namespace ledra::controls {

// A key a child passes to its parent (Tab, Enter, Up, Down); the handler
// sets handled to swallow it.
struct VoucherChildKey {
    int key = 0;
    bool handled = false;
};

class TVtqVoucherEdit : public QWidget {
    // The meta data lets the grid find its amount cells among its children.
    Q_OBJECT
public:
    explicit TVtqVoucherEdit(QWidget* parent = nullptr);

    voucher::VoucherEditCore& core() { return m_core; }
    const voucher::VoucherEditCore& core() const { return m_core; }

    double Value() const { return m_core.value(); }
    // The set-value operation: OnChange may veto; an amount with more than
    // ten integer digits is refused. Answers whether it was taken.
    bool SetValue(double value);
    QString Caption() const { return m_core.caption(); }
    bool SetCaption(const QString& text);
    bool RedWord() const { return m_core.redWord(); }
    void SetRedWord(bool red);
    bool ReadOnly() const { return m_core.readOnly(); }
    void SetReadOnly(bool value);
    bool NeedDrawZero() const { return m_needDrawZero; }
    void SetNeedDrawZero(bool value);
    unsigned FlashTime() const { return m_flashTime; }
    void SetFlashTime(unsigned ms);
    int CursorHeight() const { return m_cursorHeight; }
    void SetCursorHeight(int pixels) { m_cursorHeight = pixels; }

    QColor Color() const { return m_color; }
    void SetColor(const QColor& colour);
    QColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(const QColor& colour);
    QColor SpliterColor() const { return m_spliterColor; }
    void SetSpliterColor(const QColor& colour);
    QColor KiloBitColor() const { return m_kiloBitColor; }
    void SetKiloBitColor(const QColor& colour);
    QColor DecimalColor() const { return m_decimalColor; }
    void SetDecimalColor(const QColor& colour);
    QColor CursorColor() const { return m_cursorColor; }
    void SetCursorColor(const QColor& colour) { m_cursorColor = colour; }

    // Whether the caret bar is on the screen now.
    bool caretShown() const { return m_caretShown; }

    std::function<void(QObject* sender, double newValue, bool& canChange)> OnChange;
    std::function<void(TVtqVoucherEdit* sender)> OnSpaceKey;
    std::function<void(TVtqVoucherEdit* sender)> OnEqualKey;
    std::function<void(TVtqVoucherEdit* sender, VoucherChildKey& key)> OnControlKeyDown;
    std::function<void(TVtqVoucherEdit* sender)> OnClick;
    // A mouse press, with the pressed cell (12 at the left, 1 at the right)
    // in place of x.
    std::function<void(TVtqVoucherEdit* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int cell, int y)> OnMouseDownSelf;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void blink();

    voucher::VoucherEditCore m_core;
    bool m_needDrawZero = false;
    unsigned m_flashTime = 220;
    int m_cursorHeight = 2;
    QColor m_color = Qt::white;
    QColor m_borderColor = Qt::black;
    QColor m_spliterColor = QColor(0xC0, 0xC0, 0xC0);
    QColor m_kiloBitColor = QColor(0x80, 0x80, 0x80);
    QColor m_decimalColor = Qt::red;
    QColor m_cursorColor = Qt::black;
    QTimer* m_timer;
    bool m_caretShown = false;
    bool m_showNext = true;
};

// The rules of an amount column with the captions 十 亿 千 ... 元 角 分.
class TVtqVCHHeader : public QWidget {
public:
    explicit TVtqVCHHeader(QWidget* parent = nullptr);

    QString FontName() const { return m_fontName; }
    // Taken only when the name is one of the installed fonts; empty gives "宋体".
    void SetFontName(const QString& name);
    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor& colour);
    QColor Color() const { return m_color; }
    void SetColor(const QColor& colour);
    QColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(const QColor& colour);
    QColor SpliterColor() const { return m_spliterColor; }
    void SetSpliterColor(const QColor& colour);
    QColor KiloBitColor() const { return m_kiloBitColor; }
    void SetKiloBitColor(const QColor& colour);
    QColor DecimalColor() const { return m_decimalColor; }
    void SetDecimalColor(const QColor& colour);

    // The installed font families the name is checked against (the screen's
    // by default); tests replace it.
    std::function<QStringList()> InstalledFonts;

    // The captions' font for a ruler of this size: three quarters of its
    // height, narrowed (or, where the font has no narrower face, made
    // smaller) until a caption takes about three quarters of its cell.
    QFont captionFont(const QSize& size) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_fontName = QStringLiteral("宋体");
    QColor m_fontColor = Qt::black;
    QColor m_color = Qt::white;
    QColor m_borderColor = Qt::black;
    QColor m_spliterColor = QColor(0xC0, 0xC0, 0xC0);
    QColor m_kiloBitColor = QColor(0x80, 0x80, 0x80);
    QColor m_decimalColor = Qt::red;
};

// A foreign amount in twelve cells over the currency and a clickable rate.
class TOutMoneyEdit : public QWidget {
public:
    explicit TOutMoneyEdit(QWidget* parent = nullptr);

    TVtqVoucherEdit* AmountCell() const { return m_amount; }
    QLabel* RateLabel() const { return m_rate; }
    QLabel* KindLabel() const { return m_kind; }

    QString Caption() const { return m_amount->Caption(); }
    bool SetCaption(const QString& text) { return m_amount->SetCaption(text); }
    QString OutKind() const;
    void SetOutKind(const QString& kind);
    // Shown as "0.00" below 0.0000001 in magnitude, else with six decimals at
    // most; read back from the label (0 for a cleared cell).
    double OutRate() const;
    void SetOutRate(double rate);
    // The amount cell's enabled state; the control itself stays enabled.
    bool AmountEnabled() const;
    void SetAmountEnabled(bool value);
    bool Readonly() const { return m_amount->ReadOnly(); }
    void SetReadonly(bool value) { m_amount->SetReadOnly(value); }
    // Amount 0, currency and rate emptied.
    void Clear();

    // The amount cell's events with this control as sender.
    std::function<void(QObject* sender, double newValue, bool& canChange)> OnChange;
    std::function<void(TOutMoneyEdit* sender)> OnClick;
    std::function<void(TOutMoneyEdit* sender)> OnOutRateClick;
    std::function<void(TVtqVoucherEdit* sender, VoucherChildKey& key)> OnCtrlKeyDown;
    // A press on the frame or the currency label.
    std::function<void(TOutMoneyEdit* sender, Qt::MouseButton button)> OnMouseDown;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TVtqVoucherEdit* m_amount;
    QLabel* m_kind;
    QLabel* m_rate;
    QFrame* m_frame;
    QFrame* m_divider;
    int m_dividerX = 30;
};

} // namespace ledra::controls
