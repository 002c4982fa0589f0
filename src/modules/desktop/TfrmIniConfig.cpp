/*
 * Runs the set-up window as a three-page wizard over one logic object, m_logic, which does the
 * reading and storing while this class only moves values in and out of widgets. The constructor
 * builds every control of every page at once, and ShowPage then leaves a single group visible.
 * ShowIniConfig calls Prepare before exec, because Prepare reads the stored state that decides
 * whether the window opens and which controls are locked. InitForm fills the grid headings and
 * calls load; values gathers the controls again for a save. Account code lengths are checked on
 * two paths: moving to another cell reports a wrong length, while taking the focus out of the grid
 * silently clears it.
 */
#include "modules/desktop/TfrmIniConfig.h"

#include "session/TdmClient.h"
#include "controls/plain/TSupGrids.h"
#include "common/format/NumberRead.h"
#include "forms/help/Help.h"
#include "session/messages/Messages.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::desktop {
namespace {

// A level's column is kFirstLengthColumn + level - 1, so level 3 sits in column 6. The columns
// before it hold the row caption and the three limits.
constexpr int kFirstLengthColumn = 4; // columns 4 to 12: levels 1 to 9
constexpr int kLastLengthColumn = 12;

void inform(const QString& text)
{
    forms::ShowMsg(text, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// Captions, object names, companyEdits and IniConfigValues::company are matched by index alone. A
// change of order here must be made in all four, or a text is stored under another field.
const int kCompanyCaptions[10] = {3266, 3267, 3268, 3269, 3270, 1429, 1427, 1424, 1423, 2541};
const char* const kCompanyNames[10] = {"lbeFullName", "lbeName", "lbeAddress", "lbeTelCode", "lbeFaxNo",
                                       "lbeLegalMan", "lbeZip",  "lbeTaxNo",   "lbeBankNo",  "lbeMemo"};

} // namespace

// Only builds the controls; no stored value is read until Prepare and InitForm run.
TfrmIniConfig::TfrmIniConfig(client::TdmClient& dm, int mode, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
    , m_logic(dm)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("frmIniConfig"));
    build();
}

// Signals are connected at the end, after the combo boxes have been filled. Adding items to an
// empty combo box selects its first entry, and with the connection already made that would call
// tradeChanged before anything is loaded.
void TfrmIniConfig::build()
{
    auto* layout = new QVBoxLayout(pnlEntry);
    // Page 1: the company.
    auto* company = new QGroupBox(pnlEntry);
    company->setObjectName(QStringLiteral("grbCompanyInfo"));
    auto* companyLayout = new QVBoxLayout(company);
    companyLayout->addWidget(new QLabel(QStringLiteral("以下信息将用于报表打印；如以后需要修改，可以在软件中进行。"), company));
    auto* fields = new QFormLayout;
    for (int i = 0; i < 10; ++i) {
        companyEdits[i] = new QLineEdit(company);
        companyEdits[i]->setObjectName(QString::fromLatin1(kCompanyNames[i]));
        fields->addRow(m_dm.GetLibString(kCompanyCaptions[i]), companyEdits[i]);
    }
    companyLayout->addLayout(fields);
    sbtnSave = new QPushButton(m_dm.GetLibString(3265), company);
    sbtnSave->setObjectName(QStringLiteral("sbtnSave"));
    // Shown by Prepare once the account set is opened; until then the company data is stored with
    // the rest on page 3.
    sbtnSave->setVisible(false);
    companyLayout->addWidget(sbtnSave, 0, Qt::AlignRight);

    // Page 2: the industry and the code lengths.
    auto* lengths = new QGroupBox(pnlEntry);
    lengths->setObjectName(QStringLiteral("grbAtypeLen"));
    auto* lengthsLayout = new QVBoxLayout(lengths);
    auto* trade = new QFormLayout;
    lbcTradeAtype = new QComboBox(lengths);
    lbcTradeAtype->setObjectName(QStringLiteral("lbcTradeAtype"));
    // The position in this list is the tradeEntry value that is loaded and saved, and tradeChanged
    // treats entry 0 differently from the others, so the order must stay.
    lbcTradeAtype->addItems({m_dm.GetLibString(3434), m_dm.GetLibString(3433), QStringLiteral("2006年新会计制度")});
    trade->addRow(m_dm.GetLibString(3430), lbcTradeAtype);
    lengthsLayout->addLayout(trade);
    Memo1 = new QPlainTextEdit(lengths);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringList{QStringLiteral("    本系统提供多达9级的会计科目，除第一级科目长度由系统根据企业类别"),
                                    QStringLiteral("来定义外，其他各级科目长度均可自行定义，最大长度为5位，末级科目编码"),
                                    QStringLiteral("总长度不能超过25位。例如某单位将科目编码设为4 2 3 3 4，即表示一级科"),
                                    QStringLiteral("目的编码是4位长，二级科目编码为2位长（即最多可以录入99个明细科目）；"),
                                    QStringLiteral("三级科目编码为3位长（即最多可以录入999个明细科目），以此类推。")}
                            .join(u'\n'));
    lengthsLayout->addWidget(Memo1);
    AtypeLen_SpGrid = new controls::TSupGrids(lengths);
    AtypeLen_SpGrid->setObjectName(QStringLiteral("AtypeLen_SpGrid"));
    AtypeLen_SpGrid->SetColCount(13);
    AtypeLen_SpGrid->SetRowCount(2);
    AtypeLen_SpGrid->core().setFixedRows(1);
    AtypeLen_SpGrid->core().setFixedCols(kFirstLengthColumn); // what is not a length is shown, not typed
    AtypeLen_SpGrid->SetFixedColor(QColor(229, 235, 247));
    AtypeLen_SpGrid->SetColWidth(0, 80);
    for (int col = 1; col <= kLastLengthColumn; ++col)
        AtypeLen_SpGrid->SetColWidth(col, 30);
    AtypeLen_SpGrid->verticalHeader()->setMinimumSectionSize(17);
    AtypeLen_SpGrid->setRowHeight(0, 80);
    AtypeLen_SpGrid->setRowHeight(1, 17);
    lengthsLayout->addWidget(AtypeLen_SpGrid);

