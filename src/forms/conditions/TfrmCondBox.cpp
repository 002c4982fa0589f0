/*
 * Turns a condition set into a modal dialog and collects the answers in the box's own condition
 * array. ShowCondBox copies the caller's array in and runs the box; InitForm lays out the controls
 * on its first call and then refreshes them. OK reads the controls into the array, checks the
 * required entries, fills empty picks with the root id and can store the dates before it closes.
 * Until the box is accepted the caller's array stays as it was. Controls and array slots are
 * matched by kind (BasicType), not by position.
 */
#include "forms/conditions/TfrmCondBox.h"

#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/edits/LabelEdits.h"
#include "controls/look/HousePanels.h"
#include "controls/panels/TdmImageList.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace ledra::forms {

using namespace ledra::controls;

namespace {

constexpr int kControlLeft = 135;
constexpr int kControlWidth = 150;
constexpr int kFirstTop = 30;
constexpr int kSpacing = 10;

// One picture list serves all boxes: it is made on the first call and lives until the program
// ends.
const TdmImageList& sharedImages()
{
    static const TdmImageList images;
    return images;
}

// Number 0 leaves the binding untouched, which keeps the caption of the kind itself.
void setCustomCaption(FormBound* bound, int number)
{
    if (number != 0) {
        bound->Binding().ShowCustomCaption = true;
        bound->Binding().CustomCaptionNo = number;
    }
}

} // namespace

