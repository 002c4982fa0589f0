/*
 * Builds the price tracking window and ties its grid and tool buttons to a PriceTracking object.
 * Clicks go to that object, for changes and deletions together with the current grid row, and it
 * comes back through four callbacks: ask for conditions, offer a choice, confirm, and run the
 * query again. A reload opens the query and shows its data unless the query failed; loading the
 * grid masks two price columns for users without the cost right. The opening function sets mode
 * and filters, shows the window and then asks for the filter.
 */
#include "modules/basedata/TfrmGetCustomPrice.h"

#include "session/TdmClient.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "session/messages/Messages.h"
#include "modules/basedata/ChoiceDialogs.h"

#include <QtWidgets/QVBoxLayout>

namespace ledra::basedata {

using namespace ledra::controls;

namespace {

constexpr int kCostRight = 1519;
// This number and the next are column kinds; LoadGrid hands both to loadGridFrom as the columns to
// mask.
constexpr int kSalePriceKind = 365;    // 销售单价
constexpr int kLastBuyPriceKind = 374; // 最近进价
constexpr int kClassDeleteText = 1203;

} // namespace

TfrmGetCustomPrice::TfrmGetCustomPrice(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryParent(dm, parent)
    , m_tracking(services(), Conditions)
{
    setObjectName(QStringLiteral("frmGetCustomPrice"));
    setAttribute(Qt::WA_DeleteOnClose);
    FunctionCaption = QStringLiteral("客户价格跟踪");
    ProcName = QStringLiteral("Suc_BB_zdyprice");
    Conditions.setAllNull();

    auto* layout = new QVBoxLayout(pnlEntry);
    layout->setContentsMargins(4, 4, 4, 4);
    MainGrid = new TGeneralGrid(pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    layout->addWidget(MainGrid, 1);
    // Each entry joins a column caption to a field of the query's result. ID号, 单位ID and 商品ID are
    // mapped here but absent from FieldListAll below; currentRow still finds them by caption, so a
    // caption changed here must be changed there too. ID号 carries the field CLIENTTYPE.
    MainGrid->Model().FieldListNameVs() = {QStringLiteral("商品编号;PACODE"),  QStringLiteral("商品全名;Pwh_mc"),
                                           QStringLiteral("单位编号;BACODE"),  QStringLiteral("单位全名;Bwh_mc"),
                                           QStringLiteral("最近进价;CBPRICE"), QStringLiteral("销售单价;SALEPRICE"),
                                           QStringLiteral("折扣;DIS"),         QStringLiteral("ID号;CLIENTTYPE"),
                                           QStringLiteral("单位ID;dcid"),      QStringLiteral("商品ID;scid")};
    MainGrid->FieldListAll() = {QStringLiteral("行号;FIX"),
                                QStringLiteral("商品编号"),
                                QStringLiteral("商品全名"),
                                QStringLiteral("单位编号;往来单位编号"),
                                QStringLiteral("单位全名;往来单位全名"),
                                QStringLiteral("最近进价"),
                                QStringLiteral("销售单价;最近售价"),
                                QStringLiteral("折扣;折扣率")};
    MainGrid->ApplyFieldList();

    sbtnFind = m_tools.add(QStringLiteral("sbtnFind"), QStringLiteral("查找"), gbtNone);
    sbtnAdd = m_tools.add(QStringLiteral("sbtnAdd"), QStringLiteral("新增"), gbtNew);
    sbtnEdit = m_tools.add(QStringLiteral("sbtnEdit"), QStringLiteral("修改"), gbtEdit);
    sbtnDelete = m_tools.add(QStringLiteral("sbtnDelete"), QStringLiteral("删除"), gbtDelete);
    // The library text wins; the built-in caption serves only when that text comes back empty.
    const QString classCaption = dm.GetLibString(kClassDeleteText);
    btnDelClass = m_tools.add(QStringLiteral("btnDelClass"), classCaption.isEmpty() ? QStringLiteral("按类删除") : classCaption, gbtNone);
    sbtnPrint = m_tools.add(QStringLiteral("sbtnPrint"), QStringLiteral("打印"), gbtPrint);
    sbtnClose = m_tools.add(QStringLiteral("sbtnClose"), QStringLiteral("退出"), gbtClose);
    attachPrintMenu(sbtnPrint, *this);

    // The callbacks capture this, which holds because m_tracking is a member and goes away with
    // the window.
    m_tracking.ask = [this](forms::TConditions& c, const forms::TCondition& set) {
        return forms::ShowCondBox(services().dataModule(), c, set, UnitType);
    };
    m_tracking.chooseOne = [this](const QString& question, const QList<int>& choices) {
        return SelectOneOf(services().dataModule(), question, choices, 1, this);
    };
    // Only OK counts as consent; any other result of the message gives false.
    m_tracking.confirm = [](const QString& question) {
        return forms::ShowMsg(question, QString(), forms::TMsgKind::mkConfirmation, forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
            == forms::mrOk;
    };
    m_tracking.reload = [this] { return reload(); };

    connect(sbtnFind, &QAbstractButton::clicked, this, [this] { m_tracking.find(); });
    connect(sbtnAdd, &QAbstractButton::clicked, this, [this] { m_tracking.add(); });
    // The row is read at the moment of the click. With no usable row an empty optional is passed
    // on, here and in both deletions below.
    connect(sbtnEdit, &QAbstractButton::clicked, this, [this] { m_tracking.edit(currentRow()); });
    connect(sbtnDelete, &QAbstractButton::clicked, this, [this] { m_tracking.remove(currentRow()); });
    connect(btnDelClass, &QAbstractButton::clicked, this, [this] { m_tracking.removeClass(currentRow()); });
    connect(sbtnClose, &QAbstractButton::clicked, this, &QWidget::close);
    SetTitle(QStringLiteral("价格跟踪"));
}

void TfrmGetCustomPrice::InitForm()
{
    TfrmQueryParent::InitForm();
    HelpTopic = QStringLiteral("业务查询/价格跟踪");
}

int TfrmGetCustomPrice::reload()
{
    const int code = OpenQuery();
    // A negative code means the query failed, so no data is shown; the tracker gets the code
    // either way.
    if (code >= 0)
        ShowQueryData();
    return code;
}

void TfrmGetCustomPrice::LoadGrid()
{
    if (!cdsGetRecordSet.active())
        return;
    QList<int> masked;
    // An empty list masks nothing, which is the case for users who hold the right.
    if (!services().HasRight(kCostRight))
        masked = {kSalePriceKind, kLastBuyPriceKind};
    loadGridFrom(MainGrid, cdsGetRecordSet.data(), masked);
    MainGrid->Model().RenderView();
}

// Reads the track back from the grid's cells, trimmed, so the prices are the texts the grid holds
// after masking.
std::optional<PriceTrackRow> TfrmGetCustomPrice::currentRow() const
{
    const GeneralGridModel& g = MainGrid->Model();
    const int row = MainGrid->GetCurrentRow();
    auto cell = [&](const char16_t* caption) { return g.GetCell(g.KindOfCaption(QStringView(caption)), row).trimmed(); };
    // The order of the tests matters: row < 1 is caught before DataRowOf or cell sees it. A row
    // without data behind it, or with a blank 单位ID, also counts as no track.
    if (row < 1 || g.DataRowOf(row) <= 0 || cell(u"单位ID").isEmpty())
        return std::nullopt;
    // The values are matched by position, so their order must follow the fields of PriceTrackRow.
    // A blank or non-numeric ID号 becomes 0.
    return PriceTrackRow{cell(u"单位ID"),   cell(u"商品ID"),   cell(u"单位全名"), cell(u"商品全名"),
                         cell(u"最近进价"), cell(u"销售单价"), cell(u"折扣"),     cell(u"ID号").toInt()};
}

TfrmGetCustomPrice* OpenGetCustomPrice(client::TdmClient& dm)
{
    auto* window = new TfrmGetCustomPrice(dm);
    // Mode and both filters have to be in place before askFilter runs below.
    window->tracking().mode = u'R';
    window->tracking().partnerFilter = forms::kAllRecordsId;
    window->tracking().productFilter = forms::kAllRecordsId;
    forms::ShowMdiChild(window);
    if (!window->tracking().askFilter()) {
        // The window has WA_DeleteOnClose, so closing it also deletes it; the caller gets nullptr
        // instead of that pointer.
        window->close();
        return nullptr;
    }
    return window;
}

} // namespace ledra::basedata
