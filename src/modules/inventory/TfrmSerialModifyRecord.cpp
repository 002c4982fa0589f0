/*
 * Shows the repair records of one serial number in a modal window and edits them through a second
 * dialog. Load calls the procedure directly rather than through Query, because the same call
 * returns the header texts as output parameters beside the record set. Adding and changing go
 * through the replaceable `edit` function and then save; deleting goes through `confirm`; after a
 * success each of them calls Load, so grid, header and count come from the server again. The data
 * set keeps the state as a number while the grid shows its text.
 */
#include "modules/inventory/TfrmSerialModifyRecord.h"

#include "common/format/NumberRead.h"
#include "controls/dataset/QueryDataSet.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/StockDrills.h"
#include "session/TdmClient.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolBar>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

constexpr int kIdKind = 78, kDateKind = 83, kQuestionKind = 172, kRepairKind = 173, kRecorderKind = 175, kStateKind = 190;
constexpr int kDeleteQuestion = 2195, kDeleteCaption = 2235, kDeleteFailed = 2178;
// The order matters: Load pairs these names by position with its array of labels, so both must
// change together.
const QStringList kHeaderOutputs{QStringLiteral("@CustomerNo"), QStringLiteral("@CustomerName"), QStringLiteral("@BuyDate"),
                                 QStringLiteral("@ProductNo"),  QStringLiteral("@ProductName"),  QStringLiteral("@GG"),
                                 QStringLiteral("@Type"),       QStringLiteral("@Area")};

forms::QueryDescription recordsDescription(client::TdmClient& dm, const QString& kind)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmSerialModifyRecord");
    d.functionCaption = kind.trimmed() == u"G" ? QStringLiteral("账面库存序列号服务") : QStringLiteral("仓库库存序列号服务");
    d.title = dm.GetLibString(3171);
    d.procedure = QStringLiteral("Suc_Wxjlcx");
    d.helpTopic = kind.trimmed() == u"F" ? QStringLiteral("仓库管理(n)/业务查询/仓库库存查询")
                                         : QStringLiteral("进销存管理/库存/商品维修记录");
    // Service_ID is bound but not among the shown columns.
    d.columns.bindings = {QStringLiteral("日期;Service_Date"),   QStringLiteral("ID号;Service_ID"),  QStringLiteral("字符串1;Question"),
                          QStringLiteral("字符串2;Description"), QStringLiteral("字符串4;Operator"), QStringLiteral("状态;Status")};
    d.columns.shown = {QStringLiteral("行号;FIX"),
                       QStringLiteral("日期;") + dm.GetLibString(3185),
                       QStringLiteral("字符串1;") + dm.GetLibString(3186),
                       QStringLiteral("字符串2;") + dm.GetLibString(3156),
                       QStringLiteral("字符串4;") + dm.GetLibString(3187),
                       QStringLiteral("状态;") + dm.GetLibString(1560)};
    return d;
}

} // namespace

// Maps "0", "1" and "2" to texts 3177, 3178 and 3179, ignoring blanks around the number. "5", an
// empty text or a word fails the test and comes back unchanged.
QString repairStateText(client::TdmClient& dm, const QString& state)
{
    bool ok = false;
    const int n = state.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= 2 ? dm.GetLibString(3177 + n) : state;
}

