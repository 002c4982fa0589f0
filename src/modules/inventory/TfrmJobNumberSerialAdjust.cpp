/*
 * Shows the batches or serials of a goods in stock and lets the user bring them into line with the
 * book quantity. TfrmGoodStockPh is a plain list, while TfrmJobNumberSerialAdjust adds, changes
 * and deletes lines. In the adjustment, call() runs one stored procedure for each action, and Load
 * reads the lines again, learns whether the goods uses batches or serials, and refreshes columns,
 * totals and commands. Load must succeed before the window is shown, because the kind it finds
 * shapes the window. The difference it stores later decides whether closing needs a confirmation.
 */
#include "modules/inventory/TfrmJobNumberSerialAdjust.h"

#include "common/format/NumberFormat.h"
#include "common/grid/ColumnKindCatalogue.h"
#include "common/numeric/Decimal.h"
#include "common/format/NumberRead.h"
#include "common/routines/NumberParsers.h"
#include "controls/dataset/QueryDataSet.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/bills/BillTrackingDialogs.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

// Kinds of the grid columns that give a line's id, quantity and date; the id goes back to the
// procedure as @ID.
constexpr int kLineIdKind = 331, kQtyKind = 311, kDateKind = 81;

// Two spaces, sent for text parameters that have no value in the call at hand.
QString blanks()
{
    return QStringLiteral("  ");
}

// The letter J gives the batch columns with a date; other letters give the serial columns.
forms::QueryDescription goodStockPhDescription(QChar kind, bool allStores, const QString& title)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmGoodStockPh");
    d.functionCaption = QStringLiteral("库存余额表");
    d.title = title;
    d.procedure = QStringLiteral("Suc_spbh_xlh");
    if (kind == u'J') {
        d.columns.bindings = {QStringLiteral("数量;Qty"), QStringLiteral("批号;KC_SP_BH"), QStringLiteral("生产日期;KC_SC_RQ"),
                              QStringLiteral("数量1;AutoID")};
        d.columns.shown = {QStringLiteral("行号;FIX"), QStringLiteral("数量"), QStringLiteral("批号"), QStringLiteral("生产日期")};
    } else {
        d.columns.bindings = {QStringLiteral("数量;QTY"), QStringLiteral("字符串;xlh_no"), QStringLiteral("数量1;AutoID")};
        d.columns.shown = {QStringLiteral("行号;FIX"), QStringLiteral("数量"), QStringLiteral("字符串;序列号")};
    }
    // Over all stores the same batch may appear more than once, so the warehouse name is added to
    // tell the lines apart.
    if (allStores) {
        d.columns.bindings.append(QStringLiteral("仓库全名;wh_mc"));
        d.columns.shown.append(QStringLiteral("仓库全名"));
    }
    return d;
}

// Kind 1 gives batch columns, otherwise serial columns. AutoID is bound in both but shown in
// neither: it is the line id that changes and deletions send back.
forms::QueryColumns adjustColumns(int kind, const QString& serialCaption)
{
    forms::QueryColumns c;
    if (kind == 1) {
        c.bindings = {QStringLiteral("数量;Qty"),      QStringLiteral("商品编号;ACode"),    QStringLiteral("商品全名;wh_mc"),
                      QStringLiteral("批号;KC_SP_BH"), QStringLiteral("生产日期;KC_Sc_RQ"), QStringLiteral("数量1;AutoID")};
        c.shown = {QStringLiteral("行号;FIX"), QStringLiteral("商品编号"), QStringLiteral("商品全名"),
                   QStringLiteral("数量"),     QStringLiteral("批号"),     QStringLiteral("生产日期")};
    } else {
        c.bindings = {QStringLiteral("数量;QTY"), QStringLiteral("字符串;xlh_no"), QStringLiteral("数量1;AutoID"),
                      QStringLiteral("商品编号;ACode"), QStringLiteral("商品全名;wh_mc")};
        c.shown = {QStringLiteral("行号;FIX"), QStringLiteral("商品编号"), QStringLiteral("商品全名"), QStringLiteral("数量"),
                   QStringLiteral("字符串;") + serialCaption};
    }
    return c;
}

