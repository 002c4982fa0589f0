/*
 * Shows a dialog in which the user picks one voucher of an account, and returns its id, number,
 * amount, summary and contra account. FinanceVoucherSelection holds the data: load() reads the
 * vouchers of one period and pick() turns a row into the result, with a second server call for the
 * contra account. SelectFinanceVoucher() builds the window around it and reloads the list whenever
 * the period or the check box changes. Grid rows and loaded rows share the same index, so load()
 * must come before pick() and the grid must be refilled after each load.
 */
#include "modules/vouchers/VoucherSelect.h"

#include "common/format/NumberFormat.h"
#include "modules/vouchers/Tstandardcountvchwindow.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::vouchers {

// Reads nothing from the server; the list is filled by load().
FinanceVoucherSelection::FinanceVoucherSelection(client::TdmClient& dm, QString accountId, int period)
    : m_dm(dm)
    , m_account(std::move(accountId))
    , m_period(period)
{
}

void FinanceVoucherSelection::load(int period, bool chosen)
{
    m_period = period;
    // Emptied before the read, so rows of the former period cannot remain if the read throws.
    m_rows.clear();
    client::ClientDataSet rows;
    m_dm.OpenProcData(QStringLiteral("N_HQ_PzLb"), {QStringLiteral("@szdataID"), QStringLiteral("@nPeriod"), QStringLiteral("@nChosen")},
                      {m_account, period, chosen ? 1 : 0}, rows);
    // The values fill a Row by position, so their order must match its fields. Amounts are kept as
    // the rounded text the grid shows.
    for (rows.first(); !rows.eof(); rows.next())
        m_rows.append({rows.fieldByName(u"Date").asString(), rows.fieldByName(u"pz_No").asString(), rows.fieldByName(u"ZY").asString(),
                       RoundTo4Str(rows.fieldByName(u"JF_TTotal").asFloat()), RoundTo4Str(rows.fieldByName(u"DF_TTotal").asFloat()),
                       int(rows.fieldByName(u"billstyle").asInteger()), int(rows.fieldByName(u"dCode").asInteger())});
}

std::optional<FinanceVoucherSelection::Picked> FinanceVoucherSelection::pick(int r) const
{
    // The grid reports -1 when no row is current, and a row with voucher id 0 has no voucher
    // behind it. Both give an empty result before the server is asked.
    if (r < 0 || r >= m_rows.size() || m_rows[r].voucherId == 0)
        return std::nullopt;
    const Row& row = m_rows[r];
    Picked p;
    p.voucherId = row.voucherId;
    p.number = row.number;
    // Signed, debit minus credit: a debit of 100 gives 100, a credit of 250 gives -250. It is
    // worked out from the rounded texts, so it agrees with what the user saw.
    p.amount = row.debit.toDouble() - row.credit.toDouble();
    p.summary = row.summary;
    client::ClientDataSet contra;
    m_dm.OpenProcData(QStringLiteral("N_HQ_OtherSideSub;1"), {QStringLiteral("@szdataID"), QStringLiteral("@szdCode")},
                      {m_account, QString::number(row.voucherId)}, contra);
    // Without a contra row the code stays empty and the pick still counts.
    if (!contra.isEmpty())
        p.contraCode = contra.fieldByName(u"aCode").asString();
    return p;
}

