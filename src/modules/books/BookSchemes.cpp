/*
 * Reads and changes an operator's saved schemes through one stored procedure, with a mode letter
 * choosing the action. The public methods all funnel into run(), which builds the parameters,
 * makes the call, shows a message on failure and, for mode "R", refills m_schemes. schemes() and
 * chosen() work on that cached list, so load() has to come first. The two free functions at the
 * end write and read the summary option string without a call.
 */
#include "modules/books/BookSchemes.h"

#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

namespace ledra::books {

namespace {
constexpr int kSlots = 20;

// The order here must match the value list built in run(): five leading names, twenty conditions
// numbered 01 to 20, then the two results, 27 in all.
QStringList parameterNames()
{
    QStringList names{QStringLiteral("@prm_Mode"), QStringLiteral("@prm_ZY"), QStringLiteral("@prm_zcid"), QStringLiteral("@prm_MB_mc"),
                      QStringLiteral("@prm_ZB_mc")};
    for (int k = 1; k <= kSlots; ++k)
        names.append(QStringLiteral("@prm_Condition%1").arg(k, 2, 10, QLatin1Char('0')));
    names << QStringLiteral("@prm_AppCode") << QStringLiteral("@prm_ErrorMsg");
    return names;
}

void inform(const QString& text)
{
    forms::ShowMsg(text, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}
} // namespace

// With summary set, the kind passed in is ignored and "SUMMARY" is used.
BookSchemes::BookSchemes(client::TdmClient& dm, const QString& kind, bool summary)
    : m_dm(dm)
    , m_kind(summary ? QStringLiteral("SUMMARY") : kind)
    , m_summary(summary)
{
}

bool BookSchemes::run(const QString& mode, const QString& name, const QStringList& conditions)
{
    if (mode != u"R" && name.isEmpty()) {
        inform(m_summary ? kEmptySummaryName : kEmptySchemeName);
        return false;
    }
    client::DataModuleServices services(m_dm);
    QVariantList values{mode, m_summary ? QStringLiteral("1") : QStringLiteral("0"), services.LoginOperatorId(), m_kind,
                        mode == u"R" ? QString() : name};
    // Always sends twenty conditions: missing ones go as empty strings, and entries past the
    // twentieth are dropped.
    for (int k = 0; k < kSlots; ++k)
        values.append(k < conditions.size() ? conditions[k] : QString());
    values << 0 << QString(256, QLatin1Char(' '));
    controls::TParams out;
    client::ClientDataSet rows;
    const int code = mode == u"R" ? m_dm.OpenProcData(QStringLiteral("PZ_Set_KjZb"), parameterNames(), values, rows, &out)
                                  : m_dm.ExecProc(QStringLiteral("PZ_Set_KjZb"), parameterNames(), values, &out);
    const controls::TParam* app = out.FindParam(u"@prm_AppCode");
    // Either a negative return code or a negative @prm_AppCode counts as failure; an absent
    // @prm_AppCode does not.
    if (code < 0 || (app && app->AsInteger() < 0)) {
        const controls::TParam* msg = out.FindParam(u"@prm_ErrorMsg");
        inform(msg ? msg->AsString().trimmed() : QString());
        return false;
    }
    if (mode == u"R") {
        // Cleared only after a successful read, so a failed load keeps the previous list.
        m_schemes.clear();
        const DataPacket& d = rows.data();
        for (int r = 0; r < d.rowCount(); ++r) {
            BookScheme s;
            s.name = d.value(r, d.fieldIndex(QStringLiteral("ZB_mc"))).toString();
            s.lastUsed = d.value(r, d.fieldIndex(QStringLiteral("L_YH"))).toString() == u"1";
            for (int k = 1; k <= kSlots; ++k)
                s.conditions.append(d.value(r, d.fieldIndex(QStringLiteral("Condition%1").arg(k, 2, 10, QLatin1Char('0')))).toString());
            m_schemes.append(s);
        }
    }
    return true;
}

bool BookSchemes::load()
{
    return run(QStringLiteral("R"), QString(), {});
}

int BookSchemes::chosen() const
{
    int pick = m_schemes.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_schemes.size(); ++i)
        if (m_schemes[i].lastUsed)
            pick = i; // the last marked wins
    return pick;
}

// False can also mean that the insert went through but the reload failed.
bool BookSchemes::add(const QString& name, const QStringList& conditions)
{
    return run(QStringLiteral("I"), name, conditions) && load();
}

// Does not reload: m_schemes keeps the old conditions until the next load().
bool BookSchemes::save(const QString& name, const QStringList& conditions)
{
    return run(QStringLiteral("U"), name, conditions);
}

bool BookSchemes::remove(const QString& name)
{
    return run(QStringLiteral("D"), name, {}) && load();
}

bool BookSchemes::markUsed(const QString& name)
{
    return run(QStringLiteral("L"), name, {});
}

// Short lists are padded with '0', so the length is always 26. With only auxiliary[0] and
// custom[0] set, positions 1 and 11 hold '1'.
QString summaryOptions(const QList<bool>& auxiliary, const QList<bool>& custom)
{
    QString out;
    for (int k = 0; k < 8; ++k)
        out.append(k < auxiliary.size() && auxiliary[k] ? u'1' : u'0');
    out.append(QStringLiteral("00"));
    for (int k = 0; k < 16; ++k)
        out.append(k < custom.size() && custom[k] ? u'1' : u'0');
    return out;
}

bool summaryItemOn(const QString& options, int k)
{
    return k >= 1 && k <= options.size() && options.at(k - 1) == u'1';
}

} // namespace ledra::books
