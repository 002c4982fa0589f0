// Who made a package and for whom, between two real servers on both
// engines: a store takes only its head office's packages, the head office
// only a registered store's own packages made for it; a hand-made package
// names no sender and is refused; a key twice in a package is refused in
// the user's words.
#include "ExchangeFixture.h"

#include <gmock/gmock.h>

using namespace ledra;
using namespace ledra::test;

namespace {

// The entries of a package, in its order.
QList<CraftedEntry> entriesOf(const QByteArray& package)
{
    QList<CraftedEntry> out;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(package.constData(), zip_uint64_t(package.size()), 0, &error);
    zip_t* z = zip_open_from_source(source, ZIP_RDONLY, &error);
    EXPECT_NE(z, nullptr);
    if (!z)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        out.append({QByteArray(st.name), data});
    }
    zip_close(z);
    return out;
}

// The package with one entry replaced (or added when it has none).
QByteArray withEntry(const QByteArray& package, const QByteArray& name, const QByteArray& data)
{
    QList<CraftedEntry> entries = entriesOf(package);
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const CraftedEntry& e) { return e.name == name; });
    if (it == entries.end())
        entries.append({name, data});
    else
        it->data = data;
    return craftZip(entries);
}

QByteArray withoutEntry(const QByteArray& package, const QByteArray& name)
{
    QList<CraftedEntry> entries = entriesOf(package);
    entries.removeIf([&](const CraftedEntry& e) { return e.name == name; });
    return craftZip(entries);
}

QByteArray exported(AccountSetOnServer& side, int direction)
{
    const CallResult r = side.c->call(u"ExportExchangePackage", {direction, QVariant()});
    EXPECT_EQ(r.result.toInt(), 0);
    return r.args.at(1).toByteArray();
}

QString importRefusal(AccountSetOnServer& side, int direction, const QByteArray& package, const QString& storeWarehouse = {})
{
    return refusal(*side.c, u"ImportExchangePackage", {direction, storeWarehouse, package});
}

QString setIdOf(AccountSetOnServer& side)
{
    return side.db->scalar(QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE SubName = 'ExchangeSetId'")).toString();
}

void registerStore(AccountSetOnServer& h, const QString& warehouse, const QString& name)
{
    ASSERT_EQ(h.proc(QStringLiteral("Suc_MenPos"),
                     {{QStringLiteral("@lMode"), 2},
                      {QStringLiteral("@szccid"), warehouse},
                      {QStringLiteral("@szdcid"), kCustomer},
                      {QStringLiteral("@zdy1"), name}}),
              0);
}

const QString kNotLoaded = QStringLiteral("数据包没有装入。");

} // namespace

