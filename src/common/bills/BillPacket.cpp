#include "common/bills/BillPacket.h"

#include "common/routines/IsoDate.h"

#include <QtCore/QDate>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ledra::bills {
namespace {

// The type of a variant read in place: QVariant::metaType() is a call into
// the library, and a bill has some 450 elements of two variants each.
int typeOf(const QVariant& v)
{
    return v.data_ptr().typeId();
}

// An element's expected name as the client spells it, in UTF-16 with its
// length fixed at compile time, so that the usual case is a length check and
// a comparison of bytes.
struct Name {
    template <std::size_t N>
    consteval Name(const char16_t (&s)[N])
        : text(s)
        , size(qsizetype(N - 1))
    {
    }
    QStringView view() const { return {text, size}; }
    const char16_t* text;
    qsizetype size;
};

// Reads the [name, value, type, direction] elements of one part of the
// packet in place: no list is copied and the name is matched as it is sent
// before the case-insensitive comparison (a bill has some 450 elements).
// Each read takes the usual shape inline and leaves every other shape, and
// every refusal, to a function of its own off the common path.
class Reader {
public:
    // where: the part for messages; "%1" in it takes number.
    Reader(const QVariantList& elements, QStringView where, int number = -1)
        : m_elements(elements)
        , m_where(where)
        , m_number(number)
    {
    }

    Q_ALWAYS_INLINE const QVariant& raw(int i, Name name) const
    {
        if (i < m_elements.size()) {
            const QVariant& e = m_elements.at(i);
            if (typeOf(e) == QMetaType::QVariantList) {
                const QVariantList& pair = *static_cast<const QVariantList*>(e.constData());
                if (pair.size() >= 2) {
                    const QVariant& sent = pair.at(0);
                    if (typeOf(sent) == QMetaType::QString && sameName(*static_cast<const QString*>(sent.constData()), name))
                        return pair.at(1);
                }
            }
        }
        return rawOfAnyShape(i, name);
    }

    QString text(int i, Name name) const
    {
        const QVariant& v = raw(i, name);
        if (typeOf(v) == QMetaType::QString) {
            const QString& s = *static_cast<const QString*>(v.constData());
            if (s.isEmpty() || (noBlank(s.front()) && noBlank(s.back())))
                return s; // nothing to trim: shared, not copied
            return s.trimmed();
        }
        return otherText(i, name, v);
    }

    // A text stored in a column of `width` characters (docs/schema.md): a
    // longer one is refused by the element's name, not cut or stored whole.
    QString text(int i, Name name, qsizetype width) const
    {
        QString s = text(i, name);
        if (s.size() > width) [[unlikely]]
            checkWidth(i, name, s, width);
        return s;
    }

    qint64 integer(int i, Name name) const
    {
        const QVariant& v = raw(i, name);
        // The types the client's packets carry, read in place.
        switch (typeOf(v)) {
        case QMetaType::Int:
            return *static_cast<const int*>(v.constData());
        case QMetaType::LongLong:
            return *static_cast<const qlonglong*>(v.constData());
        default:
            return otherInteger(i, name, v);
        }
    }

    Decimal decimal(int i, Name name, int scale) const
    {
        const QVariant& v = raw(i, name);
        const int id = typeOf(v);
        if (id == QMetaType::Double)
            return fromDouble(i, name, *static_cast<const double*>(v.constData()), scale);
        static const int decimalType = qMetaTypeId<Decimal>(); // the client's own packets
        if (id == decimalType) {
            const Decimal& d = *static_cast<const Decimal*>(v.constData());
            checkRange(i, name, d.toDouble(), scale);
            return d.rescaled(scale);
        }
        return otherDecimal(i, name, v, scale);
    }

    int count() const { return int(m_elements.size()); }

    [[noreturn]] Q_NEVER_INLINE Q_DECL_COLD_FUNCTION void fail(int i, Name name, const QString& what) const
    {
        const QString where = m_number < 0 ? m_where.toString() : m_where.toString().arg(m_number);
        throw BillPacketError(QStringLiteral("单据数据包不正确：%1第 %2 项 (%3) %4。").arg(where).arg(i).arg(name.view(), what));
    }

private:
    static bool isScalar(int id) { return id != QMetaType::QVariantList && id != QMetaType::QVariantMap && id != QMetaType::QByteArray; }

