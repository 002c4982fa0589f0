// The base form: construction and look, the binding of the condition
// controls (InitControls / ControlsToConditions), the pick handler and the
// procedure run.
#include "forms/base/TLedraForm.h"

#include <QtGui/QKeyEvent>

#include "session/ClientDataSet.h"
#include "common/data/DataPacket.h"
#include "common/format/ButtonCaptions.h"
#include "controls/billgrid/GeneralWGrid.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/edits/EmptyDate.h"
#include "controls/edits/LabelEdits.h"
#include "controls/edits/LabelLabel.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/core/ConditionProcedures.h"
#include "forms/base/core/FormRules.h"
#include "session/messages/Messages.h"
#include "forms/print/FormPrint.h"

#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeySequence>
#include <QtGui/QShowEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QStyle>

#include <stdexcept>

namespace ledra::forms {

using namespace ledra::controls;
using billgrid::TGeneralWGrid;

namespace {

// A function-local static is built on first use, so setBasePicker can be called from another
// file's static initialisation without depending on link order. The picker starts out empty;
// SelectBaseInfo tests for that before calling it.
BasePicker& basePicker()
{
    static BasePicker picker;
    return picker;
}

AccountPicker& accountPicker()
{
    static AccountPicker picker;
    return picker;
}

HelpHandler& helpHandler()
{
    static HelpHandler handler;
    return handler;
}

// Packs a colour with red in the lowest byte and blue in the third: rgb(229, 235, 247) gives
// 0xF7EBE5. The toColor helper in initButtonEdit unpacks the same layout, so the two must change
// together.
TColor rgb(int r, int g, int b)
{
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}

TColor buttonFace()
{
    const QColor c = QApplication::palette().color(QPalette::Button);
    return rgb(c.red(), c.green(), c.blue());
}

// A missing "Tag" property reads as 0, the same as a tag of 0. Where the difference matters,
// InitControls asks the property itself whether it is valid.
int tagOf(const QObject* o)
{
    return o->property("Tag").toInt();
}

bool isPeriodKind(int kind)
{
    return kind == btPeriod || kind == btPeriodBegin || kind == btPeriodEnd;
}

// Year-month-day text, the form InitControls parses back with Qt::ISODate. An invalid date gives
// an empty string.
QString dateText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// Installs the picker for the whole process: every form shares the one instance, and a later call
// replaces the earlier picker.
void setBasePicker(BasePicker picker)
{
    basePicker() = std::move(picker);
}

void setAccountPicker(AccountPicker picker)
{
    accountPicker() = std::move(picker);
}

void setHelpHandler(HelpHandler handler)
{
    helpHandler() = std::move(handler);
}

// Qt keeps override cursors on a stack, so nested BusyCursor objects balance. The destructor pops
// this one's entry even when the guarded work throws.
BusyCursor::BusyCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

// ---- construction ------------------------------------------------------------------

TLedraForm::TLedraForm(client::TdmClient& dm, QWidget* parent)
    : QDialog(parent)
    , m_services(dm)
{
    FormCreate();
}

// The delegated constructor has already run FormCreate when the conditions are filled. Values pair
// with kinds by position and the longer list's surplus is ignored: three kinds with two values set
// two conditions.
TLedraForm::TLedraForm(client::TdmClient& dm, const QVariantList& values, const QList<int>& kinds, QWidget* parent)
    : TLedraForm(dm, parent)
{
    for (int i = 0; i < kinds.size() && i < values.size(); ++i)
        Conditions.set(kinds[i], values[i]);
}

TLedraForm::~TLedraForm() = default;

// Sets the default look. It runs from the constructor, where a call cannot reach a derived class's
// override, so a window that wants other colours has to set them later, before InitControls hands
// them to the grids and edits.
void TLedraForm::FormCreate()
{
    FF_BackColor = buttonFace();
    FF_BtnBottomColor = buttonFace();
    FF_GridFixedColor = rgb(229, 235, 247);
    FF_TotalColor = rgb(229, 235, 247);
    FF_TotalFontColor = 0;
    FF_ToolBarColor = 14213344;
    FF_GridSortColor = rgb(229, 235, 247);
    FF_GridRowColor1 = 0xFFFFFF;
    FF_GridRowColor2 = 0xFFFFFF;
    FF_GridUseTwoColor = true;
    FF_FocusColor = FF_BackColor;
    // Until FormShow fetches the real flags, a full-length list of false entries stands in for
    // them.
    DetailRightFlags = QList<bool>(kDetailRightCount, false);
}

void TLedraForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored, and must not set the form up again. A show made by the program does run FormShow,
    // also when a hidden form is shown a second time.
    if (!e->spontaneous())
        FormShow();
}

// Loads the rights and the help topic before InitForm, because the button setup in InitControls
// reads the rights through applyDetailRight. FunctionCaption is the lookup key for all three, so
// it must be set before the form is shown.
void TLedraForm::FormShow()
{
    DetailRights = m_services.GetFunctionDetailRights(FunctionCaption);
    DetailRightFlags = m_services.GetDetailRightFlags(FunctionCaption);
    HelpTopic = m_services.GetFunctionHelp(FunctionCaption);
    InitForm();
}

// When detailRightVisible yields no value, no right governs this kind and the control keeps the
// visibility it already has.
void TLedraForm::applyDetailRight(QWidget* control, int kind)
{
    if (const auto visible = detailRightVisible(DetailRights, DetailRightFlags, kind))
        control->setVisible(*visible);
}

// ---- InitControls ----------------------------------------------------------------------

QString TLedraForm::captionOf(QObject* control) const
{
    const auto* bound = dynamic_cast<FormBound*>(control);
    if (!bound)
        return {};
    const TFormBinding& b = bound->Binding();
    // Custom number 0 yields an empty string here, which does not mean that the control should be
    // blank. Callers that set captions, such as the caption helper in InitControls and
    // initButtonEdit, test for that case first and leave the laid-out text.
    if (b.ShowCustomCaption)
        return b.CustomCaptionNo == 0 ? QString() : m_services.GetLibString(b.CustomCaptionNo);
    return m_services.kindCaption(b.BasicType);
}

// Walks every descendant object once and sets it up by its class: captions, hints, rights and
// handlers, then the value held in Conditions for its kind. ControlsToConditions is the way back,
// so a change to how a control shows its value usually needs a matching change there.
bool TLedraForm::InitControls()
{
    m_initializing = true;
    // Clears the flag on every way out of the method, including an exception from a service call
    // halfway through the controls.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_initializing};

    auto hint = [this](QObject* sender) { SetStatusHint(sender); };
    auto caption = [this](QObject* c, auto&& apply) {
        const auto* bound = dynamic_cast<FormBound*>(c);
        // A custom caption of number 0 keeps the caption as laid out.
        if (bound && bound->Binding().ShowCustomCaption && bound->Binding().CustomCaptionNo == 0)
            return;
        apply(captionOf(c));
    };
    int radioCount = 0;
    int checkCount = 0;
    QList<QToolButton*> toolButtons;
    const QList<QObject*> components = findChildren<QObject*>();
    // The class tests run in order and the first match ends the work on an object. A control that
    // is both a ButtonKind and a QToolButton is therefore set up as a button and not queued among
    // the borrowing tool buttons.
    for (QObject* c : components) {
        if (auto* button = dynamic_cast<ButtonKind*>(c)) {
            button->OnHintEvent = hint;
            const int kind = button->Btntype();
            const client::TldButtonType entry = m_services.GetButtonType(kind);
            auto* widget = static_cast<QAbstractButton*>(qobject_cast<QAbstractButton*>(c));
            QString text = button->ShowCustomCaption
                ? (button->CustomCaptionNo == 0 ? widget->text() : m_services.GetLibString(button->CustomCaptionNo))
                : entry.Caption;
            const bool speed = qobject_cast<TGSpeedBtn*>(c) != nullptr;
            // Adds the mnemonic letter in brackets: caption "Print" with letter "P" becomes
            // "Print(&P)", which Qt shows with the P underlined and reacts to with Alt+P. Speed
            // buttons go without it.
            if (!speed && !entry.Letter.trimmed().isEmpty())
                text += QStringLiteral("(&") + entry.Letter + QStringLiteral(")");
            // A speed button that does not show its caption carries the text as its tooltip
            // instead, and initToolButton later copies that tooltip to a tool button of the same
            // tag.
            if (!speed || button->ShowCaption) {
                widget->setText(text);
            } else {
                widget->setText(QString());
                widget->setToolTip(text);
            }
            // A speed button of this kind is wired regardless of its tag; another button is left
            // alone when its tag equals the kind. UniqueConnection keeps a repeated InitControls
            // from opening the help twice per click.
            if (kind == gbtHelp && (speed || tagOf(c) != gbtHelp))
                connect(widget, &QAbstractButton::clicked, this, &TLedraForm::ShowFormHelp, Qt::UniqueConnection);
            if (kind == gbtToExcel && (speed || tagOf(c) != gbtToExcel))
                connect(widget, &QAbstractButton::clicked, this, &TLedraForm::exportClicked, Qt::UniqueConnection);
            applyDetailRight(widget, kind);
            continue;
        }
        if (auto* action = qobject_cast<QAction*>(c)) {
            // An action of a standard kind (by its tag): the kind's caption
            // and letter, its shortcut and the detail right.
            if (tagOf(action) == 0)
                continue;
            const int kind = ButtonKindOfTag(tagOf(action));
            applyButtonType(action, kind);
            if (const auto visible = detailRightVisible(DetailRights, DetailRightFlags, kind))
                action->setVisible(*visible);
            continue;
        }
        if (auto* tool = qobject_cast<QToolButton*>(c); tool && tool->property("Tag").isValid()) {
            toolButtons.append(tool); // after the buttons they borrow from have their captions and hints
            continue;
        }
        if (auto* grid = qobject_cast<TGeneralGrid*>(c)) {
            initGrid(grid);
            continue;
        }
        if (auto* wgrid = qobject_cast<TGeneralWGrid*>(c)) {
            initGrid(wgrid);
            continue;
        }
        auto* bound = dynamic_cast<FormBound*>(c);
        if (!bound)
            continue;
        const int kind = bound->Binding().BasicType;
        // Without a bound kind or with a null condition there is nothing to show, and most
        // branches below then leave the control's laid-out value in place.
        const bool hasSlot = kind != btNo && !Conditions.isNull(kind);
        const QString slotText = Conditions.text(kind);
        bound->Binding().OnHintEvent = hint;
        if (auto* label = qobject_cast<TLabelLabel*>(c)) {
            label->OnAfterChange = [this](QObject* s) { ShowConditionInfo(s); };
            caption(c, [&](const QString& t) { label->SetCaptionName(t); });
            if (hasSlot) {
                // For id-valued kinds the control keeps the id in Typeid and displays the name
                // looked up for it. ControlsToConditions reads the Typeid back, not the displayed
                // name.
                if (isIdValuedKind(kind)) {
                    label->SetTypeid(slotText);
                    label->SetCaptionValue(ConditionIdToName(kind, label->Typeid()));
                } else if (kind == btLMode) {
                    label->SetCaptionValue(LModeText);
                } else if (kind == btCMode) {
                    label->SetCaptionValue(CModeText);
                } else {
                    label->SetCaptionValue(slotText);
                }
            }
        } else if (auto* memo = qobject_cast<TLabelMemo*>(c)) {
            caption(c, [&](const QString& t) { memo->SetCaption(t); });
            if (hasSlot) {
                if (isIdValuedKind(kind)) {
                    memo->SetTypeid(slotText);
                    memo->setPlainText(ConditionIdToName(kind, slotText));
                } else {
                    memo->setPlainText(slotText);
                }
            }
        } else if (auto* combo = qobject_cast<TLabelComboBox*>(c)) {
            caption(c, [&](const QString& t) { combo->SetCaption(t); });
            // Period lists are refilled and start at entry 0, whatever the condition holds. Entry
            // 0 stands for the current period, which ControlsToConditions resolves to its number
            // when the input is read.
            if (isPeriodKind(kind)) {
                combo->setEditable(false);
                combo->clear();
                combo->addItems(FrameworkServices::PeriodChoiceTexts());
                combo->setCurrentIndex(0);
            } else if (hasSlot) {
                combo->setCurrentIndex(Conditions.integer(kind));
            }
        } else if (auto* edit = dynamic_cast<TCustomLabelBtnEdit*>(c)) {
            initButtonEdit(edit);
        } else if (auto* date = qobject_cast<TLabelDate*>(c)) {
            caption(c, [&](const QString& t) { date->SetCaption(t); });
            if (hasSlot) {
                // Fallback for a condition whose text is not a date: the first or last day of the
                // current period for the begin and end kinds, the log-in date for other kinds.
                auto defaultDate = [&] {
                    if (kind == btDateBegin)
                        return QDate::fromString(m_services.currentPeriodBegin(UnitType), Qt::ISODate);
                    if (kind == btDateEnd)
                        return QDate::fromString(m_services.currentPeriodEnd(UnitType), Qt::ISODate);
                    return m_services.GetLoginDate();
                };
                // The first ten characters hold year, month and day, so a time part after them
                // does not spoil the parse.
                const QDate read = QDate::fromString(slotText.left(10), Qt::ISODate);
                date->setDate(read.isValid() ? read : defaultDate());
            }
        } else if (auto* radio = qobject_cast<TGRadioButton*>(c)) {
            ++radioCount;
            const QString text = captionOf(c);
            if (kind != btNo) {
                if (hasSlot)
                    radio->setProperty("Tag", radioCount);
                radio->setText(QStringLiteral("(&%1)").arg(tagOf(radio)) + text);
            }
        } else if (auto* check = qobject_cast<TGCheckBox*>(c)) {
            ++checkCount;
            caption(c, [&](const QString& t) { check->setText(t); });
            if (hasSlot) {
                check->setProperty("Tag", checkCount);
                check->setChecked(Conditions.integer(kind) > 0);
            }
        } else if (auto* empty = qobject_cast<TLabelEmptyDate*>(c)) {
            caption(c, [&](const QString& t) { empty->SetCaption(t); });
            if (kind != btNo && !Conditions.isNull(kind))
                empty->SetDateStr(slotText);
            // Return and the keypad's Enter are separate Qt keys; both move the focus on.
            empty->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
                if (key == Qt::Key_Return || key == Qt::Key_Enter)
                    SelectNextControl();
            };
        } else if (auto* group = qobject_cast<TGRadioGroup*>(c)) {
            caption(c, [&](const QString& t) { group->setTitle(t); });
            if (hasSlot)
                group->SetItemIndex(Conditions.integer(kind));
        } else if (auto* box = qobject_cast<TGGroupBox*>(c)) {
            caption(c, [&](const QString& t) { box->setTitle(t); });
        }
    }
    for (QToolButton* tool : toolButtons)
        initToolButton(tool, components);
    return true;
}

