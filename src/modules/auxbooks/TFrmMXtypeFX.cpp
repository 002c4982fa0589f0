/*
 * Asks for the conditions of a project analysis, has the server work out the figures and lays them
 * out in a grid under a caption, an account line and a date range. A kind picked from a menu or
 * given by the caller passes through chooseKind, query and fill, while the query button enters at
 * query with the kind already in force. m_query is the state these steps share: the dialog edits a
 * copy of it, and fill reads only what was accepted. Printing takes its heading texts from the
 * labels, not from m_query.
 */
#include "modules/auxbooks/TFrmMXtypeFX.h"

#include "forms/help/Help.h"
#include "modules/auxbooks/AnalysisGrid.h"
#include "modules/auxbooks/TFrm_AccountCondition05.h"
#include "modules/books/AccountBooks.h"
#include "modules/books/TFrmDetailCount.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::auxbooks {

TFrmMXtypeFX::TFrmMXtypeFX(client::TdmClient& dm, const QString& code, bool kindFixed, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_kindFixed(kindFixed)
{
    setObjectName(kindFixed ? QStringLiteral("FrmMXtypeFXParted") : QStringLiteral("FrmMXtypeFX"));
    // The window deletes itself when closed, so a pointer returned by the Show functions is good
    // only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    // A code without a caption falls back to MDFX, so the title and headings set below have a
    // known kind to start from.
    m_query.code = projectAnalysisCaption(code).isEmpty() ? QStringLiteral("MDFX") : code.toUpper();
    auto* layout = new QVBoxLayout(pnlEntry);
    Label_Main = new QLabel(projectAnalysisCaption(m_query.code), pnlEntry);
    Label_Main->setAlignment(Qt::AlignCenter);
    Label_Month = new QLabel(kindFixed ? QStringLiteral("月份：") : QString(), pnlEntry);
    Label_Month->setAlignment(Qt::AlignRight);
    Label_AtypeName = new QLabel(kNoAccountLabel, pnlEntry);
    MainGrid = new QTableWidget(pnlEntry);
    MainGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(Label_Main);
    layout->addWidget(Label_AtypeName);
    layout->addWidget(Label_Month);
    layout->addWidget(MainGrid, 1);
    SetTitle(projectAnalysisCaption(m_query.code));
    if (!kindFixed) {
        // "部门分析(&D)" .. "供应商分析(&S)", each with the two kinds of its letter.
        auto* kinds = new QToolBar(QStringLiteral("ToolBar_Menu"), this);
        layout->insertWidget(0, kinds);
        const QStringList codes = projectAnalysisCodes();
        // The codes are taken in twos: eight of them give i = 0, 2, 4 and 6, hence four buttons.
        // The two codes of one menu must stand side by side in the list, because the button takes
        // its word and access key from the first of them alone.
        for (int i = 0; i + 1 < codes.size(); i += 2) {
            const QChar letter = projectAnalysisOtherKind(codes[i]);
            auto* button = new QToolButton(kinds);
            button->setText(auxItemKind(letter)->word + QStringLiteral("分析(&") + letter + u')');
            button->setPopupMode(QToolButton::InstantPopup);
            auto* menu = new QMenu(button);
            // The action keeps its own copy of kindCode, since the loop variable is gone by the
            // time the menu is used.
            for (const QString& kindCode : {codes[i], codes[i + 1]})
                menu->addAction(projectAnalysisCaption(kindCode), this, [this, kindCode] { chooseKind(kindCode); });
            button->setMenu(menu);
            kinds->addWidget(button);
        }
    }
    ToolBar->addAction(kindFixed ? QStringLiteral("查  询") : QStringLiteral("查询(&Q)"), this, [this] { query(); })
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    if (kindFixed)
        AcPrint = books::addPrintChoiceAction(
            *ToolBar, m_printChoice, [this](QChar choice) { print(choice); }, QStringLiteral("模板打印"));
    else
        AcPrint = ToolBar->addAction(QStringLiteral("打印(&P)"), this, [this] { print(u'P'); });
    AcPrint->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    ToolBar->addAction(kindFixed ? QStringLiteral("帮  助") : QStringLiteral("帮助(&H)"), this, [this] { help(); })
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    ToolBar->addAction(kindFixed ? QStringLiteral("退  出") : QStringLiteral("退出(&X)"), this, &QWidget::close)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    // Has to come after the code and MainGrid are set, as the headings are looked up by
    // m_query.code.
    resetGrid();
}

void TFrmMXtypeFX::resetGrid()
{
    resetAnalysisGrid(MainGrid, projectAnalysisHeadings(m_query.code));
}

bool TFrmMXtypeFX::chooseKind(const QString& code)
{
    if (projectAnalysisCaption(code).isEmpty())
        return false;
    // The kind is switched before the dialog opens, so after a cancel the window stays on the new
    // kind with an emptied grid and no range.
    m_query.code = code.toUpper();
    SetTitle(projectAnalysisCaption(code));
    Label_Main->setText(projectAnalysisCaption(code));
    Label_Month->clear();
    resetGrid();
    return query();
}

bool TFrmMXtypeFX::query()
{
    // The dialog works on a copy, which keeps the conditions of the figures on show intact when it
    // is cancelled.
    ProjectAnalysisQuery q = m_query;
    if (!AskProjectItemAnalysisCondition(m_dm, q, this))
        return false;
    m_query = q;
    return fill();
}

bool TFrmMXtypeFX::fill()
{
    // Emptied before the server is asked, so a failed read leaves no old figures standing.
    resetGrid();
    client::DataModuleServices services(m_dm);
    DataPacket d;
    // Names and values are matched by position and must be changed together. The account travels
    // as @prm_acid, while @prm_Account carries the unposted flag.
    if (openAnalysisFigures(m_dm, QStringLiteral("PZ_MXtypeFX"),
                            {QStringLiteral("@prm_Code"), QStringLiteral("@prm_OP_id"), QStringLiteral("@prm_acid"),
                             QStringLiteral("@prm_Account"), QStringLiteral("@prm_Level"), QStringLiteral("@prm_SDate"),
                             QStringLiteral("@prm_EDate"), QStringLiteral("@Prm_AtypeSQL")},
                            {m_query.code, services.LoginOperatorId(), m_query.accountId, m_query.withUnposted, m_query.level,
                             m_query.startDate, m_query.endDate, m_query.itemIdList},
                            d)
        < 0)
        return false;
    // The choice of rows is not among the server's parameters; it takes effect only here.
    writeAnalysisGrid(MainGrid, d, m_query.rows);
    // The range as the print head's 月份 carries it: with a carriage return.
    Label_Month->setText(books::rangeCaption(m_query.startDate, m_query.endDate) + u'\r');
    // The account's path is read from the first row of the figures; without rows the bare label
    // remains.
    Label_AtypeName->setText(kNoAccountLabel
                             + (d.rowCount() > 0 ? d.value(0, d.fieldIndex(QStringLiteral("AccountPath"))).toString() : QString()));
    return true;
}

bool TFrmMXtypeFX::print(QChar mode, const QString& outputFile)
{
    return printAnalysisGrid(m_dm, MainGrid, Label_Main->text(), Label_Month->text(), mode, outputFile);
}

void TFrmMXtypeFX::help()
{
    forms::ShowHelp(m_dm.GetFunctionHelp(QStringLiteral("职员项目分析")));
}

TFrmMXtypeFX* ShowProjectItemAnalysis(client::TdmClient& dm)
{
    auto* w = new TFrmMXtypeFX(dm, QStringLiteral("MDFX"), false);
    w->show();
    return w;
}

TFrmMXtypeFX* ShowProjectItemAnalysisBy(client::TdmClient& dm, const QString& code)
{
    auto* w = new TFrmMXtypeFX(dm, code, true);
    w->show();
    // An unknown code leaves the window open on the fallback kind without asking for conditions.
    if (!projectAnalysisCaption(code).isEmpty())
        w->chooseKind(code);
    return w;
}

} // namespace ledra::auxbooks