    // The name exactly as the client spells it (the usual case), compared in
    // words of 8 bytes, the last one overlapping the one before.
    static bool sameName(const QString& sent, Name name)
    {
        if (sent.size() != name.size)
            return false;
        const char* a = reinterpret_cast<const char*>(sent.constData());
        const char* b = reinterpret_cast<const char*>(name.text);
        const std::size_t bytes = std::size_t(name.size) * sizeof(char16_t);
        if (bytes < 8)
            return std::memcmp(a, b, bytes) == 0;
        auto word = [](const char* p) {
            std::uint64_t w;
            std::memcpy(&w, p, sizeof w);
            return w;
        };
        for (std::size_t k = 0; k + 8 < bytes; k += 8)
            if (word(a + k) != word(b + k))
                return false;
        return word(a + bytes - 8) == word(b + bytes - 8);
    }

    // Whether a text's end character is no blank (ids and codes: plain
    // ASCII, told without the Unicode table).
    static bool noBlank(QChar c)
    {
        const char16_t u = c.unicode();
        return (u > u' ' && u < 0x7f) || !c.isSpace();
    }

    // An element that is not [name as expected, value, ...]: its name in
    // another case or with blanks, or a refusal.
    Q_NEVER_INLINE const QVariant& rawOfAnyShape(int i, Name name) const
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
        if (sent.toString().trimmed().compare(name.view(), Qt::CaseInsensitive) != 0)
            fail(i, name, QStringLiteral("的名称是 '%1'").arg(sent.toString()));
        return pair.at(1);
    }

    // The width counts characters as the engines do: a pair of UTF-16
    // surrogates is one.
    Q_NEVER_INLINE void checkWidth(int i, Name name, const QString& s, qsizetype width) const
    {
        qsizetype characters = 0;
        for (qsizetype k = 0; k < s.size(); ++k, ++characters)
            if (s.at(k).isHighSurrogate() && k + 1 < s.size() && s.at(k + 1).isLowSurrogate())
                ++k;
        if (characters > width)
            fail(i, name, QStringLiteral("有 %1 个字符，最多 %2 个").arg(characters).arg(width));
    }

    Q_NEVER_INLINE QString otherText(int i, Name name, const QVariant& v) const
    {
        if (v.isNull())
            return {};
        if (!isScalar(typeOf(v)))
            fail(i, name, QStringLiteral("不是文字"));
        return v.toString().trimmed();
    }

    Q_NEVER_INLINE qint64 otherInteger(int i, Name name, const QVariant& v) const
    {
        if (v.isNull())
            return 0;
        bool ok = false;
        qint64 n = 0;
        const int id = typeOf(v);
        if (id == QMetaType::Double || id == QMetaType::Float) {
            const double d = v.toDouble();
            ok = d == double(qint64(d));
            n = qint64(d);
        } else if (id == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            n = s.isEmpty() ? 0 : s.toLongLong(&ok);
            ok = ok || s.isEmpty();
        } else if (isScalar(id)) {
            n = v.toLongLong(&ok);
        }
        if (!ok)
            fail(i, name, QStringLiteral("不是整数"));
        return n;
    }

    // A packet's numbers are bounded by what the field's scale holds (a
    // quantity of scale 8 below 9.2e10), and by 9e13 at most. The bounds of
    // the scales a field can have are worked out once (some 170 numbers a
    // bill of ten rows: a pow() each cost a bill about 1 % of its posting).
    static double boundOfScale(int scale) { return std::min(9.0e13, 9.2e18 / std::pow(10.0, scale)); }
    static double rangeOfScale(int scale)
    {
        static const std::array<double, Decimal::kMaxScale + 1> bounds = [] {
            std::array<double, Decimal::kMaxScale + 1> b{};
            for (int s = 0; s <= Decimal::kMaxScale; ++s)
                b[std::size_t(s)] = boundOfScale(s);
            return b;
        }();
        return scale >= 0 && scale <= Decimal::kMaxScale ? bounds[std::size_t(scale)] : boundOfScale(scale);
    }