// Wires a button edit and fills it from its condition. A kind of btNo still gets its handlers,
// caption and colours, but no value and no picker.
void TLedraForm::initButtonEdit(TCustomLabelBtnEdit* edit)
{
    const int kind = edit->Binding().BasicType;
    edit->OnAfterChange = [this](QObject* s) { ShowConditionInfo(s); };
    edit->OnSelectNextC = [this](QObject*) { SelectNextControl(); };
    const TFormBinding& b = edit->Binding();
    if (!(b.ShowCustomCaption && b.CustomCaptionNo == 0))
        edit->SetCaption(captionOf(edit));
    const QString name = objectName();
    // Windows whose object name contains one of these texts show their edits flat and in the
    // form's background colour, so renaming such a window changes its look.
    const bool formLook = name.contains(u"frmBillParent") || name.contains(u"frmIniGoodsStocksInputAvg");
    auto toColor = [](TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); };
    edit->SetColor(formLook ? toColor(FF_BackColor) : QColor(Qt::white));
    edit->SetFocusColor(toColor(FF_FocusColor));
    if (formLook)
        edit->SetFlat(true);
    if (kind == btNo)
        return;
    if (!Conditions.isNull(kind)) {
        const QString slotText = Conditions.text(kind);
        if (isIdValuedKind(kind)) {
            // An edit with ImmeEvaluate does not take the id from the condition; the name below is
            // then looked up from the Typeid the edit already has.
            if (!edit->ImmeEvaluate)
                edit->SetTypeid(slotText);
            edit->SetText(ConditionIdToName(kind, edit->Typeid()));
            // SetText forgets the id of a blank text; the slot keeps it.
            if (!edit->ImmeEvaluate)
                edit->SetTypeid(slotText);
            // Marks the shown text as unchanged by the user. SelectBaseInfo compares against it to
            // tell typed search text from a name that was merely displayed.
            edit->LastText = edit->Text();
            // Sonnum otherwise receives a picked record's child count. The all-records id has not
            // come from a pick here, so it gets a fixed positive count.
            if (edit->Typeid() == kAllRecordsId)
                edit->Binding().Sonnum = 100;
        } else {
            edit->SetText(slotText);
        }
    }
    // The picker works with record ids, so edits of plain-text kinds are not connected to it even
    // when RunSelectBasic is set.
    if (edit->RunSelectBasic && isIdValuedKind(kind))
        edit->OnSelectBasic = [this](QObject* s, const QString& mode, bool& handled) { SelectBaseInfo(s, mode, handled); };
}

