/*
 * Starts a server of its own, makes a demonstration account set in it and sends randomly built
 * calls until the time is up, collecting failures as findings. The constructor's order matters:
 * the account set needs the server, the ids are read from the set's database, and the main session
 * logs in to that set. The run then draws a call from one of four builders, sends it through a raw
 * socket session and sorts the outcome into answered, refused, hung or lost. After a loss the
 * server is restarted if it is down and the main session logs in afresh, so the run goes on with
 * the same state. Findings are kept once per key and end up in the report.
 */
#include "CallFuzzer.h"

#include "../../tests/server/BillPackets.h"

#include "common/data/FieldType.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/operators/PasswordHash.h"
#include "protocol/interface/ServerInterface.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QThread>

#include <cmath>
#include <cstdio>
#include <limits>

namespace ledra::fuzz {
namespace {

const QString kManager = QStringLiteral("0000000001");
// Goes into the server's ManagerInitialPassword setting and is also what openMainSession writes
// back after a failed log-in, so set-up and recovery must share this one constant.
const QString kManagerPassword = QStringLiteral("初始-Pass 1");
// Limits the wait for a connection as well as for an answer. The hang finding in send spells the
// time out as 10 s, so the two change together.
constexpr int kAnswerTimeoutMs = 10000;

// Texts of faults of ours, never of a refusal meant for a user: the
// session's own catch-all, messages of the engines and of Qt or the C++
// library. Every refusal of the system is written for its users (in
// Chinese); an error text without a single Chinese character is one of
// these too.
const char* const kInternalMarks[] = {
    "服务器执行",
    "no such table",
    "no such column",
    "out of range",
    "syntax error",
    "SQLITE",
    "sqlite3",
    "ERROR:",
    "QVariant",
    "QString",
    "QDate",
    "QByteArray",
    "std::",
    "constraint failed",
    "violates",
    "relation \"",
    "does not exist",
    "near \"",
    "bad_alloc",
    "overflow",
    "invalid argument",
    "logic_error",
    "null value",
    "duplicate key",
    "database is locked",
    "Parameter count",
    "unrecognized token",
    "datatype mismatch",
    "invalid input syntax",
    "current transaction is aborted",
};

// The marks are tried before the script test, because a Chinese message can still carry an
// engine's text inside it, and one of the marks is itself Chinese.
bool isInternalError(const QString& text)
{
    for (const char* mark : kInternalMarks)
        if (text.contains(QString::fromUtf8(mark), Qt::CaseInsensitive))
            return true;
    // One character from U+4E00 to U+9FFF is enough to take the text for a refusal.
    for (QChar c : text)
        if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff)
            return false;
    // An empty error text also ends here and counts as internal, since it tells the user nothing.
    return true;
}

// Declared ahead because shortened and shortenedList call each other; the default depth may stand
// in this declaration alone.
QString shortened(const QVariant& v, int depth = 0);

QString shortenedList(const QVariantList& list, int depth)
{
    QStringList parts;
    for (qsizetype i = 0; i < list.size() && i < 12; ++i)
        parts.append(shortened(list[i], depth + 1));
    // The count is that of the whole list: 15 elements print as twelve and then …(15).
    if (list.size() > 12)
        parts.append(QStringLiteral("…(%1)").arg(list.size()));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

QString shortened(const QVariant& v, int depth)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("null");
    // Arguments come in at depth 1 from describe, so what lies three lists further in has depth 4
    // and prints as an ellipsis. The null test above runs first, so a null at that depth still
    // shows as null.
    if (depth > 3)
        return QStringLiteral("…");
    switch (v.metaType().id()) {
    case QMetaType::QVariantList:
        return shortenedList(v.toList(), depth);
    case QMetaType::QString: {
        const QString s = v.toString();
        // The full length is kept beside the cut text, so a value of 100000 characters can be told
        // from one of 41.
        return u'"' + (s.size() > 40 ? s.left(40) + QStringLiteral("…(%1 chars)").arg(s.size()) : s) + u'"';
    }
    case QMetaType::QByteArray:
        return QStringLiteral("bytes(%1)").arg(v.toByteArray().size());
    default:
        return v.toString().left(60);
    }
}

QString describe(const CallFuzzer::Call& call)
{
    return call.method + shortenedList(call.args, 0);
}

// Bill types: every goods family, the money bills, the orders and a few
// that exist nowhere.
const QList<int> kBillTypes{34,  161, 6,   11, 12, 13, 45, 9,  139, 141, 14, 126, 140, 17, 21, 16,  57,  162, 163, 166,
                            168, 167, 169, 23, 29, 24, 25, 30, 26,  27,  31, 28,  50,  51, 52, 160, 165, 46,  47,  48,
                            49,  4,   66,  98, 99, 3,  5,  7,  8,   1,   2,  35,  36,  37, 38, 170, 171, 0,   -1,  999};
// Money bills: their rows name an account.
const QList<int> kMoneyBillTypes{4, 66, 98, 99};

} // namespace

