// 调用模板 of the assembly and split bill: the template picker, then the
// template's rows into both grids (LoadProductionTemplate).
#include "modules/bills/TfrmBillParent.h"

#include "modules/bills/BillProductionTemplate.h"
#include "modules/bills/TfrmGetPtypeProdureList.h"
#include "session/TdmClient.h"

#include <QtWidgets/QToolBar>

namespace ledra::bills {

void TfrmBillParent::buildLoadTemplateCommand()
{
    acLoadTemplate = new QAction(QStringLiteral("调用模板"), this);
    acLoadTemplate->setObjectName(QStringLiteral("acLoadTemplate"));
    ToolBar->insertAction(acFirst, acLoadTemplate);
    connect(acLoadTemplate, &QAction::triggered, this, [this] { LoadProductionTemplate(); });
}

void TfrmBillParent::refreshLoadTemplateCommand(const BillCommands& k)
{
    acLoadTemplate->setVisible(k.loadTemplate.visible);
    acLoadTemplate->setEnabled(k.loadTemplate.enabled);
}

bool TfrmBillParent::LoadProductionTemplate()
{
    completeEdits();
    client::TdmClient& dm = services().dataModule();
    ProductionTemplateChoice choice;
    if (!SelectProdureTemplate(dm, choice, this))
        return false;
    m_templateText = choice.text;
    {
        forms::BusyCursor busy;
        bills::LoadProductionTemplate(dm, *m_doc, choice);
    }
    // Both grids' quantities in both units, where the layout shows them.
    if (dm.SysOption(33) && m_doc->layout().Columns[130].Visible)
        for (const bool other : {false, true})
            m_rowFill->fillMixedUnitTexts(other);
    showTotals();
    RefreshCommands();
    return true;
}

} // namespace ledra::bills