void TLedraForm::applyButtonType(QAction* action, int kind)
{
    const client::TldButtonType entry = m_services.GetButtonType(kind);
    action->setText(entry.Letter.isEmpty() ? entry.Caption : entry.Caption + QStringLiteral("(&") + entry.Letter + QStringLiteral(")"));
    // An empty shortcut in the button table leaves the action with the shortcut it already has.
    if (!entry.Shortcut.isEmpty())
        action->setShortcut(QKeySequence::fromString(entry.Shortcut));
}

// A tool bar button laid out with a tag and no action borrows what the
// window's standard button of the same tag does, so both stay in step.
// Qt's own inner tool buttons carry no tag and are left alone.
void TLedraForm::initToolButton(QToolButton* tool, const QList<QObject*>& components)
{
    // Qt moves a filter that is already installed instead of adding it twice, so repeated setup is
    // harmless here.
    tool->installEventFilter(this); // mouse moves reach MouseMoveHint
    // Without tracking, Qt sends move events only while a mouse button is held, and the hint would
    // not follow plain hovering.
    tool->setMouseTracking(true);
    if (tool->defaultAction())
        return;
    tool->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const int kind = ButtonKindOfTag(tagOf(tool));
    const client::TldButtonType entry = m_services.GetButtonType(kind);
    // The first button with the same tag lends its behaviour and the search stops there. Without a
    // match the tool button keeps its own text and gets no click connection.
    for (QObject* other : components) {
        auto* lender = dynamic_cast<ButtonKind*>(other);
        auto* lenderButton = qobject_cast<QAbstractButton*>(other);
        if (!lender || !lenderButton || lender->BtnTag() != tagOf(tool))
            continue;
        // Starting again from the lender's tooltip also keeps the shortcut appended further down
        // from piling up when InitControls runs more than once.
        tool->setToolTip(lenderButton->toolTip());
        // The click is forwarded to the lender instead of its handler being copied, so handlers
        // connected to the lender later take effect too, and a disabled lender ignores the click.
        connect(tool, &QToolButton::clicked, lenderButton, &QAbstractButton::click, Qt::UniqueConnection);
        if (!lender->ShowCustomCaption)
            tool->setText(entry.Caption);
        else if (lender->CustomCaptionNo != 0)
            tool->setText(m_services.GetLibString(lender->CustomCaptionNo));
        else if (qobject_cast<TGBitbtn*>(other))
            tool->setText(lenderButton->text()); // a speed button's own caption is not lent
        break;
    }
    // The right may set a control visible, so a button that was hidden explicitly is left out and
    // stays hidden.
    if (!tool->isHidden())
        applyDetailRight(tool, kind);
    const QString shortcut = entry.Shortcut.toUpper();
    const QString hint = tool->toolTip();
    tool->setToolTip(hint.isEmpty() ? shortcut : hint + QStringLiteral("(") + shortcut + QStringLiteral(")"));
}

