/*
 * Builds the asset card window and carries its values between the widgets and the AssetCard it
 * holds. The constructor loads a stored card, fills the widgets and only then connects the
 * handlers that watch them. From there recalc derives values while the user types, and fromFields
 * copies the widgets back before a calculation, a print, a voucher view or a save. The
 * depreciation account takes another way: choosing one writes it straight into the card's fields.
 * The free functions supply the department list, the chart picker, the sub-equipment grid and the
 * editing keys.
 */
#include "modules/assets/TfrmFixAddEdit.h"

#include "common/assets/Depreciation.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/routines/NumberParsers.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/assets/AssetMessages.h"
#include "modules/assets/AssetPrint.h"
#include "modules/assets/SubEquipmentGrid.h"
#include "modules/assets/TfrmFixBasic.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::assets {

// A true result means the key is used up and must not be passed on to the dialog, which would
// close itself on Escape. With enterMoves false, Enter is left to the caller.
bool cardKeyTaken(QDialog& card, QKeyEvent* e, bool enterMoves, const std::function<void()>& save)
{
    if (enterMoves && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier); // the focus moves as by Tab
        // The event goes to the card itself, since QWidget answers a Tab press by moving the focus
        // to the next child. sendEvent returns only after delivery, so the event can live on the
        // stack.
        QCoreApplication::sendEvent(&card, &tab);
        return true;
    }
    if (e->key() != Qt::Key_Escape)
        return false;
    // Cancel leaves without saving; it does not go back to editing. After OK it is up to save
    // whether the card closes.
    if (confirmed(QStringLiteral("是否保存才编辑的基本信息？")))
        save();
    else
        card.reject();
    return true;
}

void fillDepartmentCombo(QComboBox* box, client::TdmClient& dm, qint64 chosen)
{
    client::ClientDataSet departments(QStringLiteral("cdsDept"));
    // The blank item stands first and carries 0, so index 0 can serve as the fallback below.
    box->addItem(QString(), 0);
    // When the query fails, the blank item stays alone in the box.
    if (dm.OpenSQLData(QStringLiteral("AssetCard.Departments"), departments))
        for (departments.first(); !departments.eof(); departments.next())
            box->addItem(departments.fieldByName(u"wh_mc").asString().trimmed(), departments.fieldByName(u"Rec").asInteger());
    // findData gives -1 for a number that is not listed, and max turns that into the blank item.
    // With departments 3 and 7 in the box, 7 selects index 2 and 5 selects index 0.
    box->setCurrentIndex(std::max(0, box->findData(chosen)));
}

// The text handed in is what the account field shows, so a later pick starts from the code and
// name chosen before. Both parts are trimmed before they are joined: "1602 " and "Depreciation"
// give "1602 Depreciation".
std::optional<std::pair<QString, QString>> pickChartAccount(client::TdmClient& dm, const QString& text, bool search, QWidget* parent)
{
    accounts::TAtypeBase chosen;
    if (!accounts::SelectAccount(dm, QStringLiteral("0000000000"), text, chosen, 0, false, false, QString(), search, parent))
        return std::nullopt;
    return std::pair{chosen.dataid, chosen.aCode.trimmed() + u' ' + chosen.wh_mc.trimmed()};
}

SubEquipmentGrid* makeSubEquipmentGrid(client::TdmClient& dm, forms::FrameworkServices& services, bool readOnly, QWidget* parent)
{
    // The grid is given one less than "billrow": a value of 10 passes 9.
    const int rows = StrToIntSafe(dm.ReadSysValueCW(QStringLiteral("billrow")));
    return new SubEquipmentGrid(rows - 1, readOnly, services.GetLoginDate(), parent);
}

