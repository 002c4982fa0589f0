/*
 * Builds a tabbed settings dialog and carries values between its controls and the SystemConfig
 * member, which supplies them and takes the edits. The constructor fills the company page and the
 * last page at once, while an option grid stays empty until fillOptions runs for it, normally when
 * its tab is selected. A double click on an option goes to the logic immediately; the other two
 * pages are handed over by their own save buttons. Closing the dialog hands over nothing, so edits
 * that were not saved are dropped. The tab order matters: the option pages are numbered 1 to 3,
 * the same as their tab indexes.
 */
#include "modules/admin/TfrmSysConfig.h"
#include "modules/admin/AdminWidgets.h"

#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::admin {
namespace {

// The company fields: SubName and caption; the two hidden ones last.
const QList<std::pair<const char*, const char16_t*>> kCompanyFields{{"companyfullname", u"公司全名"},
                                                                    {"companyname", u"公司简称"},
                                                                    {"LegalMan", u"法人代表"},
                                                                    {"address", u"公司地址"},
                                                                    {"taxno", u"税号"},
                                                                    {"bankandtaxno", u"开户银行"},
                                                                    {"tel", u"电话号码"},
                                                                    {"FaxNo", u"传真号码"},
                                                                    {"menstock", u"门店对应仓库"},
                                                                    {"AdjustTaxTotal", u"税额调整幅度"}};

// A number field that keeps the absolute value of the number it holds.
void keepAbsolute(QLineEdit* edit)
{
    // The edit is also the context object, so the connection ends with it. Setting the text from
    // code does not emit editingFinished, so the handler cannot call itself.
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
        bool ok = false;
        // Text that is no number leaves ok false and stays as typed, and so does an empty field.
        // "-17" is rewritten as "17".
        const double v = edit->text().trimmed().toDouble(&ok);
        if (ok && v < 0)
            edit->setText(QString::number(-v));
    });
}

constexpr int kFirstLengthColumn = 5; // level 2; the columns before it are shown, not typed
// Column 0 holds the caption, 1 to 4 fixed figures and 5 to 12 the eight typed lengths, which
// makes 13.
constexpr int kLengthColumns = 13;

// A text-library entry, or the window's own text where the library has none.
QString libText(client::TdmClient& dm, int entry, const QString& fallback)
{
    // An empty entry counts as absent, so a caption is blank only if the fallback is blank too.
    const QString text = dm.GetLibString(entry);
    return text.isEmpty() ? fallback : text;
}

} // namespace