QString FuzzReport::text() const
{
    QString out = QStringLiteral("call_fuzz: %1 calls in %2 s (%3 answered, %4 refused) over %5 methods, %6 procedures, "
                                 "%7 statements, %8 bill types\n")
                      .arg(calls)
                      .arg(seconds, 0, 'f', 0)
                      .arg(answered)
                      .arg(refused)
                      .arg(methods.size())
                      .arg(procedures.size())
                      .arg(statements.size())
                      .arg(billTypes.size());
    // The four texts go in through a single arg call, which fills the places in one pass. Chained
    // calls would take a %1 inside an error text for a place of their own. The cuts to 400 and 600
    // characters apply to this printout; the findings themselves are not changed.
    for (const Finding& f : findings)
        out += QStringLiteral("FAIL %1 in %2: %3\n    call: %4\n").arg(f.kind, f.entry, f.detail.left(400), f.call.left(600));
    if (repeatedFindings > 0)
        out += QStringLiteral("(%1 more calls failed the same way)\n").arg(repeatedFindings);
    return out;
}

// Also serves to reopen a session: the old socket is dropped first. Request ids are not reset, so
// they go on rising across connections of the same session.
bool RawSession::open(quint16 port, const QString& fromAddress)
{
    close();
    m_socket = std::make_unique<QTcpSocket>();
    // Must come before connectToHost, since a socket's source address is fixed once it connects.
    // An empty address leaves the choice to the system.
    if (!fromAddress.isEmpty())
        m_socket->bind(QHostAddress(fromAddress));
    m_socket->connectToHost(QStringLiteral("127.0.0.1"), port);
    // A fresh reader drops a half-received frame of the former connection, which would otherwise
    // be glued to the first bytes of the new one.
    m_reader = wire::FrameReader();
    return m_socket->waitForConnected(kAnswerTimeoutMs);
}

void RawSession::close()
{
    if (m_socket) {
        // abort closes at once without waiting for unsent data, so a server that no longer reads
        // cannot hold the fuzzer up.
        m_socket->abort();
        m_socket.reset();
    }
}

// Sends one request and waits for the answer with its id. A Reply starts out as lost, so each
// early return that leaves the outcome alone reports a lost connection; Hung is set when the
// deadline passes with no such return.
RawSession::Reply RawSession::call(const QString& method, QVariantList args, int timeoutMs)
{
    Reply reply;
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return reply;
    // A name the interface does not list is still sent, with 0 as its dispId.
    const iface::Method* m = iface::findMethod(method);
    wire::Request request{m_nextId++, method, m ? m->dispId : 0, std::move(args)};
    m_socket->write(wire::frame(wire::encodeRequest(request)));
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        while (m_reader.hasFrame()) {
            QString error;
            if (!wire::decodeAnswer(m_reader.takeFrame(), reply.answer, error))
                return reply; // Lost: the answer cannot be read
            // An answer with another id is passed over and the wait goes on; the next frame
            // decoded overwrites it.
            if (reply.answer.id == request.id) {
                reply.outcome = reply.answer.failed() ? Outcome::Refused : Outcome::Answered;
                return reply;
            }
        }
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            return reply;
        // Pushes out what the socket will take now, without waiting; a large request goes out over
        // several turns of the loop.
        m_socket->waitForBytesWritten(0);
        // Waits in slices so that the deadline and the connection are looked at again: with 10000
        // ms left it waits 200, with 50 left it waits 50. The lower bound of 1 keeps out a
        // negative number, which Qt would take as no limit.
        if (m_socket->waitForReadyRead(int(std::max<qint64>(1, std::min<qint64>(deadline.remainingTime(), 200)))))
            if (!m_reader.append(m_socket->readAll()))
                return reply;
        // A server may answer and then close. The session counts as lost here only when neither
        // unread bytes nor a complete frame remain, so the loop can still take an answer that came
        // with the close.
        if (m_socket->state() != QAbstractSocket::ConnectedState && m_socket->bytesAvailable() == 0 && !m_reader.hasFrame())
            return reply;
    }
    reply.outcome = Outcome::Hung;
    return reply;
}

