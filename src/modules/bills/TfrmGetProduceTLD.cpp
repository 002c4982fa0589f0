/*
 * Lets the user pick production or outsourcing tasks from a grid and hands the result back as a
 * dataset. The mode text in the conditions is fixed at construction and decides the columns, the
 * title and what a double click does. loadTasks fills Tasks and the grid; choose then turns the
 * ticked rows or the current row into Taken, and the dialog accepts only when choose succeeds.
 * SelectProductionTask runs these steps in order and passes conditions and rows to the caller only
 * after acceptance.
 */
#include "modules/bills/TfrmGetProduceTLD.h"

#include "common/misc/BasicTypes.h"
#include "common/format/NumberRead.h"
#include "controls/grid/GeneralGrid.h"
#include "protocol/client/ServerConnection.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::bills {
namespace {

// Column numbers as GetCell and SetCell take them; the double click event reports its column in
// the same numbering.
constexpr int kTicked = 158, kTaskId = 78;
// Limit on the ids choose collects: with 103 ticks the first 100 in list order are taken.
constexpr int kMostTicked = 100;

// Blanks around the letter and its case do not matter, so " t " counts as ticked while an empty
// cell or "F" does not.
bool isTicked(const QString& cell)
{
    return cell.trimmed().compare(u"T", Qt::CaseInsensitive) == 0;
}

} // namespace