    // Page 3: the settings.
    auto* settings = new QGroupBox(pnlEntry);
    settings->setObjectName(QStringLiteral("grbSysIni"));
    auto* settingsLayout = new QVBoxLayout(settings);
    ghbBJF = new QCheckBox(m_dm.GetLibString(1972), settings);
    ghbBJF->setObjectName(QStringLiteral("ghbBJF"));
    ghbEditCW = new QCheckBox(m_dm.GetLibString(3370), settings);
    ghbEditCW->setObjectName(QStringLiteral("ghbEditCW"));
    ghbEditFIX = new QCheckBox(m_dm.GetLibString(3371), settings);
    ghbEditFIX->setObjectName(QStringLiteral("ghbEditFIX"));
    settingsLayout->addWidget(ghbBJF);
    settingsLayout->addWidget(ghbEditCW);
    settingsLayout->addWidget(ghbEditFIX);
    auto* cost = new QFormLayout;
    lcbCostMode = new QComboBox(settings);
    lcbCostMode->setObjectName(QStringLiteral("lcbCostMode"));
    lcbCostMode->addItems({m_dm.GetLibString(3277), QStringLiteral("个别计价法")});
    // Filling the box selected entry 0. Clearing that lets an unset cost method show as empty,
    // since load leaves the box alone when costEntry is negative.
    lcbCostMode->setCurrentIndex(-1);
    cost->addRow(m_dm.GetLibString(3369), lcbCostMode);
    settingsLayout->addLayout(cost);
    auto* words = new QHBoxLayout;
    grgTypeList = new QGroupBox(m_dm.GetLibString(3242), settings);
    grgTypeList->setObjectName(QStringLiteral("grgTypeList"));
    auto* typeLayout = new QVBoxLayout(grgTypeList);
    auto* typeButtons = new QButtonGroup(grgTypeList);
    const QString entries[3] = {QStringLiteral("记"), QStringLiteral("收、付、转"), QStringLiteral("现收、现付、银收、银付、转")};
    for (int i = 0; i < 3; ++i) {
        typeListEntries[i] = new QRadioButton(entries[i], grgTypeList);
        // The id is the entry number 0 to 2 that idClicked passes on to typeListClicked.
        typeButtons->addButton(typeListEntries[i], i);
        typeLayout->addWidget(typeListEntries[i]);
    }
    auto* memo = new QGroupBox(settings);
    memo->setObjectName(QStringLiteral("grgMemo"));
    auto* memoLayout = new QVBoxLayout(memo);
    ListBox1 = new QListWidget(memo);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    memoLayout->addWidget(ListBox1);
    words->addWidget(grgTypeList);
    words->addWidget(memo);
    settingsLayout->addLayout(words);

