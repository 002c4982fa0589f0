/*
 * Shows a modal calendar of one month at a time, with optional lunar text. The dialog's
 * CalendarPage holds the year, month and day; the moving buttons, both lists and clicks on the
 * grid change it and then call showPage, which writes it back to the lists and the grid. The flag
 * m_showing keeps those writes from coming back as user input. The grid draws its own cells from
 * the lunar calendar, and the lunar check box acts on it directly, without passing through the
 * page.
 */
#include "modules/desktop/TFrmCalendar.h"

#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::desktop {

TJxcCnCalendar::TJxcCnCalendar(QWidget* parent)
    : QCalendarWidget(parent)
{
    setObjectName(QStringLiteral("JxcCnCalendar"));
    // The dialog has its own lists and buttons; Qt's navigation bar would move the grid without
    // the page knowing.
    setNavigationBarVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setFirstDayOfWeek(Qt::Sunday);
    setDateRange(QDate(CalendarPage::kFirstYear, 1, 1), QDate(CalendarPage::kLastYear, 12, 31));
}

void TJxcCnCalendar::SetCnVisible(bool visible)
{
    m_lunar.setCnVisible(visible);
    // The widget knows nothing of the lunar setting, so the repaint has to be asked for here.
    updateCells();
}

void TJxcCnCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const
{
    // Days of the neighbouring months stay empty: the grid shows one month.
    if (date.month() != monthShown() || date.year() != yearShown()) {
        painter->fillRect(rect, palette().color(QPalette::Base));
        return;
    }
    const CalendarDayCell cell = m_lunar.dayCell(date);
    // The bold font and the coloured pen are undone by restore, else they would carry over to the
    // cells painted next.
    painter->save();
    painter->fillRect(rect, date == selectedDate() ? palette().color(QPalette::Highlight).lighter(170) : palette().color(QPalette::Base));
    QFont font = painter->font();
    font.setBold(cell.bold);
    painter->setFont(font);
    switch (cell.colour) {
    case CalendarCellColour::Red:
        painter->setPen(QColor(255, 0, 0));
        break;
    case CalendarCellColour::Green:
        painter->setPen(QColor(0, 191, 0));
        break;
    case CalendarCellColour::Normal:
        painter->setPen(palette().color(QPalette::Text));
        break;
    }
    painter->drawText(rect, Qt::AlignCenter, cell.text);
    painter->restore();
}

TFrmCalendar::TFrmCalendar(QDate today, QWidget* parent)
    : QDialog(parent)
    , m_page(today)
{
    setObjectName(QStringLiteral("FrmCalendar"));
    setWindowTitle(QStringLiteral("日历"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_year = new QComboBox(this);
    m_year->setObjectName(QStringLiteral("cbYear"));
    for (int y = CalendarPage::kFirstYear; y <= CalendarPage::kLastYear; ++y)
        m_year->addItem(QString::number(y));
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("cbMonth"));
    for (int m = 1; m <= 12; ++m)
        m_month->addItem(QString::number(m));
    // Makes a button that applies its move to the page and then shows the page again. Not being
    // auto-default, it does not react to Enter pressed elsewhere in the dialog.
    auto addButton = [this](const QString& caption, QBoxLayout* into, auto move) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        into->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, move] {
            move(m_page);
            showPage();
        });
        m_buttons.append(b);
    };
    addButton(QStringLiteral("上一年"), top, [](CalendarPage& p) { p.previousYear(); });
    top->addWidget(m_year);
    addButton(QStringLiteral("下一年"), top, [](CalendarPage& p) { p.nextYear(); });
    addButton(QStringLiteral("上一月"), top, [](CalendarPage& p) { p.previousMonth(); });
    top->addWidget(m_month);
    addButton(QStringLiteral("下一月"), top, [](CalendarPage& p) { p.nextMonth(); });
    layout->addLayout(top);
    m_calendar = new TJxcCnCalendar(this);
    m_calendar->setMinimumSize(560, 300);
    layout->addWidget(m_calendar, 1);
    auto* bottom = new QHBoxLayout;
    m_lunarBox = new QCheckBox(QStringLiteral("显示农历"), this);
    m_lunarBox->setObjectName(QStringLiteral("cbCn"));
    bottom->addWidget(m_lunarBox);
    bottom->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    ok->setObjectName(QStringLiteral("btnCancel"));
    bottom->addWidget(ok);
    m_buttons.append(ok);
    layout->addLayout(bottom);

    // Connected after the lists are filled, since the first entry added to an empty list already
    // changes its index. Index 0 is kFirstYear.
    connect(m_year, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_showing || index < 0)
            return;
        m_page.setYear(CalendarPage::kFirstYear + index);
        showPage();
    });
    connect(m_month, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_showing || index < 0)
            return;
        m_page.setMonth(index + 1);
        showPage();
    });
    // Qt turns to the neighbouring month when one of its days is clicked. Such a day is not taken
    // into the page, and showPage turns the grid back.
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate d) {
        if (d.month() == m_page.month() && d.year() == m_page.year())
            m_page.setDay(d.day());
        showPage();
    });
    connect(m_lunarBox, &QCheckBox::toggled, m_calendar, &TJxcCnCalendar::SetCnVisible);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    showPage();
}

QPushButton* TFrmCalendar::button(const QString& caption) const
{
    for (QPushButton* b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

void TFrmCalendar::showPage()
{
    // setCurrentIndex fires the list handlers; without the flag, setting the year would start a
    // nested showPage before the month is set.
    m_showing = true;
    m_year->setCurrentIndex(m_page.year() - CalendarPage::kFirstYear);
    m_month->setCurrentIndex(m_page.month() - 1);
    m_calendar->setCurrentPage(m_page.year(), m_page.month());
    m_calendar->setSelectedDate(m_page.date());
    m_showing = false;
}

void ShowCalendar(QWidget* parent)
{
    TFrmCalendar form(QDate::currentDate(), parent);
    form.exec();
}

} // namespace ledra::desktop
