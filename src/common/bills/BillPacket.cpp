#include "common/bills/BillPacket.h"

#include "common/routines/IsoDate.h"

#include <QtCore/QDate>

namespace ledra::bills {
namespace {

enum class Kind { Text, Integer, Money, Scale8 };

// The type of a variant read in place: QVariant::metaType() is a call into
// the library, and a bill has some 450 elements of two variants each.
int typeOf(const QVariant& v) { return v.data_ptr().typeId(); }

// Reads the [name, value, type, direction] elements of one part of the
// packet in place: no list is copied and the name is matched as it is sent
// before the case-insensitive comparison (a bill has some 450 elements).
class Reader {
public:
    // where: the part for messages; "%1" in it takes number.
    Reader(const QVariantList& elements, QStringView where, int number = -1)
        : m_elements(elements), m_where(where), m_number(number)
    {
    }

    const QVariant& raw(int i, const char* name) const
    {
        if (i >= m_elements.size())
            fail(i, name, QStringLiteral("缺少"));
        const QVariant& e = m_elements.at(i);
        if (typeOf(e) != QMetaType::QVariantList)
            fail(i, name, QStringLiteral("不是 [名称, 值, 类型, 方向] 形式"));
        const QVariantList& pair = *static_cast<const QVariantList*>(e.constData());
        if (pair.size() < 2)
            fail(i, name, QStringLiteral("不是 [名称, 值, 类型, 方向] 形式"));
        const QVariant& sent = pair.at(0);
        if (!(typeOf(sent) == QMetaType::QString && sameAscii(*static_cast<const QString*>(sent.constData()), name))
            && sent.toString().trimmed().compare(QLatin1StringView(name), Qt::CaseInsensitive) != 0)
            fail(i, name, QStringLiteral("的名称是 '%1'").arg(sent.toString()));
        return pair.at(1);
    }

    QString text(int i, const char* name) const
    {
        const QVariant& v = raw(i, name);
        const int id = typeOf(v);
        if (id == QMetaType::QString) {
            const QString& s = *static_cast<const QString*>(v.constData());
            if (s.isEmpty() || (!s.front().isSpace() && !s.back().isSpace()))
                return s; // nothing to trim: shared, not copied
            return s.trimmed();
        }
        if (v.isNull())
            return {};
        if (!isScalar(id))
            fail(i, name, QStringLiteral("不是文字"));
        return v.toString().trimmed();
    }

    qint64 integer(int i, const char* name) const
    {
        const QVariant& v = raw(i, name);
        // The types the client's packets carry, read in place.
        switch (typeOf(v)) {
        case QMetaType::Int: return *static_cast<const int*>(v.constData());
        case QMetaType::LongLong: return *static_cast<const qlonglong*>(v.constData());
        default: break;
        }
        if (v.isNull())
            return 0;
        bool ok = false;
        qint64 n = 0;
        if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float) {
            const double d = v.toDouble();
            ok = d == double(qint64(d));
            n = qint64(d);
        } else if (v.metaType().id() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            n = s.isEmpty() ? 0 : s.toLongLong(&ok);
            ok = ok || s.isEmpty();
        } else if (isScalar(v.metaType().id())) {
            n = v.toLongLong(&ok);
        }
        if (!ok)
            fail(i, name, QStringLiteral("不是整数"));
        return n;
    }

    Decimal decimal(int i, const char* name, int scale) const
    {
        const QVariant& v = raw(i, name);
        const int id = typeOf(v);
        if (id == QMetaType::Double || id == QMetaType::Float) {
            const double d = id == QMetaType::Double ? *static_cast<const double*>(v.constData()) : v.toDouble();
            if (!std::isfinite(d) || std::abs(d) > 9.0e13)
                fail(i, name, QStringLiteral("超出范围"));
            return Decimal::fromDouble(d, scale);
        }
        static const int decimalType = qMetaTypeId<Decimal>(); // the client's own packets
        if (id == decimalType)
            return static_cast<const Decimal*>(v.constData())->rescaled(scale);
        if (v.isNull())
            return Decimal(0, scale);
        if (id == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return Decimal(0, scale);
            if (auto d = Decimal::parse(s))
                return d->rescaled(scale);
            fail(i, name, QStringLiteral("不是数值"));
        }
        if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt || id == QMetaType::Short)
            return Decimal(v.toLongLong(), 0).rescaled(scale);
        fail(i, name, QStringLiteral("不是数值"));
    }

    int count() const { return int(m_elements.size()); }

