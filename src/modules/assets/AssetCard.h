#pragma once

#include "modules/assets/CardArithmetic.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

// The asset card ("TfrmFixAddEdit") without its window: loading a card
// ("G_object", "G_Fssj_qty" 'S'), the checks of a save in their order, the
// addition voucher ("G_New_dj" 'A' for a new card, "G_XG_dj" when the date,
// initial value, accumulated depreciation or mode changed), the card row
// ("G_Newmx" 'A') and the sub-equipment rewritten ("G_Fssj_qty" 'D', 'I').
// Qt Core only.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::assets {

struct SubEquipment {
    QString name, model, unit, quantity, amount, dateOfUse, notes;
};

struct AssetCardFields {
    QString code, name, model, location, unit;
    qint64 categoryId = 0, departmentRec = 0, modeId = 0, stateId = 0;
    QString categoryName, departmentName, modeName, stateName;
    QString depreciationAccount, depreciationAccountName;
    QDate entryDate;
    QString initialValue, accumulated, impairment, netValue, salvageRate, salvageValue;
    QString method, life, used;
    bool depreciate = true;
    QList<SubEquipment> subEquipment;
    // The auxiliary items of the depreciation account, as the line
    // auxiliary dialog hands its record over ("PartnerId", "DeptId",
    // "EmployeeId", "ProjectId" with their names, "Qty", "Total",
    // "Direction"); empty while the account keeps none.
    QVariantMap accountItems;
};

// The record's values as "G_Newmx" and "G_new_BG1" take them: the
// quantity on the record's side (debit unless marked otherwise).
struct AccountItemValues {
    QString partner, employee, department, project;
    double debitQty = 0, creditQty = 0, total = 0;
    // In the order of the calls: partner, employee, department, project,
    // debit and credit quantity, amount.
    QVariantList values() const { return {partner, employee, department, project, debitQty, creditQty, total}; }
};
AccountItemValues accountItemValues(const QVariantMap& items);

// A depreciation account chosen on a card (the picker's answer, shown as
// `text`): refused outside the expense accounts ("Business_Expense_ID",
// "Overhead_Expenses_ID", "ZHIZAO_ID", "QTYWZC_ID", the first 10 characters
// of the id; the fields' account emptied, the message shown); then, for an
// account that keeps auxiliary items, the line auxiliary dialog
// ("EditLineAuxiliary") on the card's record, whose cancelling keeps the
// account before (false); an account without items empties the record.
// True when the account was taken.
bool chooseDepreciationAccount(forms::FrameworkServices& services, AssetCardFields& fields, const QString& id, const QString& text);

// The depreciation account chosen by Enter in its field (the picker
// searching from the typed text): refused unless its id begins with the
// expense class ("ZHICHU_ID") or the cost class ("COST_ID"), the fields'
// account emptied and "你必须选择成本类或费用类科目。" shown; otherwise as
// chooseDepreciationAccount after its own rule.
bool chooseDepreciationAccountByEnter(forms::FrameworkServices& services, AssetCardFields& fields, const QString& id, const QString& text);

// The change card's depreciation account chosen by Enter or a double click
// in its field: the first 10 characters of the id one of
// "Business_Expense_ID", "Overhead_Expenses_ID", "Financial_Expenses_ID",
// or an account of the cost class ("00006"); else the account emptied and
// "你必须选择成本类或费用类科目？" shown. No auxiliary dialog on this path.
bool chooseCostOrExpenseAccount(forms::FrameworkServices& services, AssetCardFields& fields, const QString& id, const QString& text);

// The value rules of a card field once it is left (the rules the server
// applies to every stored card, AssetValueRules): the refusal is shown and
// the field's text emptied; true when the text stands.
// The salvage rate: at most 100 (the text read as a number, empty 0).
bool salvageRateLeft(QString& rate);
// The life under the double declining balance and the sum of the years'
// digits methods: at least 24 months, a multiple of 12 (an empty life is
// not checked here; the save asks for one).
bool lifeLeft(const QString& method, QString& life);

// A sub-equipment cell (0 name, 1 model, 2 unit, 3 quantity, 4 amount, 5
// date of use, 6 notes) as it reads once left: quantity and amount in their
// shortest text (amount at cents), the date as "yyyy/MM/dd" (not a date:
// the log-in date).
QString subEquipmentCellText(int column, const QString& text, const QDate& loginDate);
// Whether another row holds the row's name (compared trimmed).
bool subEquipmentNameTaken(const QList<SubEquipment>& rows, int row);

// What the opener reads back: the id is 0 until a save succeeded.
struct TFixCardResult {
    qint64 id = 0;
    QString code, name;
    int period = 0;
};

class AssetCard {
public:
    AssetCard(forms::FrameworkServices& services, qint64 id, bool readOnly, bool opening);

    // Loads an existing card; false when there is none.
    bool load();
    AssetCardFields fields;
    qint64 id() const { return m_id; }
    qint64 voucher() const { return m_voucher; }
    bool readOnly() const { return m_readOnly; }
    // The monthly rate and amount of the fields.
    MonthlyTexts monthly() const;

    // OK: true when the card may close (saved, or read-only); the refusals
    // are shown in their order.
    bool save();
    const TFixCardResult& result() const { return m_result; }
    // "记账凭证": the finance voucher of the card's asset voucher opened;
    // false with its message (none yet, not received, the card changed
    // since it was loaded).
    bool viewVoucher();
    // Whether another card on the books has the code (trimmed); a new
    // card's code must be its own ("固定资产编号已存在请重新输入！").
    bool codeTaken(const QString& code) const;
    // Leaving the code of a new card: false, with the message, when the
    // code is taken.
    bool codeLeft(const QString& code) const;

    // The card's sub-equipment written anew (the stored rows removed, then
    // each row with a name in order; a refused row ends the rows).
    void writeSubEquipment();

private:
    bool firstChecks();
    bool secondChecks();
    int makeVoucher();

    forms::FrameworkServices& m_services;
    qint64 m_id;
    bool m_readOnly, m_opening;
    qint64 m_voucher = 0;
    // As loaded, for the unchanged test of the voucher.
    QDate m_loadedDate;
    QString m_loadedInitial, m_loadedAccumulated;
    qint64 m_loadedMode = 0;
    TFixCardResult m_result;
};

} // namespace ledra::assets
