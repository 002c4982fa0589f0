#include "protocol/interface/ArgumentCheck.h"
#include "protocol/interface/ServerInterface.h"
#include "common/data/DataPacket.h"
#include "protocol/wire/Frame.h"
#include "protocol/wire/Message.h"

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <gtest/gtest.h>

using namespace ledra;

TEST(Message, RequestsAndAnswersRoundTrip)
{
    wire::Request rq{42, "ExecuteProc", 2, {"GetSysValue;1", QVariantList{QVariantList{"@szName", "VERSION2"}}, QVariant()}};
    wire::Request rq2;
    QString error;
    ASSERT_TRUE(wire::decodeRequest(wire::encodeRequest(rq), rq2, error)) << error.toStdString();
    EXPECT_EQ(rq2.id, 42u);
    EXPECT_EQ(rq2.method, "ExecuteProc");
    EXPECT_EQ(rq2.dispId, 2);
    EXPECT_EQ(rq2.args, rq.args);

    wire::Answer ok{42, qlonglong(0), {QVariantList{"@szReturn", "8800", 1, 3}}, {}};
    wire::Answer back;
    ASSERT_TRUE(wire::decodeAnswer(wire::encodeAnswer(ok), back, error));
    EXPECT_FALSE(back.failed());
    EXPECT_EQ(back.outs, ok.outs);

    wire::Answer bad{7, {}, {}, QStringLiteral("服务器没有连接到数据库，不能开始事务。")};
    ASSERT_TRUE(wire::decodeAnswer(wire::encodeAnswer(bad), back, error));
    EXPECT_TRUE(back.failed());
    EXPECT_EQ(back.error, bad.error);
    EXPECT_EQ(back.id, 7u);

    // The server's one-buffer frame is the frame of the answer.
    DataPacket rows({{"name", FieldType::String, 10}, {"n", FieldType::Integer}});
    for (int i = 0; i < 300; ++i)
        rows.appendRow({QStringLiteral("行%1").arg(i), i});
    wire::Answer withRows{9, QVariant::fromValue(rows), {}, {}};
    for (const wire::Answer* a : {&ok, &bad, &withRows})
        EXPECT_EQ(wire::encodeAnswerFrame(*a), wire::frame(wire::encodeAnswer(*a))) << a->id;
}

TEST(Message, RefusesRequestsOfTheWrongShape)
{
    const QByteArray cases[] = {
        QByteArray::fromHex("01"),            // not a map
        QByteArray::fromHex("a1 61 61 01"),   // arguments not an array
        QByteArray::fromHex("a1 62 6964 20"), // negative id
        QByteArray::fromHex("a1 61 6d 01"),   // method name not text
        QByteArray::fromHex("a1 61 7a 01"),   // unknown entry
        QByteArray::fromHex("a0"),            // no method
    };
    for (const QByteArray& bytes : cases) {
        wire::Request rq;
        QString error;
        EXPECT_FALSE(wire::decodeRequest(bytes, rq, error)) << bytes.toHex().toStdString();
    }
}

TEST(Interface, CatalogueIsConsistent)
{
    QSet<int> ids;
    QSet<QString> names;
    for (const iface::Method& m : iface::methods()) {
        EXPECT_FALSE(ids.contains(m.dispId)) << m.name;
        EXPECT_FALSE(names.contains(QString::fromLatin1(m.name).toLower())) << m.name;
        ids.insert(m.dispId);
        names.insert(QString::fromLatin1(m.name).toLower());
    }
    EXPECT_EQ(iface::methods().size(),
              7 + 66); // the provider interface and the server's own methods (with the paged reads and the exchange packages)
    EXPECT_EQ(iface::findMethod(u"getserverversion")->dispId, 46);
    EXPECT_EQ(iface::findMethod(63)->name, QByteArray("exectimes"));
    EXPECT_EQ(iface::findMethod(u"NoSuchMethod"), nullptr);
    EXPECT_EQ(iface::sbtClerk, 23);
    EXPECT_EQ(iface::stCost, 14);
    EXPECT_EQ(iface::pmKeepAccount, 7);
}

TEST(Interface, ArgumentsAreCheckedByCountAndKind)
{
    const iface::Method& getPeriod = *iface::findMethod(u"GetPeriod");
    const iface::Method& version = *iface::findMethod(u"GetServerVersion");
    const iface::Method& changeDb = *iface::findMethod(u"ChangeDB");
    struct Case {
        const iface::Method* m;
        QVariantList args;
        bool ok;
    };
    const Case cases[] = {
        {&getPeriod, {1, 2, "a", "b"}, true},
        {&getPeriod, {1, 2, "a"}, false},                       // an in/out parameter left off
        {&getPeriod, {1, 2, "a", "b", 5}, false},               // one too many
        {&getPeriod, {"1", 2, "a", "b"}, false},                // text for an int32
        {&getPeriod, {qlonglong(1) << 40, 2, "a", "b"}, false}, // beyond int32
        {&version, {}, true},                                   // the out parameter may be left off
        {&changeDb, {42}, false},                               // a number for a text
        {&changeDb, {QVariant()}, true},                        // empty is allowed for every kind
    };
    for (const Case& c : cases) {
        QVariantList args = c.args;
        QString error;
        EXPECT_EQ(iface::checkArguments(*c.m, args, error), c.ok) << c.m->name << " " << args.size();
        if (c.ok)
            EXPECT_EQ(args.size(), c.m->params.size());
        else
            EXPECT_TRUE(error.contains(QString::fromLatin1(c.m->name)));
    }
}

// A value of the wrong kind is refused with a message a user can read: it
// names the kind the parameter takes and the kind that came, never the name
// of a type inside the program (every method, every kind of wrong value).
TEST(Interface, WrongKindsAreRefusedInTheUsersWords)
{
    const QVariantList wrong{QVariantList{1, 2},
                             QByteArray("x"),
                             QVariantMap{{QStringLiteral("a"), 1}},
                             QStringLiteral("text"),
                             2.5,
                             QDate(2026, 1, 1),
                             QDateTime(QDate(2026, 1, 1), QTime(8, 0)),
                             qlonglong(1) << 40};
    int refused = 0;
    for (const iface::Method& m : iface::methods()) {
        for (qsizetype p = 0; p < m.params.size(); ++p) {
            if (m.params[p].dir == iface::Dir::Out || m.params[p].kind == iface::Kind::Variant)
                continue;
            for (const QVariant& value : wrong) {
                QVariantList args(m.params.size());
                args[p] = value;
                QString error;
                if (iface::checkArguments(m, args, error))
                    continue;
                ++refused;
                EXPECT_TRUE(error.contains(QString::fromLatin1(m.params[p].name))) << error.toStdString();
                EXPECT_TRUE(error.contains(iface::expectedKindText(m.params[p].kind))) << error.toStdString();
                EXPECT_FALSE(error.contains(QRegularExpression(QStringLiteral("Q[A-Z][A-Za-z]+|int32|qlonglong|variant"))))
                    << error.toStdString();
            }
        }
    }
    EXPECT_GT(refused, 300);
    QVariantList args{QVariantList{}};
    QString error;
    EXPECT_FALSE(iface::checkArguments(*iface::findMethod(u"ChangeDB"), args, error));
    EXPECT_EQ(error, QStringLiteral("方法 ChangeDB 的参数 szDBName 应为文本，收到的是列表。"));
}
