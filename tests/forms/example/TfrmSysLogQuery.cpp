/*
 * Builds a query window that lists log rows between two dates. The constructor names the
 * procedure, sets its fixed condition, ties each date edit to a condition slot and maps the grid's
 * headings to the procedure's fields. Query then copies the edits into the conditions, opens the
 * query and shows the rows; InitForm does this once without waiting for the user.
 */
#include "forms/example/TfrmSysLogQuery.h"

#include "controls/edits/EmptyDate.h"
#include "controls/grid/GeneralGrid.h"

#include <QtWidgets/QVBoxLayout>

namespace ledra::example {

using namespace ledra::controls;

TfrmSysLogQuery::TfrmSysLogQuery(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryParent(dm, parent)
{
    setObjectName(QStringLiteral("frmSysLogQuery"));
    FunctionCaption = QStringLiteral("系统日志");
    ModuleLogName = QStringLiteral("系统日志查询");
    ProcName = QStringLiteral("Jb_HQ_RZ");
    // The procedure's mode and date bounds are the slots of its parameter
    // names ("@cMode", "@zdy2", "@zdy3").
    Conditions.set(btCMode, QStringLiteral("R"));
    auto* layout = new QVBoxLayout(pnlEntry);
    auto dateEdit = [this](TBasicType kind, const QString& caption) {
        auto* e = new TLabelEmptyDate(pnlEntry);
        e->Binding().BasicType = kind;
        e->Binding().ShowCustomCaption = true; // keeps the caption given here
        e->SetCaption(caption);
        return e;
    };
    edtFrom = dateEdit(btCustom02, QStringLiteral("开始日期"));
    edtTo = dateEdit(btCustom03, QStringLiteral("结束日期"));
    grdLog = new TGeneralGrid(pnlEntry);
    grdLog->setObjectName(QStringLiteral("grdLog"));
    // The row number has no entry in the mapping below, as no field of the procedure feeds it.
    grdLog->Model().FieldListAll() = {QStringLiteral("行号"), QStringLiteral("日期"), QStringLiteral("职员全名"), QStringLiteral("摘要"),
                                      QStringLiteral("备注")};
    // The procedure's field of each column.
    grdLog->Model().FieldListNameVs() = {QStringLiteral("日期;DATE"), QStringLiteral("职员全名;etion"), QStringLiteral("摘要;EVENT"),
                                         QStringLiteral("备注;HOSTNAME")};
    layout->addWidget(edtFrom);
    layout->addWidget(edtTo);
    layout->addWidget(grdLog, 1);
    SetTitle(QStringLiteral("系统日志"));
}

void TfrmSysLogQuery::InitForm()
{
    TfrmQueryParent::InitForm();
    Query();
}

int TfrmSysLogQuery::Query()
{
    // This must come before OpenQuery, or the query would run with the dates of the previous call.
    ControlsToConditions();
    const int code = OpenQuery();
    // A negative code means failure: the grid is left alone and the caller gets the code.
    if (code >= 0)
        ShowQueryData();
    return code;
}

} // namespace ledra::example
