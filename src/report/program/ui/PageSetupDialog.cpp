/*
 * Lets the user edit a report's page setup in two modal dialogs, one for paper, margins and
 * centring, the other for titles and scaling. Each constructor keeps a copy of the setup it is
 * given and fills its widgets from it. result() starts from that copy and overwrites just the
 * fields its own dialog shows, so what the other dialog edits passes through unchanged.
 * EditPageSetup and EditPrintOptions both go through editSetup, which leaves the book alone unless
 * the dialog ends with OK.
 */
#include "report/program/ui/PageSetupDialog.h"

#include "report/program/ui/ReportPrinter.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <array>
#include <cmath>

namespace ledra::report {
namespace {

// The paper kinds by their printer numbers, sizes in tenths of a millimetre.
struct Paper {
    // Kept as the combo box item's data and stored as paperNumber; result() finds the size by it,
    // so the numbers must stay unique.
    int number;
    const char* name;
    // Upright size; the orientation is stored apart and does not swap these two.
    int width, height;
};
// The combo box lists the kinds in this order. The captions round to whole millimetres while the
// sizes do not: Letter shows 216 but is stored as 2159, that is 215.9 mm.
constexpr std::array<Paper, 6> kPapers{{{9, "A4 (210 x 297 毫米)", 2100, 2970},
                                        {8, "A3 (297 x 420 毫米)", 2970, 4200},
                                        {11, "A5 (148 x 210 毫米)", 1480, 2100},
                                        {13, "B5 (182 x 257 毫米)", 1820, 2570},
                                        {1, "Letter (216 x 279 毫米)", 2159, 2794},
                                        {5, "Legal (216 x 356 毫米)", 2159, 3556}}};

// Shows a dialog of the book's page setup and stores its result on OK.
template <typename Dialog> bool editSetup(TlcCustomSheetBook& book, QWidget* parent)
{
    // Dialog can be any type built from a setup and a parent whose result() gives a setup back.
    Dialog dialog(book.pageSetup, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The new setup must be in the book before SavePageSetup, which gets no argument and so can
    // only work from what the book holds.
    book.pageSetup = dialog.result();
    book.SavePageSetup();
    return true;
}

// The OK and Cancel row of both dialogs.
QDialogButtonBox* okCancel(QDialog* dialog)
{
    // The box belongs to the dialog. Its signals end the dialog as Accepted or Rejected, which is
    // the value editSetup tests after exec().
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

TfmPageSetup::TfmPageSetup(const TlcSheetPageSetup& setup, QWidget* parent)
    : QDialog(parent)
    , m_setup(setup)
{
    setWindowTitle(QStringLiteral("页面设置"));
    auto* form = new QFormLayout;
    m_paper = new QComboBox(this);
    for (const Paper& p : kPapers)
        m_paper->addItem(QString::fromUtf8(p.name), p.number);
    // A paper of its own size stays as it is.
    if (m_paper->findData(setup.paperNumber) < 0)
        m_paper->addItem(QStringLiteral("自定义 (%1 x %2 毫米)").arg(setup.pageWidth / 10.0).arg(setup.pageHeight / 10.0),
                         setup.paperNumber);
    // The lookup finds an item in every case, because an unlisted paper number has just been added
    // with its own entry.
    m_paper->setCurrentIndex(m_paper->findData(setup.paperNumber));
    form->addRow(QStringLiteral("纸张大小："), m_paper);
    m_orientation = new QComboBox(this);
    m_orientation->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
    // Any stored value other than 1 is shown as upright, and result() then writes it back as 0.
    m_orientation->setCurrentIndex(setup.orientation == 1 ? 1 : 0);
    form->addRow(QStringLiteral("方向："), m_orientation);
    // The order here, in the labels below and in the fields array of result() must be the same,
    // since index i alone ties a spin box to its setting. marginBox(i) exposes the same order.
    const int values[6] = {setup.marginLeft,   setup.marginTop,      setup.marginRight,
                           setup.marginBottom, setup.headerDistance, setup.footerDistance};
    const char* labels[6] = {"左边距(毫米)：", "上边距(毫米)：", "右边距(毫米)：", "下边距(毫米)：", "页眉(毫米)：", "页脚(毫米)："};
    for (int i = 0; i < 6; ++i) {
        m_margins[i] = new QDoubleSpinBox(this);
        // One decimal of a millimetre is exactly the stored unit, so a value within the range
        // survives opening and closing: 253 shows as 25.3 and comes back as 253.
        m_margins[i]->setDecimals(1);
        // The range has to be set before the value, because setValue clamps to the range in force.
        // A stored 1200 would show as 100.0 mm.
        m_margins[i]->setRange(0, 100);
        m_margins[i]->setValue(values[i] / 10.0);
        form->addRow(QString::fromUtf8(labels[i]), m_margins[i]);
    }
    m_centerH = new QCheckBox(QStringLiteral("水平居中"), this);
    m_centerH->setChecked(setup.centerHorizontally);
    m_centerV = new QCheckBox(QStringLiteral("垂直居中"), this);
    m_centerV->setChecked(setup.centerVertically);
    form->addRow(m_centerH);
    form->addRow(m_centerV);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this));
}

TlcSheetPageSetup TfmPageSetup::result() const
{
    TlcSheetPageSetup s = m_setup;
    s.paperNumber = m_paper->currentData().toInt();
    // A paper of its own size matches no entry here, so it keeps the width and height copied from
    // m_setup.
    for (const Paper& p : kPapers)
        if (p.number == s.paperNumber) {
            s.pageWidth = p.width;
            s.pageHeight = p.height;
        }
    s.orientation = m_orientation->currentIndex();
    int* fields[6] = {&s.marginLeft, &s.marginTop, &s.marginRight, &s.marginBottom, &s.headerDistance, &s.footerDistance};
    // Rounds instead of cutting: a product a hair below 253 would otherwise be stored as 252.
    for (int i = 0; i < 6; ++i)
        *fields[i] = int(std::lround(m_margins[i]->value() * 10));
    s.centerHorizontally = m_centerH->isChecked();
    s.centerVertically = m_centerV->isChecked();
    return s;
}

TfmPrintDesigner::TfmPrintDesigner(const TlcSheetPageSetup& setup, QWidget* parent)
    : QDialog(parent)
    , m_setup(setup)
{
    setWindowTitle(QStringLiteral("打印设置"));
    auto* layout = new QVBoxLayout(this);
    const char* places[3] = {"左：", "中：", "右："};
    // Part 0 is the header and part 1 the footer, the same first index that m_titles, m_aligns,
    // titleBox() and result() use.
    for (int part = 0; part < 2; ++part) {
        auto* group = new QGroupBox(part == 0 ? QStringLiteral("页眉") : QStringLiteral("页脚"), this);
        auto* grid = new QGridLayout(group);
        // References to the setup's own arrays of three, which are needed just while the widgets
        // are filled.
        const QStringList(&titles)[3] = part == 0 ? setup.headerTitles : setup.footerTitles;
        const int(&aligns)[3] = part == 0 ? setup.headerAlign : setup.footerAlign;
        for (int i = 0; i < 3; ++i) {
            // Each title takes two grid columns, so the one at i = 2 sits in columns 4 and 5: the
            // text box spans both, and the alignment label and its combo box share them in the row
            // below.
            grid->addWidget(new QLabel(QString::fromUtf8(places[i]), group), 0, i * 2);
            auto* title = new QPlainTextEdit(titles[i].join(u'\n'), group);
            title->setTabChangesFocus(true);
            title->setFixedHeight(60);
            m_titles[part][i] = title;
            grid->addWidget(title, 1, i * 2, 1, 2);
            grid->addWidget(new QLabel(QStringLiteral("垂直对齐："), group), 2, i * 2);
            auto* align = new QComboBox(group);
            align->addItems({QStringLiteral("顶端"), QStringLiteral("居中"), QStringLiteral("底端")});
            // An index outside the list would leave nothing selected, and result() would then
            // store -1 as the alignment.
            align->setCurrentIndex(std::clamp(aligns[i], 0, 2));
            m_aligns[part][i] = align;
            grid->addWidget(align, 2, i * 2 + 1);
            // Remembers the box by cursor movement, not by a focus event, so insertField() writes
            // where the user last typed or clicked to another position.
            connect(title, &QPlainTextEdit::cursorPositionChanged, this, [this, title] { m_lastTitle = title; });
        }
        layout->addWidget(group);
    }
    // Until a cursor moves, fields go into the left header title; insertField() uses the pointer
    // without a null test.
    m_lastTitle = m_titles[0][0];
    auto* fields = new QHBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("插入："), this));
    const std::pair<const char*, const char16_t*> buttons[] = {{"页码", kTitlePageNumber},
                                                               {"总页数", kTitlePageCount},
                                                               {"日期", kTitleDate}};
    for (const auto& [caption, field] : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        // Keeps the insert buttons from becoming the button that Enter presses.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus); // the title box keeps its cursor
        // The field text is captured by value, as the click comes long after this loop has ended.
        connect(b, &QPushButton::clicked, this, [this, f = QString::fromUtf16(field)] { insertField(f); });
        fields->addWidget(b);
    }
    fields->addStretch();
    layout->addLayout(fields);
    m_reverse = new QCheckBox(QStringLiteral("偶数页左右标题互换"), this);
    m_reverse->setChecked(setup.reverseTitlesOnEvenPages);
    layout->addWidget(m_reverse);