bool TLedraForm::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only observes the move; the event still goes on to the tool button.
    if (event->type() == QEvent::MouseMove && qobject_cast<QToolButton*>(watched))
        MouseMoveHint(watched);
    return QDialog::eventFilter(watched, event);
}

// The name under which a grid's layout is kept, built from window class, grid name, function
// caption and suffix. Changing any of them gives another key, so a layout stored under the old one
// is no longer found. Beyond 255 characters the end is cut, the suffix first.
QString TLedraForm::gridLayoutKey(const QWidget* grid) const
{
    return (metaObject()->className() + grid->objectName() + FunctionCaption + LayoutSuffix).left(255);
}

void TLedraForm::initGrid(TGeneralGrid* grid)
{
    GeneralGridModel& m = grid->Model();
    // Handlers are set only where none exists, so a window can install its own before
    // InitControls, and a second run does not replace them. This one swaps in the service's text
    // for kinds 1 to 500 and keeps the field's own name when that text is empty.
    if (!m.OnFieldDisNameForLanguage)
        m.OnFieldDisNameForLanguage = [this](int kind, QString& text) {
            const QString t = m_services.GetUIText(kind);
            if (kind >= 1 && kind <= 500 && !t.isEmpty())
                text = t;
        };
    if (!m.OnFieldNoForTextBase)
        m.OnFieldNoForTextBase = [this](int kind, QString& text) {
            // Cells of this kind hold the number of a bill style and are shown by its name. Text
            // that is not a number is looked up as 0.
            if (kind == 98)
                text = m_services.GetBillStyleName(text.trimmed().toInt());
        };
    grid->SetDefaultRowHeight(kGridRowHeight);
    m.SetNoteFileName(gridLayoutKey(grid));
    grid->SetFixedColor(FF_GridFixedColor);
    m.SetTotalColor(FF_TotalColor);
    m.SetSortColor(FF_GridSortColor);
    m.SetTotalFontColor(FF_TotalFontColor);
    m.SetBackColor(FF_BackColor);
    m.SetRowColors(FF_GridRowColor1, FF_GridRowColor2, FF_GridUseTwoColor);
    m.SetTotalCol(1);
    // Mode 2 is a window's own choice and is kept; other modes are replaced according to the
    // quantity-totals setting.
    if (grid->TotalMode() != 2)
        grid->SetTotalMode(m_services.UseQuantityTotals() ? 0 : 1);
    grid->SetFilterDateRange(QDate::fromString(m_services.currentPeriodBegin(UnitType), Qt::ISODate),
                             QDate::fromString(m_services.currentPeriodEnd(UnitType), Qt::ISODate));
    // Applied last, when the handlers, layout name, colours and total mode are in place.
    grid->ApplyFieldList();
}

