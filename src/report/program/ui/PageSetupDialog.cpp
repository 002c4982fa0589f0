#include "report/program/ui/PageSetupDialog.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QVBoxLayout>

#include <array>
#include <cmath>

namespace ledra::report {
namespace {

// The paper kinds by their printer numbers, sizes in tenths of a millimetre.
struct Paper {
    int number;
    const char* name;
    int width, height;
};
constexpr std::array<Paper, 6> kPapers{{{9, "A4 (210 x 297 毫米)", 2100, 2970},
                                        {8, "A3 (297 x 420 毫米)", 2970, 4200},
                                        {11, "A5 (148 x 210 毫米)", 1480, 2100},
                                        {13, "B5 (182 x 257 毫米)", 1820, 2570},
                                        {1, "Letter (216 x 279 毫米)", 2159, 2794},
                                        {5, "Legal (216 x 356 毫米)", 2159, 3556}}};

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
    m_paper->setCurrentIndex(m_paper->findData(setup.paperNumber));
    form->addRow(QStringLiteral("纸张大小："), m_paper);
    m_orientation = new QComboBox(this);
    m_orientation->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
    m_orientation->setCurrentIndex(setup.orientation == 1 ? 1 : 0);
    form->addRow(QStringLiteral("方向："), m_orientation);
    const int values[6] = {setup.marginLeft,   setup.marginTop,      setup.marginRight,
                           setup.marginBottom, setup.headerDistance, setup.footerDistance};
    const char* labels[6] = {"左边距(毫米)：", "上边距(毫米)：", "右边距(毫米)：", "下边距(毫米)：", "页眉(毫米)：", "页脚(毫米)："};
    for (int i = 0; i < 6; ++i) {
        m_margins[i] = new QDoubleSpinBox(this);
        m_margins[i]->setDecimals(1);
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
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

TlcSheetPageSetup TfmPageSetup::result() const
{
    TlcSheetPageSetup s = m_setup;
    s.paperNumber = m_paper->currentData().toInt();
    for (const Paper& p : kPapers)
        if (p.number == s.paperNumber) {
            s.pageWidth = p.width;
            s.pageHeight = p.height;
        }
    s.orientation = m_orientation->currentIndex();
    int* fields[6] = {&s.marginLeft, &s.marginTop, &s.marginRight, &s.marginBottom, &s.headerDistance, &s.footerDistance};
    for (int i = 0; i < 6; ++i)
        *fields[i] = int(std::lround(m_margins[i]->value() * 10));
    s.centerHorizontally = m_centerH->isChecked();
    s.centerVertically = m_centerV->isChecked();
    return s;
}

bool EditPageSetup(TlcCustomSheetBook& book, QWidget* parent)
{
    TfmPageSetup dialog(book.pageSetup, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    book.pageSetup = dialog.result();
    book.SavePageSetup();
    return true;
}

} // namespace ledra::report
