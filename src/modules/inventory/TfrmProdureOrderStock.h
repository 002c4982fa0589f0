#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "modules/inventory/TemplateOrders.h"

#include <functional>

namespace ledra::inventory {

// The template order statistics ("模板订单统计"): above, each assembly
// template with the book stock and sales-ordered quantity of its product;
// below, the chosen template's components with their supplier, last price,
// stock and orders, the available quantity by the formula and a confirmed
// quantity per row, from which one purchase bill or purchase order draft is
// made per supplier.
class TfrmProdureOrderStock : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmProdureOrderStock(client::TdmClient& dm, const forms::TConditions& conditions, QWidget* parent = nullptr);

    // The component grid of the current template (its confirmed quantities lost).
    void FillComponents();
    const QList<TemplateComponent>& Components() const { return m_components; }
    // The confirmed quantity of a component row (1-based) as typed.
    void SetConfirmed(int row, const QString& text);
    // "查询条件": the conditions again, then the templates and components.
    bool AskConditions();
    // The formula edited, then the templates and components again.
    void btnCalFieldClick();
    const QString& Formula() const { return m_formula; }
    // "修改": the supplier of the current component row.
    void btnModifySupplierClick();
    // The drafts per supplier; the number saved (-1 when stopped before any save).
    int GenerateDrafts();

    // The test's seams: the formula dialog, the warehouse of the drafts, the
    // kind (1 bills, 2 orders; else cancelled), the confirmation, a supplier
    // pick (id and name; false cancelled), the confirmed quantity typed.
    std::function<bool(const QStringList& items, QString& formula)> editExpression;
    std::function<QString()> askStore;
    std::function<int()> askDraftKind;
    std::function<bool(const QString& question)> confirm;
    std::function<bool(QString& id, QString& name)> pickSupplier;
    std::function<QVariant(const QString& current)> askConfirmed;

    controls::TGeneralGrid* Down_GenGrid = nullptr;

protected:
    void AfterQuery() override;

private:
    void showComponents(double computedQty);
    double currentComputedQty() const;

    client::TdmClient& m_dm;
    QString m_formula;
    QList<TemplateComponent> m_components;
};

// OpenProdureOrderStockQuery(): the goods and dates asked, then the window.
void OpenProdureOrderStockQuery(client::TdmClient& dm);

} // namespace ledra::inventory
