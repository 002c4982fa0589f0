#include "modules/auxbooks/TFrmXAtypeFX.h"

#include "common/routines/NumberParsers.h"
#include "modules/auxbooks/TFrm_AccountCondition04.h"
#include "modules/books/TFrmDetailCount.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/services/ResultCodes.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::auxbooks {

namespace {

const QColor kBandColor(219, 232, 238); // 15657179

// An amount as the grid shows it: grouped, blank for 0; negative in red
// as its magnitude.
QTableWidgetItem* amountItem(qint64 units, bool signedText = false)
{
    const double v = double(units) / 10000.0;
    auto* item = new QTableWidgetItem(FormatNumberGrouped(signedText || v >= 0 ? v : -v));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!signedText && v < 0)
        item->setForeground(Qt::red);
    return item;
}

} // namespace

TFrmXAtypeFX::TFrmXAtypeFX(client::TdmClient& dm, const QString& code, bool kindFixed, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("FrmXAtypeFX"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_query.code = code.toUpper();
    auto* layout = new QVBoxLayout(pnlEntry);
    Label_Main = new QLabel(analysisCaption(m_query.code), pnlEntry);
    Label_Main->setAlignment(Qt::AlignCenter);
    Label_Month = new QLabel(QStringLiteral("月份："), pnlEntry);
    Label_Month->setAlignment(Qt::AlignRight);
    MainGrid = new QTableWidget(pnlEntry);
    MainGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MainGrid->verticalHeader()->hide();
    layout->addWidget(Label_Main);
    layout->addWidget(Label_Month);
    layout->addWidget(MainGrid, 1);
    SetTitle(analysisCaption(m_query.code));
    if (!kindFixed)
        for (const QChar letter : {u'D', u'E', u'C', u'S', u'M'}) {
            const QString kindCode = QString(letter) + QStringLiteral("AFX");
            ToolBar->addAction(analysisCaption(kindCode), this, [this, kindCode] { chooseKind(kindCode); });
        }
    ToolBar->addAction(QStringLiteral("查  询"), this, [this] { query(); })->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    ToolBar->addAction(QStringLiteral("退  出"), this, &QWidget::close)->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    resetGrid();
}

void TFrmXAtypeFX::resetGrid()
{
    MainGrid->clear();
    MainGrid->setRowCount(1);
    MainGrid->setColumnCount(5);
    MainGrid->setHorizontalHeaderLabels({QStringLiteral("科目编码"), QStringLiteral("科目名称"), QStringLiteral("统计方式"),
                                         QStringLiteral("方向"), QStringLiteral("合计")});
    const int widths[5] = {120, 180, 60, 40, 120};
    for (int c = 0; c < 5; ++c)
        MainGrid->setColumnWidth(c, widths[c]);
}

bool TFrmXAtypeFX::chooseKind(const QString& code)
{
    m_query.code = code;
    SetTitle(analysisCaption(code));
    Label_Main->setText(analysisCaption(code));
    Label_Month->clear();
    return query();
}

bool TFrmXAtypeFX::query()
{
    AnalysisQuery q = m_query;
    if (!AskItemAccountAnalysisCondition(m_dm, m_query.code, q, this))
        return false;
    m_query = q;
    return fill();
}

bool TFrmXAtypeFX::fill()
{
    resetGrid();
    client::DataModuleServices services(m_dm);
    client::ClientDataSet data;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const int code = m_dm.OpenProcData(QStringLiteral("PZ_XAtypeFX"),
                                       {QStringLiteral("@prm_Code"), QStringLiteral("@prm_OP_id"), QStringLiteral("@prm_Account"),
                                        QStringLiteral("@prm_Level"), QStringLiteral("@prm_SDate"), QStringLiteral("@prm_EDate"),
                                        QStringLiteral("@Prm_AtypeSQL")},
                                       {m_query.code, services.LoginOperatorId(), m_query.withUnposted, m_query.level, m_query.startDate,
                                        m_query.endDate, m_query.itemIdList},
                                       data);
    QGuiApplication::restoreOverrideCursor();
    if (code < 0) {
        if (code != -1)
            forms::CheckResultCode(code, services);
        return false;
    }
    const DataPacket& d = data.data();
    // The items in their order: the first account's rows name them all.
    QStringList items, names;
    for (int r = 0; r < d.rowCount(); ++r) {
        const QString id = d.value(r, d.fieldIndex(QStringLiteral("itemid"))).toString();
        if (items.contains(id))
            break;
        items.append(id);
        names.append(d.value(r, d.fieldIndex(QStringLiteral("itemname"))).toString());
    }
    const QList<AnalysisRow> rows = analysisRows(d, items, m_query.rows);
    MainGrid->setColumnCount(5 + int(items.size()));
    for (int i = 0; i < names.size(); ++i) {
        MainGrid->setHorizontalHeaderItem(5 + i, new QTableWidgetItem(names[i]));
        MainGrid->setColumnWidth(5 + i, 120);
    }
    MainGrid->setRowCount(std::max(1, int(rows.size())));
    for (int r = 0; r < rows.size(); ++r) {
        const AnalysisRow& row = rows[r];
        MainGrid->setItem(r, 0, new QTableWidgetItem(row.code));
        MainGrid->setItem(r, 1, new QTableWidgetItem(row.name));
        MainGrid->setItem(r, 2, new QTableWidgetItem(row.kind));
        MainGrid->setItem(r, 3, new QTableWidgetItem(row.direction));
        MainGrid->setItem(r, 4, amountItem(row.total, true));
        for (int i = 0; i < row.cells.size(); ++i)
            MainGrid->setItem(r, 5 + i, amountItem(row.cells[i]));
        if (row.coloured)
            for (int c = 0; c < MainGrid->columnCount(); ++c)
                if (QTableWidgetItem* item = MainGrid->item(r, c))
                    item->setBackground(kBandColor);
    }
    Label_Month->setText(books::rangeCaption(m_query.startDate, m_query.endDate));
    return true;
}

TFrmXAtypeFX* ShowItemAccountAnalysis(client::TdmClient& dm)
{
    auto* w = new TFrmXAtypeFX(dm, QStringLiteral("DAFX"), false);
    w->show();
    return w;
}

TFrmXAtypeFX* ShowItemAccountAnalysisBy(client::TdmClient& dm, const QString& code)
{
    if (analysisCaption(code).isEmpty())
        return nullptr;
    auto* w = new TFrmXAtypeFX(dm, code, true);
    w->show();
    w->query();
    return w;
}

} // namespace ledra::auxbooks