// Asks for a warehouse and a goods; the same pair serves the opening of the window and its query
// command.
forms::TCondition adjustConditions()
{
    auto pick = [](TBasicType kind) {
        forms::TConditionItem i;
        i.BasicType = kind;
        i.ControlType = forms::TCondControl::ButtonEdit;
        i.DataType = forms::TCondDataType::dtString;
        return i;
    };
    forms::TCondition c;
    c.TitleNo = 1008;
    c.Items = {pick(btKtype), pick(btPtype)};
    return c;
}

} // namespace

// ---- the batches and serials of a goods in stock --------------------------------------

TfrmGoodStockPh::TfrmGoodStockPh(client::TdmClient& dm, const QString& goods, const QString& store, QChar kind, QWidget* parent)
    : TfrmQueryWindow(dm,
                      goodStockPhDescription(kind, store.trimmed().isEmpty() || store.trimmed() == u"00000",
                                             dm.GetLibString(kind == u'J' ? 2785 : 3237)),
                      parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmGoodStockPh"));
    // OpenQuery reads goods and store from these slots, so they are set before the first Query().
    Conditions.set(btPtype, goods);
    Conditions.set(btKtype, store);
    Conditions.set(btCMode, QStringLiteral("1"));
    AddCommand(QStringLiteral("btnOk"), QStringLiteral("打印"), gbtPrint, [this] { TemplatePrint(QString()); });
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("取消"), gbtExit, [this] { reject(); });
}

// Fills the window's records directly and returns the procedure's code; @cMode and @ID are fixed,
// as this window only reads.
int TfrmGoodStockPh::OpenQuery(controls::TParams*)
{
    return m_dm.OpenProcData(QStringLiteral("Suc_spbh_xlh"),
                             {QStringLiteral("@szscID"), QStringLiteral("@szccID"), QStringLiteral("@cMode"), QStringLiteral("@ID")},
                             {Conditions.text(btPtype), Conditions.text(btKtype), QStringLiteral("1"), 0}, cdsGetRecordSet);
}

// The result is false however the window is closed, because viewing the list changes nothing for
// the caller.
bool ShowGoodStockPh(client::TdmClient& dm, const QString& goods, const QString& store, QChar kind)
{
    TfrmGoodStockPh window(dm, goods, store, kind);
    window.setAttribute(Qt::WA_DeleteOnClose, false); // modal, owned here
    window.Query();
    window.EndSetup();
    window.exec();
    return false;
}

// ---- the batch and serial adjustment ----------------------------------------------------