// The editable grid shares the layout key, the colours and the date range with the list grid, but
// gets no text handlers, total settings or field list here.
void TLedraForm::initGrid(TGeneralWGrid* grid)
{
    grid->SetDefaultRowHeight(kGridRowHeight);
    billgrid::GeneralWGridModel& m = grid->Model();
    m.SetNoteFileName(gridLayoutKey(grid));
    grid->SetFixedColor(FF_GridFixedColor);
    m.SetSortColor(FF_GridSortColor);
    m.SetBackColor(FF_BackColor);
    grid->SetFilterDateRange(QDate::fromString(m_services.currentPeriodBegin(UnitType), Qt::ISODate),
                             QDate::fromString(m_services.currentPeriodEnd(UnitType), Qt::ISODate));
}

// ---- ControlsToConditions -----------------------------------------------------------------

void TLedraForm::ControlsToConditions()
{
    const QList<QObject*> components = findChildren<QObject*>();
    for (QObject* c : components) {
        if (auto* grid = qobject_cast<TGeneralGrid*>(c)) {
            grid->SaveLayout();
            continue;
        }
        if (auto* wgrid = qobject_cast<TGeneralWGrid*>(c)) {
            wgrid->SaveLayout();
            continue;
        }
        auto* bound = dynamic_cast<FormBound*>(c);
        if (!bound || bound->Binding().BasicType == btNo)
            continue;
        const int kind = bound->Binding().BasicType;
        if (auto* label = qobject_cast<TLabelLabel*>(c)) {
            Conditions.set(kind, isIdValuedKind(kind) ? label->Typeid() : label->CaptionValue());
        } else if (auto* memo = qobject_cast<TLabelMemo*>(c)) {
            Conditions.set(kind, isIdValuedKind(kind) ? memo->Typeid() : memo->toPlainText());
        } else if (auto* combo = qobject_cast<TLabelComboBox*>(c)) {
            int index = combo->currentIndex();
            // Entry 0 means the current period and is stored as its number; the other entries are
            // stored as they are. With period 5 current, index 0 is stored as 5 and index 3 as 3.
            if (isPeriodKind(kind) && index == 0)
                index = m_services.currentPeriod(UnitType);
            Conditions.set(kind, index);
        } else if (auto* edit = dynamic_cast<TCustomLabelBtnEdit*>(c)) {
            Conditions.set(kind, isIdValuedKind(kind) ? edit->Typeid() : edit->Text());
        } else if (auto* date = qobject_cast<TLabelDate*>(c)) {
            Conditions.set(kind, dateText(date->date()));
        } else if (auto* radio = qobject_cast<TGRadioButton*>(c)) {
            // Radio buttons of one kind share a condition, so only the checked one may write its
            // tag; an unchecked one would otherwise overwrite the choice.
            if (radio->isChecked())
                Conditions.set(kind, tagOf(radio));
        } else if (auto* check = qobject_cast<TGCheckBox*>(c)) {
            Conditions.set(kind, check->isChecked());
        } else if (auto* empty = qobject_cast<TLabelEmptyDate*>(c)) {
            Conditions.set(kind, empty->DateStr());
        } else if (auto* group = qobject_cast<TGRadioGroup*>(c)) {
            const int index = group->ItemIndex();
            Conditions.set(kind, index);
            // The index can lie outside the list when nothing is chosen, which gives an empty
            // text. The text is kept beside the index because InitControls shows LModeText and
            // CModeText in labels, where a bare number would say nothing.
            const QString chosen = index >= 0 && index < group->Items().size() ? group->Items()[index] : QString();
            if (kind == btLMode)
                LModeText = chosen;
            else if (kind == btCMode)
                CModeText = chosen;
            else if (kind == btCType)
                CTypeText = chosen;
        }
    }
}

