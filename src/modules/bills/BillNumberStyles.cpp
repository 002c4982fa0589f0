/*
 * Converts bill number formats between a fixed array of parts and one string with the parts
 * separated by carriage returns. Five preset styles are defined in styleParts, which numberStyle
 * uses to fill an array and recogniseNumberStyle to find the style of a given one. The sample
 * joins the parts and hands them to ComposeBillNumber.
 */
#include "modules/bills/BillNumberStyles.h"

#include "common/bills/BillNumberFormat.h"

namespace ledra::bills {
namespace {

QString quoted(const char* word)
{
    return u'"' + QString::fromUtf8(word) + u'"';
}

// The filled parts of each style, from part 1 on.
QStringList styleParts(int style)
{
    // The quotes belong to the part itself. Recognition compares whole strings, so a part without
    // them matches no style.
    const QString prefix = quoted("单据前缀");
    const QString dash = QStringLiteral("-");
    const QString counter = QStringLiteral("[00000]");
    switch (style) {
    case 1:
        return {prefix, dash, QStringLiteral("yyyy"), dash, QStringLiteral("mm"), dash, QStringLiteral("dd"), dash, counter};
    case 2:
        return {prefix, dash, QStringLiteral("yyyy"), dash, counter};
    case 3:
        return {prefix, dash, QStringLiteral("mm"), dash, QStringLiteral("dd"), dash, counter};
    case 4:
        return {prefix, dash, QStringLiteral("yyyy"), QStringLiteral("mm"), QStringLiteral("dd"), dash, counter};
    case 5:
        // Ten parts cannot hold the machine, the prefix and the date each
        // with its dash: the last part carries the counter's dash, so that
        // the style gives the example beside it.
        return {quoted("机器名"),     dash,          prefix, dash, QStringLiteral("yyyy"), dash, QStringLiteral("mm"), dash,
                QStringLiteral("dd"), dash + counter};
    default:
        return {};
    }
}

} // namespace

QStringList numberPartChoices(bool evenPart)
{
    // Even parts offer separators and quoted date words, the others the format tokens, counters
    // and name words.
    if (evenPart)
        return {quoted("年"),   quoted("月"),        quoted("日"),        quoted("上午"),
                quoted("下午"), QStringLiteral("-"), QStringLiteral("/"), QStringLiteral(":")};
    QStringList out;
    for (const char* token :
         {"c", "d",  "dd", "ddd", "dddd", "ddddd", "dddddd", "m",  "mm",    "mmm", "mmmm", "yy",   "yyyy",  "h",      "hh",
          "n", "nn", "s",  "ss",  "z",    "zzz",   "t",      "tt", "am/pm", "a/p", "ampm", "[00]", "[000]", "[0000]", "[00000]"})
        out.append(QString::fromLatin1(token));
    for (const char* word : {"机器名", "单据前缀", "操作员"})
        out.append(quoted(word));
    return out;
}

NumberParts numberStyle(int style)
{
    // Parts beyond the style's own stay empty, and an unknown style leaves them all empty.
    NumberParts parts;
    const QStringList filled = styleParts(style);
    for (int i = 0; i < filled.size(); ++i)
        parts[std::size_t(i)] = filled.at(i);
    return parts;
}

QString numberStyleExample(int style)
{
    static const char* const kExamples[] = {"XS-2004-01-01-00001", "XS-2004-00001", "XS-01-01-00001", "XS-20040101-00001",
                                            "PC1-XS-2004-01-01-00001"};
    // The examples are fixed texts, not composed from the parts, so a change in styleParts needs
    // the same change here. Style 2 reads index 1, "XS-2004-00001".
    return style >= 1 && style <= 5 ? QString::fromLatin1(kExamples[style - 1]) : QString();
}

QString joinNumberParts(const NumberParts& parts)
{
    // Empty parts are joined as well, which keeps every part at its position when the string is
    // split again.
    return QStringList(parts.begin(), parts.end()).join(u'\r');
}

NumberParts splitNumberFormat(const QString& format, NumberParts parts)
{
    // The parts passed in serve as defaults: a format with three lines replaces the first three
    // and leaves the rest. Surplus lines are dropped. An empty format still splits into one empty
    // line, so it clears part 1.
    const QStringList lines = format.split(u'\r');
    for (int i = 0; i < kNumberParts && i < lines.size(); ++i)
        parts[std::size_t(i)] = lines.at(i);
    return parts;
}

int recogniseNumberStyle(const NumberParts& parts)
{
    // Only the parts a style fills are compared. That still tells the presets apart, as none is
    // the beginning of another: styles 1 and 2 agree up to part 4, then have "mm" against
    // "[00000]".
    for (int style = 1; style <= 5; ++style) {
        const QStringList filled = styleParts(style);
        bool same = true;
        for (int i = 0; i < filled.size() && same; ++i)
            same = parts[std::size_t(i)] == filled.at(i);
        if (same)
            return style;
    }
    return 0;
}

QString numberSample(const NumberParts& parts, const QString& prefix, const QString& machine, const QString& operatorName,
                     const QDateTime& moment)
{
    // Joining first gives ComposeBillNumber the same form as a stored format, so parts can be
    // previewed before they are saved.
    return ComposeBillNumber(joinNumberParts(parts), prefix, machine, operatorName, 0, moment);
}

} // namespace ledra::bills