CallFuzzer::CallFuzzer(FuzzOptions options)
    : m_options(options)
    , m_random(options.seed)
{
    m_server = std::make_unique<test::ServerProcess>(
        test::ServerProcess::Options{m_options.engine, false,
                                     QStringLiteral("ManagerInitialPassword=%1\nMaxConnectionsPerAddress=1000\n").arg(kManagerPassword)});
    // These three steps depend on each other: createDemoSet sets m_demo and m_db, collectDemoIds
    // reads through m_db, and openMainSession changes to m_demo and repairs the manager's password
    // through m_db.
    createDemoSet();
    collectDemoIds();
    openMainSession();
}

CallFuzzer::~CallFuzzer()
{
    // The session and the fuzzer's own database connection go first and the server is stopped
    // before the drop, because PostgreSQL refuses to drop a database that still has connections.
    m_session.close();
    m_db.reset();
    if (m_engine && !m_demo.isEmpty()) {
        try {
            m_server->stop();
            m_engine->dropAccountSet(m_demo);
            // The account set is also listed in the master database, so its row is removed after
            // the drop. Both sides are lowered, so a difference in letter case does not leave the
            // row behind.
            auto master = m_engine->connect(QStringLiteral("master"));
            db::SqlQuery(*master, QStringLiteral("DELETE FROM cwb_Zt WHERE lower(dbname) = :n"))
                .bind(QStringLiteral("n"), m_demo.toLower())
                .exec();
        } catch (const std::exception& e) {
            // The exception stops here, because one that leaves a destructor ends the program and
            // would hide the result of the run.
            std::fprintf(stderr, "call_fuzz: the demonstration set was not dropped: %s\n", e.what());
        }
    }
}

void CallFuzzer::createDemoSet()
{
    auto c = m_server->connectToAccountSet();
    // The result must be the boolean true; a text or a number counts as a refusal.
    if (c->call(u"Login", {kManager, kManagerPassword}).result != QVariant(true))
        throw std::runtime_error("the manager's log-in was refused");
    m_demo = test::uniqueAccountSetName();
    const CallResult r = c->call(u"CreateZT",
                                 {QString::fromLatin1(test::kAccountSetAdmin), QString::fromLatin1(test::kAccountSetAdminPassword), m_demo,
                                  QString(), 1});
    // Five arguments go in, at places 0 to 4, and the server's result code comes back at place 5.
    // Zero means the set was made.
    if (r.args.at(5).toInt() != 0)
        throw std::runtime_error("the demonstration account set was not made");
    // A second engine over the server's own database folder lets the fuzzer read ids and mend the
    // manager's log-in without going through the server under test.
    m_engine = db::Engine::create(test::engineSettings(m_options.engine, m_server->folder() + QStringLiteral("/databases")));
    m_db = m_engine->connect(m_demo);
}

void CallFuzzer::collectDemoIds()
{
    // Returns the first column as texts. A failed query is swallowed and yields the rows read so
    // far, possibly none; the lists that must not be empty are checked at the end.
    auto ids = [&](const QString& sql) {
        QStringList out;
        try {
            db::SqlQuery q(*m_db, sql);
            q.exec();
            while (q.next())
                out.append(q.value(0).toString());
        } catch (const std::exception&) {
        }
        return out;
    };
    m_goods = ids(QStringLiteral("SELECT dataid FROM gtion WHERE dataid <> '00000'"));
    m_partners = ids(QStringLiteral("SELECT dataid FROM ction WHERE dataid <> '00000'"));
    m_stores = ids(QStringLiteral("SELECT dataid FROM stion WHERE dataid <> '00000'"));
    // Ids from the last three tables enter the general pool alone, so a bill's goods, partners and
    // stores are still drawn from their own tables.
    m_ids = m_goods + m_partners + m_stores + ids(QStringLiteral("SELECT dataid FROM etion"))
        + ids(QStringLiteral("SELECT dataid FROM department")) + ids(QStringLiteral("SELECT dataid FROM ation"));
    for (const QString& code : ids(QStringLiteral("SELECT dcode FROM sd_lead")))
        m_codes.append(code.toLongLong());
    // The builders pick from these lists without asking whether they are empty, so the run stops
    // here. With goods present m_ids is not empty either.
    if (m_goods.isEmpty() || m_partners.isEmpty() || m_stores.isEmpty() || m_codes.isEmpty())
        throw std::runtime_error("the demonstration set has no goods, partners, stores or bills");
}