// The logic is built in the initializer list because the body reads its title, company values and
// accounting settings straight away.
TfrmSysConfig::TfrmSysConfig(client::TdmClient& dm, int mode, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_logic(dm, mode)
{
    setObjectName(QStringLiteral("frmSysConfig"));
    setWindowTitle(m_logic.title());
    SetTitle(m_logic.title());
    auto* layout = new QVBoxLayout(pnlEntry);
    m_pages = new QTabWidget(pnlEntry);
    m_pages->setObjectName(QStringLiteral("pcgBook"));
    layout->addWidget(m_pages);

    auto* company = new QWidget(m_pages);
    auto* form = new QFormLayout(company);
    // The field name serves three purposes: it asks the logic for the value, names the widget and
    // is the key in m_company under which saveCompany sends the text back. Changing one spelling
    // breaks that round trip.
    for (const auto& [name, caption] : kCompanyFields) {
        auto* edit = new QLineEdit(m_logic.company(QString::fromLatin1(name)), company);
        edit->setObjectName(QString::fromLatin1(name));
        form->addRow(QString::fromUtf16(caption), edit);
        m_company.insert(QString::fromLatin1(name), edit);
        // The two hidden fields still get an edit and a place in m_company, so saveCompany sends
        // their values along with the visible ones.
        const bool hidden = QLatin1StringView(name) == u"menstock" || QLatin1StringView(name) == u"AdjustTaxTotal";
        edit->setVisible(!hidden);
        // The form layout creates the label in addRow, so it can only be looked up and hidden
        // after the row exists.
        if (hidden)
            form->labelForField(edit)->setVisible(false);
    }
    auto* saveCompanyButton = new QPushButton(QStringLiteral("保存信息"), company);
    form->addRow(saveCompanyButton);
    connect(saveCompanyButton, &QPushButton::clicked, this, &TfrmSysConfig::saveCompany);
    m_pages->addTab(company, QStringLiteral("公司信息"));

    // The company page already took tab 0, so these three land on tabs 1 to 3. Both the object
    // name and the page number come from the size of m_grids before the append: the first grid
    // sees 0 and becomes page 1.
    for (const char16_t* caption : {u"进销存配置", u"录单配置", u"财务配置"}) {
        auto* grid = new QTableWidget(0, 3, m_pages);
        grid->setObjectName(QStringLiteral("Config_GenGrid%1").arg(m_grids.size() + 1));
        const QString nameHeader = dm.GetLibString(3198).isEmpty() ? QStringLiteral("选项") : dm.GetLibString(3198);
        grid->setHorizontalHeaderLabels({QStringLiteral("行号"), nameHeader, QStringLiteral("同意")});
        grid->verticalHeader()->hide();
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setColumnWidth(1, 270);
        const int page = int(m_grids.size()) + 1;
        // The page number is captured by value, since the loop variable is gone when the click
        // arrives. The logic is given the option's own number stored in the name cell, not the row
        // index, and the page is then filled again so that it shows what the logic now holds.
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this, grid, page](int row, int) {
            const QTableWidgetItem* item = grid->item(row, 1);
            if (!item)
                return; // an empty row
            m_logic.toggle(page, item->data(Qt::UserRole).toInt());
            fillOptions(page);
        });
        m_grids.append(grid);
        m_pages->addTab(grid, QString::fromUtf16(caption));
    }

    auto* other = new QWidget(m_pages);
    auto* otherForm = new QFormLayout(other);
    const AccountingSettings& accounting = m_logic.accounting();
    m_lengths = new QTableWidget(2, kLengthColumns, other);
    m_lengths->setObjectName(QStringLiteral("grdAtypeLen"));
    m_lengths->horizontalHeader()->hide();
    m_lengths->verticalHeader()->hide();
    m_lengths->setColumnWidth(0, 80);
    for (int col = 1; col < kLengthColumns; ++col)
        m_lengths->setColumnWidth(col, 30);
    m_lengths->setRowHeight(0, 80);
    QString heading = libText(dm, 1353, QStringLiteral("科目级次"));
    m_lengths->setItem(0, 0, new QTableWidgetItem(heading));
    for (int col = 1; col < kLengthColumns; ++col) {
        // Columns 1 to 12 take entries 3247 to 3258. A "%s" in the text becomes a line break,
        // which is why row 0 is made 80 high.
        heading = dm.GetLibString(3246 + col);
        m_lengths->setItem(0, col, new QTableWidgetItem(heading.replace(QStringLiteral("%s"), QStringLiteral("\n"))));
    }
    // There must be exactly kFirstLengthColumn cells here, one for the caption and four figures,
    // because the loop below indexes the list without a check.
    const QStringList fixedCells{QStringLiteral("科目编码长度"), QStringLiteral("9"), QStringLiteral("25"), QStringLiteral("5"),
                                 QStringLiteral("4")};
    for (int col = 0; col < kFirstLengthColumn; ++col)
        m_lengths->setItem(1, col, new QTableWidgetItem(fixedCells.at(col)));
    // Column 5 shows lengths[0] and column 12 shows lengths[7]. A list that is too short leaves
    // the remaining cells empty, as value() returns an empty string past the end.
    for (int col = kFirstLengthColumn; col < kLengthColumns; ++col)
        m_lengths->setItem(1, col, new QTableWidgetItem(accounting.lengths.value(col - kFirstLengthColumn)));
    // Every cell has an item by now, which this loop relies on. New items are editable by default,
    // so the flag has to be taken away from the headings and fixed figures, and from the lengths
    // as well when the accounting settings are not editable.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < kLengthColumns; ++col) {
            QTableWidgetItem* item = m_lengths->item(row, col);
            const bool typed = row == 1 && col >= kFirstLengthColumn && accounting.editable;
            item->setFlags(typed ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
        }
    otherForm->addRow(m_lengths);
    m_voucherGroups = new QComboBox(other);
    m_voucherGroups->setObjectName(QStringLiteral("grgTypeList"));
    m_voucherGroups->addItems({QStringLiteral("记"), QStringLiteral("收、付、转"), QStringLiteral("现收、现付、银收、银付、转")});
    // The logic works with list positions: entry 0 is the first scheme and entry 2 the last. The
    // order of the items is therefore part of the stored meaning and must not be changed here
    // alone.
    m_voucherGroups->setCurrentIndex(accounting.voucherGroupEntry);
    m_voucherGroups->setEnabled(accounting.editable);
    otherForm->addRow(libText(dm, 3242, QStringLiteral("凭证类型")), m_voucherGroups);
    m_costMethod = new QComboBox(other);
    m_costMethod->setObjectName(QStringLiteral("lcbCostMode"));
    // As with the voucher list, the position is what saveBillOptions hands back, so these two must
    // keep their order.
    m_costMethod->addItems({libText(dm, 3277, QStringLiteral("移动加权平均法")), QStringLiteral("个别计价法")});
    m_costMethod->setCurrentIndex(accounting.costEntry);
    m_costMethod->setEnabled(accounting.editable);
    otherForm->addRow(QStringLiteral("发出存货的计价方法"), m_costMethod);
    m_billRows = new QLineEdit(m_logic.billValue(QStringLiteral("billrow")), other);
    m_billRows->setObjectName(QStringLiteral("edtBillRow"));
    // Four characters cap the row count at 9999; the line edit itself does not insist on digits.
    m_billRows->setMaxLength(4);
    m_vatRate = new QLineEdit(m_logic.billValue(QStringLiteral("allrate")), other);
    m_vatRate->setObjectName(QStringLiteral("edtAllRate"));
    m_priceDifference = new QLineEdit(m_logic.billValue(QStringLiteral("BuyPriceDiffer")), other);
    m_priceDifference->setObjectName(QStringLiteral("edtBuyPriceDiffer"));
    keepAbsolute(m_vatRate);
    keepAbsolute(m_priceDifference);
    otherForm->addRow(QStringLiteral("单据最大行数"), m_billRows);
    otherForm->addRow(QStringLiteral("默认增值税税率(%)"), m_vatRate);
    otherForm->addRow(QStringLiteral("进货差价报警比例(%)"), m_priceDifference);
    // The main window's style, kept hidden as the window always had it.
    m_faceType = new QComboBox(other);
    m_faceType->setObjectName(QStringLiteral("lbFaceType"));
    m_faceType->addItems({QStringLiteral("菜单"), QStringLiteral("导航图")});
    // Nobody can change this selection in the dialog, yet both save routines pass its index on, so
    // it has to start from the logic's value.
    m_faceType->setCurrentIndex(m_logic.faceTypeEntry());
    m_faceType->setVisible(false);
    auto* saveOther = new QPushButton(QStringLiteral("保存单据"), other);
    otherForm->addRow(saveOther);
    connect(saveOther, &QPushButton::clicked, this, &TfrmSysConfig::saveBillOptions);
    m_pages->addTab(other, QStringLiteral("其他"));

    // Each visit to an option tab reads its rows afresh. Tabs 0 and 4 were filled in the
    // constructor and are left alone, so text typed there survives a change of tab.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page >= 1 && page <= 3)
            fillOptions(page);
    });
    auto* buttons = new QHBoxLayout(pnlBottom);
    buttons->addStretch();
    addHelpButton(pnlBottom, buttons, QStringLiteral("文件/账套选项"));
    auto* close = new QPushButton(QStringLiteral("关闭"), pnlBottom);
    close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    close->setFocus();
    // This runs inside the constructor, so the message comes up before ShowSysConfig puts the
    // dialog on the screen.
    if (accounting.costUnset)
        forms::ShowMsg(dm.GetServerMessage(8026), {}, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

QLineEdit* TfrmSysConfig::companyEdit(const QString& name) const
{
    // An unknown name gives a null pointer. The lookup is case sensitive: "LegalMan" is found,
    // "legalman" is not.
    return m_company.value(name);
}

void TfrmSysConfig::fillOptions(int page)
{
    // Pages count from 1 and the list from 0. The index is not checked, so callers must pass 1 to
    // 3.
    QTableWidget* grid = m_grids.at(page - 1);
    const QList<OptionRow> rows = m_logic.optionsOfPage(page);
    // Clearing deletes the old items, so a pointer to a cell taken before this call must not be
    // used after it.
    grid->clearContents();
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        grid->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        auto* name = new QTableWidgetItem(rows.at(r).name);
        // The option number travels with the name cell; the double-click handler reads it back
        // from column 1 under the same role.
        name->setData(Qt::UserRole, rows.at(r).number);
        grid->setItem(r, 1, name);
        grid->setItem(r, 2, new QTableWidgetItem(rows.at(r).on ? QStringLiteral("T") : QStringLiteral("F")));
    }
}