// Builds the controls and column lists only; no task is read before loadTasks.
TfrmGetProduceTLD::TfrmGetProduceTLD(client::TdmClient& dm, const forms::TConditions& conditions, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_mode(conditions.text(btCMode).trimmed())
{
    setObjectName(QStringLiteral("frmGetProduceTLD"));
    // Must come before the column setup, because outsourcing() reads the bill type from
    // Conditions. choose later writes the ticked ids here as well.
    Conditions = conditions;
    auto* layout = new QVBoxLayout(pnlEntry);
    layout->setContentsMargins(4, 4, 4, 4);
    grdList = new controls::TGeneralGrid(pnlEntry);
    grdList->setObjectName(QStringLiteral("grdList"));
    layout->addWidget(grdList, 1);
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->addStretch();
    btnSelected = new QPushButton(QStringLiteral("确定"), pnlBottom);
    btnSelected->setObjectName(QStringLiteral("btnSelected"));
    btnSelected->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlBottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addWidget(btnSelected);
    bottom->addWidget(btnCancel);
    connect(btnSelected, &QAbstractButton::clicked, this, [this] {
        if (choose())
            accept();
    });
    connect(btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);

    // True when the list shows processing partners instead of workshops. In mode "SCRWD" it stays
    // false even with 168 in btCustom25, as taskMode() rules out the second test.
    const bool partners = m_mode == u"WWJGRWD" || (!taskMode() && outsourcing());
    // The part before the semicolon is the field name that ties a column to its binding in names
    // below; the part after it is the caption.
    QStringList all{QStringLiteral("行号"),
                    QStringLiteral("单据编号;任务单编号"),
                    QStringLiteral("字符串1;制单日期"),
                    QStringLiteral("商品编号;货品编号"),
                    QStringLiteral("商品全名;货品名称"),
                    QStringLiteral("规格"),
                    QStringLiteral("型号")};
    // Index 1 puts the tick column directly behind the row number.
    if (taskMode())
        all.insert(1, QStringLiteral("是否;选择"));
    if (partners)
        all << QStringLiteral("单位全名;加工单位") << QStringLiteral("数量;委外加工数量");
    else
        all << QStringLiteral("单位全名;生产车间") << QStringLiteral("数量;生产数量") << QStringLiteral("成本对象名称");
    all << QStringLiteral("单位") << QStringLiteral("字符串5;已验收数量") << QStringLiteral("字符串6;剩余数量")
        << QStringLiteral("字符串2;单据来源") << QStringLiteral("字符串3;单据状态") << QStringLiteral("字符串4;计划完工日期");
    grdList->FieldListAll() = all;
    // Binds grid fields to columns of the result. ID号 is bound without being shown, since choose
    // needs the task id but the user does not.
    QStringList names{QStringLiteral("基本REC;WL_ID"),
                      QStringLiteral("单据编号;taskbillno"),
                      QStringLiteral("字符串1;RWD_RQ"),
                      QStringLiteral("单位ID;btypeid"),
                      partners ? QStringLiteral("单位全名;bfullname") : QStringLiteral("单位全名;dfullname"),
                      QStringLiteral("商品编号;PUSERCODE"),
                      QStringLiteral("商品全名;PFULLNAME"),
                      QStringLiteral("规格;STANDARD"),
                      QStringLiteral("型号;TYPE"),
                      QStringLiteral("单位;unit1"),
                      QStringLiteral("数量;TaskQty"),
                      QStringLiteral("字符串5;Incoming"),
                      QStringLiteral("字符串6;Surplus"),
                      QStringLiteral("ID号;ID"),
                      QStringLiteral("字符串2;DJ_LYMS"),
                      QStringLiteral("字符串3;DJ_ZTMS"),
                      QStringLiteral("字符串4;JH_WGRQ"),
                      QStringLiteral("数量1;UnitRate")};
    if (!partners)
        names << QStringLiteral("成本对象名称;CBDX_MC");
    grdList->Model().FieldListNameVs() = names;
    // Only the double click ticks (the grid's own toggle stays off); outside
    // the task modes a double click takes the task.
    grdList->Model().OnChangeYesNoFieldEvent = [](int, bool& allow) { allow = false; };
    // In the task modes a double click counts only on the tick column. Otherwise the row must lie
    // within 1 to taskCount(), and choose then works from the grid's current row.
    grdList->Model().DblClickColEvent = [this](int kind, int row) {
        if (taskMode()) {
            if (kind == kTicked)
                toggle(row);
        } else if (row >= 1 && row <= taskCount() && choose()) {
            accept();
        }
    };
    SetTitle(m_mode == u"WWJGRWD" || (!taskMode() && outsourcing()) ? QStringLiteral("选择委外加工任务单")
                                                                    : QStringLiteral("选择生产任务单"));
    resize(720, 380);
}

// Bill type 168 counts only outside the task modes; inside them the mode text alone decides.
bool TfrmGetProduceTLD::outsourcing() const
{
    return m_mode == u"WWJGRWD" || (!taskMode() && Conditions.value(btCustom25).toInt() == 168);
}

void TfrmGetProduceTLD::loadTasks()
{
    // Dropping the earlier rows first keeps a failed call from leaving an outdated list on screen.
    Tasks.close();
    try {
        services().dataModule().OpenProcData(QStringLiteral("P_SC_RWD_TO_JXC;1"), {QStringLiteral("@lMode"), QStringLiteral("@szATypeID")},
                                             {outsourcing() ? 1 : 0, QStringLiteral("0")}, Tasks);
    } catch (const ServerError& e) {
        forms::ShowMsg(e.message(), QString(), forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
    }
    auto& g = grdList->Model();
    g.LoadFromDataSet(Tasks.data());
    g.ApplyFieldList();
    if (Tasks.recordCount() == 0)
        forms::ShowMsg(outsourcing() ? QStringLiteral("没有可以选择的委外加工任务单。") : QStringLiteral("没有可以选择的生产任务单。"),
                       QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// Upper bound for the one-based rows in toggle, choose and the double click, taken from the
// dataset and not from the grid.
int TfrmGetProduceTLD::taskCount() const
{
    return int(Tasks.recordCount());
}

void TfrmGetProduceTLD::toggle(int row)
{
    if (!taskMode() || row < 1 || row > taskCount())
        return;
    auto& g = grdList->Model();
    // Whatever is not "T" turns into "T", so a cell that is still empty gets ticked by the first
    // double click.
    g.SetCell(kTicked, row, isTicked(g.GetCell(kTicked, row)) ? QStringLiteral("F") : QStringLiteral("T"));
}

bool TfrmGetProduceTLD::choose()
{
    const auto& g = grdList->Model();
    if (taskMode()) {
        QVariantList ids;
        // Walking from the top keeps the ids in list order, whatever order they were ticked in.
        // Once the limit is reached, further ticks are passed over.
        for (int r = 1; r <= taskCount(); ++r)
            if (isTicked(g.GetCell(kTicked, r)) && ids.size() < kMostTicked)
                ids.append(StrToIntSafe(g.GetCell(kTaskId, r)));
        // Nothing ticked: no message appears, the dialog just stays open.
        if (ids.isEmpty())
            return false;
        Conditions.set(btCustom30, ids);
        // The whole list goes along, so only the ids in btCustom30 tell which rows were ticked.
        Taken.open(Tasks.data());
        return true;
    }
    const int row = g.DataRowOf(g.GetCurrentRow());
    if (row < 1 || row > taskCount())
        return false;
    const DataPacket& tasks = Tasks.data();
    // Grid rows count from 1 and dataset records from 0, so row 3 reads record 2. TLD_ID is bound
    // to no grid column and has to come from the dataset.
    const QString list = tasks.value(row - 1, tasks.fieldIndex(u"TLD_ID")).toString().trimmed();
    // Empty or "0" means the task has no material list, which spares the server call.
    if (list.isEmpty() || list == u"0") {
        forms::ShowMsg(QStringLiteral("没有找到与该任务单相关的已审核投料单！"), QString(), forms::TMsgKind::mkError,
                       forms::TMsgButton::mbtOK);
        return false;
    }
    try {
        const int code = services().dataModule().OpenProcData(QStringLiteral("P_SC_TL_TO_JXC;1"),
                                                              {QStringLiteral("@lMode"), QStringLiteral("@szATypeID"),
                                                               QStringLiteral("@szBTypeID")},
                                                              {1, list, outsourcing() ? QStringLiteral("1") : QStringLiteral("0")}, Taken);
        // A negative code is reported like a missing list, while a thrown ServerError shows its
        // own text. Both keep the dialog open.
        if (code < 0) {
            forms::ShowMsg(QStringLiteral("没有找到与该任务单相关的已审核投料单！"), QString(), forms::TMsgKind::mkError,
                           forms::TMsgButton::mbtOK);
            return false;
        }
    } catch (const ServerError& e) {
        forms::ShowMsg(e.message(), QString(), forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
        return false;
    }
    return true;
}

bool SelectProductionTask(client::TdmClient& dm, forms::TConditions& conditions, client::ClientDataSet& rows, QWidget* parent)
{
    TfrmGetProduceTLD form(dm, conditions, parent);
    // Read before exec, so the message about an empty list appears ahead of the dialog, which
    // still opens afterwards.
    form.loadTasks();
    if (form.exec() != QDialog::Accepted)
        return false;
    // Conditions and Taken belong to the form, which lives only until this function returns, so
    // both are handed over here.
    conditions = form.Conditions;
    rows.close();
    rows.open(form.Taken.data());
    return true;
}

} // namespace ledra::bills
