/*
 * Works out the aging table by calling the server once for each chosen customer and turning each
 * answer into one row. AskAndRun obtains the conditions, RunAnalysis fills m_rows and appends the
 * total and share rows, and ShowRows rebuilds the columns and paints the grid from m_rows and
 * m_conditions. The ids, names and codes in the conditions are parallel lists: one index must mean
 * the same customer in all three. The dialog also edits the bucket widths and stores them when
 * accepted, before the analysis runs.
 */
#include "modules/receivables/TfrmAccountYearAnalysisQuery.h"

#include "common/format/NumberFormat.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::receivables {

using namespace ledra::controls;

namespace {

// The buckets take consecutive columns from kFirstBucket, bucket k going to kFirstBucket + k: the
// first to 418, the third to 420. The other columns must stay outside that run.
constexpr int kCode = 26, kName = 27, kLimit = 386, kTotal = 385, kFirstBucket = 418;

// Names no procedure, since RunAnalysis fetches the data itself. Grid totals are off because the
// total is an ordinary row of m_rows, and the columns listed here serve only until ShowRows adds
// the buckets.
forms::QueryDescription agingDescription()
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmAccountYearAnalysisQuery");
    d.functionCaption = QStringLiteral("账龄分析");
    d.title = QStringLiteral("账龄分析");
    d.helpTopic = QStringLiteral("业务查询/应收账款账龄分析");
    d.columns.totals = false;
    d.columns.shown = {QStringLiteral("行号;FIX"), QStringLiteral("单位编号"), QStringLiteral("单位全名"), QStringLiteral("税额;信用额度")};
    return d;
}

QString amountText(double v)
{
    return RoundTo4Str(v);
}

} // namespace

