#include "modules/assets/TfrmFixDecEdit.h"

#include "modules/assets/TfrmFixAddEdit.h"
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

TfrmFixDecEdit::TfrmFixDecEdit(client::TdmClient& dm, qint64 record, bool readOnly, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_decrease(services(), record, readOnly)
{
    setObjectName(QStringLiteral("frmFixDecEdit"));
    setWindowTitle(QStringLiteral("固定资产减少"));
    SetTitle(QStringLiteral("固定资产减少"));
    if (record != 0)
        m_decrease.load();
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    cbxAsset = new QComboBox(pnlEntry);
    edtName = new QLineEdit(pnlEntry);
    edtName->setReadOnly(true);
    dtpDate = new QDateEdit(m_decrease.date, pnlEntry);
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    cbxMode = new QComboBox(pnlEntry);
    edtReason = new QLineEdit(m_decrease.reason, pnlEntry);
    edtReason->setMaxLength(200);
    form->addRow(QStringLiteral("资产编号:"), cbxAsset);
    form->addRow(QStringLiteral("资产名称:"), edtName);
    form->addRow(QStringLiteral("减少日期:"), dtpDate);
    form->addRow(QStringLiteral("减少方式:"), cbxMode);
    form->addRow(QStringLiteral("清理原因:"), edtReason);
    auto* buttons = new QHBoxLayout;
    bbYes = new QPushButton(QStringLiteral("保存"), pnlEntry);
    bbCancel = new QPushButton(QStringLiteral("取消"), pnlEntry);
    buttons->addStretch();
    buttons->addWidget(bbYes);
    buttons->addWidget(bbCancel);
    layout->addLayout(buttons);

    // An existing decrease keeps its asset; a new one chooses from the cards on the books.
    cbxAsset->addItem(QString(), 0);
    if (record != 0) {
        cbxAsset->addItem(m_decrease.code(), m_decrease.asset());
        cbxAsset->setCurrentIndex(1);
        edtName->setText(m_decrease.name());
        cbxAsset->setEnabled(false);
    } else {
        client::ClientDataSet cards(QStringLiteral("cdsAssets"));
        if (dm.OpenSQLData(QStringLiteral("AssetDecrease.Assets"), cards))
            for (cards.first(); !cards.eof(); cards.next())
                cbxAsset->addItem(cards.fieldByName(u"Acode").asString().trimmed(), cards.fieldByName(u"dcode").asInteger());
    }
    fillBaseCombo(cbxMode, services(), u'A', 1, m_decrease.modeId);
    for (QWidget* w : {static_cast<QWidget*>(dtpDate), static_cast<QWidget*>(cbxMode)})
        w->setEnabled(!readOnly);
    edtReason->setReadOnly(readOnly);
    connect(cbxAsset, &QComboBox::activated, this, &TfrmFixDecEdit::assetChosen);
    connect(bbYes, &QPushButton::clicked, this, &TfrmFixDecEdit::bbYesClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmFixDecEdit::assetChosen(int index)
{
    const qint64 asset = cbxAsset->itemData(index).toLongLong();
    if (asset != 0 && m_decrease.chooseAsset(asset)) {
        edtName->setText(m_decrease.name());
        return;
    }
    // Refused (after its message): the choice before stays.
    const int before = cbxAsset->findData(m_decrease.asset());
    cbxAsset->setCurrentIndex(std::max(0, before));
}

void TfrmFixDecEdit::bbYesClick()
{
    if (m_decrease.readOnly()) {
        reject();
        return;
    }
    m_decrease.date = dtpDate->date();
    m_decrease.modeId = cbxMode->currentData().toLongLong();
    m_decrease.modeName = m_decrease.modeId != 0 ? cbxMode->currentText() : QString();
    m_decrease.reason = edtReason->text();
    if (!m_decrease.save())
        return;
    m_result = {m_decrease.recordId(), m_decrease.code(),   m_decrease.name(),          m_decrease.date,
                m_decrease.modeId,     m_decrease.modeName, m_decrease.reason.trimmed()};
    accept();
}

TFixDecreaseResult ShowFixDecrease(client::TdmClient& dm, qint64 record, bool readOnly)
{
    TfrmFixDecEdit window(dm, record, readOnly);
    window.exec();
    return window.outcome();
}

} // namespace ledra::assets
