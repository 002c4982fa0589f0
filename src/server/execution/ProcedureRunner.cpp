#include "server/execution/ProcedureRunner.h"

#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/TextCheck.h"
#include "db/procedures/posting/BillPacket.h"
#include "db/procedures/operators/CostMask.h"
#include "db/procedures/operators/InitialPasswords.h"
#include "db/procedures/operators/Rights.h"
#include "db/statements/StatementRunner.h"
#include "protocol/interface/ArgumentCheck.h"
#include "server/execution/LoginGuard.h"
#include "server/execution/NameValueList.h"
#include "server/session/InitialPassword.h"
#include "server/session/MethodTable.h"
#include "server/session/TVornServer.h"

#include <QtCore/QDateTime>
#include <QtCore/QLoggingCategory>
#include <QtCore/QScopeGuard>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcProcedures, "ledra.server.procedures")

namespace ledra::server {
namespace {

MethodError typeMismatch(const db::ProcParam& param)
{
    return MethodError(QStringLiteral("执行存储过程失败。\r\r过程参数 '%1' 的数据类型与传入值的数据类型不一致。").arg(param.name));
}

MethodError outOfRange(const db::ProcParam& param)
{
    return MethodError(QStringLiteral("执行存储过程失败。\r\r过程参数 '%1' 的值超出范围。").arg(param.name));
}

// A number the procedure can hold at the scale it reads the parameter with
// (ProcedureCall::decimal: the declared scale, else the quantities' 8):
// 1e308, NaN, the infinities and 2^63 - 1 are refused with the parameter's
// name instead of failing inside the body.
QVariant checkedNumber(const db::ProcParam& param, const QVariant& value, bool decimal)
{
    const int scale = param.scale > 0 ? param.scale : Decimal::kQuantityScale;
    const double limit = 9.2e18 / std::pow(10.0, scale);
    const double x = decimal ? value.value<Decimal>().toDouble() : value.toDouble();
    if (!std::isfinite(x) || std::fabs(x) >= limit)
        throw outOfRange(param);
    return value;
}

bool isNumberType(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

int indexOfParam(const db::ProcedureCall& call, const QString& name)
{
    const QList<db::ProcParam>& params = call.params();
    for (int i = 1; i < params.size(); ++i)
        if (params[i].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

bool isPasswordCheck(const db::ProcedureDef& def)
{
    return db::ProcedureCatalogue::normalizedNameOf(def) == u"xt_jc_password";
}

bool isPasswordChange(const db::ProcedureDef& def)
{
    return db::ProcedureCatalogue::normalizedNameOf(def) == u"x_mod_pass";
}

QVariant coerceToParam(const db::ProcParam& param, const QVariant& value)
{
    if (value.isNull())
        return value;
    const int id = value.metaType().id();
    const bool decimal = value.metaType() == QMetaType::fromType<Decimal>();
    switch (param.type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo: {
        if (id == QMetaType::QVariantList || id == QMetaType::QVariantMap || id == QMetaType::QByteArray)
            throw typeMismatch(param);
        QString s = decimal ? value.value<Decimal>().toString() : value.toString();
        if (id == QMetaType::QDate)
            s = value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (param.size > 0 && s.size() > param.size)
            throw MethodError(QStringLiteral("执行存储过程失败。\r\r过程参数 '%1' 的值超过 %2 个字符。").arg(param.name).arg(param.size));
        if (s.contains(QChar(u'\0')))
            throw MethodError(db::nulInTextRefusal(param.name));
        return s;
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean: {
        bool ok = false;
        qlonglong n = 0;
        if (decimal) {
            const Decimal d = value.value<Decimal>().normalized();
            ok = d.scale() == 0;
            n = ok ? qlonglong(d.units()) : 0;
        } else if (id == QMetaType::Double || id == QMetaType::Float) {
            const double x = value.toDouble();
            ok = x == double(qlonglong(x));
            n = qlonglong(x);
        } else if (id == QMetaType::QString) {
            n = value.toString().trimmed().toLongLong(&ok);
        } else if (isNumberType(id)) {
            n = value.toLongLong(&ok);
        }
        if (!ok)
            throw typeMismatch(param);
        // An integer parameter holds 32 bits, as its columns do on PostgreSQL.
        if (param.type == FieldType::Integer && (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()))
            throw outOfRange(param);
        return n;
    }
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Decimal: {
        if (decimal || isNumberType(id))
            return checkedNumber(param, value, decimal);
        if (id == QMetaType::QString) {
            const auto d = Decimal::parse(value.toString().trimmed());
            if (!d)
                throw typeMismatch(param);
            return checkedNumber(param, QVariant::fromValue(*d), true);
        }
        throw typeMismatch(param);
    }
    case FieldType::Date:
    case FieldType::DateTime:
        if (id == QMetaType::QDate || id == QMetaType::QDateTime || id == QMetaType::QString)
            return value;
        throw typeMismatch(param);
    default:
        return value;
    }
}

const db::ProcedureDef& ProcedureRunner::find(const QString& name, Caller who) const
{
    const db::ProcedureDef* def = db::catalogues().procedures.find(name);
    if (!def)
        throw MethodError(QStringLiteral("找不到存储过程 '%1'。").arg(name.trimmed()));
    if (def->serverOnly && who == Caller::Client)
        throw MethodError(QStringLiteral("存储过程 '%1' 只由服务器自己执行，客户端不能调用。").arg(name.trimmed()));
    if (!mayCallLoggedOut(*def))
        throw MethodError(iface::notLoggedInMessage(name.trimmed()));
    return *def;
}

void ProcedureRunner::bindNameValueList(db::ProcedureCall& call, const QVariant& list)
{
    const QList<db::ProcParam>& params = call.params();
    for (int i = 1; i < params.size(); ++i) {
        if (!isInput(params[i].dir))
            continue;
        if (auto v = GetParamValue(list, params[i].name))
            call.setValueAt(i, coerceToParam(params[i], *v));
    }
    if (!db::isStatementProcedure(call.definition()))
        return;
    QStringList declared;
    for (int i = 1; i < params.size(); ++i)
        declared.append(params[i].name);
    call.setExtraInputs(db::statementValues(list, declared));
}

void ProcedureRunner::bindPacket(db::ProcedureCall& call, const QVariant& packet, bool blankTextAsSpace)
{
    if (packet.metaType().id() != QMetaType::QVariantList)
        return;
    const bool statementProcedure = db::isStatementProcedure(call.definition());
    const QList<db::ProcParam>& params = call.params();
    QVariantList extra;
    QList<int> bound;
    for (const QVariant& item : packet.toList()) {
        if (item.metaType().id() != QMetaType::QVariantList)
            continue;
        QVariantList element = item.toList();
        if (element.size() < 2)
            continue;
        const QString name = element[0].toString().trimmed();
        if (blankTextAsSpace && element.size() > 2 && element[2].toInt() == int(FieldType::String)
            && element[1].toString().trimmed().isEmpty())
            element[1] = QStringLiteral(" ");
        if (name.compare(u"@RETURN_VALUE", Qt::CaseInsensitive) == 0)
            continue;
        const int i = indexOfParam(call, name);
        if (i < 0) {
            if (!statementProcedure)
                throw MethodError(QStringLiteral("执行存储过程失败。\r\r过程 %1 没有参数 '%2'。").arg(call.definition().name, name));
            extra.append(QVariant(QVariantList{name, element[1]}));
            continue;
        }
        if (bound.contains(i) || !isInput(params[i].dir))
            continue; // the first element of a name wins; outputs are not inputs
        bound.append(i);
        call.setValueAt(i, coerceToParam(params[i], element[1]));
    }
    if (statementProcedure)
        call.setExtraInputs(db::statementValues(extra));
}

void ProcedureRunner::run(db::ProcedureCall& call, const QVariant& nameValueList)
{
    bindNameValueList(call, nameValueList);
    run(call);
}

// Before log-in only what the log-in needs; an operator who must set his
// own password first may also change it.
bool ProcedureRunner::mayCallLoggedOut(const db::ProcedureDef& def) const
{
    return m_session.caller().loggedIn || def.beforeLogin || (isPasswordChange(def) && !m_session.awaitingNewPassword().isEmpty());
}

void ProcedureRunner::run(db::ProcedureCall& call)
{
    const db::ProcedureDef& def = call.definition();
    if (!mayCallLoggedOut(def))
        throw MethodError(iface::notLoggedInMessage(def.name));
    if (isPasswordCheck(def)) {
        runPasswordCheck(call);
        return;
    }
    if (isPasswordChange(def) && !m_session.caller().loggedIn) {
        runNewPassword(call);
        return;
    }
    if (db::ProcedureCatalogue::normalizedNameOf(def) == u"x_hq_passdue") { // the session's state, not the account set's
        call.setReturnValue(m_session.awaitingNewPassword().isEmpty() ? 0 : 1);
        return;
    }
    // The declared right, before anything runs; deny by default.
    const db::CallRight need = def.rightOfCall ? def.rightOfCall(call) : db::declaredRight(def);
    db::requireCallRight(call.connection(), m_session.caller(), need, def.name);
    if (isPasswordChange(def)) {
        runPasswordChange(call);
        return;
    }
    try {
        if (!need.changes && !def.readOnly) // this call of a changing procedure only reads: no write lock
            db::inReadTransaction(call.connection(), [&] { def.body(call); });
        else
            runBody(call);
    } catch (const db::BillPacketError& e) {
        // A bill a procedure posts or reads that is not of the agreed shape
        // (a type that does not post, say): the refusal in its own words.
        throw db::DbError(e.message());
    } catch (const db::DbError& e) {
        // A number or text beyond what a column takes came from the caller
        // (PostgreSQL checks the types, SQLite does not): said as such.
        if (!db::isValueOfWrongKind(e.message()))
            throw;
        qCInfo(lcProcedures).noquote() << def.name << "refused a value:" << e.message();
        throw db::DbError(QStringLiteral("过程 %1 的参数值不是所需种类的值，或超出其范围。").arg(def.name));
    }
    db::maskCostOf(call);
}

void runBody(db::ProcedureCall& call)
{
    const db::ProcedureDef& def = call.definition();
    db::Connection& c = call.connection();
    if (def.readOnly) {
        db::inReadTransaction(c, [&] { def.body(call); });
        return;
    }
    c.beginTransaction(db::TransactionMode::Write);
    try {
        def.body(call);
    } catch (...) {
        c.rollbackTransaction();
        throw;
    }
    // A refusal changes nothing; its code and outputs still go back.
    if (def.commitRule.accepts(call))
        c.commitTransaction();
    else
        c.rollbackTransaction();
}

namespace {
QString emptyPasswordRefusal()
{
    return QStringLiteral("服务器在本机以外的地址上接受连接，不允许用空密码登录。请给操作员设置密码；新账套管理员的初始密码在服务器的 "
                          "CONFIG.INI [SERVER] %1 或环境变量 %2 中设置。")
        .arg(QString::fromUtf16(kInitialPasswordKey), QString::fromLatin1(kInitialPasswordVariable));
}
} // namespace

// A password check is a log-in attempt: it goes ahead only when the rate of
// attempts from its address and at its operator allows (else it is refused
// with the wait), waits for a free hash slot, and its success makes the
// checked operator the session's. The manager of an account set never
// opened logs in with the server's initial password.
void ProcedureRunner::runPasswordCheck(db::ProcedureCall& call)
{
    const QString op = call.text(u"@szOper_id").trimmed();
    const QString password = call.text(u"@szPassword");
    if (password.isEmpty() && !m_session.listensOnLoopbackOnly())
        throw MethodError(emptyPasswordRefusal());
    db::Connection& c = call.connection();
    const bool accepted = passwordAttempt(c.databaseName().toLower() + u'/' + op, [&] {
        if (db::awaitsInitialPassword(c, op))
            call.setReturnValue(db::acceptInitialPassword(c, op, password, ReadManagerInitialPassword().password) ? 1 : 0);
        else
            call.definition().body(call);
        return call.returnValue() == 1;
    });
    if (!accepted)
        return;
    db::recordLogin(c, op);
    if (db::mustSetOwnPassword(c, op))
        m_session.awaitsNewPassword(op);
    else
        m_session.loggedInAs(op, db::isManagerOperator(c, op));
}

// The password change of an operator who must set his own before anything
// else: it runs for him as his own change would (the old password, the
// log-in throttle), and once made the session is logged in as him.
void ProcedureRunner::runNewPassword(db::ProcedureCall& call)
{
    db::CallerInfo caller = m_session.caller();
    caller.operatorId = m_session.awaitingNewPassword();
    caller.loggedIn = true;
    db::ProcedureCall own(call.connection(), call.definition(), caller);
    for (int i = 0; i < call.params().size(); ++i)
        own.setValueAt(i, call.valueAt(i));
    db::requireCallRight(own.connection(), caller, db::declaredRight(own.definition()), own.definition().name);
    runPasswordChange(own);
    for (int i = 0; i < call.params().size(); ++i)
        call.setValueAt(i, own.valueAt(i));
    if (own.returnValue() == 0)
        m_session.loggedInAs(caller.operatorId, db::isManagerOperator(own.connection(), caller.operatorId));
}

// One password attempt at the rate of log-in attempts from its address and
// at its operator (else refused with the wait): it waits for a free hash
// slot, and a check that answers false counts as a failed log-in.
bool ProcedureRunner::passwordAttempt(const QString& operatorKey, const std::function<bool()>& check)
{
    LoginGuard& guard = LoginGuard::instance();
    const QString peer = m_session.peerAddress();
    const QString refusal = guard.begin(peer, operatorKey);
    if (!refusal.isEmpty())
        throw MethodError(refusal);
    LoginGuard::Outcome outcome = LoginGuard::Outcome::NotChecked;
    const auto finish = qScopeGuard([&] { guard.finish(peer, operatorKey, outcome); });
    if (!guard.acquireHashSlot())
        throw MethodError(LoginGuard::busyMessage());
    bool accepted = false;
    {
        const auto release = qScopeGuard([&] { guard.releaseHashSlot(); });
        accepted = check();
    }
    outcome = accepted ? LoginGuard::Outcome::Succeeded : LoginGuard::Outcome::Failed;
    return accepted;
}

// A change of the own password checks the old one: an attempt at the rate
// of log-in attempts, a wrong old password (answer 1) counted as a failed
// log-in of the operator.
void ProcedureRunner::runPasswordChange(db::ProcedureCall& call)
{
    passwordAttempt(call.connection().databaseName().toLower() + u'/' + call.caller().operatorId, [&] {
        runBody(call);
        return call.returnValue() != 1;
    });
}

std::unique_ptr<db::ProcedureCall> runProcedure(TVornServer& session, const QString& name,
                                                const QList<std::pair<QString, QVariant>>& inputs)
{
    ProcedureRunner runner(session);
    const db::ProcedureDef& def = runner.find(name, ProcedureRunner::Caller::Server);
    auto call = std::make_unique<db::ProcedureCall>(session.connection(), def, session.caller());
    for (const auto& [param, value] : inputs) {
        const int i = indexOfParam(*call, param);
        if (i < 0)
            throw std::logic_error(("procedure " + def.name + " has no parameter " + param).toStdString());
        call->setValueAt(i, coerceToParam(call->params()[i], value));
    }
    runner.run(*call);
    return call;
}

QVariant ProcedureRunner::outputPacket(const db::ProcedureCall& call)
{
    QVariantList packet;
    const QList<db::ProcParam>& params = call.params();
    for (int i = 1; i < params.size(); ++i) {
        const db::ProcParam& p = params[i];
        if (!isOutput(p.dir))
            continue;
        QVariant v = call.valueAt(i);
        FieldType type = p.type;
        if (type == FieldType::Decimal || type == FieldType::Currency) {
            if (v.metaType() == QMetaType::fromType<Decimal>())
                v = v.value<Decimal>().toDouble();
            else if (!v.isNull())
                v = v.toDouble();
            type = FieldType::Float;
        }
        packet.append(QVariant(QVariantList{p.name, v, int(type), int(p.dir)}));
    }
    return packet.isEmpty() ? QVariant() : QVariant(packet);
}

QVariant ProcedureRunner::parameterPacket(const db::ProcedureCall& call)
{
    QVariantList packet;
    const QList<db::ProcParam>& params = call.params();
    for (int i = 0; i < params.size(); ++i)
        packet.append(QVariant(QVariantList{params[i].name, call.valueAt(i), int(params[i].type), int(params[i].dir)}));
    return packet;
}

} // namespace ledra::server