// Makes the main session ready for the next call: connected, on the demonstration set and logged
// in as the manager. It throws after three failed attempts, which ends the run.
void CallFuzzer::openMainSession()
{
    QString why = QStringLiteral("no connection");
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0)
            QThread::msleep(1000); // a loaded machine's server may need a moment
        if (!m_session.open(m_server->port()))
            continue;
        m_session.call(QStringLiteral("ConnectDB"), {QStringLiteral("call-fuzz"), QStringLiteral("127.0.0.1")}, kAnswerTimeoutMs);
        m_session.call(QStringLiteral("ChangeDB"), {m_demo}, kAnswerTimeoutMs);
        const auto r = m_session.call(QStringLiteral("Login"), {kManager, kManagerPassword}, kAnswerTimeoutMs);
        if (r.outcome == RawSession::Outcome::Answered && r.answer.result == QVariant(true))
            return;
        // Keeps the last reason for the final exception: a missing answer first, then the server's
        // error text, and otherwise the result it gave in place of true.
        why = r.outcome == RawSession::Outcome::Hung ? QStringLiteral("no answer")
            : r.answer.error.isEmpty()               ? r.answer.result.toString()
                                                     : r.answer.error;
        // A fuzzed call changed the manager's password or log-in: set it back.
        db::SqlQuery(*m_db, QStringLiteral("UPDATE B_ZYqx SET PassHash = :h WHERE zcid = :z"))
            .bind(QStringLiteral("h"), db::hashPassword(kManagerPassword, 1000))
            .bind(QStringLiteral("z"), kManager)
            .exec();
    }
    throw std::runtime_error("the fuzzer's session could not log in again: " + why.toStdString());
}

QString CallFuzzer::demoId()
{
    return pick(m_ids);
}

qint64 CallFuzzer::demoCode()
{
    return pick(m_codes);
}

// size is the declared length of the field, or 0 when none is known. Of the 16 draws, 13 have a
// case of their own, so a real id comes up 3 times in 16 and lets some calls get past the look-up
// of ids.
QVariant CallFuzzer::textValue(int size)
{
    switch (below(16)) {
    case 0:
        return QString();
    case 1:
        return QStringLiteral(" ");
    case 2:
        return QStringLiteral("9999999999");
    case 3:
        // With a size of 20 half of these texts have 21 characters, just one too many, and the
        // rest 100000. With size 0 the length is 100000.
        return QString(size > 0 && chance(0.5) ? size + 1 : 100000, u'名');
    case 4:
        return QStringLiteral("'\"%;--");
    case 5:
        return QStringLiteral("../../../etc/passwd");
    case 6:
        return QStringLiteral("-1");
    case 7:
        return QStringLiteral("1e308");
    case 8:
        return QStringLiteral("NaN");
    case 9:
        return QStringLiteral("2026-13-45");
    case 10:
        return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    case 11:
        return QStringLiteral("\n[SERVER]\nx=1");
    case 12:
        return QString::number(demoCode());
    default:
        return demoId();
    }
}

QVariant CallFuzzer::integerValue()
{
    static const QList<qlonglong> values{0,
                                         1,
                                         -1,
                                         2,
                                         3,
                                         11,
                                         34,
                                         1519,
                                         std::numeric_limits<qint32>::max(),
                                         std::numeric_limits<qint32>::min(),
                                         std::numeric_limits<qint64>::max(),
                                         std::numeric_limits<qint64>::min(),
                                         999999999};
    // A quarter of the integers are codes of stored bills, so that calls also reach existing data
    // and not just the refusal of an unknown code.
    if (chance(0.25))
        return qlonglong(demoCode());
    return pick(values);
}

QVariant CallFuzzer::floatValue()
{
    // A double cannot hold 9223372036854775807 exactly: the literal rounds up to 2 to the power of
    // 63, one more than the largest qint64, so it tests a conversion just past the limit.
    static const QList<double> values{0.0,
                                      -0.0,
                                      1.0,
                                      -5.0,
                                      0.1,
                                      123.456,
                                      1e308,
                                      -1e308,
                                      std::nan(""),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      1e-300,
                                      9223372036854775807.0,
                                      99999999999.0};
    return pick(values);
}

