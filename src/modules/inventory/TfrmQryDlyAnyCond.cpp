/*
 * Finds posted bills by a set of conditions and lets the user open, reverse, copy or delete them.
 * The bill type can be set in the condition dialog or in the box above the grid; both write the
 * same condition, and alignTypeBox carries the dialog's choice over to the box without a second
 * query. Reversing and deleting check the local rules first, ask the user, then call the bill
 * storage, where a negative code is a refusal that refusal() puts into words. After success the
 * list is queried again.
 */
#include "modules/inventory/TfrmQryDlyAnyCond.h"

#include "common/format/NumberFormat.h"
#include "controls/dataset/QueryDataSet.h"
#include "controls/edits/Buttons.h"
#include "controls/edits/LabelEdits.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/core/FormRules.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/bills/BillStorage.h"
#include "modules/inventory/BillFinder.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace ledra::inventory {

using namespace ledra::controls;
using forms::ShowMsg;
using forms::TMsgButton;
using forms::TMsgKind;

namespace {

constexpr int kRedKind = 96;       // 红冲: "T" on a reversed bill
constexpr int kTypeNameKind = 172; // 字符串1: the bill type's name
constexpr int kNumberKind = 99;
constexpr int kReversedText = 1476;
constexpr int kReversedMessage = 2005;
// Compared with the absolute value of the code, since refusals come back negative.
constexpr int kChangedElsewhere = 9777;

void error(const QString& text)
{
    ShowMsg(text, QString(), TMsgKind::mkError, TMsgButton::mbtOK);
}

} // namespace

