/*
 * Builds the window for one base record and moves values between its controls and a frame, which
 * takes the OK, Escape and full-name-exit events and reports whether something was saved. A
 * RecordKindSpec numbers the fields, and m_controls, indexed by the same numbers, holds the
 * control bound to each, so the frame can work by field number alone. run() settles the captions,
 * lets the frame prepare, shows the dialog modally and returns the frame's saved state. The
 * department's spec and opener follow, and registerRecordDialogs() ties openers to kind numbers.
 */
#include "modules/basedata/TBaseRecordDialog.h"

#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/edits/LabelEdits.h"
#include "modules/basedata/KindSwitch.h"
#include "protocol/interface/ServerInterface.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::basedata {

using namespace ledra::controls;

// Walks the whole object tree below the form, so controls inside panels and tab pages are reached
// too, whether or not they are bound to a field. Check boxes match none of the branches and keep
// their state.
void ClearDialogControls(QWidget& form, const QDate& loginDate)
{
    for (QObject* c : form.findChildren<QObject*>()) {
        if (auto* memo = qobject_cast<TLabelMemo*>(c)) {
            memo->setPlainText(QString());
        } else if (auto* combo = qobject_cast<TLabelComboBox*>(c)) {
            if (combo->count() > 0)
                combo->setCurrentIndex(0);
        } else if (auto* edit = dynamic_cast<TCustomLabelBtnEdit*>(c)) {
            // The data type picks the neutral value: text becomes empty, a date becomes the login
            // date (5 March 2024 gives "2024-03-05"), and the remaining types become "0" rather
            // than blank.
            if (edit->DataType() == TDataType::dtString)
                edit->SetText(QString());
            else if (edit->DataType() == TDataType::dtDate)
                edit->SetText(loginDate.toString(QStringLiteral("yyyy-MM-dd")));
            else
                edit->SetText(QStringLiteral("0"));
            // The id behind the text must go as well: fieldValue() returns Typeid() for a PickedId
            // field, so a picker that looks empty would otherwise still hand back the previous
            // pick.
            edit->SetTypeid(QString());
        }
    }
}

namespace {

constexpr int kLabelRoom = 76;
constexpr int kEditHeight = 22;

// Makes a plain text field out of a button edit: the button is hidden and RunSelectBasic is off.
// The owner becomes the Qt parent and deletes the edit. The caption is set both as text and as a
// library number; run() resets the number to 0 where the library has no text for it.
TLabelBtnEdit* textEdit(QWidget* owner, const QString& name, const QString& caption, int captionNo, int length)
{
    auto* e = new TLabelBtnEdit(owner);
    e->setObjectName(name);
    e->SetBtnVisible(false);
    e->RunSelectBasic = false;
    e->SetMaxLength(length);
    e->SetCaption(caption);
    e->Binding().ShowCustomCaption = true;
    e->Binding().CustomCaptionNo = captionNo;
    return e;
}

} // namespace

