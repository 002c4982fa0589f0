/*
 * Edits how bill numbers are formed: three counting rules, three options and a format made of
 * separate parts with a live sample. Typing into the part boxes and picking a ready-made style
 * both end in the same boxes, which parts and setParts read and fill as a whole. LoadBillType
 * brings in the format of one bill type together with the rules, and StoreCurrent writes them
 * back. Confirm also saves the options and closes the dialog. OpenSNDef starts it for bill type
 * 11.
 */
#include "modules/bills/TfrmSNDefDlg.h"

#include "common/format/FileRoutines.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::bills {
namespace {

// Option ids in the order of the three check boxes; loadOptions and Confirm match them by index.
constexpr int kOptionNumbers[] = {13, 48, 72};
// System value names in the order of Rules, so entry i holds the choice of rule group i.
const char* const kRuleValues[] = {"SNLex1", "SNLex2", "SNLex3"};

// Button ids equal the item index, which makes checkedId() the number that gets stored. Only the
// group is returned; callers reach the surrounding box through the parent of its first button, so
// items must not be empty.
QButtonGroup* ruleGroup(QWidget* page, QVBoxLayout* layout, const char* name, const QString& caption, const QStringList& items)
{
    auto* box = new QGroupBox(caption, page);
    box->setObjectName(QString::fromLatin1(name));
    auto* inner = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    group->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), box);
        inner->addWidget(b);
        group->addButton(b, i);
    }
    layout->addWidget(box);
    return group;
}

} // namespace

