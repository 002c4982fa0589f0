#include "modules/books/TAtypePrintForm.h"

#include "modules/accounts/TfrmAtypeSelect.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/ResultCodes.h"

#include "forms/print/FormPrint.h"

#include <QtCore/QEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <optional>

namespace ledra::books {

namespace {

// 选择科目 of both dialogs: any account of the chart, a parent too, with the
// picker's add buttons.
std::optional<BookPrintSettings> pickBookAccount(client::TdmClient& dm, QWidget* parent)
{
    accounts::TAtypeBase chosen;
    if (!accounts::SelectAccount(dm, QStringLiteral("0000000000"), QString(), chosen, 0, true, true, QString(), false, parent))
        return std::nullopt;
    return BookPrintSettings{chosen.dataid, chosen.aCode, chosen.wh_mc, chosen.direction};
}

} // namespace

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
    , m_dm(dm)
    , m_job(dm)
{
    setObjectName(QStringLiteral("AtypePrintForm"));
    setWindowTitle(QStringLiteral("帐表打印框"));
    auto* layout = new QVBoxLayout(this);
    auto* current = new QGroupBox(QStringLiteral("当前所选的科目及配置"), this);
    auto* currentLayout = new QVBoxLayout(current);
    auto* accountRow = new QHBoxLayout;
    AtypeNameLabel = new QLabel(current);
    Select_Button = new QPushButton(QStringLiteral("选择科目(&S)"), current);
    accountRow->addWidget(AtypeNameLabel, 1);
    accountRow->addWidget(Select_Button);
    currentLayout->addLayout(accountRow);
    for (int i = 0; i < 9; ++i) {
        SettingLabels.append(new QLabel(current));
        currentLayout->addWidget(SettingLabels.last());
    }
    layout->addWidget(current);
    // The steps, shown as they are done.
    CheckListBox1 = new QListWidget(this);
    for (const char16_t* step : {u"进行打印配置", u"读取打印配置", u"进行数据库查询", u"对打印表格进行排列", u"重排完毕，进行打印"}) {
        auto* item = new QListWidgetItem(QString::fromUtf16(step), CheckListBox1);
        item->setFlags(Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    CheckListBox1->setEnabled(false);
    layout->addWidget(CheckListBox1);
    auto* rangeBox = new QGroupBox(QStringLiteral("请输入本次打印的起始页和终止页"), this);
    auto* range = new QHBoxLayout(rangeBox);
    BeginPage_Edit = new QLineEdit(rangeBox);
    EndPage_Edit = new QLineEdit(rangeBox);
    range->addWidget(BeginPage_Edit);
    range->addWidget(new QLabel(QStringLiteral("至"), rangeBox));
    range->addWidget(EndPage_Edit);
    layout->addWidget(rangeBox);
    auto* buttons = new QHBoxLayout;
    Ready_Button = new QPushButton(QStringLiteral("准备数据(&R)"), this);
    PrintButton = new QPushButton(QStringLiteral("打印(&P)"), this);
    Config_Button = new QPushButton(QStringLiteral("配置(&C)"), this);
    auto* close = new QPushButton(QStringLiteral("取消(&X)"), this);
    for (QPushButton* b : {Ready_Button, PrintButton, Config_Button, close})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(Ready_Button, &QPushButton::clicked, this, [this] { prepareData(); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { printPages(1); });
    connect(Config_Button, &QPushButton::clicked, this, &TAtypePrintForm::configure);
    connect(Select_Button, &QPushButton::clicked, this, [this] {
        if (const std::optional<BookPrintSettings> chosen = pickBookAccount(m_dm, this))
            takeAccount(*chosen);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    takeAccount(account);
}

void TAtypePrintForm::takeAccount(const BookPrintSettings& account)
{
    if (!m_job.readSettings(account.acid)) {
        // The defaults, with the account's code, name and direction.
        m_job.settings().code = account.code;
        m_job.settings().name = account.name;
        m_job.settings().direction = account.direction;
    }
    // Another account: 打印 asks for 准备数据 first.
    setMarks(0, 2, false);
    m_prepared = false;
    showSettings();
}

void TAtypePrintForm::setMarks(int first, int last, bool on)
{
    for (int i = first; i <= last; ++i)
        CheckListBox1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

bool TAtypePrintForm::markSet(int i) const
{
    return CheckListBox1->item(i)->checkState() == Qt::Checked;
}

void TAtypePrintForm::configure()
{
    if (!AskBookPrintSettings(m_job.settings(), this) || !m_job.writeSettings())
        return;
    if (!m_job.readSettings(m_job.settings().acid))
        return;
    // Pages laid with the old settings are not printed with the new ones.
    if (m_prepared) {
        forms::ShowMsg(QStringLiteral("您已经更改了打印的配置，请重新准备数据！"), QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
        setMarks(0, 2, false);
        m_prepared = false;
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
    setMarks(0, 1, true);
    m_prepared = m_job.prepare();
    if (m_prepared) {
        setMarks(2, 2, true);
        const auto [from, to] = m_job.proposedRange();
        BeginPage_Edit->setText(QString::number(from));
        EndPage_Edit->setText(QString::number(to));
    } else {
        setMarks(0, 2, false);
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
    setMarks(3, 4, true);
    const int made = m_job.print(BeginPage_Edit->text().toInt(), EndPage_Edit->text().toInt(), mode, file);
    setMarks(3, 4, false);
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
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("打印配置"), this);
    auto* form = new QFormLayout(group);
    auto box = [&](const QString& text, bool on) {
        auto* b = new QCheckBox(text, group);
        b->setChecked(on);
        form->addRow(b);
        return b;
    };
    PrintNext = box(QStringLiteral("打印“见次页”行"), s.printNext);
    PrintBefore = box(QStringLiteral("打印“承前页”行"), s.printBefore);
    PrintNextTotal = box(QStringLiteral("打印“见次页”合计"), s.nextTotal);
    PrintBeforeTotal = box(QStringLiteral("打印“承前页”合计"), s.beforeTotal);
    NewPageEachMonth = box(QStringLiteral("每月报表新开一页打印"), s.newPageEachMonth);
    AllYear = box(QStringLiteral("打印科目全年的报表"), s.allYear);
    HowManyRow_Edit = new QLineEdit(QString::number(s.rowsPerPage), group);
    form->addRow(new QLabel(QStringLiteral("每页打印的行数（请输入一个（1-80）的整数）"), group));
    form->addRow(HowManyRow_Edit);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消(&X)"), this);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TAtypePrintConfigForm::acceptSettings);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TAtypePrintConfigForm::acceptSettings()
{
    const auto refuse = [this](const QString& text) {
        forms::ShowMsg(text, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return false;
    };
    if (PrintNextTotal->isChecked() && !PrintNext->isChecked())
        return refuse(QStringLiteral("打印见次页合计行也必须打印见次页行！"));
    // The 承前页 total brings the 承前页 row with it once the message is confirmed.
    if (PrintBeforeTotal->isChecked() && !PrintBefore->isChecked()
        && forms::ShowMsg(QStringLiteral("打印承前页合计行也必须打印承前页行！"), QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                          forms::TMsgButton::mbtOK)
            == forms::mrOk)
        PrintBefore->setChecked(true);
    bool whole = false;
    const int rows = HowManyRow_Edit->text().trimmed().toInt(&whole);
    // A text that is no whole number is refused as a number out of range.
    if (!whole || rows < 1 || rows > 80)
        return refuse(QStringLiteral("您配置的每页打印的行数有错误，\r请您再配置一次！"));
    const bool before = PrintBefore->isChecked(), next = PrintNext->isChecked();
    if ((before && rows == 1) || (next && rows == 1) || (before && next && rows == 2))
        return refuse(QStringLiteral("您配置的每页打印的行数有错误，\r每页打印的总行数不能等于打印承前见次行之和。\r请您再配置一次！"));
    accept();
    return true;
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
    bool whole = false;
    const int rows = HowManyRow_Edit->text().trimmed().toInt(&whole);
    if (whole && rows >= 1 && rows <= 80)
        s.rowsPerPage = rows;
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

// ---- the print selection ------------------------------------------------------------------

TAtypePrintSelectForm::TAtypePrintSelectForm(client::TdmClient& dm, QChar kind, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("AtypePrintSelectForm"));
    setWindowTitle(QStringLiteral("账表打印选择框"));
    auto* layout = new QVBoxLayout(this);
    auto* kinds = new QGroupBox(QStringLiteral("类型选择框"), this);
    auto* kindsLayout = new QHBoxLayout(kinds);
    Cash_Button = new QRadioButton(QStringLiteral("日记账"), kinds);
    Detail_Button = new QRadioButton(QStringLiteral("明细分类账"), kinds);
    Other_Button = new QRadioButton(QStringLiteral("其它项目"), kinds);
    for (QRadioButton* b : {Cash_Button, Detail_Button, Other_Button})
        kindsLayout->addWidget(b);
    layout->addWidget(kinds);
    auto* codes = new QGroupBox(QStringLiteral("科目代码框"), this);
    auto* codesLayout = new QVBoxLayout(codes);
    Main_Grid = new QTableWidget(0, 3, codes);
    Main_Grid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("科目编号"), QStringLiteral("科目名称")});
    Main_Grid->verticalHeader()->hide();
    Main_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Main_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    codesLayout->addWidget(Main_Grid);
    layout->addWidget(codes, 1);
    auto* other = new QHBoxLayout;
    Atype_Label = new QLabel(QStringLiteral("请选择科目←"), this);
    Select_Button = new QPushButton(QStringLiteral("选择科目(&S)"), this);
    other->addWidget(Atype_Label, 1);
    other->addWidget(Select_Button);
    layout->addLayout(other);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消(&X)"), this);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    Atype_Label->setEnabled(false);
    Select_Button->setEnabled(false);
    (kind == u'D' ? Detail_Button : Cash_Button)->setChecked(true);
    const auto listKind = [this](QChar k) {
        return [this, k](bool ticked) {
            if (!ticked)
                return;
            m_kind = k;
            Atype_Label->setEnabled(false);
            Select_Button->setEnabled(false);
            listAccounts();
            fillList();
        };
    };
    connect(Cash_Button, &QRadioButton::toggled, this, listKind(u'C'));
    connect(Detail_Button, &QRadioButton::toggled, this, listKind(u'D'));
    connect(Other_Button, &QRadioButton::toggled, this, [this](bool ticked) {
        if (!ticked)
            return;
        m_kind = u'O';
        Atype_Label->setEnabled(true);
        Select_Button->setEnabled(true);
        fillList();
    });
    connect(Select_Button, &QPushButton::clicked, this, [this] {
        if (const std::optional<BookPrintSettings> chosen = pickBookAccount(m_dm, this))
            takeOtherAccount(*chosen);
    });
    connect(ok, &QPushButton::clicked, this, &TAtypePrintSelectForm::confirm);
    connect(Main_Grid, &QTableWidget::cellDoubleClicked, this, &TAtypePrintSelectForm::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    Main_Grid->verticalHeader()->setMinimumSectionSize(1);
    Main_Grid->horizontalHeader()->setMinimumSectionSize(1);
    // The proportions follow the list's size.
    Main_Grid->installEventFilter(this);
    resize(420, 360);
}

void TAtypePrintSelectForm::layOutList()
{
    const int height = Main_Grid->height(), width = Main_Grid->width();
    Main_Grid->verticalHeader()->setDefaultSectionSize(std::max(1, height * 17 / 150));
    Main_Grid->horizontalHeader()->setDefaultSectionSize(std::max(1, width * 24 / 85));
    const int parts[] = {12, 28, 36};
    for (int c = 0; c < 3; ++c)
        Main_Grid->setColumnWidth(c, std::max(1, width * parts[c] / 85));
}

bool TAtypePrintSelectForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Main_Grid && event->type() == QEvent::Resize)
        layOutList();
    return QDialog::eventFilter(watched, event);
}

void TAtypePrintSelectForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the screen.
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    layOutList();
}

bool TAtypePrintSelectForm::listAccounts()
{
    client::DataModuleServices services(m_dm);
    client::ClientDataSet rows;
    const int code = m_dm.OpenProcData(QStringLiteral("PZ_ationprint111"),
                                       {QStringLiteral("@cMode"), QStringLiteral("@Op_ID"), QStringLiteral("@AcID")},
                                       {QString(m_kind), services.LoginOperatorId(), QStringLiteral("00000")}, rows);
    if (!forms::CheckResultCode(code, services))
        return false;
    m_rows = rows.data();
    return true;
}

void TAtypePrintSelectForm::fillList()
{
    Main_Grid->clearContents();
    const auto setRow = [this](int r, const QStringList& cells) {
        for (int c = 0; c < cells.size(); ++c)
            Main_Grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    };
    if (m_kind == u'O') {
        Main_Grid->setRowCount(8);
        setRow(0, {QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("账表封面")});
        setRow(1, {QStringLiteral("2"), QStringLiteral("02"), QStringLiteral("账表扉页")});
        return;
    }
    const int count = m_rows.rowCount();
    Main_Grid->setRowCount(std::max(8, count + 2));
    const auto at = [this](int r, const char* name) { return m_rows.value(r, m_rows.fieldIndex(QString::fromLatin1(name))).toString(); };
    // An account with sub-accounts shows ".." after its number.
    for (int r = 0; r < count; ++r)
        setRow(r,
               {QString::number(r + 1) + (at(r, "child").toInt() > 0 ? QStringLiteral("..") : QString()), at(r, "ACODE").trimmed(),
                at(r, "wh_mc").trimmed()});
}

void TAtypePrintSelectForm::takeOtherAccount(const BookPrintSettings& account)
{
    m_account = account;
    m_haveAccount = true;
    Atype_Label->setText(QStringLiteral("科目名称：") + account.name + QStringLiteral("←"));
}

bool TAtypePrintSelectForm::confirm()
{
    const int row = Main_Grid->currentRow();
    const QTableWidgetItem* number = Main_Grid->item(row, 0);
    if (row < 0 || !number || number->text().trimmed().isEmpty())
        return false;
    if (m_kind == u'O') {
        if (!m_haveAccount) {
            forms::ShowMsg(QStringLiteral("请您先选择会计科目！"), QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                           forms::TMsgButton::mbtOK);
            return false;
        }
        return row == 0 ? printBookCover(m_account) : printBookTitlePage();
    }
    const auto at = [this, row](const char* name) {
        return m_rows.value(row, m_rows.fieldIndex(QString::fromLatin1(name))).toString().trimmed();
    };
    BookPrintSettings account{at("dataid"), at("ACODE"), at("wh_mc"), at("DIRECTION")};
    // The account printed is also the one of the other items.
    m_account = account;
    m_haveAccount = true;
    if (openPrintWindow)
        openPrintWindow(account);
    else
        ShowBookPrint(m_dm, m_kind, account, this);
    // The accounts again: the pages printed may have changed what is listed.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    listAccounts();
    QApplication::restoreOverrideCursor();
    fillList();
    return true;
}

bool TAtypePrintSelectForm::execute()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    layOutList();
    const bool listed = listAccounts();
    QApplication::restoreOverrideCursor();
    if (!listed)
        return false;
    fillList();
    exec();
    return true;
}

bool printBookCover(const BookPrintSettings& account)
{
    // At least 20 wide; a longer name is not cut.
    forms::SetPrintHead(3,
                        {bookHeadItem(QStringLiteral("科目名称"), account.name), bookHeadItem(QStringLiteral("科目编号"), account.code),
                         bookHeadItem(QStringLiteral("账表名称"), account.name + QStringLiteral("明细账"))});
    return forms::PrintReport(QStringLiteral("帐表打印表头"));
}

bool printBookTitlePage()
{
    return forms::PrintReport(QStringLiteral("帐表打印扉页"));
}

void ShowBookPrint(client::TdmClient& dm, QChar kind, const BookPrintSettings& account, QWidget* parent)
{
    Q_UNUSED(kind); // the window prints every kind alike
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TAtypePrintForm form(dm, account, parent);
    QApplication::restoreOverrideCursor();
    form.exec();
}

void ShowBookPrintSelect(client::TdmClient& dm, QChar kind, QWidget* parent)
{
    TAtypePrintSelectForm select(dm, kind, parent);
    select.execute();
}

} // namespace ledra::books
