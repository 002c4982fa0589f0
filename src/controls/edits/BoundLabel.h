#pragma once

#include "controls/edits/model/LabelRules.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>

#include <functional>
#include <memory>

// The caption label a labelled editor owns, and the binding that keeps it
// beside its editor: placed by LabelPosition and LabelSpacing after every
// move or resize of either, on the editor's parent, shown, enabled and
// mirrored with it.
namespace ledra::controls {

class TBoundLabel : public QLabel {
    Q_OBJECT
public:
    explicit TBoundLabel(QWidget* editor);

    // The label is placed by its editor: its corner can be read, not set.
    int Left() const { return x(); }
    int Top() const { return y(); }
    void SetWidth(int width);
    void SetHeight(int height);
    QString Caption() const { return text(); }
    // Sizes the label to the new caption and lets the editor re-place it, so
    // a longer caption of a left label grows to the left.
    void SetCaption(const QString& caption);

    std::function<void()> OnAutoSized;

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    QPointer<QWidget> m_editor;
};

// Which labelled editors hide their label with themselves also when the
// label is put on a parent or its LabelVisible is written.
enum class LabelHiding { FollowsLabelVisible, HiddenWithEditor };

class LabelBinder : public QObject {
    Q_OBJECT
public:
    LabelBinder(QWidget* editor, LabelHiding hiding);
    ~LabelBinder() override;

    TBoundLabel* Label() const { return m_label; }
    TLabelPosition Position() const { return m_position; }
    void SetPosition(TLabelPosition position);
    int Spacing() const { return m_spacing; }
    void SetSpacing(int spacing);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    void SetLabelEnabled(bool enabled);
    void Place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followParent();
    bool labelShownByLabelVisible() const;

    QWidget* m_editor;
    QPointer<TBoundLabel> m_label;
    LabelHiding m_hiding;
    TLabelPosition m_position = TLabelPosition::lpLeft;
    int m_spacing = kDefaultLabelSpacing;
    bool m_visible = true;
    QString m_name;
};

// The label part of every labelled editor (a second base beside the Qt
// widget): the bound label and its position, spacing, visibility and text.
class LabelledEditor {
public:
    TBoundLabel* EditLabel() const { return m_binder->Label(); }
    TLabelPosition LabelPosition() const { return m_binder->Position(); }
    void SetLabelPosition(TLabelPosition position) { m_binder->SetPosition(position); }
    int LabelSpacing() const { return m_binder->Spacing(); }
    void SetLabelSpacing(int spacing) { m_binder->SetSpacing(spacing); }
    bool LabelVisible() const { return m_binder->Visible(); }
    void SetLabelVisible(bool visible) { m_binder->SetVisible(visible); }
    // The text of the bound label (empty once the label is gone).
    QString Caption() const;
    void SetCaption(const QString& caption);

protected:
    LabelledEditor(QWidget* editor, LabelHiding hiding);
    ~LabelledEditor();
    LabelBinder& Binder() { return *m_binder; }

private:
    std::unique_ptr<LabelBinder> m_binder;
};

} // namespace ledra::controls
