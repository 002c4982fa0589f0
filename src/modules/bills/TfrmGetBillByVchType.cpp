/*
 * Runs the list query for a source bill type, shows the answer in a picker dialog and hands back
 * the dcode of the chosen bill. The constructor fits columns and field maps to the source and
 * target types and hooks the choice; reload must follow to fill the list, which the two Select
 * functions do before they open the dialog. In row mode the cursor drives loadLines, which keeps
 * the line grid on one bill, remembered in m_linesOf. The choice freezes the ticks into text
 * marks, and tickedLines turns such marks back into line ids.
 */
#include "modules/bills/TfrmGetBillByVchType.h"

#include "common/format/NumberRead.h"
#include "common/misc/BasicTypes.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/core/ConditionProcedures.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/bills/BillSourcePick.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QSplitter>

namespace ledra::bills {

namespace {

// Cell kinds of the line grid: the tick, and the line's dj_jlid, from which the marks are built.
constexpr int kTick = 158, kLineId = 441;

// Both ends belong to the range: 46 and 49 are in, 45 and 50 are out.
bool isWarehouseBill(int type)
{
    return type >= 46 && type <= 49;
}

// The inbound types, whose amount tells the cost.
bool isInbound(int type)
{
    static const QList<int> inbound{14, 27, 29, 30, 34, 45, 46, 126, 140, 161, 162, 163, 167, 169};
    return inbound.contains(type);
}

// The source type decides the layout, and the target can only take the amount away: for a source
// that is no order, a target of 47 drops 金额 just as a source of 47 does. The amount is appended
// between the two fixed groups so that it stands before 摘要.
QStringList visibleColumns(int source, int target)
{
    if (isOrderSource(source))
        return {QStringLiteral("行号;FIX"), QStringLiteral("日期"),     QStringLiteral("单据编号"),
                QStringLiteral("摘要"),     QStringLiteral("单位全名"), QStringLiteral("仓库全名"),
                QStringLiteral("经手人"),   QStringLiteral("制单人"),   QStringLiteral("单据类型")};
    QStringList shown{QStringLiteral("行号;FIX"), QStringLiteral("日期"), QStringLiteral("单据编号"), QStringLiteral("单据类型")};
    // A warehouse bill and the assemblies carry no amount worth choosing by.
    if (!isWarehouseBill(source) && !isWarehouseBill(target) && source != 16 && source != 17 && source != 139)
        shown.append(QStringLiteral("金额"));
    shown += {QStringLiteral("摘要"), QStringLiteral("经手人"), QStringLiteral("制单人")};
    return shown;
}

// Each entry ties a grid column to a field of the query's answer. 单内编 is mapped though
// visibleColumns never shows it, because the choice and the line list read the dcode from it;
// dropping it would leave no bill choosable.
QStringList fieldMap(int source)
{
    if (isOrderSource(source))
        return {QStringLiteral("单内编;Dcode"),  QStringLiteral("日期;Date"),       QStringLiteral("单据编号;Number"),
                QStringLiteral("摘要;ZY"),       QStringLiteral("单位全名;bwh_mc"), QStringLiteral("仓库全名;kwh_mc"),
                QStringLiteral("经手人;ewh_mc"), QStringLiteral("制单人;owh_mc"),   QStringLiteral("单据类型;billstyle")};
    return {QStringLiteral("日期;Date"),        QStringLiteral("单据编号;Number"), QStringLiteral("字符串1;cDjType"),
            QStringLiteral("金额;total"),       QStringLiteral("摘要;ZY"),         QStringLiteral("经手人;eType"),
            QStringLiteral("制单人;ZDR_name1"), QStringLiteral("红冲;Red_Z"),      QStringLiteral("单据类型;billstyle"),
            QStringLiteral("单内编;dCode")};
}

QStringList lineColumns(int source)
{
    QStringList shown{QStringLiteral("行号;FIX"), QStringLiteral("是否;选中"), QStringLiteral("商品编号"), QStringLiteral("商品全名"),
                      QStringLiteral("单据备注"), QStringLiteral("数量"),      QStringLiteral("折后单价"), QStringLiteral("金额"),
                      QStringLiteral("折扣率"),   QStringLiteral("税率"),      QStringLiteral("价税合计")};
    // Types 11 and 34 get one more column, which kLineFields fills from ToQty.
    if (source == 11 || source == 34)
        shown.append(QStringLiteral("到货数量;退货数量"));
    return shown;
}

// 单内编, 整数1 and 单据类型 are loaded without being shown. 整数1 holds dj_jlid, which identifies a line in
// the marks and also tells lineCount where the lines end.
const QStringList kLineFields{QStringLiteral("商品编号;ACODE"), QStringLiteral("商品全名;wh_mc"),    QStringLiteral("数量;QTY"),
                              QStringLiteral("金额;TOTAL"),     QStringLiteral("折后单价;agiPRICE"), QStringLiteral("折扣率;agi"),
                              QStringLiteral("税率;TAX"),       QStringLiteral("价税合计;CJ_TOTAL"), QStringLiteral("单据备注;BZ"),
                              QStringLiteral("单内编;dCODE"),   QStringLiteral("整数1;dj_jlid"),     QStringLiteral("单据类型;billstyle"),
                              QStringLiteral("到货数量;ToQty")};

// Spaces and case are ignored, so " t " counts as ticked; an empty cell or "F" does not. Grid
// cells and the value part of a mark are both read through this.
bool isTicked(const QString& cell)
{
    return cell.trimmed().compare(u"T", Qt::CaseInsensitive) == 0;
}

} // namespace

// The base class is built before the Conditions member is filled, so the title, columns and field
// map are taken from the parameter. Without rowMode, Detail_GenGrid stays null, and the line
// methods test for that.
TfrmGetBillByVchType::TfrmGetBillByVchType(client::TdmClient& dm, const forms::TConditions& conditions, bool rowMode, QWidget* parent)
    : TfrmRowPicker(dm, QStringLiteral("单据选择:") + dm.tables().billStyleName(conditions.integer(btVchType)),
                    visibleColumns(conditions.integer(btVchType), conditions.integer(btCustom25)), fieldMap(conditions.integer(btVchType)),
                    parent)
{
    setObjectName(QStringLiteral("frmGetBillByVchType"));
    Conditions = conditions;
    btnCancel->setText(QStringLiteral("关闭"));
    btnQueryCond = addButton(QStringLiteral("btnQueryCond"), QStringLiteral("查询条件"));
    btnRefresh = addButton(QStringLiteral("btnRefresh"), QStringLiteral("刷新"));
    // The dialog works directly on Conditions, so confirmed answers also hold for later refreshes;
    // the list is queried again only after a confirmation.
    connect(btnQueryCond, &QAbstractButton::clicked, this, [this] {
        if (forms::ShowCondBox(services().dataModule(), Conditions, sourceBillListConditionSet(), forms::TUnitType::utJxc))
            reload();
    });
    connect(btnRefresh, &QAbstractButton::clicked, this, [this] { reload(); });
    onChoose = [this](int row) {
        m_chosen = cell(QStringLiteral("单内编"), row).toInt();
        if (!Detail_GenGrid)
            return;
        if (m_linesOf != m_chosen)
            loadLines();
        const auto& g = Detail_GenGrid->Model();
        m_marks.clear();
        for (int r = 1; r <= lineCount(); ++r)
            m_marks.append(g.GetCell(kLineId, r).trimmed() + (isTicked(g.GetCell(kTick, r)) ? QStringLiteral("=T") : QStringLiteral("=F")));
    };
    // A blank or unreadable 单内编 converts to 0, so a row without a bill cannot be chosen.
    canChoose = [this](int row) { return cell(QStringLiteral("单内编"), row).toInt() > 0; };
    if (!rowMode)
        return;

    // The lines of the bill under the cursor, below the list.
    auto* layout = qobject_cast<QBoxLayout*>(pnlEntry->layout());
    auto* splitter = new QSplitter(Qt::Vertical, pnlEntry);
    // The list leaves the layout before the splitter takes it over; the splitter then goes into
    // the layout in its place, with the stretch.
    layout->removeWidget(MainGrid);
    splitter->addWidget(MainGrid);
    Detail_GenGrid = new controls::TGeneralGrid(splitter);
    Detail_GenGrid->setObjectName(QStringLiteral("Detail_GenGrid"));
    splitter->addWidget(Detail_GenGrid);
    layout->addWidget(splitter, 1);
    const int source = Conditions.integer(btVchType);
    Detail_GenGrid->FieldListAll() = lineColumns(source);
    Detail_GenGrid->Model().FieldListNameVs() = kLineFields;
    // A double click ticks and unticks a line; only the tick column toggles.
    Detail_GenGrid->Model().OnChangeYesNoFieldEvent = [](int kind, bool& allow) { allow = kind == kTick; };
    actSelectAll = new QAction(QStringLiteral("全选"), this);
    actSelectAll->setObjectName(QStringLiteral("actSelectAll"));
    actSelectAll->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    actClearSelect = new QAction(QStringLiteral("取消全选"), this);
    actClearSelect->setObjectName(QStringLiteral("actClearSelect"));
    actClearSelect->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    for (QAction* a : {actSelectAll, actClearSelect}) {
        // This context limits Ctrl+A and Ctrl+Z to the time the line grid or a child of it has the
        // focus, so they don't act while the user is in the bill list. Adding the actions to the
        // grid also fills its context menu.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        Detail_GenGrid->addAction(a);
    }
    Detail_GenGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(actSelectAll, &QAction::triggered, this, [this] { tickAllLines(true); });
    connect(actClearSelect, &QAction::triggered, this, [this] { tickAllLines(false); });
    // The lines follow the bill under the cursor.
    connect(&MainGrid->Model(), &controls::GeneralGridModel::currentRowChanged, this, [this](int) { loadLines(); });
    resize(620, 440);
}

// A negative code returns before anything is shown, so the previous list and its lines stay in
// place.
int TfrmGetBillByVchType::reload()
{
    const int source = Conditions.integer(btVchType);
    client::ClientDataSet rows;
    const int code = forms::runConditionQuery(services(), sourceListProcedure(source), Conditions, rows, forms::RefusalStyle::Dialog);
    if (code < 0)
        return code;
    if (isInbound(source))
        showRows(rows.data(), {385});
    else
        showRows(rows.data());
    // No bill has -1, so loadLines cannot take its early exit. Without this, a refresh that leaves
    // the cursor on the same bill would keep the old lines and ticks.
    m_linesOf = -1;
    loadLines();
    return code;
}

void TfrmGetBillByVchType::loadLines()
{
    if (!Detail_GenGrid)
        return;
    const int row = MainGrid->GetCurrentRow();
    // A cursor outside the filled rows gives 0, which stands for no bill and leads to an empty
    // line grid.
    const int dcode = row >= 1 && row <= rowCount() ? cell(QStringLiteral("单内编"), row).toInt() : 0;
    // Repeated cursor signals for the same bill end here, which spares a query and keeps the
    // ticks.
    if (dcode == m_linesOf)
        return;
    m_linesOf = dcode;
    auto& g = Detail_GenGrid->Model();
    client::ClientDataSet lines(QStringLiteral("cdsLines"));
    // For dcode 0 the procedure is not called, and loading the untouched data set empties the
    // grid.
    if (dcode > 0)
        services().dataModule().OpenProcData(QStringLiteral("Suc_HQ_djLines"), {QStringLiteral("@dcode"), QStringLiteral("@billstyle")},
                                             {dcode, Conditions.integer(btVchType)}, lines);
    g.ClearMaskedKinds();
    g.LoadFromDataSet(lines.data());
    // Line amounts of an inbound type are masked for a user without right 1519. The mask is
    // cleared before each load and set anew here, so it follows the current type and right.
    if (isInbound(Conditions.integer(btVchType)) && !services().HasRight(1519))
        g.MaskKinds({363, 385, 387});
    g.ApplyFieldList();
    // Ticks don't survive a change of bill: coming back to an earlier one shows it fully ticked
    // again. The marks of a former choice are dropped with them.
    tickAllLines(true);
    m_marks.clear();
}

// Counts from row 1 and stops at the first blank line id, so filler rows at the bottom are left
// out: ids 5, 6, blank give 2.
int TfrmGetBillByVchType::lineCount() const
{
    if (!Detail_GenGrid)
        return 0;
    const auto& g = Detail_GenGrid->Model();
    int rows = 0;
    for (int r = 1; r < g.RowCount() && !g.GetCell(kLineId, r).trimmed().isEmpty(); ++r)
        ++rows;
    return rows;
}

void TfrmGetBillByVchType::tickAllLines(bool ticked)
{
    if (!Detail_GenGrid)
        return;
    auto& g = Detail_GenGrid->Model();
    // Only rows that hold a line are written, so filler rows never get a tick.
    for (int r = 1; r <= lineCount(); ++r)
        g.SetCell(kTick, r, ticked ? QStringLiteral("T") : QStringLiteral("F"));
}

int SelectSourceBill(client::TdmClient& dm, const forms::TConditions& conditions, QWidget* parent)
{
    TfrmGetBillByVchType form(dm, conditions, false, parent);
    // The list is filled before the dialog opens, so a refused query ends here without showing an
    // empty window.
    if (form.reload() < 0)
        return 0;
    if (form.exec() != QDialog::Accepted)
        return 0;
    return form.chosenDcode();
}

int SelectSourceBillRows(client::TdmClient& dm, const forms::TConditions& conditions, QStringList& lines, QWidget* parent)
{
    // Clearing first means that every early return leaves the caller with an empty list. A
    // returned dcode does not promise a ticked line, as the marks may all be "=F".
    lines.clear();
    TfrmGetBillByVchType form(dm, conditions, true, parent);
    if (form.reload() < 0)
        return 0;
    if (form.exec() != QDialog::Accepted || form.chosenDcode() <= 0)
        return 0;
    lines = form.lineMarks();
    return form.chosenDcode();
}

QSet<int> tickedLines(const QStringList& marks)
{
    QSet<int> out;
    for (const QString& mark : marks) {
        const qsizetype eq = mark.indexOf(QLatin1Char('='));
        // The id must not be empty, hence a position above 0: "7=T", "8=F" and "=T" together give
        // just 7. A mark without "=" is skipped, and a repeated id is held once.
        if (eq > 0 && isTicked(mark.mid(eq + 1)))
            out.insert(StrToIntSafe(mark.left(eq)));
    }
    return out;
}

} // namespace ledra::bills
