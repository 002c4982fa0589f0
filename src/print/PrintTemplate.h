#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// A print template: the page set-up, the title, the head fields placed
// above and below the body, the body columns with their widths, alignment,
// number formats and totals, page numbers and the brought-forward /
// carried-forward rows. Stored as "<name>.tpl", a versioned JSON document
// (docs/print.md describes it).
namespace ledra {
class DataPacket;
}

namespace ledra::print {

inline constexpr int kTemplateVersion = 1;
inline constexpr QStringView kTemplateFormat = u"ledra-print-template";
inline constexpr QStringView kTemplateSuffix = u".tpl";
// The CJK font the set-up installs; templates name it unless edited.
inline constexpr QStringView kDefaultFontFamily = u"WenQuanYi Micro Hei";

enum class Align { Left, Center, Right };

struct FontSpec {
    QString family = kDefaultFontFamily.toString();
    double pointSize = 10;
    bool bold = false;
    bool operator==(const FontSpec&) const = default;
};

struct PageSetup {
    QString paper = QStringLiteral("A4"); // A3, A4, A5, B5, Letter, Legal
    bool landscape = false;
    double marginLeft = 15, marginTop = 12, marginRight = 15, marginBottom = 12; // millimetres
    bool operator==(const PageSetup&) const = default;
};

// A head field: the value of the head packet's field, shown as
// "label：value" in a cell of the head's grid above (or below) the body.
struct HeadFieldSpec {
    QString field;
    QString label; // empty: the field's name
    bool below = false;
    int row = 0;
    int column = 0;
    bool operator==(const HeadFieldSpec&) const = default;
};

struct ColumnSpec {
    QString field;     // the body packet's field
    QString title;     // empty: the field's name
    double width = 25; // millimetres
    Align align = Align::Left;
    QString numberFormat; // empty: the text as it stands; else a pattern such as "#,##0.00"
    bool total = false;   // summed in the totals and the carry rows
    bool operator==(const ColumnSpec&) const = default;
};

struct PrintTemplate {
    int version = kTemplateVersion;
    PageSetup page;
    QString title;      // empty: the template's name
    QString titleField; // a head field whose value is the title when present ("" none)
    FontSpec titleFont{kDefaultFontFamily.toString(), 16, true};
    FontSpec headFont{kDefaultFontFamily.toString(), 10, false};
    FontSpec bodyFont{kDefaultFontFamily.toString(), 10, false};
    int headColumns = 3;
    QList<HeadFieldSpec> headFields;
    QList<ColumnSpec> columns;
    bool totalRow = true;    // a closing "合计" row when a column has a total
    bool carryRows = false;  // "承前页" at the top of pages 2.., "过次页" at the foot of all but the last
    bool pageNumbers = true; // "第 n 页 共 m 页" at the foot of every page
    // 0: columns wider than the page are narrowed to fit it. n > 0: they
    // are printed in bands of whole columns, each band a page of its own
    // beside the others of the same rows, the first n columns (the keys of
    // a row) on every band.
    int repeatColumns = 0;
    bool operator==(const PrintTemplate&) const = default;

    bool hasTotals() const;
};

// The template as its JSON document.
QByteArray templateToJson(const PrintTemplate& tpl);
// The template of a document; nullopt with the reason when the document is
// not a template of ours (damaged, foreign, a later version).
std::optional<PrintTemplate> templateFromJson(const QByteArray& json, QString* error = nullptr);

// The layout a window gets without a template: every head field in a grid
// of three, every body field as a column, widths from the field sizes
// (landscape when portrait is too narrow), numbers right-aligned and summed
// where the column holds amounts or quantities.
PrintTemplate defaultTemplate(const QString& name, const DataPacket& head, const DataPacket& body);

// The name a window gives reduced to a plain file name: any folder part
// (either separator) and a ".tpl" ending dropped, control characters and
// characters no file name should hold removed, leading dots and blanks
// dropped; "未命名" when nothing is left. Never leaves the template folder.
QString plainTemplateName(const QString& name);
// folder + "/" + plainTemplateName(name) + ".tpl".
QString templateFilePath(const QString& folder, const QString& name);

// Reads the template file; nullopt with the reason when it is missing
// (error empty) or not a template (error set).
std::optional<PrintTemplate> loadTemplateFile(const QString& path, QString* error);
// Writes the template file (creating the folder); false with the reason.
bool saveTemplateFile(const QString& path, const PrintTemplate& tpl, QString* error);

} // namespace ledra::print
