#pragma once

#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

// 调用模板 of the assembly and split bill (16): a production template's rows
// into both grids, the goods going out into the main grid and the goods
// coming in into the second one. Windowless: the window's command and its
// picker (TfrmGetPtypeProdureList) call it.
namespace ledra::bills {

class BillDocument;

// What the template picker answers.
struct ProductionTemplateChoice {
    int templateId = 0;
    int kind = 0; // 1 assembly (components out, product in), any other value split
    QString productId;
    QString text;        // "调用组装模板：【name(number)】", kept by the window
    double quantity = 0; // the units to assemble or split
};

// The picker's description of a chosen template.
QString productionTemplateText(int kind, const QString& name, const QString& number);

// Fills both grids from the template's rows ("Suc_HQ_scmb_lb" mode 1): an
// assembly takes quantity × Qty of every component out and the product in;
// a split takes the product out at its cost price and spreads that cost over
// the components by their rates, the last component taking what is left so
// that the amounts add up exactly. A template without rows (another user
// deleted them) leaves the grids as they were after its message.
void LoadProductionTemplate(client::TdmClient& dm, BillDocument& doc, const ProductionTemplateChoice& choice);

} // namespace ledra::bills