TEST_P(ExchangeTest, AStoreTakesOnlyItsHeadOfficesPackagesAndAKeyTwiceIsRefusedNamingTheTable)
{
    AccountSetOnServer& h = *office;
    AccountSetOnServer& s = *store;
    const QString options = QStringLiteral("SELECT conid, Stats FROM Xb_syscon ORDER BY conid");
    const QByteArray forStores = exported(h, 0);
    const QByteArray identity = entriesOf(forStores).constFirst().data;
    ASSERT_THAT(identity.toStdString(), testing::HasSubstr("set=" + setIdOf(h).toStdString()));

    // A hand-made package: the tables of a head-office package without its sender.
    const QStringList before = s.rows(options);
    h.db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 - Stats WHERE conid = 29"));
    const QByteArray changed = exported(h, 0);
    EXPECT_EQ(importRefusal(s, 3, withoutEntry(changed, "SENDER.ID")),
              QStringLiteral("数据包中没有注明生成它的账套（SENDER.ID），") + kNotLoaded);
    EXPECT_EQ(importRefusal(s, 3, withEntry(changed, "SENDER.ID", ("direction=2\nset=" + setIdOf(h)).toUtf8())),
              QStringLiteral("这不是总公司为门店生成的数据包，") + kNotLoaded);
    EXPECT_THAT(importRefusal(s, 3, exported(s, 2)).toStdString(), testing::EndsWith(kNotLoaded.toStdString())) << "a store's package";
    EXPECT_EQ(importRefusal(h, 3, forStores), QStringLiteral("这个数据包是本账套自己生成的，") + kNotLoaded);
    EXPECT_EQ(s.rows(options), before);

    // The first package links the store to its head office; a package of another head office is refused after.
    ASSERT_EQ(importRefusal(s, 3, forStores), QString());
    EXPECT_EQ(importRefusal(s, 3, withEntry(changed, "SENDER.ID", "direction=0\nset=another-office\n")),
              QStringLiteral("这个数据包不是本门店的总公司生成的，") + kNotLoaded);
    EXPECT_NE(s.rows(options), h.rows(options));
    EXPECT_EQ(importRefusal(s, 3, changed), QString());
    EXPECT_EQ(s.rows(options), h.rows(options));

    // A warehouse twice in the package: said as such, naming the table; nothing stored.
    h.db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 - Stats WHERE conid = 29"));
    const QByteArray again = exported(h, 0);
    QByteArray stion;
    for (const CraftedEntry& e : entriesOf(again))
        if (e.name == "stion.txt")
            stion = e.data;
    const QList<QByteArray> lines = stion.split('\n'); // the header, the rows, an empty last one
    ASSERT_GE(lines.size(), 3);
    const QByteArray twice = withEntry(again, "stion.txt", stion + lines.at(1) + '\n');
    EXPECT_EQ(importRefusal(s, 3, twice),
              QStringLiteral("文件 stion.txt 第 %1 行：仓库（表 stion）中有两行的编号相同，数据包没有装入。").arg(lines.size()));
    EXPECT_NE(s.rows(options), h.rows(options)) << "the refused package changed nothing";
}

TEST_P(ExchangeTest, TheHeadOfficeTakesOnlyARegisteredStoresOwnPackagesMadeForIt)
{
    AccountSetOnServer& h = *office;
    AccountSetOnServer& s = *store;
    registerStore(h, kStore1, QStringLiteral("一号门店"));
    h.db->exec(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, ACode, wh_mc) VALUES ('0000100002', '00001', 2, '02', '二号仓')"));
    registerStore(h, QStringLiteral("0000100002"), QStringLiteral("二号门店"));
    ASSERT_EQ(importRefusal(s, 3, exported(h, 0)), QString()); // the store takes its head office's data first
    const QByteArray bills = exported(s, 2);
    const QString storeSet = setIdOf(s);
    ASSERT_THAT(entriesOf(bills).constFirst().data.toStdString(), testing::HasSubstr("for=" + setIdOf(h).toStdString()));

    EXPECT_EQ(importRefusal(h, 1, withEntry(bills, "SENDER.ID", ("direction=0\nset=" + storeSet).toUtf8()), kStore1),
              QStringLiteral("这不是门店生成的数据包，") + kNotLoaded);
    EXPECT_EQ(importRefusal(h, 1, withEntry(bills, "SENDER.ID", ("direction=2\nset=" + storeSet + "\nfor=another-office\n").toUtf8()),
                            kStore1),
              QStringLiteral("这个数据包是门店为另一个总公司生成的，") + kNotLoaded);
    ASSERT_EQ(importRefusal(h, 1, bills, kStore1), QString());
    EXPECT_EQ(importRefusal(h, 1, bills, QStringLiteral("0000100002")), QStringLiteral("这个数据包是门店“一号门店”生成的，") + kNotLoaded);
    EXPECT_EQ(importRefusal(h, 1, withEntry(bills, "SENDER.ID", ("direction=2\nset=another-store\nfor=" + setIdOf(h) + "\n").toUtf8()),
                            kStore1),
              QStringLiteral("这个数据包不是门店“一号门店”生成的，") + kNotLoaded);
    EXPECT_EQ(importRefusal(h, 1, bills, kStore1), QString()) << "the store's next package";
}
