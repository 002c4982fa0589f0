/*
 * Builds the window for a partner's own product codes, and the small dialog that changes one of
 * them. Picking a partner, double-clicking a row or pressing the modify or exit button is passed
 * to a ProductCodeSets object, which calls back to reload the grid or to open the dialog. Window
 * and object work on the same form's Conditions, and the dialog gets a set of conditions,
 * returning it changed only when accepted. The grid is both display and source: the current row is
 * rebuilt from its cells by caption.
 */
#include "modules/basedata/TfrmGetPUserCode.h"

#include "session/TdmClient.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/TfrmDialogParent.h"
#include "modules/basedata/WindowTexts.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace ledra::basedata {

using namespace ledra::controls;

namespace {

constexpr int kTitleText = 1351;
constexpr int kModifyText = 1368;
constexpr int kProductText = 1402;
constexpr int kPartnerText = 1417;
constexpr int kOldCodeText = 1362;
constexpr int kNewCodeText = 1363;

// Makes a labelled edit bound to one condition slot. The flag picks decides both whether the
// button shows and whether the edit runs the record selection, so the two cannot disagree: true
// for the partner edit of the window, false for the four edits of the dialog.
TLabelBtnEdit* slotEdit(QWidget* owner, const char* name, TBasicType slot, const QString& caption, bool picks)
{
    auto* e = new TLabelBtnEdit(owner);
    e->setObjectName(QLatin1StringView(name));
    e->SetCaption(caption);
    e->Binding().BasicType = slot;
    e->Binding().ShowCustomCaption = true;
    e->Binding().CustomCaptionNo = 0;
    e->SetBtnVisible(picks);
    e->RunSelectBasic = picks;
    e->setMinimumHeight(22);
    return e;
}

// Shows product, partner and old code as disabled edits and leaves only the new code open to
// typing. Each edit is bound to its own slot, so the values travel in Conditions and not through
// the edit pointers. The buttons merely accept or reject; EditUserCode handles the outcome.
class TfrmModifUserCode : public forms::TfrmDialogParent {
public:
    TfrmModifUserCode(client::TdmClient& dm, QWidget* parent)
        : TfrmDialogParent(dm, parent)
    {
        setObjectName(QStringLiteral("frmModifUserCode"));
        auto* form = new QFormLayout(pnlEntry);
        form->setContentsMargins(76, 8, 12, 8);
        edtName = slotEdit(pnlEntry, "edtName", btPtype, libTextOr(dm, kProductText, u"商品名称"), false);
        edtBName = slotEdit(pnlEntry, "edtBName", btBtype, libTextOr(dm, kPartnerText, u"往来单位"), false);
        edtOldUserCode = slotEdit(pnlEntry, "edtOldUserCode", btCustom10, libTextOr(dm, kOldCodeText, u"原编号"), false);
        edtNewUserCode = slotEdit(pnlEntry, "edtNewUserCode", btUserCode, libTextOr(dm, kNewCodeText, u"新编号"), false);
        edtNewUserCode->SetMaxLength(50);
        for (TLabelBtnEdit* e : {edtName, edtBName, edtOldUserCode})
            e->setEnabled(false);
        for (TLabelBtnEdit* e : {edtName, edtBName, edtOldUserCode, edtNewUserCode})
            form->addRow(e);
        auto* bottom = new QHBoxLayout(pnlBottom);
        bottom->addStretch();
        btnOk = new TGBitbtn(pnlBottom);
        btnOk->setObjectName(QStringLiteral("btnOk"));
        btnOk->SetBtntype(gbtOk);
        btnCancle = new TGBitbtn(pnlBottom);
        btnCancle->setObjectName(QStringLiteral("btnCancle"));
        btnCancle->SetBtntype(gbtCancel);
        bottom->addWidget(btnOk);
        bottom->addWidget(btnCancle);
        connect(btnOk, &QAbstractButton::clicked, this, &QDialog::accept);
        connect(btnCancle, &QAbstractButton::clicked, this, &QDialog::reject);
        SetTitle(libTextOr(dm, kModifyText, u"修改编号"));
    }

    TLabelBtnEdit *edtName = nullptr, *edtBName = nullptr, *edtOldUserCode = nullptr, *edtNewUserCode = nullptr;
    TGBitbtn *btnOk = nullptr, *btnCancle = nullptr;
};

} // namespace

bool EditUserCode(client::TdmClient& dm, forms::TConditions& conditions, QWidget* parent)
{
    TfrmModifUserCode dialog(dm, parent);
    // The conditions go in before InitControls, so that the controls are set up with the caller's
    // values already present.
    dialog.Conditions = conditions;
    dialog.InitControls();
    // Reject, Escape and closing the dialog all end here, before the copy back into the caller's
    // conditions.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    conditions = dialog.Conditions;
    return true;
}

