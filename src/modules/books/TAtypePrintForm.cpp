#include "modules/books/TAtypePrintForm.h"

#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/ResultCodes.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

namespace ledra::books {

QStringList settingsTexts(const BookPrintSettings& s, int pageCount)
{
    auto either = [](bool on, const char16_t* yes, const char16_t* no) { return QString::fromUtf16(on ? yes : no); };
    return {either(s.printNext, u"打印见次页行", u"不打印见次页行"),
            either(s.nextTotal, u"打印见次页合计", u"不打印见次页合计"),
            either(s.printBefore, u"打印承前页行", u"不打印承前页行"),
            either(s.beforeTotal, u"打印承前页合计", u"不打印承前页合计"),
            either(s.newPageEachMonth, u"每月报表使用新的一页", u"每月报表不使用新的一页"),
            either(s.allYear, u"打印全年的报表", u"不打印全年的报表"),
            QStringLiteral("每页打印的行数：%1").arg(s.rowsPerPage),
            QStringLiteral("已经打印的页数：%1").arg(s.printed),
            QStringLiteral("账表的总页数：%1").arg(pageCount)};
}

TAtypePrintForm::TAtypePrintForm(client::TdmClient& dm, const BookPrintSettings& account, QWidget* parent)
    : QDialog(parent)
    , m_job(dm)
{
    setObjectName(QStringLiteral("AtypePrintForm"));
    setWindowTitle(QStringLiteral("账表打印"));
    auto* layout = new QVBoxLayout(this);
    AtypeNameLabel = new QLabel(this);
    layout->addWidget(AtypeNameLabel);
    for (int i = 0; i < 9; ++i) {
        SettingLabels.append(new QLabel(this));
        layout->addWidget(SettingLabels.last());
    }
    auto* range = new QHBoxLayout;
    BeginPage_Edit = new QLineEdit(this);
    EndPage_Edit = new QLineEdit(this);
    range->addWidget(BeginPage_Edit);
    range->addWidget(new QLabel(QStringLiteral("至"), this));
    range->addWidget(EndPage_Edit);
    layout->addLayout(range);
    auto* buttons = new QHBoxLayout;
    auto* prepare = new QPushButton(QStringLiteral("准备数据"), this);
    PrintButton = new QPushButton(QStringLiteral("打印"), this);
    auto* config = new QPushButton(QStringLiteral("配置"), this);
    auto* close = new QPushButton(QStringLiteral("退出"), this);
    for (QPushButton* b : {prepare, PrintButton, config, close})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(prepare, &QPushButton::clicked, this, [this] { prepareData(); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { printPages(1); });
    connect(config, &QPushButton::clicked, this, [this] {
        if (AskBookPrintSettings(m_job.settings(), this) && m_job.writeSettings()) {
            m_prepared = false; // the pages are laid again
            showSettings();
        }
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    if (!m_job.readSettings(account.acid)) {
        // The defaults, with the account's code, name and direction.
        m_job.settings().code = account.code;
        m_job.settings().name = account.name;
        m_job.settings().direction = account.direction;
    }
    showSettings();
}

void TAtypePrintForm::showSettings()
{
    const BookPrintSettings& s = m_job.settings();
    AtypeNameLabel->setText(s.code + s.name);
    const QStringList texts = settingsTexts(s, m_prepared ? m_job.pageCount() : 0);
    for (int i = 0; i < SettingLabels.size(); ++i)
        SettingLabels[i]->setText(texts.value(i));
}

bool TAtypePrintForm::prepareData()
{
    m_prepared = m_job.prepare();
    if (m_prepared) {
        const auto [from, to] = m_job.proposedRange();
        BeginPage_Edit->setText(QString::number(from));
        EndPage_Edit->setText(QString::number(to));
    }
    showSettings();
    return m_prepared;
}

int TAtypePrintForm::printPages(int mode, const QString& file)
{
    if (!m_prepared) {
        forms::ShowMsg(kPrepareFirst, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return -1;
    }
    const int made = m_job.print(BeginPage_Edit->text().toInt(), EndPage_Edit->text().toInt(), mode, file);
    if (made >= 0) {
        const auto [from, to] = m_job.proposedRange();
        BeginPage_Edit->setText(QString::number(from));
        EndPage_Edit->setText(QString::number(to));
    }
    showSettings();
    return made;
}

TAtypePrintConfigForm::TAtypePrintConfigForm(const BookPrintSettings& s, QWidget* parent)
    : QDialog(parent)
    , m_settings(s)
{
    setObjectName(QStringLiteral("AtypePrintConfigForm"));
    setWindowTitle(QStringLiteral("账表打印配置框"));
    auto* layout = new QFormLayout(this);
    auto box = [&](const QString& text, bool on) {
        auto* b = new QCheckBox(text, this);
        b->setChecked(on);
        layout->addRow(b);
        return b;
    };
    PrintNext = box(QStringLiteral("打印见次页行"), s.printNext);
    PrintNextTotal = box(QStringLiteral("打印见次页合计"), s.nextTotal);
    PrintBefore = box(QStringLiteral("打印承前页行"), s.printBefore);
    PrintBeforeTotal = box(QStringLiteral("打印承前页合计"), s.beforeTotal);
    NewPageEachMonth = box(QStringLiteral("每月报表使用新的一页"), s.newPageEachMonth);
    AllYear = box(QStringLiteral("打印全年的报表"), s.allYear);
    EveryPageRow = new QSpinBox(this);
    EveryPageRow->setRange(1, 80);
    EveryPageRow->setValue(std::clamp(s.rowsPerPage, 1, 80));
    layout->addRow(QStringLiteral("每页打印的行数："), EveryPageRow);
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消(&X)"), this);
    layout->addRow(ok, cancel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

BookPrintSettings TAtypePrintConfigForm::settings() const
{
    BookPrintSettings s = m_settings;
    s.printNext = PrintNext->isChecked();
    s.nextTotal = PrintNextTotal->isChecked();
    s.printBefore = PrintBefore->isChecked();
    s.beforeTotal = PrintBeforeTotal->isChecked();
    s.newPageEachMonth = NewPageEachMonth->isChecked();
    s.allYear = AllYear->isChecked();
    s.rowsPerPage = EveryPageRow->value();
    return s;
}

bool AskBookPrintSettings(BookPrintSettings& s, QWidget* parent)
{
    TAtypePrintConfigForm form(s, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    s = form.settings();
    return true;
}

void ShowBookPrintSelect(client::TdmClient& dm, QChar kind, QWidget* parent)
{
    client::DataModuleServices services(dm);
    client::ClientDataSet rows;
    const int code = dm.OpenProcData(QStringLiteral("PZ_ationprint111"),
                                     {QStringLiteral("@cMode"), QStringLiteral("@Op_ID"), QStringLiteral("@AcID")},
                                     {QString(kind), services.LoginOperatorId(), QStringLiteral("00000")}, rows);
    if (code < 0) {
        forms::CheckResultCode(code, services);
        return;
    }
    QDialog select(parent);
    select.setWindowTitle(QStringLiteral("账表打印选择"));
    auto* layout = new QVBoxLayout(&select);
    auto* list = new QListWidget(&select);
    const DataPacket& d = rows.data();
    for (int r = 0; r < d.rowCount(); ++r) {
        auto* item = new QListWidgetItem(d.value(r, d.fieldIndex(QStringLiteral("ACODE"))).toString() + QStringLiteral(" ")
                                             + d.value(r, d.fieldIndex(QStringLiteral("wh_mc"))).toString(),
                                         list);
        item->setData(Qt::UserRole, r);
    }
    layout->addWidget(list);
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), &select);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &select, &QDialog::accept);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &select, &QDialog::accept);
    if (select.exec() != QDialog::Accepted || !list->currentItem())
        return;
    const int r = list->currentItem()->data(Qt::UserRole).toInt();
    BookPrintSettings account;
    account.acid = d.value(r, d.fieldIndex(QStringLiteral("dataid"))).toString();
    account.code = d.value(r, d.fieldIndex(QStringLiteral("ACODE"))).toString();
    account.name = d.value(r, d.fieldIndex(QStringLiteral("wh_mc"))).toString();
    account.direction = d.value(r, d.fieldIndex(QStringLiteral("DIRECTION"))).toString();
    TAtypePrintForm form(dm, account, parent);
    form.exec();
}

} // namespace ledra::books
