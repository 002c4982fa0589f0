#pragma once

#include "support/ServerProcess.h"
#include "support/TestEngines.h"

#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "protocol/wire/Frame.h"
#include "protocol/wire/Message.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtNetwork/QTcpSocket>

#include <memory>
#include <random>

namespace ledra::fuzz {

struct FuzzOptions {
    quint64 seed = 20261219;
    double seconds = 60;
    test::TestEngine engine = test::TestEngine::Sqlite;
    bool verbose = false;
};

// A call that failed the run: what kind of failure, the entry and the call.
struct Finding {
    QString kind;  // "crash", "hang", "lost connection", "internal error"
    QString entry; // method, procedure or statement
    QString call;  // the call, its values shortened
    QString detail;
};

struct FuzzReport {
    qint64 calls = 0;
    qint64 answered = 0;
    qint64 refused = 0;
    QSet<QString> methods, procedures, statements;
    QSet<int> billTypes;
    QList<Finding> findings; // one per entry and kind
    qint64 repeatedFindings = 0;
    double seconds = 0;
    QString text() const;
};

// One connection that sends requests as given (no check of the arguments
// on this side) and waits a bounded time for the answer.
class RawSession {
public:
    enum class Outcome { Answered, Refused, Lost, Hung };
    struct Reply {
        Outcome outcome = Outcome::Lost;
        wire::Answer answer;
    };
    bool open(quint16 port, const QString& fromAddress = {});
    void close();
    Reply call(const QString& method, QVariantList args, int timeoutMs);

private:
    std::unique_ptr<QTcpSocket> m_socket;
    wire::FrameReader m_reader;
    quint64 m_nextId = 1;
};

class CallFuzzer {
public:
    explicit CallFuzzer(FuzzOptions options);
    ~CallFuzzer();
    FuzzReport run();

    // One call as the fuzzer builds it.
    struct Call {
        QString method;
        QVariantList args;
        QString entry;               // what it exercises: "method X", "procedure Y", "statement Z", "bill N"
        bool passwordCheck = false;  // sent from a throw-away connection of another address
        bool changesSession = false; // the main session is opened again afterwards
    };

private:
    void createDemoSet();
    void collectDemoIds();
    void openMainSession();
    Call nextCall();
    Call methodCall();
    Call procedureCall();
    Call statementCall();
    Call billCall();
    void send(const Call& call);
    void record(const QString& kind, const Call& call, const QString& detail);
    void serverLost(const Call& call, const QString& how);

    // Values.
    QVariant anyValue();
    QVariant textValue(int size = 0);
    QVariant integerValue();
    QVariant floatValue();
    QVariant dateValue();
    QVariant valueOfFieldType(int fieldType, int size);
    QVariant valueOfKind(int kind);
    QString demoId();
    qint64 demoCode();
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
    int below(int n) { return int(std::uniform_int_distribution<int>(0, std::max(0, n - 1))(m_random)); }
    template <typename T> const T& pick(const QList<T>& list) { return list.at(below(int(list.size()))); }

    FuzzOptions m_options;
    std::mt19937_64 m_random;
    std::unique_ptr<test::ServerProcess> m_server;
    std::unique_ptr<db::Engine> m_engine;
    std::unique_ptr<db::Connection> m_db; // the demonstration set, read by the fuzzer itself
    QString m_demo;
    RawSession m_session;
    int m_strangerAddress = 0;
    QStringList m_ids;     // ids of base data of the demonstration set
    QList<qint64> m_codes; // codes of its bills
    QStringList m_goods, m_partners, m_stores;
    FuzzReport m_report;
    QSet<QString> m_findingKeys;
    QElapsedTimer m_clock;
};

} // namespace ledra::fuzz
