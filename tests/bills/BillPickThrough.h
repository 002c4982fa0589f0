#pragma once

#include "basedata/BaseDataFixture.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/bills/TfrmBillParent.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/bills/TfrmGetBillByVchType.h"

#include <QtCore/QList>

// 选单 as the user runs it: OK in the condition box, then the bill `dcode`
// chosen in the picker (0: 关闭); the rows the picker listed.
namespace ledra::test {

inline QList<int> pickThrough(bills::TfrmBillParent& w, int dcode, bool& taken)
{
    QList<int> listed;
    whenModal<forms::TfrmCondBox>([](forms::TfrmCondBox& box) { box.btnOKClick(); });
    whenModal<bills::TfrmGetBillByVchType>([&listed, dcode](bills::TfrmGetBillByVchType& p) {
        for (int r = 1; r <= p.rowCount(); ++r) {
            listed.append(p.cell(QStringLiteral("单内编"), r).toInt());
            if (listed.last() == dcode)
                p.MainGrid->SetCurrentRow(r);
        }
        (dcode > 0 ? p.btnSelected : p.btnCancel)->click();
    });
    taken = w.LoadFromOther();
    return listed;
}

} // namespace ledra::test
