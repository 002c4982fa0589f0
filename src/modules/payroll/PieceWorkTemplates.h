#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::payroll {

// The piece-work templates as their windows keep them: the heads, the
// lines of the chosen head, the changes saved at once ("计件工资模板维护"),
// and the lines adjusted for one occasion and entered as piece-work records
// ("计件工资模板查询"). Qt Core only; the windows are PieceWorkTemplateWindows.h.
struct TemplateHead {
    qint64 id = 0;
    QString code, name;
    bool inUse = true;
};

struct TemplateLine {
    qint64 rec = 0, head = 0, kindId = 0, orderId = 0;
    QString employeeId, employeeCode, employeeName, kindName, orderName;
    double cost = 0, quantity = 0;
    bool inUse = true;
    double amount() const { return cost * quantity; }
};

// The status texts of the windows.
inline QString statusText(bool inUse)
{
    return inUse ? QStringLiteral("在用") : QStringLiteral("禁用");
}

class PieceWorkTemplates {
public:
    // mode 'A' the set-up (every head and line), 'U' entering (those in use).
    PieceWorkTemplates(forms::FrameworkServices& services, QChar mode);

    bool loadHeads();
    const QList<TemplateHead>& heads() const { return m_heads; }
    void loadLines(qint64 head);
    QList<TemplateLine>& lines() { return m_lines; }

    // The head's id saved ('A' add, 'M' modify, 'D' delete), or -1 after
    // "数据保存失败，请重新操作。".
    qint64 saveHead(QChar mode, const TemplateHead& head);
    qint64 saveLine(QChar mode, const TemplateLine& line);
    // The row of another line of the same employee and work order, or -1.
    int twinOf(const TemplateLine& line, int self) const;

    // Entering: every line whose quantity is not 0 saved as a record of the
    // date (inside first..last); false after the refusal or the failure's
    // message. A failure part-way keeps the lines saved before it and drops
    // them from the list, so that a second try does not save them again.
    bool enter(const QString& date, const QString& first, const QString& last);

private:
    forms::FrameworkServices& m_services;
    QChar m_mode;
    QList<TemplateHead> m_heads;
    QList<TemplateLine> m_lines;
};

} // namespace ledra::payroll
