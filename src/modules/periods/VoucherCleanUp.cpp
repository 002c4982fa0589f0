/*
 * Lists the vouchers the server offers for one accounting period, keeps a mark on each row and
 * deletes the marked ones through server procedures. The list packet carries the state between
 * calls: load() fills it, the mark methods rewrite its "isselect" cells, and deleteMarked() reads
 * those cells and then loads again. The marks live only in that packet, so a reload drops what the
 * user had set. load() has to run first, since without rows there is nothing to mark or delete.
 */
#include "modules/periods/VoucherCleanUp.h"

#include "forms/base/TLedraForm.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtCore/QHash>

namespace ledra::periods {
namespace {

int column(const DataPacket& p, const char* name)
{
    return p.fieldIndex(QString::fromLatin1(name));
}

} // namespace

// The period is read once, here; the list and the tidying both use this copy, so they stay on one
// period for the life of the object.
VoucherCleanUp::VoucherCleanUp(client::TdmClient& dm)
    : m_dm(dm)
    , m_period(dm.GetAccPeriod())
{
}

int VoucherCleanUp::load()
{
    client::ClientDataSet list(QStringLiteral("cdsGetRecordSet"));
    const int r = m_dm.OpenProcData(QStringLiteral("Pz_HQ_ZFsdleadlb"), {QStringLiteral("@szPeriod")}, {QString::number(m_period)}, list);
    m_rows = list.data();
    return r;
}

qint64 VoucherCleanUp::codeOf(qsizetype row) const
{
    const int c = column(m_rows, "dcode");
    // Zero means "no voucher code", and setMark() relies on it to refuse such rows.
    return c < 0 ? 0 : m_rows.value(row, c).toLongLong();
}

bool VoucherCleanUp::marked(qsizetype row) const
{
    const int c = column(m_rows, "isselect");
    return c >= 0 && m_rows.value(row, c).toString() == u"T";
}

qsizetype VoucherCleanUp::markedCount() const
{
    qsizetype n = 0;
    for (qsizetype row = 0; row < m_rows.rowCount(); ++row)
        n += marked(row) ? 1 : 0;
    return n;
}

void VoucherCleanUp::setMark(qsizetype row, bool on)
{
    // The packet keeps its rows as they came; the mark is one of its cells.
    const int c = column(m_rows, "isselect");
    if (c < 0 || codeOf(row) == 0)
        return;
    // The packet is rebuilt with one cell changed; row order and all other cells carry over, so
    // row numbers a caller holds stay valid. Each call copies the whole list: markAll() over 200
    // rows makes up to 200 such copies.
    DataPacket next(m_rows.fields());
    for (qsizetype r = 0; r < m_rows.rowCount(); ++r) {
        QVariantList cells = m_rows.row(r);
        if (r == row)
            cells[c] = on ? QStringLiteral("T") : QStringLiteral("F");
        next.appendRow(cells);
    }
    m_rows = std::move(next);
}

void VoucherCleanUp::markAll(bool on)
{
    for (qsizetype row = 0; row < m_rows.rowCount(); ++row)
        setMark(row, on);
}

void VoucherCleanUp::toggle(qsizetype row)
{
    setMark(row, !marked(row));
}

QString VoucherCleanUp::reasonOf(int code, const QString& serverText)
{
    static const QHash<int, QString> reasons{
        {-101, QStringLiteral("这张凭证已经审核，不能删除！")},
        {-112, QStringLiteral("这张凭证对应有单据，不能删除！")},
        {-113, QStringLiteral("这张凭证对应有固定资产，不能删除！")},
        {-123, QStringLiteral("这张凭证是业务单据合并生成的凭证，不能删除！")},
        {-125, QStringLiteral("这张凭证对应的是固定资产计提折旧，不能删除！")},
        {-126, QStringLiteral("这张凭证对应的固定资产变更，不能删除！")},
        {-127, QStringLiteral("该凭证已经分配现金流量，不能删除，如确实需要删除，请先到现金流量数据准备中删除已分配信息！")},
        {-132, QStringLiteral("商品已经删除，这张凭证再不能删除！")},
        {-133, QStringLiteral("单位已经删除，这张凭证再不能删除！")},
        {-181, QStringLiteral("这张凭证对应的固定资产增加，不能删除！")},
        {-182, QStringLiteral("这张凭证对应的固定资产减少，不能删除！")},
    };
    // Code -2 is the one case where the server words the reason itself; a code missing from the
    // table gets the general text below.
    if (code == -2)
        return serverText;
    return reasons.value(code, QStringLiteral("数据库操作失败，不能删除！"));
}

QStringList VoucherCleanUp::deleteMarked()
{
    if (markedCount() == 0) {
        forms::ShowMsg(QStringLiteral("没有选择需要删除的凭证。"), QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
        return {};
    }
    const forms::TMsgButtons okCancel = forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel;
    if (forms::ShowMsg(QStringLiteral("确定要删除选择的凭证？"), QStringLiteral("提示"), forms::TMsgKind::mkConfirmation, okCancel)
        != forms::mrOk)
        return {};
    QStringList failures;
    const int number = column(m_rows, "pz_no");
    {
        // The inner block ends the busy cursor before the report opens.
        forms::BusyCursor busy;
        for (qsizetype row = 0; row < m_rows.rowCount(); ++row) {
            if (!marked(row))
                continue;
            // Each marked voucher is tried once; a refusal never stops the rest.
            controls::TParams out;
            const int r = m_dm.ExecProc(QStringLiteral("Pz_CreatebillAgain;1"),
                                        {QStringLiteral("@nOlddcode"), QStringLiteral("@nNewdcode"), QStringLiteral("@ErrorMessage")},
                                        {codeOf(row), 0, QString()}, &out);
            // Only 0 counts as deleted. With code -101 for number 12 the failure line reads
            // "凭证12:这张凭证已经审核，不能删除！".
            if (r == 0)
                continue;
            const controls::TParam* message = out.FindParam(u"@errormessage");
            failures.append(QStringLiteral("凭证") + (number < 0 ? QString() : m_rows.value(row, number).toString()) + u':'
                            + reasonOf(r, message ? message->AsString() : QString()));
        }
    }
    QString report = QStringLiteral("凭证删除完成！");
    if (!failures.isEmpty())
        report += QStringLiteral(" 下面凭证没有被删除。") + u'\r' + failures.join(u'\r');
    forms::ShowMsg(report, QStringLiteral("提示信息"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    // The question comes even when deletions were refused, and the tidying covers the whole
    // period, not just the marked rows.
    if (forms::ShowMsg(QStringLiteral("是否需要整理凭证?"), QStringLiteral("提示信息"), forms::TMsgKind::mkConfirmation, okCancel)
        == forms::mrOk) {
        forms::BusyCursor busy;
        m_dm.ExecProc(QStringLiteral("Pz_CleanUpAccount;1"), {QStringLiteral("@szPeriod")}, {QString::number(m_period)});
    }
    // The packet still holds the deleted vouchers until this read; the failure lines are plain
    // text by now and survive it.
    load();
    return failures;
}

} // namespace ledra::periods
