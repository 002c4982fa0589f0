/*
 * Finds vouchers by conditions and shows the hits in a grid from which they can be opened,
 * red-reversed, copied, deleted or printed. The dialog gathers its controls into a plain entry,
 * and readSearchConditions() checks that entry and turns it into search conditions, so the checks
 * need no dialog. The window passes the conditions to its VoucherSearchList, runs the search and
 * then calls refill(), because the grid's model only looks into that list and is not told of
 * changes. Opening, reversing and deleting work on the grid's current row.
 */
#include "modules/vouchers/TFrmSearchVoucher.h"

#include "common/numeric/Decimal.h"
#include "modules/accounts/AccountPicker.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/vouchers/Tstandardcountvchwindow.h"
#include "modules/vouchers/VoucherDocument.h"
#include "modules/vouchers/VoucherMessages.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtCore/QAbstractTableModel>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::vouchers {

namespace {

// Stands in for an empty last number, so the range has no practical end and still passes the
// first-to-last comparison.
constexpr int kNoUpperNumber = 999999999;

// Blank text is valid and gives ifEmpty; other text has to be a whole number that fits an int. On
// 12a it returns false with out set to 0, so out counts only when the result is true.
bool readInteger(const QString& text, int ifEmpty, int& out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        out = ifEmpty;
        return true;
    }
    bool ok = false;
    out = t.toInt(&ok);
    return ok;
}

// The leading number of an amount text ("0" when none), rounded to 4
// decimals; false for a malformed number such as one with two points.
bool readAmount(const QString& text, double& out)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*-?[0-9.]+([eE][-+]?[0-9]+)?"));
    const QRegularExpressionMatch m = leading.match(text);
    out = 0;
    if (!m.hasMatch())
        return true;
    bool ok = false;
    const double v = m.captured(0).trimmed().toDouble(&ok);
    if (!ok)
        return false;
    out = Decimal::fromDouble(v, Decimal::kMoneyScale).toDouble();
    return true;
}

} // namespace

// Returns nothing when the entry is acceptable and otherwise the message to show, stopping at the
// first failed check. out is filled step by step, so after a refusal it is incomplete and not fit
// for a search.
std::optional<QString> readSearchConditions(client::TdmClient& dm, const SearchConditionEntry& e, VoucherSearchConditions& out)
{
    out = {};
    if (e.periodMode) {
        // A period of 0 means the current one, which is what the 本月 item sends. In period 7, start
        // 0 with end 5 becomes 7 to 5 and is refused; start 3 with end 0 becomes 3 to 7.
        const int current = dm.ReadSysValue(QStringLiteral("period")).toInt();
        const int from = e.startPeriod > 0 ? e.startPeriod : current;
        const int to = e.endPeriod > 0 ? e.endPeriod : current;
        if (to < from)
            return QStringLiteral("查询凭证的开始期间不能比结束期间还大！");
        QString begin, end, ignored;
        // Each call yields both ends of one period: the first supplies the opening day, the second
        // the closing day, and the other half is dropped.
        dm.GetPeriodDates(from, begin, ignored);
        dm.GetPeriodDates(to, ignored, end);
        out.startDate = begin;
        out.endDate = end;
    } else {
        out.startDate = e.startDate.toString(QStringLiteral("yyyy-MM-dd"));
        out.endDate = e.endDate.toString(QStringLiteral("yyyy-MM-dd"));
        // Comparing the texts is enough, since fixed-width year, month and day in that order sort
        // by date.
        if (out.startDate > out.endDate)
            return QStringLiteral("查询凭证的开始日期不能比结束日期还大！");
    }
    out.typeId = e.typeId;
    if (!readInteger(e.firstNumber, 0, out.firstNumber))
        return QStringLiteral("请输入正确的开始凭证编号！");
    if (!readInteger(e.lastNumber, kNoUpperNumber, out.lastNumber))
        return QStringLiteral("请输入正确的结束凭证编号！");
    // Checked after the defaults are in: first 20 with an empty last number passes as 20 to
    // 999999999, an empty first with last 5 passes as 0 to 5, and 20 to 5 is refused.
    if (out.lastNumber < out.firstNumber)
        return QStringLiteral("凭证编号的开始值不能比结束值还要大！");
    out.auditState = e.auditState;
    out.postState = e.postState;
    if (e.advanced) {
        out.advanced = true;
        out.remark = e.remark;
        out.summary = e.summary;
        out.redState = e.redState;
        out.source = e.source;
        out.incompleteAux = e.incompleteAux;
        if (!e.incompleteAux) {
            out.partnerId = e.partnerId;
            out.employeeId = e.employeeId;
            out.departmentId = e.departmentId;
            out.projectId = e.projectId;
        }
        out.makerId = e.makerId;
        out.auditorId = e.auditorId;
        out.posterId = e.posterId;
        out.debitOp = e.debitOp;
        out.creditOp = e.creditOp;
        // Without a real operator the amount text is not read at all, so leftovers in the edit
        // cannot cause a refusal.
        const auto anyValue = [](const QString& op) { return op.isEmpty() || op == u"任意数值"; };
        if (!anyValue(e.debitOp) && !readAmount(e.debitText, out.debitAmount))
            return QStringLiteral("请输入正确的凭证分录借方金额！");
        if (!anyValue(e.creditOp) && !readAmount(e.creditText, out.creditAmount))
            return QStringLiteral("请输入正确的凭证分录贷方金额！");
    }
    // The account is checked whether or not the advanced box is open.
    if (!e.accountText.trimmed().isEmpty()) {
        accounts::TAtypeBase account;
        // Only the part before the first space is looked up, so "1001 Cash" is searched as 1001.
        // Trimming first matters, as a leading space would make that part empty.
        if (!accounts::FindAccountByText(dm, e.accountText.trimmed().section(u' ', 0, 0), account, false))
            return QStringLiteral("请您先输入正确的会计科目！");
        out.accountId = account.dataid;
    }
    return std::nullopt;
}