TfrmSNDefDlg::TfrmSNDefDlg(client::TdmClient& dm, int billstyle, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmSNDefDlg"));
    SetTitle(QStringLiteral("单据编号格式设置  "));
    // The dialog brings its own buttons at the end of pnlEntry, so the inherited bottom panel is
    // not needed.
    pnlBottom->hide();
    auto* layout = new QVBoxLayout(pnlEntry);
    Pages = new QTabWidget(pnlEntry);
    layout->addWidget(Pages, 1);

    // 编号设置: the rules and the options.
    auto* rulesPage = new QWidget(Pages);
    auto* rulesLayout = new QVBoxLayout(rulesPage);
    Rules.append(ruleGroup(rulesPage, rulesLayout, "rg1", QStringLiteral("规则一"),
                           {QStringLiteral("一种单据连续编号"), QStringLiteral("所有单据连续编号")}));
    Rules.append(ruleGroup(rulesPage, rulesLayout, "rg2", QStringLiteral("规则二"),
                           {QStringLiteral("编号可以废弃，保存后才生效"), QStringLiteral("编号不能废弃，每次使用都要生效")}));
    // The second rule is hidden but stays in Rules. Its value is still loaded and stored, and
    // removing it would shift the third rule onto the wrong system value name.
    Rules.at(1)->buttons().first()->parentWidget()->hide();
    Rules.append(ruleGroup(rulesPage, rulesLayout, "rg3", QStringLiteral("规则二"),
                           {QStringLiteral("全年编号递增"), QStringLiteral("每月编号递增"), QStringLiteral("每日编号递增")}));
    auto* optionsBox = new QGroupBox(QStringLiteral("编号配置"), rulesPage);
    auto* optionsLayout = new QVBoxLayout(optionsBox);
    for (int i = 0; i < 3; ++i) {
        // Created without text; caption and tick arrive with loadOptions.
        auto* box = new QCheckBox(optionsBox);
        box->setObjectName(QStringLiteral("CheckB%1").arg(i + 1));
        optionsLayout->addWidget(box);
        Options.append(box);
    }
    rulesLayout->addWidget(optionsBox);
    Pages->addTab(rulesPage, QStringLiteral("编号设置"));
    // One number sequence for all bills (id 1) goes only with yearly counting, so it selects that
    // and locks the third rule. idClicked fires for user clicks only, hence LoadBillType sets the
    // enabled state itself.
    connect(Rules.at(0), &QButtonGroup::idClicked, this, [this](int id) {
        if (id == 1)
            Rules.at(2)->button(0)->setChecked(true);
        Rules.at(2)->buttons().first()->parentWidget()->setEnabled(id != 1);
    });

    // 样式: the ten parts and the sample.
    auto* partsPage = new QWidget(Pages);
    auto* grid = new QGridLayout(partsPage);
    for (int i = 0; i < kNumberParts; ++i) {
        auto* cb = new QComboBox(partsPage);
        cb->setObjectName(QStringLiteral("cb%1").arg(i + 1));
        cb->setEditable(true);
        // Odd indexes get the other list of choices, so the two kinds of part alternate: cb1, cb3
        // and so on against cb2, cb4 and so on.
        cb->addItems(numberPartChoices(i % 2 == 1));
        // Adding items to an empty combo box selects the first one; this clears it so that no part
        // is preset.
        cb->setCurrentIndex(-1);
        // Two parts share a row: i = 5 gives label 6 in row 2, column 2, with its box in column 3.
        grid->addWidget(new QLabel(QStringLiteral("%1 ").arg(i + 1), partsPage), i / 2, (i % 2) * 2);
        grid->addWidget(cb, i / 2, (i % 2) * 2 + 1);
        // Connected after the box is filled, because the items would otherwise trigger
        // UpdateSample before Lbsample exists.
        connect(cb, &QComboBox::currentTextChanged, this, [this] {
            if (!m_applying)
                UpdateSample();
        });
        Parts.append(cb);
    }
    Lbsample = new QLabel(partsPage);
    Lbsample->setObjectName(QStringLiteral("Lbsample"));
    grid->addWidget(new QLabel(QStringLiteral("样例"), partsPage), 5, 0);
    grid->addWidget(Lbsample, 5, 1, 1, 3);
    // The library text wins, and the built-in caption steps in when it is empty; the next two
    // captions follow the same rule.
    SBtnClear = new QPushButton(dm.GetLibString(3212).isEmpty() ? QStringLiteral("编号计数器清零") : dm.GetLibString(3212), partsPage);
    const QString otherCaption = dm.GetLibString(3213).isEmpty() ? QStringLiteral("选择其他单据") : dm.GetLibString(3213);
    const QString allCaption = dm.GetLibString(3214).isEmpty() ? QStringLiteral("应用到所有单据") : dm.GetLibString(3214);
    SBtnOther = new QPushButton(otherCaption, partsPage);
    SBtnAll = new QPushButton(allCaption, partsPage);
    grid->addWidget(SBtnClear, 6, 0, 1, 2);
    grid->addWidget(SBtnOther, 6, 2);
    grid->addWidget(SBtnAll, 6, 3);
    connect(SBtnClear, &QPushButton::clicked, this, &TfrmSNDefDlg::ResetCounters);
    connect(SBtnOther, &QPushButton::clicked, this, &TfrmSNDefDlg::ChooseOtherType);
    connect(SBtnAll, &QPushButton::clicked, this, &TfrmSNDefDlg::ApplyToAll);
    Pages->addTab(partsPage, QStringLiteral("样式"));

    // 常用编号样式: the premises and the five styles.
    auto* stylesPage = new QWidget(Pages);
    auto* stylesLayout = new QGridLayout(stylesPage);
    stylesLayout->addWidget(new QLabel(QStringLiteral("假设 当前日期为 2004-01-01，单据前缀为 XS，机器名称为 PC1"), stylesPage), 0, 0, 1,
                            2);
    static const char* const kStyleNames[] = {"样式一", "样式二", "样式三", "样式四", "样式五"};
    // Styles count from 1 as numberStyle and numberStyleExample expect, so the lists of names and
    // buttons are read at s - 1.
    for (int s = 1; s <= 5; ++s) {
        auto* rb = new QRadioButton(QString::fromUtf8(kStyleNames[s - 1]), stylesPage);
        rb->setObjectName(QStringLiteral("RB%1").arg(s));
        stylesLayout->addWidget(rb, s, 0);
        stylesLayout->addWidget(new QLabel(numberStyleExample(s), stylesPage), s, 1);
        // clicked is not emitted by setChecked, so selecting a style from code does not apply it
        // by itself.
        connect(rb, &QRadioButton::clicked, this, [this, s] { ApplyStyle(s); });
        Styles.append(rb);
    }
    SBtn1 = new QPushButton(otherCaption, stylesPage);
    SBtn2 = new QPushButton(allCaption, stylesPage);
    stylesLayout->addWidget(SBtn1, 6, 0);
    stylesLayout->addWidget(SBtn2, 6, 1);
    connect(SBtn1, &QPushButton::clicked, this, &TfrmSNDefDlg::ChooseOtherType);
    connect(SBtn2, &QPushButton::clicked, this, &TfrmSNDefDlg::ApplyToAll);
    Pages->addTab(stylesPage, QStringLiteral("常用编号样式"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BitbOK = new QPushButton(QStringLiteral("确定"), pnlEntry);
    BitCancel = new QPushButton(QStringLiteral("取消"), pnlEntry);
    BitbOK->setDefault(true);
    buttons->addWidget(BitbOK);
    buttons->addWidget(BitCancel);
    layout->addLayout(buttons);
    connect(BitbOK, &QPushButton::clicked, this, &TfrmSNDefDlg::Confirm);
    connect(BitCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Without a bill type neither format nor rules are read here, and the dialog stays on its
    // first tab.
    if (billstyle > 0) {
        Pages->setCurrentIndex(2);
        LoadBillType(billstyle);
    }
    // Matters when no bill type was given; LoadBillType has already refreshed the sample through
    // setParts.
    UpdateSample();
    loadOptions();
}

// Takes the text and not the index, since the boxes are editable and may hold something outside
// their lists.
NumberParts TfrmSNDefDlg::parts() const
{
    NumberParts out;
    for (int i = 0; i < kNumberParts; ++i)
        out[std::size_t(i)] = Parts.at(i)->currentText();
    return out;
}

void TfrmSNDefDlg::setParts(const NumberParts& parts)
{
    // Holds back the refresh that each changed box would trigger, so the sample is never built
    // from a mix of old and new parts. One refresh follows at the end.
    m_applying = true;
    for (int i = 0; i < kNumberParts; ++i)
        Parts.at(i)->setCurrentText(parts[std::size_t(i)]);
    m_applying = false;
    UpdateSample();
}

void TfrmSNDefDlg::LoadBillType(int billstyle)
{
    client::TdmClient& dm = services().dataModule();
    client::ClientDataSet row;
    QString format;
    QString name;
    if (dm.OpenSQLData(QStringLiteral("NumberFormat.OfType"), row, {{QStringLiteral("billstyle"), billstyle}})) {
        row.first();
        format = row.fieldByName(u"DJBH_FORT").asString();
        name = row.fieldByName(u"Name").asString();
        // Has to be set before setParts below, whose sample already uses the prefix.
        m_prefix = row.fieldByName(u"DJ_head").asString();
    }
    BillStyle = billstyle;
    SetTitle(QStringLiteral("单据编号格式设置-[%1]").arg(name));
    setWindowTitle(GetTitle());
    // The current boxes go in along with the stored format, which is why ChooseOtherType empties
    // them before loading another type.
    setParts(splitNumberFormat(format, parts()));
    // A result above 0 is a style number counting from 1, so style 3 is button 2. The style must
    // be applied explicitly because setChecked emits no click; a button already checked is left
    // alone.
    if (const int style = recogniseNumberStyle(parts()); style > 0 && !Styles.at(style - 1)->isChecked()) {
        Styles.at(style - 1)->setChecked(true);
        ApplyStyle(style);
    }
    for (int i = 0; i < 3; ++i) {
        // The stored number is the button id. A blank value reads as 0 and picks the first button,
        // while a number without a button leaves the selection as it is.
        const int item = dm.ReadSysValue(QString::fromLatin1(kRuleValues[i])).toInt();
        if (QAbstractButton* b = Rules.at(i)->button(item))
            b->setChecked(true);
    }
    // Repeats the lock of the click handler, which does not run when rules are set from code.
    Rules.at(2)->buttons().first()->parentWidget()->setEnabled(Rules.at(0)->checkedId() != 1);
}

void TfrmSNDefDlg::ApplyStyle(int style)
{
    setParts(numberStyle(style));
}

void TfrmSNDefDlg::UpdateSample()
{
    // Uses live values, namely this computer's name, the logged-in operator and the present
    // moment, so the sample differs between machines and days.
    Lbsample->setText(numberSample(parts(), m_prefix, GetComputerNameStr(), services().dataModule().login().LoginOperatorName,
                                   QDateTime::currentDateTime()));
}

void TfrmSNDefDlg::loadOptions()
{
    client::ClientDataSet rows;
    if (!services().dataModule().OpenSQLData(QStringLiteral("NumberFormat.Options"), rows))
        return;
    for (rows.first(); !rows.eof(); rows.next()) {
        // Rows may come in any order because conid finds the box: 48 sits at index 1 and fills
        // CheckB2. Other ids are ignored.
        const int conid = int(rows.fieldByName(u"conid").asInteger());
        for (int i = 0; i < 3; ++i)
            if (kOptionNumbers[i] == conid) {
                Options.at(i)->setText(rows.fieldByName(u"Name").asString());
                Options.at(i)->setChecked(rows.fieldByName(u"Stats").asInteger() != 0);
            }
    }
}

void TfrmSNDefDlg::StoreCurrent()
{
    client::TdmClient& dm = services().dataModule();
    // The format belongs to one bill type and needs one loaded; the rules below are shared and are
    // written either way.
    if (BillStyle > 0)
        dm.RunSQL(QStringLiteral("NumberFormat.Store"),
                  {{QStringLiteral("format"), joinNumberParts(parts())}, {QStringLiteral("billstyle"), BillStyle}});
    // checkedId() is -1 when no button is checked, and max turns that into 0, the first choice.
    for (int i = 0; i < 3; ++i)
        dm.WriteSysValue(QString::fromLatin1(kRuleValues[i]), QString::number(std::max(0, Rules.at(i)->checkedId())));
}

void TfrmSNDefDlg::Confirm()
{
    client::TdmClient& dm = services().dataModule();
    // The options are saved only here; ApplyToAll and ChooseOtherType leave them unsaved.
    for (int i = 0; i < 3; ++i)
        dm.RunSQL(QStringLiteral("NumberFormat.SetOption"),
                  {{QStringLiteral("stats"), Options.at(i)->isChecked() ? 1 : 0}, {QStringLiteral("conid"), kOptionNumbers[i]}});
    StoreCurrent();
    accept();
}

void TfrmSNDefDlg::ApplyToAll()
{
    // Takes effect at once and leaves the dialog open, so a later cancel does not undo it.
    // StoreCurrent then writes the rules as well.
    services().dataModule().RunSQL(QStringLiteral("NumberFormat.StoreAll"), {{QStringLiteral("format"), joinNumberParts(parts())}});
    StoreCurrent();
}

void TfrmSNDefDlg::ResetCounters()
{
    // Needs a loaded bill type, although the reset that follows is not limited to that type.
    if (BillStyle <= 0)
        return;
    if (forms::ShowMsg(QStringLiteral("将全部单据的编号计数器设置为'0',确定要继续吗？"), QStringLiteral("提示信息"),
                       forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        != forms::mrOk)
        return;
    client::TdmClient& dm = services().dataModule();
    // Runs only after the user confirms, and touches the counters while formats and rules stay as
    // they are.
    for (const char* statement : {"NumberFormat.ResetTypeCounters", "NumberFormat.ResetDayCounters", "NumberFormat.ResetMonthCounters"})
        dm.RunSQL(QString::fromLatin1(statement));
    dm.WriteSysValue(QStringLiteral("SNMax"), QStringLiteral("0"));
}

bool TfrmSNDefDlg::ChooseOtherType()
{
    // Cancel at this prompt only skips saving; the choice of another type goes on.
    if (BillStyle > 0
        && forms::ShowMsg(QStringLiteral("保存当前单据的编号样式吗？"), QStringLiteral("提示信息"), forms::TMsgKind::mkInformation,
                          forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
            == forms::mrOk)
        StoreCurrent();
    basedata::TBaseArray picked;
    if (!basedata::SelectBaseByLetter(services().dataModule(), u'I', u'0', QString(), QString(), QString(), {}, picked, this)
        || picked.isEmpty())
        return false;
    // Only the first picked entry counts, and one without a bill type above 0 leaves the dialog
    // unchanged.
    const int billstyle = picked.first().BillType;
    if (billstyle <= 0)
        return false;
    // Clears the parts of the previous type so that none of them carries over into the new format.
    setParts(NumberParts{});
    LoadBillType(billstyle);
    return true;
}

bool OpenSNDef(client::TdmClient& dm)
{
    TfrmSNDefDlg dialog(dm, 11);
    // The dialog's result is not passed on: the function returns true after a cancel too.
    dialog.exec();
    return true;
}

} // namespace ledra::bills