TfrmQryDlyAnyCond::TfrmQryDlyAnyCond(client::TdmClient& dm, QChar mode, QWidget* parent)
    : TfrmQueryWindow(dm, billFinderDescription(mode, dm.login().LoginOperatorId), parent)
    , m_dm(dm)
    , m_mode(mode)
{
    lcbVchType = new TLabelComboBox(pnlEntry);
    lcbVchType->setObjectName(QStringLiteral("lcbVchType"));
    ChkRed = new QCheckBox(QStringLiteral("显示红冲单据"), pnlEntry);
    ChkRed->setObjectName(QStringLiteral("ChkRed"));
    // Ticked before the signal is connected, so this does not reach the grid yet.
    ChkRed->setChecked(true);
    auto* row = new QHBoxLayout;
    row->addWidget(lcbVchType);
    row->addWidget(ChkRed);
    row->addStretch();
    static_cast<QVBoxLayout*>(pnlEntry->layout())->insertLayout(0, row);
    connect(ChkRed, &QCheckBox::toggled, this, [this](bool on) { GrdMain->Model().SetDisplayRedWord(on); });
    connect(lcbVchType, &QComboBox::currentIndexChanged, this, &TfrmQryDlyAnyCond::typeBoxChanged);

    AddCommand(QStringLiteral("tblView"), QStringLiteral("查看"), gbtView, [this] { btnViewClick(); });
    AddCommand(QStringLiteral("tblRed"), QStringLiteral("红冲"), gbtRed, [this] { btnRedClick(); });
    AddCommand(QStringLiteral("tblCopy"), QStringLiteral("复制"), gbtCopy, [this] { btnCopyClick(); });
    tblDel = AddCommand(QStringLiteral("tblDel"), QStringLiteral("删除"), gbtDelete, [this] { btnDelClick(); });
    AddCommand(QStringLiteral("tblCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(false); });
    AddPrintAndHelp();
    // Deleting posted bills would undo the cost layers the other bills drew on.
    if (m_dm.ReadSysValue(QStringLiteral("usesamecostmode")) != u"0")
        tblDel->hide();
    // The box's signal is already connected here, which is why the loading blocks it.
    loadBillTypes();
}

// Fills the type box and m_typeOfItem side by side: item n of the box has its bill type at index
// n. Both must grow together, or a choice would filter by the wrong type. If the types can't be
// read, just the first entry, for all types, remains.
void TfrmQryDlyAnyCond::loadBillTypes()
{
    QSignalBlocker block(lcbVchType);
    lcbVchType->clear();
    m_typeOfItem = {0};
    lcbVchType->addItem(m_dm.GetLibString(1715));
    client::ClientDataSet types;
    if (m_dm.OpenSQLData(QStringLiteral("BillFinder.BillTypes"), types))
        for (int r = 0; r < types.data().rowCount(); ++r) {
            m_typeOfItem.append(types.data().value(r, 0).toInt());
            lcbVchType->addItem(types.data().value(r, 1).toString());
        }
}

// Orders are not covered by this query. At the opening dialog such a choice falls back to type 0,
// all bills, and the query goes on; later it stops with a message and the listed rows stay. That
// case still returns true, because false stands for a cancelled dialog.
bool TfrmQryDlyAnyCond::AskConditions(bool first)
{
    if (!forms::ShowCondBox(m_dm, Conditions, billFinderConditions(m_mode), UnitType))
        return false;
    if (isOrderType(Conditions.integer(btVchType))) {
        if (!first) {
            Inform(QStringLiteral("【单据万能查询】不能查询订单，请到【进货/销售订单查询】进行。"));
            return true;
        }
        Inform(QStringLiteral("【单据万能查询】不能查询订单，请到【进货/销售订单查询】进行，本次视为选择全部单据。"));
        Conditions.set(btVchType, QStringLiteral("0"));
    }
    // The box follows the dialog in mode W alone; in other modes it keeps its own item.
    if (m_mode == u'W')
        alignTypeBox();
    Query();
    return true;
}

void TfrmQryDlyAnyCond::alignTypeBox()
{
    if (Conditions.text(btVchType).trimmed().isEmpty())
        Conditions.set(btVchType, QStringLiteral("0"));
    const int type = Conditions.integer(btVchType);
    // Without the blocker, moving the box would call typeBoxChanged, which queries by itself, and
    // AskConditions would then query once more.
    QSignalBlocker block(lcbVchType);
    // A type missing from the list gives index -1, which becomes 0, the entry for all types.
    lcbVchType->setCurrentIndex(std::max(0, int(m_typeOfItem.indexOf(type))));
    // A total row is wanted just for a single bill type, the same rule as in typeBoxChanged.
    GrdMain->Model().SetNeedTotalRow(type != 0);
}

void TfrmQryDlyAnyCond::typeBoxChanged(int index)
{
    // An index outside the list, such as -1 for no selection, yields 0 and so means all types.
    const int type = m_typeOfItem.value(index, 0);
    if (type != 0)
        Conditions.set(btVchType, type);
    else
        Conditions.set(btVchType, QString());
    GrdMain->Model().SetNeedTotalRow(type != 0);
    Query();
}

// Works through the box's change signal, which sets the condition and queries. If the entry is
// already current, no signal comes and no query runs; an unknown type selects the first entry.
void TfrmQryDlyAnyCond::ChooseBillType(int billType)
{
    lcbVchType->setCurrentIndex(std::max(0, int(m_typeOfItem.indexOf(billType))));
}

QString TfrmQryDlyAnyCond::rowName(int billType) const
{
    return m_dm.tables().billStyleName(billType);
}

// refusalName tells which output parameter holds the id of the thing refused and of which kind it
// is. Kind 0 means the message takes no name. A missing parameter leaves the id empty, and for
// some codes the minimum sale price is added as a second name.
QString TfrmQryDlyAnyCond::refusal(int code, bool deleting, const TParams& out) const
{
    const RefusalName what = refusalName(code, deleting);
    QStringList names;
    if (what.kind != 0) {
        const TParam* p = out.FindParam(QString::fromLatin1(what.param));
        const QString id = p ? p->AsString().trimmed() : QString();
        names.append(m_dm.GetParamFullName(what.kind, id));
        if (what.withMinimumPrice)
            names.append(RoundTo4Str(m_dm.GetGoodsPriceField(id, QStringLiteral("minsaleprice"))));
    }
    return refusalText(code, m_dm.GetServerMessage(std::abs(code)), names);
}

void TfrmQryDlyAnyCond::RowDoubleClicked()
{
    // Where no right is known for the view command, value_or(true) lets the double click through.
    if (CurrentBillId() <= 0 || !forms::detailRightVisible(DetailRights, DetailRightFlags, gbtView).value_or(true))
        return;
    try {
        btnViewClick();
    } catch (const std::exception&) {
        // A failed look from a double click leaves the list as it is.
    }
}

void TfrmQryDlyAnyCond::btnViewClick()
{
    forms::drill::openBill(CurrentBillId(), CurrentBillType());
}

// The checks run from the general to the particular: month-end state, a bill in the row, its type,
// the user's right, and whether it is already reversed. The user is asked after they all pass, so
// nobody confirms a step that would be refused here.
void TfrmQryDlyAnyCond::btnRedClick()
{
    if (m_dm.IsEndStateIn())
        return Inform(QStringLiteral("月末已结转成本，不能再红冲单据。"));
    const int bill = CurrentBillId();
    const int type = CurrentBillType();
    if (bill <= 0)
        return;
    if (isNeverReversed(type))
        return Inform(QStringLiteral("对不起，“%1”不能被红冲！").arg(rowName(type)));
    if (type < 1000) {
        // Function 0 means there is no right to test for this type, and types from 1000 up skip
        // the test altogether.
        const int function = reversalRightFunction(type);
        if (function != 0 && !m_dm.HasLimitPower(function, 92))
            return Inform(QStringLiteral("您没有红冲该单据的权限。"));
    }
    if (CurrentCell(kRedKind).trimmed() == u"T")
        return Inform(QStringLiteral("红冲的单据不能再次红冲！"));
    if (!Confirmed(QStringLiteral("是否确认红冲选中的单据。")))
        return;
    TParams out;
    const int code = bills::RedReverseBill(bills::processBillOf(m_dm), bill, m_dm.login().LoginOperatorId, m_dm.login().LoginDateText,
                                           &out);
    // The output parameters filled by the failed call supply the names for the message.
    if (code < 0)
        return error(refusal(code, false, out));
    Inform(forms::fillMessage(m_dm.GetServerMessage(kReversedMessage), {m_dm.GetLibString(kReversedText)}));
    Query();
}

void TfrmQryDlyAnyCond::btnCopyClick()
{
    if (CurrentBillId() <= 0 || !Confirmed(QStringLiteral("是否将选中的单据复制到草稿中去？")))
        return;
    const QList<int> rows = SelectedRows();
    // A single reversed bill gets a message of its own; within a larger selection such rows are
    // skipped silently in the loop.
    if (rows.size() == 1 && CurrentCell(kRedKind).trimmed() == u"T")
        return Inform(QStringLiteral("不能复制红冲的单据！"));
    int copied = 0, lastResult = 0, lastType = 0;
    QString lastNumber;
    // Asks whether to go on after a bill that can't be copied. Cancel ends the loop, but bills
    // copied before it stay copied.
    auto goOn = [this](const QString& format, int type, const QString& number) { return Confirmed(format.arg(rowName(type), number)); };
    for (int row : rows) {
        const int bill = Cell(97, row).toInt();
        const int type = Cell(98, row).toInt();
        const QString number = Cell(kNumberKind, row);
        if (Cell(kRedKind, row).trimmed() == u"T" || bill <= 0)
            continue;
        // The bill id goes into both parameters. A row in the answer means the bill was made by
        // picking from another one, so it is not copied.
        client::ClientDataSet picked;
        m_dm.OpenSQLData(QStringLiteral("BillFinder.PickedReturn"), picked,
                         {{QStringLiteral("dcode"), bill}, {QStringLiteral("dcode2"), bill}});
        if (!picked.isEmpty()) {
            if (!goOn(QStringLiteral("%1：%2 是通过选单生成的，不能被复制，按确认将继续,按取消退出！"), type, number))
                break;
            continue;
        }
        if (isNeverCopied(type)) {
            if (!goOn(QStringLiteral("%1：%2 不能被复制，按确认将继续,按取消退出！"), type, number))
                break;
            continue;
        }
        lastResult = bills::CopyBill(bills::processBillOf(m_dm), bill, true);
        // A positive result is success, and for a single bill the same number selects the server
        // message shown at the end.
        if (lastResult > 0) {
            ++copied;
            lastType = type;
            lastNumber = number;
        } else if (!goOn(QStringLiteral("%1：%2 没有复制成功，按确认将继续,按取消退出！"), type, number))
            break;
    }
    // With several rows the count is reported even when it is 0: of five rows, one reversed and
    // one refused but continued, three copied gives 3. A single failure needs no report, since
    // goOn has already named it.
    if (rows.size() > 1)
        Inform(QStringLiteral("选中的单据有%1张单据复制成功，请确认！").arg(copied));
    else if (copied == 1)
        Inform(forms::fillMessage(m_dm.GetServerMessage(lastResult), {rowName(lastType), lastNumber}));
}

void TfrmQryDlyAnyCond::btnDelClick()
{
    if (m_dm.IsEndStateIn())
        return Inform(QStringLiteral("月末已结转成本，不能再删除单据。"));
    const int bill = CurrentBillId();
    const int type = CurrentBillType();
    if (bill <= 0)
        return;
    if (isNeverDeleted(type))
        return Inform(QStringLiteral("“%1”不能删除!").arg(CurrentCell(kTypeNameKind)));
    if (!Confirmed(QStringLiteral("是否确认删除选中的单据。")))
        return;
    TParams out;
    const int code = bills::ModifyBillDelete(bills::modifyBillOf(m_dm), false, type, bill, m_dm.login().LoginOperatorId,
                                             m_dm.login().LoginDateText, &out);
    if (code < 0) {
        // This code gets a fixed text as plain information, ahead of the general refusal message.
        if (std::abs(code) == kChangedElsewhere)
            return Inform(QStringLiteral("当前单据正在被其它用户修改，不能过账。"));
        return error(refusal(code, true, out));
    }
    Query();
}

void ShowAnyBillQuery(client::TdmClient& dm, QChar mode)
{
    auto* window = new TfrmQryDlyAnyCond(dm, mode);
    forms::ShowMdiChild(window);
    // The window is already on screen when the dialog opens, so cancelling has to close it.
    if (!window->AskConditions(true))
        window->close();
}

} // namespace ledra::inventory