// ---- pick handler ---------------------------------------------------------------------------

void TLedraForm::SelectBaseInfo(QObject* sender, const QString& mode, bool& handled)
{
    handled = false;
    auto* edit = dynamic_cast<TCustomLabelBtnEdit*>(sender);
    if (!edit || !edit->RunSelectBasic)
        return;
    const int kind = edit->Binding().BasicType;
    BasePickRequest request;
    request.basicType = kind;
    // The typed text becomes a search only if the key press follows a real edit. With LastText
    // "Main", typing "Ma" searches for "Ma", while an untouched "Main" opens the picker without a
    // search.
    if (mode == u"KEYDOWN" && edit->Text() != edit->LastText)
        request.searchText = edit->Text();
    request.options = edit->SelectOptions;
    bool proceed = true;
    // The window may veto the pick through proceed before any picker opens.
    if (OnBeforeSelectBaseInfo)
        OnBeforeSelectBaseInfo(sender, request, proceed);
    if (!proceed)
        return;
    const bool account = kind == btAtype || kind == btATypeCW;
    if (account) {
        // Accounts are picked in the chart's own picker, never the base list's.
        BasePickedRecord r;
        if (!accountPicker()) {
            ShowMsg(QStringLiteral("科目选择窗口还没有安装，不能选择%1。").arg(m_services.kindCaption(kind).trimmed()), QString(),
                    TMsgKind::mkInformation, TMsgButton::mbtOK);
            return;
        }
        if (!accountPicker()(request, r))
            return;
        // Picking the account already shown changes nothing and skips OnAfterSelectBaseInfo, so
        // its follow-up work does not run for an unchanged value.
        if (r.id.trimmed() != edit->Typeid().trimmed()) {
            Conditions.set(kind, r.id);
            // The text goes in before the id because SetText drops the id when the text is blank;
            // in the other order a record without a name would lose its id.
            edit->SetText(r.name);
            edit->SetTypeid(r.id);
            edit->LastText = r.name;
            edit->Binding().Sonnum = r.childCount;
            if (OnAfterSelectBaseInfo)
                OnAfterSelectBaseInfo(sender, {BasePickedRecord{r.id, r.name, r.code, r.childCount, 0, 0}});
        }
        handled = true;
        return;
    }
    QList<BasePickedRecord> picked;
    if (!basePicker()) {
        ShowMsg(QStringLiteral("基本信息选择窗口还没有安装，不能选择%1。").arg(m_services.kindCaption(kind).trimmed()), QString(),
                TMsgKind::mkInformation, TMsgButton::mbtOK);
        return;
    }
    // The picker may return several records. The first fills the edit, and OnAfterSelectBaseInfo
    // receives the whole list.
    if (!basePicker()(request, picked) || picked.isEmpty())
        return;
    const BasePickedRecord& r = picked.first();
    // Rec is compared only when the edit already has a positive one. With Rec 0, a matching id and
    // name count as the same record; with Rec 7, a picked record 9 is a change even if both match.
    const bool same = r.id.trimmed() == edit->Typeid().trimmed() && (edit->Rec <= 0 || edit->Rec == r.rec)
        && r.name.trimmed() == edit->Text().trimmed();
    if (!same) {
        Conditions.set(kind, r.id);
        edit->SetText(r.name);
        edit->SetTypeid(r.id);
        edit->LastText = r.name;
        edit->Binding().Sonnum = r.childCount;
        edit->Rec = r.rec;
        edit->DepAttr = r.depAttr;
        if (OnAfterSelectBaseInfo)
            OnAfterSelectBaseInfo(sender, picked);
    }
    handled = true;
}

