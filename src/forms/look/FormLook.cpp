/*
 * Recolours the controls of a finished form in one pass over its children at all depths. Each
 * widget is matched by its exact class and given the button-face or the fixed-cell colour; the
 * inner parts of grids are passed over. Controls added after the call are not coloured.
 */
#include "forms/look/FormLook.h"

#include "controls/grid/QmxGrid.h"
#include "controls/look/HousePanels.h"
#include "controls/look/LookPictures.h"
#include "controls/look/PickEdit.h"
#include "controls/plain/TSupGrids.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableWidget>

#include <typeinfo>

namespace ledra::forms {
namespace {

// Compares the runtime type, which also makes the static cast valid; w must not be null. A
// dynamic_cast would match subclasses too: a QLabel is a QFrame and would be painted as a panel.
template <typename T> T* exactly(QWidget* w)
{
    return typeid(*w) == typeid(T) ? static_cast<T*>(w) : nullptr;
}

void setBackground(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(w->backgroundRole(), colour);
    w->setPalette(p);
    // Without this a child widget would not fill its area with the new colour.
    w->setAutoFillBackground(true);
}

} // namespace

// The fixed-cell number 16247781 is 0xF7EBE5, which splits into red 229, green 235 and blue 247.
void ApplyFormLook(QWidget& form)
{
    using namespace controls;
    const QColor face = buttonFaceColour();
    // The colour number is the platform's: red in the low byte.
    const QColor gridFixed(int(kFormLookGridFixedColor & 0xFF), int((kFormLookGridFixedColor >> 8) & 0xFF),
                           int((kFormLookGridFixedColor >> 16) & 0xFF));
    for (QWidget* w : form.findChildren<QWidget*>()) {
        // The parts of a grid (its head bar, its viewport) are the grid's own.
        bool insideGrid = false;
        // Starts at the parent, so a grid itself is still coloured.
        for (QWidget* p = w->parentWidget(); p && p != &form && !insideGrid; p = p->parentWidget())
            insideGrid = dynamic_cast<QAbstractItemView*>(p) || dynamic_cast<TQmxDoubleGrid*>(p);
        if (insideGrid)
            continue;
        if (auto* back = exactly<TCWBackPanel>(w)) {
            back->SetColor(face);
        } else if (auto* pick = exactly<TVtqPickEdit>(w)) {
            pick->SetColor(face);
        } else if (exactly<QFrame>(w)) {
            setBackground(w, face);
        } else if (auto* bar = exactly<TCWMaroonPanel>(w)) {
            bar->SetColor(face);
            bar->SetNoPaint(true);
        } else if (auto* sup = exactly<TSupGrids>(w)) {
            sup->SetFixedColor(gridFixed);
        } else if (auto* dbl = exactly<TQmxDoubleGrid>(w)) {
            dbl->SetFixedColor(rgbColor(gridFixed.red(), gridFixed.green(), gridFixed.blue()));
        } else if (auto* table = exactly<QTableWidget>(w)) {
            QPalette p = table->palette();
            p.setColor(QPalette::Button, gridFixed);
            table->setPalette(p);
            // The loop passes over the headers as grid parts, so they are set here.
            table->horizontalHeader()->setPalette(p);
            table->verticalHeader()->setPalette(p);
        }
    }
}

} // namespace ledra::forms