TfrmAccountYearAnalysisQuery::TfrmAccountYearAnalysisQuery(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, agingDescription(), parent)
    , m_dm(dm)
{
    Conditions.set(btCMode, QStringLiteral("R"));
    AskConditions = [this](AgingConditions& c) { return AskAgingCondition(m_dm, c, this); };
    AddCommand(QStringLiteral("btnMode"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskAndRun(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
}

// The dialog edits a copy, so cancelling leaves the last conditions as they were. The result tells
// only whether the dialog was accepted, not whether the analysis found anything.
bool TfrmAccountYearAnalysisQuery::AskAndRun()
{
    AgingConditions asked = m_conditions;
    if (!AskConditions(asked))
        return false;
    RunAnalysis(asked);
    return true;
}

// The conditions are kept even when nothing is found, so the next dialog starts from them.
bool TfrmAccountYearAnalysisQuery::RunAnalysis(const AgingConditions& conditions)
{
    m_conditions = conditions;
    m_rows.clear();
    Conditions.set(btDateEnd, conditions.endDate);
    bool found = false;
    for (qsizetype p = 0; p < conditions.ids.size(); ++p) {
        client::ClientDataSet answer;
        m_dm.OpenProcData(QStringLiteral("Suc_ysyf_zlfx;1"),
                          {QStringLiteral("@lMode"), QStringLiteral("@szEndDate"), QStringLiteral("@szdcid"), QStringLiteral("@zdy1"),
                           QStringLiteral("@zdy3"), QStringLiteral("@szACode"), QStringLiteral("@szwh_mc"), QStringLiteral("@zdy2")},
                          {0, conditions.endDate, conditions.ids[p], 0.0, 0.0, QString(), QString(), 0.0}, answer);
        // One customer with data is enough to show the table; customers without data still get
        // their row beside it.
        found = found || answer.data().rowCount() > 0;
        // QStringList::value gives an empty string past the end, so a missing code or name leaves
        // a blank cell rather than failing.
        m_rows.append(agingRow(conditions.codes.value(p), conditions.names.value(p), answer.data(), conditions.titles));
    }
    // The message is for customers who were asked about and had nothing. With no customer chosen
    // this branch is skipped, and the total and share rows follow on their own.
    if (!found && !conditions.ids.isEmpty()) {
        // Drops the rows collected for customers without data, so the grid behind the message is
        // empty.
        m_rows.clear();
        ShowRows();
        forms::ShowMsg(m_dm.GetServerMessage(2106), QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return false;
    }
    // The total is taken before it joins m_rows, so it does not count itself, and the share row is
    // then derived from that same total.
    const AgingRow total = totalRow(m_rows, m_dm.GetLibString(2734));
    m_rows.append(total);
    m_rows.append(shareRow(total));
    ShowRows();
    return true;
}

// The bucket titles can change with each run of the dialog, so the column list is rebuilt each
// time before the cells are written.
void TfrmAccountYearAnalysisQuery::ShowRows()
{
    forms::QueryColumns c = description().columns;
    c.shown = {QStringLiteral("行号;FIX"), QStringLiteral("单位编号"), QStringLiteral("单位全名"),
               QStringLiteral("税额;") + m_dm.GetLibString(2519)};
    // Column names count from 1 and buckets from 0: k = 0 gives "金额1;" followed by the first
    // title. A missing title leaves the caption empty.
    for (int k = 0; k < kAgeBuckets; ++k)
        c.shown << QStringLiteral("金额%1;").arg(k + 1) + m_conditions.titles.value(k).trimmed();
    c.shown << QStringLiteral("金额;") + m_dm.GetLibString(2734);
    SetColumns(c);
    GeneralGridModel& grid = GrdMain->Model();
    grid.ApplyFieldList();
    grid.ClearData();
    grid.SetDataRowCount(int(m_rows.size()));
    // Data rows in the grid count from 1, so m_rows[0] is written to row 1.
    for (int i = 0; i < m_rows.size(); ++i) {
        const AgingRow& r = m_rows[i];
        grid.SetDataCell(kCode, i + 1, r.code);
        grid.SetDataCell(kName, i + 1, r.name);
        grid.SetDataCell(kLimit, i + 1, r.limit);
        // A bucket without an amount stays blank instead of showing a zero; the has flag decides,
        // not the amount.
        for (int k = 0; k < kAgeBuckets; ++k)
            if (r.has[std::size_t(k)])
                grid.SetDataCell(kFirstBucket + k, i + 1, amountText(r.amounts[std::size_t(k)]));
        if (r.hasTotal)
            grid.SetDataCell(kTotal, i + 1, amountText(r.total));
    }
    grid.RenderView();
}

// Names, codes, titles and the end date are written only on OK, but a change of area clears
// conditions.ids at once. A caller that wants to keep its choice after a cancel must pass a copy,
// as AskAndRun does.
bool AskAgingCondition(client::TdmClient& dm, AgingConditions& conditions, QWidget* parent)
{
    const AgeBuckets stored = loadBuckets(dm);
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmAccountYearQuery"));
    dialog.setWindowTitle(dm.GetLibString(1315));
    auto* layout = new QVBoxLayout(&dialog);
    auto* widths = new QTableWidget(kAgeBuckets, 2, &dialog);
    widths->setHorizontalHeaderLabels({dm.GetLibString(3345), dm.GetLibString(1665)});
    for (int k = 0; k < kAgeBuckets; ++k) {
        auto* title = new QTableWidgetItem(stored[std::size_t(k)].title);
        // Titles are derived from the widths, so only the width column may be edited.
        title->setFlags(title->flags() & ~Qt::ItemIsEditable);
        widths->setItem(k, 0, title);
        widths->setItem(k, 1, new QTableWidgetItem(QString::number(stored[std::size_t(k)].width)));
    }
    // Reads the widths as they stand in the table. Text that is not a whole number becomes 0, and
    // so does an empty cell.
    const auto currentBuckets = [&] {
        std::array<int, kAgeBuckets> w{};
        for (int k = 0; k < kAgeBuckets; ++k)
            w[std::size_t(k)] = widths->item(k, 1)->text().trimmed().toInt();
        return retitledBuckets(w, stored, dm.GetLibString(3344), dm.GetLibString(3346));
    };
    // Connected after the table is filled, so building it does not trigger a recalculation.
    // Changes in the title column are ignored because the titles are output only.
    QObject::connect(widths, &QTableWidget::itemChanged, &dialog, [&](QTableWidgetItem* item) {
        if (item->column() != 1)
            return;
        const AgeBuckets b = currentBuckets();
        // Writing the cells back would emit itemChanged again and re-enter this handler without
        // end, so the table's signals are held until the block is left.
        const QSignalBlocker block(widths);
        for (int k = 0; k < kAgeBuckets; ++k) {
            widths->item(k, 0)->setText(b[std::size_t(k)].title);
            widths->item(k, 1)->setText(QString::number(b[std::size_t(k)].width));
        }
    });
    layout->addWidget(widths);
    auto* form = new QFormLayout;
    // The first time there is no earlier end date, and the login date is offered.
    auto* date = new QDateEdit(conditions.endDate.isEmpty() ? dm.login().LoginDate
                                                            : QDate::fromString(conditions.endDate, QStringLiteral("yyyy-MM-dd")),
                               &dialog);
    date->setCalendarPopup(true);
    form->addRow(QStringLiteral("查询截止日期"), date);
    auto* area = new QComboBox(&dialog);
    // This entry carries an empty value, which fill takes as no restriction by area.
    area->addItem(QStringLiteral("全部"), QString());
    client::ClientDataSet areas, customers;
    dm.OpenSQLData(QStringLiteral("Aging.Areas"), areas);
    for (qsizetype r = 0; r < areas.data().rowCount(); ++r)
        area->addItem(areas.data().value(r, 1).toString(), areas.data().value(r, 0).toString());
    form->addRow(QStringLiteral("地区"), area);
    layout->addLayout(form);
    // All customers are loaded once and filtered in memory, so a change of area needs no further
    // query. The columns are used by position: 0 the id, 1 the name shown, 2 the area, 3 the code.
    dm.OpenSQLData(QStringLiteral("Aging.Customers"), customers);
    auto* list = new QListWidget(&dialog);
    const auto fill = [&] {
        list->clear();
        const QString chosen = area->currentData().toString();
        const DataPacket& rows = customers.data();
        for (qsizetype r = 0; r < rows.rowCount(); ++r) {
            if (!chosen.isEmpty() && rows.value(r, 2).toString() != chosen)
                continue;
            auto* item = new QListWidgetItem(rows.value(r, 1).toString(), list);
            item->setData(Qt::UserRole, rows.value(r, 0));
            item->setData(Qt::UserRole + 1, rows.value(r, 3));
            // Customers from the last run are ticked again by id, which is why the ids must still
            // be in the conditions when the list is first filled.
            item->setCheckState(conditions.ids.contains(rows.value(r, 0).toString()) ? Qt::Checked : Qt::Unchecked);
        }
    };
    fill();
    // Connected after the first fill; the area entries added earlier would otherwise have cleared
    // the ids of the last run.
    QObject::connect(area, &QComboBox::currentIndexChanged, &dialog, [&](int) {
        conditions.ids.clear(); // ticks go with a change of area
        fill();
    });
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* all = buttons->addButton(QStringLiteral("全选"), QDialogButtonBox::ActionRole);
    QPushButton* none = buttons->addButton(dm.GetLibString(3310), QDialogButtonBox::ActionRole);
    // Works on the items in the list, so with an area chosen it ticks only that area's customers.
    const auto tick = [list](Qt::CheckState s) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(s);
    };
    QObject::connect(all, &QPushButton::clicked, &dialog, [&] { tick(Qt::Checked); });
    QObject::connect(none, &QPushButton::clicked, &dialog, [&] { tick(Qt::Unchecked); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const AgeBuckets chosen = currentBuckets();
    // Reached only after OK, so cancelling leaves the stored widths alone.
    saveBuckets(dm, chosen);
    conditions.endDate = date->date().toString(QStringLiteral("yyyy-MM-dd"));
    conditions.titles.clear();
    for (const AgeBucket& b : chosen)
        conditions.titles << b.title;
    // The three lists are emptied and refilled together, one entry to each for a ticked customer,
    // which keeps their indexes in step. Only customers in the list at this moment can be taken.
    conditions.ids.clear();
    conditions.names.clear();
    conditions.codes.clear();
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) {
            conditions.ids << list->item(i)->data(Qt::UserRole).toString();
            conditions.names << list->item(i)->text();
            conditions.codes << list->item(i)->data(Qt::UserRole + 1).toString();
        }
    return true;
}

// Cancelling the first dialog closes the window. An accepted dialog whose customers have no data
// leaves it open, ready for other conditions.
void ShowAgingAnalysis(client::TdmClient& dm)
{
    auto* window = new TfrmAccountYearAnalysisQuery(dm);
    forms::ShowMdiChild(window);
    if (!window->AskAndRun())
        window->close();
    window->EndSetup();
}

} // namespace ledra::receivables
