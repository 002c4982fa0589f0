/*
 * Keeps a tree of cash-flow items, and their opening amounts by month, in step with stored
 * procedures on the server. Rows come in through loadCashFlowItems; an edit works on a copy of one
 * row, while CashFlowOpenings keeps its own list of leaves. CashFlowItemEdit::confirm and
 * CashFlowOpenings::store both save through writeItem, with type 0 for the item itself and type 1
 * for one month's amounts. Exceptions from these procedure calls are caught here and become a
 * message and a false result. CashFlowOpenings needs months() before startMonth(), and load()
 * before store().
 */
#include "modules/analyses/CashFlowCatalogue.h"

#include "common/format/NumberFormat.h"
#include "common/numeric/Decimal.h"
#include "common/routines/NumberParsers.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <exception>

namespace ledra::analyses {

namespace {

void message(const QString& text, const QString& caption)
{
    forms::ShowMsg(text, caption, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

const QString kNoServer = QStringLiteral("连接服务器失败，请检查网络是否正确连接。");

// A cell may hold a Decimal or an ordinary number. The exact type is compared as well because
// canConvert alone is also true for types that merely convert to Decimal. Null or non-numeric
// content ends as 0.
double money(const DataPacket& d, int row, const QString& field)
{
    const QVariant v = d.value(row, d.fieldIndex(field));
    return v.canConvert<Decimal>() && v.typeId() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
}

QString twoDigits(int month)
{
    return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

// "Pz_new_Mstrlx" with its nine inputs.
int writeItem(client::TdmClient& dm, int id, const QString& code, const QString& name, const QString& direction, double debit,
              double credit, int month, int type)
{
    // The parent code is the code without its last two characters: "0102" is sent with parent
    // "01", and "01" with an empty parent. Type 1 always sends an empty parent.
    return dm.ExecProc(QStringLiteral("Pz_new_Mstrlx"),
                       {QStringLiteral("@lID"), QStringLiteral("@szUpCode"), QStringLiteral("@szaCode"), QStringLiteral("@szName"),
                        QStringLiteral("@szDirection"), QStringLiteral("@dJF_PRT"), QStringLiteral("@dDF_PRT"), QStringLiteral("@lMonth"),
                        QStringLiteral("@lType")},
                       {id, type == 1 ? QString() : code.left(code.size() - 2), code, name, direction, debit, credit, month, type});
}

} // namespace

QString monthName(int month)
{
    static const QStringList names{QStringLiteral("一月份"), QStringLiteral("二月份"),   QStringLiteral("三月份"),
                                   QStringLiteral("四月份"), QStringLiteral("五月份"),   QStringLiteral("六月份"),
                                   QStringLiteral("七月份"), QStringLiteral("八月份"),   QStringLiteral("九月份"),
                                   QStringLiteral("十月份"), QStringLiteral("十一月份"), QStringLiteral("十二月份")};
    // value() yields an empty string for an index outside the list, so month 0 or 13 gives no name
    // instead of failing.
    return names.value(month - 1);
}

bool loadCashFlowItems(client::TdmClient& dm, bool leaves, QList<CashFlowItemRow>& items)
{
    client::ClientDataSet data;
    int code = 0;
    try {
        code = dm.OpenProcData(QStringLiteral("Pz_HQ_XJLLbase"), {QStringLiteral("@lSon")}, {leaves ? 1 : 0}, data);
    } catch (const std::exception&) {
        message(kNoServer, QStringLiteral("错误"));
        return false;
    }
    if (code == -1)
        return false;
    // Cleared only once the server has answered, so after an exception or -1 the caller still has
    // its previous rows. -100 counts as success with an empty list.
    items.clear();
    if (code == -100)
        return true;
    const DataPacket& d = data.data();
    const auto text = [&](int r, const char* f) { return d.value(r, d.fieldIndex(QString::fromLatin1(f))).toString(); };
    for (int r = 0; r < d.rowCount(); ++r) {
        CashFlowItemRow item;
        item.id = text(r, "id").toInt();
        item.pid = text(r, "Pid").toInt();
        item.children = text(r, "child").toInt();
        item.code = text(r, "aCode");
        item.name = text(r, "Name");
        item.direction = text(r, "Direction");
        for (int m = 1; m <= 12; ++m) {
            // The column suffix counts from 01 and the array from 0: JF_PRT03 lands in debit[2].
            item.debit[std::size_t(m - 1)] = money(d, r, QStringLiteral("JF_PRT") + twoDigits(m));
            item.credit[std::size_t(m - 1)] = money(d, r, QStringLiteral("DF_PRT") + twoDigits(m));
        }
        items.append(item);
    }
    return true;
}

// ---- one item ----------------------------------------------------------------------------

CashFlowItemEdit::CashFlowItemEdit(client::TdmClient& dm, QChar mode, const CashFlowItemRow& item)
    : m_dm(dm)
    , m_mode(mode)
    , m_item(item)
{
    // When adding, the fields keep their defaults: empty name and code, inflow set. When changing,
    // any direction other than "+" is taken as outflow.
    if (mode == u'U') {
        name = item.name;
        code = item.code;
        inflow = item.direction == u"+";
    }
}

QString CashFlowItemEdit::caption() const
{
    return m_mode == u'A' ? QStringLiteral("增加现金流量项目") : QStringLiteral("修改现金流量项目");
}

bool CashFlowItemEdit::confirm(Focus* focus)
{
    // Common exit for each failed check: an empty text shows no message, and focus is written only
    // when the caller passed a pointer.
    const auto refuse = [&](const QString& text, const QString& caption, Focus at) {
        if (!text.isEmpty())
            message(text, caption);
        if (focus)
            *focus = at;
        return false;
    };
    const QString c = code.trimmed(), n = name.trimmed();
    if (n.isEmpty() || c.isEmpty())
        return refuse(QStringLiteral("请输入现金流量信息"), QStringLiteral("提示"), Focus::Name);
    if (c.size() < 2)
        return refuse(QStringLiteral("代码最少为两位"), QStringLiteral("提示"), Focus::Code);
    // Each level of the tree takes two characters, so "010" cannot be placed while "0102" sits
    // under "01".
    if (c.size() % 2 != 0)
        return refuse(QStringLiteral("代码的位数应为偶数"), QStringLiteral("提示"), Focus::Code);
    const bool adding = m_mode == u'A';
    if (!adding) {
        // An item may be renumbered only below its present parent: "0102" may become "0103" but
        // not "0203". For a two-character code the old parent is empty, and every new code passes
        // this test.
        const QString oldParent = m_item.code.left(m_item.code.size() - 2);
        if (!c.startsWith(oldParent))
            return refuse(QStringLiteral("上级项目代码不能修改"), QStringLiteral("提示"), Focus::Code);
        // Changing "0102" to "010205" would make the item its own parent.
        if (c.left(c.size() - 2) == m_item.code)
            return refuse(QStringLiteral("必须先设定上级代码"), QStringLiteral("错误"), Focus::Code);
    }
    int result = 0;
    try {
        // Id 0 marks a new item. The trimmed texts are sent, while the public name and code stay
        // as typed.
        result = writeItem(m_dm, adding ? 0 : m_item.id, c, n, inflow ? QStringLiteral("+") : QStringLiteral("-"), 0, 0, 0, 0);
    } catch (const std::exception&) {
        return refuse(adding ? QStringLiteral("添加数据错误！") : QStringLiteral("修改数据错误!"), QStringLiteral("错误"), Focus::None);
    }
    if (result >= 0) {
        if (focus)
            *focus = Focus::None;
        return true;
    }
    switch (result) {
    case -104:
        return refuse(QStringLiteral("项目“") + c.left(c.size() - 2) + QStringLiteral("”在往来业务中已使用，不能设定为上级项目"),
                      QStringLiteral("错误"), Focus::Code);
    case -103:
        return refuse(QStringLiteral("必须先设定上级代码"), QStringLiteral("错误"), Focus::Code);
    case -102:
        return refuse(QStringLiteral("代码必须唯一"), QStringLiteral("错误"), Focus::Code);
    case -101:
        return refuse(adding ? QStringLiteral("添加数据错误！") : QStringLiteral("修改数据错误!"), QStringLiteral("错误"), Focus::Code);
    default:
        // Other negative results are refused without a message, leaving the focus on the code.
        return refuse(QString(), QString(), Focus::Code);
    }
}

bool deleteCashFlowItem(client::TdmClient& dm, const CashFlowItemRow& item)
{
    if (forms::ShowMsg(QStringLiteral("删除当前数据？"), QStringLiteral("提示"), forms::TMsgKind::mkConfirmation,
                       forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        != forms::mrOk)
        return false;
    // The child count is the one read with the list, so this refusal needs no server call.
    if (item.children != 0) {
        message(QStringLiteral("该项目有下级项目，不能删除！"), QStringLiteral("警告"));
        return false;
    }
    int code = 0;
    try {
        code = dm.ExecProc(QStringLiteral("Pz_dele_XJLL"), {QStringLiteral("@lID")}, {item.id});
    } catch (const std::exception&) {
        message(QStringLiteral("数据不能删除!"), QStringLiteral("错误"));
        return false;
    }
    if (code == -100 || code == -102) {
        message(QStringLiteral("该项目有数据已经使用，不能删除！"), QStringLiteral("警告"));
        return true;
    }
    if (code == -1) {
        message(QStringLiteral("数据不能删除!"), QStringLiteral("错误"));
        return false;
    }
    return true;
}

// ---- the openings ------------------------------------------------------------------------

CashFlowOpenings::CashFlowOpenings(client::TdmClient& dm)
    : m_dm(dm)
{
}

QStringList CashFlowOpenings::months()
{
    // Reset first, so that startMonth() returns 0 after either refusal below.
    m_months = 0;
    if (m_dm.login().LoginDate.month() == 1) {
        message(QStringLiteral("现在是一月，不需要输入初始数据"), QStringLiteral("提示"));
        return {};
    }
    // With INIOVER at "1" the start is the stored openperiod, otherwise the period of the login
    // date. Text that is not a number becomes 0 and is refused below like period 1.
    const int start = m_dm.ReadSysValue(QStringLiteral("INIOVER")).trimmed() == u"1"
        ? m_dm.ReadSysValue(QStringLiteral("openperiod")).trimmed().toInt()
        : m_dm.GetPeriodOfDate(m_dm.login().LoginDate.toString(QStringLiteral("yyyy-MM-dd")));
    if (start <= 1) {
        message(QStringLiteral("期初是一月份，不用设置现金流量的初始数据。"), QStringLiteral("提示"));
        return {};
    }
    // A start in period 4 gives 3 here and the names of January to March below.
    m_months = start - 1;
    QStringList out;
    for (int m = 1; m < start; ++m)
        out.append(monthName(m));
    return out;
}

bool CashFlowOpenings::load()
{
    return loadCashFlowItems(m_dm, true, m_items);
}

// The row is an index into the list from load(), so a grid must keep that order. The month must be
// 1 to 12, because month - 1 indexes the fixed arrays.
bool CashFlowOpenings::store(int row, int month, const QString& debit, const QString& credit)
{
    if (row < 0 || row >= m_items.size())
        return false;
    CashFlowItemRow& item = m_items[row];
    const double dr = StrToMoney(debit), cr = StrToMoney(credit);
    int code = -1;
    try {
        code = writeItem(m_dm, item.id, item.code, item.name, item.direction, dr, cr, month, 1);
    } catch (const std::exception&) {
        code = -1;
    }
    if (code == -1) {
        message(QStringLiteral("修改数据错误!"), QStringLiteral("错误"));
        return false;
    }
    // The local amounts change only after the server call, so items() keeps the old values when
    // storing fails and needs no reload when it succeeds.
    item.debit[std::size_t(month - 1)] = dr;
    item.credit[std::size_t(month - 1)] = cr;
    return true;
}

} // namespace ledra::analyses
