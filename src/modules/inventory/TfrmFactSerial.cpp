/*
 * Shows the serials kept for one goods in one warehouse and, while the entry is open for changes,
 * lets the list be edited and stored as a whole. The constructor builds the grid and ends with
 * load(), which finds the row id first and then reads the serials with it. From then on the grid
 * is the working copy: Serials() reads it, SetSerials() rebuilds it, and adding and saving go
 * through them. No serial is written until btnSaveClick() has passed its duplicate checks.
 */
#include "modules/inventory/TfrmFactSerial.h"

#include "forms/base/TfrmQueryWindow.h"
#include "modules/inventory/SerialGenerator.h"
#include "modules/inventory/StockDrills.h"
#include "modules/inventory/TfrmFactXuLie.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace ledra::inventory {

namespace {

// Empty rows added below the serials, and also the row count under which a deletion rebuilds the
// grid.
constexpr int kMinRows = 10;
// Values are matched to these names by position, in load() and in btnSaveClick(). The row id
// travels in @zdy1 and the serial in @zdy5; @dQty is 0 when reading and 1 when writing.
const QStringList kSerialParams{QStringLiteral("@cMode"), QStringLiteral("@lMode"), QStringLiteral("@szscID"), QStringLiteral("@szccID"),
                                QStringLiteral("@zdy1"),  QStringLiteral("@dQty"),  QStringLiteral("@zdy5"),   QStringLiteral("@Oper_ID")};

} // namespace

TfrmFactSerial::TfrmFactSerial(client::TdmClient& dm, const QString& goods, const QString& store, int mode, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
    , m_goods(goods)
    , m_store(store)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("frmFactSerial"));
    SetTitle(QStringLiteral("仓库库存序列号"));
    auto* layout = new QVBoxLayout(pnlEntry);
    layout->addWidget(new QLabel(ConditionIdToName(btPtype, goods), pnlEntry));
    layout->addWidget(new QLabel(ConditionIdToName(btKtype, store), pnlEntry));
    grdSerials = new QTableWidget(0, 2, pnlEntry);
    grdSerials->setObjectName(QStringLiteral("grdSerials"));
    grdSerials->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("序列号")});
    grdSerials->verticalHeader()->setVisible(false);
    layout->addWidget(grdSerials, 1);
    auto* buttons = new QHBoxLayout;
    // Captures the constructor's locals by reference, so it must not outlive the constructor; the
    // click handlers passed in hold just this.
    auto button = [&](const char* name, const QString& caption, std::function<void()> f) {
        auto* b = new QPushButton(caption, pnlBottom);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, f);
        buttons->addWidget(b);
        return b;
    };
    btnAdd = button("btnAdd", QStringLiteral("新增"), [this] { btnAddClick(); });
    btnDel = button("btnDel", QStringLiteral("删除"), [this] { btnDelClick(); });
    btnSave = button("btnSave", QStringLiteral("保存单据"), [this] {
        if (btnSaveClick())
            accept();
    });
    button("btnCancel", QStringLiteral("取消"), [this] { reject(); });
    // Building the layout with pnlBottom as parent installs it there, which is why the next line
    // can fetch it through layout().
    new QHBoxLayout(pnlBottom);
    static_cast<QHBoxLayout*>(pnlBottom->layout())->addLayout(buttons);
    // The list changes only in the opening entry while warehouse stock is not yet kept.
    m_editable = mode == 0 && dm.IsNotFactStocks();
    for (QPushButton* b : {btnAdd, btnDel, btnSave})
        b->setEnabled(m_editable);
    generate = [this](QStringList& serials) { return ShowSerialGenerator(m_dm, m_goods, m_store, serials, this); };
    // Comes last because it fills grdSerials, which must exist by then.
    load();
}

