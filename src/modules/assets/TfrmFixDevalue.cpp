/*
 * Lists the assets with their impairment provision and lets the user change the provision of one
 * of them. The list window runs an AssetListReport, cuts each report row down to its own columns
 * and finds the current asset by row position. Its impairment button passes a chain of checks
 * before the card opens; the card works directly on the fields of an AssetChange, which does the
 * saving. The list is queried again after the card or the history closes, so it shows what they
 * stored.
 */
#include "modules/assets/TfrmFixDevalue.h"

#include "modules/assets/AssetMessages.h"
#include "modules/assets/AssetPrint.h"
#include "modules/assets/TFixChangeHistoryNew.h"
#include "modules/assets/SubEquipmentGrid.h"
#include "modules/assets/TFrmFixListNew.h"
#include "modules/assets/TfrmFixAddEdit.h"
#include "session/TdmClient.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QShortcut>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::assets {
namespace {

// The columns of the list, taken from the asset list's.
const char16_t* const kListColumns[] = {u"编号", u"名称", u"规格型号", u"部门名称", u"减值准备"};

// A missing or non-numeric value also converts to 0 and so counts as an unfinished opening.
bool openingUnfinished(client::TdmClient& dm)
{
    return dm.ReadSysValueCW(QStringLiteral("iniover")).toInt() == 0;
}

} // namespace