QVariant CallFuzzer::dateValue()
{
    switch (below(5)) {
    case 0:
        return QDate::currentDate();
    case 1:
        return QDate(1, 1, 1);
    case 2:
        return QDate(9999, 12, 31);
    case 3:
        // A date with a time where the other cases give a plain date, so the receiver meets both
        // types.
        return QDateTime::currentDateTime();
    default:
        return QDate::currentDate().addDays(-400);
    }
}

// Gives a value of an arbitrary kind, and is what the typed builders fall back on for a wrong one.
QVariant CallFuzzer::anyValue()
{
    switch (below(11)) {
    case 0:
        return QVariant();
    case 1:
        return textValue();
    case 2:
        return integerValue();
    case 3:
        return floatValue();
    case 4:
        return dateValue();
    case 5:
        return chance(0.5);
    case 6:
        return QVariantList{};
    case 7:
        // This nesting ends by itself: one draw in 11 makes two more values, on average 2/11 of a
        // value per call, so deep lists are rare and endless ones do not arise.
        return QVariantList{anyValue(), anyValue()};
    case 8:
        return QByteArray(below(3) == 0 ? 100000 : 7, 'x');
    case 9:
        return QVariantMap{{QStringLiteral("a"), 1}};
    default:
        return demoId();
    }
}

// Takes a plain number because billCall passes on type numbers read from packets it has already
// changed. A number that is no listed type goes to the default case and gets an arbitrary value.
QVariant CallFuzzer::valueOfFieldType(int fieldType, int size)
{
    if (chance(0.12))
        return anyValue(); // the wrong kind, or null
    switch (FieldType(fieldType)) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
        return textValue(size);
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return integerValue();
    case FieldType::Boolean:
        // Half the values are real booleans and half are integers, which include numbers other
        // than 0 and 1.
        return chance(0.5) ? QVariant(chance(0.5)) : integerValue();
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Decimal:
        return chance(0.7) ? floatValue() : integerValue();
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Time:
        return chance(0.5) ? dateValue() : textValue();
    default:
        return anyValue();
    }
}

QVariant CallFuzzer::valueOfKind(int kind)
{
    if (chance(0.15))
        return anyValue();
    switch (iface::Kind(kind)) {
    case iface::Kind::Text:
        return textValue();
    case iface::Kind::Int32:
        return integerValue();
    case iface::Kind::Bool:
        return chance(0.5);
    case iface::Kind::Date:
        return dateValue();
    case iface::Kind::Variant:
        return anyValue();
    }
    // The switch has no default, so a kind it does not list comes out here with an arbitrary
    // value.
    return anyValue();
}

CallFuzzer::Call CallFuzzer::methodCall()
{
    const iface::Method& m = pick(iface::methods());
    Call call;
    call.method = QString::fromLatin1(m.name);
    call.entry = QStringLiteral("method ") + call.method;
    // An out parameter still takes a place, as a null, so that the arguments after it keep their
    // positions.
    for (const iface::Param& p : m.params)
        call.args.append(p.dir == iface::Dir::Out ? QVariant() : valueOfKind(int(p.kind)));
    // One call in 20 has an argument too many. The second draw is made on the remaining 95 in 100,
    // so about 4.75 in 100 have one too few.
    if (chance(0.05))
        call.args.append(anyValue()); // one too many
    else if (chance(0.05) && !call.args.isEmpty())
        call.args.removeLast();
    // After these methods send opens the main session again, since later calls count on a
    // connection to the demonstration set with the manager logged in.
    static const QSet<QString> sessionChanging{QStringLiteral("ChangeDB"),          QStringLiteral("ConnectDB"),
                                               QStringLiteral("DisConnect"),        QStringLiteral("ConnectTimeOut"),
                                               QStringLiteral("RedeemReportToken"), QStringLiteral("RestoreDataBase"),
                                               QStringLiteral("BeginTrans")};
    // These methods go out over a connection of their own in send. RedeemReportToken stands in
    // both sets: it is sent apart and the main session is renewed afterwards.
    static const QSet<QString> passwordChecks{QStringLiteral("Login"),         QStringLiteral("CreateAccount"),
                                              QStringLiteral("DeleteAccount"), QStringLiteral("CreateZT"),
                                              QStringLiteral("DeleteZT"),      QStringLiteral("RedeemReportToken")};
    call.changesSession = sessionChanging.contains(call.method);
    call.passwordCheck = passwordChecks.contains(call.method);
    m_report.methods.insert(call.method);
    return call;
}