TfrmSerialModifyRecord::TfrmSerialModifyRecord(client::TdmClient& dm, int serialLine, const QString& serial, const QString& kind,
                                               QWidget* parent)
    : TfrmQueryWindow(dm, recordsDescription(dm, kind), parent)
    , m_dm(dm)
    , m_line(serialLine)
    , m_kind(kind.isEmpty() ? QStringLiteral(" ") : kind.left(1))
{
    // ShowSerialRepairRecords holds this window on its stack and reads Count after exec, so
    // deletion on close would destroy the object too early and then a second time.
    setAttribute(Qt::WA_DeleteOnClose, false); // modal, owned by its caller
    AddCommand(QStringLiteral("btnAdd"), QStringLiteral("新增"), gbtNew, [this] { btnAddClick(); });
    AddCommand(QStringLiteral("btnModify"), QStringLiteral("修改"), gbtEdit, [this] { btnModifyClick(); });
    AddCommand(QStringLiteral("btnDel"), QStringLiteral("删除"), gbtDelete, [this] { btnDelClick(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { accept(); });
    // Adds a caption and an empty value label to the tool bar, which owns both. The pointer comes
    // by reference so that the member itself is set, ready for Load to fill.
    auto label = [&](int captionNo, QLabel*& value) {
        ToolBar->addWidget(new QLabel(dm.GetLibString(captionNo), ToolBar));
        value = new QLabel(ToolBar);
        ToolBar->addWidget(value);
    };
    lblSendRepairSerial = new QLabel(QStringLiteral("送修商品序列号 ") + serial, ToolBar);
    ToolBar->addWidget(lblSendRepairSerial);
    label(1418, lblClientUserCode);
    label(3173, lblClient);
    label(3172, lblProductDate);
    label(1401, lblGoodsUserCode);
    label(1402, lblGoodsName);
    label(2545, lblStand);
    label(2544, lblType);
    label(2546, lblArea);
    // The serial is captured by value because the function outlives the constructor's arguments.
    // Both functions are public members, so a caller can replace them and run the commands without
    // dialogs.
    edit = [this, serial](const QString& action, RepairRecord& record) { return EditSerialRepair(m_dm, serial, action, record, this); };
    confirm = [this] { return Confirmed(m_dm.GetServerMessage(kDeleteQuestion)); };
}

bool TfrmSerialModifyRecord::Load()
{
    // Names and values are matched by position, so both lists must grow in step. The header
    // outputs go in as empty strings that reserve their places.
    QStringList names{QStringLiteral("@Serial_ID")};
    QVariantList values{m_line};
    for (const QString& n : kHeaderOutputs) {
        names.append(n);
        values.append(QString());
    }
    names.append(QStringLiteral("@if_jxc"));
    values.append(m_kind);
    controls::TParams out;
    // On a refusal the labels, the grid and m_count keep what the last successful load put there.
    if (m_dm.OpenProcData(QStringLiteral("Suc_Wxjlcx"), names, values, cdsGetRecordSet, &out) != 0)
        return false;
    auto output = [&](int i) {
        // An output the server did not return shows as an empty label.
        const controls::TParam* p = out.FindParam(kHeaderOutputs[i]);
        return p ? p->AsString() : QString();
    };
    QLabel* labels[] = {lblClientUserCode, lblClient, lblProductDate, lblGoodsUserCode, lblGoodsName, lblStand, lblType, lblArea};
    for (int i = 0; i < 8; ++i)
        labels[i]->setText(output(i));
    loadGridFrom(GrdMain, cdsGetRecordSet, MaskedKinds());
    GrdMain->ApplyFieldList();
    m_count = cdsGetRecordSet.recordCount();
    // Called by hand because this load does not pass through Query; without it the state column
    // would show bare numbers.
    AfterQuery();
    return true;
}

void TfrmSerialModifyRecord::AfterQuery()
{
    auto& model = GrdMain->Model();
    // Grid rows count from 1, so the last data row is DataRowCount itself. The text replaces the
    // grid cell and not the data set's field, which btnModifyClick still needs as a number.
    for (int r = 1; r <= model.DataRowCount(); ++r)
        GrdMain->SetCell(kStateKind, r, repairStateText(m_dm, model.GetDataCell(kStateKind, r)));
}

// Stores a new or a changed record; both use mode "N" and differ by `recordId`, which is 0 for a
// new one. The callers take a result of 0 as success. The record's recorder is not sent: the
// operator logged in goes along instead.
int TfrmSerialModifyRecord::save(int recordId, const RepairRecord& record)
{
    return m_dm.ExecProc(QStringLiteral("Suc_Wxjl_save"),
                         {QStringLiteral("@szMode"), QStringLiteral("@nService_ID"), QStringLiteral("@nSerial_ID"),
                          QStringLiteral("@szService_Date"), QStringLiteral("@szQuestion"), QStringLiteral("@szDescription"),
                          QStringLiteral("@szStatus"), QStringLiteral("@szzcID"), QStringLiteral("@if_jxc")},
                         {QStringLiteral("N"), recordId, m_line, record.date, record.question, record.repair, QString::number(record.state),
                          m_dm.login().LoginOperatorId, m_kind});
}

void TfrmSerialModifyRecord::btnAddClick()
{
    RepairRecord record;
    // Gives a replaced `edit` function a usable date; the standard dialog sets the login date
    // itself for action "A".
    record.date = m_dm.login().LoginDateText;
    if (edit(QStringLiteral("A"), record) && save(0, record) == 0)
        Load();
}

void TfrmSerialModifyRecord::btnModifyClick()
{
    const int id = StrToIntSafe(CurrentCell(kIdKind));
    const int row = GrdMain->GetCurrentRow();
    // No stored record under the cursor: a blank or unreadable id is expected to parse to no
    // positive number, and row 0 holds no record.
    if (id <= 0 || row <= 0)
        return;
    const DataPacket& rows = cdsGetRecordSet.data();
    RepairRecord record;
    record.recorder = CurrentCell(kRecorderKind);
    record.date = CurrentCell(kDateKind);
    record.question = CurrentCell(kQuestionKind);
    record.repair = CurrentCell(kRepairKind);
    // The state as stored: the cell shows its text.
    record.state = StrToIntSafe(rows.value(row - 1, rows.fieldIndex(u"Status")).toString());
    if (edit(QStringLiteral("M"), record) && save(id, record) == 0)
        Load();
}

void TfrmSerialModifyRecord::btnDelClick()
{
    const int id = StrToIntSafe(CurrentCell(kIdKind));
    // The id is tested first, so no question appears when no record is current.
    if (id <= 0 || !confirm())
        return;
    const int code = m_dm.ExecProc(QStringLiteral("Suc_Wxjl_save"),
                                   {QStringLiteral("@szMode"), QStringLiteral("@nService_ID"), QStringLiteral("@nSerial_ID"),
                                    QStringLiteral("@szService_Date"), QStringLiteral("@szQuestion"), QStringLiteral("@szDescription"),
                                    QStringLiteral("@szStatus"), QStringLiteral("@szETypeID"), QStringLiteral("@isJxc")},
                                   {QStringLiteral("D"), id, 0, QString(), QString(), QString(), QString(), QString(), m_kind});
    if (code == 0)
        Load();
    else
        Inform(m_dm.GetServerMessage(kDeleteFailed));
}

int ShowSerialRepairRecords(client::TdmClient& dm, int serialLine, const QString& serial, const QString& kind)
{
    TfrmSerialModifyRecord dialog(dm, serialLine, serial, kind);
    // The result is not tested: after a refused load the dialog still opens, and the count
    // returned stays 0 until a later load succeeds.
    dialog.Load();
    dialog.EndSetup();
    dialog.exec();
    return dialog.Count();
}

// ---- the entry dialog ----------------------------------------------------------------

TfrmSerialRepail::TfrmSerialRepail(client::TdmClient& dm, const QString& serial, const QString& action, const RepairRecord& record,
                                   QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmSerialRepail"));
    FunctionCaption = QStringLiteral("仓库库存序列号服务");
    SetTitle(dm.GetLibString(3194));
    Conditions.set(btEtype, dm.login().LoginOperatorId);
    auto* form = new QFormLayout(pnlEntry);
    lblSerial = new QLabel(serial, pnlEntry);
    lblRecorder = new QLabel(pnlEntry);
    cboState = new QComboBox(pnlEntry);
    // The item index is the stored state, 0 to 2, so the items must stay in this order;
    // repairStateText uses the same three texts.
    cboState->addItems({dm.GetLibString(3177), dm.GetLibString(3178), dm.GetLibString(3179)});
    dtpDate = new QDateEdit(pnlEntry);
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    mmoExplane = new QPlainTextEdit(pnlEntry);
    MmoRepairRecord = new QPlainTextEdit(pnlEntry);
    form->addRow(dm.GetLibString(1312), lblSerial);
    form->addRow(dm.GetLibString(3187), lblRecorder);
    form->addRow(dm.GetLibString(1560), cboState);
    form->addRow(dm.GetLibString(3185), dtpDate);
    form->addRow(dm.GetLibString(3186), mmoExplane);
    form->addRow(dm.GetLibString(3156), MmoRepairRecord);
    // For "A" the passed record is ignored and the text fields start empty. Other actions fill the
    // dialog from the record.
    if (action == u"A") {
        cboState->setCurrentIndex(0);
        dtpDate->setDate(QDate::fromString(dm.login().LoginDateText, Qt::ISODate));
    } else {
        lblRecorder->setText(record.recorder);
        mmoExplane->setPlainText(record.question);
        MmoRepairRecord->setPlainText(record.repair);
        // A text that is no ISO date gives an invalid QDate, which the date field ignores, keeping
        // its own default.
        dtpDate->setDate(QDate::fromString(record.date, Qt::ISODate));
        cboState->setCurrentIndex(record.state);
    }
    addOkCancel(this, pnlBottom, QStringLiteral("btnOk"), [this] { accept(); });
}

// Builds the record afresh from the widgets. The recorder comes from its label, so it passes
// through a change untouched and is empty for a new record.
RepairRecord TfrmSerialRepail::Record() const
{
    RepairRecord r;
    r.state = cboState->currentIndex();
    // Gives "2024-03-09" for 9 March 2024, the form RepairRecord keeps and the constructor parses.
    r.date = dtpDate->date().toString(Qt::ISODate);
    r.question = mmoExplane->toPlainText();
    r.repair = MmoRepairRecord->toPlainText();
    r.recorder = lblRecorder->text();
    return r;
}

bool EditSerialRepair(client::TdmClient& dm, const QString& serial, const QString& action, RepairRecord& record, QWidget* parent)
{
    TfrmSerialRepail dialog(dm, serial, action, record, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written on acceptance alone, so a cancelled dialog leaves the caller's record as it was.
    record = dialog.Record();
    return true;
}

} // namespace ledra::inventory
