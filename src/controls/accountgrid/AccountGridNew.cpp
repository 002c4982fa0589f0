#include "controls/accountgrid/AccountGridNew.h"

#include "controls/accountgrid/AccountGridBar.h"
#include "controls/accountgrid/AccountGridBody.h"

namespace ledra::controls {

TAccountGridNew::TAccountGridNew(QWidget* parent)
    : QWidget(parent)
    , m_bar(new TAccountGridBarNew(m_model, this))
    , m_body(new TAccountGridd(m_model, this))
{
    resize(660, 120);
    m_body->lower(); // the head bar lies over the body's fixed row
    m_bar->raise();
    layoutChildren();
}

TAccountGridNew::~TAccountGridNew() = default;

void TAccountGridNew::SetDefaultRowHeight(int height)
{
    m_model.SetDefaultRowHeight(height);
    layoutChildren();
}

void TAccountGridNew::SetRow(int row)
{
    m_body->focusCell(m_model.bodyLeftCol(), row);
}

void TAccountGridNew::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutChildren();
}

// The bar ends where the body's fixed row ends, so no data row hides under it.
void TAccountGridNew::layoutChildren()
{
    m_bar->setGeometry(0, 0, width(), AccountGridModel::kHeadBottom);
    const int top = m_model.bodyTop();
    m_body->setGeometry(0, top, width(), std::max(0, height() - top));
}

} // namespace ledra::controls