TfrmJobNumberSerialAdjust::TfrmJobNumberSerialAdjust(client::TdmClient& dm, const QString& store, const QString& goods, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [] {
            // No columns are given here: whether the goods uses batches or serials is known only
            // after the first read, and Load sets them then.
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmJobNumberSerialAdjust");
            d.functionCaption = QStringLiteral("序列号、批号调整");
            d.title = QStringLiteral("账面库存批号或序列号调整");
            d.procedure = QStringLiteral("Suc_xlh_tz");
            d.helpTopic = QStringLiteral("进销存管理/库存/序列号管理");
            return d;
        }(),
        parent)
    , m_dm(dm)
    , m_store(store)
    , m_goods(goods)
{
    Conditions.set(btKtype, store);
    Conditions.set(btPtype, goods);
    auto* labels = new QWidget(this);
    auto* row = new QVBoxLayout(labels);
    lblQty = new QLabel(labels);
    lblQtyDiff = new QLabel(labels);
    lblqtymx = new QLabel(labels);
    // The labels stay empty until Load writes the stock, the difference and the line total into
    // them.
    for (QLabel* l : {lblQty, lblQtyDiff, lblqtymx})
        row->addWidget(l);
    pnlEntry->layout()->addWidget(labels);
    btnAdd = AddCommand(QStringLiteral("btnAdd"), QStringLiteral("新增"), gbtNew, [this] { btnAddClick(); });
    btnEdt = AddCommand(QStringLiteral("btnEdt"), QStringLiteral("修改"), gbtEdit, [this] { btnEdtClick(); });
    AddCommand(QStringLiteral("btnDel"), QStringLiteral("删除"), gbtDelete, [this] { btnDelClick(); });
    AddCommand(QStringLiteral("btnQuery"), QStringLiteral("查询条件"), gbtQueryCond, [this] {
        // The box changes the slots, but call() sends m_store and m_goods, so both are copied over
        // before loading. Cancelling keeps the present goods.
        if (forms::ShowCondBox(m_dm, Conditions, adjustConditions(), UnitType)) {
            m_store = Conditions.text(btKtype);
            m_goods = Conditions.text(btPtype);
            Load();
        }
    });
    // The template is chosen when printing starts, not when the command is made, since another
    // goods may have changed m_kind by then.
    AddPrintAndHelp([this] { TemplatePrint(m_kind == 1 ? QStringLiteral("帐面库存批号调整") : QStringLiteral("帐面库存序列号调整")); });
}

// One gateway for the letters R, A, M and D. `mode` goes in as @lMode and is overwritten by the
// answer: after a read it is 1 for batches or 2 for serials, and after an add or a change -1 means
// a duplicate. Callers therefore set it afresh before each call.
int TfrmJobNumberSerialAdjust::call(qint64 id, QChar cMode, int& mode, const QString& date, const QString& batch, double quantity,
                                    const QString& serial, controls::TParams* outputs)
{
    // Stands in when the caller wants no outputs, so that @lMode can still be read back.
    controls::TParams own;
    controls::TParams* out = outputs ? outputs : &own;
    // Names and values are matched by position, twelve of each, so a parameter must be added or
    // moved in both lists. @Qty and @DiffQty go in as 0 and are read by Load from the outputs.
    const QStringList names{QStringLiteral("@ID"),     QStringLiteral("@cMode"),   QStringLiteral("@lMode"),    QStringLiteral("@szscID"),
                            QStringLiteral("@szccID"), QStringLiteral("@szSC_RQ"), QStringLiteral("@KC_SP_BH"), QStringLiteral("@dQty"),
                            QStringLiteral("@xlh_no"), QStringLiteral("@Qty"),     QStringLiteral("@DiffQty"),  QStringLiteral("@szzcID")};
    const QVariantList values{id,    QString(cMode), mode,   m_goods, m_store, date,
                              batch, quantity,       serial, 0,       0,       m_dm.login().LoginOperatorId};
    // Only a read replaces the window's records. The other letters leave the grid as it was, which
    // is why their callers run Load afterwards.
    const int code = cMode == u'R' ? m_dm.OpenProcData(QStringLiteral("Suc_xlh_tz"), names, values, cdsGetRecordSet, out)
                                   : m_dm.ExecProc(QStringLiteral("Suc_xlh_tz"), names, values, out);
    if (const controls::TParam* p = out->FindParam(u"@lMode"))
        mode = p->AsInteger();
    return code;
}

// Serves the plain Query() of the base window. It refreshes the records but not the kind or the
// totals; those are the work of Load.
int TfrmJobNumberSerialAdjust::OpenQuery(controls::TParams* outputs)
{
    int mode = 0;
    return call(0, u'R', mode, blanks(), blanks(), 0, blanks(), outputs);
}

