/*
 * Tests one call's argument list against its row in the interface table and rewrites the list in
 * place, so that every parameter has an argument at its own position. checkArguments settles the
 * count first, then pads, then runs fits on each parameter that carries input; the first mismatch
 * ends the check with a message built from expectedKindText and valueKindText. The remaining
 * functions only fill a name or reason into a refusal text. Nothing is kept between calls, but a
 * refused list may already be padded and partly converted.
 */
#include "protocol/interface/ArgumentCheck.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include <limits>

namespace ledra::iface {
namespace {

// Bool, Double and Float are not in the list, so an Int32 parameter refuses true and 3.0 instead
// of converting them.
bool isIntegerType(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Null is accepted for every kind: the automation variants of the callers
// may be empty, and the methods treat empty as the kind's empty value.
bool fits(Kind kind, QVariant& v)
{
    // Comes before the type lookup, so a null stays null and is never turned into false or 0.
    if (v.isNull())
        return true;
    const int id = v.metaType().id();
    switch (kind) {
    case Kind::Variant:
        return true;
    case Kind::Text:
        return id == QMetaType::QString;
    case Kind::Bool:
        if (id == QMetaType::Bool)
            return true;
        if (isIntegerType(id)) { // automation booleans may arrive as 0/-1
            v = v.toLongLong() != 0;
            return true;
        }
        return false;
    case Kind::Int32: {
        if (!isIntegerType(id))
            return false;
        const qlonglong n = v.toLongLong();
        // Compared in 64 bits before anything is narrowed: 2147483647 passes, 2147483648 is
        // refused rather than wrapped.
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            return false;
        v = n;
        return true;
    }
    case Kind::Date:
        return id == QMetaType::QDateTime || id == QMetaType::QDate;
    }
    return false;
}

} // namespace

QString expectedKindText(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return QStringLiteral("文本");
    case Kind::Int32:
        return QStringLiteral("整数（-2147483648 至 2147483647）");
    case Kind::Bool:
        return QStringLiteral("是/否值");
    case Kind::Date:
        return QStringLiteral("日期");
    case Kind::Variant:
        return QStringLiteral("任意值");
    }
    return QStringLiteral("任意值");
}

QString valueKindText(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("空值");
    const int id = v.metaType().id();
    if (isIntegerType(id))
        return QStringLiteral("整数");
    switch (id) {
    case QMetaType::QString:
        return QStringLiteral("文本");
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("小数");
    case QMetaType::Bool:
        return QStringLiteral("是/否值");
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return QStringLiteral("日期");
    case QMetaType::QVariantList:
        return QStringLiteral("列表");
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return QStringLiteral("名称与值的记录");
    case QMetaType::QByteArray:
        return QStringLiteral("二进制数据");
    default:
        return QStringLiteral("其他种类的值"); // data packets, exact decimals: never the name of a type of ours
    }
}

bool checkArguments(const Method& method, QVariantList& args, QString& error)
{
    const QString name = QString::fromLatin1(method.name);
    if (args.size() > method.params.size()) {
        error = QStringLiteral("方法 %1 需要 %2 个参数，收到 %3 个。").arg(name).arg(method.params.size()).arg(args.size());
        return false;
    }
    // Only out parameters at the end may be left off.
    for (qsizetype i = args.size(); i < method.params.size(); ++i) {
        // An InOut parameter counts as required. GetPriceTrack ends in the Out parameter vPrice:
        // three arguments pass, two are refused because szKTypeID is In.
        if (method.params[i].dir != Dir::Out) {
            error = QStringLiteral("方法 %1 需要 %2 个参数，收到 %3 个。").arg(name).arg(method.params.size()).arg(args.size());
            return false;
        }
    }
    // From here both lists have the same length, which the indexing of params below relies on.
    while (args.size() < method.params.size())
        args.append(QVariant());
    for (qsizetype i = 0; i < args.size(); ++i) {
        const Param& p = method.params[i];
        if (p.dir == Dir::Out) {
            // Whatever the caller put in an out position is dropped unchecked.
            args[i] = QVariant();
            continue;
        }
        if (!fits(p.kind, args[i])) {
            // fits changes a value only when it accepts it, so the message describes the value as
            // it came.
            error = QStringLiteral("方法 %1 的参数 %2 应为%3，收到的是%4。")
                        .arg(name, QString::fromLatin1(p.name), expectedKindText(p.kind), valueKindText(args[i]));
            return false;
        }
    }
    return true;
}

QString unknownMethodMessage(const QString& name)
{
    return QStringLiteral("服务器没有方法 %1。").arg(name);
}

QString notImplementedMessage(const QString& name)
{
    return QStringLiteral("服务器尚不支持方法 %1。").arg(name);
}

QString notLoggedInMessage(const QString& name)
{
    return QStringLiteral("请先登录，再调用方法 %1。").arg(name);
}

QString unreadableRequestMessage(const QString& reason)
{
    return QStringLiteral("服务器没有执行这个请求：它太大，或含有服务器不接受的值（%1）。").arg(reason);
}

} // namespace ledra::iface
