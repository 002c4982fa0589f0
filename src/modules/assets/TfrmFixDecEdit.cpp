/*
 * Edits one asset decrease: the constructor builds the form from an AssetDecrease, and the user's
 * entries go back into that same object to be saved. The asset is handed to it as soon as it is
 * picked, since choosing can be refused, while date, mode and reason are copied over only when the
 * save button is pressed. The window's result is filled after a successful save alone, so a caller
 * reads a record id of 0 in every other case.
 */
#include "modules/assets/TfrmFixDecEdit.h"

#include "modules/assets/TfrmFixAddEdit.h"
#include "modules/assets/TfrmFixBasic.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::assets {

// The base class is constructed first, so services() can already be used to build m_decrease.
TfrmFixDecEdit::TfrmFixDecEdit(client::TdmClient& dm, qint64 record, bool readOnly, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_decrease(services(), record, readOnly)
{
    setObjectName(QStringLiteral("frmFixDecEdit"));
    setWindowTitle(QStringLiteral("固定资产减少"));
    SetTitle(QStringLiteral("固定资产减少"));
    // Loading comes before any widget is made, because the date, mode and reason fields take their
    // first values from m_decrease. Record 0 is a new decrease and has nothing to load.
    if (record != 0)
        m_decrease.load();
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // The asset and the decrease mode are picked from their lists.
    mkAsset = new FixBaseField(dm, u'N', 0, pnlEntry);
    edtName = new QLineEdit(pnlEntry);
    edtName->setReadOnly(true);
    dtpDate = new QDateEdit(m_decrease.date, pnlEntry);
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    mkMode = new FixBaseField(dm, u'A', 1, pnlEntry);
    mkMode->set(m_decrease.modeId, m_decrease.modeName);
    edtReason = new QLineEdit(m_decrease.reason, pnlEntry);
    edtReason->setMaxLength(200);
    form->addRow(QStringLiteral("资产编号:"), mkAsset);
    form->addRow(QStringLiteral("资产名称:"), edtName);
    form->addRow(QStringLiteral("减少日期:"), dtpDate);
    form->addRow(QStringLiteral("减少方式:"), mkMode);
    form->addRow(QStringLiteral("清理原因:"), edtReason);
    auto* buttons = new QHBoxLayout;
    bbYes = new QPushButton(QStringLiteral("保存"), pnlEntry);
    bbCancel = new QPushButton(QStringLiteral("取消"), pnlEntry);
    buttons->addStretch();
    buttons->addWidget(bbYes);
    buttons->addWidget(bbCancel);
    layout->addLayout(buttons);

    // An existing decrease keeps its asset; a new one chooses from the cards on the books.
    if (record != 0) {
        mkAsset->set(m_decrease.asset(), m_decrease.code());
        edtName->setText(m_decrease.name());
        mkAsset->setPickable(false);
    }
    dtpDate->setEnabled(!readOnly);
    mkMode->setPickable(!readOnly);
    edtReason->setReadOnly(readOnly);
    connect(mkAsset, &FixBaseField::chosen, this, [this] { assetChosen(mkAsset->id()); });
    connect(bbYes, &QPushButton::clicked, this, &TfrmFixDecEdit::bbYesClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps the field, the name and m_decrease on the same asset. The name is written only on success,
// so a refusal has just the asset field to put back.
void TfrmFixDecEdit::assetChosen(qint64 asset)
{
    if (asset != 0 && m_decrease.chooseAsset(asset)) {
        mkAsset->set(asset, m_decrease.code());
        edtName->setText(m_decrease.name());
        return;
    }
    // Refused (after its message): the choice before stays.
    mkAsset->set(m_decrease.asset(), m_decrease.code());
}

void TfrmFixDecEdit::bbYesClick()
{
    // A read-only record is closed as a cancel, so nothing is saved and the result stays empty.
    if (m_decrease.readOnly()) {
        reject();
        return;
    }
    m_decrease.date = dtpDate->date();
    m_decrease.modeId = mkMode->id();
    // Without a mode id the name is dropped too, so the two can't disagree.
    m_decrease.modeName = m_decrease.modeId != 0 ? mkMode->name() : QString();
    m_decrease.reason = edtReason->text();
    // When saving fails the window stays open with the entries as typed, and m_result is not
    // touched.
    if (!m_decrease.save())
        return;
    m_result = {m_decrease.recordId(), m_decrease.code(),   m_decrease.name(),          m_decrease.date,
                m_decrease.modeId,     m_decrease.modeName, m_decrease.reason.trimmed()};
    accept();
}

// The dialog code of exec() is not needed: a cancelled window still holds the default result. The
// return by value copies it before the local window is destroyed.
TFixDecreaseResult ShowFixDecrease(client::TdmClient& dm, qint64 record, bool readOnly)
{
    TfrmFixDecEdit window(dm, record, readOnly);
    window.exec();
    return window.outcome();
}

} // namespace ledra::assets
