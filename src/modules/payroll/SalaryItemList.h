#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

// The salary items as the list window shows them: reading ("Z_HQ_xm"),
// adding and changing ("Z_New_xmxx"), the order moves and deleting
// ("P_GZ_DelSalaryItem"), with the window's refusals and messages. Qt
// Core only; TESalaryIform is the window, TAddSalaryIform the dialog.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::payroll {

struct SalaryItem {
    qint64 id = 0;
    int order = 0;
    QString name;
    QChar type = u'I';                         // 'I' income, 'D' deduction
    QString state = QStringLiteral("Enabled"); // "Enabled" / "UnEnabled"
    QString accountName, accountId;
    bool income() const { return type == u'I'; }
    bool enabled() const { return state.compare(u"Enabled", Qt::CaseInsensitive) == 0; }
};

// The grid's texts of a type and a state.
QString salaryTypeText(QChar type);    // "增项" / "减项"
QString salaryStateText(bool enabled); // "正在使用" / "暂停使用"

// The dialog's refusal of a name (trimmed), "" when it may be saved.
QString salaryItemNameRefusal(const QString& name);

class SalaryItemList {
public:
    explicit SalaryItemList(forms::FrameworkServices& services);

    // The accrued-wages key account ("AccruedWages_ID") and its name: the
    // account of every income item and the default of the dialog.
    const QString& accruedAccountId() const { return m_accruedId; }
    const QString& accruedAccountName() const { return m_accruedName; }

    // Reads the items in display order (none on −100).
    void load();
    const QList<SalaryItem>& items() const { return m_items; }
    // The add button is enabled below 20 items.
    bool canAdd() const;
    // The order of a new item: the last one's + 1, or 1.
    int nextOrder() const;

    // Saves a new item / the item of a row, then reloads; false with the
    // message shown when refused.
    bool add(SalaryItem item);
    bool update(int row, SalaryItem item);
    // The refusal of changing a row's item ("" when the dialog may open or
    // the row holds no item).
    QString updateRefusal(int row) const;
    // The question, the refusals and the call; true when deleted.
    bool remove(int row);
    // Exchanges the row's item with the one above (up) or below; the new
    // row of the moved item, or −1 (refused: nothing to exchange with, or
    // "前移数据错误！" shown).
    int move(int row, bool up);

private:
    int save(const SalaryItem& item, QChar mode, int order);
    forms::FrameworkServices& m_services;
    QString m_accruedId, m_accruedName;
    QList<SalaryItem> m_items;
};

} // namespace ledra::payroll