// Loads the asset's values, then shows them in locked fields around the one editable provision.
// The outcome of the load is only remembered in m_loaded; the caller has to ask loaded() before
// showing the card.
TfrmFixDevalueCard::TfrmFixDevalueCard(client::TdmClient& dm, qint64 asset, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_change(services(), asset, u'D')
{
    setObjectName(QStringLiteral("frmFixDevalueCard"));
    setWindowTitle(QStringLiteral("固定资产减值准备"));
    SetTitle(QStringLiteral("固定资产减值准备"));
    m_loaded = m_change.load();
    const AssetCardFields& f = m_change.fields();
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Adds one captioned row and returns its edit. Fields are locked unless the call says
    // otherwise, which only the provision does.
    const auto field = [&](const QString& caption, const QString& value, bool locked = true) {
        auto* e = new QLineEdit(value, pnlEntry);
        e->setReadOnly(locked);
        form->addRow(caption, e);
        return e;
    };
    field(QStringLiteral("固定资产编号:"), f.code);
    field(QStringLiteral("固定资产名称:"), f.name);
    mkOriTotal = field(QStringLiteral("入账原值:"), f.initialValue);
    mkHisdep = field(QStringLiteral("累计折旧:"), f.accumulated);
    mkPvalue = field(QStringLiteral("预计净残值:"), f.salvageValue);
    REditLess = field(QStringLiteral("减值准备:"), f.impairment, false);
    mkNetValue = field(QStringLiteral("净值:"), f.netValue);
    auto* buttons = new QHBoxLayout;
    bbYes = new QPushButton(QStringLiteral("保存(&S)"), pnlEntry);
    bbCancel = new QPushButton(QStringLiteral("退出"), pnlEntry);
    BitBtn2 = new QPushButton(QStringLiteral("打印"), pnlEntry);
    buttons->addStretch();
    buttons->addWidget(bbYes);
    buttons->addWidget(bbCancel);
    buttons->addWidget(BitBtn2);
    // The card prints with its (read-only) sub-equipment.
    auto* sub = makeSubEquipmentGrid(dm, services(), true, this);
    sub->setRows(f.subEquipment);
    // The grid is a child of the card but in no layout, so without this it would appear over the
    // other controls when the card is shown. It exists only as a source for printing.
    sub->hide();
    connect(BitBtn2, &QPushButton::clicked, this, [this, sub] {
        // The typed provision is put into the fields first, so the print has the value on screen
        // even when it isn't saved yet.
        m_change.fields().impairment = REditLess->text().trimmed();
        printAssetGrid(QStringLiteral("固定资产打印"), cardPrintHead(m_change.fields(), m_change.card().monthly()), *sub);
    });
    layout->addLayout(buttons);
    // The net value follows the provision typed.
    connect(REditLess, &QLineEdit::textChanged, this, [this](const QString& text) {
        const AssetCardFields& f = m_change.fields();
        // Initial value less accumulated depreciation less provision: 10000, 2500 and 500 give
        // 7000.00. Text that is no number counts as 0, so an emptied field gives 7500.00. The
        // connection is made after the fields are filled, so the loaded net value stays until the
        // user types.
        const double net = f.initialValue.toDouble() - f.accumulated.toDouble() - text.trimmed().toDouble();
        mkNetValue->setText(QString::number(net, 'f', 2));
    });
    connect(bbYes, &QPushButton::clicked, this, &TfrmFixDevalueCard::bbYesClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    REditLess->setFocus();
}

// Saving reads the provision from the fields of m_change, not from the edit, so the text has to be
// copied over first. If save() fails the card stays open for another try.
void TfrmFixDevalueCard::bbYesClick()
{
    m_change.fields().impairment = REditLess->text().trimmed();
    if (m_change.save())
        accept();
}

void TfrmFixDevalueCard::keyPressEvent(QKeyEvent* e)
{
    // Only keys pressed in the provision field are offered to cardKeyTaken. Keys it doesn't take,
    // and keys pressed elsewhere on the card, get the dialog's normal handling.
    if (focusWidget() != REditLess || !cardKeyTaken(*this, e, true, [this] { bbYesClick(); }))
        TfrmDialogParent::keyPressEvent(e);
}

// The grid and all buttons must exist before setUpAssetList, which receives them. The first reload
// comes last, as it writes into the grid.
TfrmFixDevalue::TfrmFixDevalue(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_report(services())
{
    GdgFix = new AssetListGrid(captions(), pnlEntry, QStringLiteral("GdgFix"));
    BtnDevalue = new QPushButton(QStringLiteral("减  值"), pnlEntry);
    BtnHistory = new QPushButton(QStringLiteral("减值历史"), pnlEntry);
    BitBtn2 = new QPushButton(QStringLiteral("打  印"), pnlEntry);
    BtnLoc = new QPushButton(QStringLiteral("定  位"), pnlEntry);
    btnColSet = new QPushButton(QStringLiteral("列配置"), pnlEntry);
    btnFilter = new QPushButton(QStringLiteral("筛  选"), pnlEntry);
    BitBtn1 = new QPushButton(QStringLiteral("退  出"), pnlEntry);
    setUpAssetList(*this, QStringLiteral("frmFixDevalue"), QStringLiteral("固定资产减值准备"),
                   {BtnDevalue, BtnHistory, BitBtn2, BtnLoc, btnColSet, btnFilter, BitBtn1}, GdgFix);
    btnColSet->hide();
    btnFilter->hide();
    connect(BtnDevalue, &QPushButton::clicked, this, &TfrmFixDevalue::BtnDevalueClick);
    connect(BtnHistory, &QPushButton::clicked, this, &TfrmFixDevalue::BtnHistoryClick);
    connect(GdgFix, &AssetListGrid::activated, this, &TfrmFixDevalue::BtnHistoryClick);
    connect(BtnLoc, &QPushButton::clicked, this, [this] { forms::gridLocate(GdgFix); });
    connect(btnColSet, &QPushButton::clicked, this, [this] { forms::gridColumnSetup(GdgFix); });
    connect(btnFilter, &QPushButton::clicked, this, [this] { forms::gridFilter(GdgFix); });
    connect(BitBtn2, &QPushButton::clicked, this,
            [this] { printAssetGrid(QStringLiteral("固定资产减值"), captionHead(windowTitle()), *GdgFix); });
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    // Enter in the grid is "减  值".
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), GdgFix, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    // The shortcut's context is the grid and its children, so Enter on a focused button does not
    // start an impairment.
    connect(enter, &QShortcut::activated, this, &TfrmFixDevalue::BtnDevalueClick);
    reload();
}

QStringList TfrmFixDevalue::captions()
{
    QStringList out;
    for (const char16_t* c : kListColumns)
        out.append(QString::fromUtf16(c));
    return out;
}

void TfrmFixDevalue::reload()
{
    // After a failed query the grid is emptied, so no rows of an earlier query stay on screen.
    if (!m_report.query(0, QStringLiteral("0"))) {
        GdgFix->setRows({});
        return;
    }
    const QStringList all = AssetListReport::captions();
    QList<QStringList> cells;
    // Each report row becomes one grid row in the same order. currentAsset() relies on this when
    // it uses the grid's row as an index into m_report.rows().
    for (const AssetListReport::Row& r : m_report.rows()) {
        QStringList row;
        // Cells are found by caption, not by a fixed position, so the report's columns may be
        // reordered freely. A caption the report doesn't have gives index -1, for which value()
        // returns an empty string, and the later cells keep their columns.
        for (const QString& caption : captions())
            row.append(r.cells.value(all.indexOf(caption)));
        cells.append(row);
    }
    GdgFix->setRows(cells);
}

// Returns 0 when no row is current or the row lies outside the report, and callers treat 0 as no
// asset.
qint64 TfrmFixDevalue::currentAsset() const
{
    const int row = GdgFix->currentIndex();
    return row >= 0 && row < m_report.rows().size() ? m_report.rows().at(row).asset : 0;
}

// The checks run from the general to the particular, and the first one that refuses ends the
// click. The opening is tested before the selection, so its message comes even with no row chosen.
void TfrmFixDevalue::BtnDevalueClick()
{
    client::TdmClient& dm = services().dataModule();
    if (openingUnfinished(dm)) {
        inform(QStringLiteral("期初不能做固定资产减值。"));
        return;
    }
    const qint64 asset = currentAsset();
    if (asset == 0)
        return;
    // The depreciation check of the period applies only to an asset that depreciates; for others
    // the second call is skipped.
    if (assetDepreciates(services(), asset) && refusedForPeriodDepreciation(services(), asset))
        return;
    // The impairment account must be set up before the card opens; a blank setting counts as
    // missing.
    if (dm.GetProjectSubjectId(QStringLiteral("FixDevalue")).trimmed().isEmpty()) {
        inform(QStringLiteral("减值前必须先设置减值科目。"));
        return;
    }
    if (refusedForLaterChanges(services(), u'D', services().GetAccPeriod(), asset))
        return;
    OpenFixDevalueCard(dm, asset);
    // The card is modal, so this runs after it closes. OpenFixDevalueCard doesn't tell whether
    // anything was saved, so the list is always read again.
    reload();
}

void TfrmFixDevalue::BtnHistoryClick()
{
    ShowFixDevalueHistory(services().dataModule(), currentAsset());
    reload();
}

bool OpenFixDevalueCard(client::TdmClient& dm, qint64 asset)
{
    if (asset == 0)
        return false;
    TfrmFixDevalueCard card(dm, asset);
    // A card that could not be loaded is never shown. The answer is still true, because false
    // stands only for a call without an asset.
    if (!card.loaded())
        return true;
    card.exec();
    return true;
}

TfrmFixDevalue* ShowFixDevalue(client::TdmClient& dm)
{
    // Allocated on the heap because the window has to outlive this call, unlike the card, which
    // lives on the stack during exec().
    auto* window = new TfrmFixDevalue(dm);
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::assets
