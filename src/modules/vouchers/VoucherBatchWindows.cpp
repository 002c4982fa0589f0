/*
 * Builds the windows for three batch jobs on vouchers: renumbering the period, browsing drafts,
 * and the posting wizard. Batch changes go through renumberVouchers, VoucherDrafts and runPosting;
 * the code here collects input, calls them and shows what came back. The renumbering dialog is
 * modal and reports through a flag, while the other two are MDI children that delete themselves on
 * close. The drafts window redraws its grid from the rows held by m_drafts. The wizard moves by
 * m_step, loading its list on step 2 and starting its run on arrival at step 4.
 */
#include "modules/vouchers/VoucherBatchWindows.h"

#include "modules/vouchers/ListGrids.h"
#include "modules/vouchers/Tstandardcountvchwindow.h"
#include "modules/vouchers/VoucherDocument.h"
#include "modules/vouchers/VoucherSearch.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/services/ResultCodes.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::vouchers {

// ---- renumbering ---------------------------------------------------------------------------

TfrmAccountSerialNumber::TfrmAccountSerialNumber(client::TdmClient& dm, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("凭证自动连续编号"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("当前月份："), this));
    edtPeriod = new QLineEdit(this);
    edtPeriod->setReadOnly(true);
    edtPeriod->setEnabled(false);
    // Stays blank unless the stored value is a positive number: toInt() gives 0 for text it cannot
    // read, while "7" shows 7.
    if (const int period = dm.ReadSysValueCW(QStringLiteral("Period")).trimmed().toInt(); period > 0)
        edtPeriod->setText(QString::number(period));
    row->addWidget(edtPeriod);
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("说明："), this));
    layout->addWidget(new QLabel(QStringLiteral("凭证自动编号会重写本月凭证的编号，延续最后一张记账"), this));
    layout->addWidget(new QLabel(QStringLiteral("凭证编号，将凭证的编号连续排列，写成连续的数字。"), this));
    bbYes = new QPushButton(QStringLiteral("确  定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取  消"), this);
    layout->addWidget(bbYes);
    layout->addWidget(cancel);
    // Closes only after a successful run. When the question is declined or the procedure returns a
    // negative code, renumberVouchers gives false and the dialog stays open. The lambda holds a
    // reference to dm, which must outlive the dialog.
    connect(bbYes, &QPushButton::clicked, this, [this, &dm] {
        if (renumberVouchers(dm)) {
            renumbered = true;
            accept();
        }
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Blocks until the dialog closes, then answers from its flag, which is set only once
// renumberVouchers has succeeded.
bool ShowRenumberVouchers(client::TdmClient& dm, QWidget* parent)
{
    TfrmAccountSerialNumber dialog(dm, parent);
    dialog.exec();
    return dialog.renumbered;
}

// ---- drafts --------------------------------------------------------------------------------

TBrowscwWindow::TBrowscwWindow(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_drafts(dm)
{
    setObjectName(QStringLiteral("BrowscwWindow"));
    SetTitle(QStringLiteral("查看草稿凭证"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* dates = new QHBoxLayout;
    deBegin = new QDateEdit(pnlEntry);
    deEnd = new QDateEdit(pnlEntry);
    for (QDateEdit* d : {deBegin, deEnd}) {
        // Shows a blank field while the date is at its minimum. The text must be a space, because
        // Qt takes an empty string as no special text and would show the minimum date itself.
        d->setSpecialValueText(QStringLiteral(" "));
        d->setDate(d->minimumDate()); // no bound
        dates->addWidget(d);
    }
    layout->addLayout(dates);
    normal_grid = listGrid({QStringLiteral("行号"), QStringLiteral("日期"), QStringLiteral("凭证名称"), QStringLiteral("凭证编号"),
                            QStringLiteral("凭证说明"), QStringLiteral("制单人")},
                           pnlEntry);
    // Keeps the selection to one unbroken block, so deleteSelected can take the first range as the
    // whole selection.
    normal_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    layout->addWidget(normal_grid, 1);
    // Changing a date does not query by itself; this action reads both fields and loads again.
    ToolBar->addAction(QStringLiteral("日期选择"), this, [this] { reload(); });
    ToolBar->addAction(QStringLiteral("修改凭证"), this, &TBrowscwWindow::openCurrent);
    ToolBar->addAction(QStringLiteral("删除凭证"), this, &TBrowscwWindow::deleteSelected);
    ToolBar->addAction(QStringLiteral("退出"), this, &QWidget::close);
    connect(normal_grid, &QTableWidget::cellDoubleClicked, this, &TBrowscwWindow::openCurrent);
}

// Takes the bounds from the date fields as they stand now and redraws the grid even when nothing
// was found, so old rows disappear.
bool TBrowscwWindow::reload()
{
    const auto text = [](const QDateEdit* d) {
        // A field at its minimum sends an empty string, meaning no bound; 5 March 2024 sends
        // "2024-03-05".
        return d->date() == d->minimumDate() ? QString() : d->date().toString(QStringLiteral("yyyy-MM-dd"));
    };
    const bool any = m_drafts.load(text(deBegin), text(deEnd));
    fill();
    return any;
}

// Grid row r shows rows()[r]. openCurrent and deleteSelected rely on that match, so reordering the
// grid alone would make them act on the wrong draft.
void TBrowscwWindow::fill()
{
    const QList<VoucherDrafts::Row>& rows = m_drafts.rows();
    // Shows at least 29 rows: 5 drafts give max(30, 6) - 1 = 29, of which 24 are blank, and 40
    // drafts give max(30, 41) - 1 = 40.
    normal_grid->setRowCount(std::max(30, int(rows.size()) + 1) - 1);
    // setRowCount keeps the cells of the rows that remain, so without this a shorter list would
    // leave old drafts below the new ones.
    normal_grid->clearContents();
    for (int r = 0; r < rows.size(); ++r)
        setRow(normal_grid, r, {QString::number(r + 1), rows[r].date, rows[r].typeName, rows[r].number, rows[r].summary, rows[r].maker});
}

void TBrowscwWindow::openCurrent()
{
    const int r = normal_grid->currentRow();
    // Blank filler rows have a valid grid index but no draft behind them, and currentRow() is -1
    // when no cell is current.
    if (r < 0 || r >= m_drafts.rows().size())
        return;
    OpenVoucherEntry(m_drafts.dm(), m_drafts.rows()[r].voucherId, u'D', u'E', u'N');
    // Queries again so that changes made to the draft by then show in the grid.
    reload();
}

void TBrowscwWindow::deleteSelected()
{
    // Without a selection the current row stands for both ends; if there is none either, first is
    // -1 and remove() returns 0 without asking. The last row may lie among the blank ones, since
    // remove() stops at the last draft.
    const QList<QTableWidgetSelectionRange> ranges = normal_grid->selectedRanges();
    const int first = ranges.isEmpty() ? normal_grid->currentRow() : ranges.first().topRow();
    const int last = ranges.isEmpty() ? first : ranges.first().bottomRow();
    if (m_drafts.remove(first, last) > 0)
        fill();
}

// The window is shown before loading, so the notice about an empty list comes up after it, and the
// window stays open without rows. It deletes itself when closed, so the returned pointer is valid
// only until then.
TBrowscwWindow* ShowDraftVouchers(client::TdmClient& dm)
{
    auto* window = new TBrowscwWindow(dm);
    forms::ShowMdiChild(window);
    if (!window->reload())
        forms::ShowMsg(QStringLiteral("现在没有草稿数据！"), QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
    return window;
}

// ---- posting -------------------------------------------------------------------------------

TRecordForm::TRecordForm(client::TdmClient& dm, QChar mode, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_client(dm)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("RecordForm"));
    const QString word = postingWord(mode);
    SetTitle(QStringLiteral("会计") + word);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    // Pages must be added in step order, because next() and back() show page m_step - 1: step 1 is
    // index 0 and step 4 is index 3.
    panels = new QStackedWidget(pnlEntry);
    layout->addWidget(panels, 1);
    // Step 1: what it does.
    const QString intro = mode == u'W'
        ? QStringLiteral("本模块根据用户的定义进行记账，包括总账和各明细分类账。便于查询账簿和输出报表。\n"
                         "（重要提示：凭证记账后不能进行删除和修改，只能使用红字冲账和补充凭证的方法进行更正。"
                         "因此请您在记账前确认是否都完全正确无误。）")
        : mode == u'U' ? QStringLiteral("本模块根据用户的定义进行取消记账，包括总账和各明细分类账！")
                       : QStringLiteral("本模块根据用户的定义进行取消审核，包括所有的凭证！");
    auto* info = new QLabel(intro, panels);
    info->setWordWrap(true);
    panels->addWidget(info);
    // Step 2: the period's vouchers.
    Main_Grid = listGrid({QStringLiteral("行号"), QStringLiteral("日期"), QStringLiteral("凭证编号"), QStringLiteral("审核"),
                          QStringLiteral("记账"), QStringLiteral("凭证说明")},
                         panels);
    panels->addWidget(Main_Grid);
    // Step 3: the limits.
    auto* limitsPage = new QWidget(panels);
    auto* form = new QFormLayout(limitsPage);
    StartDate_Edit = new QDateEdit(limitsPage);
    EndDate_Edit = new QDateEdit(limitsPage);
    QString begin, end;
    // When the period's dates cannot be read, both fields keep QDateEdit's default of 2000-01-01,
    // which limits() turns into no bound.
    if (dm.GetPeriodDates(dm.GetAccPeriod(), begin, end)) {
        StartDate_Edit->setDate(QDate::fromString(begin, QStringLiteral("yyyy-MM-dd")));
        EndDate_Edit->setDate(QDate::fromString(end, QStringLiteral("yyyy-MM-dd")));
    }
    cbCountType = new QComboBox(limitsPage);
    // The blank first entry carries type id 0, so a box left untouched does not limit the type.
    cbCountType->addItem(QString(), 0);
    for (const VoucherType& t : loadVoucherTypes(dm))
        cbCountType->addItem(t.fullName, t.id);
    StartNumber_Edit = new QLineEdit(limitsPage);
    EndNumber_Edit = new QLineEdit(limitsPage);
    form->addRow(QStringLiteral("开始日期"), StartDate_Edit);
    form->addRow(QStringLiteral("结束日期"), EndDate_Edit);
    form->addRow(QStringLiteral("凭证类型"), cbCountType);
    // With option 61 set, the start number is left out of the form. The field still exists but is
    // hidden, and limits() reads that state to send 0.
    if (!dm.SysOption(61))
        form->addRow(QStringLiteral("开始编号"), StartNumber_Edit);
    else
        StartNumber_Edit->hide();
    form->addRow(QStringLiteral("结束编号"), EndNumber_Edit);
    form->addRow(new QLabel(QStringLiteral("（提示信息：如果您不进行选择，默认是对所有符合条件凭证进行操作。）"), limitsPage));
    panels->addWidget(limitsPage);
    // Step 4: the result.
    auto* result = new QWidget(panels);
    auto* rl = new QVBoxLayout(result);
    Return_Label1 = new QLabel(QStringLiteral("本期共有凭证张数"), result);
    Return_Label2 = new QLabel(QStringLiteral("本次操作的凭证张数"), result);
    Return_Label3 = new QLabel(result);
    Return_Label4 = new QLabel(QStringLiteral("请您核对出错的凭证。") + u'\n' + QStringLiteral("请确认正确后再记账。"), result);
    for (QLabel* red : {Return_Label3, Return_Label4}) {
        QPalette p = red->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        red->setPalette(p);
        red->setWordWrap(true);
        red->hide();
    }
    rl->addWidget(Return_Label1);
    rl->addWidget(Return_Label2);
    rl->addWidget(Return_Label3);
    rl->addWidget(Return_Label4);
    rl->addStretch();
    panels->addWidget(result);

    Up_Button = new QPushButton(QStringLiteral("上一步(&B)"), pnlEntry);
    Next_Button = new QPushButton(QStringLiteral("下一步(&N)"), pnlEntry);
    auto* close = new QPushButton(QStringLiteral("退出(&X)"), pnlEntry);
    Load_Button = new QPushButton(QStringLiteral("调阅凭证(&L)"), pnlEntry);
    // next() and back() enable it on step 2 alone, while the grid it acts on is on screen.
    Load_Button->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Load_Button);
    buttons->addWidget(Up_Button);
    buttons->addWidget(Next_Button);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    Up_Button->setEnabled(false);
    connect(Up_Button, &QPushButton::clicked, this, &TRecordForm::back);
    connect(Next_Button, &QPushButton::clicked, this, &TRecordForm::next);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(Load_Button, &QPushButton::clicked, this, &TRecordForm::openCurrent);
    connect(Main_Grid, &QTableWidget::cellDoubleClicked, this, &TRecordForm::openCurrent);
}

// The voucher id comes from the Qt::UserRole data that loadList stores in column 0, whose text is
// just the line number. With no current row, item() gets -1 and returns null.
void TRecordForm::openCurrent()
{
    // A blank row (below the last voucher) opens nothing.
    if (QTableWidgetItem* id = Main_Grid->item(Main_Grid->currentRow(), 0); id && !id->text().isEmpty())
        OpenVoucherWindow(m_client, id->data(Qt::UserRole).toInt(), u'D', u'I', u'N');
}

// Fills the step 2 grid before any limits are chosen, so the dates go out empty and the numbers
// and type as 0. On a bad result code it returns before touching the grid or the count, and next()
// tries again the next time it enters step 2.
bool TRecordForm::loadList()
{
    client::TdmClient& dm = m_client;
    client::ClientDataSet rows;
    const int code = dm.OpenProcData(QStringLiteral("Pz_Recordation;1"),
                                     {QStringLiteral("@Prm_Mode"), QStringLiteral("@Prm_OP_id"), QStringLiteral("@Prm_StartDate"),
                                      QStringLiteral("@Prm_EndDate"), QStringLiteral("@Prm_SNumber"), QStringLiteral("@Prm_ENumber"),
                                      QStringLiteral("@Prm_TS_type"), QStringLiteral("@Prm_VchCount"), QStringLiteral("@Prm_VchRow"),
                                      QStringLiteral("@Prm_AppCode"), QStringLiteral("@prm_ErrorMsg")},
                                     {QStringLiteral("R"), dm.login().LoginOperatorId, QString(), QString(), 0, 0, 0, 0, 0, 0, QString()},
                                     rows);
    client::DataModuleServices services(dm);
    if (!forms::CheckResultCode(code, services))
        return false;
    // Serves as the grid row during the loop and as the voucher total on the result page
    // afterwards, so it must restart from 0.
    listed = 0;
    // Shows at least 15 rows: 3 vouchers give max(16, 4) - 1 = 15, and 20 vouchers give 20.
    Main_Grid->setRowCount(std::max(16, rows.recordCount() + 1) - 1);
    Main_Grid->clearContents();
    for (rows.first(); !rows.eof(); rows.next(), ++listed) {
        const QString number = voucherTypePrefix(int(rows.fieldByName(u"TS_TYPE").asInteger())) + rows.fieldByName(u"pz_no").asString();
        // Any non-blank text in CHECKE or accte counts as set; a field of spaces does not.
        setRow(Main_Grid, listed,
               {QString::number(listed + 1), rows.fieldByName(u"DATE").asString(), number,
                tickMark(!rows.fieldByName(u"CHECKE").asString().trimmed().isEmpty()),
                tickMark(!rows.fieldByName(u"accte").asString().trimmed().isEmpty()), rows.fieldByName(u"ZY").asString()});
        // The number shown is a type prefix joined to pz_no, so the id needed to open the voucher
        // is stored apart from it, in the line number cell.
        Main_Grid->item(listed, 0)->setData(Qt::UserRole, int(rows.fieldByName(u"dCODE").asInteger()));
    }
    return true;
}

// Turns the fields of step 3 into the values runPosting passes on. A number field that is empty or
// not numeric gives 0.
PostingLimits TRecordForm::limits() const
{
    PostingLimits l;
    const auto date = [](const QDateEdit* d) {
        const QString t = d->date().toString(QStringLiteral("yyyy-MM-dd"));
        // A QDateEdit stands at 2000-01-01 until a date is set, so that day is read as no bound.
        return t == u"2000-01-01" ? QString() : t;
    };
    l.startDate = date(StartDate_Edit);
    l.endDate = date(EndDate_Edit);
    // isHidden() reports an explicit hide(), not a page that is merely out of view. That matters
    // because this runs on step 4, when the limits page is no longer the current one and
    // isVisible() would be false for every field on it.
    l.startNumber = StartNumber_Edit->isHidden() ? 0 : StartNumber_Edit->text().trimmed().toInt();
    l.endNumber = EndNumber_Edit->text().trimmed().toInt();
    l.typeId = cbCountType->currentData().toInt();
    return l;
}

// Moves one step on and does the work tied to the new step. m_step rises before the run starts, so
// back() and a further next() already refuse while it is going on.
void TRecordForm::next()
{
    if (m_step >= 4)
        return;
    ++m_step;
    panels->setCurrentIndex(m_step - 1);
    Up_Button->setEnabled(m_step > 1 && m_step < 4);
    Load_Button->setEnabled(m_step == 2);
    // One successful load serves the whole life of the window; only a failed one is repeated.
    if (m_step == 2 && !m_listLoaded) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_listLoaded = loadList();
        QApplication::restoreOverrideCursor();
    }
    if (m_step == 4) {
        // Step 4 is final, even when the warning is declined: back() refuses here too, so another
        // run needs a new window.
        Next_Button->setEnabled(false);
        Return_Label3->hide();
        Return_Label4->hide();
        // The counts stand on the page from the start: behind the warning, and
        // after it was declined (nothing done), they are not left blank.
        const auto showCounts = [this](int changed) {
            Return_Label1->setText(QStringLiteral("本期共有凭证张数：%1 张").arg(listed));
            Return_Label2->setText(QStringLiteral("本次操作的凭证张数：%1 张").arg(changed));
        };
        showCounts(0);
        // A declined warning leaves ran false and appCode 0, so it matches neither branch and the
        // changed count stays 0. Only a negative appCode, a refusal by the procedure, brings up
        // the red labels.
        const PostingResult r = runPosting(m_client, m_mode, limits());
        if (r.ran) {
            showCounts(r.changed);
        } else if (r.appCode < 0) {
            // A refused run says why, in red, and asks to check the vouchers.
            Return_Label3->setText(r.message);
            Return_Label3->setVisible(!r.message.isEmpty());
            Return_Label4->show();
        }
    }
}

// Changes just the page and the buttons: limits entered on step 3 are kept and the list is not
// read again. Next_Button needs no update, as it is disabled only on step 4, which cannot be left.
void TRecordForm::back()
{
    if (m_step <= 1 || m_step >= 4)
        return;
    --m_step;
    panels->setCurrentIndex(m_step - 1);
    Up_Button->setEnabled(m_step > 1);
    Load_Button->setEnabled(m_step == 2);
}

// The window deletes itself when closed, so the pointer is valid only until then. It keeps a
// reference to dm, which must outlive it.
TRecordForm* ShowPosting(client::TdmClient& dm, QChar mode)
{
    auto* window = new TRecordForm(dm, mode);
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::vouchers
