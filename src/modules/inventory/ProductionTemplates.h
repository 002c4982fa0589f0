#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

// The production templates ("生产模板") without their windows: a template as
// the editor holds it, the checks of its save in the order the user meets
// them, and the save through "Suc_Scmb1" in one server transaction (the
// header, the stored components cleared, then each row the editor holds).

namespace ledra::inventory {

struct TemplateRow {
    QString goods;
    QString qty;  // the quantity cell as typed
    QString rate; // the amount split ratio cell (split templates)
};

struct ProductionTemplate {
    int kind = 1; // 1 assembly, 2 split
    int id = 0;   // 0 until saved
    QString number, name, remark, product;
    QList<TemplateRow> rows;
};

// The refusal of a save (empty: it may be saved).
QString templateSaveRefusal(const ProductionTemplate& t);
// Saves the template (`asNew`: as a new one, "另存为"); its id is set. The
// server's refusal code, else 0.
int saveProductionTemplate(client::TdmClient& dm, ProductionTemplate& t, bool asNew);

} // namespace ledra::inventory