TfrmGetPUserCode::TfrmGetPUserCode(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryParent(dm, parent)
    , m_codeSets(Conditions)
{
    setObjectName(QStringLiteral("frmGetPUserCode"));
    // The window deletes itself once closed, so it must be created with new and a kept pointer is
    // good only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    FunctionCaption = QStringLiteral("商品多套编号");
    ProcName = QStringLiteral("Suc_HQ_SPcode");
    // Only the code sets' slots go to the procedure; no partner yet.
    Conditions.setAllNull();
    // Has to follow setAllNull, which would otherwise clear this slot again.
    Conditions.set(btBtype, QString());
    auto* layout = new QVBoxLayout(pnlEntry);
    layout->setContentsMargins(4, 4, 4, 4);
    LblEdtCustomer = slotEdit(pnlEntry, "LblEdtCustomer", btBtype, dm.tables().basicTypeAttr(btBtype).Caption.trimmed(), true);
    layout->addWidget(LblEdtCustomer);
    MainGrid = new TGeneralGrid(pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    layout->addWidget(MainGrid, 1);
    // Pairs of column caption and result field. ID号, 职员编号 and 儿子数 are left out of FieldListAll
    // below, yet currentRow reads them by these captions, so both places must change together.
    // 职员编号 carries UserCode1, the code that currentRow returns beside the product's own 商品编号.
    MainGrid->Model().FieldListNameVs() = {QStringLiteral("商品编号;ACode"), QStringLiteral("商品全名;wh_mc"),
                                           QStringLiteral("规格;GG"),        QStringLiteral("型号;Type"),
                                           QStringLiteral("产地;Area"),      QStringLiteral("单位;Unit_mc1"),
                                           QStringLiteral("数量;Qty"),       QStringLiteral("金额;Total"),
                                           QStringLiteral("ID号;dataid"),    QStringLiteral("职员编号;UserCode1"),
                                           QStringLiteral("儿子数;child")};
    MainGrid->FieldListAll() = {QStringLiteral("行号;FIX"), QStringLiteral("商品编号"), QStringLiteral("商品全名"), QStringLiteral("规格"),
                                QStringLiteral("型号"),     QStringLiteral("产地"),     QStringLiteral("单位")};
    MainGrid->ApplyFieldList();

    btnModify = m_tools.add(QStringLiteral("btnModify"), libTextOr(dm, kModifyText, u"修改编号"), gbtNone);
    sbtnPrint = m_tools.add(QStringLiteral("sbtnPrint"), QStringLiteral("打印"), gbtPrint);
    sbtnClose = m_tools.add(QStringLiteral("sbtnClose"), QStringLiteral("退出"), gbtClose);
    attachPrintMenu(sbtnPrint, *this);

    m_codeSets.reload = [this] { return reload(); };
    m_codeSets.editCode = [this](forms::TConditions& c) { return EditUserCode(services().dataModule(), c, this); };
    // The handler reacts only to the partner edit and ignores an empty pick. If several records
    // come back, the first alone is used.
    OnAfterSelectBaseInfo = [this](QObject* sender, const QList<forms::BasePickedRecord>& picked) {
        if (sender == LblEdtCustomer && !picked.isEmpty())
            m_codeSets.partnerChosen(picked.first().id);
    };
    connect(btnModify, &QAbstractButton::clicked, this, [this] { m_codeSets.modify(currentRow()); });
    // The exit button does not always close: when exitClicked returns false the window stays open.
    connect(sbtnClose, &QAbstractButton::clicked, this, [this] {
        if (m_codeSets.exitClicked())
            close();
    });
    connect(MainGrid, &TYtxGrid::OnDblClick, this, [this] { m_codeSets.open(currentRow()); });
    const QString title = libTextOr(dm, kTitleText, u"商品多套编号");
    setWindowTitle(title);
    SetTitle(title);
}

int TfrmGetPUserCode::reload()
{
    const int code = OpenQuery();
    // Data is shown only for a code of 0 or more; a failed query's negative code is still returned
    // to the code sets object.
    if (code >= 0)
        ShowQueryData();
    return code;
}

// Without a usable row the result is a default CodeSetRow, not an optional, so callers tell the
// cases apart by its empty id.
CodeSetRow TfrmGetPUserCode::currentRow() const
{
    const GeneralGridModel& g = MainGrid->Model();
    const int row = MainGrid->GetCurrentRow();
    // Must come before any cell is read, since the row number may be below 1 or belong to a grid
    // line with no data.
    if (row < 1 || g.DataRowOf(row) <= 0)
        return {};
    auto cell = [&](const char16_t* caption) { return g.GetCell(g.KindOfCaption(QStringView(caption)), row).trimmed(); };
    // Filled by position: id, product code, partner's code, child count. A child count of "3"
    // gives 3, while blank or non-numeric text gives 0, the same as a product without children.
    return {cell(u"ID号"), cell(u"商品编号"), cell(u"职员编号"), cell(u"儿子数").toInt()};
}

// Shows the window straight away, with no dialog first and the partner slot still empty. The
// caller does not own the result, as the window deletes itself on closing.
TfrmGetPUserCode* OpenGetPUserCode(client::TdmClient& dm)
{
    auto* window = new TfrmGetPUserCode(dm);
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::basedata