    // Never shown: the currency and the manager, kept as they are.
    auto* hidden = new QGroupBox(pnlEntry);
    hidden->setObjectName(QStringLiteral("grbHSType"));
    auto* hiddenLayout = new QFormLayout(hidden);
    lbeMoneyCode = new QLineEdit(hidden);
    lbeMoneyName = new QLineEdit(hidden);
    // Neither this box nor lbcEnterPrisePro is given items, so they cannot hold an index. That is
    // why values takes both numbers from m_hidden and not from the boxes.
    lbcEnterPriseType = new QComboBox(hidden);
    lbcEnterPrisePro = new QComboBox(hidden);
    lbeAccountManager = new QLineEdit(hidden);
    hiddenLayout->addRow(m_dm.GetLibString(3260), lbeMoneyCode);
    hiddenLayout->addRow(m_dm.GetLibString(3261), lbeMoneyName);
    hiddenLayout->addRow(m_dm.GetLibString(3262), lbcEnterPriseType);
    hiddenLayout->addRow(m_dm.GetLibString(3263), lbcEnterPrisePro);
    hiddenLayout->addRow(m_dm.GetLibString(3264), lbeAccountManager);
    hidden->hide();

    // Page n is element n - 1. The hidden group must stay last, at index 3, where pages 1 to 3
    // never reach it.
    m_groups = {company, lengths, settings, hidden};
    for (QGroupBox* g : m_groups)
        layout->addWidget(g);

    auto* bottom = new QHBoxLayout(pnlBottom);
    btnHelp = new QPushButton(m_dm.GetLibString(1036), pnlBottom);
    btnBack = new QPushButton(m_dm.GetLibString(3274), pnlBottom);
    btnNext = new QPushButton(m_dm.GetLibString(3275), pnlBottom);
    btnClose = new QPushButton(QStringLiteral("关闭"), pnlBottom);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->hide();
    bottom->addWidget(btnHelp);
    bottom->addStretch();
    bottom->addWidget(btnBack);
    bottom->addWidget(btnNext);
    bottom->addWidget(btnClose);

    connect(btnNext, &QPushButton::clicked, this, &TfrmIniConfig::btnNextClick);
    connect(btnBack, &QPushButton::clicked, this, &TfrmIniConfig::btnBackClick);
    // Leaves without saving; this button appears only where the final save is disabled.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { forms::ShowHelp(QStringLiteral("系统初始(n)/系统配置/账套初始设置")); });
    connect(sbtnSave, &QPushButton::clicked, this, &TfrmIniConfig::sbtnSaveClick);
    connect(lbcTradeAtype, &QComboBox::currentIndexChanged, this, &TfrmIniConfig::tradeChanged);
    connect(typeButtons, &QButtonGroup::idClicked, this, &TfrmIniConfig::typeListClicked);
    // Uses clicked rather than toggled, so that load can tick the box without bringing up the
    // notice.
    connect(ghbEditCW, &QCheckBox::clicked, this, &TfrmIniConfig::editCWClicked);
    // A wrong length keeps its cell current; leaving the grid empties it.
    connect(AtypeLen_SpGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex&, const QModelIndex& previous) {
                // Only row 1 holds lengths. checkLengthCell has already shown its message when it
                // returns false, and it returns true for columns that are not lengths.
                if (!previous.isValid() || previous.row() != 1 || checkLengthCell(previous.column()))
                    return;
                // The move back waits for the event loop, because the grid is still in the middle
                // of changing its current cell. Passing the grid as context drops the call if the
                // grid is destroyed first.
                QTimer::singleShot(0, AtypeLen_SpGrid, [grid = AtypeLen_SpGrid, previous] { grid->setCurrentIndex(previous); });
            });
    AtypeLen_SpGrid->installEventFilter(this);
}