CallFuzzer::Call CallFuzzer::procedureCall()
{
    static const QList<const db::ProcedureDef*> all = db::catalogues().procedures.all();
    const db::ProcedureDef& def = *pick(all);
    QVariantList inputs;
    for (const db::ProcParam& p : def.params) {
        // Output parameters are not sent, and about one input in 12 is left out, so the server's
        // handling of a missing parameter is reached as well.
        if (!isInput(p.dir) || chance(0.08))
            continue;
        // A parameter travels as a list of name, value, type number and 1. The type number stays
        // the declared one even when valueOfFieldType chose a value of the wrong kind.
        inputs.append(QVariant(QVariantList{p.name, valueOfFieldType(int(p.type), p.size), int(p.type), 1}));
    }
    if (chance(0.05))
        inputs.append(QVariant(QVariantList{QStringLiteral("@unknown"), anyValue(), 1, 1}));
    QVariant packet = inputs;
    // Now and then the whole packet is replaced, so the server must also cope with something that
    // is not a list of parameters.
    if (chance(0.05))
        packet = anyValue();
    Call call;
    call.entry = QStringLiteral("procedure ") + def.name;
    if (chance(0.7)) {
        call.method = QStringLiteral("ExecuteProc");
        call.args = {def.name, packet, QVariant()};
    } else {
        call.method = QStringLiteral("OpenProc");
        call.args = {def.name, packet};
    }
    // Names are compared in normalized form and without regard to case, so the spelling in the
    // catalogue does not decide whether the call is kept off the main session.
    call.passwordCheck = db::ProcedureCatalogue::normalizedName(def.name).compare(u"xt_jc_password", Qt::CaseInsensitive) == 0;
    m_report.procedures.insert(def.name);
    return call;
}

CallFuzzer::Call CallFuzzer::statementCall()
{
    static const QList<const db::StatementDef*> all = db::catalogues().statements.all();
    const db::StatementDef& def = *pick(all);
    QVariantList params;
    for (const QString& name : db::StatementCatalogue::placeholdersOf(def.sql)) {
        if (chance(0.1))
            continue;
        // The type number is 1 whatever the value is, so number and value often disagree.
        params.append(QVariant(QVariantList{name, anyValue(), 1, 1}));
    }
    Call call;
    call.entry = QStringLiteral("statement ") + def.name;
    // A statement that is not read-only goes through AS_Execute; a read-only one does so in one
    // case of five and is otherwise opened for its records.
    if (!def.readOnly || chance(0.2)) {
        call.method = QStringLiteral("AS_Execute");
        call.args = {QStringLiteral("pv_qry_Execute"), def.name, QVariant(params), QVariant()};
    } else {
        call.method = QStringLiteral("AS_GetRecords");
        call.args = {QStringLiteral("pv_qry_Open"),
                     chance(0.8) ? -1 : int(integerValue().toLongLong()),
                     QVariant(),
                     0,
                     def.name,
                     QVariant(params),
                     QVariant()};
    }
    m_report.statements.insert(def.name);
    return call;
}

