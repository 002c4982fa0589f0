/*
 * Converts print templates to JSON and back, builds a default layout from the data, and maps
 * template names to files. Reading is strict about what identifies a template (format mark,
 * version, a columns array) and lenient about the rest: missing values get defaults, and sizes and
 * positions are clamped to ranges. Saving runs through templateToJson and loading through
 * templateFromJson, so a new template field needs the same key in both. The default layout is
 * derived from field names, field sizes and cell contents, and is not written to a file here.
 */
#include "print/PrintTemplate.h"

#include "common/data/DataPacket.h"
#include "common/numeric/Decimal.h"
#include "common/text/Cp936.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSaveFile>

#include <algorithm>
#include <cmath>

namespace ledra::print {

// Looks only at the columns' own flags; the template's totalRow switch is a separate matter for
// the caller.
bool PrintTemplate::hasTotals() const
{
    return std::any_of(columns.begin(), columns.end(), [](const ColumnSpec& c) { return c.total; });
}

// ---- JSON ---------------------------------------------------------------------------------

namespace {

// Left is answered after the switch, so a value outside the enum also gives a name that alignOf
// can read.
QString alignName(Align a)
{
    switch (a) {
    case Align::Center:
        return QStringLiteral("center");
    case Align::Right:
        return QStringLiteral("right");
    case Align::Left:
        break;
    }
    return QStringLiteral("left");
}

// The reverse of alignName. Case matters, and an unknown or missing name gives Left.
Align alignOf(const QString& name)
{
    if (name == u"center")
        return Align::Center;
    if (name == u"right")
        return Align::Right;
    return Align::Left;
}

QJsonObject fontToJson(const FontSpec& f)
{
    return {{QStringLiteral("family"), f.family}, {QStringLiteral("size"), f.pointSize}, {QStringLiteral("bold"), f.bold}};
}

// Falls back key by key, so a font that gives only "bold" keeps the default family and size. Sizes
// are held to 4 to 72 points: 2 becomes 4 and 100 becomes 72.
FontSpec fontFromJson(const QJsonValue& v, const FontSpec& fallback)
{
    if (!v.isObject())
        return fallback;
    const QJsonObject o = v.toObject();
    FontSpec f = fallback;
    f.family = o.value(u"family").toString(fallback.family);
    f.pointSize = std::clamp(o.value(u"size").toDouble(fallback.pointSize), 4.0, 72.0);
    f.bold = o.value(u"bold").toBool(fallback.bold);
    return f;
}

double clampMargin(double mm)
{
    return std::clamp(mm, 0.0, 100.0);
}

} // namespace

QByteArray templateToJson(const PrintTemplate& tpl)
{
    // The margins are stored by position as left, top, right, bottom; templateFromJson reads them
    // in this order.
    QJsonObject page{{QStringLiteral("paper"), tpl.page.paper},
                     {QStringLiteral("landscape"), tpl.page.landscape},
                     {QStringLiteral("margins"),
                      QJsonArray{tpl.page.marginLeft, tpl.page.marginTop, tpl.page.marginRight, tpl.page.marginBottom}}};
    QJsonArray head;
    for (const HeadFieldSpec& h : tpl.headFields)
        head.append(QJsonObject{{QStringLiteral("field"), h.field},
                                {QStringLiteral("label"), h.label},
                                {QStringLiteral("area"), h.below ? QStringLiteral("below") : QStringLiteral("above")},
                                {QStringLiteral("row"), h.row},
                                {QStringLiteral("column"), h.column}});
    QJsonArray columns;
    for (const ColumnSpec& c : tpl.columns)
        columns.append(QJsonObject{{QStringLiteral("field"), c.field},
                                   {QStringLiteral("title"), c.title},
                                   {QStringLiteral("width"), c.width},
                                   {QStringLiteral("align"), alignName(c.align)},
                                   {QStringLiteral("format"), c.numberFormat},
                                   {QStringLiteral("total"), c.total}});
    // At the root, "format" is the mark that identifies a template file; inside a column the same
    // key holds the number format.
    QJsonObject root{{QStringLiteral("format"), kTemplateFormat.toString()},
                     {QStringLiteral("version"), kTemplateVersion},
                     {QStringLiteral("page"), page},
                     {QStringLiteral("title"), tpl.title},
                     {QStringLiteral("titleField"), tpl.titleField},
                     {QStringLiteral("fonts"),
                      QJsonObject{{QStringLiteral("title"), fontToJson(tpl.titleFont)},
                                  {QStringLiteral("head"), fontToJson(tpl.headFont)},
                                  {QStringLiteral("body"), fontToJson(tpl.bodyFont)}}},
                     {QStringLiteral("headColumns"), tpl.headColumns},
                     {QStringLiteral("head"), head},
                     {QStringLiteral("columns"), columns},
                     {QStringLiteral("totalRow"), tpl.totalRow},
                     {QStringLiteral("carryRows"), tpl.carryRows},
                     {QStringLiteral("pageNumbers"), tpl.pageNumbers},
                     {QStringLiteral("repeatColumns"), tpl.repeatColumns}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Returns nothing and a reason if the file is not a template of a known version. Once those checks
// are passed, no single bad value makes it fail.
std::optional<PrintTemplate> templateFromJson(const QByteArray& json, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<PrintTemplate> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // A syntax error gives a null document, while a top-level array parses well and is caught by
    // the second test.
    if (doc.isNull() || !doc.isObject())
        return fail(QStringLiteral("不是打印模板文件（%1）").arg(parseError.errorString()));
    const QJsonObject root = doc.object();
    if (root.value(u"format").toString() != kTemplateFormat)
        return fail(QStringLiteral("不是本系统的打印模板文件"));
    const int version = root.value(u"version").toInt(0);
    // A missing or non-numeric version reads as 0 and is refused. So is one above
    // kTemplateVersion, whose content this code cannot know.
    if (version < 1 || version > kTemplateVersion)
        return fail(QStringLiteral("打印模板的版本 %1 不能识别").arg(version));
    // Only the type is tested. An empty array passes here and is turned down later by
    // fitTemplateToBody if the body has fields.
    if (!root.value(u"columns").isArray())
        return fail(QStringLiteral("打印模板没有表体列"));

    // Starts from the struct's own defaults, which serve as fallbacks for paper, margins and fonts
    // below.
    PrintTemplate tpl;
    const QJsonObject page = root.value(u"page").toObject();
    tpl.page.paper = page.value(u"paper").toString(tpl.page.paper);
    tpl.page.landscape = page.value(u"landscape").toBool(false);
    const QJsonArray margins = page.value(u"margins").toArray();
    // All four margins or none: a list of another length leaves the defaults. An entry that is not
    // a number counts as 0.
    if (margins.size() == 4) {
        tpl.page.marginLeft = clampMargin(margins[0].toDouble());
        tpl.page.marginTop = clampMargin(margins[1].toDouble());
        tpl.page.marginRight = clampMargin(margins[2].toDouble());
        tpl.page.marginBottom = clampMargin(margins[3].toDouble());
    }
    tpl.title = root.value(u"title").toString();
    tpl.titleField = root.value(u"titleField").toString();
    const QJsonObject fonts = root.value(u"fonts").toObject();
    tpl.titleFont = fontFromJson(fonts.value(u"title"), tpl.titleFont);
    tpl.headFont = fontFromJson(fonts.value(u"head"), tpl.headFont);
    tpl.bodyFont = fontFromJson(fonts.value(u"body"), tpl.bodyFont);
    // Must be read before the head fields, whose column is clamped with it. The minimum of 1 keeps
    // that upper bound from going below 0, for which std::clamp is undefined.
    tpl.headColumns = std::clamp(root.value(u"headColumns").toInt(3), 1, 6);
    for (const QJsonValue& v : root.value(u"head").toArray()) {
        const QJsonObject o = v.toObject();
        HeadFieldSpec h;
        h.field = o.value(u"field").toString();
        if (h.field.isEmpty())
            continue;
        h.label = o.value(u"label").toString();
        h.below = o.value(u"area").toString() == u"below";
        h.row = std::clamp(o.value(u"row").toInt(), 0, 200);
        // With three head columns, a stored column 5 becomes 2, the last one.
        h.column = std::clamp(o.value(u"column").toInt(), 0, tpl.headColumns - 1);
        tpl.headFields.append(h);
    }
    for (const QJsonValue& v : root.value(u"columns").toArray()) {
        const QJsonObject o = v.toObject();
        ColumnSpec c;
        c.field = o.value(u"field").toString();
        if (c.field.isEmpty())
            continue;
        c.title = o.value(u"title").toString();
        // A missing width gives 25; a stored 0 becomes 2 and 1000 becomes 400.
        c.width = std::clamp(o.value(u"width").toDouble(25), 2.0, 400.0);
        c.align = alignOf(o.value(u"align").toString());
        c.numberFormat = o.value(u"format").toString();
        c.total = o.value(u"total").toBool(false);
        tpl.columns.append(c);
    }
    tpl.totalRow = root.value(u"totalRow").toBool(true);
    tpl.carryRows = root.value(u"carryRows").toBool(false);
    tpl.pageNumbers = root.value(u"pageNumbers").toBool(true);
    tpl.repeatColumns = std::clamp(root.value(u"repeatColumns").toInt(0), 0, 50);
    return tpl;
}

// ---- the default layout ---------------------------------------------------------------------

namespace {

// Every filled cell of the column a number (and at least one filled).
bool numericColumn(const DataPacket& body, int column)
{
    // Stays false for a column without filled cells, so an empty body gets left-aligned columns
    // without totals.
    bool seen = false;
    for (qsizetype r = 0; r < body.rowCount(); ++r) {
        const QString text = body.value(r, column).toString().trimmed();
        if (text.isEmpty())
            continue;
        // Thousands commas are taken out first, so "1,234.50" counts as a number. A single text
        // cell settles the whole column.
        if (!Decimal::parse(QString(text).remove(u',')))
            return false;
        seen = true;
    }
    return seen;
}

// A name of amounts or quantities. Prices, balances and rates are never summed.
bool summedName(const QString& name)
{
    static const QStringList kSummed = {QStringLiteral("金额"), QStringLiteral("数量"), QStringLiteral("借方"),
                                        QStringLiteral("贷方"), QStringLiteral("税额"), QStringLiteral("发生")};
    static const QStringList kNever = {QStringLiteral("价"), QStringLiteral("余额"), QStringLiteral("率")};
    auto any = [&](const QStringList& words) {
        return std::any_of(words.begin(), words.end(), [&](const QString& w) { return name.contains(w); });
    };
    // A word from kNever wins over one from kSummed: 借方余额 contains 借方 but also 余额, so it is not
    // summed.
    return any(kSummed) && !any(kNever);
}

} // namespace

PrintTemplate defaultTemplate(const QString& name, const DataPacket& head, const DataPacket& body)
{
    PrintTemplate tpl;
    tpl.title = name;
    int i = 0;
    for (const FieldInfo& f : head.fields()) {
        HeadFieldSpec h;
        h.field = f.name;
        // Fills the head row by row. With three head columns, the field with index 4 lands in row
        // 1, column 1, both counted from 0.
        h.row = i / tpl.headColumns;
        h.column = i % tpl.headColumns;
        tpl.headFields.append(h);
        ++i;
    }
    double width = 0;
    for (int c = 0; c < body.fieldCount(); ++c) {
        const FieldInfo& f = body.fields()[c];
        ColumnSpec col;
        col.field = f.name;
        // About 2 mm per byte of the wider of heading and field, within reason.
        const qsizetype bytes = std::max<qsizetype>(cp936::byteLength(f.name), f.size);
        // Ten bytes give 10 * 2.1 + 3 = 24 mm. Two bytes would give 7.2 and are raised to 12;
        // forty would give 87 and are cut to 60. A Chinese character counts as two bytes in code
        // page 936.
        col.width = std::clamp(double(bytes) * 2.1 + 3, 12.0, 60.0);
        const bool numeric = numericColumn(body, c);
        // The name alone is not enough: a column called 数量 that holds text gets no total.
        col.total = numeric && summedName(f.name);
        if (numeric)
            col.align = Align::Right;
        width += col.width;
        tpl.columns.append(col);
    }
    const double portraitWidth = 210 - tpl.page.marginLeft - tpl.page.marginRight;
    // Turns the page only when the table is more than 15 percent too wide. With side margins of 15
    // mm, 180 mm are printable, and a table of up to 207 mm stays upright.
    tpl.page.landscape = width > portraitWidth * 1.15;
    // A narrow table is widened to the printable width.
    const double printable = (tpl.page.landscape ? 297 : 210) - tpl.page.marginLeft - tpl.page.marginRight;
    // The width is 0 when the body has no fields, and the division below must not run then. A
    // table already wider than the page is not shrunk here.
    if (width > 0 && width < printable) {
        // The cap keeps a few small columns from being stretched across the page: 40 mm on 180 mm
        // would need 4.5 and gets 3, so 120 mm. Widths are then rounded down to tenths, so that
        // rounding cannot push the sum past the printable width.
        const double scale = std::min(printable / width, 3.0);
        for (ColumnSpec& c : tpl.columns)
            c.width = std::floor(c.width * scale * 10) / 10;
    }
    return tpl;
}

// ---- files ----------------------------------------------------------------------------------

QString plainTemplateName(const QString& name)
{
    // Both kinds of slash are cut on every platform, so "C:\forms\Sales.TPL" gives "Sales". The
    // folder goes first, then one template ending in any letter case.
    QString s = name;
    const qsizetype cut = std::max(s.lastIndexOf(u'/'), s.lastIndexOf(u'\\'));
    if (cut >= 0)
        s = s.mid(cut + 1);
    if (s.endsWith(kTemplateSuffix, Qt::CaseInsensitive))
        s.chop(kTemplateSuffix.size());
    QString out;
    for (QChar ch : std::as_const(s)) {
        // Control characters and those that Windows forbids in file names are dropped, not
        // replaced. "A:B" and "AB" therefore stand for the same template file.
        if (ch.category() == QChar::Other_Control || QStringView(u"<>:\"|?*").contains(ch))
            continue;
        out.append(ch);
    }
    // Leading dots go too, so a name such as ".." ends up empty and gets the placeholder instead
    // of pointing at a folder.
    while (!out.isEmpty() && (out.front() == u'.' || out.front().isSpace()))
        out.remove(0, 1);
    out = out.trimmed();
    // File names are limited in bytes; keep room for the ending.
    while (out.toUtf8().size() > 240)
        out.chop(1);
    // The result is never empty, so callers can build a file name or a title from it without a
    // test.
    return out.isEmpty() ? QStringLiteral("未命名") : out;
}

QString templateFilePath(const QString& folder, const QString& name)
{
    // The cleaned name has no separators, so the file lies directly in the folder, whatever path
    // the caller passed as a name.
    return folder + u'/' + plainTemplateName(name) + kTemplateSuffix.toString();
}

std::optional<PrintTemplate> loadTemplateFile(const QString& path, QString* error)
{
    // Cleared first because callers tell two cases apart by it: nothing returned with an empty
    // error means there is no such file, and with a text it means the file could not be used.
    if (error)
        error->clear();
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    // A template is small; anything far bigger is not one of ours.
    if (file.size() > 4 * 1024 * 1024) {
        if (error)
            *error = QStringLiteral("不是打印模板文件");
        return std::nullopt;
    }
    // The size limit above is tested before this point, so an oversized file is never read into
    // memory.
    return templateFromJson(file.readAll(), error);
}

bool saveTemplateFile(const QString& path, const PrintTemplate& tpl, QString* error)
{
    // The result is not tested, since a folder that could not be made shows up as a failed open
    // just below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed save
    // leaves the earlier template as it was.
    QSaveFile file(path);
    // The steps stop at the first failure, and commit is reached only after a successful write.
    if (!file.open(QIODevice::WriteOnly) || file.write(templateToJson(tpl)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace ledra::print