// Must run before the window is shown: it sets the page that InitForm opens and reads the state
// behind opened() and shownAtStart(). A false result is possible only in mode 0; from the menu the
// window opens in either state.
bool TfrmIniConfig::Prepare()
{
    m_page = 1;
    m_logic.readState();
    if (m_mode == 0 && !m_logic.shownAtStart())
        return false;
    // An opened account set keeps its accounting settings fixed. The company fields are left out
    // of the list and stay editable, with sbtnSave as their own way to be stored.
    if (m_logic.opened()) {
        for (QWidget* w : std::initializer_list<QWidget*>{ghbBJF, ghbEditCW, ghbEditFIX, lcbCostMode, lbcEnterPrisePro, lbcEnterPriseType,
                                                          lbeAccountManager, grgTypeList, lbcTradeAtype})
            w->setEnabled(false);
        sbtnSave->setVisible(true);
        // Clearing goEditing locks the length cells while the grid itself stays enabled and
        // readable.
        AtypeLen_SpGrid->core().setOptions(AtypeLen_SpGrid->core().options() & ~controls::GridOptions(controls::GridOption::goEditing));
        AtypeLen_SpGrid->refresh();
    }
    return true;
}

// Expects Prepare to have run. Headings and limits go in before load, which fills only the length
// cells of row 1.
void TfrmIniConfig::InitForm()
{
    // The headings: every "%s" of a column's text becomes a line break.
    AtypeLen_SpGrid->SetCell(0, 0, m_dm.GetLibString(1353));
    // Texts 3247 to 3249 are button captions: the first three headings are the window's own.
    static const QString kHeadings[3] = {QStringLiteral("最多%s级数"), QStringLiteral("最大%s总长"), QStringLiteral("单级%s最长")};
    // From column 4 on the text number is 3246 + col: column 4 takes 3250 and column 12 takes
    // 3258. The next number, 3259, is the caption of row 1.
    for (int col = 1; col <= kLastLengthColumn; ++col) {
        QString heading = col <= 3 ? kHeadings[col - 1] : m_dm.GetLibString(3246 + col);
        AtypeLen_SpGrid->SetCell(col, 0, heading.replace(QStringLiteral("%s"), QStringLiteral("\n")));
    }
    AtypeLen_SpGrid->SetCell(0, 1, m_dm.GetLibString(3259));
    AtypeLen_SpGrid->SetCell(1, 1, QStringLiteral("9"));
    // This cell is more than display: lengthCheck reads the greatest total length back from it.
    // The 9 and the 5 beside it are not read again in this class.
    AtypeLen_SpGrid->SetCell(2, 1, QStringLiteral("25"));
    AtypeLen_SpGrid->SetCell(3, 1, QStringLiteral("5"));
    load();
    ShowPage(m_page);
}

// Copies the stored values into the controls. m_loading is set for the whole run so that selecting
// the industry does not make tradeChanged ask for confirmation or replace the first length.
void TfrmIniConfig::load()
{
    m_loading = true;
    const IniConfigValues v = m_logic.load();
    for (int i = 0; i < 10; ++i)
        companyEdits[i]->setText(v.company[i]);
    ghbEditCW->setChecked(v.stockWithBooks);
    ghbEditFIX->setChecked(v.fixedWithBooks);
    ghbBJF->setChecked(v.option73);
    // An entry outside 0 to 2 leaves all three buttons unticked and the word list empty. The list
    // is filled by a direct call because setChecked does not emit idClicked.
    if (v.voucherGroupEntry >= 0 && v.voucherGroupEntry < 3) {
        typeListEntries[v.voucherGroupEntry]->setChecked(true);
        typeListClicked(v.voucherGroupEntry);
    }
    if (v.costEntry >= 0)
        lcbCostMode->setCurrentIndex(v.costEntry);
    else if (m_logic.costMethodUnset())
        inform(m_dm.GetServerMessage(8026));
    m_shownTradeEntry = v.tradeEntry;
    lbcTradeAtype->setCurrentIndex(v.tradeEntry);
    // value() gives an empty text for a level that is absent, so a list shorter than nine leaves
    // the remaining cells blank.
    for (int level = 1; level <= 9; ++level)
        AtypeLen_SpGrid->SetCell(kFirstLengthColumn + level - 1, 1, v.lengths.value(level - 1));
    lbeMoneyCode->setText(v.currencyCode);
    lbeMoneyName->setText(v.currencyName);
    lbcEnterPriseType->setCurrentIndex(v.enterpriseType);
    lbcEnterPrisePro->setCurrentIndex(v.enterCharacter);
    lbeAccountManager->setText(v.adminName);
    // Keeps what no control can give back, such as adminId and the two enterprise numbers, for
    // values to return unchanged.
    m_hidden = v;
    m_loading = false;
}

