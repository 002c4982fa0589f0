/*
 * Exports the sales of a date range, for all goods, a class or one goods, to a text file in the
 * program's directory. The dialog holds the dates and the system ID in its fields, while the
 * picked goods goes straight into Conditions. Export checks the ID, copies the dates into
 * Conditions, runs the query and writes its rows in one replacing step. It reports the outcome to
 * the user and returns the file name, or an empty string if no file was written.
 */
#include "modules/statistics/TfrmSaleBillExport.h"

#include "common/format/FileRoutines.h"
#include "controls/edits/Buttons.h"
#include "forms/base/TfrmQueryWindow.h"
#include "modules/statistics/GoodsPick.h"
#include "modules/statistics/SalesExport.h"
#include "session/TdmClient.h"

#include <QtCore/QDir>
#include <QtCore/QSaveFile>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

constexpr int kRefusedId = 8028, kExported = 8029;

// Falls back when the text is empty, is in another format or names a day that does not exist, such
// as February 30, since fromString then returns an invalid date.
QDate dateOr(const QString& text, const QDate& otherwise)
{
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d : otherwise;
}

} // namespace

TfrmSaleBillExport::TfrmSaleBillExport(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmSaleBillExport"));
    SetTitle(dm.GetLibString(2859));
    ProcName = QStringLiteral("Suc_HQ_facsale");
    Conditions.set(btPtype, QStringLiteral("00000"));
    Conditions.set(btCMode, QStringLiteral("S"));
    Conditions.set(btOperator, dm.login().LoginOperatorId);
    auto* form = new QFormLayout(pnlEntry);
    const QDate today = dm.login().LoginDate;
    // The range starts as the current accounting period; a period limit that cannot be read
    // becomes the login date.
    LabelDate1 = new QDateEdit(dateOr(dm.GetCurPeriodBegin(), today), pnlEntry);
    LabelDate2 = new QDateEdit(dateOr(dm.GetCurPeriodEnd(), today), pnlEntry);
    for (QDateEdit* e : {LabelDate1, LabelDate2}) {
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
    }
    form->addRow(s(u"开始日期"), LabelDate1);
    form->addRow(s(u"结束日期"), LabelDate2);
    LabelBtnEdit1 = new QLineEdit(pnlEntry);
    LabelBtnEdit1->setReadOnly(true);
    auto* pick = new QToolButton(pnlEntry);
    pick->setText(QStringLiteral("..."));
    connect(pick, &QToolButton::clicked, this, [this] {
        QString id, name;
        // A cancelled pick leaves the earlier goods in place, both in Conditions and in the field.
        if (pickOneGoods(m_dm, TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect, this, id, name))
            SetGoods(id, name);
    });
    auto* goodsRow = new QHBoxLayout;
    goodsRow->addWidget(LabelBtnEdit1);
    goodsRow->addWidget(pick);
    form->addRow(s(u"商品"), goodsRow);
    // Must follow the creation of LabelBtnEdit1, because SetGoods writes the name into it.
    SetGoods(QStringLiteral("00000"), s(u"全部商品"));
    lbeID = new QLineEdit(dm.ReadSysValue(QStringLiteral("facsaleno")), pnlEntry);
    lbeID->setObjectName(QStringLiteral("lbeID"));
    form->addRow(dm.GetLibString(2858), lbeID);
    auto* memSale = new QPlainTextEdit(pnlEntry);
    memSale->setObjectName(QStringLiteral("memSale"));
    memSale->setReadOnly(true);
    memSale->setPlainText(s(u"导出的文件在程序目录下，名为 Sale + 系统ID号 + .TXT，已有的同名文件被替换。"));
    form->addRow(memSale);
    auto* row = new QHBoxLayout(pnlBottom);
    row->addStretch();
    btnExport = new TGBitbtn(pnlBottom);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnExport->setText(s(u"导出"));
    btnClose = new TGBitbtn(pnlBottom);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setText(s(u"退出"));
    row->addWidget(btnExport);
    row->addWidget(btnClose);
    connect(btnExport, &QAbstractButton::clicked, this, [this] { Export(); });
    connect(btnClose, &QAbstractButton::clicked, this, &QDialog::reject);
}

// Keeps the id that is queried and the name that is shown in step. The field is read-only, so its
// text cannot drift away from btPtype.
void TfrmSaleBillExport::SetGoods(const QString& id, const QString& name)
{
    Conditions.set(btPtype, id);
    LabelBtnEdit1->setText(name);
}

QString TfrmSaleBillExport::Export()
{
    const QString id = lbeID->text();
    // Checked before anything else because the ID becomes part of the file name; a refused one
    // costs no query and touches no file.
    if (!validSystemId(id)) {
        forms::TfrmQueryWindow::Inform(m_dm.GetServerMessage(kRefusedId));
        return {};
    }
    // The date fields are not tied to Conditions, so their values are copied at each export,
    // before OpenQuery reads them.
    Conditions.set(btDateBegin, LabelDate1->date().toString(QStringLiteral("yyyy-MM-dd")));
    Conditions.set(btDateEnd, LabelDate2->date().toString(QStringLiteral("yyyy-MM-dd")));
    if (OpenQuery() < 0)
        return {}; // reported by the query run
    // This form with native separators is for the messages and the return value; the file itself
    // is opened under the unconverted name.
    const QString name = QDir::toNativeSeparators(exportFileName(GetExeDir(), id));
    // Written whole or not at all: an earlier file stays until the new one is complete.
    QSaveFile file(exportFileName(GetExeDir(), id));
    // The order matters: each step runs only if the one before succeeded, and commit puts the new
    // file in place of the old. write returns -1 on error, so an empty text with 0 bytes still
    // counts as written.
    if (!file.open(QIODevice::WriteOnly) || file.write(exportText(cdsGetRecordSet.data())) < 0 || !file.commit()) {
        forms::TfrmQueryWindow::Inform(s(u"不能写入文件 ") + name + s(u"：") + file.errorString());
        return {};
    }
    forms::TfrmQueryWindow::Inform(m_dm.GetServerMessage(kExported) + name + s(u"。"));
    return name;
}

void ShowSaleStockExport(client::TdmClient& dm)
{
    // The dialog lives on the stack, so exec has to be modal here: it returns when the dialog
    // closes, and only then is the dialog destroyed.
    TfrmSaleBillExport dialog(dm);
    dialog.exec();
}

} // namespace ledra::statistics
