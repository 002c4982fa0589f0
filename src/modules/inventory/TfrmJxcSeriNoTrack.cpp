/*
 * Lists the bills a serial number passed through, for book stock or warehouse stock, either as
 * tracking or as service with repair records. The stock and the mode character together choose the
 * procedure, titles, result fields and condition dialog. AskConditions fills the shared Conditions
 * and runs the query, after which AfterQuery puts the red filter back on the new rows. The row
 * commands then read ids from the current grid row to open a bill or the repair records.
 */
#include "modules/inventory/TfrmJxcSeriNoTrack.h"

#include "controls/edits/Buttons.h"
#include "modules/inventory/StockDrills.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"

#include <QtWidgets/QCheckBox>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

// Column kinds of the grid. The first three are read from the current row; kCountKind is written
// back after the repair records were shown.
constexpr int kSerialIdKind = 311, kSerialKind = 14, kBillKind = 97, kCountKind = 334;
// A field position counted from 0, not a column kind like those above. SetRedHidden reads the raw
// rows by it, so it must follow any change in the procedure's field order.
constexpr int kRedField = 12; // red_ndx in the result

} // namespace

// Builds the dialog: serial, goods, unit, store and employee in both cases, then a date range for
// service or one check box for tracking.
forms::TCondition serialTrackConditions(bool service, SerialStock stock)
{
    auto item = [](TBasicType kind, forms::TCondControl control, int captionNo = 0) {
        forms::TConditionItem i;
        i.BasicType = kind;
        i.ControlType = control;
        i.CustomCaptionNo = captionNo;
        i.DataType = forms::TCondDataType::dtString;
        // Button fields accept a class or the entry for all; plain, date and check box items keep
        // the default options.
        if (control == forms::TCondControl::ButtonEdit)
            i.SelectOptions = TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect;
        return i;
    };
    using C = forms::TCondControl;
    forms::TCondition c;
    c.TitleNo = 1057;
    c.Items = {item(btCustom01, C::PlainEdit, 1312), item(btPtype, C::ButtonEdit), item(btBtype, C::ButtonEdit),
               item(btKtype, C::ButtonEdit), item(btEtype, C::ButtonEdit)};
    // The warehouse tracking picks one employee or all, no class.
    if (stock == SerialStock::Warehouse && !service)
        c.Items.last().SelectOptions = TBaseSelectOption::bopAllSelect;
    // Appended after the step above, which relies on Items.last() still being the btEtype item.
    if (service)
        c.Items += {item(btDateBegin, C::Date), item(btDateEnd, C::Date)};
    else
        c.Items += item(btCustom02, C::CheckBox, 2863);
    return c;
}

forms::QueryDescription serialTrackDescription(client::TdmClient& dm, QChar mode, SerialStock stock)
{
    const bool warehouse = stock == SerialStock::Warehouse;
    // The same letter means opposite things: 'C' is service for the warehouse but tracking for
    // book stock. The constructor repeats this test for m_service, and the two must stay alike or
    // the captions and commands disagree.
    const bool service = warehouse ? mode == u'C' : mode != u'C';
    forms::QueryDescription d;
    if (warehouse) {
        d.formName = QStringLiteral("frmQryPTypeSerialNumber");
        d.functionCaption = service ? QStringLiteral("仓库库存序列号服务") : QStringLiteral("仓库库存序列号跟踪");
        d.title = dm.GetLibString(service ? 3283 : 3157);
        d.procedure = QStringLiteral("Suc_xlh_nogz");
        d.helpTopic = QStringLiteral("仓库管理(n)/业务查询/仓库库存查询");
    } else {
        d.formName = QStringLiteral("frmJxcSeriNoTrack");
        d.functionCaption = service ? QStringLiteral("账面库存序列号服务") : QStringLiteral("账面库存序列号跟踪");
        d.title = d.functionCaption;
        d.procedure = QStringLiteral("Suc_zmkc_xlhgz");
        d.helpTopic = QStringLiteral("进销存管理/库存/序列号管理");
    }
    d.inPages = true;
    // The mode goes to the procedure as given, not as the service flag, so 'C' keeps its separate
    // meaning for each stock.
    d.presets = {{btCMode, QString(mode)},
                 {btCustom01, QString()},
                 {btPtype, QString()},
                 {btBtype, QString()},
                 {btKtype, QString()},
                 {btEtype, QString()},
                 {btCustom02, QStringLiteral("0")},
                 {btOperator, dm.login().LoginOperatorId}};
    // Each entry pairs a column with a result field. The two procedures name the serial and line
    // id fields differently, xulie and dj_jlid against xlh_no and xlhid, while the column names
    // stay the same for both.
    d.columns.bindings = {QStringLiteral("商品编号;Acode"),
                          QStringLiteral("商品全名;Pwh_mc"),
                          warehouse ? QStringLiteral("序列号;xulie") : QStringLiteral("序列号;xlh_no"),
                          QStringLiteral("字符串;VchName"),
                          QStringLiteral("日期;date"),
                          QStringLiteral("单据编号;number"),
                          QStringLiteral("单位全名;bwh_mc"),
                          QStringLiteral("仓库全名;kwh_mc"),
                          QStringLiteral("经手人;Ewh_mc"),
                          QStringLiteral("数量4;sercount"),
                          warehouse ? QStringLiteral("数量;dj_jlid") : QStringLiteral("数量;xlhid"),
                          warehouse ? QStringLiteral("单内编;dcode") : QStringLiteral("单内编;dCode"),
                          QStringLiteral("红冲;red_ndx")};
    // Leaves out three bound columns, 数量, 单内编 and 红冲, which are there for the code and not for the
    // reader.
    d.columns.shown = {QStringLiteral("行号;FIX"),
                       QStringLiteral("商品编号"),
                       QStringLiteral("商品全名"),
                       QStringLiteral("序列号"),
                       QStringLiteral("字符串;") + dm.GetLibString(1128),
                       QStringLiteral("日期"),
                       QStringLiteral("单据编号"),
                       QStringLiteral("单位全名"),
                       QStringLiteral("仓库全名"),
                       QStringLiteral("经手人"),
                       QStringLiteral("数量4;维修记录")};
    return d;
}