// The page must be 1 to 3, since it indexes both m_groups and the title table. Buttons are first
// put back to their ordinary state and then adjusted for the first or last page; otherwise a
// disabled button would stay so after moving on.
void TfrmIniConfig::ShowPage(int page)
{
    for (QGroupBox* g : m_groups)
        g->hide();
    btnBack->setEnabled(true);
    btnNext->setEnabled(true);
    btnNext->setText(m_dm.GetLibString(3275));
    m_page = page;
    m_groups[page - 1]->show();
    static const int kPageTitles[3] = {2530, 3281, 3201};
    SetTitle(QStringLiteral("账套初始设置-") + m_dm.GetLibString(kPageTitles[page - 1])); // text 3246 is a button caption
    if (page == 1)
        btnBack->setEnabled(false);
    if (page == 3) {
        btnNext->setText(m_dm.GetLibString(2899));
        // With an opened account set viewed from the menu the final step is blocked, so the full
        // save cannot be reached and closing is the way out.
        if (m_mode == 1 && m_logic.opened()) {
            btnNext->setEnabled(false);
            btnClose->show();
        }
    }
}

// Returns nine texts in level order: index 0 is column 4, level 1, and index 8 is column 12, level
// 9. load writes the cells in the same order.
QStringList TfrmIniConfig::lengthCells() const
{
    QStringList cells;
    for (int col = kFirstLengthColumn; col <= kLastLengthColumn; ++col)
        cells.append(AtypeLen_SpGrid->Cells(col, 1));
    return cells;
}

// Reads the controls without checking them. Both the full save and the company save are given this
// complete set.
IniConfigValues TfrmIniConfig::values() const
{
    IniConfigValues v;
    for (int i = 0; i < 10; ++i)
        v.company[i] = companyEdits[i]->text();
    v.tradeEntry = lbcTradeAtype->currentIndex();
    v.lengths = lengthCells();
    v.option73 = ghbBJF->isChecked();
    v.stockWithBooks = ghbEditCW->isChecked();
    v.fixedWithBooks = ghbEditFIX->isChecked();
    v.costEntry = lcbCostMode->currentIndex();
    // Stays -1 when no button is ticked, the counterpart of the range test in load.
    v.voucherGroupEntry = -1;
    for (int i = 0; i < 3; ++i)
        if (typeListEntries[i]->isChecked())
            v.voucherGroupEntry = i;
    // The never shown group goes back as it was read.
    v.currencyCode = lbeMoneyCode->text();
    v.currencyName = lbeMoneyName->text();
    v.enterpriseType = m_hidden.enterpriseType;
    v.enterCharacter = m_hidden.enterCharacter;
    v.adminName = lbeAccountManager->text();
    v.adminId = m_hidden.adminId;
    return v;
}

// Hands over the cell's own text together with all nine lengths, because a length is judged
// against the total as well as by itself. Nothing is changed or shown here, so both checking paths
// can use it.
IniConfig::LengthCheck TfrmIniConfig::lengthCheck(int col) const
{
    return IniConfig::checkLength(col, AtypeLen_SpGrid->Cells(col, 1), lengthCells(), StrToIntSafe(AtypeLen_SpGrid->Cells(2, 1)));
}