    void checkRange(int i, Name name, double d, int scale) const
    {
        if (!std::isfinite(d) || std::abs(d) > rangeOfScale(scale))
            fail(i, name, QStringLiteral("超出范围"));
    }

    Decimal fromDouble(int i, Name name, double d, int scale) const
    {
        checkRange(i, name, d, scale);
        return Decimal::fromDouble(d, scale);
    }

    Q_NEVER_INLINE Decimal otherDecimal(int i, Name name, const QVariant& v, int scale) const
    {
        const int id = typeOf(v);
        if (id == QMetaType::Float)
            return fromDouble(i, name, v.toDouble(), scale);
        if (v.isNull())
            return Decimal(0, scale);
        if (id == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return Decimal(0, scale);
            if (auto d = Decimal::parse(s)) {
                checkRange(i, name, d->toDouble(), scale);
                return d->rescaled(scale);
            }
            fail(i, name, QStringLiteral("不是数值"));
        }
        if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt || id == QMetaType::Short) {
            checkRange(i, name, double(v.toLongLong()), scale);
            return Decimal(v.toLongLong(), 0).rescaled(scale);
        }
        fail(i, name, QStringLiteral("不是数值"));
    }

    const QVariantList& m_elements;
    QStringView m_where;
    int m_number;
};

// The list a packet part holds, read in place; "%1" in what takes number.
const QVariantList& partList(const QVariant& v, QStringView what, int number = -1)
{
    if (typeOf(v) != QMetaType::QVariantList)
        throw BillPacketError(
            QStringLiteral("单据数据包不正确：%1不是数组。").arg(number < 0 ? what.toString() : what.toString().arg(number)));
    return *static_cast<const QVariantList*>(v.constData());
}

void requireCount(const QVariantList& list, int expected, int allowedExtra, const QString& what)
{
    if (list.size() < expected || list.size() > expected + allowedExtra)
        throw BillPacketError(QStringLiteral("单据数据包不正确：%1有 %2 项，应为 %3 项。").arg(what).arg(list.size()).arg(expected));
}

// The date elements: "yyyy-mm-dd" or empty; anything else is refused. The
// rows of a bill mostly repeat the head's date: a text already found to be a
// date in its usual form is taken without reading it again.
class Dates {
public:
    QString at(const Reader& r, int i, Name name)
    {
        const QString text = r.text(i, name);
        if (text.isEmpty() || text == m_usual)
            return text;
        const QStringView head = QStringView(text).left(10);
        if (usualIsoDate(head).isValid()) {
            if (text.size() != 10)
                return head.toString();
            m_usual = text;
            return text; // as sent: shared, not copied
        }
        const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            r.fail(i, name, QStringLiteral("不是日期 (yyyy-mm-dd)"));
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    }

private:
    QString m_usual; // empty until a date in the usual form was read
};

// The widths of the columns the packet's texts are stored in (sd_lead,
// cddraft and dly, F_xlh and D_djxlh, J_FYtoMx; docs/schema.md), checked as
// the packet is read, so no bill asks the schema. "@szTemp1" is read for its
// leading number only and stored nowhere.
constexpr qsizetype kIdWidth = 25;        // partners, employees, stores, departments, operators, business types
constexpr qsizetype kLongIdWidth = 50;    // goods and accounts
constexpr qsizetype kNumberWidth = 60;    // bill numbers, batches, serial numbers, the save key
constexpr qsizetype kAbstractWidth = 250; // the summary and the row note
constexpr qsizetype kCustomWidth = 100;   // zdy1..zdy5
constexpr qsizetype kDateWidth = 10;      // dates stored as text without a date check (SC_RQ, DJSJ_RQ)
constexpr qsizetype kMarkWidth = 1;       // "T" / "F" and the change marks
constexpr qsizetype kFeeNoteWidth = 10;   // a fee item's note

