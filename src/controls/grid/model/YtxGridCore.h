#pragma once

#include "controls/grid/model/GridColumns.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <functional>
#include <vector>

// The windowless common base of the list grid and the editable grid: the
// column definitions a form fills, the column collection, the row
// information and which kinds the total row sums.
namespace ledra::controls {

class YtxGridCore : public QObject {
    Q_OBJECT
public:
    explicit YtxGridCore(QObject* parent = nullptr);
    ~YtxGridCore() override;

    // One column definition per line; the form fills it and asks the grid to
    // apply it.
    QStringList& FieldListAll() { return m_fieldListAll; }
    const QStringList& FieldListAll() const { return m_fieldListAll; }
    // The copy of FieldListAll that was last parsed.
    const QStringList& LastFieldList() const { return m_lastFieldList; }
    // Same count and every line equal ignoring letter case: unchanged.
    bool FieldListChanged() const;

    TGridColumns& Columns() { return m_columns; }
    const TGridColumns& Columns() const { return m_columns; }
    TGridRows& Rows() { return m_rows; }

    // Which kinds the total row sums: 0 quantities and amounts, 1 amounts,
    // 2 the TOTALCOL columns, anything else nothing.
    int TotalMode() const { return m_totalMode; }
    void SetTotalMode(int mode) { m_totalMode = mode; }

    // The colour of the heading cells (0x00BBGGRR or a system colour).
    TColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(TColor color) { m_fixedColor = color; }

    // Marks each view row blank when every cell from column 1 on is empty
    // after trimming (column 0 is ignored).
    void MarkBlankRows();
    bool RowIsBlank(int viewRow) const;

    // ---- interface texts -----------------------------------------------------
    // The grid's texts 1 to 1050 (captions of its dialogs, messages): the
    // grid's defaults, replaced by every non-empty text the form's hook
    // OnFieldDisNameForLanguage gives; the same hook names a kind in the
    // user's language (LanguageName).
    static constexpr int kUiTextCount = 1050;
    std::function<void(int n, QString& value)> OnFieldDisNameForLanguage;
    QString UiText(int n) const;
    void LoadUiTexts();
    QString LanguageName(int kind) const;

    struct DefaultUiText {
        int number;
        const char16_t* text;
    };

protected:
    // The derived grid's default texts, applied now and at every LoadUiTexts.
    void setDefaultUiTexts(std::vector<DefaultUiText> defaults);

    // A column reports a change; code 6: its total text changed.
    virtual void ColumnChanged(TGridColumn& column, int code);
    void rememberParsedList() { m_lastFieldList = m_fieldListAll; }

    // The view as the derived grid holds it.
    virtual int viewRowCount() const = 0;
    virtual int viewColumnCount() const = 0;
    virtual QString viewText(int viewRow, int viewColumn) const = 0;

private:
    QStringList m_fieldListAll;
    QStringList m_lastFieldList;
    TGridColumns m_columns;
    TGridRows m_rows;
    int m_totalMode = 1;
    TColor m_fixedColor = clBtnFace;
    std::vector<DefaultUiText> m_defaultUiTexts;
    std::vector<QString> m_uiTexts;
};

} // namespace ledra::controls