    [[noreturn]] void fail(int i, const char* name, const QString& what) const
    {
        const QString where = m_number < 0 ? m_where.toString() : m_where.toString().arg(m_number);
        throw BillPacketError(QStringLiteral("单据数据包不正确：%1第 %2 项 (%3) %4。").arg(where).arg(i).arg(QLatin1StringView(name), what));
    }

private:
    static bool isScalar(int id) { return id != QMetaType::QVariantList && id != QMetaType::QVariantMap && id != QMetaType::QByteArray; }

    // The name exactly as the client spells it (the usual case), without
    // going through a comparison of Latin-1 text.
    static bool sameAscii(const QString& sent, const char* name)
    {
        const QChar* p = sent.constData();
        const qsizetype n = sent.size();
        qsizetype k = 0;
        for (; k < n && name[k] != 0; ++k)
            if (p[k].unicode() != static_cast<unsigned char>(name[k]))
                return false;
        return k == n && name[k] == 0;
    }

    const QVariantList& m_elements;
    QStringView m_where;
    int m_number;
};

QVariantList listOf(const QVariant& v, const QString& what)
{
    if (v.metaType().id() != QMetaType::QVariantList)
        throw BillPacketError(QStringLiteral("单据数据包不正确：%1不是数组。").arg(what));
    return v.toList();
}

// The list a packet part holds, read in place; "%1" in what takes number.
const QVariantList& listAt(const QVariant& v, QStringView what, int number)
{
    if (typeOf(v) != QMetaType::QVariantList)
        throw BillPacketError(QStringLiteral("单据数据包不正确：%1不是数组。").arg(what.toString().arg(number)));
    return *static_cast<const QVariantList*>(v.constData());
}

void requireCount(const QVariantList& list, int expected, int allowedExtra, const QString& what)
{
    if (list.size() < expected || list.size() > expected + allowedExtra)
        throw BillPacketError(QStringLiteral("单据数据包不正确：%1有 %2 项，应为 %3 项。").arg(what).arg(list.size()).arg(expected));
}