void decodeHead(const QVariantList& list, BillHead& h, Dates& dates)
{
    requireCount(list, 35, 0, QStringLiteral("表头"));
    Reader r(list, u"表头");
    h.dcode = r.integer(0, u"@dcode");
    h.date = dates.at(r, 1, u"@Date");
    h.number = r.text(2, u"@number", kNumberWidth);
    h.billstyle = int(r.integer(3, u"@billstyle"));
    h.zy = r.text(4, u"@ZY", kAbstractWidth);
    h.bz = int(r.integer(5, u"@BZ"));
    h.dcid = r.text(6, u"@dcid", kIdWidth);
    h.zcid = r.text(7, u"@zcid", kIdWidth);
    h.ccid = r.text(8, u"@ccid", kIdWidth);
    h.ccid2 = r.text(9, u"@ccid2", kIdWidth);
    h.ifDjsh = r.text(10, u"@IF_DJSH", kIdWidth);
    h.checke = r.text(11, u"@Checke", kIdWidth);
    h.period = int(r.integer(12, u"@Period"));
    h.accte = r.text(13, u"@accte", kIdWidth);
    h.zdr = r.text(14, u"@ZDR", kIdWidth);
    h.draft = int(r.integer(15, u"@Draft"));
    h.redZ = r.text(16, u"@Red_Z", kMarkWidth);
    h.attach = int(r.integer(17, u"@Attach"));
    h.blLx = int(r.integer(18, u"@BL_LX"));
    h.djsjRq = r.text(19, u"@DJSJ_RQ", kDateWidth);
    h.proctid = r.text(20, u"@proctid", kIdWidth);
    static constexpr Name zdy[] = {u"@zdy1", u"@zdy2", u"@zdy3", u"@zdy4", u"@zdy5"};
    for (int i = 0; i < 5; ++i)
        h.zdy[i] = r.text(21 + i, zdy[i], kCustomWidth);
    h.zcid2 = r.text(26, u"@zcid", kIdWidth); // the other handler travels under a repeated name
    h.sourceNumber = r.text(27, u"@SourceNumber", kNumberWidth);
    h.sourceDcode = r.integer(28, u"@Sourcedcode");
    h.sourceBillstyle = int(r.integer(29, u"@Sourcebillstyle"));
    h.dTotal = r.decimal(30, u"@dTotal", Decimal::kMoneyScale);
    h.temp1 = r.text(31, u"@szTemp1");
    h.temp2 = r.text(32, u"@szTemp2", kNumberWidth);
    h.xjJs = int(r.integer(33, u"@XJ_JS"));
    r.integer(34, u"@Attach");
}

