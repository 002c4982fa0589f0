/*
 * Keeps fee items through one stored procedure whose first argument picks the work: R lists, A
 * adds, U asks whether a change is allowed, M changes and D deletes. Apart from the listing,
 * requests go through run(), which sends the item with call() and lets refused() turn a negative
 * return code into an error box. A std::exception from the call ends in the same kind of box, so
 * callers only see true or false. The object holds no items, and it keeps a reference to the
 * services, which must outlive it.
 */
#include "modules/basedata/FeeItems.h"

#include "session/ClientDataSet.h"
#include "forms/base/core/FrameworkServices.h"
#include "session/messages/Messages.h"

namespace ledra::basedata {
namespace {

const QString kProcedure = QStringLiteral("Suc_Fyzu_lx");

// The procedure's refusals.
constexpr int kGone = -1;
constexpr int kUsed = -2;
constexpr int kClash = -3;
constexpr int kBlank = -4;

constexpr int kClashMessage = 2276;
constexpr int kUsedByDeleteMessage = 2277;
constexpr int kUsedByChangeMessage = 2278;

// Values are paired with these names by position, so a change of order here must be repeated in
// list() and call().
QStringList names()
{
    return {QStringLiteral("@cMode"), QStringLiteral("@dataid"), QStringLiteral("@acode"),
            QStringLiteral("@wh_mc"), QStringLiteral("@isTax"),  QStringLiteral("@billstyle")};
}

} // namespace

FeeItems::FeeItems(forms::FrameworkServices& services, int billType)
    : m_services(services)
    , m_billType(billType == kOutsourcingFeeBill ? kOutsourcingFeeBill : kPurchaseFeeBill)
{
}

void FeeItems::list(client::ClientDataSet& rows)
{
    m_services.ServerOpenProc(kProcedure, names(), {QStringLiteral("R"), 0, QString(), QString(), 0, m_billType}, rows);
}

int FeeItems::call(QChar mode, const FeeItem& item)
{
    return m_services.ServerExecuteProc(kProcedure, names(),
                                        {QString(mode), item.id, item.code.trimmed(), item.name.trimmed(), item.taxable ? 1 : 0,
                                         m_billType},
                                        nullptr);
}

void FeeItems::error(const QString& text)
{
    forms::ShowMsg(text, QString(), forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
}

// A refused call's message; true when the code is a refusal.
bool FeeItems::refused(int code, const FeeItem& item, int usedMessage)
{
    // Zero and positive codes both count as done.
    if (code >= 0)
        return false;
    const QString name = item.name.trimmed();
    switch (code) {
    case kUsed:
        error(m_services.GetServerMessage(usedMessage).replace(u"%s"_qs, name));
        break;
    case kClash:
        error(m_services.GetServerMessage(kClashMessage).replace(u"%s"_qs, name));
        break;
    case kBlank:
        error(QStringLiteral("费用项目的编号和名称不能为空！"));
        break;
    case kGone:
        error(QStringLiteral("费用项目[%1]已被删除！").arg(name));
        break;
    default:
        // Other negative codes carry a message number with its sign turned: -2300 shows server
        // message 2300.
        error(m_services.GetServerMessage(-code));
        break;
    }
    return true;
}

bool FeeItems::run(QChar mode, const FeeItem& item, int usedMessage)
{
    try {
        return !refused(call(mode, item), item, usedMessage);
    } catch (const std::exception& e) {
        // The server's own text (a code or name too long, no right).
        error(QString::fromUtf8(e.what()));
        return false;
    }
}

bool FeeItems::add(const FeeItem& item)
{
    return run(u'A', item, kUsedByChangeMessage);
}

bool FeeItems::mayChange(const FeeItem& item)
{
    return run(u'U', item, kUsedByChangeMessage);
}

bool FeeItems::change(const FeeItem& item)
{
    // The U check is not repeated here; a caller who wants it asks mayChange() first.
    return run(u'M', item, kUsedByChangeMessage);
}

bool FeeItems::remove(const FeeItem& item)
{
    return run(u'D', item, kUsedByDeleteMessage);
}

} // namespace ledra::basedata
