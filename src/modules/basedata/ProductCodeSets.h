#pragma once

#include "forms/base/core/Conditions.h"

#include <functional>

// The product code sets' rules ("商品多套编号"): a partner's own code of
// each product, listed level by level of the product tree and changed one
// product at a time through "Suc_HQ_SPcode" with the window's slots (3
// the partner, 2 the class shown, 20 the mode, 36 the new code, 50 the old
// one). Qt Core only; TfrmGetPUserCode is the window on top.
namespace ledra::basedata {

// A listed product (or class) of the level.
struct CodeSetRow {
    QString id, code, partnerCode;
    int childCount = 0;
};

class ProductCodeSets {
public:
    explicit ProductCodeSets(forms::TConditions& conditions);

    // The code dialog on the slots; true after OK (slot 36 the new code).
    std::function<bool(forms::TConditions& conditions)> editCode;
    // The query and the grid; the return code.
    std::function<int()> reload;

    // A partner chosen in the partner edit: its products from the top of
    // the tree (nothing when it is the partner listed already).
    void partnerChosen(const QString& partnerId);
    // A double click on a row: a class opens.
    void open(const CodeSetRow& row);
    // 退出: one level up; true at the top, where the window closes.
    bool exitClicked();
    // The code of the product changes (not a class, not without a partner).
    void modify(const CodeSetRow& row);

    const QString& listedPartner() const { return m_partner; }
    QString shownClass() const { return m_conditions.text(btPtype); }

private:
    forms::TConditions& m_conditions;
    QString m_partner;
};

} // namespace ledra::basedata
