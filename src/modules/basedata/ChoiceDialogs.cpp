/*
 * Builds the small modal dialogs that ask for one choice or a group number, and the functions that
 * run them. Those functions create the dialog on the stack, execute it and read the answer from
 * its widgets before it is destroyed, giving -1 or false when the user cancels. The dialogs based
 * on TfrmDialogParent put their controls in pnlEntry and get their buttons from a shared helper,
 * while each connects its own OK. TSetGroupIDDlg is a plain QDialog with its own buttons, and its
 * caller reads the widgets directly.
 */
#include "modules/basedata/ChoiceDialogs.h"

#include "common/format/NumberRead.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "forms/look/FormLook.h"

#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::basedata {

using namespace ledra::controls;

// Fills the bottom panel with OK and Cancel, right-aligned by the stretch. Cancel is wired to
// reject here, but OK is left for the caller to connect, since TfrmSetGroup has to set a flag
// before accepting. Call it once per dialog: a widget takes only one layout. The panel owns the
// buttons, so nobody deletes them.
std::pair<TGBitbtn*, TGBitbtn*> okCancel(forms::TfrmDialogParent& d)
{
    auto* row = new QHBoxLayout(d.pnlBottom);
    row->addStretch();
    auto* ok = new TGBitbtn(d.pnlBottom);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->SetBtntype(gbtOk);
    ok->setDefault(true);
    auto* cancel = new TGBitbtn(d.pnlBottom);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->SetBtntype(gbtCancel);
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(cancel, &QAbstractButton::clicked, &d, &QDialog::reject);
    return {ok, cancel};
}

namespace {

// Pixel positions inside pnlEntry, where the radios are placed by hand without a layout.
constexpr int kRadioLeft = 80;
constexpr int kRadioWidth = 180;
constexpr int kFirstTop = 30;
constexpr int kRadioGap = 10;

} // namespace

