/*
 * Loads the chart of accounts once and shows it page by page, one page per account class.
 * loadClasses() sets up the pages and reads TradeAtype, reload() fetches all accounts into m_all,
 * and filter() builds m_rows from m_all for the current page. Call loadClasses() before reload(),
 * because filter() depends on the class ids and on TradeAtype. Look-up and printing work on
 * m_rows, so they cover only the page in view.
 */
#include "modules/accounts/ChartOfAccounts.h"

#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "controls/dataset/QueryDataSet.h"

namespace ledra::accounts {
namespace {

// The system option of foreign currency.
constexpr int kCurrencyOption = 88;

// A column that the packet lacks reads as empty text.
QString cell(const DataPacket& rows, qsizetype r, QStringView name)
{
    const int i = rows.fieldIndex(name);
    return i < 0 ? QString() : rows.value(r, i).toString().trimmed();
}

DataPacket chartList(client::TdmClient& dm, const QString& pid)
{
    client::ClientDataSet rows;
    dm.OpenProcData(QStringLiteral("Jb_HQ_ationlb;1"), {QStringLiteral("@prm_Pid")}, {pid}, rows);
    return rows.data();
}

} // namespace

ChartOfAccounts::ChartOfAccounts(client::TdmClient& dm)
    : m_dm(dm)
{
    // Page 0 holds the whole chart and takes no class row; loadClasses() fills the pages from 1
    // on.
    m_pages.resize(9);
    m_pages[0] = {QStringLiteral("全部"), true, QStringLiteral("00000")};
    m_pages[1].visible = true;
}

bool ChartOfAccounts::loadClasses()
{
    m_tradeAtype = m_dm.ReadSysValue(QStringLiteral("TradeAtype")).trimmed();
    const DataPacket classes = chartList(m_dm, QStringLiteral("CALSS"));
    // With no classes the pages and the current page stay as they were.
    if (classes.rowCount() == 0)
        return false;
    const bool trade = m_tradeAtype == u"1" || m_tradeAtype == u"2";
    int i = 1;
    for (qsizetype r = 0; r < classes.rowCount(); ++r) {
        const QString id = cell(classes, r, u"dataid");
        const QString name = cell(classes, r, u"wh_mc");
        if (i < m_pages.size()) {
            // Class 00004 is appended to the slot's id instead of replacing it, so a slot that
            // already holds 00003 becomes "0000300004", a value filter() knows.
            if (id == u"00004")
                m_pages[i].classId += id;
            else
                m_pages[i].classId = id;
        }
        // Moves on to the next slot, so the class id above must be stored before this runs. A row
        // that shows no page leaves i alone, and the next row then writes its id into the same
        // slot.
        const auto show = [&](const QString& caption) {
            m_pages[i].caption = caption;
            m_pages[i].visible = true;
            ++i;
        };
        if (i >= 1 && i <= 4)
            show(name);
        else if (i == 5)
            show(trade ? QStringLiteral("损益类") : QStringLiteral("成本类"));
        else if (i == 6) {
            if (!trade)
                show(QStringLiteral("损益类"));
        } else if (i == 7) {
            if (m_tradeAtype != u"5")
                show(name);
        } else if (i == 8)
            show(name);
        else
            ++i;
    }
    // Only the page number is reset; m_rows keeps its old content until reload() or setPage()
    // filters again.
    m_page = 0;
    return true;
}

void ChartOfAccounts::reload()
{
    // Must be read before filter(), which blanks the currency column when the option is off.
    m_currencyOn = m_dm.SysOption(kCurrencyOption);
    m_all = chartList(m_dm, QStringLiteral("00000"));
    filter();
}

void ChartOfAccounts::setPage(int index)
{
    // An index out of range is clamped: -1 gives page 0 and 12 gives page 8. No server call is
    // made, as the rows come from m_all.
    m_page = qBound(0, index, int(m_pages.size()) - 1);
    filter();
}

QString ChartOfAccounts::levelText() const
{
    // Nine system values, AcIDLength1 to AcIDLength9, are joined by dashes, so lengths 4, 2, 2
    // begin the text as 4-2-2. An empty value still keeps its place.
    QStringList parts;
    for (int level = 1; level <= 9; ++level)
        parts.append(m_dm.ReadSysValue(QStringLiteral("AcIDLength%1").arg(level)).trimmed());
    return QStringLiteral("科目级长：") + parts.join(u'-');
}

void ChartOfAccounts::filter()
{
    m_rows.clear();
    const QString id = m_pages.value(m_page).classId;
    QStringList heads;
    // "00000" leaves heads empty, which lets every account through. Two cases join a pair of
    // classes on one page: 00003 with 00004 when TradeAtype is not 5, and 00006 with 00007 when it
    // is.
    if (id != u"00000") {
        if (m_tradeAtype != u"5" && (id == u"00003" || id == u"0000300004"))
            heads = {QStringLiteral("00003"), QStringLiteral("00004")};
        else if (m_tradeAtype == u"5" && id == u"00006")
            heads = {QStringLiteral("00006"), QStringLiteral("00007")};
        else
            heads = {id};
    }
    // Column positions once, not per cell.
    const auto col = [&](QStringView name) { return m_all.fieldIndex(name); };
    const int cPid = col(u"pid"), cLel = col(u"lel"), cName = col(u"wh_mc"), cCode = col(u"ACode"), cDir = col(u"direction"),
              cWb = col(u"WaibiName"), cM = col(u"MName"), cQty = col(u"JC_QTY"), cPath = col(u"AtypePath"), cId = col(u"dataid"),
              cChild = col(u"child"), cSuk = col(u"SUK");
    const int cAux[] = {col(u"JC_BM"), col(u"JC_ZY"), col(u"JC_DW"), col(u"JC_KH"), col(u"JC_jtion")};
    const auto text = [&](qsizetype r, int c) { return c < 0 ? QString() : m_all.value(r, c).toString().trimmed(); };
    const auto integer = [&](qsizetype r, int c) { return c < 0 ? 0 : m_all.value(r, c).toInt(); };
    m_rows.reserve(m_all.rowCount());
    for (qsizetype r = 0; r < m_all.rowCount(); ++r) {
        const QString pid = text(r, cPid);
        if (!heads.isEmpty()) {
            bool in = false;
            // An account belongs to the page when its pid starts with a head: pid "0000300012"
            // passes for "00003". A page without a class id has one empty head, which matches
            // nothing, so it shows no rows.
            for (const QString& h : heads)
                in = in || (!h.isEmpty() && pid.startsWith(h));
            if (!in)
                continue;
        }
        ChartRow row;
        row.level = integer(r, cLel);
        row.bareName = text(r, cName);
        // Two blanks per level below the first: level 3 gets four, levels 0 and 1 none. bareName
        // keeps the plain name for the delete messages.
        row.name = QString(2 * qMax(0, row.level - 1), u' ') + row.bareName;
        row.code = text(r, cCode);
        row.direction = text(r, cDir);
        const QString currency = text(r, cWb);
        row.currency = m_currencyOn ? currency : QString();
        row.project = text(r, cM);
        row.unit = text(r, cQty);
        QStringList aux;
        for (int c : cAux) {
            const QString t = text(r, c);
            if (!t.isEmpty())
                aux.append(t);
        }
        row.auxiliary = aux.join(u' ');
        row.path = text(r, cPath);
        row.dataid = text(r, cId);
        row.pid = pid;
        row.child = integer(r, cChild);
        // Tests the currency as read, not row.currency, so an account with a foreign currency
        // keeps its auxiliary state even when the currency option is off.
        row.state = (!currency.isEmpty() || !row.project.isEmpty() || !row.unit.isEmpty() || !row.auxiliary.isEmpty()) ? kAuxiliaryState
                                                                                                                       : kDetailState;
        // The later tests win: an account with children is a parent whatever its auxiliary data,
        // and a sealed one is sealed even if it has children.
        if (row.child != 0)
            row.state = kParentState;
        if (integer(r, cSuk) != 0)
            row.state = kSealedState;
        m_rows.append(row);
    }
}

int ChartOfAccounts::rowOfCode(const QString& code) const
{
    // Codes were trimmed by filter() and are compared exactly; the first match wins. The index is
    // valid only until the next filtering.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).code == code)
            return i;
    return -1;
}

QString ChartOfAccounts::deleteQuestion(const ChartRow& row)
{
    return QStringLiteral("删除会计科目【%1】后不能恢复，请确认删除！").arg(row.bareName);
}

QString ChartOfAccounts::deleteMessage(int result, const QString& serverText, const ChartRow& row)
{
    switch (result) {
    case -8021:
        return m_dm.GetServerMessage(8021);
    case -5:
    case -2:
        // For -5 and -2 the server's text is the first half of the sentence; for -3 it is shown as
        // it stands.
        return serverText + QStringLiteral(",不能被删除！");
    case -3:
        return serverText;
    case -1:
        return QStringLiteral("数据库忙,删除失败!");
    default:
        return QStringLiteral("删除会计科目【%1】成功！").arg(row.bareName);
    }
}

QString ChartOfAccounts::deleteAccount(const ChartRow& row, bool& deleted)
{
    controls::TParams out;
    const int result = m_dm.ExecProc(QStringLiteral("B_Base_del;1"),
                                     {QStringLiteral("@dataid"), QStringLiteral("@DbName"), QStringLiteral("@prm_ErrorMsg")},
                                     {row.dataid, QStringLiteral("ation_pz"), QString()}, &out);
    // The procedure's text comes back through the output parameter; when that is absent an empty
    // text is used. m_all still holds the account afterwards, so the caller has to reload().
    const controls::TParam* msg = out.FindParam(u"@prm_ErrorMsg");
    deleted = result >= 0;
    return deleteMessage(result, msg ? msg->AsString().trimmed() : QString(), row);
}

QList<QStringList> ChartOfAccounts::printRows() const
{
    QList<QStringList> out{{QStringLiteral("级次"), QStringLiteral("科目代码"), QStringLiteral("科目名称"), QStringLiteral("借贷方向"),
                            QStringLiteral("外币币种"), QStringLiteral("项目名称"), QStringLiteral("数量单位"),
                            QStringLiteral("辅助核算")}};
    for (const ChartRow& r : m_rows) {
        QStringList cells{
            QString::number(r.level), r.code, r.name, r.direction, m_currencyOn ? r.currency : QString(), r.project, r.unit, r.auxiliary};
        // Clears only cells that are exactly "0"; "10" stays. The heading row was added before the
        // loop and is not touched.
        for (QString& cell : cells)
            if (cell == u"0")
                cell.clear();
        out.append(cells);
    }
    return out;
}

} // namespace ledra::accounts
