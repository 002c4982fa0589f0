#pragma once

#include "controls/tabbar/model/TabStripModel.h"

#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

namespace ledra::controls {

class TldrTab;

// The painted strip of the tab bar: the tabs from the three pictures of
// the program's resources, the scroll buttons when they do not fit, and the
// mouse. Its logic is the TabStripModel; the strip only measures captions,
// draws what a layout gives and passes the left button on.
class TldrTabControlTopPanel : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kDefaultActiveFontColor{76, 95, 138};

    explicit TldrTabControlTopPanel(TldrTab* owner);

    TabStripModel& model() { return m_model; }
    const TabStripModel& model() const { return m_model; }

    QColor activeFontColor() const { return m_activeFontColor; }
    void setActiveFontColor(const QColor& color);

    // The caption width the layout uses, in the strip's font (the owner's).
    int captionWidth(const QString& caption) const;

    // Shown once when the scroll buttons cannot be drawn (a picture is
    // missing); replaceable so that the strip runs offscreen.
    std::function<void(const QString& text)> ShowMessage;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void drawTab(QPainter& p, const QPixmap& picture, const QRect& rect) const;
    TabStripModel::TextWidth textWidth() const;

    TldrTab* m_owner;
    QPixmap m_active;
    QPixmap m_inactive;
    QPixmap m_scroll;
    TabStripModel m_model;
    QColor m_activeFontColor = kDefaultActiveFontColor;
    std::optional<QPoint> m_cursor;
    bool m_scrollFailureShown = false;
};

// The frame of the tab bar of open windows: the strip along its top, one
// tab per window beside the window's handle as decimal text, and a bordered
// area below. The main window fills it from its children and selects the
// active child's tab; a selection (by mouse or by code) is told by TabActive.
class TldrTab : public QWidget {
    Q_OBJECT
public:
    ~TldrTab() override;

    // A window's handle as the tab bar keeps it.
    static QString handleText(const QWidget* form);

    // Appends the form's tab; true when it is not the first. A null form is
    // a programming fault (TabBarError "Addobject is nill").
    bool AddForm(const QWidget* form);
    // The same under a caption of its own (the form's caption told apart).
    bool AddForm(const QWidget* form, const QString& caption);
    void ClearTabs();
    // The form's tab, -1 when it has none; 0 for no form.
    int IndexOfForm(const QWidget* form) const;
    // False (nothing moved) when either index is not a tab's.
    bool MoveTab(int from, int to);

    int TabIndex() const;
    // Passed to the strip when 0 <= value <= the number of tabs; other
    // values are ignored.
    virtual void setTabIndex(int value);

    int LeftMargin() const;
    void setLeftMargin(int margin);
    QColor BorderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    // The area below the strip.
    QColor Color() const { return m_color; }
    void setColor(const QColor& color);
    // While set, selections are not told (the control is being set up).
    void setLoading(bool loading) { m_loading = loading; }
    bool loading() const { return m_loading; }

    TldrTabControlTopPanel* strip() const { return m_strip; }

    // Asked before a selection by mouse; false keeps the selection.
    std::function<bool()> OnChanging;

signals:
    void TabActive(int index);
    void Change();

protected:
    explicit TldrTab(QWidget* parent);
    // Creates the strip, owned by and parented to this control.
    virtual TldrTabControlTopPanel* CreateTopPanel() = 0;
    virtual void BorderChanged() {}
    // Tells a new selection unless the control is being set up.
    virtual void DoTabActive(int index);
    void attachStrip(TldrTabControlTopPanel* strip);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TldrTabControlTopPanel;
    void placeStrip();

    QColor m_borderColor = Qt::black;
    QColor m_color;
    TldrTabControlTopPanel* m_strip = nullptr;
    bool m_loading = false;
};

// The tab bar the main window shows along its bottom edge.
class TldrTabControl : public TldrTab {
    Q_OBJECT
public:
    explicit TldrTabControl(QWidget* parent = nullptr);

    const QStringList& Tabs() const;
    void setTabs(const QStringList& tabs);
    const QStringList& objectNames() const;
    void setObjectNames(const QStringList& names);

protected:
    TldrTabControlTopPanel* CreateTopPanel() override;
};

} // namespace ledra::controls
