/*
 * Compares column definitions with the last parsed copy, marks blank rows and resolves numbered
 * interface texts for the grids derived from it. A derived grid supplies the view through
 * viewRowCount, viewColumnCount and viewText, and hands its default texts to setDefaultUiTexts;
 * LoadUiTexts then lays the form's hook over them. Blank marks hold only until the cells change,
 * so MarkBlankRows must run again after that.
 */
#include "controls/grid/model/YtxGridCore.h"

#include "common/routines/TrimText.h"

namespace ledra::controls {

YtxGridCore::YtxGridCore(QObject* parent)
    : QObject(parent)
    , m_columns([this](TGridColumn& c, int code) { ColumnChanged(c, code); })
{
}

YtxGridCore::~YtxGridCore() = default;

bool YtxGridCore::FieldListChanged() const
{
    if (m_fieldListAll.size() != m_lastFieldList.size())
        return true;
    for (qsizetype i = 0; i < m_fieldListAll.size(); ++i)
        if (m_fieldListAll[i].compare(m_lastFieldList[i], Qt::CaseInsensitive) != 0)
            return true;
    return false;
}

void YtxGridCore::ColumnChanged(TGridColumn&, int) {}

bool YtxGridCore::RowIsBlank(int viewRow) const
{
    const int columns = viewColumnCount();
    // A view with no column beyond 0 skips the loop and counts as blank.
    for (int c = 1; c < columns; ++c)
        if (!isTrimmedEmpty(viewText(viewRow, c)))
            return false;
    return true;
}

void YtxGridCore::MarkBlankRows()
{
    const int rows = viewRowCount();
    for (int r = 0; r < rows; ++r)
        m_rows.Row(r)->Blank = RowIsBlank(r);
}

void YtxGridCore::setDefaultUiTexts(std::vector<DefaultUiText> defaults)
{
    m_defaultUiTexts = std::move(defaults);
    // One entry more than the count lets a text's number index directly; numbers must lie within
    // 0..1050.
    m_uiTexts.assign(std::size_t(kUiTextCount) + 1, QString());
    for (const DefaultUiText& t : m_defaultUiTexts)
        m_uiTexts[std::size_t(t.number)] = QString::fromUtf16(t.text);
}

void YtxGridCore::LoadUiTexts()
{
    // Starting from the defaults again drops texts an earlier hook call gave.
    setDefaultUiTexts(std::move(m_defaultUiTexts));
    if (!OnFieldDisNameForLanguage)
        return;
    for (int n = 1; n <= kUiTextCount; ++n) {
        QString text;
        OnFieldDisNameForLanguage(n, text);
        if (!text.isEmpty())
            m_uiTexts[std::size_t(n)] = text;
    }
}

QString YtxGridCore::UiText(int n) const
{
    return n >= 1 && n < int(m_uiTexts.size()) ? m_uiTexts[std::size_t(n)] : QString();
}

QString YtxGridCore::LanguageName(int kind) const
{
    QString text;
    if (OnFieldDisNameForLanguage)
        OnFieldDisNameForLanguage(kind, text);
    return text;
}

} // namespace ledra::controls
