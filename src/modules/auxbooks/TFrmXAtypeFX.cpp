/*
 * Shows the accounts of a level against chosen items of one kind, with the figures computed by the
 * server. A kind button runs chooseKind, query and fill in turn; the query button skips the first
 * step and keeps the current kind. m_query holds the accepted conditions between these steps, and
 * query replaces it only once the dialog is confirmed. The grid and its two labels are then what
 * printing works from.
 */
#include "modules/auxbooks/TFrmXAtypeFX.h"

#include "modules/auxbooks/AnalysisGrid.h"
#include "modules/auxbooks/TFrm_AccountCondition04.h"
#include "forms/help/Help.h"
#include "modules/books/AccountBooks.h"
#include "modules/books/TFrmDetailCount.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::auxbooks {

TFrmXAtypeFX::TFrmXAtypeFX(client::TdmClient& dm, const QString& code, bool kindFixed, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("FrmXAtypeFX"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The code is taken without a check here; ShowItemAccountAnalysisBy turns away one without a
    // caption before it builds the window.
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
    // Each kind's code is its letter followed by AFX, so D gives DAFX and M gives MAFX. The
    // letters' order is the order of the buttons.
    if (!kindFixed)
        for (const QChar letter : {u'D', u'E', u'C', u'S', u'M'}) {
            const QString kindCode = QString(letter) + QStringLiteral("AFX");
            ToolBar->addAction(analysisCaption(kindCode), this, [this, kindCode] { chooseKind(kindCode); });
        }
    ToolBar->addAction(QStringLiteral("查询(&Q)"), this, [this] { query(); })->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    ToolBar->addAction(QStringLiteral("帮助(&H)"), this, [this] { forms::ShowHelp(m_dm.GetFunctionHelp(QStringLiteral("职员科目分析"))); })
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    books::addPrintChoiceAction(*ToolBar, m_printChoice, [this](QChar choice) {
        print(choice);
    })->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    ToolBar->addAction(QStringLiteral("退出(&X)"), this, &QWidget::close)->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    resetGrid();
}

void TFrmXAtypeFX::resetGrid()
{
    // These two headings hold for every kind, unlike the project analysis, whose headings depend
    // on the code.
    resetAnalysisGrid(MainGrid, {QStringLiteral("科目编码"), QStringLiteral("科目名称")});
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
    // A cancelled dialog may have changed q, but m_query keeps the conditions last accepted.
    AnalysisQuery q = m_query;
    if (!AskItemAccountAnalysisCondition(m_dm, m_query.code, q, this))
        return false;
    m_query = q;
    return fill();
}

bool TFrmXAtypeFX::fill()
{
    // Clearing first means that a failed read ends with an empty grid and not with the figures of
    // earlier conditions.
    resetGrid();
    client::DataModuleServices services(m_dm);
    DataPacket d;
    // The seven names and seven values pair up by position. @prm_Account takes the unposted flag
    // and no account is sent, as the accounts follow from the kind and the level.
    if (openAnalysisFigures(m_dm, QStringLiteral("PZ_XAtypeFX"),
                            {QStringLiteral("@prm_Code"), QStringLiteral("@prm_OP_id"), QStringLiteral("@prm_Account"),
                             QStringLiteral("@prm_Level"), QStringLiteral("@prm_SDate"), QStringLiteral("@prm_EDate"),
                             QStringLiteral("@Prm_AtypeSQL")},
                            {m_query.code, services.LoginOperatorId(), m_query.withUnposted, m_query.level, m_query.startDate,
                             m_query.endDate, m_query.itemIdList},
                            d)
        < 0)
        return false;
    // m_query.rows stays on the client: the server is not told which rows are wanted, and the
    // choice is applied while the grid is written.
    writeAnalysisGrid(MainGrid, d, m_query.rows);
    Label_Month->setText(books::rangeCaption(m_query.startDate, m_query.endDate));
    return true;
}

bool TFrmXAtypeFX::print(QChar mode, const QString& outputFile)
{
    return printAnalysisGrid(m_dm, MainGrid, Label_Main->text(), Label_Month->text(), mode, outputFile);
}

TFrmXAtypeFX* ShowItemAccountAnalysis(client::TdmClient& dm)
{
    // Opens without asking for conditions; the grid stays empty until a kind or the query button
    // is used.
    auto* w = new TFrmXAtypeFX(dm, QStringLiteral("DAFX"), false);
    w->show();
    return w;
}

TFrmXAtypeFX* ShowItemAccountAnalysisBy(client::TdmClient& dm, const QString& code)
{
    // Callers must be ready for a null pointer, which is the answer to a code that has no caption.
    if (analysisCaption(code).isEmpty())
        return nullptr;
    auto* w = new TFrmXAtypeFX(dm, code, true);
    w->show();
    // The result is not needed: after a cancel or a failed read the window stays open with an
    // empty grid, ready for another query.
    w->query();
    return w;
}

} // namespace ledra::auxbooks