// Calls the procedure directly rather than through Query(), because it needs the mode and the
// totals from the outputs. It returns true once the goods is known to use batches or serials, even
// if there are no lines.
bool TfrmJobNumberSerialAdjust::Load()
{
    controls::TParams outputs;
    int mode = 0;
    // On failure m_kind and the totals keep the values of the last successful load.
    if (call(0, u'R', mode, blanks(), blanks(), 0, blanks(), &outputs) != 0)
        return false;
    if (mode != 1 && mode != 2) {
        Inform(QStringLiteral("该商品既不管理批号, 也不管理序列号, 不能进行批号或序列号调整"));
        return false;
    }
    m_kind = mode;
    // Reads a numeric output that may arrive as a Decimal or in another form, which is parsed from
    // its text. A missing parameter counts as 0.
    auto number = [&](QStringView name) {
        const controls::TParam* p = outputs.FindParam(name);
        if (!p)
            return 0.0;
        return p->Value.userType() == qMetaTypeId<Decimal>() ? p->Value.value<Decimal>().toDouble() : StrToFloat4(p->AsString());
    };
    m_stock = number(u"@Qty");
    m_difference = number(u"@DiffQty");
    // Another goods may have switched from batches to serials, so the columns are replaced before
    // the rows are loaded into them.
    SetColumns(adjustColumns(m_kind, m_dm.GetLibString(1312)));
    LoadGrid();
    GrdMain->ApplyFieldList();
    InitControls();
    lblQty->setText(m_dm.GetLibString(1780) + u' ' + RoundTo4Str(m_stock));
    lblQtyDiff->setText(m_dm.GetLibString(2874) + u' ' + RoundTo4Str(m_difference));
    // The total of the lines is derived as stock plus difference: a stock of 10 with a difference
    // of -2 shows 8.
    lblqtymx->setText(m_dm.GetLibString(m_kind == 1 ? 3477 : 3478) + u' ' + RoundTo4Str(m_stock + m_difference));
    // Only batches can be changed in place; a serial is added with quantity 1 or deleted.
    btnEdt->setVisible(m_kind == 1);
    // Without lines adding and changing are switched off, but Load still succeeds and the window
    // stays usable for choosing another goods.
    const bool rows = GrdMain->Model().DataRowCount() > 0;
    if (!rows)
        Inform(QStringLiteral("该商品库存为零，不能进行批号和序列号调整"));
    btnAdd->setEnabled(rows);
    btnEdt->setEnabled(rows);
    return true;
}

// Sends each serial in a call of its own. A duplicate is reported and skipped: if the second of
// three is refused, the third is still sent. The list is loaded once, after the last.
void TfrmJobNumberSerialAdjust::AddSerials(const QStringList& serials)
{
    for (const QString& serial : serials) {
        // Set inside the loop because call() overwrites it; a -1 from one serial must not be sent
        // with the next.
        int mode = 2;
        call(0, u'A', mode, blanks(), blanks(), 1, serial);
        if (mode == -1)
            Inform(QStringLiteral(" 新增序列号\"%1\"在本仓库或其它仓库已存在，不能保存。").arg(serial));
    }
    Load();
}

void TfrmJobNumberSerialAdjust::btnAddClick()
{
    // Serials come from a range dialog, and cancelling it leaves the list alone. Batches take the
    // path below.
    if (m_kind == 2) {
        QStringList serials;
        if (bills::InputSerialRange(m_dm, serials, m_goods, m_store, this))
            AddSerials(serials);
        return;
    }
    // A new batch is first added without name or date and with quantity 0; ChangeBatch gives it
    // its values afterwards.
    int mode = 1;
    call(0, u'A', mode, QString(), QString(), 0, blanks());
    if (mode == -1)
        Inform(QStringLiteral(" 新增批号\"\"重复，不能保存。"));
    else
        Load();
}