    auto* scaling = new QGroupBox(QStringLiteral("缩放"), this);
    auto* grid = new QGridLayout(scaling);
    // Both radio buttons have the group box as parent, which makes them exclusive: checking one
    // clears the other.
    m_adjust = new QRadioButton(QStringLiteral("缩放比例："), scaling);
    m_scale = new QSpinBox(scaling);
    m_scale->setRange(10, 400);
    m_scale->setSuffix(QStringLiteral(" %"));
    // Zero or less counts as no scale and shows 100; other values are clamped, so 5 shows as 10.
    // The printing code reads scaleFactor by the same rule.
    m_scale->setValue(setup.scaleFactor > 0 ? std::clamp(setup.scaleFactor, 10, 400) : 100);
    m_fit = new QRadioButton(QStringLiteral("调整为："), scaling);
    m_wide = new QSpinBox(scaling);
    m_tall = new QSpinBox(scaling);
    for (QSpinBox* box : {m_wide, m_tall})
        box->setRange(1, 100);
    m_wide->setValue(std::max(1, setup.fitPagesWide));
    m_tall->setValue(std::max(1, setup.fitPagesTall));
    grid->addWidget(m_adjust, 0, 0);
    grid->addWidget(m_scale, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("正常尺寸"), scaling), 0, 2);
    grid->addWidget(m_fit, 1, 0);
    grid->addWidget(m_wide, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("页宽"), scaling), 1, 2);
    grid->addWidget(m_tall, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("页高"), scaling), 1, 4);
    (setup.scaleMode == 1 ? m_fit : m_adjust)->setChecked(true);
    // Only the spin boxes of the chosen scaling mode accept input.
    const auto follow = [this] {
        m_scale->setEnabled(m_adjust->isChecked());
        m_wide->setEnabled(m_fit->isChecked());
        m_tall->setEnabled(m_fit->isChecked());
    };
    // One connection is enough, since any change between the two exclusive buttons also toggles
    // this one.
    connect(m_adjust, &QRadioButton::toggled, this, follow);
    // The initial choice was made before the connection existed, so the enabled state has to be
    // set once by hand.
    follow();
    layout->addWidget(scaling);
    layout->addWidget(okCancel(this));
}