// Builds a well-formed bill with the helpers of the server tests first and then damages it a
// little, so that many packets get past the first checks and reach the deeper code.
CallFuzzer::Call CallFuzzer::billCall()
{
    const int billstyle = pick(kBillTypes);
    const QString date = QDate::currentDate().addDays(-below(30)).toString(QStringLiteral("yyyy-MM-dd"));
    const QString partner = pick(m_partners);
    const QString store = pick(m_stores);
    QVariantList head = test::headPacket(billstyle, date, partner, store, chance(0.3) ? pick(m_stores) : QString()).toList();
    QVariantList rows;
    for (int i = 0, n = 1 + below(3); i < n; ++i) {
        test::BillLine line;
        line.goods = pick(m_goods);
        // Usual quantities run from 1 to 20 and usual prices from 0 to 73.5 in steps of 1.5; one
        // in five is an extreme such as NaN or infinity.
        line.qty = chance(0.8) ? 1 + below(20) : floatValue().toDouble();
        line.price = chance(0.8) ? 1.5 * below(50) : floatValue().toDouble();
        line.store = store;
        line.account = kMoneyBillTypes.contains(billstyle) ? demoId() : QString();
        rows.append(test::rowPacket(billstyle, date, partner, line));
    }
    // Overwrites the first element of the head, so the packet names a stored bill and can reach
    // the code that changes one.
    if (chance(0.3))
        head[0] = QVariantList{QStringLiteral("@dcode"), demoCode(), 3, 1}; // a bill of the demonstration set
    // Mutations of the packet the client would send.
    for (int i = 0, n = below(4); i < n; ++i) {
        const int r = rows.isEmpty() ? -1 : below(int(rows.size()));
        // row is a copy, and packet refers either to it or to the head. A changed row takes effect
        // when it is written back at the end of the round.
        QVariantList row = r >= 0 ? rows[r].toList() : QVariantList{};
        QVariantList& packet = (chance(0.5) || r < 0) ? head : row;
        // Earlier rounds may have removed the last element, and there is no index to draw from an
        // empty packet.
        if (packet.isEmpty())
            continue;
        const int at = below(int(packet.size()));
        switch (below(5)) {
        case 0: { // a hostile value
            // An element that an earlier round turned into a plain number gives an empty list
            // here, and that empty list is then stored in its place.
            QVariantList element = packet[at].toList();
            if (element.size() >= 2)
                element[1] = anyValue();
            packet[at] = element;
            break;
        }
        case 1:
            packet.removeAt(at);
            break;
        case 2:
            packet[at] = anyValue();
            break;
        case 3:
            // The same parameter now appears twice in the packet, the second time at its end.
            packet.append(packet[at]);
            break;
        default: { // a value of the element's own kind at its edge
            QVariantList element = packet[at].toList();
            // The third member of an element is its type number, so the new value suits the
            // declared type more often than in the first case.
            if (element.size() >= 3)
                element[1] = valueOfFieldType(element[2].toInt(), 0);
            packet[at] = element;
        }
        }
        if (r >= 0)
            rows[r] = row;
    }
    // Makes a long bill by repeating the first row as it stands after the mutations: 3 rows become
    // 203.
    if (chance(0.05))
        for (int i = 0; i < 200; ++i)
            rows.append(rows.isEmpty() ? QVariant() : rows.first());
    QVariant owner = test::ownerData(head, rows);
    if (chance(0.05))
        owner = anyValue();
    Call call;
    call.method = chance(0.5) ? QStringLiteral("ProcessBill") : QStringLiteral("ModifyBill");
    // Nine modes in ten lie from 0 to 7; the others come from the integer boundaries, cut down to
    // an int.
    const int pm = chance(0.9) ? below(8) : int(integerValue().toLongLong());
    call.args = {pm, chance(0.2), owner, QVariant()};
    // The mode is part of the entry and so of the finding's key: the same fault in two modes is
    // reported twice.
    call.entry = QStringLiteral("bill %1 (%2 pm %3)").arg(billstyle).arg(call.method).arg(pm);
    m_report.billTypes.insert(billstyle);
    return call;
}

CallFuzzer::Call CallFuzzer::nextCall()
{
    // Out of 100 draws about 30 are methods, 35 procedures, 20 statements and 15 bills.
    const int r = below(100);
    if (r < 30)
        return methodCall();
    if (r < 65)
        return procedureCall();
    if (r < 85)
        return statementCall();
    return billCall();
}

// The known fault being mended elsewhere: the change (pmUpdate) of a posted
// money bill (types 4, 66, 98, 99) through ProcessBill or ModifyBill loads
// the posted bill with no goods family and ends the server, whatever the
// packet says. Until that mend lands, calls of that shape are not sent:
// every pmUpdate whose packet names the code of a stored money bill. To
// take the skip out, make this return false (or delete it and its call).
void CallFuzzer::record(const QString& kind, const Call& call, const QString& detail)
{
    // Two failures count as the same when kind, entry and the first 60 characters of the detail
    // agree, so differing values further along in a message do not fill the report with repeats.
    const QString key = kind + u'|' + call.entry + u'|' + detail.left(60);
    if (m_findingKeys.contains(key)) {
        ++m_report.repeatedFindings;
        return;
    }
    m_findingKeys.insert(key);
    m_report.findings.append(Finding{kind, call.entry, describe(call), detail});
    // Printed at once, so a finding can be read even if the run ends before its report is written.
    std::fprintf(stderr, "call_fuzz: %s in %s: %s\n", qPrintable(kind), qPrintable(call.entry), qPrintable(detail.left(300)));
}

