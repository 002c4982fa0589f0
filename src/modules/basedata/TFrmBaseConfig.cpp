/*
 * Runs the modal dialog in which a rule is chosen for each base-data kind. fill() loads the tree
 * and has m_rules read the stored rules; from then on m_rules holds the shown kind and its mode,
 * and the widgets only mirror it. Selecting a tree item switches the shown kind and ends in
 * showMode(), while a radio button turned on by the user goes back through setMode(). m_showing
 * separates the two directions. fill() has to run before exec(), as OpenBaseConfig() does.
 */
#include "modules/basedata/TFrmBaseConfig.h"

#include "controls/edits/Buttons.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <stdexcept>

namespace ledra::basedata {

using namespace ledra::controls;

namespace {

const QString kFunction = QStringLiteral("基础资料规则设置");
const QString kPartnerNote = QStringLiteral("往来单位包括供应商和客户。");

void info(const QString& text)
{
    forms::ShowMsg(text, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

} // namespace

TFrmBaseConfig::TFrmBaseConfig(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_rules(services())
{
    setObjectName(QStringLiteral("FrmBaseConfig"));
    FunctionCaption = kFunction;
    const QString title = services().GetLibString(3286);
    SetTitle(title.isEmpty() ? QStringLiteral("基本信息规则设置") : title);
    auto* row = new QHBoxLayout(pnlEntry);
    tvKinds = new QTreeWidget(pnlEntry);
    tvKinds->setObjectName(QStringLiteral("tvKinds"));
    tvKinds->setHeaderHidden(true);
    auto* right = new QVBoxLayout;
    rgMode = new TGRadioGroup(pnlEntry);
    rgMode->setObjectName(QStringLiteral("rgMode"));
    rgMode->setTitle(QStringLiteral("规则"));
    rgMode->SetItems(ruleModeTexts());
    lblNote = new QLabel(pnlEntry);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    right->addWidget(rgMode);
    right->addWidget(lblNote);
    right->addStretch();
    row->addWidget(tvKinds, 1);
    row->addLayout(right, 2);

    auto* buttons = new QHBoxLayout(pnlBottom);
    buttons->addStretch();
    auto button = [&](const QString& name, TBtnType kind) {
        auto* b = new TGBitbtn(pnlBottom);
        b->setObjectName(name);
        b->SetBtntype(kind);
        buttons->addWidget(b);
        return b;
    };
    btnSave = button(QStringLiteral("btnSave"), gbtSave);
    btnHelp = button(QStringLiteral("btnHelp"), gbtHelp);
    btnExit = button(QStringLiteral("btnExit"), gbtExit);
    connect(btnSave, &QAbstractButton::clicked, this, &TFrmBaseConfig::save);
    connect(btnExit, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QAbstractButton::clicked, this, &TLedraForm::ShowFormHelp);

    // Clearing the tree reports a null item, hence the first test. The radio group is refreshed
    // only when showKind() accepts the item's text; otherwise it keeps what it showed.
    connect(tvKinds, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item)
            return;
        const int index = tvKinds->indexOfTopLevelItem(item);
        if (index < 0 || index >= kRuleKindCount)
            return;
        if (m_rules.showKind(item->text(0)))
            showMode();
    });
    // The position i of a radio button is also the mode number given to setMode(), so the order of
    // ruleModeTexts() must match the mode numbers. A change toggles two buttons, one off and one
    // on; testing "on" stores just the new choice.
    for (int i = 0; i < 3; ++i) {
        auto* radio = rgMode->findChildren<QRadioButton*>().value(i);
        if (radio)
            connect(radio, &QAbstractButton::toggled, this, [this, i](bool on) {
                if (on && !m_showing)
                    m_rules.setMode(i);
            });
    }
    for (QWidget* w : {static_cast<QWidget*>(tvKinds), static_cast<QWidget*>(rgMode)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
        w->setPalette(p);
    }
}

void TFrmBaseConfig::fill()
{
    lblNote->hide();
    lblNote->setText(kPartnerNote);
    tvKinds->clear();
    for (const RuleKind& k : ruleKinds())
        tvKinds->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromUtf16(k.name)}));
    m_rules.showKind(0);
    m_rules.read();
    showMode();
}

// Goes through the tree's currentItemChanged handler, as a click does. An index outside the tree
// gives a null item, and the handler then leaves the shown rule alone.
void TFrmBaseConfig::selectKind(int index)
{
    tvKinds->setCurrentItem(tvKinds->topLevelItem(index));
}

void TFrmBaseConfig::showMode()
{
    // SetItemIndex() toggles the radio buttons, and without the flag their handlers would write
    // the displayed mode back as if the user had chosen it. An early return added before the flag
    // is lowered would stop later choices from being stored.
    m_showing = true;
    const int shown = m_rules.shownKind();
    rgMode->SetItemIndex(m_rules.mode(shown));
    if (auto* codeRepeats = rgMode->findChildren<QRadioButton*>().value(rmCodeMayRepeat))
        codeRepeats->setEnabled(BaseRules::allows(shown, rmCodeMayRepeat));
    lblNote->setVisible(BaseRules::showsPartnerNote(shown));
    m_showing = false;
}

// An exception counts as a failed save, so the user gets one of the two messages either way and
// the dialog stays open.
void TFrmBaseConfig::save()
{
    bool saved = false;
    try {
        saved = m_rules.save();
    } catch (const std::exception&) {
        saved = false;
    }
    info(saved ? QStringLiteral("保存成功!") : QStringLiteral("保存失败!"));
}

void OpenBaseConfig(client::TdmClient& dm, QWidget* parent)
{
    static bool open = false;
    if (open)
        return;
    open = true;
    // exec() runs its own event loop, so a second call can arrive while the dialog is up; it
    // returns at once. The destructor lowers the flag even if fill() throws, and being declared
    // before the dialog, it runs after the dialog is gone.
    struct Reset {
        ~Reset() { open = false; }
    } reset;
    TFrmBaseConfig dialog(dm, parent);
    dialog.fill();
    dialog.exec();
}

} // namespace ledra::basedata
