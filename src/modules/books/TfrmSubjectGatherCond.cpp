/*
 * Builds and runs two modal dialogs: a list for choosing one operator and the conditions form of
 * the account summary, which edits its own copy of a GatherCond. The form's constructor creates
 * the controls, fills them from the copy and connects the signals last, so loading doesn't set off
 * the handlers. While it is open, the chosen period sets the bounds that the two date checks
 * compare against, and the period, limit and range choices decide which fields are enabled.
 * Confirming gathers the controls into a new record, which the caller receives only then.
 */
#include "modules/books/TfrmSubjectGatherCond.h"

#include "modules/accounts/AccountPicker.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::books {

namespace {

// Shared by the date pickers, the period bounds and the range texts in the record. fromString()
// gives an invalid date when text and format differ, so a change here would make ranges already
// held in a record unreadable.
constexpr char kDateFormat[] = "yyyy-MM-dd";

// Finds the column by name for each cell, so callers don't depend on the order of the server's
// columns.
QString field(const DataPacket& rows, int r, const char* name)
{
    return rows.value(r, rows.fieldIndex(QString::fromLatin1(name))).toString();
}

void info(const QString& text, const QString& caption)
{
    forms::ShowMsg(text, caption, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

} // namespace

// ---- the operator picker ----------------------------------------------------------

Tzz_frmGetOperator::Tzz_frmGetOperator(client::TdmClient& dm, bool includeSelf, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("zz_frmGetOperator"));
    setWindowTitle(QStringLiteral("选择操作员"));
    List = new QListWidget(this);
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    ok->setDefault(true);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(List, 1);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(List, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // A failed call leaves List empty, so count() is 0 and SelectOperator() reports it the same
    // way as having no other operator.
    client::ClientDataSet rows;
    if (dm.OpenProcData(QStringLiteral("X_CxCzy"), {}, {}, rows) < 0)
        return;
    const QString self = client::DataModuleServices(dm).LoginOperatorId();
    const DataPacket& d = rows.data();
    for (int r = 0; r < d.rowCount(); ++r) {
        // Trimmed before it is compared and stored, since padding would keep "00000" or the
        // logged-in ID from matching.
        const QString id = field(d, r, "zcID").trimmed();
        if (id == u"00000" || (!includeSelf && id == self))
            continue;
        auto* item = new QListWidgetItem(field(d, r, "wh_mc"), List);
        // The row shows just the name; the ID travels in the item's user data, where
        // SelectOperator() reads it.
        item->setData(Qt::UserRole, id);
    }
    if (List->count() > 0)
        List->setCurrentRow(0);
}

int Tzz_frmGetOperator::count() const
{
    return List->count();
}

bool SelectOperator(client::TdmClient& dm, QString& operatorId, QString& operatorName, bool includeSelf, QWidget* parent)
{
    Tzz_frmGetOperator picker(dm, includeSelf, parent);
    // Cleared ahead of every return, because the maker button of the conditions form ignores the
    // result and passes on whatever stands here.
    operatorId.clear();
    operatorName.clear();
    if (picker.count() == 0) {
        forms::ShowMsg(QStringLiteral("没有找到其他操作员！"), QStringLiteral("提示"), forms::TMsgKind::mkConfirmation,
                       forms::TMsgButton::mbtOK);
        return false;
    }
    // An accepted dialog can still have no current item, and currentItem() is then null, so both
    // are tested before the item is read.
    if (picker.exec() != QDialog::Accepted || !picker.List->currentItem())
        return false;
    operatorId = picker.List->currentItem()->data(Qt::UserRole).toString();
    operatorName = picker.List->currentItem()->text();
    return true;
}

// ---- the conditions ------------------------------------------------------------------

TfrmSubjectGatherCond::TfrmSubjectGatherCond(client::TdmClient& dm, const GatherCond& cond, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_cond(cond)
{
    setObjectName(QStringLiteral("frmSubjectGatherCond"));
    setWindowTitle(QStringLiteral("科目汇总表查询条件"));
    State_Posted = new QRadioButton(QStringLiteral("已记账凭证"), this);
    State_Unposted = new QRadioButton(QStringLiteral("未记账凭证"), this);
    State_All = new QRadioButton(QStringLiteral("所有的凭证"), this);
    // The index is the stored period: 0 is the whole year and 1 to 12 are the months, so 三月 is 3.
    // periodChanged() passes it to the server calls as it stands, so the order of the entries must
    // not change.
    Period_Box = new QComboBox(this);
    Period_Box->addItem(QStringLiteral("[当前年度]"));
    for (const char* m : {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"})
        Period_Box->addItem(QString::fromUtf8(m));
    ZDR_Edit = new QLineEdit(this);
    // Read-only because the name shown must belong to the ID in m_maker; setMaker() changes the
    // two together.
    ZDR_Edit->setReadOnly(true);
    auto* makerPick = new QPushButton(QStringLiteral("…"), this);
    // The record holds the zero-based index, so 第三级 is stored as 2.
    Level_Box = new QComboBox(this);
    for (const char* l : {"第一级", "第二级", "第三级", "第四级", "第五级", "第六级", "第七级", "第八级", "第九级"})
        Level_Box->addItem(QString::fromUtf8(l));
    Radio_Type = new QRadioButton(QStringLiteral("凭证类别"), this);
    Radio_Subject = new QRadioButton(QStringLiteral("科目限制"), this);
    VoucherType_Box = new QComboBox(this);
    Panel_Subject = new QGroupBox(QStringLiteral("科目限制"), this);
    // DF is the debit side and JF the credit side throughout, as the captions 借方科目 and 贷方科目 below
    // show; setSideAccount() follows the same pairing.
    DF_Cond_Box = new QComboBox(Panel_Subject);
    JF_Cond_Box = new QComboBox(Panel_Subject);
    // These choices are stored by index as well: 0 is 包含 and 1 is 不含, and in Logic_Box 0 is 并且 and
    // 1 is 或者.
    for (QComboBox* b : {DF_Cond_Box, JF_Cond_Box})
        b->addItems({QStringLiteral("包含"), QStringLiteral("不含")});
    Logic_Box = new QComboBox(Panel_Subject);
    Logic_Box->addItems({QStringLiteral("并且"), QStringLiteral("或者")});
    DF_Edit = new QLineEdit(Panel_Subject);
    DF_Edit->setToolTip(QStringLiteral("输入科目编号，格式：1001-1002; 1234"));
    JF_Edit = new QLineEdit(Panel_Subject);
    auto* dfPick = new QPushButton(QStringLiteral("…"), Panel_Subject);
    auto* jfPick = new QPushButton(QStringLiteral("…"), Panel_Subject);
    auto* subject = new QFormLayout(Panel_Subject);
    // One row per side. Inside this loop `cond` is the side's combo box and hides the
    // constructor's parameter of that name.
    for (auto [caption, cond, edit, pick] : {std::tuple(QStringLiteral("借方科目"), DF_Cond_Box, DF_Edit, dfPick),
                                             std::tuple(QStringLiteral("贷方科目"), JF_Cond_Box, JF_Edit, jfPick)}) {
        auto* row = new QHBoxLayout;
        row->addWidget(cond);
        row->addWidget(edit, 1);
        row->addWidget(pick);
        subject->addRow(caption, row);
    }
    subject->addRow(QString(), Logic_Box);
    Radio_Number = new QRadioButton(QStringLiteral("凭证号"), this);
    Radio_Date = new QRadioButton(QStringLiteral("日  期"), this);
    No_Start = new QLineEdit(this);
    No_End = new QLineEdit(this);
    Date_Start = new QDateEdit(this);
    Date_End = new QDateEdit(this);
    for (QDateEdit* d : {Date_Start, Date_End}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QString::fromLatin1(kDateFormat));
    }
    // Three choices of their own, though the radios share the dialog.
    for (const auto& radios : {QList<QRadioButton*>{State_Posted, State_Unposted, State_All},
                               QList<QRadioButton*>{Radio_Type, Radio_Subject}, QList<QRadioButton*>{Radio_Number, Radio_Date}}) {
        auto* group = new QButtonGroup(this);
        for (QRadioButton* r : radios)
            group->addButton(r);
    }
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);

    auto* form = new QFormLayout;
    auto* states = new QHBoxLayout;
    for (QRadioButton* r : {State_Posted, State_Unposted, State_All})
        states->addWidget(r);
    form->addRow(states);
    form->addRow(QStringLiteral("会计期间："), Period_Box);
    auto* maker = new QHBoxLayout;
    maker->addWidget(ZDR_Edit, 1);
    maker->addWidget(makerPick);
    form->addRow(QStringLiteral("制 单 人："), maker);
    form->addRow(QStringLiteral("科目级次："), Level_Box);
    auto* kind = new QHBoxLayout;
    kind->addWidget(Radio_Type);
    kind->addWidget(VoucherType_Box, 1);
    kind->addWidget(Radio_Subject);
    form->addRow(kind);
    auto* range = new QGroupBox(QStringLiteral("范    围"), this);
    auto* rangeLayout = new QFormLayout(range);
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(No_Start);
    numbers->addWidget(new QLabel(QStringLiteral("至"), range));
    numbers->addWidget(No_End);
    rangeLayout->addRow(Radio_Number, numbers);
    auto* dates = new QHBoxLayout;
    dates->addWidget(Date_Start);
    dates->addWidget(new QLabel(QStringLiteral("至"), range));
    dates->addWidget(Date_End);
    rangeLayout->addRow(Radio_Date, dates);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Panel_Subject);
    layout->addWidget(range);
    layout->addLayout(buttons);

    // Loading, in the order the controls depend on each other.
    loadVoucherTypes();
    // A period outside the list moves to the nearest end: 13 becomes 12, and -1 becomes the whole
    // year.
    Period_Box->setCurrentIndex(std::clamp(m_cond.Period, 0, 12));
    (m_cond.LimitKind == 0 ? Radio_Type : Radio_Subject)->setChecked(true);
    // Looks the type up by its ID, so the list must be loaded first. An ID that isn't listed gives
    // index -1, which leaves the box blank and counts as no type in numbersEnabled().
    VoucherType_Box->setCurrentIndex(VoucherType_Box->findData(m_cond.VoucherType));
    DF_Cond_Box->setCurrentIndex(m_cond.DF_TCond);
    JF_Cond_Box->setCurrentIndex(m_cond.JF_TCond);
    Logic_Box->setCurrentIndex(m_cond.Logic);
    if (m_cond.LimitKind == 1) {
        // Splitting an empty text would give a list with one empty entry, so it is turned into an
        // empty list first. "1001,1002" gives two entries; accept() joins them again with the same
        // comma.
        const auto list = [](const QString& text) { return text.isEmpty() ? QStringList() : text.split(u','); };
        m_dfIds = list(m_cond.DF_TSubject), m_dfNames = list(m_cond.DF_TSubjectName), m_dfCodes = list(m_cond.DF_TSubjectCode);
        m_jfIds = list(m_cond.JF_TSubject), m_jfNames = list(m_cond.JF_TSubjectName), m_jfCodes = list(m_cond.JF_TSubjectCode);
        DF_Edit->setText(m_dfCodes.join(u','));
        JF_Edit->setText(m_jfCodes.join(u','));
    }
    // false keeps the conditions just restored; true would put the three boxes back to their first
    // entries.
    limitChanged(false);
    (m_cond.RangeType == 0 ? Radio_Number : Radio_Date)->setChecked(true);
    setMaker(m_cond.ZDR, m_cond.ZDRName);
    // Must come before the saved range is restored, because it sets both date pickers to the
    // period's bounds. With a month of 31 days and a saved range from the 10th to the 20th, the
    // pickers first show the 1st and the 31st and then get the 10th and the 20th.
    periodChanged();
    // A date range without a start is left alone, so the pickers keep the period's bounds.
    if (m_cond.RangeType == 0) {
        No_Start->setText(m_cond.RangeStart);
        No_End->setText(m_cond.RangeEnd);
    } else if (!m_cond.RangeStart.isEmpty()) {
        Date_Start->setDate(QDate::fromString(m_cond.RangeStart, QString::fromLatin1(kDateFormat)));
        Date_End->setDate(QDate::fromString(m_cond.RangeEnd, QString::fromLatin1(kDateFormat)));
    }
    // periodChanged() calls this itself only for the whole year; for a single month the fields
    // still need their enabled state.
    rangeChanged();
    Level_Box->setCurrentIndex(std::clamp(m_cond.SubjectLevel, 0, 8));
    (m_cond.VoucherState == 1 ? State_Unposted : m_cond.VoucherState == 2 ? State_All : State_Posted)->setChecked(true);
    // Comes after rangeChanged(), which enables the number fields by the radio alone; this adds
    // the voucher type to the condition.
    numbersEnabled();

    // clicked() follows a user's click and not setChecked(), so the handlers can check a radio
    // themselves without starting each other again.
    connect(Radio_Type, &QRadioButton::clicked, this, [this] { limitChanged(true); });
    connect(Radio_Subject, &QRadioButton::clicked, this, [this] { limitChanged(true); });
    connect(Radio_Number, &QRadioButton::clicked, this, [this] { rangeChanged(); });
    connect(Radio_Date, &QRadioButton::clicked, this, [this] { rangeChanged(); });
    connect(VoucherType_Box, &QComboBox::currentIndexChanged, this, [this] { numbersEnabled(); });
    connect(Period_Box, &QComboBox::currentIndexChanged, this, [this] { periodChanged(); });
    connect(Date_Start, &QDateEdit::editingFinished, this, [this] { checkStartDate(); });
    connect(Date_End, &QDateEdit::editingFinished, this, [this] { checkEndDate(); });
    connect(makerPick, &QPushButton::clicked, this, [this] {
        QString id, name;
        // The logged-in operator is offered here too, since one's own vouchers are a valid
        // condition.
        SelectOperator(m_dm, id, name, true, this);
        setMaker(id, name); // anything but a choice empties the maker
    });
    // A local of the constructor, so the two connections below hold it by copy; a reference would
    // dangle once the constructor returns.
    const auto pick = [this](QChar side) {
        accounts::TAtypeBase a;
        if (accounts::SelectAccount(m_dm, QString(), QString(), a, 0, true, true, QStringLiteral("0000000000"), false, this))
            setSideAccount(side, a.dataid, a.wh_mc, a.aCode);
    };
    connect(dfPick, &QPushButton::clicked, this, [pick] { pick(u'D'); });
    connect(jfPick, &QPushButton::clicked, this, [pick] { pick(u'C'); });
    connect(ok, &QPushButton::clicked, this, &TfrmSubjectGatherCond::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The voucher types of the set's group ("vtGroupNo") after "[所有类型]".
void TfrmSubjectGatherCond::loadVoucherTypes()
{
    VoucherType_Box->clear();
    VoucherType_Box->addItem(QStringLiteral("[所有类型]"), 0);
    const QString group = m_dm.ReadSysValue(QStringLiteral("vtGroupNo")).trimmed();
    // Set before the query, so numbersEnabled() knows the group even when the types can't be
    // loaded and the list keeps only its first entry.
    m_groupOne = group == u"1";
    client::ClientDataSet rows;
    if (m_dm.OpenProcData(QStringLiteral("X_HQ_Onetabledata"), {QStringLiteral("@prm_TableName")}, {QStringLiteral("B_cwpz_lx")}, rows) < 0)
        return;
    const DataPacket& d = rows.data();
    // Groups are compared as integers, so "01" and "1" agree and a text that isn't a number counts
    // as 0. Each entry carries its type ID as data, with 0 for all types.
    for (int r = 0; r < d.rowCount(); ++r)
        if (field(d, r, "ZU_No").toInt() == group.toInt())
            VoucherType_Box->addItem(field(d, r, "cwpz_qm"), field(d, r, "cwpzid").toInt());
    VoucherType_Box->setCurrentIndex(0);
}

// Takes the bounds of the chosen period and resets both date pickers to them, so a range entered
// for the previous period is given up.
void TfrmSubjectGatherCond::periodChanged()
{
    const int p = Period_Box->currentIndex();
    QString ignored;
    if (p == 0) {
        // The year runs from the first day of period 1 to the last day of period 12; `ignored`
        // takes the bound that isn't wanted from each call.
        m_dm.GetPeriodDates(1, m_firstDay, ignored);
        m_dm.GetPeriodDates(12, ignored, m_lastDay);
        Radio_Date->setChecked(true);
        rangeChanged();
    } else {
        m_dm.GetPeriodDates(p, m_firstDay, m_lastDay);
    }
    // Only the first ten characters are parsed, because fromString() would reject a text with a
    // time after the date.
    Date_Start->setDate(QDate::fromString(m_firstDay.left(10), QString::fromLatin1(kDateFormat)));
    Date_End->setDate(QDate::fromString(m_lastDay.left(10), QString::fromLatin1(kDateFormat)));
}

// Switches between the voucher type and the accounts of the two sides. The box that isn't used is
// only disabled or hidden and keeps its content, so switching back brings it up again.
void TfrmSubjectGatherCond::limitChanged(bool resetConditions)
{
    const bool byType = Radio_Type->isChecked();
    VoucherType_Box->setEnabled(byType);
    Panel_Subject->setVisible(!byType);
    if (!byType && resetConditions) {
        DF_Cond_Box->setCurrentIndex(0);
        JF_Cond_Box->setCurrentIndex(0);
        Logic_Box->setCurrentIndex(0);
    }
    numbersEnabled();
}

void TfrmSubjectGatherCond::rangeChanged()
{
    // A click on the number radio while the whole year is chosen ends up back on dates here,
    // before the fields are enabled.
    if (Period_Box->currentIndex() == 0)
        Radio_Date->setChecked(true); // the whole year goes by dates
    const bool numbers = Radio_Number->isChecked();
    No_Start->setEnabled(numbers);
    No_End->setEnabled(numbers);
    Date_Start->setEnabled(!numbers);
    Date_End->setEnabled(!numbers);
}

// Voucher numbers mean something within one voucher type (or a set
// numbered as one group).
void TfrmSubjectGatherCond::numbersEnabled()
{
    // Index 0 is all types and -1 is no entry, so only an index above 0 names one type. With index
    // 0 and group 2 the fields stay disabled; with group 1 the radio alone decides.
    const bool on = (m_groupOne || VoucherType_Box->currentIndex() > 0) && Radio_Number->isChecked();
    No_Start->setEnabled(on);
    No_End->setEnabled(on);
}

// Replaces the side's accounts instead of adding to them: picking 1002 after a restored
// "1001,1003" leaves 1002 alone. ID, name and code stay at the same position in their three lists.
// Any side but 'D' is taken as credit.
void TfrmSubjectGatherCond::setSideAccount(QChar side, const QString& id, const QString& name, const QString& code)
{
    if (side == u'D') {
        m_dfIds = {id}, m_dfNames = {name}, m_dfCodes = {code};
        DF_Edit->setText(code);
    } else {
        m_jfIds = {id}, m_jfNames = {name}, m_jfCodes = {code};
        JF_Edit->setText(code);
    }
}

void TfrmSubjectGatherCond::setMaker(const QString& id, const QString& name)
{
    m_maker = id;
    ZDR_Edit->setText(name);
}

bool TfrmSubjectGatherCond::checkStartDate()
{
    const QDate d = Date_Start->date(), first = QDate::fromString(m_firstDay.left(10), QString::fromLatin1(kDateFormat)),
                last = QDate::fromString(m_lastDay.left(10), QString::fromLatin1(kDateFormat));
    QString refusal;
    // The period's bounds are tested before the other picker, and the first failure gives the
    // message. In a period from the 1st to the 31st with the end on the 10th, a start on the 15th
    // passes the first two tests, fails the third and goes back to the 1st.
    if (d < first)
        refusal = QStringLiteral("开始日期不能小于会计期间的开始日期！");
    else if (d > last)
        refusal = QStringLiteral("开始日期不能大于会计期间的结束日期！");
    else if (d > Date_End->date())
        refusal = QStringLiteral("开始日期不能大于结束日期！");
    if (refusal.isEmpty())
        return true;
    info(refusal, QStringLiteral("错误"));
    Date_Start->setDate(first);
    Date_Start->setFocus();
    return false;
}

// The counterpart of checkStartDate(): a refused end goes to the period's last day, which can't
// lie before a start that is inside the period.
bool TfrmSubjectGatherCond::checkEndDate()
{
    const QDate d = Date_End->date(), first = QDate::fromString(m_firstDay.left(10), QString::fromLatin1(kDateFormat)),
                last = QDate::fromString(m_lastDay.left(10), QString::fromLatin1(kDateFormat));
    QString refusal;
    if (d > last)
        refusal = QStringLiteral("结束日期不能大于会计期间的结束日期！");
    else if (d < first)
        refusal = QStringLiteral("结束日期不能小于会计期间的开始日期！");
    else if (d < Date_Start->date())
        refusal = QStringLiteral("结束日期不能小于开始日期！");
    if (refusal.isEmpty())
        return true;
    info(refusal, QStringLiteral("提示"));
    Date_End->setDate(last);
    Date_End->setFocus();
    return false;
}

void TfrmSubjectGatherCond::accept()
{
    // Starts from a new record, so the fields of the limit that isn't chosen keep their defaults
    // and nothing of the earlier conditions remains.
    GatherCond c;
    c.Period = Period_Box->currentIndex();
    if (Radio_Type->isChecked()) {
        c.LimitKind = 0;
        // Without a current entry currentData() is invalid and toInt() gives 0, the value of all
        // types.
        c.VoucherType = VoucherType_Box->currentData().toInt();
        c.VoucherTypeText = VoucherType_Box->currentText();
    } else {
        c.LimitKind = 1;
        c.DF_TSubject = m_dfIds.join(u','), c.DF_TSubjectName = m_dfNames.join(u','), c.DF_TSubjectCode = m_dfCodes.join(u',');
        c.JF_TSubject = m_jfIds.join(u','), c.JF_TSubjectName = m_jfNames.join(u','), c.JF_TSubjectCode = m_jfCodes.join(u',');
        c.DF_TCond = DF_Cond_Box->currentIndex();
        c.JF_TCond = JF_Cond_Box->currentIndex();
        c.Logic = Logic_Box->currentIndex();
    }
    c.ZDR = m_maker;
    c.ZDRName = ZDR_Edit->text();
    c.SubjectLevel = Level_Box->currentIndex();
    if (Radio_Number->isChecked()) {
        c.RangeType = 0;
        c.RangeStart = No_Start->text();
        c.RangeEnd = No_End->text();
    } else {
        c.RangeType = 1;
        c.RangeStart = Date_Start->date().toString(QString::fromLatin1(kDateFormat));
        c.RangeEnd = Date_End->date().toString(QString::fromLatin1(kDateFormat));
    }
    // The same codes that the constructor reads: 1 unposted, 2 all, 0 posted.
    c.VoucherState = State_Unposted->isChecked() ? 1 : State_All->isChecked() ? 2 : 0;
    // Stored before the dialog closes, because the caller reads conditions() as soon as exec()
    // returns.
    m_cond = c;
    QDialog::accept();
}

// The dialog changes only its own copy, so `cond` keeps its old values when the user cancels.
bool AskAccountSummaryCondition(client::TdmClient& dm, GatherCond& cond, QWidget* parent)
{
    TfrmSubjectGatherCond dialog(dm, cond, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    cond = dialog.conditions();
    return true;
}

} // namespace ledra::books
