#pragma once

#include <QtCore/QString>

// The fee items of the fee allocation bills, kept through "Suc_Fyzu_lx":
// the list, a new item, a change and a delete, each refused with the
// picker's message (formatted with the item's name). Qt Core only;
// TfrmSelectFeeItem is the window on top.
namespace ledra::client {
class ClientDataSet;
}
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::basedata {

inline constexpr int kPurchaseFeeBill = 160;
inline constexpr int kOutsourcingFeeBill = 165;

struct FeeItem {
    qint64 id = 0;
    QString code, name;
    bool taxable = false;
};

class FeeItems {
public:
    // billType: the fee bill whose row opened the picker (its entry right
    // lets the operator change the items); any other type counts as 160.
    FeeItems(forms::FrameworkServices& services, int billType);

    // Every item (dataid, acode, wh_mc, isTax).
    void list(client::ClientDataSet& rows);
    // Each answers true when the server did it; otherwise the refusal has
    // been shown (an error box).
    bool add(const FeeItem& item);
    // Whether a change may be asked at all: false (with message 2278) when
    // a fee bill uses the item.
    bool mayChange(const FeeItem& item);
    bool change(const FeeItem& item);
    bool remove(const FeeItem& item);

private:
    int call(QChar mode, const FeeItem& item);
    bool run(QChar mode, const FeeItem& item, int usedMessage);
    bool refused(int code, const FeeItem& item, int usedMessage);
    void error(const QString& text);

    forms::FrameworkServices& m_services;
    int m_billType;
};

} // namespace ledra::basedata
