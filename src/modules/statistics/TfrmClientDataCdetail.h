#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/statistics/DataCenterPanels.h"

#include <array>
#include <functional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace ledra::statistics {

// A list panel of a partner detail center: one of the lists of one
// customer's (or supplier's) business; a row of a bill opens it (an open
// order editable).
class TfrmClientDataCViewDetail : public TfrmDataView {
    Q_OBJECT
public:
    TfrmClientDataCViewDetail(client::TdmClient& dm, bool customers, QWidget* parent = nullptr);

    QString szBtypeID;
    // The current row's bill or order opened; false when the row has none.
    bool OpenRowBill();

protected:
    QString Procedure() const override;
    QList<std::pair<QString, QVariant>> Inputs() const override;
    forms::QueryColumns Columns() const override;

private:
    bool m_customers;
};

// The customer (or supplier) detail center: the card of one partner above
// two panels of its business.
class TfrmClientDataCdetail : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TfrmClientDataCdetail(client::TdmClient& dm, const QString& customer, bool customers = true, QWidget* parent = nullptr);

    const QString& customer() const { return m_customer; }
    // Another customer: its card and both panels' lists.
    void ShowCustomer(const QString& id);
    // The card of the customer (unchanged when none is read).
    void LoadCard();
    // 刷新: the card and both lists again.
    void Refresh();

    // The customer picker (the base picker unless a test replaces it).
    std::function<bool(QString& id, QString& name)> PickCustomer;

    QLineEdit* edtBtype = nullptr;
    std::array<QLabel*, 10> card{};
    TfrmClientDataCViewDetail* leftPanel = nullptr;
    TfrmClientDataCViewDetail* rightPanel = nullptr;
    QMenu* PmuDataCenter = nullptr;
    QMenu* pmuBill = nullptr;

private:
    client::TdmClient& m_dm;
    QString m_customer;
    bool m_customers;
    QWidget* PanelTopTop = nullptr;
    QWidget* PanelTop = nullptr;
    QWidget* PanelBottom = nullptr;
};

// The data-center switch and the business menus every center offers.
void fillDataCenterMenu(QMenu& menu);

// The tool buttons a center's head bar ends with: the data-center switch
// (its menu filled with the centers), 刷新 calling `refresh`, 帮助 on the
// topic and 关闭, under the window's own names and captions.
struct CenterTools {
    const char* switchName;
    QString switchCaption, helpCaption;
    const char* closeName;
    QString closeCaption, helpTopic;
};
void addCenterTools(QWidget& window, QWidget& bar, QHBoxLayout& head, QMenu& switchMenu, const CenterTools& tools,
                    const std::function<void()>& refresh);
// A detail center's card: ten lines of a caption and the field of the
// record shown (ten labels LabelLabel2 to LabelLabel11 in two columns).
using CardLines = std::array<std::pair<const char16_t*, const char16_t*>, 10>;
QGridLayout* buildCard(QWidget& parent, const CardLines& lines, std::array<QLabel*, 10>& card);
// The card of a record read by "B_HQ_Base;1" (its kind letter and id): the
// edit takes its full name; false (the card left as it was) when no record is read.
bool fillCard(client::TdmClient& dm, const QString& base, const QString& id, const CardLines& lines, QLineEdit& edit,
              const std::array<QLabel*, 10>& card);

// A detail center's edit of the partner (or goods) with its picker button
// (edtBtype, edtBtypeBtn): a pick shows the name and calls `show` with the id.
QLineEdit* addPickerEdit(QWidget& bar, QHBoxLayout& head, const QString& label, const std::function<bool(QString& id, QString& name)>& pick,
                         const std::function<void(const QString&)>& show);
// The bills a partner's business menu opens (suppliers: the estimated
// stock-in only when it is offered).
void fillBusinessMenu(QMenu& menu, bool customers, bool estimatedStockIn);

TfrmClientDataCdetail* ShowCustomerDetailCenter(client::TdmClient& dm, const QString& customer);
TfrmClientDataCdetail* ShowSupplierDetailCenter(client::TdmClient& dm, const QString& supplier);

} // namespace ledra::statistics