// "yyyy-mm-dd" or empty; anything else is refused.
QString checkedDate(const Reader& r, int i, const char* name, const QString& text)
{
    if (text.isEmpty())
        return text;
    const QStringView head = QStringView(text).left(10);
    if (usualIsoDate(head).isValid())
        return text.size() == 10 ? text : head.toString(); // as sent: shared, not copied
    const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        r.fail(i, name, QStringLiteral("不是日期 (yyyy-mm-dd)"));
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

BillHead decodeHead(const QVariantList& list)
{
    requireCount(list, 35, 0, QStringLiteral("表头"));
    Reader r(list, u"表头");
    BillHead h;
    h.dcode = r.integer(0, "@dcode");
    h.date = checkedDate(r, 1, "@Date", r.text(1, "@Date"));
    h.number = r.text(2, "@number");
    h.billstyle = int(r.integer(3, "@billstyle"));
    h.zy = r.text(4, "@ZY");
    h.bz = int(r.integer(5, "@BZ"));
    h.dcid = r.text(6, "@dcid");
    h.zcid = r.text(7, "@zcid");
    h.ccid = r.text(8, "@ccid");
    h.ccid2 = r.text(9, "@ccid2");
    h.ifDjsh = r.text(10, "@IF_DJSH");
    h.checke = r.text(11, "@Checke");
    h.period = int(r.integer(12, "@Period"));
    h.accte = r.text(13, "@accte");
    h.zdr = r.text(14, "@ZDR");
    h.draft = int(r.integer(15, "@Draft"));
    h.redZ = r.text(16, "@Red_Z");
    h.attach = int(r.integer(17, "@Attach"));
    h.blLx = int(r.integer(18, "@BL_LX"));
    h.djsjRq = r.text(19, "@DJSJ_RQ");
    h.proctid = r.text(20, "@proctid");
    static const char* const zdy[] = {"@zdy1", "@zdy2", "@zdy3", "@zdy4", "@zdy5"};
    for (int i = 0; i < 5; ++i)
        h.zdy[i] = r.text(21 + i, zdy[i]);
    h.zcid2 = r.text(26, "@zcid"); // the other handler travels under a repeated name
    h.sourceNumber = r.text(27, "@SourceNumber");
    h.sourceDcode = r.integer(28, "@Sourcedcode");
    h.sourceBillstyle = int(r.integer(29, "@Sourcebillstyle"));
    h.dTotal = r.decimal(30, "@dTotal", Decimal::kMoneyScale);
    h.temp1 = r.text(31, "@szTemp1");
    h.temp2 = r.text(32, "@szTemp2");
    h.xjJs = int(r.integer(33, "@XJ_JS"));
    r.integer(34, "@Attach");
    return h;
}

BillRow decodeRow(const QVariantList& list, int index)
{
    if (list.size() < 43 || list.size() > 45)
        requireCount(list, 43, 2, QStringLiteral("第 %1 行").arg(index + 1));
    Reader r(list, u"第 %1 行", index + 1);
    BillRow w;
    w.dcode = r.integer(0, "@dcode@");
    w.billstyle = int(r.integer(1, "@billstyle@"));
    w.date = checkedDate(r, 2, "@Date@", r.text(2, "@Date@"));
    w.period = int(r.integer(3, "@Period@"));
    w.acid = r.text(4, "@acid@");
    w.dcid = r.text(5, "@dcid@");
    w.zcid = r.text(6, "@zcid@");
    w.ccid = r.text(7, "@ccid@");
    w.ccid2 = r.text(8, "@ccid2@");
    w.scid = r.text(9, "@scid@");
    w.redZ = r.text(10, "@Red_Z@");
    w.proctid = r.text(11, "@proctid@");
    static const char* const zdy[] = {"@zdy1@", "@zdy2@", "@zdy3@", "@zdy4@", "@zdy5@"};
    for (int i = 0; i < 5; ++i)
        w.zdy[i] = r.text(12 + i, zdy[i]);
    w.zcid2 = r.text(17, "@zcid2@");
    w.spPh = r.text(18, "@SP_PH@");
    w.goodsNo = int(r.integer(19, "@GoodsNo@"));
    w.scRq = r.text(20, "@SC_RQ@");
    w.cbsf = int(r.integer(21, "@cbsf@"));
    w.xlBh = r.integer(22, "@XL_BH@");
    w.sourceRow = r.integer(23, "@Sourcedj_jlid@");
    w.unit = int(r.integer(24, "@Unit@"));
    constexpr int Q = Decimal::kQuantityScale, M = Decimal::kMoneyScale;
    w.qty = r.decimal(25, "@Qty@", Q);
    w.price = r.decimal(26, "@Price@", Q);
    w.total = r.decimal(27, "@Total@", M);
    w.agi = r.decimal(28, "@agi@", Q);
    w.agiPrice = r.decimal(29, "@agiPrice@", Q);
    w.agiTotal = r.decimal(30, "@agiTotal@", M);
    w.cbTotal = r.decimal(31, "@cbTotal@", M);
    w.cbPrice = r.decimal(32, "@cbPrice@", Q);
    w.tax = r.decimal(33, "@Tax@", Q);
    w.hsPrice = r.decimal(34, "@HS_Price@", Q);
    w.hsTotal = r.decimal(35, "@HS_Total@", M);
    w.cjTotal = r.decimal(36, "@CJ_Total@", M);
    w.jfTotal = r.decimal(37, "@JF_TTotal@", M);
    w.dfTotal = r.decimal(38, "@DF_TTotal@", M);
    w.kpTotal = r.decimal(39, "@kp_Total@", M);
    w.notes = r.text(40, "@Notes@");
    w.usedType = int(r.integer(41, "@UsedType@"));
    w.toQty = r.decimal(42, "@toqty@", Q);
    if (r.count() > 43)
        w.originalRow = r.integer(43, "@originaldj_jlid@");
    if (r.count() > 44)
        w.symbol = r.text(44, "@symbol@").trimmed().toUpper();
    return w;
}

BillSerial decodeSerial(const QVariantList& list, int index)
{
    if (list.size() != 21)
        requireCount(list, 21, 0, QStringLiteral("第 %1 条第二行").arg(index + 1));
    Reader r(list, u"第 %1 条第二行", index + 1);
    BillSerial s;
    s.billstyle = int(r.integer(0, "@billstyle@"));
    s.dcid = r.text(1, "@dcid@");
    s.zcid = r.text(2, "@zcid@");
    s.ccid = r.text(3, "@ccid@");
    s.scid = r.text(4, "@scid@");
    s.ddataid = r.text(5, "@Ddataid@");
    s.spPh = r.text(6, "@SP_PH@");
    s.scRq = r.text(7, "@SC_RQ@");
    s.xlhNo = r.text(8, "@xlh_no@");
    s.qty = r.decimal(9, "@Qty@", Decimal::kQuantityScale);
    s.tag = int(r.integer(10, "@Tag@"));
    s.lineNo = int(r.integer(11, "@vchlineno@"));
    s.dcode = r.integer(12, "@dcode@");
    s.sdcode = r.integer(13, "@Sdcode@");
    s.total = r.decimal(14, "@Total@", Decimal::kMoneyScale);
    s.taxRate = r.decimal(15, "@TaxRate@", Decimal::kQuantityScale);
    s.type = int(r.integer(16, "@type@"));
    s.bz = r.text(17, "@BZ@");
    s.feeGroup = r.integer(18, "@Fyzu_id@");
    s.hsTotal = r.decimal(19, "@HS_Total@", Decimal::kMoneyScale);
    s.usedType = int(r.integer(20, "@usedtype@"));
    return s;
}

BillInfo decodeInfo(const QVariant& v)
{
    BillInfo info;
    if (v.metaType().id() != QMetaType::QVariantList)
        return info; // null or not an array: code and type 0, operator and date empty
    const QVariantList list = v.toList();
    auto at = [&](int i) { return i < list.size() ? list.at(i) : QVariant(); };
    bool ok = true;
    auto integer = [&](int i) -> qint64 {
        const QVariant x = at(i);
        if (x.isNull() || x.toString().trimmed().isEmpty())
            return 0;
        bool good = false;
        const qint64 n = x.toString().trimmed().toLongLong(&good);
        if (!good) {
            const double d = x.toDouble(&good);
            ok = ok && good && d == double(qint64(d));
            return qint64(d);
        }
        return n;
    };
    info.dcode = integer(0);
    info.billstyle = int(integer(1));
    if (!ok)
        throw BillPacketError(QStringLiteral("单据数据包不正确：单据信息的单据号或单据类型不是整数。"));
    const QVariant op = at(2);
    info.operatorId = (op.isNull() || op.toString() == u"0") ? QString() : op.toString().trimmed();
    const QVariant date = at(3);
    info.date = (date.isNull() || date.toString() == u"0") ? QString() : date.toString().trimmed();
    return info;
}

} // namespace