// The period is both input and output: it selects the first list and returns the one the user
// ended on. The output arguments are written only on success, so after a cancel or an error the
// caller's values are unchanged.
bool SelectFinanceVoucher(client::TdmClient& dm, const QString& accountId, int& period, int& voucherId, QString& number, double& amount,
                          QString& contraCode, QString& summary, QWidget* parent)
{
    try {
        FinanceVoucherSelection selection(dm, accountId, period);
        QDialog dialog(parent);
        dialog.setWindowTitle(QStringLiteral("选择凭证"));
        auto* layout = new QVBoxLayout(&dialog);
        auto* top = new QHBoxLayout;
        auto* periods = new QComboBox(&dialog);
        // The text is two digits, "03", while the item's data keeps the plain number 3, which is
        // what the reload reads.
        for (int p = 1; p <= 12; ++p)
            periods->addItem(QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')), p);
        // A period outside 1 to 12 moves to the nearest end: 0 selects "01" and 15 selects "12".
        periods->setCurrentIndex(std::clamp(period, 1, 12) - 1);
        auto* chosen = new QCheckBox(QStringLiteral("列出已选择过的凭证"), &dialog);
        top->addWidget(periods);
        top->addWidget(chosen);
        layout->addLayout(top);
        auto* grid = new QTableWidget(0, 6, &dialog);
        grid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("日期"), QStringLiteral("凭证号"), QStringLiteral("摘要"),
                                         QStringLiteral("借方金额"), QStringLiteral("贷方金额")});
        grid->verticalHeader()->hide();
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        const int widths[] = {30, 70, 60, 150, 80, 80};
        for (int c = 0; c < 6; ++c)
            grid->setColumnWidth(c, widths[c]);
        layout->addWidget(grid, 1);
        // Used for the first fill and for both signals. It captures locals by reference, which is
        // sound because they live until the modal dialog has ended.
        const auto fill = [&] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            selection.load(periods->currentData().toInt(), chosen->isChecked());
            QApplication::restoreOverrideCursor();
            grid->clearContents();
            grid->setRowCount(selection.gridRows() - 1);
            // Row r of the grid is row r of the selection, and the buttons rely on that. Sorting
            // the grid would make them act on the wrong voucher.
            for (int r = 0; r < selection.rows().size(); ++r) {
                const auto& x = selection.rows()[r];
                const QString cells[] = {QString::number(r + 1), x.date, x.number, x.summary, x.debit, x.credit};
                for (int c = 0; c < 6; ++c)
                    grid->setItem(r, c, new QTableWidgetItem(cells[c]));
            }
        };
        // Filled once by hand before the signals are connected, so setting the starting period
        // above does not cause an extra read.
        fill();
        QObject::connect(periods, &QComboBox::currentIndexChanged, &dialog, fill);
        QObject::connect(chosen, &QCheckBox::toggled, &dialog, fill);
        auto* buttons = new QHBoxLayout;
        auto* view = new QPushButton(QStringLiteral("查看凭证"), &dialog);
        auto* take = new QPushButton(QStringLiteral("选中"), &dialog);
        auto* cancel = new QPushButton(QStringLiteral("取消"), &dialog);
        take->setDefault(true);
        buttons->addWidget(view);
        buttons->addWidget(take);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        std::optional<FinanceVoucherSelection::Picked> picked;
        QObject::connect(view, &QPushButton::clicked, &dialog, [&] {
            const int r = grid->currentRow();
            // Viewing needs a billStyle other than 0 as well as an id, whereas choosing needs only
            // the id.
            if (r >= 0 && r < selection.rows().size() && selection.rows()[r].billStyle != 0 && selection.rows()[r].voucherId != 0)
                OpenVoucherWindow(dm, selection.rows()[r].voucherId, u'D', u'I', u'C');
        });
        // Shared by the button and the double click. A row that cannot be picked leaves the dialog
        // open for another try.
        const auto choose = [&] {
            picked = selection.pick(grid->currentRow());
            if (picked)
                dialog.accept();
        };
        QObject::connect(take, &QPushButton::clicked, &dialog, choose);
        QObject::connect(grid, &QTableWidget::cellDoubleClicked, &dialog, choose);
        QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
        if (dialog.exec() != QDialog::Accepted || !picked)
            return false;
        period = selection.period();
        voucherId = picked->voucherId;
        number = picked->number;
        amount = picked->amount;
        contraCode = picked->contraCode;
        summary = picked->summary;
        return true;
    } catch (const std::exception& e) {
        // The error text is placed into server message 2193 and shown here; the caller just gets
        // false, the same as after a cancel.
        forms::ShowMsg(forms::fillMessage(dm.GetServerMessage(2193), {QString::fromUtf8(e.what())}), QString(), forms::TMsgKind::mkError,
                       forms::TMsgButton::mbtOK);
        return false;
    }
}

} // namespace ledra::vouchers