void decodeRow(const QVariantList& list, int index, BillRow& w, Dates& dates)
{
    if (list.size() < 43 || list.size() > 45)
        requireCount(list, 43, 2, QStringLiteral("第 %1 行").arg(index + 1));
    Reader r(list, u"第 %1 行", index + 1);
    w.dcode = r.integer(0, u"@dcode@");
    w.billstyle = int(r.integer(1, u"@billstyle@"));
    w.date = dates.at(r, 2, u"@Date@");
    w.period = int(r.integer(3, u"@Period@"));
    w.acid = r.text(4, u"@acid@", kLongIdWidth);
    w.dcid = r.text(5, u"@dcid@", kIdWidth);
    w.zcid = r.text(6, u"@zcid@", kIdWidth);
    w.ccid = r.text(7, u"@ccid@", kIdWidth);
    w.ccid2 = r.text(8, u"@ccid2@", kIdWidth);
    w.scid = r.text(9, u"@scid@", kLongIdWidth);
    w.redZ = r.text(10, u"@Red_Z@", kMarkWidth);
    w.proctid = r.text(11, u"@proctid@", kIdWidth);
    static constexpr Name zdy[] = {u"@zdy1@", u"@zdy2@", u"@zdy3@", u"@zdy4@", u"@zdy5@"};
    for (int i = 0; i < 5; ++i)
        w.zdy[i] = r.text(12 + i, zdy[i], kCustomWidth);
    w.zcid2 = r.text(17, u"@zcid2@", kIdWidth);
    w.spPh = r.text(18, u"@SP_PH@", kNumberWidth);
    w.goodsNo = int(r.integer(19, u"@GoodsNo@"));
    w.scRq = r.text(20, u"@SC_RQ@", kDateWidth);
    w.cbsf = int(r.integer(21, u"@cbsf@"));
    w.xlBh = r.integer(22, u"@XL_BH@");
    w.sourceRow = r.integer(23, u"@Sourcedj_jlid@");
    w.unit = int(r.integer(24, u"@Unit@"));
    constexpr int Q = Decimal::kQuantityScale, M = Decimal::kMoneyScale;
    w.qty = r.decimal(25, u"@Qty@", Q);
    w.price = r.decimal(26, u"@Price@", Q);
    w.total = r.decimal(27, u"@Total@", M);
    w.agi = r.decimal(28, u"@agi@", Q);
    w.agiPrice = r.decimal(29, u"@agiPrice@", Q);
    w.agiTotal = r.decimal(30, u"@agiTotal@", M);
    w.cbTotal = r.decimal(31, u"@cbTotal@", M);
    w.cbPrice = r.decimal(32, u"@cbPrice@", Q);
    w.tax = r.decimal(33, u"@Tax@", Q);
    w.hsPrice = r.decimal(34, u"@HS_Price@", Q);
    w.hsTotal = r.decimal(35, u"@HS_Total@", M);
    w.cjTotal = r.decimal(36, u"@CJ_Total@", M);
    w.jfTotal = r.decimal(37, u"@JF_TTotal@", M);
    w.dfTotal = r.decimal(38, u"@DF_TTotal@", M);
    w.kpTotal = r.decimal(39, u"@kp_Total@", M);
    w.notes = r.text(40, u"@Notes@", kAbstractWidth);
    w.usedType = int(r.integer(41, u"@UsedType@"));
    w.toQty = r.decimal(42, u"@toqty@", Q);
    if (r.count() > 43)
        w.originalRow = r.integer(43, u"@originaldj_jlid@");
    if (r.count() > 44)
        w.symbol = r.text(44, u"@symbol@", kMarkWidth).trimmed().toUpper();
}

void decodeSerial(const QVariantList& list, int index, BillSerial& s)
{
    if (list.size() != 21)
        requireCount(list, 21, 0, QStringLiteral("第 %1 条第二行").arg(index + 1));
    Reader r(list, u"第 %1 条第二行", index + 1);
    s.billstyle = int(r.integer(0, u"@billstyle@"));
    s.dcid = r.text(1, u"@dcid@", kIdWidth);
    s.zcid = r.text(2, u"@zcid@", kIdWidth);
    s.ccid = r.text(3, u"@ccid@", kIdWidth);
    s.scid = r.text(4, u"@scid@", kLongIdWidth);
    s.ddataid = r.text(5, u"@Ddataid@", kIdWidth);
    s.spPh = r.text(6, u"@SP_PH@", kNumberWidth);
    s.scRq = r.text(7, u"@SC_RQ@", kDateWidth);
    s.xlhNo = r.text(8, u"@xlh_no@", kNumberWidth);
    s.qty = r.decimal(9, u"@Qty@", Decimal::kQuantityScale);
    s.tag = int(r.integer(10, u"@Tag@"));
    s.lineNo = int(r.integer(11, u"@vchlineno@"));
    s.dcode = r.integer(12, u"@dcode@");
    s.sdcode = r.integer(13, u"@Sdcode@");
    s.total = r.decimal(14, u"@Total@", Decimal::kMoneyScale);
    s.taxRate = r.decimal(15, u"@TaxRate@", Decimal::kQuantityScale);
    s.type = int(r.integer(16, u"@type@"));
    s.bz = r.text(17, u"@BZ@", kFeeNoteWidth);
    s.feeGroup = r.integer(18, u"@Fyzu_id@");
    s.hsTotal = r.decimal(19, u"@HS_Total@", Decimal::kMoneyScale);
    s.usedType = int(r.integer(20, u"@usedtype@"));
}