// The order of the steps matters. The widgets must all exist before toFields and recalc run,
// because these reach across the whole form, and the change handlers are connected after the first
// fill so that filling does not count as an edit.
TfrmFixAddEdit::TfrmFixAddEdit(client::TdmClient& dm, qint64 id, bool readOnly, bool opening, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_card(services(), id, readOnly, opening)
{
    setObjectName(QStringLiteral("frmFixAddEdit"));
    setWindowTitle(QStringLiteral("固定资产卡片"));
    SetTitle(QStringLiteral("固定资产卡片"));
    // With id 0 there is no stored card to load, and the fields stay as the AssetCard constructor
    // set them.
    if (id != 0)
        m_card.load();
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* tabs = new QTabWidget(pnlEntry);
    auto* page = new QWidget(tabs);
    auto* form = new QFormLayout(page);
    tabs->addTab(page, QStringLiteral("固定资产卡片"));
    subGrid = makeSubEquipmentGrid(dm, services(), readOnly, tabs);
    tabs->addTab(subGrid, QStringLiteral("附属设备"));
    layout->addWidget(tabs);
    // Each call of edit, combo or baseField adds one row to the form, so the order of the calls
    // below is the order on screen.
    const auto edit = [&](const QString& caption, int maxLength) {
        auto* e = new QLineEdit(pnlEntry);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        e->setReadOnly(readOnly);
        form->addRow(caption, e);
        return e;
    };
    const auto combo = [&](const QString& caption) {
        auto* c = new QComboBox(pnlEntry);
        // A combo box has no read-only state, so it is disabled; a read-only line edit still lets
        // its text be selected and copied.
        c->setEnabled(!readOnly);
        form->addRow(caption, c);
        return c;
    };
    // Categories, addition modes and usage states are picked from their lists.
    const auto baseField = [&](const QString& caption, QChar kind, int filter) {
        auto* field = new FixBaseField(dm, kind, filter, pnlEntry);
        field->setPickable(!readOnly);
        form->addRow(caption, field);
        return field;
    };
    mkUserCode = edit(QStringLiteral("固定资产编号:"), 25);
    mkfullName = edit(QStringLiteral("固定资产名称:"), 50);
    mkTypeName = baseField(QStringLiteral("固定资产类别:"), u'C', 0);
    mkGG = edit(QStringLiteral("规格型号:"), 50);
    cbxDept = combo(QStringLiteral("所属部门:"));
    mkAddMinus = baseField(QStringLiteral("增减方式:"), u'A', 0);
    mkState = baseField(QStringLiteral("使用状况:"), u'U', 0);
    mkOriTotal = edit(QStringLiteral("入账原值:"), 20);
    mkHisdep = edit(QStringLiteral("累计折旧:"), 20);
    chkNoDepreciation = new QCheckBox(QStringLiteral("不记提折旧"), pnlEntry);
    form->addRow(QString(), chkNoDepreciation);
    REditLess = edit(QStringLiteral("减值准备:"), 20);
    mkNetValue = edit(QStringLiteral("净值:"), 20);
    mkHW = edit(QStringLiteral("存放位置:"), 100);
    dtpDate = new QDateEdit(pnlEntry);
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    form->addRow(QStringLiteral("入账日期:"), dtpDate);
    mkPvalrate = edit(QStringLiteral("预计净残值率:"), 20);
    mkPvalue = edit(QStringLiteral("预计净残值:"), 20);
    cbxDeptype = combo(QStringLiteral("折旧方法:"));
    cbxDeptype->addItems(depreciationMethods());
    mkPMonth = edit(QStringLiteral("预计使用月份:"), 10);
    mkAMonth = edit(QStringLiteral("已计提月份:"), 10);
    mkMonthrate = new QLabel(pnlEntry);
    mkMonthdep = new QLabel(pnlEntry);
    form->addRow(QStringLiteral("月折旧率:"), mkMonthrate);
    form->addRow(QStringLiteral("月折旧额:"), mkMonthdep);
    auto* account = new QHBoxLayout;
    mkAccount = new QLineEdit(pnlEntry);
    // The account is held by its id, which typed text cannot supply, so the field changes only
    // through the picker.
    mkAccount->setReadOnly(true);
    btnAccount = new QPushButton(QStringLiteral("..."), pnlEntry);
    btnAccount->setEnabled(!readOnly);
    account->addWidget(mkAccount);
    account->addWidget(btnAccount);
    form->addRow(QStringLiteral("对应折旧科目:"), account);
    auto* buttons = new QHBoxLayout;
    bbYes = new QPushButton(QStringLiteral("确定"), pnlEntry);
    bbCancel = new QPushButton(QStringLiteral("取消"), pnlEntry);
    BitBtn2 = new QPushButton(QStringLiteral("打印"), pnlEntry);
    btnVoucher = new QPushButton(QStringLiteral("记账凭证"), pnlEntry);
    btnVoucher->setToolTip(QStringLiteral("查看记账凭证"));
    // No voucher to see while the vouchers wait for the finance side, nor for an opening card.
    btnVoucher->setVisible(dm.ReadSysValueCW(QStringLiteral("FixAndCW")).trimmed() != u"1" && !opening
                           && StrToIntSafe(dm.ReadSysValueCW(QStringLiteral("period"))) != 0);
    buttons->addStretch();
    buttons->addWidget(bbYes);
    buttons->addWidget(bbCancel);
    buttons->addWidget(btnVoucher);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    const AssetCardFields& f = m_card.fields;
    // toFields does not touch the department, so the box is both filled and set here.
    fillDepartmentCombo(cbxDept, dm, f.departmentRec);
    toFields();
    // textEdited fires for the user's typing but not for setText, so recalc can write the net and
    // salvage fields without calling itself again.
    for (QLineEdit* e : {mkOriTotal, mkHisdep, REditLess, mkPvalrate, mkPvalue, mkPMonth, mkAMonth})
        connect(e, &QLineEdit::textEdited, this, &TfrmFixAddEdit::recalc);
    // The life rule depends on the method, so it is applied to the life field before the values
    // are worked out from it.
    connect(cbxDeptype, &QComboBox::currentTextChanged, this, [this] {
        lifeLeftField();
        recalc();
    });
    // The value rules on leaving a field (none on a read-only card).
    if (!readOnly) {
        // salvageRateLeft works on rate in place. When it returns false, the text it left there
        // replaces what was typed, and because setText sends no textEdited, recalc has to be
        // called by hand.
        connect(mkPvalrate, &QLineEdit::editingFinished, this, [this] {
            QString rate = mkPvalrate->text();
            if (!salvageRateLeft(rate)) {
                mkPvalrate->setText(rate);
                recalc();
            }
        });
        connect(mkPMonth, &QLineEdit::editingFinished, this, [this] {
            lifeLeftField();
            recalc();
        });
        // A refused code puts the focus back into its field.
        connect(mkUserCode, &QLineEdit::editingFinished, this, [this] {
            if (!m_card.codeLeft(mkUserCode->text()))
                mkUserCode->setFocus();
        });
        // Only an editable card gets the filter, so Enter in the account field opens no picker on
        // a read-only one.
        mkAccount->installEventFilter(this);
    }
    connect(btnAccount, &QPushButton::clicked, this, [this] {
        if (const auto chosen = pickChartAccount(services().dataModule(), mkAccount->text(), false, this))
            chooseAccount(chosen->first, chosen->second);
    });
    connect(bbYes, &QPushButton::clicked, this, &TfrmFixAddEdit::bbYesClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The widgets are read back first, so the voucher is looked up from what the window shows now,
    // saved or not. Printing below does the same.
    connect(btnVoucher, &QPushButton::clicked, this, [this] {
        fromFields();
        m_card.viewVoucher();
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        fromFields();
        printAssetGrid(QStringLiteral("固定资产打印"), cardPrintHead(m_card.fields, m_card.monthly()), *subGrid);
    });
    // Filling the widgets by setText started no handler, so the derived values are worked out once
    // here.
    recalc();
}

void TfrmFixAddEdit::toFields()
{
    const AssetCardFields& f = m_card.fields;
    mkUserCode->setText(f.code);
    mkfullName->setText(f.name);
    mkGG->setText(f.model);
    mkHW->setText(f.location);
    mkOriTotal->setText(f.initialValue);
    mkHisdep->setText(f.accumulated);
    REditLess->setText(f.impairment);
    mkNetValue->setText(f.netValue);
    mkPvalrate->setText(f.salvageRate);
    mkPvalue->setText(f.salvageValue);
    mkPMonth->setText(f.life);
    mkAMonth->setText(f.used);
    mkAccount->setText(f.depreciationAccountName);
    mkTypeName->set(f.categoryId, f.categoryName);
    mkAddMinus->set(f.modeId, f.modeName);
    mkState->set(f.stateId, f.stateName);
    subGrid->setRows(f.subEquipment);
    dtpDate->setDate(f.entryDate);
    // The box asks the opposite of the field: ticked means no depreciation. The value is turned
    // round here and again in fromFields.
    chkNoDepreciation->setChecked(!f.depreciate);
    // A method missing from the list gives -1 and falls back to the first one.
    cbxDeptype->setCurrentIndex(std::max(0, cbxDeptype->findText(f.method)));
}

// The reverse of toFields, with the department added and the account left out, since choosing an
// account has already written it to the card. Amounts are copied as the text typed, without
// parsing.
void TfrmFixAddEdit::fromFields()
{
    AssetCardFields& f = m_card.fields;
    f.code = mkUserCode->text();
    f.name = mkfullName->text();
    f.model = mkGG->text();
    f.location = mkHW->text();
    f.categoryId = mkTypeName->id();
    f.categoryName = mkTypeName->name();
    // The item data is the record number set by fillDepartmentCombo, 0 for the blank item.
    f.departmentRec = cbxDept->currentData().toLongLong();
    f.departmentName = cbxDept->currentText();
    f.modeId = mkAddMinus->id();
    f.modeName = mkAddMinus->name();
    f.stateId = mkState->id();
    f.stateName = mkState->name();
    f.initialValue = mkOriTotal->text();
    f.accumulated = mkHisdep->text();
    f.impairment = REditLess->text();
    f.netValue = mkNetValue->text();
    f.salvageRate = mkPvalrate->text();
    f.salvageValue = mkPvalue->text();
    f.life = mkPMonth->text();
    f.used = mkAMonth->text();
    f.entryDate = dtpDate->date();
    f.depreciate = !chkNoDepreciation->isChecked();
    f.method = cbxDeptype->currentText();
    f.subEquipment = subGrid->rows();
}

// The net and salvage values follow the initial value, accumulated
// depreciation, impairment and rate; then the monthly values.
void TfrmFixAddEdit::recalc()
{
    // A read-only card keeps its stored figures; deriving them anew could show others than were
    // saved.
    if (m_card.readOnly())
        return;
    const double a = StrToFloat6(mkOriTotal->text()), b = StrToFloat6(mkHisdep->text()), c = StrToFloat6(REditLess->text()),
                 d = StrToFloat6(mkPvalrate->text());
    // An initial value of 10000 with 2000 depreciated, 500 impairment and a rate of 5 gives a net
    // value of 10000 - 2000 - 500 = 7500 and a salvage value of 10000 * 5 / 100 = 500. Without a
    // positive initial value both fields stay as they are.
    if (a > 0) {
        mkNetValue->setText(RoundTo4Str(a - b - c));
        mkPvalue->setText(d != 0 ? RoundTo4Str(a * d / 100) : QStringLiteral("0"));
    }
    // This has to follow the two setText calls: monthly works from the card's fields, which must
    // hold the new net and salvage values first.
    fromFields();
    const MonthlyTexts month = m_card.monthly();
    mkMonthrate->setText(month.rate);
    mkMonthdep->setText(month.amount);
}

// lifeLeft works on the text in place, and a false result means the field must show what it left
// there. Nothing is recalculated here, so both callers run recalc afterwards.
void TfrmFixAddEdit::lifeLeftField()
{
    if (m_card.readOnly())
        return;
    QString life = mkPMonth->text();
    if (!lifeLeft(cbxDeptype->currentText(), life))
        mkPMonth->setText(life);
}

bool TfrmFixAddEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the account field searches the chart from what it shows.
    if (watched == mkAccount && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (const auto chosen = pickChartAccount(services().dataModule(), mkAccount->text(), true, this))
                chooseAccountByEnter(chosen->first, chosen->second);
            // The key is taken even when no account was chosen, otherwise Enter would go on to the
            // dialog and could press its default button.
            return true;
        }
    }
    return TfrmDialogParent::eventFilter(watched, event);
}