void TfrmSysConfig::saveCompany()
{
    QHash<QString, QString> fields;
    for (auto it = m_company.cbegin(); it != m_company.cend(); ++it)
        fields.insert(it.key(), it.value()->text());
    // The style is stored only after the company data was accepted, so a refused save leaves it as
    // it was.
    if (m_logic.saveCompany(fields))
        m_logic.storeFaceType(m_faceType->currentIndex());
    // This field is read back after the attempt, whether it succeeded or not, so the edit shows
    // the value the logic holds instead of the text that was sent.
    m_company.value(QStringLiteral("AdjustTaxTotal"))->setText(m_logic.company(QStringLiteral("AdjustTaxTotal")));
}

void TfrmSysConfig::saveBillOptions()
{
    // Working on a copy carries over the settings that have no control here, such as the editable
    // flag, and keeps the logic's own values untouched until it takes the save.
    AccountingSettings settings = m_logic.accounting();
    // Without the clear, the eight lengths would be appended behind the old ones. Empty cells are
    // kept as empty strings, so each position still stands for the same level.
    settings.lengths.clear();
    for (int col = kFirstLengthColumn; col < kLengthColumns; ++col)
        settings.lengths.append(m_lengths->item(1, col)->text().trimmed());
    settings.voucherGroupEntry = m_voucherGroups->currentIndex();
    settings.costEntry = m_costMethod->currentIndex();
    // The three bill values go over as typed, without trimming or conversion. The style follows
    // only when the logic reports success.
    if (m_logic.saveOtherPage(settings, m_billRows->text(), m_vatRate->text(), m_priceDifference->text()))
        m_logic.storeFaceType(m_faceType->currentIndex());
}

void ShowSysConfig(client::TdmClient& dm, int mode, QWidget* parent)
{
    // The dialog lives on the stack and exec() blocks, so it and its SystemConfig are gone when
    // this returns.
    TfrmSysConfig w(dm, mode, parent);
    w.exec();
}

} // namespace ledra::admin