BillInfo decodeInfo(const QVariant& v)
{
    BillInfo info;
    if (typeOf(v) != QMetaType::QVariantList)
        return info; // null or not an array: code and type 0, operator and date empty
    const QVariantList& list = *static_cast<const QVariantList*>(v.constData());
    static const QVariant none;
    auto at = [&](int i) -> const QVariant& { return i < list.size() ? list.at(i) : none; };
    bool ok = true;
    auto integer = [&](int i) -> qint64 {
        const QVariant& x = at(i);
        switch (typeOf(x)) { // the types the client sends, read in place
        case QMetaType::Int:
            return *static_cast<const int*>(x.constData());
        case QMetaType::LongLong:
            return *static_cast<const qlonglong*>(x.constData());
        default:
            break;
        }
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
    // "0" stands for none.
    auto text = [&](int i) -> QString {
        const QVariant& x = at(i);
        if (typeOf(x) == QMetaType::QString) {
            const QString& s = *static_cast<const QString*>(x.constData());
            return s == u"0" ? QString() : s.trimmed();
        }
        return (x.isNull() || x.toString() == u"0") ? QString() : x.toString().trimmed();
    };
    info.operatorId = text(2);
    info.date = text(3);
    return info;
}

} // namespace

BillPacket decodeBillPacket(const QVariant& ownerData)
{
    const QVariantList& packet = partList(ownerData, u"单据数据包");
    if (packet.size() < 4 || packet.size() > 5)
        throw BillPacketError(QStringLiteral("单据数据包不正确：有 %1 项，应为 5 项。").arg(packet.size()));
    // Every record is decoded where it is kept, not built and moved there.
    BillPacket b;
    Dates dates;
    if (!packet.at(0).isNull()) {
        decodeHead(partList(packet.at(0), u"表头"), b.head, dates);
        b.hasHead = true;
    }
    if (!packet.at(1).isNull()) {
        const QVariantList& rows = partList(packet.at(1), u"明细行");
        b.rows.reserve(rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            const QVariantList& row = partList(rows.at(i), u"第 %1 行", i + 1);
            decodeRow(row, i, b.rows.emplaceBack(), dates);
        }
    }
    if (!packet.at(2).isNull()) {
        const QVariantList& serials = partList(packet.at(2), u"第二行");
        b.serials.reserve(serials.size());
        for (int i = 0; i < serials.size(); ++i) {
            const QVariantList& serial = partList(serials.at(i), u"第 %1 条第二行", i + 1);
            decodeSerial(serial, i, b.serials.emplaceBack());
        }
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
QVariant text(const char* name, const QString& v)
{
    return element(name, v, ptText);
}
QVariant integer(const char* name, qint64 v)
{
    return element(name, v, ptInteger);
}
QVariant number(const char* name, const Decimal& v)
{
    return element(name, QVariant::fromValue(v), ptFloat);
}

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
    QVariantList e{integer("@dcode@", w.dcode), integer("@billstyle@", w.billstyle),
                   text("@Date@", w.date),      integer("@Period@", w.period),
                   text("@acid@", w.acid),      text("@dcid@", w.dcid),
                   text("@zcid@", w.zcid),      text("@ccid@", w.ccid),
                   text("@ccid2@", w.ccid2),    text("@scid@", w.scid),
                   text("@Red_Z@", w.redZ),     text("@proctid@", w.proctid)};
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
    return {integer("@billstyle@", s.billstyle),
            text("@dcid@", s.dcid),
            text("@zcid@", s.zcid),
            text("@ccid@", s.ccid),
            text("@scid@", s.scid),
            text("@Ddataid@", s.ddataid),
            text("@SP_PH@", s.spPh),
            text("@SC_RQ@", s.scRq),
            text("@xlh_no@", s.xlhNo),
            number("@Qty@", s.qty),
            integer("@Tag@", s.tag),
            integer("@vchlineno@", s.lineNo),
            integer("@dcode@", s.dcode),
            integer("@Sdcode@", s.sdcode),
            number("@Total@", s.total),
            number("@TaxRate@", s.taxRate),
            integer("@type@", s.type),
            text("@BZ@", s.bz),
            integer("@Fyzu_id@", s.feeGroup),
            number("@HS_Total@", s.hsTotal),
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
