/*
 * Turns a printable key pressed in a read-only line edit into a call of the given function.
 * Read-only is tested at each key, so switching it later takes effect at once.
 */
#include "controls/edits/PickOnTyping.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>

namespace ledra::controls {
namespace {

class PickOnTyping : public QObject {
public:
    PickOnTyping(QLineEdit* edit, std::function<void(const QString&)> open)
        : QObject(edit)
        , m_edit(edit)
        , m_open(std::move(open))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_edit || event->type() != QEvent::KeyPress || !m_edit->isReadOnly())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Tab and Enter carry control characters and arrows carry no text, so they fail here.
        // Shift is not excluded: a capital letter counts as typing.
        const bool printable = !text.isEmpty() && text.at(0).isPrint()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!printable)
            return false;
        m_open(text);
        return true;
    }

private:
    QLineEdit* m_edit;
    std::function<void(const QString&)> m_open;
};

} // namespace

void openPickerOnTyping(QLineEdit* edit, std::function<void(const QString& typed)> open)
{
    // The edit owns the filter as its child and deletes it.
    new PickOnTyping(edit, std::move(open));
}

} // namespace ledra::controls
