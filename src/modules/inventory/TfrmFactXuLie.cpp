/*
 * Edits a list of serials that can be typed in or generated from a prefix and a number range. The
 * grid holds the list: setRows() fills it, btnSetupClick() replaces it with a generated range, and
 * Serials() reads it back when the dialog is accepted. ShowSerialGenerator() wraps this in one
 * modal call and hands the result to the caller.
 */
#include "modules/inventory/TfrmFactXuLie.h"

#include "common/format/NumberRead.h"
#include "forms/base/TfrmQueryWindow.h"
#include "modules/inventory/StockDrills.h"
#include "session/TdmClient.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace ledra::inventory {

namespace {

// Smallest number of rows in the grid: 5 serials still give 18 rows, while 30 give exactly 30.
constexpr int kMinRows = 18;
constexpr int kMaxPrefix = 20;

} // namespace

TfrmFactXuLie::TfrmFactXuLie(client::TdmClient& dm, const QString& goods, const QString& store, const QStringList& serials, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmFactXuLie"));
    Conditions.set(btPtype, goods);
    Conditions.set(btKtype, store);
    SetTitle(dm.GetLibString(2789));
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* form = new QFormLayout;
    form->addRow(new QLabel(ConditionIdToName(btPtype, goods), pnlEntry));
    form->addRow(new QLabel(ConditionIdToName(btKtype, store), pnlEntry));
    auto edit = [&](const char* name, int caption) {
        auto* e = new QLineEdit(pnlEntry);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(dm.GetLibString(caption), e);
        return e;
    };
    lbeHead = edit("lbeHead", 2790);
    lbeHead->setMaxLength(kMaxPrefix);
    lbeBegin = edit("lbeBegin", 2791);
    lbeEnd = edit("lbeEnd", 2792);
    seStep = new QSpinBox(pnlEntry);
    seStep->setObjectName(QStringLiteral("seStep"));
    // Despite its name this holds the count of digits, 1 to 10, used for both range edits and
    // passed on in the SerialRange.
    seStep->setRange(1, 10);
    seStep->setValue(1);
    form->addRow(dm.GetLibString(2788), seStep);
    layout->addLayout(form);
    auto* generate = new QPushButton(dm.GetLibString(2787), pnlEntry);
    generate->setObjectName(QStringLiteral("btnSetup"));
    connect(generate, &QPushButton::clicked, this, [this] { btnSetupClick(); });
    layout->addWidget(generate);
    grdSerials = new QTableWidget(0, 2, pnlEntry);
    grdSerials->setObjectName(QStringLiteral("grdSerials"));
    grdSerials->setHorizontalHeaderLabels({QString(), dm.GetLibString(1312)});
    grdSerials->verticalHeader()->setVisible(false);
    layout->addWidget(grdSerials, 1);
    setRows(serials);
    // Connected after the edits and the digit count have their starting values, so building the
    // dialog triggers no rewriting.
    for (QLineEdit* e : {lbeBegin, lbeEnd})
        connect(e, &QLineEdit::editingFinished, this, [this] { NormaliseRange(); });
    connect(seStep, &QSpinBox::valueChanged, this, [this] { NormaliseRange(); });
    addOkCancel(this, pnlBottom, QStringLiteral("btnOK"), [this] { btnOKClick(); });
    lbeHead->setFocus();
}

// Numbers just the filled rows, unlike the spare ones, whose two cells get empty items that can be
// typed into.
void TfrmFactXuLie::setRows(const QStringList& serials)
{
    grdSerials->setRowCount(std::max<int>(int(serials.size()), kMinRows));
    for (int r = 0; r < grdSerials->rowCount(); ++r) {
        const bool filled = r < serials.size();
        grdSerials->setItem(r, 0, new QTableWidgetItem(filled ? QString::number(r + 1) : QString()));
        grdSerials->setItem(r, 1, new QTableWidgetItem(filled ? serials.at(r) : QString()));
    }
}

void TfrmFactXuLie::NormaliseRange()
{
    const int digits = seStep->value();
    for (QLineEdit* e : {lbeBegin, lbeEnd}) {
        // The limit must change before the text is set: after going from 2 to 4 digits, the old
        // limit would cut a longer text. Going down to 3 digits shortens 12345 to 123.
        e->setMaxLength(std::max(digits, 1));
        // An empty edit stays empty instead of turning into a written zero.
        if (!e->text().isEmpty())
            e->setText(withDigits(StrToIntSafe(e->text().left(digits)), digits));
    }
}

bool TfrmFactXuLie::btnSetupClick()
{
    const SerialRange range{lbeHead->text(), StrToIntSafe(lbeBegin->text()), StrToIntSafe(lbeEnd->text()), seStep->value()};
    // The range is checked before the grid is touched, so a refused range leaves the present list
    // in place.
    if (const QString refusal = serialRangeRefusal(range); !refusal.isEmpty()) {
        forms::TfrmQueryWindow::Inform(refusal);
        return false;
    }
    setRows(generateSerials(range));
    return true;
}

void TfrmFactXuLie::btnOKClick()
{
    // The first cell decides: with a serial there the list is taken as it stands, and range edits
    // changed since the last generation are not applied.
    const QTableWidgetItem* first = grdSerials->item(0, 1);
    if (!first || first->text().trimmed().isEmpty())
        btnSetupClick();
    accept();
}

QStringList TfrmFactXuLie::Serials() const
{
    QStringList out;
    // Blank rows between serials close up, and the order of the grid is kept.
    for (int r = 0; r < grdSerials->rowCount(); ++r)
        if (const QTableWidgetItem* i = grdSerials->item(r, 1); i && !i->text().trimmed().isEmpty())
            out.append(i->text());
    return out;
}

bool ShowSerialGenerator(client::TdmClient& dm, const QString& goods, const QString& store, QStringList& serials, QWidget* parent)
{
    TfrmFactXuLie dialog(dm, goods, store, serials, parent);
    // The caller's list is assigned on acceptance alone; TfrmFactSerial relies on this when the
    // generator is cancelled.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    serials = dialog.Serials();
    return true;
}

} // namespace ledra::inventory
