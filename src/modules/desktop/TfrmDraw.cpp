/*
 * Draws bar charts from a grid of text cells, and shows an account's monthly debit and credit as a
 * table with such a chart. ShowBarChart turns the grid into BarChartData, and TfrmDraw rebuilds
 * its charts from that data each time the grid lines are switched. TDrawBarCWForm loads the
 * figures into m_pool, laid out as ShowBarChart takes it: names, colours, then one row per month.
 * The visible table is filled from the first twelve of those month rows, so load has to run before
 * table or chart has figures.
 */
#include "modules/desktop/TfrmDraw.h"

#include "forms/print/FormPrint.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "common/format/NumberFormat.h"
#include "session/services/ResultCodes.h"
#include "session/services/SharedLookups.h"

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::desktop {
namespace {

const QColor kChartBackground(243, 219, 203);

} // namespace

TfrmDraw::TfrmDraw(const BarChartData& data, const QString& title, bool separate, QWidget* parent)
    : QDialog(parent)
    , m_data(data)
    // Bands are drawn only for two series or more.
    , m_separate(separate && data.series.size() >= 2)
{
    setObjectName(QStringLiteral("frmDraw"));
    setWindowTitle(title);
    setMinimumSize(480, 360);
    auto* layout = new QVBoxLayout(this);
    m_plots = new QVBoxLayout;
    layout->addLayout(m_plots, 1);
    auto* buttons = new QHBoxLayout;
    GridBtn = new QPushButton(QStringLiteral("显示格栅"), this);
    GridBtn->setCheckable(true);
    GridBtn->setChecked(true);
    CloseBtn = new QPushButton(QStringLiteral("关闭"), this);
    buttons->addStretch();
    buttons->addWidget(GridBtn);
    buttons->addWidget(CloseBtn);
    layout->addLayout(buttons);
    connect(GridBtn, &QPushButton::toggled, this, &TfrmDraw::draw);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Needs m_plots and GridBtn, so it comes after both are made.
    draw();
}

void TfrmDraw::draw()
{
    // A layout item does not own its widget, so both are deleted. The view takes its chart with
    // it, which leaves the pointers in m_charts dead until the list is cleared.
    while (QLayoutItem* item = m_plots->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_charts.clear();
    // Each group becomes one chart, and an empty group stands for all series: three series give
    // {0}, {1}, {2} when separate, else a single empty group.
    QList<QList<int>> groups;
    if (m_separate)
        for (int i = 0; i < m_data.series.size(); ++i)
            groups.append(QList<int>{i});
    else
        groups.append(QList<int>());
    for (const QList<int>& group : groups) {
        auto* chart = new QChart;
        chart->setBackgroundBrush(kChartBackground);
        auto* bars = new QBarSeries(chart);
        for (int i = 0; i < m_data.series.size(); ++i) {
            if (!group.isEmpty() && !group.contains(i))
                continue;
            const BarChartData::Series& s = m_data.series[i];
            auto* set = new QBarSet(s.name);
            set->setColor(s.colour);
            // A missing value becomes a bar of height 0; skipping it would shift the later bars to
            // the wrong category.
            for (const std::optional<double>& v : s.values)
                *set << v.value_or(0);
            bars->append(set);
        }
        chart->addSeries(bars);
        auto* categories = new QBarCategoryAxis(chart);
        categories->append(m_data.categories);
        categories->setGridLineVisible(GridBtn->isChecked());
        // Qt attaches a series only to an axis of its own chart, so series and axis are both added
        // before attachAxis.
        chart->addAxis(categories, Qt::AlignBottom);
        bars->attachAxis(categories);
        auto [upper, lower] = m_data.bounds(group);
        if (group.isEmpty() && upper == 0 && lower == 0)
            upper = 1;
        // Equal bounds would give an axis without height and ten steps of 0; bounds 5 and 5 become
        // 6 and 5.
        if (upper == lower)
            upper = lower + 1;
        // Eleven ticks from the top, labelled as the chart always wrote them.
        auto* values = new QCategoryAxis(chart);
        values->setRange(lower, upper);
        values->setStartValue(lower);
        values->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        const QStringList labels = BarChartData::ticks(upper, lower);
        // QCategoryAxis takes a label only if its value lies above the one before, so the labels,
        // which run from the top down, are read backwards. With bounds 100 and 0, t = 10 gives 0,
        // t = 9 gives 10 and t = 0 gives 100.
        for (int t = 10; t >= 0; --t)
            values->append(labels[t], upper - t * (upper - lower) / 10);
        values->setGridLineVisible(GridBtn->isChecked());
        chart->addAxis(values, Qt::AlignLeft);
        bars->attachAxis(values);
        chart->legend()->setAlignment(Qt::AlignRight);
        auto* view = new QChartView(chart, this);
        view->setRenderHint(QPainter::Antialiasing);
        m_plots->addWidget(view);
        m_charts.append(chart);
    }
}

bool ShowBarChart(const QList<QStringList>& grid, const QString& title, bool separate, QWidget* parent)
{
    const std::optional<BarChartData> data = BarChartData::fromGrid(grid);
    if (!data)
        return false;
    TfrmDraw form(*data, title, separate, parent);
    form.exec();
    return true;
}

TDrawBarCWForm::TDrawBarCWForm(client::TdmClient& dm, const QString& acid, int kind, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_acid(acid.trimmed())
    , m_kind(kind)
{
    setObjectName(QStringLiteral("DrawBarCWForm"));
    SetTitle(QStringLiteral("图形界面比较框"));
    // The form deletes itself on close, so it must be made with new, as ShowDrawBarCW does. It
    // keeps only a reference to dm, which has to live longer than the window.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* tools = new QHBoxLayout;
    btnChart = new QPushButton(QStringLiteral("图形比较(&T)"), pnlEntry);
    btnPrint = new QPushButton(QStringLiteral("打印(&P)"), pnlEntry);
    auto* close = new QPushButton(QStringLiteral("退出(&X)"), pnlEntry);
    tools->addWidget(btnChart);
    tools->addWidget(btnPrint);
    tools->addWidget(close);
    tools->addStretch();
    layout->addLayout(tools);
    Main_Label = new QLabel(QStringLiteral("图形比较-会计科目"), pnlEntry);
    QString name;
    // Without an account, or with 00000, the form stands for all accounts and no name is looked
    // up.
    if (m_acid.isEmpty() || m_acid == u"00000") {
        name = QStringLiteral("全部科目");
    } else {
        client::DataModuleServices services(dm);
        forms::GetNameById(services, QStringLiteral("ation_pz"), m_acid, name);
    }
    Ptype_Label = new QLabel(QStringLiteral("会计科目 : ") + name, pnlEntry);
    layout->addWidget(Main_Label);
    layout->addWidget(Ptype_Label);
    // Row 0 stays blank; load writes the debit to row 1 and the credit to row 2, which are also
    // their column numbers in m_pool.
    Main_Grid = new QTableWidget(3, 14, pnlEntry);
    QStringList heads{QStringLiteral("行号"), QStringLiteral("项目")};
    const char16_t* months[] = {u"一月", u"二月", u"三月", u"四月", u"五月",   u"六月",
                                u"七月", u"八月", u"九月", u"十月", u"十一月", u"十二月"};
    for (const char16_t* m : months)
        heads.append(QString::fromUtf16(m));
    Main_Grid->setHorizontalHeaderLabels(heads);
    Main_Grid->verticalHeader()->hide();
    Main_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(Main_Grid, 1);
    connect(btnChart, &QPushButton::clicked, this, [this] { ShowBarChart(m_pool, QStringLiteral("会计科目比较"), false, this); });
    connect(btnPrint, &QPushButton::clicked, this, &TDrawBarCWForm::print);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    load();
}

bool TDrawBarCWForm::print()
{
    // Two items at least 20 wide; a longer label is not cut.
    QList<forms::TPrintHeadItem> head{forms::PrintHeadEntry(QStringLiteral("表名"), Main_Label->text()),
                                      forms::PrintHeadEntry(QStringLiteral("项目"), Ptype_Label->text())};
    for (forms::TPrintHeadItem& item : head)
        item.Width = std::max(20, item.Width);
    forms::SetPrintHead(2, head);
    forms::PrintBodyFromTable(*Main_Grid, true);
    return forms::PrintReport(QStringLiteral("图形比较进货"));
}

bool TDrawBarCWForm::load()
{
    // Reset before the call, so after a refusal only the two heading rows are left and no old
    // figures can be charted.
    m_pool = {{QString(), QStringLiteral("借方金额"), QStringLiteral("贷方金额")},
              {QString(), QStringLiteral("255"), QStringLiteral("16711680")}};
    Main_Grid->clearContents();
    const QString titles[] = {QStringLiteral("借方金额"), QStringLiteral("贷方金额")};
    for (int r = 1; r <= 2; ++r) {
        Main_Grid->setItem(r, 0, new QTableWidgetItem(QString::number(r)));
        Main_Grid->setItem(r, 1, new QTableWidgetItem(titles[r - 1]));
    }
    client::ClientDataSet rows;
    const int code = m_dm.OpenProcData(QStringLiteral("Pz_HQ_Txbj"), {QStringLiteral("@acid"), QStringLiteral("@Accte")}, {m_acid, m_kind},
                                       rows);
    if (code < 0) {
        client::DataModuleServices services(m_dm);
        forms::CheckResultCode(code, services);
        return false;
    }
    for (rows.first(); !rows.eof(); rows.next()) {
        for (int m = 1; m <= 12; ++m) {
            // Two digits, as in the field names: m = 3 reads QTY03 as the debit and TOTAL03 as the
            // credit.
            const QString mm = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
            const double debit = rows.fieldByName(QStringLiteral("QTY") + mm).asFloat();
            const double credit = rows.fieldByName(QStringLiteral("TOTAL") + mm).asFloat();
            m_pool.append({mm, RoundTo4Str(debit), RoundTo4Str(credit)});
        }
    }
    // The first twelve months into the visible grid; zeros stay empty.
    for (int m = 0; m < 12 && 2 + m < m_pool.size(); ++m)
        for (int r = 1; r <= 2; ++r) {
            // Turns rows into columns: m = 0 takes pool row 2, the first month after the two
            // heading rows, and fills grid column 2, the first after number and item. Without a
            // result row the loop ends at once and the months stay empty.
            const QString v = m_pool[2 + m][r];
            Main_Grid->setItem(r, 2 + m, new QTableWidgetItem(v == u"0" ? QString() : v));
        }
    return true;
}

void TDrawBarCWForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        TfrmMDIParent::keyPressEvent(event);
}

void ShowDrawBarCW(client::TdmClient& dm, const QString& acid, int kind)
{
    forms::ShowMdiChild(new TDrawBarCWForm(dm, acid, kind));
}

} // namespace ledra::desktop