TfrmJxcSeriNoTrack::TfrmJxcSeriNoTrack(client::TdmClient& dm, QChar mode, SerialStock stock, QWidget* parent)
    : TfrmQueryWindow(dm, serialTrackDescription(dm, mode, stock), parent)
    , m_dm(dm)
    , m_stock(stock)
    , m_service(stock == SerialStock::Warehouse ? mode == u'C' : mode != u'C')
{
    auto* record = AddCommand(QStringLiteral("btnModifyRecord"), dm.GetLibString(3156), gbtCustom01, [this] { btnModifyRecordClick(); });
    // Hidden for tracking, but a double click still reaches the handler, which therefore tests
    // m_service itself.
    record->setVisible(m_service);
    AddCommand(QStringLiteral("btnQuery"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    AddCommand(QStringLiteral("btnLoadBill"), QStringLiteral("调单"), gbtViewBill, [this] { btnLoadBillClick(); });
    AddPrintAndHelp();
    chkFilter = new QCheckBox(dm.GetLibString(3291), this);
    chkFilter->setObjectName(QStringLiteral("chkFilter"));
    connect(chkFilter, &QCheckBox::toggled, this, [this](bool on) { SetRedHidden(on); });
    // "00000" in a pick stands for all: sent as no condition.
    ConditionRefusal = [this] {
        // Changes Conditions itself, so the dialog also starts from the emptied value next time. A
        // real class such as "00001" passes unchanged.
        for (int kind : {btPtype, btBtype, btKtype, btEtype})
            if (Conditions.text(kind).trimmed() == u"00000")
                Conditions.set(kind, QString());
        return QString();
    };
}

bool TfrmJxcSeriNoTrack::AskConditions()
{
    // Cancelling returns false without a query. True means the dialog was confirmed, whatever the
    // query brought.
    if (!forms::ShowCondBox(m_dm, Conditions, serialTrackConditions(m_service, m_stock), UnitType))
        return false;
    Query();
    return true;
}

// The check box outlives a query, so its filter has to be applied again to the rows just loaded.
void TfrmJxcSeriNoTrack::AfterQuery()
{
    if (chkFilter->isChecked())
        SetRedHidden(true);
}

// Filters the rows already loaded, without a new query. Rows with "T" in red_ndx drop out and any
// other value, empty included, stays; clearing the box passes an empty test.
void TfrmJxcSeriNoTrack::SetRedHidden(bool hidden)
{
    ShowRowsWhere(hidden
                      ? forms::RowTest([](const DataPacket& rows, qsizetype row) { return rows.value(row, kRedField).toString() != u"T"; })
                      : forms::RowTest());
}

void TfrmJxcSeriNoTrack::btnLoadBillClick()
{
    // An empty or non-numeric cell gives 0, so a row without a bill opens nothing.
    const int bill = CurrentCell(kBillKind).toInt();
    if (bill != 0)
        forms::drill::openBill(bill, 0);
}

void TfrmJxcSeriNoTrack::btnModifyRecordClick()
{
    const int id = CurrentCell(kSerialIdKind).toInt();
    // An id of 0 or less means there is no serial line to show records for, as on an empty grid.
    if (!m_service || id <= 0)
        return;
    // The service records of the serial: (serial line id, serial, kind) -> their count.
    const QString kind = m_stock == SerialStock::Book ? QStringLiteral("G") : QStringLiteral(" ");
    const QVariant count = client::runAreaRoutine(QStringLiteral("ShowSerialRepairRecords"), {id, CurrentCell(kSerialKind), kind},
                                                  QStringLiteral("维修记录"));
    // An invalid result leaves the old count. Otherwise the new count is written to the current
    // row of the grid alone, which saves a new query.
    if (count.isValid())
        GrdMain->SetCell(kCountKind, GrdMain->GetCurrentRow(), count.toString());
}

void TfrmJxcSeriNoTrack::RowDoubleClicked()
{
    btnModifyRecordClick();
}

void OpenJxcSeriNoTrack(client::TdmClient& dm, QChar mode)
{
    auto* window = new TfrmJxcSeriNoTrack(dm, mode);
    // The dialog and the query run while the argument is evaluated, so the window is shown with
    // its rows loaded or, after a cancel, gets false.
    showWhenConfirmed(window, window->AskConditions());
}

// The warehouse counterpart of OpenJxcSeriNoTrack, with the same order of steps; here mode 'C'
// opens the service form.
void ShowSerialTrack(client::TdmClient& dm, QChar mode)
{
    auto* window = new TfrmQryPTypeSerialNumber(dm, mode);
    showWhenConfirmed(window, window->AskConditions());
}

} // namespace ledra::inventory