BillPacket decodeBillPacket(const QVariant& ownerData)
{
    const QVariantList packet = listOf(ownerData, QStringLiteral("单据数据包"));
    if (packet.size() < 4 || packet.size() > 5)
        throw BillPacketError(QStringLiteral("单据数据包不正确：有 %1 项，应为 5 项。").arg(packet.size()));
    BillPacket b;
    if (!packet.at(0).isNull()) {
        b.head = decodeHead(listOf(packet.at(0), QStringLiteral("表头")));
        b.hasHead = true;
    }
    if (!packet.at(1).isNull()) {
        const QVariantList rows = listOf(packet.at(1), QStringLiteral("明细行"));
        b.rows.reserve(rows.size());
        for (int i = 0; i < rows.size(); ++i)
            b.rows.append(decodeRow(listAt(rows.at(i), u"第 %1 行", i + 1), i));
    }
    if (!packet.at(2).isNull()) {
        const QVariantList serials = listOf(packet.at(2), QStringLiteral("第二行"));
        for (int i = 0; i < serials.size(); ++i)
            b.serials.append(decodeSerial(listAt(serials.at(i), u"第 %1 条第二行", i + 1), i));
    }
    b.info = decodeInfo(packet.at(3));
    if (packet.size() > 4 && !packet.at(4).isNull())
        b.flag = packet.at(4).toString();
    return b;
}

namespace {

QVariant element(const char* name, const QVariant& value, PacketType type)
{
    return QVariantList{QString::fromLatin1(name), value, int(type), 1};
}
QVariant text(const char* name, const QString& v) { return element(name, v, ptText); }
QVariant integer(const char* name, qint64 v) { return element(name, v, ptInteger); }
QVariant number(const char* name, const Decimal& v) { return element(name, QVariant::fromValue(v), ptFloat); }

} // namespace

QVariantList encodeBillHead(const BillHead& h)
{
    QVariantList e{integer("@dcode", h.dcode), text("@Date", h.date), text("@number", h.number), integer("@billstyle", h.billstyle),
                   text("@ZY", h.zy),
                   // BZ is an integer that travels as text.
                   element("@BZ", h.bz, ptText), text("@dcid", h.dcid), text("@zcid", h.zcid), text("@ccid", h.ccid),
                   text("@ccid2", h.ccid2), text("@IF_DJSH", h.ifDjsh), text("@Checke", h.checke), integer("@Period", h.period),
                   text("@accte", h.accte), text("@ZDR", h.zdr), integer("@Draft", h.draft), text("@Red_Z", h.redZ),
                   integer("@Attach", h.attach), integer("@BL_LX", h.blLx), text("@DJSJ_RQ", h.djsjRq), text("@proctid", h.proctid)};
    static const char* const zdy[] = {"@zdy1", "@zdy2", "@zdy3", "@zdy4", "@zdy5"};
    for (int i = 0; i < 5; ++i)
        e.append(text(zdy[i], h.zdy[i]));
    e << text("@zcid", h.zcid2) << text("@SourceNumber", h.sourceNumber) << integer("@Sourcedcode", h.sourceDcode)
      << integer("@Sourcebillstyle", h.sourceBillstyle) << number("@dTotal", h.dTotal) << text("@szTemp1", h.temp1)
      << text("@szTemp2", h.temp2) << integer("@XJ_JS", h.xjJs) << integer("@Attach", 0);
    return e;
}

