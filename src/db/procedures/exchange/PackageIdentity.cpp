/*
 * Writes a package's identity as key=value lines and, on the receiving side, holds those lines
 * against the identities kept in the finance system values. checkPackageIdentity stores nothing
 * itself: it throws or hands back a PackageSender, and the link comes into being when
 * recordPackageSender is called with that result, so the check has to come first. A link that is
 * not stored yet reads as an empty string, and the comparison with it is then skipped.
 */
#include "db/procedures/exchange/PackageIdentity.h"

#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/exchange/TableTransfer.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QHash>
#include <QtCore/QUuid>

namespace ledra::db::exchange {
namespace {

// System values of the finance side, which no package carries and no
// client writes.
const QString kOwnId = QStringLiteral("ExchangeSetId");           // this set's identity
const QString kHeadOffice = QStringLiteral("ExchangeHeadOffice"); // a store: its head office's
const QString kStorePrefix = QStringLiteral("ExchangeStore.");    // the head office: + warehouse, the store's

QString value(Connection& c, const QString& name)
{
    return readSysValue(c, name, SysValueSide::Finance).trimmed();
}

// The identity is made and written on the first call, so even an export may write to the database.
// The check reads kOwnId directly instead and so never creates one.
QString ownId(Connection& c)
{
    QString id = value(c, kOwnId);
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        writeSysValue(c, kOwnId, id, SysValueSide::Finance);
    }
    return id;
}

// Keys are lower-cased and each line is cut at its first "=", so a value may hold further ones.
// Lines without a key are passed over, and a repeated key keeps its last value.
QHash<QString, QString> fields(const QByteArray& text)
{
    QHash<QString, QString> out;
    for (const QString& line : QString::fromUtf8(text).split(u'\n')) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            out.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    }
    return out;
}

QString storeName(Connection& c, const QString& warehouse)
{
    SqlQuery q(c, QStringLiteral("SELECT posname FROM Men_Pos WHERE ccid = :c"));
    q.bind(QStringLiteral("c"), warehouse).exec();
    return q.next() && !q.text(0).trimmed().isEmpty() ? q.text(0).trimmed() : warehouse;
}

[[noreturn]] void refuse(const QString& why)
{
    throw DbError(why + QStringLiteral("数据包没有装入。"));
}

} // namespace

QByteArray packageIdentity(Connection& c, int direction)
{
    QString text = QStringLiteral("direction=%1\nset=%2\n").arg(direction).arg(ownId(c));
    // Empty while the store has no head office recorded; the receiver then skips its "for"
    // comparison.
    if (direction == DoorSave)
        text += QStringLiteral("for=%1\n").arg(value(c, kHeadOffice));
    return text.toUtf8();
}

PackageSender checkPackageIdentity(Connection& c, int direction, const QString& storeWarehouse, const QByteArray* identity)
{
    if (!identity)
        refuse(QStringLiteral("数据包中没有注明生成它的账套（%1），").arg(QString::fromLatin1(kIdentityFile)));
    const QHash<QString, QString> f = fields(*identity);
    const QString sender = f.value(QStringLiteral("set"));
    // An import expects the opposite side's export: DoorImport takes what CompanySave made, the
    // head office's import what DoorSave made.
    const int madeIn = direction == DoorImport ? CompanySave : DoorSave;
    if (sender.isEmpty() || f.value(QStringLiteral("direction")) != QString::number(madeIn))
        refuse(direction == DoorImport ? QStringLiteral("这不是总公司为门店生成的数据包，") : QStringLiteral("这不是门店生成的数据包，"));
    const QString self = value(c, kOwnId);
    // An own identity that is still empty cannot match here, as an empty sender was refused above.
    if (sender == self)
        refuse(QStringLiteral("这个数据包是本账套自己生成的，"));
    if (direction == DoorImport) {
        const QString headOffice = value(c, kHeadOffice);
        if (!headOffice.isEmpty() && headOffice != sender)
            refuse(QStringLiteral("这个数据包不是本门店的总公司生成的，"));
        return {sender, {}};
    }
    const QString madeFor = f.value(QStringLiteral("for"));
    if (!madeFor.isEmpty() && madeFor != self)
        refuse(QStringLiteral("这个数据包是门店为另一个总公司生成的，"));
    const QString known = value(c, kStorePrefix + storeWarehouse);
    if (!known.isEmpty() && known != sender)
        refuse(QStringLiteral("这个数据包不是门店“%1”生成的，").arg(storeName(c, storeWarehouse)));
    // One account set may stand for one warehouse only, so the sender is looked for under the
    // other warehouses' keys. A hit on "ExchangeStore.005" is cut back to "005" to name that store
    // in the message.
    SqlQuery other(c, QStringLiteral("SELECT SubName FROM Xb_xtdata_cw WHERE SubName LIKE :p AND SubValue = :s AND SubName <> :own"));
    other.bind(QStringLiteral("p"), kStorePrefix + u'%')
        .bind(QStringLiteral("s"), sender)
        .bind(QStringLiteral("own"), kStorePrefix + storeWarehouse)
        .exec();
    if (other.next())
        refuse(QStringLiteral("这个数据包是门店“%1”生成的，").arg(storeName(c, other.text(0).mid(kStorePrefix.size()))));
    return {sender, storeWarehouse};
}

void recordPackageSender(Connection& c, int direction, const PackageSender& sender)
{
    if (direction == DoorImport)
        writeSysValue(c, kHeadOffice, sender.setId, SysValueSide::Finance);
    else
        writeSysValue(c, kStorePrefix + sender.storeWarehouse, sender.setId, SysValueSide::Finance);
}

} // namespace ledra::db::exchange