// ---- procedures and the rest ------------------------------------------------------------------

int TLedraForm::ExecProc(controls::TParams* outputs)
{
    BusyCursor busy;
    return execConditionProc(m_services, ProcName, Conditions, outputs);
}

int TLedraForm::OpenQuery(controls::TParams*)
{
    throw std::logic_error("TLedraForm::OpenQuery is abstract: the window's parent runs the query");
}

bool TLedraForm::ShowQueryData()
{
    throw std::logic_error("TLedraForm::ShowQueryData is abstract: the window's parent shows the rows");
}

void TLedraForm::TemplateEdit(const QString& title, int)
{
    EditFormTemplate(title.isEmpty() ? windowTitle() : title);
}

void TLedraForm::TemplatePreview(const QString& title)
{
    PreviewFormTemplate(*this, title.isEmpty() ? windowTitle() : title);
}

void TLedraForm::TemplatePrint(const QString& title)
{
    PrintFormReport(*this, title.isEmpty() ? windowTitle() : title);
}

void TLedraForm::EditFormTemplate(const QString& name)
{
    // The print head is filled before the template editor opens, so that the editor finds the
    // form's current head data.
    FillPrintHead(*this, true);
    EditTemplate(name.isEmpty() ? windowTitle() : name);
}

int TLedraForm::ExportFormReport(const QString& name)
{
    // The namespace is needed: the member of the same name hides the free function inside this
    // class.
    return forms::ExportFormReport(*this, name);
}