// Each field starts with a null control, which the accessors below tolerate. The frame is not made
// here: makeFrame() is virtual, and during this constructor a derived class's override would not
// be reached yet. The lambdas connected below may call frame() because they run only on later
// events.
TBaseRecordDialog::TBaseRecordDialog(client::TdmClient& dm, const RecordKindSpec& spec, const RecordCaptions& captions, QChar mode,
                                     const QString& dataId, const QString& templateId, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_spec(spec)
    , m_controls(spec.fields.size(), nullptr)
    , m_mode(mode)
    , m_dataId(dataId)
    , m_templateId(templateId)
{
    setObjectName(QStringLiteral("frmBaseInfo%1").arg(spec.kind));
    auto* entry = new QVBoxLayout(pnlEntry);
    auto* form = new QFormLayout;
    entry->addLayout(form);
    edtFullName = textEdit(pnlEntry, QStringLiteral("edtFullName"), captions.fullName, captions.fullNameNo, captions.fullNameLength);
    edtUserCode = textEdit(pnlEntry, QStringLiteral("edtUserCode"), captions.code, captions.codeNo, captions.codeLength);
    edtNamepy = textEdit(pnlEntry, QStringLiteral("edtNamepy"), captions.mnemonic, captions.mnemonicNo, captions.mnemonicLength);
    edtMemo = new TLabelMemo(pnlEntry);
    edtMemo->setObjectName(QStringLiteral("edtMemo"));
    edtMemo->SetCaption(captions.memo);
    edtMemo->Binding().ShowCustomCaption = true;
    edtMemo->Binding().CustomCaptionNo = captions.memoNo;
    // Tab leaves the memo like every other field (no tab characters in a note).
    edtMemo->setTabChangesFocus(true);
    // Each edit's own label stands left of it, in the margin the layout keeps free.
    form->setContentsMargins(kLabelRoom, 8, 12, 8);
    // The rows stand as code, full name, mnemonic, although the full name edit was created first.
    // Creation order would therefore give a wrong Tab sequence, which is why tabOrder() reads the
    // layouts.
    for (QWidget* e : {static_cast<QWidget*>(edtUserCode), static_cast<QWidget*>(edtFullName), static_cast<QWidget*>(edtNamepy)}) {
        e->setMinimumHeight(kEditHeight);
        form->addRow(e);
    }
    form->addRow(edtMemo);

    auto* bottom = new QHBoxLayout(pnlBottom);
    // The copy caption decides about both boxes: when it is empty, neither the copy box nor the
    // stop box is created. Code that uses either pointer has to test it for null first.
    if (!captions.copyBox.isEmpty()) {
        chkCopy = new TGCheckBox(pnlBottom);
        chkCopy->setObjectName(QStringLiteral("chkCopy"));
        chkCopy->setText(captions.copyBox);
        chkStop = new TGCheckBox(pnlBottom);
        chkStop->setObjectName(QStringLiteral("chkStop"));
        chkStop->setText(captions.stopBox);
        for (TGCheckBox* box : {chkCopy, chkStop}) {
            // Their captions are the kind's own.
            box->Binding().ShowCustomCaption = true;
            box->Binding().CustomCaptionNo = 0;
            bottom->addWidget(box);
        }
    }
    bottom->addStretch();
    GBitbtn1 = new TGBitbtn(pnlBottom);
    GBitbtn1->setObjectName(QStringLiteral("GBitbtn1"));
    GBitbtn1->SetBtntype(gbtOk);
    GBitbtn2 = new TGBitbtn(pnlBottom);
    GBitbtn2->setObjectName(QStringLiteral("GBitbtn2"));
    GBitbtn2->SetBtntype(gbtCancel);
    bottom->addWidget(GBitbtn1);
    bottom->addWidget(GBitbtn2);
    // Enter in an edit moves on; only the OK button saves.
    GBitbtn1->setAutoDefault(false);
    GBitbtn2->setAutoDefault(false);
    // OK does not close the window by itself; the frame decides what happens and can end the
    // dialog through closeDialog(). Cancel goes straight to reject() without asking the frame.
    connect(GBitbtn1, &QAbstractButton::clicked, this, [this] { frame().okClicked(); });
    connect(GBitbtn2, &QAbstractButton::clicked, this, &QDialog::reject);
    edtFullName->OnExit = [this](QObject*) { frame().fullNameLeft(); };

    // The kind's common fields (RecordKindSpec) go to the common controls.
    for (int i = 0; i < spec.fields.size(); ++i) {
        // Fields with any other role keep a null control here; a derived dialog can attach its own
        // controls to them with bindField(). Should two fields share a role, both would be bound
        // to the same control.
        switch (spec.fields[i].role) {
        case RecordField::FullName:
            bindField(i, edtFullName);
            break;
        case RecordField::Code:
            bindField(i, edtUserCode);
            break;
        case RecordField::Mnemonic:
            bindField(i, edtNamepy);
            break;
        case RecordField::Memo:
            bindField(i, edtMemo);
            break;
        case RecordField::Stop:
            bindField(i, chkStop);
            break;
        default:
            break;
        }
    }
    SetTitle(captions.title);
}

TBaseRecordDialog::~TBaseRecordDialog() = default;

// Override point for kinds whose frame has steps of its own. It is called once, by the first
// frame() call, and the dialog owns the result.
std::unique_ptr<BaseRecordFrame> TBaseRecordDialog::makeFrame(QChar mode, const QString& dataId, const QString& templateId)
{
    return std::make_unique<BaseRecordFrame>(services(), *this, m_spec, mode, dataId, templateId);
}

BaseRecordFrame& TBaseRecordDialog::frame()
{
    // Created on first use, when the object is fully constructed and the derived makeFrame()
    // applies. Later calls return the same frame, so its saved state lasts as long as the dialog.
    if (!m_frame)
        m_frame = makeFrame(m_mode, m_dataId, m_templateId);
    return *m_frame;
}

// Numbers outside the spec are ignored: with the department's five fields, 0 to 4 are accepted. A
// second call for the same field replaces the earlier control.
void TBaseRecordDialog::bindField(int field, QWidget* control)
{
    if (field >= 0 && field < m_controls.size())
        m_controls[field] = control;
}

// Returns true only if the frame reports a save. When prepare() fails the window is never shown
// and the result is false.
bool TBaseRecordDialog::run()
{
    // The edits show the library's captions where it has them.
    for (QObject* c : findChildren<QObject*>())
        if (auto* bound = dynamic_cast<FormBound*>(c))
            if (bound->Binding().ShowCustomCaption && services().GetLibString(bound->Binding().CustomCaptionNo).isEmpty())
                bound->Binding().CustomCaptionNo = 0;
    // Comes after the loop above, so that the caption numbers are settled before the controls are
    // refreshed.
    RefreshControls();
    if (!frame().prepare())
        return false;
    exec();
    // The result of exec() is not used: a record saved earlier in the session still counts when
    // the user then leaves with Cancel.
    return frame().saved();
}

// The control's class and the field's role or type together choose the form of the value, and the
// first match wins. A field without a control, or a number out of range, gives an invalid
// QVariant.
QVariant TBaseRecordDialog::fieldValue(int field) const
{
    QWidget* c = m_controls.value(field);
    const RecordField* f = field >= 0 && field < m_spec.fields.size() ? &m_spec.fields[field] : nullptr;
    // A picker shows a name but stores an id, so PickedId returns the id; the shown name is read
    // with fieldName().
    if (auto* edit = dynamic_cast<TCustomLabelBtnEdit*>(c))
        return f && f->role == RecordField::PickedId ? edit->Typeid() : edit->Text();
    // A DateTime field gives for example "2024-03-05 14:07:09", any other date field just
    // "2024-03-05".
    if (auto* date = qobject_cast<TLabelDate*>(c))
        return f && f->type == RecordField::DateTime ? date->dateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                                     : date->date().toString(QStringLiteral("yyyy-MM-dd"));
    // Must stand before the general combo test further down, which matches the same class: a Text
    // field stores the entry's wording, other fields store its index.
    if (auto* combo = qobject_cast<TLabelComboBox*>(c); combo && f && f->type == RecordField::Text)
        return combo->currentText();
    if (auto* memo = qobject_cast<TLabelMemo*>(c))
        return memo->toPlainText();
    if (auto* check = qobject_cast<QCheckBox*>(c))
        return check->isChecked() ? 1 : 0;
    if (auto* combo = qobject_cast<TLabelComboBox*>(c))
        return combo->currentIndex();
    return {};
}

// Counterpart of fieldValue(), with the same choice by class, role and type. Values for a field
// without a control are dropped silently.
void TBaseRecordDialog::setFieldValue(int field, const QVariant& value)
{
    QWidget* c = m_controls.value(field);
    const RecordField* f = field >= 0 && field < m_spec.fields.size() ? &m_spec.fields[field] : nullptr;
    if (auto* edit = dynamic_cast<TCustomLabelBtnEdit*>(c); edit && f && f->role == RecordField::PickedId) {
        // Only the id is set here; the name to show arrives separately through setFieldName(). An
        // empty id clears the text at once, so that no name is left standing without an id.
        edit->SetTypeid(value.toString());
        if (value.toString().isEmpty())
            edit->SetText(QString());
    } else if (auto* date = qobject_cast<TLabelDate*>(c)) {
        // Takes both "T" and a space between date and time and cuts off fractions:
        // "2024-03-05T14:07:09.123" is cut to 19 characters and read as "2024-03-05 14:07:09". A
        // bare "2024-03-05" fails this parse and is set through the day alone. Text that fits
        // neither form leaves the control as it was.
        const QDateTime at = QDateTime::fromString(value.toString().trimmed().left(19).replace(u'T', u' '),
                                                   QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        const QDate day = QDate::fromString(value.toString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
        if (at.isValid())
            date->setDateTime(at);
        else if (day.isValid())
            date->setDate(day);
    } else if (auto* combo = qobject_cast<TLabelComboBox*>(c); combo && f && f->type == RecordField::Text) {
        // findText() answers -1 for an unknown entry; max() turns that into 0, so the first entry
        // is selected instead of none.
        combo->setCurrentIndex(std::max(0, combo->findText(value.toString().trimmed())));
    } else if (auto* edit = dynamic_cast<TCustomLabelBtnEdit*>(c))
        edit->SetText(value.toString());
    else if (auto* memo = qobject_cast<TLabelMemo*>(c))
        memo->setPlainText(value.toString());
    else if (auto* check = qobject_cast<QCheckBox*>(c))
        check->setChecked(value.toInt() != 0);
    else if (auto* combo = qobject_cast<TLabelComboBox*>(c))
        combo->setCurrentIndex(value.toInt());
}

// Changes the shown text only and leaves a picker's id alone. Controls that are not button edits
// are ignored.
void TBaseRecordDialog::setFieldName(int field, const QString& name)
{
    if (auto* edit = dynamic_cast<TCustomLabelBtnEdit*>(m_controls.value(field)))
        edit->SetText(name);
}

QString TBaseRecordDialog::fieldName(int field) const
{
    if (auto* edit = dynamic_cast<TCustomLabelBtnEdit*>(m_controls.value(field)))
        return edit->Text();
    return {};
}

void TBaseRecordDialog::setFieldEnabled(int field, bool on)
{
    if (QWidget* c = m_controls.value(field))
        c->setEnabled(on);
}

// Passes the whole dialog, so edits outside the spec's fields are reset as well.
void TBaseRecordDialog::clearControls()
{
    ClearDialogControls(*this, services().GetLoginDate());
}

// False also for a kind that has no copy box.
bool TBaseRecordDialog::copyChecked() const
{
    return chkCopy && chkCopy->isChecked();
}

void TBaseRecordDialog::setCopyEnabled(bool on)
{
    if (chkCopy)
        chkCopy->setEnabled(on);
}

void TBaseRecordDialog::setStopEnabled(bool on)
{
    if (chkStop)
        chkStop->setEnabled(on);
}

// Makes the four common edits read-only instead of disabling them; controls of other fields are
// not touched here.
void TBaseRecordDialog::setViewOnly()
{
    edtFullName->SetReadOnly(true);
    edtUserCode->SetReadOnly(true);
    edtNamepy->SetReadOnly(true);
    edtMemo->setReadOnly(true);
}

void TBaseRecordDialog::setOkEnabled(bool on)
{
    GBitbtn1->setEnabled(on);
}

void TBaseRecordDialog::setOkVisible(bool on)
{
    GBitbtn1->setVisible(on);
}

void TBaseRecordDialog::focusField(int field)
{
    // QTabWidget keeps its pages in an inner stacked widget, so a page's tab widget is its
    // grandparent, not its parent. The loop climbs from the control to the dialog and tests each
    // ancestor this way; indexOf() confirms that it really is a page. The page has to be shown
    // first, since a control on a hidden page cannot take the focus.
    if (QWidget* c = m_controls.value(field)) {
        // A field on a page of its own: that page comes forward first.
        for (QWidget* p = c->parentWidget(); p && p != this; p = p->parentWidget())
            if (auto* pages = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
                pages && pages->indexOf(p) >= 0)
                pages->setCurrentWidget(p);
        // The label edit is a composite; the keyboard focus belongs to its inner edit. tabOrder()
        // makes the same substitution.
        if (auto* edit = dynamic_cast<TCustomLabelBtnEdit*>(c))
            edit->Edit()->setFocus();
        else
            c->setFocus();
    }
}

// done() ends the exec() in run() and sets a result code that agrees with the frame's saved state.
void TBaseRecordDialog::closeDialog()
{
    done(frame().saved() ? QDialog::Accepted : QDialog::Rejected);
}

void TBaseRecordDialog::keyPressEvent(QKeyEvent* e)
{
    // Escape must not reach the base class, because QDialog would reject the dialog on its own and
    // the frame would have no say.
    if (e->key() == Qt::Key_Escape) {
        frame().escPressed();
        return;
    }
    TfrmDialogParent::keyPressEvent(e);
}

namespace {

// The widgets of a layout in the order they stand: rows top to bottom,
// the pages of a page control one after the other.
void collectInLayoutOrder(QLayout* layout, QList<QWidget*>& out)
{
    // Reached for a tab page without a layout and for spacer items, whose layout() is null.
    if (!layout)
        return;
    auto take = [&out](QLayoutItem* item) {
        if (!item)
            return;
        // A tab widget is replaced by the contents of its pages, including those not in front;
        // focusNextPrevChild() skips the hidden ones later. Any other widget is taken as one item,
        // without looking at its children.
        if (QWidget* w = item->widget()) {
            if (auto* pages = qobject_cast<QTabWidget*>(w)) {
                for (int p = 0; p < pages->count(); ++p)
                    collectInLayoutOrder(pages->widget(p)->layout(), out);
            } else {
                out.append(w);
            }
        } else {
            collectInLayoutOrder(item->layout(), out);
        }
    };
    // A form layout is read by row and role, so that the order follows the rows on screen. Roles
    // that a row does not use give a null item, which take() skips.
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        for (int row = 0; row < form->rowCount(); ++row)
            for (QFormLayout::ItemRole role : {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
                take(form->itemAt(row, role));
        return;
    }
    for (int i = 0; i < layout->count(); ++i)
        take(layout->itemAt(i));
}

} // namespace

// Rebuilt from the layouts on each call, so controls added after construction are included. The
// entry panel comes first, then the bottom panel with its boxes and buttons.
QList<QWidget*> TBaseRecordDialog::tabOrder() const
{
    QList<QWidget*> widgets;
    collectInLayoutOrder(pnlEntry->layout(), widgets);
    collectInLayoutOrder(pnlBottom->layout(), widgets);
    QList<QWidget*> order;
    for (QWidget* w : std::as_const(widgets)) {
        // The inner edit is listed because that is what focusWidget() reports; with the outer
        // control in the list, the current position would not be found.
        if (auto* edit = dynamic_cast<TCustomLabelBtnEdit*>(w))
            w = edit->Edit();
        // Keeps only widgets that accept Tab focus, each at its first place. A row spanning the
        // form can be answered for both the field and the spanning role and so be collected twice;
        // a repeat would make indexOf() lead Tab back to the earlier place.
        if ((w->focusPolicy() & Qt::TabFocus) && !order.contains(w))
            order.append(w);
    }
    return order;
}

bool TBaseRecordDialog::focusNextPrevChild(bool next)
{
    // Tab goes through the fields as they stand, whatever order made them;
    // fields hidden, disabled or on another page are passed over.
    const QList<QWidget*> order = tabOrder();
    QWidget* current = focusWidget();
    const qsizetype at = order.indexOf(current);
    // When the focus is on something outside the list, or there is nowhere else to go, Qt's own
    // handling takes over.
    if (at < 0 || order.size() < 2)
        return TfrmDialogParent::focusNextPrevChild(next);
    for (qsizetype step = 1; step < order.size(); ++step) {
        // Steps around the ring in either direction. With five entries, Tab from 4 gives (4 + 1) %
        // 5 = 0, and Shift+Tab from 0 gives (0 + 5 - 1) % 5 = 4. Adding the size first keeps the
        // index from going negative.
        QWidget* w = order[(at + (next ? step : order.size() - step)) % order.size()];
        if (w != current && w->isVisibleTo(this) && w->isEnabled()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // No other field can take the focus: it stays where it is, and true tells Qt that the key has
    // been dealt with.
    return true;
}

// The first focus is set here rather than in run(), since exec() shows the window and returns only
// after it is closed.
void TBaseRecordDialog::showEvent(QShowEvent* e)
{
    TfrmDialogParent::showEvent(e);
    frame().focusFirst();
}

// ---- the department ----------------------------------------------------------------------

const RecordKindSpec& departmentSpec()
{
    // Built on the first call and kept until the program ends, so a reference to it outlives any
    // dialog.
    static const RecordKindSpec spec = [] {
        RecordKindSpec s;
        s.kind = iface::sbtDType;
        s.cBase = QStringLiteral("D");
        s.insertProc = QStringLiteral("B_Insert_Bm;1");
        s.updateProc = QStringLiteral("B_update_Bm;1");
        s.parentParam = QStringLiteral("@Pid");
        s.idParam = QStringLiteral("@dataId");
        // The position in this list is the field number used by bindField(), fieldValue() and the
        // other accessors: 0 full name, 1 code, 2 memo, 3 mnemonic, 4 stop. Reordering the rows
        // renumbers the fields.
        s.fields = {
            {QStringLiteral("wh_mc"), QStringLiteral("@wh_mc"), RecordField::Text, RecordField::FullName},
            {QStringLiteral("ACode"), QStringLiteral("@aCode"), RecordField::Text, RecordField::Code},
            {QStringLiteral("notes"), QStringLiteral("@Notes"), RecordField::Text, RecordField::Memo},
            {QStringLiteral("mc_py"), QStringLiteral("@mc_py"), RecordField::Text, RecordField::Mnemonic},
            {QStringLiteral("deled"), QStringLiteral("@deled"), RecordField::Integer, RecordField::Stop},
        };
        s.clearInAdd = false;
        s.okInView = RecordKindSpec::OkInView::Hidden;
        s.refreshKind = iface::sbtDType;
        s.unreadableMessage = QStringLiteral("该记录有误或被其他用户删除，请检查！");
        s.codeMessages = {{-2, QStringLiteral("改部门已被使用不能进行分类！")}, {-8, QStringLiteral("该部门已被使用，不能再分类！")}};
        return s;
    }();
    return spec;
}

// Opens the department dialog modally and returns whether a record was saved. Captions not set
// here keep the defaults of RecordCaptions.
bool ShowDinfo(client::TdmClient& dm, QChar mode, const QString& dataId, const QString& templateId, QWidget* parent)
{
    RecordCaptions c;
    c.title = QStringLiteral("部   门");
    c.fullName = QStringLiteral("部门全名");
    c.fullNameNo = 2501;
    c.fullNameLength = 50;
    c.code = QStringLiteral("部门编号");
    c.codeNo = 2502;
    c.memoLength = 50;
    // Being non-empty, this caption also brings the stop box into being, which the spec's Stop
    // field needs as its control.
    c.copyBox = QStringLiteral("复制到下一部门     ");
    TBaseRecordDialog dialog(dm, departmentSpec(), c, mode, dataId, templateId, parent);
    return dialog.run();
}

} // namespace ledra::basedata

#include "session/AreaContext.h"
#include "modules/basedata/BaseKinds.h"
#include "modules/basedata/RecordDialogs.h"

#include <QtWidgets/QApplication>

namespace ledra::basedata {

// Enters one opener per kind. The department is registered by itself because its spec and opener
// stand apart from the recordKind() table.
void registerRecordDialogs()
{
    registerRecordDialog(iface::sbtDType, [](QChar mode, const QString& id, const QString& templateId) {
        // The data module is looked up each time a dialog is opened, not at registration; without
        // one the opener returns false and shows nothing.
        client::TdmClient* dm = client::areaDataModule();
        return dm && ShowDinfo(*dm, mode, id, templateId, QApplication::activeWindow());
    });
    for (int kind = 0; kind < kBaseKindCount; ++kind) {
        // Kinds without an entry in the table get no opener from this loop.
        if (!recordKind(kind))
            continue;
        // The kind is captured by value: the opener runs long after the loop variable is gone.
        registerRecordDialog(kind, [kind](QChar mode, const QString& id, const QString& templateId) {
            client::TdmClient* dm = client::areaDataModule();
            return dm && ShowRecordDialog(*dm, kind, mode, id, templateId, QApplication::activeWindow());
        });
    }
}

} // namespace ledra::basedata