QVariantList encodeBillRow(const BillRow& w, bool withChangeMarks)
{
    QVariantList e{integer("@dcode@", w.dcode), integer("@billstyle@", w.billstyle), text("@Date@", w.date), integer("@Period@", w.period),
                   text("@acid@", w.acid), text("@dcid@", w.dcid), text("@zcid@", w.zcid), text("@ccid@", w.ccid), text("@ccid2@", w.ccid2),
                   text("@scid@", w.scid), text("@Red_Z@", w.redZ), text("@proctid@", w.proctid)};
    static const char* const zdy[] = {"@zdy1@", "@zdy2@", "@zdy3@", "@zdy4@", "@zdy5@"};
    for (int i = 0; i < 5; ++i)
        e.append(text(zdy[i], w.zdy[i]));
    e << text("@zcid2@", w.zcid2) << text("@SP_PH@", w.spPh) << integer("@GoodsNo@", w.goodsNo) << text("@SC_RQ@", w.scRq)
      << integer("@cbsf@", w.cbsf) << integer("@XL_BH@", w.xlBh) << integer("@Sourcedj_jlid@", w.sourceRow) << integer("@Unit@", w.unit)
      << number("@Qty@", w.qty) << number("@Price@", w.price) << number("@Total@", w.total) << number("@agi@", w.agi)
      << number("@agiPrice@", w.agiPrice) << number("@agiTotal@", w.agiTotal) << number("@cbTotal@", w.cbTotal)
      << number("@cbPrice@", w.cbPrice) << number("@Tax@", w.tax) << number("@HS_Price@", w.hsPrice) << number("@HS_Total@", w.hsTotal)
      << number("@CJ_Total@", w.cjTotal) << number("@JF_TTotal@", w.jfTotal) << number("@DF_TTotal@", w.dfTotal)
      << number("@kp_Total@", w.kpTotal) << text("@Notes@", w.notes) << integer("@UsedType@", w.usedType) << number("@toqty@", w.toQty);
    if (withChangeMarks)
        e << integer("@originaldj_jlid@", w.originalRow) << text("@symbol@", w.symbol);
    return e;
}

QVariantList encodeBillSerial(const BillSerial& s)
{
    return {integer("@billstyle@", s.billstyle), text("@dcid@", s.dcid), text("@zcid@", s.zcid), text("@ccid@", s.ccid),
            text("@scid@", s.scid), text("@Ddataid@", s.ddataid), text("@SP_PH@", s.spPh), text("@SC_RQ@", s.scRq),
            text("@xlh_no@", s.xlhNo), number("@Qty@", s.qty), integer("@Tag@", s.tag), integer("@vchlineno@", s.lineNo),
            integer("@dcode@", s.dcode), integer("@Sdcode@", s.sdcode), number("@Total@", s.total), number("@TaxRate@", s.taxRate),
            integer("@type@", s.type), text("@BZ@", s.bz), integer("@Fyzu_id@", s.feeGroup), number("@HS_Total@", s.hsTotal),
            integer("@usedtype@", s.usedType)};
}

QVariant encodeBillPacket(const BillHead* head, const QList<BillRow>& rows, const QList<BillSerial>& serials, const QVariant& extra,
                          bool withChangeMarks)
{
    QVariant headPart, rowPart, serialPart;
    if (head) {
        headPart = encodeBillHead(*head);
        if (!rows.isEmpty()) {
            QVariantList list;
            list.reserve(rows.size());
            for (const BillRow& r : rows)
                list.append(QVariant(encodeBillRow(r, withChangeMarks)));
            rowPart = list;
        }
        if (!serials.isEmpty()) {
            QVariantList list;
            list.reserve(serials.size());
            for (const BillSerial& s : serials)
                list.append(QVariant(encodeBillSerial(s)));
            serialPart = list;
        }
    }
    return QVariantList{headPart, rowPart, serialPart, extra, QStringLiteral("e")};
}

} // namespace ledra::bills