// Makes the fixed parts only; the controls of the set wait for build(). The set is copied into
// m_set, so the caller's may go away while the box is open.
TfrmCondBox::TfrmCondBox(client::TdmClient& dm, const TCondition& set, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_set(set)
{
    setObjectName(QStringLiteral("frmCondBox"));
    setWindowTitle(QStringLiteral("frmCondBox"));
    imgTitle = new QLabel(pnlEntry);
    imgTitle->setObjectName(QStringLiteral("imgTitle"));
    imgTitle->setGeometry(15, kFirstTop, 100, 100);
    auto* bottom = new QHBoxLayout(pnlBottom);
    cbxSaveDate = new QCheckBox(QStringLiteral("保存查询时间"), pnlBottom);
    cbxSaveDate->setObjectName(QStringLiteral("cbxSaveDate"));
    btnOK = new TGSpeedBtn(pnlBottom);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setText(QStringLiteral("确定"));
    btnOK->ShowCustomCaption = true;
    btncancel = new TGSpeedBtn(pnlBottom);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    btncancel->setText(QStringLiteral("取消"));
    btncancel->ShowCustomCaption = true;
    bottom->addWidget(cbxSaveDate);
    bottom->addStretch();
    bottom->addWidget(btnOK);
    bottom->addWidget(btncancel);
    connect(btnOK, &QAbstractButton::clicked, this, &TfrmCondBox::btnOKClick);
    connect(btncancel, &QAbstractButton::clicked, this, &TfrmCondBox::btnCancelClick);
}

// Gives the control for one item, owned by pnlEntry, or nullptr when the item creates none;
// build() skips those.
QWidget* TfrmCondBox::createControl(const TConditionItem& item)
{
    if (!item.createsControl())
        return nullptr;
    switch (item.ControlType) {
    case TCondControl::RadioButton: {
        auto* c = new TGRadioButton(pnlEntry);
        setCustomCaption(c, item.CustomCaptionNo);
        c->Binding().BasicType = item.BasicType;
        return c;
    }
    case TCondControl::CheckBox: {
        auto* c = new TGCheckBox(pnlEntry);
        setCustomCaption(c, item.CustomCaptionNo);
        c->Binding().BasicType = item.BasicType;
        return c;
    }
    case TCondControl::ButtonEdit:
    case TCondControl::PlainEdit: {
        auto* c = new TLabelBtnEdit(pnlEntry);
        setCustomCaption(c, item.CustomCaptionNo);
        // Both kinds of edit share one class and differ just in the pick button.
        c->SetBtnVisible(item.ControlType == TCondControl::ButtonEdit);
        // Converted by number, so TCondDataType and TDataType must keep the same numbering.
        c->SetDataType(TDataType(int(item.DataType)));
        c->Binding().BasicType = item.BasicType;
        c->SelectOptions = item.SelectOptions;
        c->RunSelectBasic = true;
        c->SetLabelSpacing(5);
        c->SetFlat(true);
        return c;
    }
    case TCondControl::RadioGroup: {
        auto* c = new TGRadioGroup(pnlEntry);
        c->Binding().BasicType = item.BasicType;
        c->SetItems(item.ItemList);
        return c;
    }
    case TCondControl::ComboBox: {
        auto* c = new TLabelComboBox(pnlEntry);
        setCustomCaption(c, item.CustomCaptionNo);
        c->setEditable(false);
        c->Binding().BasicType = item.BasicType;
        c->addItems(item.ItemList);
        // Index 0 exists here: createsControl() turned away a combo box without choices.
        c->setCurrentIndex(0);
        return c;
    }
    case TCondControl::Date: {
        auto* c = new TLabelDate(pnlEntry);
        setCustomCaption(c, item.CustomCaptionNo);
        c->Binding().BasicType = item.BasicType;
        c->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        c->setCalendarPopup(true);
        // A single date control is enough to offer saving the dates. This relies on build() hiding
        // the check box before it creates the controls.
        cbxSaveDate->setVisible(true);
        return c;
    }
    }
    return nullptr;
}

// Runs once per box. Controls are stacked in item order, each placed below the one before it.
void TfrmCondBox::build()
{
    m_built = true;
    cbxSaveDate->setChecked(false);
    pnlTitle->setVisible(false);
    // Must come before the loop, where createControl() shows the box again for a date item.
    cbxSaveDate->setVisible(false);
    // A title given as text wins over the title number.
    SetTitle(m_set.Title.isEmpty() ? services().GetLibString(m_set.TitleNo) : m_set.Title);
    imgTitle->setPixmap(sharedImages().ilCondBox().image(m_set.ImageIndex));
    int y = kFirstTop;
    for (const TConditionItem& item : m_set.Items) {
        QWidget* c = createControl(item);
        if (!c)
            continue;
        m_controls.append(c);
        // A button edit has no size hint of its own (it lays out its parts
        // itself): it keeps the height it was made with.
        c->setGeometry(kControlLeft, y, kControlWidth, std::max(c->sizeHint().height(), c->height()));
        c->setVisible(!item.Hidden);
        c->setEnabled(!item.Disabled);
        // Uses the height just set: a control 20 high at 30 puts the next one at 30 + 20 + 10 =
        // 60. Hidden items take up their space as well.
        y += c->height() + kSpacing;
        if (!m_first)
            m_first = c;
    }
    pnlEntry->setMinimumHeight(y);
    // The controls end at 135 + 150 = 285 inside pnlEntry, so 315 leaves 30 to their right.
    resize(pnlEntry->x() + 315, y + pnlBottom->sizeHint().height() + 15);
}

void TfrmCondBox::InitForm()
{
    // A second call must not build again, or m_controls and the panel would hold every control
    // twice.
    if (!m_built)
        build();
    if (m_first)
        m_first->setFocus();
    RefreshControls();
    TfrmDialogParent::InitForm();
}

// After the base has set up the controls, saved dates replace the dates that came with the array.
// The result is that of InitControls().
bool TfrmCondBox::RefreshControls()
{
    const bool result = InitControls();
    for (QWidget* c : std::as_const(m_controls)) {
        const bool entersNext = qobject_cast<TLabelComboBox*>(c) || qobject_cast<TLabelDate*>(c) || qobject_cast<TGRadioButton*>(c)
            || qobject_cast<TGCheckBox*>(c);
        if (entersNext)
            EnterMovesToNext(c);
        auto* date = qobject_cast<TLabelDate*>(c);
        if (!date)
            continue;
        const int kind = date->Binding().BasicType;
        // A slot that holds nothing stays so: a saved date replaces a given date but does not add
        // one.
        if (Conditions.isNull(kind))
            continue;
        const QDate saved = QDate::fromString(savedDateFor(kind), Qt::ISODate);
        // With nothing saved the text gives no valid date, and the given one stays. Otherwise
        // array and control are changed together so that they agree.
        if (saved.isValid()) {
            Conditions.set(kind, saved.toString(QStringLiteral("yyyy-MM-dd")));
            date->setDate(saved);
        }
    }
    return result;
}

void TfrmCondBox::btnOKClick()
{
    // Takes the focus away from the control being edited before the values are read.
    if (cbxSaveDate->isVisible())
        cbxSaveDate->setFocus();
    ControlsToConditions();
    // A refusal keeps the box open and moves the focus to the entry concerned. The control is
    // looked up by kind because itemIndex counts set items, while m_controls lacks the items that
    // created no control.
    if (const auto refusal = firstRequiredRefusal(m_set, Conditions, services())) {
        ShowMsg(requiredRefusalText(*refusal, services()), QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
        if (refusal->itemIndex < m_set.Items.size())
            for (QWidget* c : std::as_const(m_controls))
                if (auto* b = dynamic_cast<FormBound*>(c); b && b->Binding().BasicType == m_set.Items[refusal->itemIndex].BasicType)
                    c->setFocus();
        return;
    }
    for (QWidget* c : std::as_const(m_controls)) {
        auto* edit = qobject_cast<TLabelBtnEdit*>(c);
        // Judged by the text shown in the edit: an id-valued kind left blank means all records, so
        // its slot gets the root id.
        if (edit && isIdValuedKind(edit->Binding().BasicType) && edit->Text().isEmpty())
            Conditions.set(edit->Binding().BasicType, kAllRecordsId);
    }
    if (cbxSaveDate->isChecked()) {
        // Dates with an empty slot are passed over and leave the stored date as it is.
        for (QWidget* c : std::as_const(m_controls))
            if (auto* date = qobject_cast<TLabelDate*>(c); date && !Conditions.isNull(date->Binding().BasicType))
                saveDateFor(date->Binding().BasicType, date->date().toString(QStringLiteral("yyyy-MM-dd")));
    }
    // The array is final: closing must not read the controls over it again.
    const TConditions checked = Conditions;
    accept();
    // Without this, the root ids put in for empty edits could be lost again, since the edits
    // themselves still show no text.
    Conditions = checked;
}

void TfrmCondBox::btnCancelClick()
{
    reject();
}

// Unit type and array are handed over before exec(), as the box fills its controls from them while
// it opens.
bool ShowCondBox(client::TdmClient& dm, TConditions& conditions, const TCondition& set, TUnitType unit)
{
    TfrmCondBox box(dm, set);
    box.UnitType = unit;
    box.Conditions = conditions;
    if (box.exec() != QDialog::Accepted)
        return false;
    conditions = box.Conditions;
    return true;
}

} // namespace ledra::forms