// The checked text is written back even when it is refused, so the cell may differ from what was
// typed. Message number 0 means accepted. Column 2, for example, returns true at once, while
// column 4 is checked.
bool TfrmIniConfig::checkLengthCell(int col)
{
    if (col < kFirstLengthColumn || col > kLastLengthColumn)
        return true;
    const IniConfig::LengthCheck check = lengthCheck(col);
    AtypeLen_SpGrid->SetCell(col, 1, check.text);
    if (check.message == 0)
        return true;
    inform(m_dm.GetServerMessage(check.message));
    return false;
}

// Calls lengthCheck and not checkLengthCell: a message box opened here would itself take the focus
// while it is being moved. A wrong length is emptied instead, and the event still goes on to the
// base class.
bool TfrmIniConfig::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == AtypeLen_SpGrid && event->type() == QEvent::FocusOut && AtypeLen_SpGrid->Row() == 1) {
        const int col = AtypeLen_SpGrid->Col();
        if (col >= kFirstLengthColumn && col <= kLastLengthColumn && lengthCheck(col).message != 0)
            AtypeLen_SpGrid->SetCell(col, 1, QString());
    }
    return TfrmDialogParent::eventFilter(watched, event);
}

// Pages 1 and 2 only move forward and store nothing. Everything is saved in one step on page 3, so
// leaving earlier discards the changes, apart from company data stored through sbtnSave.
void TfrmIniConfig::btnNextClick()
{
    if (m_page < 3) {
        ShowPage(m_page + 1);
        return;
    }
    m_logic.save(values());
    if (ghbEditCW->isChecked())
        inform(QStringLiteral("再次提醒:您选择了进销存和财务关联使用，手工凭证将不能录入应收、应付和库存商品类科目。"));
    accept();
}

void TfrmIniConfig::btnBackClick()
{
    if (m_page > 1)
        ShowPage(m_page - 1);
}

// The window stays open afterwards, unlike the save on the last page.
void TfrmIniConfig::sbtnSaveClick()
{
    m_logic.saveCompany(values());
    inform(m_dm.GetServerMessage(6082));
}

// Runs for user choices only: load is shut out by m_loading, and a cleared selection arrives as
// -1.
void TfrmIniConfig::tradeChanged(int entry)
{
    if (m_loading || entry < 0)
        return;
    // The question appears only when the choice differs from the stored industry, so going back to
    // the stored one is not queried. Any answer other than OK, closing the box included, counts as
    // a refusal.
    if (entry != m_logic.storedTradeEntry()
        && forms::ShowMsg(QStringLiteral("修改系统的科目行业性质后，以前的科目将被清空以便重新导入新的行业科目，请确认是否要修改！"),
                          QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::msgButtonsFromNumber(48))
            != forms::mrOk) {
        // Without the blocker, restoring the entry would call this method again. The stored entry
        // passes the test above unasked, and the first-level length would then be overwritten
        // although the change was refused.
        const QSignalBlocker block(lbcTradeAtype);
        lbcTradeAtype->setCurrentIndex(m_logic.storedTradeEntry());
        m_shownTradeEntry = m_logic.storedTradeEntry();
        return;
    }
    m_shownTradeEntry = entry;
    // The industry fixes the first level: entry 0 gives length 4, entries 1 and 2 give 3. The
    // other levels keep their cells.
    AtypeLen_SpGrid->SetCell(kFirstLengthColumn, 1, entry == 0 ? QStringLiteral("4") : QStringLiteral("3"));
}

// Entries count from 0 but voucherWords counts from 1, so the third button, entry 2, asks for
// group 3. The old words are cleared first, and an empty answer leaves no row selected.
void TfrmIniConfig::typeListClicked(int entry)
{
    ListBox1->clear();
    ListBox1->addItems(m_logic.voucherWords(entry + 1));
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
}

void TfrmIniConfig::editCWClicked(bool ticked)
{
    if (ticked && m_page == 3)
        inform(QStringLiteral("选择进销存和财务关联，手工凭证将不能录入应收、应付和库存商品类科目。"));
}

// True means the window was shown, not that anything was saved; the result of exec is not passed
// on.
bool ShowIniConfig(client::TdmClient& dm, int mode, QWidget* parent)
{
    TfrmIniConfig form(dm, mode, parent);
    if (!form.Prepare())
        return false;
    form.exec();
    return true;
}

} // namespace ledra::desktop
