#pragma once

#include "common/calendar/LunarCalendar.h"
#include "modules/desktop/CalendarPage.h"

#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace ledra::desktop {

// The month grid that draws each day through LunarCalendar: weekend
// colours, the lunar text when CnVisible, festivals bold and red.
class TJxcCnCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit TJxcCnCalendar(QWidget* parent = nullptr);
    bool CnVisible() const { return m_lunar.cnVisible(); }
    void SetCnVisible(bool visible);

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

private:
    LunarCalendar m_lunar;
};

// The calendar window ("日历"): year and month lists, the four moving
// buttons, "显示农历" and "确定(&O)". It only shows dates.
class TFrmCalendar : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCalendar(QDate today, QWidget* parent = nullptr);

    CalendarPage& page() { return m_page; }
    TJxcCnCalendar* calendar() const { return m_calendar; }
    QComboBox* yearList() const { return m_year; }
    QComboBox* monthList() const { return m_month; }
    QCheckBox* lunarBox() const { return m_lunarBox; }
    QPushButton* button(const QString& caption) const;

private:
    void showPage();

    CalendarPage m_page;
    TJxcCnCalendar* m_calendar = nullptr;
    QComboBox* m_year = nullptr;
    QComboBox* m_month = nullptr;
    QCheckBox* m_lunarBox = nullptr;
    QList<QPushButton*> m_buttons;
    bool m_showing = false;
};

// Shows the calendar on today, modally.
void ShowCalendar(QWidget* parent = nullptr);

} // namespace ledra::desktop