void TfmPrintDesigner::insertField(const QString& field)
{
    // Selected text in the box is replaced by the field, as with typing.
    m_lastTitle->insertPlainText(field);
    m_lastTitle->setFocus();
}

TlcSheetPageSetup TfmPrintDesigner::result() const
{
    TlcSheetPageSetup s = m_setup;
    for (int i = 0; i < 3; ++i) {
        for (int part = 0; part < 2; ++part) {
            // Splitting an empty text would give a list with one empty line, hence the separate
            // case below. "A", a line break and "B" become the two entries A and B.
            const QString text = m_titles[part][i]->toPlainText();
            // The file keeps a title's lines joined by "~"; an empty title has none.
            (part == 0 ? s.headerTitles : s.footerTitles)[i] = text.isEmpty() ? QStringList() : text.split(u'\n');
            (part == 0 ? s.headerAlign : s.footerAlign)[i] = m_aligns[part][i]->currentIndex();
        }
    }
    s.reverseTitlesOnEvenPages = m_reverse->isChecked();
    s.scaleMode = m_fit->isChecked() ? 1 : 0;
    // The values of the disabled mode are stored too, so changing the mode later brings back its
    // last numbers.
    s.scaleFactor = m_scale->value();
    s.fitPagesWide = m_wide->value();
    s.fitPagesTall = m_tall->value();
    return s;
}

bool EditPageSetup(TlcCustomSheetBook& book, QWidget* parent)
{
    return editSetup<TfmPageSetup>(book, parent);
}

bool EditPrintOptions(TlcCustomSheetBook& book, QWidget* parent)
{
    return editSetup<TfmPrintDesigner>(book, parent);
}

} // namespace ledra::report