// The field is refreshed from the card and not from the text passed in, so after a refusal it
// still shows the account the card holds.
bool TfrmFixAddEdit::chooseAccountByEnter(const QString& id, const QString& text)
{
    const bool taken = chooseDepreciationAccountByEnter(services(), m_card.fields, id, text);
    mkAccount->setText(m_card.fields.depreciationAccountName);
    return taken;
}

// The button's counterpart of chooseAccountByEnter: the same refresh from the card, but under the
// rule of chooseDepreciationAccount.
bool TfrmFixAddEdit::chooseAccount(const QString& id, const QString& text)
{
    const bool taken = chooseDepreciationAccount(services(), m_card.fields, id, text);
    mkAccount->setText(m_card.fields.depreciationAccountName);
    return taken;
}

void TfrmFixAddEdit::bbYesClick()
{
    // save works on the card's fields, so the widgets are copied first. When it returns false the
    // window stays open with the entries in place.
    fromFields();
    if (m_card.save())
        accept();
}

TFixCardResult OpenFixAssetCard(client::TdmClient& dm, qint64 id, bool readOnly, bool opening)
{
    TfrmFixAddEdit card(dm, id, readOnly, opening);
    card.exec();
    // The value of exec is not needed, as the card itself keeps the result. It is read before the
    // window goes out of scope.
    return card.card().result();
}

} // namespace ledra::assets