// ---- the conditions dialog -------------------------------------------------------------

TFrmVoucherSearchCondition::TFrmVoucherSearchCondition(client::TdmClient& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("凭证查询条件"));
    auto* form = new QFormLayout(this);
    rbPeriod = new QRadioButton(QStringLiteral("按期间查询"), this);
    rbDate = new QRadioButton(QStringLiteral("按日期查询"), this);
    rbPeriod->setChecked(true);
    cbStartPeriod = new QComboBox(this);
    cbEndPeriod = new QComboBox(this);
    for (QComboBox* box : {cbStartPeriod, cbEndPeriod}) {
        for (int p = 1; p <= 12; ++p)
            box->addItem(QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')), p);
        box->addItem(QStringLiteral("本月"), 0);
        // The twelve periods take indexes 0 to 11, so index 12 is 本月, whose data 0
        // readSearchConditions() replaces with the current period.
        box->setCurrentIndex(12);
    }
    deStart = new QDateEdit(this);
    deEnd = new QDateEdit(this);
    QString begin, end;
    // The date edits start on the current period's first and last day, so switching to date mode
    // begins with the same range as 本月.
    dm.GetPeriodDates(dm.ReadSysValue(QStringLiteral("period")).toInt(), begin, end);
    deStart->setDate(QDate::fromString(begin, QStringLiteral("yyyy-MM-dd")));
    deEnd->setDate(QDate::fromString(end, QStringLiteral("yyyy-MM-dd")));
    cbType = new QComboBox(this);
    cbType->addItem(QStringLiteral("所有凭证类型"), 0);
    for (const VoucherType& t : loadVoucherTypes(dm))
        cbType->addItem(t.fullName, t.id);
    edFirst = new QLineEdit(this);
    edLast = new QLineEdit(this);
    cbAudit = new QComboBox(this);
    // entry() passes the index of the state boxes, not their text, so the order of the items is
    // the code: here 0 all, 1 audited, 2 not audited. Reordering them would change the search.
    cbAudit->addItems({QStringLiteral("所有凭证"), QStringLiteral("已审核凭证"), QStringLiteral("未审核凭证")});
    cbPosting = new QComboBox(this);
    cbPosting->addItems({QStringLiteral("所有凭证"), QStringLiteral("已记账凭证"), QStringLiteral("未记账凭证")});
    cbAdvanced = new QCheckBox(QStringLiteral("高级查询条件>>>>"), this);
    edRemark = new QLineEdit(this);
    edRemark->setMaxLength(100);
    edSummary = new QLineEdit(this);
    edSummary->setMaxLength(100);
    cbRed = new QComboBox(this);
    cbRed->addItems({QStringLiteral("所有凭证"), QStringLiteral("非红字凭证"), QStringLiteral("红字凭证")});
    cbSource = new QComboBox(this);
    cbSource->addItems({QStringLiteral("全部显示"), QStringLiteral("显示手工凭证"), QStringLiteral("显示机制凭证")});
    edAccount = new QLineEdit(this);
    const QStringList ops{QStringLiteral("任意数值"), QStringLiteral("<"),  QStringLiteral(">"),
                          QStringLiteral("="),        QStringLiteral(">="), QStringLiteral("<=")};
    cbDebitOp = new QComboBox(this);
    cbDebitOp->addItems(ops);
    cbCreditOp = new QComboBox(this);
    cbCreditOp->addItems(ops);
    edDebit = new QLineEdit(this);
    edDebit->setMaxLength(10);
    edCredit = new QLineEdit(this);
    edCredit->setMaxLength(10);
    form->addRow(rbPeriod, rbDate);
    form->addRow(cbStartPeriod, cbEndPeriod);
    form->addRow(deStart, deEnd);
    form->addRow(QStringLiteral("凭证类型："), cbType);
    form->addRow(QStringLiteral("凭证编号："), edFirst);
    form->addRow(QStringLiteral("至"), edLast);
    form->addRow(new QLabel(QStringLiteral("注意：凭证编号只能输入数字"), this));
    form->addRow(QStringLiteral("是否审核："), cbAudit);
    form->addRow(QStringLiteral("是否记账："), cbPosting);
    form->addRow(cbAdvanced);
    auto* advanced = new QWidget(this);
    auto* adv = new QFormLayout(advanced);
    adv->addRow(QStringLiteral("凭证说明："), edRemark);
    adv->addRow(QStringLiteral("凭证摘要："), edSummary);
    adv->addRow(QStringLiteral("红字凭证："), cbRed);
    adv->addRow(QStringLiteral("凭证来源："), cbSource);
    // The pickers: an edit showing the name and its button; Enter opens the picker too.
    const auto pickerRow = [this](QFormLayout* into, const QString& caption, Picker which) {
        auto* edit = new QLineEdit(this);
        auto* button = new QToolButton(this);
        button->setText(QStringLiteral("…"));
        pickerEdits[which] = edit;
        m_pickerButtons[which] = button;
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(button);
        into->addRow(caption, row);
        connect(button, &QToolButton::clicked, this, [this, which] { pick(which); });
        connect(edit, &QLineEdit::returnPressed, this, [this, which] { pick(which); });
        // A name changed by hand names no record.
        connect(edit, &QLineEdit::textEdited, this, [this, which] { m_pickedIds[which].clear(); });
    };
    auto* auxBox = new QGroupBox(QStringLiteral("凭证辅助核算（注：默认为所有核算）"), advanced);
    auto* aux = new QFormLayout(auxBox);
    pickerRow(aux, QStringLiteral("往来单位："), pkPartner);
    pickerRow(aux, QStringLiteral("公司职员："), pkEmployee);
    pickerRow(aux, QStringLiteral("公司部门："), pkDepartment);
    pickerRow(aux, QStringLiteral("项    目："), pkProject);
    cbIncompleteAux = new QCheckBox(QStringLiteral("查询辅助核算信息不全的凭证"), auxBox);
    aux->addRow(cbIncompleteAux);
    adv->addRow(auxBox);
    auto* peopleBox = new QGroupBox(QStringLiteral("相关人员（默认为所有职员）"), advanced);
    auto* people = new QFormLayout(peopleBox);
    pickerRow(people, QStringLiteral("制单人："), pkMaker);
    pickerRow(people, QStringLiteral("审核人："), pkAuditor);
    pickerRow(people, QStringLiteral("记账人："), pkPoster);
    adv->addRow(peopleBox);
    adv->addRow(new QLabel(QStringLiteral("（注：以下内容不选则为任意条件）"), advanced));
    adv->addRow(QStringLiteral("会计科目："), edAccount);
    adv->addRow(cbDebitOp, edDebit);
    adv->addRow(cbCreditOp, edCredit);
    connect(cbIncompleteAux, &QCheckBox::toggled, this, &TFrmVoucherSearchCondition::setIncompleteAux);
    // Hidden fields keep their contents; readSearchConditions() ignores them while the box is
    // unticked, apart from the account text.
    advanced->setVisible(false);
    form->addRow(advanced);
    connect(cbAdvanced, &QCheckBox::toggled, advanced, &QWidget::setVisible);
    const auto mode = [this] {
        const bool period = rbPeriod->isChecked();
        cbStartPeriod->setVisible(period);
        cbEndPeriod->setVisible(period);
        deStart->setVisible(!period);
        deEnd->setVisible(!period);
    };
    // The two radio buttons exclude each other, so following one is enough. mode() is also called
    // once by hand, as the button was checked before this connection existed.
    connect(rbPeriod, &QRadioButton::toggled, this, mode);
    mode();
    auto* ok = new QPushButton(QStringLiteral("确定(&S)"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消(&E)"), this);
    form->addRow(ok, cancel);
    connect(ok, &QPushButton::clicked, this, &TFrmVoucherSearchCondition::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmVoucherSearchCondition::takePicked(Picker which, const QString& id, const QString& name)
{
    // setText() does not emit textEdited, so the handler that forgets the id on typing leaves this
    // one in place.
    m_pickedIds[which] = id;
    pickerEdits[which]->setText(name);
}

bool TFrmVoucherSearchCondition::pick(Picker which)
{
    // A picker closed by setIncompleteAux() refuses here too, for callers that reach pick()
    // without its button or Enter.
    if (!pickerEdits[which]->isEnabled())
        return false;
    // The auxiliary items may be a class as a whole; the people are employees.
    static constexpr char16_t letters[pickerCount] = {u'B', u'E', u'D', u'M', u'E', u'E', u'E'};
    // letters is indexed by Picker, and this comparison needs the four auxiliary pickers to come
    // first in the enum. A new picker has to keep both in step.
    const TBaseSelectOptions options = which <= pkProject ? TBaseSelectOptions(TBaseSelectOption::bopSelectClass) : TBaseSelectOptions();
    basedata::TBaseArray picked;
    if (!basedata::SelectBaseByLetter(m_dm, QChar(letters[which]), u'0', QString(), QString(), QString(), options, picked, this)
        || picked.isEmpty())
        return false;
    takePicked(which, picked.first().TypeID.trimmed(), picked.first().FullName.trimmed());
    return true;
}

void TFrmVoucherSearchCondition::setIncompleteAux(bool on)
{
    // Incomplete data is looked for on every item: the four pickers empty and closed.
    for (Picker which : {pkPartner, pkEmployee, pkDepartment, pkProject}) {
        QLineEdit* edit = pickerEdits[which];
        // Runs for ticking and unticking alike, so the former picks do not return when the box is
        // unticked. The id is cleared separately because clear() does not emit textEdited.
        edit->clear();
        m_pickedIds[which].clear();
        edit->setEnabled(!on);
        m_pickerButtons[which]->setEnabled(!on);
        QPalette p = edit->palette();
        // The normal colour is taken from the dialog's palette, since the edit's own may already
        // be grey.
        p.setColor(QPalette::Base, on ? QColor(192, 192, 192) : palette().color(QPalette::Base));
        edit->setPalette(p);
    }
}

// A plain copy of the controls without any check. Pickers contribute the id remembered from the
// last pick, not the text shown, so a name typed by hand goes out with an empty id.
SearchConditionEntry TFrmVoucherSearchCondition::entry() const
{
    SearchConditionEntry e;
    e.periodMode = rbPeriod->isChecked();
    e.startPeriod = cbStartPeriod->currentData().toInt();
    e.endPeriod = cbEndPeriod->currentData().toInt();
    e.startDate = deStart->date();
    e.endDate = deEnd->date();
    e.typeId = cbType->currentData().toInt();
    e.firstNumber = edFirst->text();
    e.lastNumber = edLast->text();
    e.auditState = cbAudit->currentIndex();
    e.postState = cbPosting->currentIndex();
    e.advanced = cbAdvanced->isChecked();
    e.remark = edRemark->text();
    e.summary = edSummary->text();
    e.redState = cbRed->currentIndex();
    e.source = cbSource->currentIndex();
    e.incompleteAux = cbIncompleteAux->isChecked();
    e.partnerId = m_pickedIds[pkPartner];
    e.employeeId = m_pickedIds[pkEmployee];
    e.departmentId = m_pickedIds[pkDepartment];
    e.projectId = m_pickedIds[pkProject];
    e.makerId = m_pickedIds[pkMaker];
    e.auditorId = m_pickedIds[pkAuditor];
    e.posterId = m_pickedIds[pkPoster];
    e.accountText = edAccount->text();
    e.debitOp = cbDebitOp->currentText();
    e.creditOp = cbCreditOp->currentText();
    e.debitText = edDebit->text();
    e.creditText = edCredit->text();
    return e;
}

// A refusal is shown and the dialog stays open with its fields as they were, so the entry can be
// corrected. It is accepted only once the conditions are completely filled.
bool TFrmVoucherSearchCondition::confirm()
{
    if (const std::optional<QString> refused = readSearchConditions(m_dm, entry(), conditions)) {
        inform(*refused);
        return false;
    }
    accept();
    return true;
}

bool AskVoucherSearchCondition(client::TdmClient& dm, VoucherSearchConditions& conditions, QWidget* parent)
{
    TFrmVoucherSearchCondition dialog(dm, parent);
    const bool ok = dialog.exec() == QDialog::Accepted;
    conditions = dialog.conditions;
    return ok;
}

// ---- the list window -------------------------------------------------------------------

namespace {

// The list's rows under a view: a row is read (from its page) when the view
// shows it, so a long result is never read whole.
class SearchListModel : public QAbstractTableModel {
public:
    explicit SearchListModel(VoucherSearchList& list, QObject* parent)
        : QAbstractTableModel(parent)
        , m_list(list)
    {
    }
    // Called after the list has changed. The reset makes the view ask for the row count again and
    // drops its selection and current row, which may no longer fit the new rows.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_list.rowCount(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(headings().size()); }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return headings().value(section);
        return {};
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Other roles and the alignment are answered before row() is called, since that may have
        // to read a page and a view asks for several roles per cell.
        if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole)
            return {};
        // Columns 7 and 8 are the debit and credit amounts; moving a column in headings() means
        // changing these numbers too.
        if (role == Qt::TextAlignmentRole)
            return index.column() == 7 || index.column() == 8 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        const VoucherSearchList::Row x = m_list.row(index.row());
        // The cells stand in the order of headings(), which also sets the column count. A heading
        // added without a cell here would make the index below run past the array.
        const QString cells[] = {QString::number(index.row() + 1),
                                 x.date,
                                 x.number,
                                 x.summary,
                                 x.accountCode,
                                 x.accountName,
                                 x.auxiliary,
                                 x.debit,
                                 x.credit,
                                 x.audited,
                                 x.posted,
                                 x.voided,
                                 x.remark,
                                 QString::number(x.attachments)};
        return cells[index.column()];
    }
    static const QStringList& headings()
    {
        static const QStringList h{QStringLiteral("行号"),     QStringLiteral("日期"),     QStringLiteral("凭证编号"),
                                   QStringLiteral("凭证摘要"), QStringLiteral("科目编号"), QStringLiteral("科目全名"),
                                   QStringLiteral("辅助核算"), QStringLiteral("借方金额"), QStringLiteral("贷方金额"),
                                   QStringLiteral("审核"),     QStringLiteral("记账"),     QStringLiteral("作废"),
                                   QStringLiteral("凭证说明"), QStringLiteral("凭证附件")};
        return h;
    }

private:
    VoucherSearchList& m_list;
};

} // namespace

TFrmSearchVoucher::TFrmSearchVoucher(client::TdmClient& dm, QChar mode, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_list(dm, mode)
{
    setObjectName(QStringLiteral("FrmSearchVoucher"));
    SetTitle(QStringLiteral("凭证查找"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    PeriodLabel = new QLabel(pnlEntry);
    PeriodLabel->setAlignment(Qt::AlignRight);
    MainGrid = new QTableView(pnlEntry);
    m_model = new SearchListModel(m_list, this);
    MainGrid->setModel(m_model);
    MainGrid->verticalHeader()->hide();
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MainGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(PeriodLabel);
    layout->addWidget(MainGrid, 1);
    // Read when an action fires, not now. Without a current row it gives -1, and that value
    // reaches the list's methods.
    const auto selected = [this] { return MainGrid->currentIndex().row(); };
    acSearch = ToolBar->addAction(QStringLiteral("查询条件"), this, [this] { askAndSearch(); });
    acRefresh = ToolBar->addAction(QStringLiteral("结果刷新"), this, [this] { searchAgain(); });
    // The window closes only when the load worked and left a chosen voucher, which the modal
    // search then returns; otherwise it stays open for another choice.
    acLoad = ToolBar->addAction(mode == u'L' ? QStringLiteral("打开凭证(&L)") : QStringLiteral("调阅凭证(&L)"), this, [this, selected] {
        if (m_list.load(selected()) && m_list.chosenVoucher() != 0)
            close();
    });
    // refill() follows only a success and starts no search itself; it makes the grid read the list
    // again.
    acRed = ToolBar->addAction(QStringLiteral("红冲凭证"), this, [this, selected] {
        if (m_list.redReverse(selected()))
            refill();
    });
    acCopy = new QAction(QStringLiteral("复制凭证&C"), this);
    addAction(acCopy);
    connect(acCopy, &QAction::triggered, this, [this] {
        const QModelIndexList rows = MainGrid->selectionModel()->selectedRows();
        // The range starts at the current row and is widened over the selected ones. With rows 2
        // and 5 selected and 5 current it becomes 2 to 5, so rows 3 and 4 fall inside it as well.
        int first = MainGrid->currentIndex().row(), last = first;
        for (const QModelIndex& i : rows) {
            first = std::min(first, i.row());
            last = std::max(last, i.row());
        }
        m_list.copyToDraft(first, last);
    });
    acDelete = ToolBar->addAction(QStringLiteral("删除凭证"), this, [this, selected] {
        if (m_list.deleteVoucher(selected()))
            refill();
    });
    acPrintAll = ToolBar->addAction(QStringLiteral("连续打印"), this, [this] {
        // The maximum of 1 is a placeholder until the callback brings the real total.
        QProgressDialog progress(QStringLiteral("正在打印凭证……"), QStringLiteral("停止"), 0, 1, this);
        progress.setWindowModality(Qt::WindowModal);
        m_list.printAll(1, QString(), [&](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            // Lets a click on 停止 be handled while printing keeps the normal event loop waiting;
            // the callback then answers false. It refers to the local progress dialog, so it is
            // good only during this call.
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
    });
    ToolBar->addAction(QStringLiteral("退  出"), this, &QWidget::close);
    connect(MainGrid, &QTableView::doubleClicked, acLoad, &QAction::trigger);
    // The hook captures dm by reference, so dm has to outlive the window and its list.
    m_list.openVoucher = [&dm](int id, QChar letter2) { OpenVoucherWindow(dm, id, u'D', letter2, u'N'); };
}

void TFrmSearchVoucher::refill()
{
    static_cast<SearchListModel*>(m_model)->reset();
    PeriodLabel->setText(m_list.periodLabel());
}

bool TFrmSearchVoucher::searchAgain()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_list.search();
    QApplication::restoreOverrideCursor();
    // Done after a failed search as well, so the grid matches whatever the list then holds.
    refill();
    return ok;
}

bool TFrmSearchVoucher::askAndSearch()
{
    if (!AskVoucherSearchCondition(m_list.dm(), m_list.conditions, this))
        return false;
    return searchAgain();
}

TFrmSearchVoucher* ShowVoucherSearch(client::TdmClient& dm, QChar mode)
{
    // Shown before the conditions are asked, so the dialog opens over it. Cancelling that dialog
    // leaves the window open and it is returned all the same; the pointer is good until the window
    // is closed and deletes itself.
    auto* window = new TFrmSearchVoucher(dm, mode);
    forms::ShowMdiChild(window);
    window->askAndSearch();
    return window;
}

int ShowVoucherSearchModal(client::TdmClient& dm, QChar mode)
{
    TFrmSearchVoucher window(dm, mode);
    // This window lives on the stack, so it must not delete itself on close; its list is also
    // still read after exec() returns.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.askAndSearch();
    window.exec();
    return window.list().chosenVoucher();
}

} // namespace ledra::vouchers