void CallFuzzer::serverLost(const Call& call, const QString& how)
{
    // A dying server closes its connections before its process is gone; the pause lets running()
    // tell a crash from a mere disconnect.
    QThread::msleep(300);
    if (!m_server->running()) {
        const QString log = m_server->log();
        // The end of the log is kept because the last lines before the crash stand there.
        record(QStringLiteral("crash"), call, log.right(1500));
        m_server->restart();
    } else {
        record(how, call, QStringLiteral("the server closed the connection or did not answer"));
    }
    // Needed in both cases: a restarted server knows no sessions, and after a hang a late answer
    // could still arrive on the old connection.
    openMainSession();
}

void CallFuzzer::send(const Call& call)
{
    RawSession stranger;
    RawSession* session = &m_session;
    // The arguments may be changed below, so findings and the verbose print describe this copy,
    // while the flags of call decide the route.
    Call sent = call;
    if (call.passwordCheck) {
        // Guessed passwords from an address of their own: the log-in rate of
        // the main session's address and of the manager stays untouched.
        stranger.open(m_server->port(), QStringLiteral("127.0.0.%1").arg(2 + (m_strangerAddress++ % 200)));
        stranger.call(QStringLiteral("ConnectDB"), {QStringLiteral("call-fuzz"), QStringLiteral("127.0.0.2")}, kAnswerTimeoutMs);
        stranger.call(QStringLiteral("ChangeDB"), {m_demo}, kAnswerTimeoutMs);
        for (QVariant& a : sent.args)
            if (a.toString() == kManager)
                a = QStringLiteral("0000000002");
        session = &stranger;
    }
    if (m_options.verbose)
        std::fprintf(stderr, "%s\n", qPrintable(describe(sent)));
    const RawSession::Reply reply = session->call(sent.method, sent.args, kAnswerTimeoutMs);
    ++m_report.calls;
    switch (reply.outcome) {
    case RawSession::Outcome::Answered:
        ++m_report.answered;
        break;
    case RawSession::Outcome::Refused:
        ++m_report.refused;
        // A refusal is a normal outcome for such arguments; only its wording can make it a
        // finding.
        if (isInternalError(reply.answer.error))
            record(QStringLiteral("internal error"), sent, reply.answer.error);
        break;
    case RawSession::Outcome::Hung:
        record(QStringLiteral("hang"), sent, QStringLiteral("no answer within 10 s"));
        serverLost(sent, QStringLiteral("hang"));
        return;
    case RawSession::Outcome::Lost:
        serverLost(sent, QStringLiteral("lost connection"));
        return;
    }
    // The server may answer a password check and then go down. The main session would notice it at
    // the next call, and the crash would be charged to that innocent call.
    if (call.passwordCheck && !m_server->running())
        serverLost(sent, QStringLiteral("lost connection"));
    // OpenProc's rows are fetched as the client fetches them.
    if (call.method == u"OpenProc" && reply.outcome == RawSession::Outcome::Answered) {
        // The fetch carries the entry of the procedure, so its failures are charged to it. Its
        // method is AS_GetRecords and its flags are not set, so this inner send goes no further.
        // It counts as a call of its own.
        const Call fetch{QStringLiteral("AS_GetRecords"),
                         {QStringLiteral("pv_sp_Open"), -1, QVariant(), 0, QString(), QVariant(), QVariant()},
                         call.entry};
        send(fetch);
    }
    // Comes last, after the rows are fetched. Hung and lost calls have returned by now, with the
    // session already renewed by serverLost.
    if (call.changesSession)
        openMainSession();
}

FuzzReport CallFuzzer::run()
{
    m_clock.start();
    const qint64 until = qint64(m_options.seconds * 1000);
    qint64 nextReport = 10000;
    const QString backups = m_server->folder() + QStringLiteral("/backup");
    // The time is looked at between calls, so a call under way is finished and the run may last
    // longer than asked.
    while (m_clock.elapsed() < until) {
        const Call call = nextCall();
        send(call);
        if (m_report.calls % 500 == 0) // backups the fuzzer made: a long run must not fill the disk
            for (const QString& f : QDir(backups).entryList(QDir::Files))
                QFile::remove(backups + u'/' + f);
        if (m_clock.elapsed() > nextReport) {
            std::fprintf(stderr, "call_fuzz: %lld calls, %lld findings\n", qlonglong(m_report.calls), qlonglong(m_report.findings.size()));
            // Moves on by a fixed step: after a stall until 25 s the lines due at 10 and 20 s come
            // on two successive turns.
            nextReport += 10000;
        }
    }
    // The time really spent, which can exceed the requested one.
    m_report.seconds = m_clock.elapsed() / 1000.0;
    return m_report;
}

} // namespace ledra::fuzz