void TfrmFactSerial::load()
{
    client::ClientDataSet row(QStringLiteral("cdsRow"));
    const int found = m_dm.OpenProcData(QStringLiteral("Suc_BB_KC_swkccx"),
                                        {QStringLiteral("@cMode"), QStringLiteral("@szscid"), QStringLiteral("@szccid"),
                                         QStringLiteral("@lMode"), QStringLiteral("@Oper_ID")},
                                        {QStringLiteral("CHECKPC"), m_goods, m_store, m_mode, m_dm.login().LoginOperatorId}, row);
    // Stays 0 when the call fails or returns no row; btnSaveClick() then skips its lookup in the
    // other rows.
    m_rowId = QStringLiteral("0");
    if (found >= 0 && row.active()) {
        row.first();
        if (!row.eof())
            m_rowId = row.fieldByName(u"factgid").asString();
    }
    client::ClientDataSet rows(QStringLiteral("cdsSerials"));
    QStringList serials;
    if (m_dm.OpenProcData(QStringLiteral("Suc_BB_KC_swxlh"), kSerialParams,
                          {QStringLiteral("XUS"), m_mode, m_goods, m_store, m_rowId, 0, QString(), m_dm.login().LoginOperatorId}, rows)
            >= 0
        && rows.active())
        for (rows.first(); !rows.eof(); rows.next())
            serials.append(rows.fieldByName(u"xulie").asString());
    SetSerials(serials);
}

// Rows are numbered whether filled or not: 3 serials give 13 rows numbered 1 to 13, the last 10
// empty for typing.
void TfrmFactSerial::SetSerials(const QStringList& serials)
{
    grdSerials->setRowCount(int(serials.size()) + kMinRows);
    for (int r = 0; r < grdSerials->rowCount(); ++r) {
        const bool filled = r < serials.size();
        grdSerials->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        grdSerials->setItem(r, 1, new QTableWidgetItem(filled ? serials.at(r) : QString()));
    }
}

// Rows that are blank after trimming are left out; the others come back in grid order with their
// text as typed.
QStringList TfrmFactSerial::Serials() const
{
    QStringList out;
    for (int r = 0; r < grdSerials->rowCount(); ++r)
        if (const QTableWidgetItem* i = grdSerials->item(r, 1); i && !i->text().trimmed().isEmpty())
            out.append(i->text());
    return out;
}

void TfrmFactSerial::btnAddClick()
{
    // The generator works on this copy, so cancelling it leaves the grid as it was. Testing
    // m_editable first keeps it from opening over a read-only list.
    QStringList serials = Serials();
    if (m_editable && generate(serials))
        SetSerials(serials);
}

void TfrmFactSerial::btnDelClick()
{
    const int r = grdSerials->currentRow();
    if (!m_editable || r < 0)
        return;
    grdSerials->removeRow(r);
    // An empty list has 10 rows; deleting one leaves 9, so the grid is rebuilt from its serials to
    // 10 rows with fresh numbers.
    if (grdSerials->rowCount() < kMinRows)
        SetSerials(Serials());
}

bool TfrmFactSerial::btnSaveClick()
{
    if (!m_editable)
        return false;
    const QStringList serials = Serials();
    if (hasDuplicateSerials(serials)) {
        forms::TfrmQueryWindow::Inform(kDuplicateSerials);
        return false;
    }
    // Row id 0 means no stored row was found, so this lookup is skipped. Otherwise a single hit
    // refuses the save, and because the loop ends before the first write, the stored list is then
    // unchanged.
    if (m_rowId.toLongLong() != 0)
        for (const QString& s : serials) {
            const QVariant other = m_dm.SQLFirstValue(QStringLiteral("WarehouseSerials.OtherRows"),
                                                      {{QStringLiteral("goods"), m_goods},
                                                       {QStringLiteral("store"), m_store},
                                                       {QStringLiteral("serial"), s.trimmed()},
                                                       {QStringLiteral("row"), m_rowId.toLongLong()}});
            if (other.toInt() > 0) {
                forms::TfrmQueryWindow::Inform(kDuplicateSerials);
                return false;
            }
        }
    auto run = [&](const QString& mode, const QString& serial) {
        return m_dm.ExecProc(QStringLiteral("Suc_BB_KC_swxlh"), kSerialParams,
                             {mode, m_mode, m_goods, m_store, m_rowId, 1, serial, m_dm.login().LoginOperatorId});
    };
    // XUD goes out once with an empty serial, before the XUI calls that carry one serial each; the
    // order must stay. For an empty list it is the single call.
    run(QStringLiteral("XUD"), QString());
    for (const QString& s : serials)
        run(QStringLiteral("XUI"), s.trimmed());
    return true;
}

// Runs the dialog modally. The save button calls accept() just after btnSaveClick() returned true,
// so a refused save keeps the dialog open and cancel gives false.
bool ShowWarehouseSerials(client::TdmClient& dm, const QString& goods, const QString& store, int mode, QWidget* parent)
{
    TfrmFactSerial dialog(dm, goods, store, mode, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace ledra::inventory