void TLedraForm::ExportReport(QObject*)
{
    ExportFormReport(windowTitle());
}

void TLedraForm::exportClicked()
{
    // sender() is the clicked button, which is only known while this runs as a slot; after a
    // direct call it would be null.
    ExportReport(sender());
}

// focusNextChild is protected in QWidget, so outside helpers such as EnterToNext move the focus
// through this method.
void TLedraForm::SelectNextControl()
{
    focusNextChild();
}

namespace {

// An event filter that turns Enter into a focus move. The form is its QObject parent and deletes
// it, so m_form stays valid for the filter's whole life.
class EnterToNext : public QObject {
public:
    explicit EnterToNext(TLedraForm* form)
        : QObject(form)
        , m_form(form)
    {
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_form->SelectNextControl();
                // The key is consumed here; passed on, it could reach the dialog and press its
                // default button.
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    TLedraForm* m_form;
};

} // namespace

void TLedraForm::EnterMovesToNext(QWidget* control)
{
    // The property marks a control that already has its filter, so calling this again for the same
    // control does not pile up further ones.
    if (!control || control->property("ledraEnterToNext").toBool())
        return;
    control->setProperty("ledraEnterToNext", true);
    control->installEventFilter(new EnterToNext(this));
}

void TLedraForm::ShowFormHelp()
{
    if (helpHandler())
        helpHandler()(HelpTopic);
    else
        ShowMsg(QStringLiteral("没有安装帮助。"), QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
}

// Returns the first grid of either class in the order of findChildren, or null when the window has
// none. The result can go straight to loadGridFrom, which works out the class again and answers
// false for null.
QObject* TLedraForm::firstGrid() const
{
    for (QObject* c : findChildren<QObject*>())
        if (qobject_cast<TGeneralGrid*>(c) || qobject_cast<TGeneralWGrid*>(c))
            return c;
    return nullptr;
}

// Chooses how the rows reach the grid: an unpaged set as one packet, a paged set page by page into
// a list grid, and a paged set for any other grid by reading all pages first.
bool TLedraForm::loadGridFrom(QObject* grid, const client::ClientDataSet& rows, const QList<int>& maskedKinds)
{
    if (!rows.paged())
        return loadGridFrom(grid, rows.data(), maskedKinds);
    if (auto* list = qobject_cast<TGeneralGrid*>(grid)) {
        // The masks hold before the first page arrives: a paged grid empties
        // the masked kinds of every page it reads.
        list->Model().ClearMaskedKinds();
        for (int kind : maskedKinds)
            list->Model().MaskKinds({kind});
        list->LoadPages(rows.pages());
        return true;
    }
    // Only the list grid can take pages, so here the whole result is fetched into memory before
    // loading.
    return loadGridFrom(grid, rows.pages()->readAll(), maskedKinds);
}

bool TLedraForm::loadGridFrom(QObject* grid, const DataPacket& rows, const QList<int>& maskedKinds)
{
    // The rows are loaded, then the masked kinds' cells emptied before
    // anything draws or totals them.
    auto clearMasked = [&](auto& model, int lastRow) {
        // Masks from an earlier load are dropped first, so a kind that is no longer masked shows
        // its values again.
        model.ClearMaskedKinds();
        for (int kind : maskedKinds) {
            model.MaskKinds({kind});
            for (int r = 1; r <= lastRow; ++r)
                model.SetDataCell(kind, r, QString());
        }
    };
    if (auto* list = qobject_cast<TGeneralGrid*>(grid)) {
        list->LoadFromDataSet(rows);
        clearMasked(list->Model(), list->Model().DataRowCount());
        return true;
    }
    if (auto* editable = qobject_cast<TGeneralWGrid*>(grid)) {
        editable->LoadFromDataSet(rows);
        // Row 0 is not a data row but is included in RowCount, hence the subtraction: a count of
        // 11 clears rows 1 to 10.
        clearMasked(editable->Model(), editable->Model().RowCount() - 1);
        return true;
    }
    // Neither grid class matched, or grid was null; nothing has been loaded.
    return false;
}

} // namespace ledra::forms