// Writes batch, date and quantity to the current line, found by its id. A row without an id is
// ignored, and a duplicate batch is reported without reloading, so the grid keeps what it showed.
void TfrmJobNumberSerialAdjust::ChangeBatch(const QString& batch, const QString& date, double quantity)
{
    const QString id = CurrentCell(kLineIdKind).trimmed();
    if (id.isEmpty())
        return;
    int mode = 1;
    call(id.toLongLong(), u'M', mode, date, batch, StrToFloat3(RoundTo4Str(quantity)), blanks());
    if (mode == -1)
        Inform(QStringLiteral(" 新增批号\"%1\"重复，不能保存。").arg(batch));
    else
        Load();
}

// There is no dialog: the values sent are those standing in the cells of the current row.
void TfrmJobNumberSerialAdjust::btnEdtClick()
{
    ChangeBatch(CurrentCell(grid::KindOfCaption(u"批号")), CurrentCell(kDateKind), StrToFloat3(CurrentCell(kQtyKind)));
}

void TfrmJobNumberSerialAdjust::btnDelClick()
{
    if (GrdMain->Model().DataRowCount() == 0)
        return;
    if (forms::ShowMsg(QStringLiteral("确信删除该条记录吗？删除将不能恢复？"), QString(), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        == forms::mrCancel)
        return;
    // The ids are read from the grid row by row, so the reload waits until the loop has ended;
    // loading inside it would shift the rows still to be deleted.
    for (int r : SelectedRows()) {
        int mode = 0;
        call(Cell(kLineIdKind, r).toLongLong(), u'D', mode, blanks(), blanks(), 0, blanks());
    }
    Load();
}

// Guards against leaving while the lines do not add up to the stock. OK returns to the window for
// correction, and only Ignore lets it close.
bool TfrmJobNumberSerialAdjust::CloseAllowed()
{
    // The difference is rounded before the comparison, so a tiny remainder of floating-point
    // arithmetic does not count as a mismatch.
    if (StrToFloat3(RoundTo4Str(m_difference)) == 0)
        return true;
    const QString word = m_kind == 1 ? QStringLiteral("批号") : QStringLiteral("序列号");
    return forms::ShowMsg(word + QStringLiteral("数量和库存数量不等,请修改后退出,否则将影响整个系统."), QString(),
                          forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK | forms::TMsgButton::mbtIgnore)
        == forms::mrIgnore;
}

// An ignored close event keeps the window open, and the base class then does not see it at all.
void TfrmJobNumberSerialAdjust::closeEvent(QCloseEvent* event)
{
    if (!CloseAllowed()) {
        event->ignore();
        return;
    }
    TfrmQueryWindow::closeEvent(event);
}

// Needs system option 64 to be on, then asks for goods and store until both are given or the box
// is cancelled. The window runs modally on the stack.
void OpenJobNumberSerialAdjust(client::TdmClient& dm)
{
    if (!dm.SysOption(64)) {
        forms::ShowMsg(QStringLiteral("没有启用账面库存管理批号和序列号，不能使用该模块"), QString(), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
        return;
    }
    // Declared outside the loop so that a choice already made is handed back to the box when the
    // other one is missing.
    forms::TConditions conditions;
    for (;;) {
        if (!forms::ShowCondBox(dm, conditions, adjustConditions(), forms::TUnitType::utJxc))
            return;
        const bool goods = !conditions.text(btPtype).trimmed().isEmpty(), store = !conditions.text(btKtype).trimmed().isEmpty();
        if (goods && store)
            break;
        // Names exactly what is missing: both, the warehouse or the goods.
        forms::ShowMsg(!goods && !store ? QStringLiteral("请选择商品和仓库")
                           : !store     ? QStringLiteral("请选择仓库")
                                        : QStringLiteral("请选择商品"),
                       QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    }
    TfrmJobNumberSerialAdjust window(dm, conditions.text(btKtype), conditions.text(btPtype));
    window.setAttribute(Qt::WA_DeleteOnClose, false); // modal, owned here
    // If the read fails or the goods uses neither batches nor serials, the window is never shown.
    if (window.Load()) {
        window.EndSetup();
        window.exec();
    }
}

} // namespace ledra::inventory