// Text numbers win over literal texts: texts are used only when textNumbers is empty.
// defaultPosition counts from 1, and a value outside 1 to the number of radios leaves nothing
// checked and m_chosen null.
TfrmMultiRadioBox::TfrmMultiRadioBox(client::TdmClient& dm, const QString& title, const QList<int>& textNumbers, const QStringList& texts,
                                     int defaultPosition, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmMultiRadioBox"));
    SetTitle(title);
    pnlTitle->hide();
    std::tie(btnOK, btnCancel) = okCancel(*this);
    connect(btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    const int count = textNumbers.isEmpty() ? int(texts.size()) : int(textNumbers.size());
    int top = kFirstTop;
    for (int i = 0; i < count; ++i) {
        auto* radio = new TGRadioButton(pnlEntry);
        radio->setObjectName(QStringLiteral("radio%1").arg(i + 1));
        // The tag is the position counted from 1 that chosen() returns, which leaves 0 free for
        // "nothing chosen". All the radios share one BasicType, so the tag is what tells them
        // apart.
        radio->setProperty("Tag", i + 1);
        radio->Binding().BasicType = btCustom01;
        radio->Binding().ShowCustomCaption = true;
        if (textNumbers.isEmpty()) {
            // A literal caption: the binding's number 0 keeps it.
            radio->Binding().CustomCaptionNo = 0;
            radio->setText(texts[i]);
        } else {
            radio->Binding().CustomCaptionNo = textNumbers[i];
            radio->setText(services().GetLibString(textNumbers[i]));
        }
        radio->setGeometry(kRadioLeft, top, kRadioWidth, radio->sizeHint().height());
        connect(radio, &QAbstractButton::clicked, this, [this, radio] { m_chosen = radio; });
        // setChecked does not emit clicked, so the preselected radio has to be stored in m_chosen
        // by hand. Without that, pressing OK at once would report 0.
        if (i + 1 == defaultPosition) {
            radio->setChecked(true);
            m_chosen = radio;
        }
        m_radios.append(radio);
        // With radios 20 pixels high the tops are 30, 60 and 90. After the third one top is 120,
        // and the panel gets a minimum height of 135.
        top += radio->sizeHint().height() + kRadioGap;
    }
    pnlEntry->setMinimumHeight(top + 15);
    // The width of 290 is the left edge 80 plus the radio width 180, with 30 left over at the
    // right.
    resize(pnlEntry->x() + 290, top + pnlBottom->sizeHint().height() + 15);
    if (m_chosen)
        m_chosen->setFocus();
}

int TfrmMultiRadioBox::chosen() const
{
    return m_chosen ? m_chosen->property("Tag").toInt() : 0;
}

namespace {

// Gives the position counted from 1 on OK, 0 on OK with nothing chosen, and -1 on cancel.
int runRadioBox(TfrmMultiRadioBox& box)
{
    // Radios keep their captions: the base form's binding would renumber them.
    return box.exec() == QDialog::Accepted ? box.chosen() : -1;
}

} // namespace

int SelectOneOf(client::TdmClient& dm, const QString& title, const QList<int>& textNumbers, int defaultPosition, QWidget* parent)
{
    TfrmMultiRadioBox box(dm, title, textNumbers, {}, defaultPosition, parent);
    return runRadioBox(box);
}

int SelectOneOfStrings(client::TdmClient& dm, const QString& title, const QStringList& texts, int defaultPosition, QWidget* parent)
{
    // The empty number list is what makes the constructor take its captions from texts.
    TfrmMultiRadioBox box(dm, title, {}, texts, defaultPosition, parent);
    return runRadioBox(box);
}

// ---- stock count kind -----------------------------------------------------------------------

TfrmSelectTotalKind::TfrmSelectTotalKind(client::TdmClient& dm, const QString& itemText, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmSelectTotalKind"));
    setWindowTitle(QStringLiteral("请选择盘点方式"));
    SetTitle(services().GetLibString(1367));
    auto* layout = new QVBoxLayout(pnlEntry);
    rgKind = new TGRadioGroup(pnlEntry);
    rgKind->setObjectName(QStringLiteral("rgKind"));
    rgKind->setTitle(services().GetLibString(1654));
    // The caller's item text is appended in brackets to the second choice only.
    rgKind->SetItems({services().GetLibString(1651), services().GetLibString(1652) + u'(' + itemText + u')'});
    rgKind->SetItemIndex(0);
    layout->addWidget(rgKind);
    std::tie(btnOK, btnCancel) = okCancel(*this);
    connect(btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
}

int SelectTotalKind(client::TdmClient& dm, const QString& itemText, QWidget* parent)
{
    TfrmSelectTotalKind dialog(dm, itemText, parent);
    // The index counts from 0, so the answers are 0 or 1, unlike SelectOneOf, which counts from 1.
    // The first item is preselected, so OK pressed at once gives 0.
    return dialog.exec() == QDialog::Accepted ? dialog.rgKind->ItemIndex() : -1;
}

// ---- group number -----------------------------------------------------------------------------

TfrmSetGroup::TfrmSetGroup(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmSetGroup"));
    SetTitle(services().GetLibString(1886));
    auto* layout = new QVBoxLayout(pnlEntry);
    LabelBtnEdit1 = new TLabelBtnEdit(pnlEntry);
    LabelBtnEdit1->setObjectName(QStringLiteral("LabelBtnEdit1"));
    LabelBtnEdit1->SetCaption(QStringLiteral("请输入新组号"));
    LabelBtnEdit1->Binding().ShowCustomCaption = true;
    LabelBtnEdit1->Binding().CustomCaptionNo = 1887;
    LabelBtnEdit1->SetDataType(TDataType::dtIntegerPlus);
    // Nine digits reach at most 999999999, below the 32-bit limit of 2147483647, so the narrowing
    // to int in InputGroupNo cannot overflow. A longer limit would break that.
    LabelBtnEdit1->SetMaxLength(9);
    LabelBtnEdit1->SetBtnVisible(false);
    LabelBtnEdit1->RunSelectBasic = false;
    GGroupBox1 = new TGGroupBox(pnlEntry);
    GGroupBox1->setObjectName(QStringLiteral("GGroupBox1"));
    GGroupBox1->setTitle(QStringLiteral("选项"));
    GGroupBox1->Binding().ShowCustomCaption = true;
    GGroupBox1->Binding().CustomCaptionNo = 1710;
    auto* box = new QVBoxLayout(GGroupBox1);
    // Both radios get the same parent, which is what makes Qt treat them as mutually exclusive.
    // The literal text is the fallback for the library caption with the given number.
    auto radio = [&](const QString& name, const QString& text, int number) {
        auto* r = new TGRadioButton(GGroupBox1);
        r->setObjectName(name);
        r->setText(text);
        r->Binding().ShowCustomCaption = true;
        r->Binding().CustomCaptionNo = number;
        box->addWidget(r);
        return r;
    };
    GRadioButton1 = radio(QStringLiteral("GRadioButton1"), QStringLiteral("只设置本行组号"), 1888);
    GRadioButton2 = radio(QStringLiteral("GRadioButton2"), QStringLiteral("统一设置本凭证组号"), 1889);
    GRadioButton1->setChecked(true);
    layout->addWidget(LabelBtnEdit1);
    layout->addWidget(GGroupBox1);
    std::tie(btnOK, btnCancel) = okCancel(*this);
    // InputGroupNo looks at this flag and not at the result of exec, so any other way of accepting
    // the dialog would count as a cancel.
    connect(btnOK, &QAbstractButton::clicked, this, [this] {
        confirmed = true;
        accept();
    });
}

bool InputGroupNo(client::TdmClient& dm, int& groupNumber, bool& thisLineOnly, QWidget* parent)
{
    TfrmSetGroup dialog(dm, parent);
    // The captions of the text library, where it has them.
    for (auto* bound :
         std::initializer_list<FormBound*>{dialog.LabelBtnEdit1, dialog.GGroupBox1, dialog.GRadioButton1, dialog.GRadioButton2})
        if (dm.GetLibString(bound->Binding().CustomCaptionNo).isEmpty())
            bound->Binding().CustomCaptionNo = 0;
    // This has to follow the loop: a number set to 0 keeps the literal caption from the
    // constructor, and the refresh works from those numbers.
    dialog.RefreshControls();
    dialog.exec();
    // On a cancel both output arguments keep the values the caller had in them.
    if (!dialog.confirmed)
        return false;
    groupNumber = int(StrToIntSafe(dialog.LabelBtnEdit1->Text()));
    // False means the number applies to the whole voucher, as the group box offers just the two
    // choices.
    thisLineOnly = dialog.GRadioButton1->isChecked();
    return true;
}

// ---- the plain group-number window -----------------------------------------------------------

TSetGroupIDDlg::TSetGroupIDDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SetGroupIDDlg"));
    setWindowTitle(QStringLiteral("设置组号"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请输入往来明细的新组号："), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(8);
    // The pattern lets digits through but also matches an empty text, so the dialog can be
    // accepted with nothing entered and its caller has to allow for that. Edit1 owns the
    // validator.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit1));
    RadioGroup1 = new TGRadioGroup(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setTitle(QStringLiteral("选项"));
    RadioGroup1->SetItems({QStringLiteral("只设置本行组号"), QStringLiteral("统一设置本凭证组号")});
    // Index 0 stands for this line only and 1 for the whole voucher.
    RadioGroup1->SetItemIndex(0);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addWidget(Edit1);
    layout->addWidget(RadioGroup1);
    // The button row was created without a parent; adding it here hands it to the dialog's layout,
    // which then owns it.
    layout->addLayout(buttons);
    forms::ApplyFormLook(*this);
}

} // namespace ledra::basedata
