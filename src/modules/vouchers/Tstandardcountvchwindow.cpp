/*
 * Builds the voucher entry window over a VoucherDocument and carries text between the two. The
 * constructor makes the grid, the document and its hooks, then the header, commands and menus. A
 * typical command copies the header fields into the document with headerToDocument, lets the
 * document act, then calls refresh to put its state back on the screen. Grid callbacks report the
 * cell being left, remembered in m_cell, and m_refreshing keeps the window's own updates from
 * being taken for user input. The functions at the end open the window as an MDI child or as a
 * window of its own.
 */
#include "modules/vouchers/Tstandardcountvchwindow.h"

#include "modules/vouchers/CashFlowAllot.h"
#include "modules/vouchers/PreparedVoucherWindows.h"
#include "modules/vouchers/TFrmSearchVoucher.h"
#include "modules/vouchers/TfrmInOutVoucher.h"
#include "modules/vouchers/VoucherPrint.h"

#include "controls/look/VtqBtnEdit.h"
#include "controls/voucher/NewAccountGrid2.h"
#include "controls/voucher/VtqVoucherEdit.h"
#include "modules/accounts/CommonAbstracts.h"
#include "modules/accounts/TfrmSubjectSelect.h"
#include "modules/desktop/TfrmCalc.h"
#include "modules/vouchers/VoucherDialogs.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::vouchers {

using forms::ShowMsg;
using forms::TMsgButton;
using forms::TMsgKind;

namespace {

// The stamp's round frame in the colour of the mark shown.
class VoucherStamp : public QWidget {
public:
    explicit VoucherStamp(QWidget* parent)
        : QWidget(parent)
    {
    }
    // refresh sets this to the colour of the document's mark. Assigning it repaints nothing, so a
    // caller must also call update().
    QColor pen = Qt::white;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(pen, 2));
        // The pen is 2 wide and centred on the outline, so the rectangle is drawn 1 inside each
        // edge; without the inset the outer half of the frame would be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
};

// Picture n of the title list: the title in large characters over a double
// rule, as a printed voucher heads its page; picture 0 is blank.
QPixmap titlePixmap(int index)
{
    QPixmap pm(260, 44);
    pm.fill(Qt::transparent);
    const QString title = titleOfPicture(index);
    // An index without a title still gives a full-size transparent pixmap, not a null one. The
    // label keeps its height, and refresh can tell "drawn but blank" from "not drawn yet".
    if (title.isEmpty())
        return pm;
    QPainter p(&pm);
    QFont font = p.font();
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(128, 0, 0));
    const QRect text(0, 0, pm.width(), 34);
    p.drawText(text, Qt::AlignCenter, title);
    // The rules reach 8 beyond the title on either side and are centred with it: a title 120 wide
    // gives rules 136 wide starting at (260 - 136) / 2 = 62. They lie at 36 and 39, below the 34
    // high text area.
    const int width = p.fontMetrics().horizontalAdvance(title) + 16;
    const int left = (pm.width() - width) / 2;
    p.drawLine(left, 36, left + width, 36);
    p.drawLine(left, 39, left + width, 39);
    return pm;
}

} // namespace

// The order here matters. The document works on the grid through m_gridAccess, so grid and adapter
// come first; createActions takes a reference to the document, createMenus needs the actions, and
// bindGrid's callbacks write to labels made in createHeader. The changed hook leads to refresh,
// which touches all of these, so the document must not raise it before the constructor has got
// through them.
Tstandardcountvchwindow::Tstandardcountvchwindow(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("standardcountvchwindow"));
    setWindowTitle(QStringLiteral("记账凭证"));
    resize(1028, 620);
    setMinimumSize(652, 492);
    setMaximumSize(1308, 647);
    pnlTitle->hide();
    m_grid = new controls::TNewAccountGrid2(pnlEntry);
    m_grid->setObjectName(QStringLiteral("normal_grid"));
    m_grid->SetDefaultRowHeight(42);
    m_grid->SetAbstractWidth(113);
    m_grid->SetSubjectWidth(241);
    m_grid->SetMoneyWidth(110);
    m_grid->SetAbstractText(QStringLiteral("摘   要"));
    m_grid->SetSubjectText(QStringLiteral("会  计  科  目"));
    m_grid->SetDebitText(QStringLiteral("借方金额"));
    m_grid->SetLendText(QStringLiteral("贷方金额"));
    m_grid->SetTotalText(QStringLiteral("合   计"));
    m_grid->SetLabelBtypeCaption(QStringLiteral("客  户"));
    m_grid->SetNeedQty(true);
    m_grid->SetNeedTicket(true);
    m_grid->SetNewFormat(true);
    m_grid->SetFreshQtyOutMoney(true);
    m_grid->SetAbstractMaxLength(60);
    // The grid knows nothing of the program's message box, so its messages are handed to ShowMsg
    // here.
    m_grid->ShowMessage = [](const QString& text, const QString& caption) {
        ShowMsg(text, caption, TMsgKind::mkInformation, TMsgButton::mbtOK);
    };
    m_gridAccess = std::make_unique<WidgetGrid>(*m_grid);
    m_doc = std::make_unique<VoucherDocument>(dm, *m_gridAccess);
    // The hooks let the document ask the user something without knowing any window. They hold dm
    // by reference, so the client has to outlive this window.
    m_doc->pickAccount = [this, &dm](const QString& text, bool search, PickedLineAccount& picked) {
        // The text is passed to the picker only for a search; otherwise it gets an empty string.
        // When the choice is given up, false is returned and picked is left as it was.
        accounts::PickedAccount chosen;
        if (!accounts::selectAccounts(dm, search ? text : QString(), false, chosen, this))
            return false;
        picked = {chosen.id, chosen.code, chosen.name};
        return true;
    };
    m_doc->commonAbstract = [&dm](QString& text) { return accounts::SelectCommonAbstract(dm, text); };
    m_doc->editAuxiliary = [this, &dm](const QString& accountId, bool editable, int page, LineAuxiliary& aux) {
        return EditLineAuxiliary(dm, accountId, editable, true, aux, page, m_doc->source(), this);
    };
    m_doc->confirmAccountHint = [this, &dm](int systemAccount) {
        // System account 8 gets the stock question; any other number that arrives here gets the
        // receivable and payable one.
        return systemAccount == 8 ? ConfirmStockAccountEntry(dm, this) : ConfirmRPAccountEntry(dm, this);
    };
    m_doc->askVoucherNumber = [this, &dm](int& type, int& number) { return AskVoucherNumber(dm, type, number, this); };
    m_doc->pickSearchedVoucher = [&dm] { return ShowVoucherSearchModal(dm, u'L'); };
    m_doc->changed = [this] { refresh(); };
    // Kept as a replaceable function, so plusKey tests it for being empty before it calls it.
    calculate = [this](double value) { return desktop::ShowCalculator(value, this); };
    createHeader();
    createActions();
    createMenus();
    bindGrid();
    // "+" is the window's wherever the focus is in it.
    qApp->installEventFilter(this);
}

// The body runs before the members and child widgets are destroyed. Clearing the hook here means
// that a change raised while they go can no longer call refresh on widgets that are half gone.
Tstandardcountvchwindow::~Tstandardcountvchwindow()
{
    // The document's hooks point into this window.
    m_doc->changed = nullptr;
}

// Makes a command owned by the window. It is added to the window itself as well as to whatever
// menu or bar takes it later, because a Qt shortcut works only through a widget that holds the
// action; a command found in no menu still answers its key.
QAction* Tstandardcountvchwindow::action(const QString& caption, const QKeySequence& key, std::function<void()> run,
                                         const QString& buttonCaption)
{
    auto* a = new QAction(caption, this);
    if (!key.isEmpty())
        a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    // The triggered signal carries a checked flag that the commands have no use for, so a small
    // lambda drops it and calls run without arguments.
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    addAction(a);
    // The bar's buttons show the short caption; the menus keep the long one.
    if (!buttonCaption.isEmpty())
        a->setIconText(buttonCaption);
    return a;
}

// Lays out the header, the grid, the counters and the signatures, then connects the header fields.
// The grid already exists and is only placed here, with the stretch factor that gives it the spare
// height.
void Tstandardcountvchwindow::createHeader()
{
    auto* entry = new QVBoxLayout(pnlEntry);
    auto* head = new QGridLayout;
    cbCountType = new QComboBox(pnlEntry);
    cbCountType->setObjectName(QStringLiteral("cbCountType"));
    lblVoucherType = new QLabel(pnlEntry);
    lblVoucherType->setObjectName(QStringLiteral("lblVoucherType"));
    number_edit = new QLineEdit(pnlEntry);
    number_edit->setObjectName(QStringLiteral("number_edit"));
    number_edit->setMaxLength(9);
    // Only digits and dots can be typed. The pattern also accepts an empty field, so the number
    // can be cleared before a new one is entered.
    number_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), number_edit));
    sbtnGetVchNumber = new QToolButton(pnlEntry);
    sbtnGetVchNumber->setObjectName(QStringLiteral("sbtnGetVchNumber"));
    sbtnGetVchNumber->setText(QStringLiteral("…"));
    date_edit = new QLineEdit(pnlEntry);
    date_edit->setObjectName(QStringLiteral("date_edit"));
    // Digits only in their places; each may stay open while typing, so the
    // field can be left with a half date and the date check speaks.
    date_edit->setInputMask(QStringLiteral("0000-00-00"));
    attach_edit = new QLineEdit(pnlEntry);
    attach_edit->setObjectName(QStringLiteral("attach_edit"));
    attach_edit->setMaxLength(10);
    base_edit = new QLineEdit(pnlEntry);
    base_edit->setObjectName(QStringLiteral("base_edit"));
    base_edit->setMaxLength(60);
    imgTitle = new QLabel(pnlEntry);
    imgTitle->setObjectName(QStringLiteral("imgTitle"));
    imgTitle->setAlignment(Qt::AlignCenter);
    // refresh casts shpFlag back to VoucherStamp to set its colour, so whatever is created here
    // must stay of that type.
    shpFlag = new VoucherStamp(pnlEntry);
    shpFlag->setObjectName(QStringLiteral("shpFlag"));
    shpFlag->hide();
    lblFlag = new QLabel(shpFlag);
    lblFlag->setObjectName(QStringLiteral("lblFlag"));
    lblFlag->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(shpFlag))->addWidget(lblFlag);
    head->addWidget(cbCountType, 0, 0);
    head->addWidget(lblVoucherType, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("字"), pnlEntry), 0, 2);
    auto* number = new QHBoxLayout;
    number->addWidget(number_edit);
    number->addWidget(sbtnGetVchNumber);
    head->addLayout(number, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("制单日期"), pnlEntry), 0, 4);
    head->addWidget(date_edit, 0, 5);
    head->addWidget(new QLabel(QStringLiteral("附件张数："), pnlEntry), 0, 6);
    head->addWidget(attach_edit, 0, 7);
    head->addWidget(shpFlag, 0, 8);
    head->addWidget(new QLabel(QStringLiteral("附加说明"), pnlEntry), 1, 0);
    head->addWidget(base_edit, 1, 1, 1, 7);
    entry->addWidget(imgTitle);
    entry->addLayout(head);
    entry->addWidget(m_grid, 1);
    auto* counters = new QHBoxLayout;
    lblDlyCount = new QLabel(pnlEntry);
    lblDlyCount->setObjectName(QStringLiteral("lblDlyCount"));
    lblCurrRow = new QLabel(pnlEntry);
    lblCurrRow->setObjectName(QStringLiteral("lblCurrRow"));
    counters->addWidget(lblDlyCount);
    counters->addWidget(lblCurrRow);
    counters->addStretch();
    entry->addLayout(counters);
    auto* signs = new QHBoxLayout;
    // Adds a caption and an empty name label to the signature row and returns the label; refresh
    // fills it with the operator's name. The minimum width keeps the row from collapsing while
    // nobody has signed.
    const auto signLabel = [&](const QString& caption, const char* name) {
        signs->addWidget(new QLabel(caption, pnlEntry));
        auto* l = new QLabel(pnlEntry);
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumWidth(80);
        signs->addWidget(l);
        return l;
    };
    man_edit = signLabel(QStringLiteral("会计主管:"), "man_edit");
    account_edit = signLabel(QStringLiteral("记账:"), "account_edit");
    check_edit = signLabel(QStringLiteral("审核:"), "check_edit");
    casher_edit = signLabel(QStringLiteral("出纳:"), "casher_edit");
    input_edit = signLabel(QStringLiteral("制单:"), "input_edit");
    entry->addLayout(signs);

    connect(cbCountType, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Refilling the box and setting its index in refresh also fires this signal; the flag
        // keeps that from being taken for a choice by the user. Index -1, sent when the list is
        // cleared or no type matches, is passed over too.
        if (!m_refreshing && index >= 0)
            m_doc->selectType(cbCountType->itemData(index).toInt(), true);
    });
    connect(date_edit, &QLineEdit::editingFinished, this, [this] {
        if (m_refreshing)
            return;
        // leaveDate works on the document's text, so the field is copied first. The refresh
        // afterwards shows whatever the document has made of the date.
        m_doc->dateText = date_edit->text();
        m_doc->leaveDate();
        refresh();
    });
    connect(attach_edit, &QLineEdit::editingFinished, this, [this] {
        m_doc->attachText = attach_edit->text();
        m_doc->leaveAttach();
        refresh();
    });
    for (QLineEdit* e : {date_edit, attach_edit, base_edit})
        connect(e, &QLineEdit::textEdited, this, [this] {
            headerToDocument();
            m_doc->headerEdited();
        });
    // Typing a number does not call headerEdited as the other fields do. The field also serves to
    // look up a voucher, and Enter goes to the number typed, so the text alone is no change to the
    // current voucher.
    connect(number_edit, &QLineEdit::textEdited, this, [this] { m_doc->numberText = number_edit->text(); });
    connect(number_edit, &QLineEdit::returnPressed, this, [this] {
        m_doc->numberText = number_edit->text();
        m_doc->goToNumber();
    });
    // The number button: the next number for the date and the type.
    connect(sbtnGetVchNumber, &QToolButton::clicked, this, [this] {
        // The next number depends on the date, which may have been typed a moment ago, so the
        // header is copied first. That also copies the old number, which the next line replaces.
        headerToDocument();
        m_doc->numberText = QString::number(m_doc->nextVoucherNumber(m_doc->dateText, m_doc->typeId()));
        refresh();
    });
    // Enter in the header moves on: number, date, attachments, the grid;
    // the description goes to the grid too.
    connect(date_edit, &QLineEdit::returnPressed, attach_edit, [this] { attach_edit->setFocus(); });
    connect(attach_edit, &QLineEdit::returnPressed, this, [this] { moveToCell(1, 1); });
    connect(base_edit, &QLineEdit::returnPressed, this, [this] { moveToCell(1, 1); });
}

void Tstandardcountvchwindow::createActions()
{
    // The commands below capture this reference, so m_doc must keep the same document for as long
    // as the actions can be triggered; replacing it would leave them pointing at a destroyed one.
    VoucherDocument& d = *m_doc;
    // Wraps a command so that it sees the header as it stands on the screen and the window shows
    // the outcome. A shortcut does not take the focus from the field being edited, so without the
    // copy the command could work on text older than what the user sees.
    const auto guardedRun = [this](std::function<void()> f) {
        return [this, f = std::move(f)] {
            headerToDocument();
            f();
            refresh();
        };
    };
    acSave = action(QStringLiteral("保存"), QKeySequence(Qt::Key_F6), guardedRun([&d] { d.saveCommand(); }), QStringLiteral("保 存"));
    acCancel = action(QStringLiteral("放弃"), {}, guardedRun([&d] { d.cancelCommand(); }));
    acNew = action(QStringLiteral("新增"), QKeySequence(Qt::Key_F5), guardedRun([&d] { d.newCommand(); }), QStringLiteral("新 增"));
    acDelete = action(QStringLiteral("删除"), QKeySequence(Qt::CTRL | Qt::Key_Delete), guardedRun([&d] { d.deleteCommand(); }));
    acVoid = action(QStringLiteral("作废"), {}, guardedRun([&d] { d.voidOrRestore(); }));
    acRed = action(QStringLiteral("红冲凭证(&R)"), QKeySequence(Qt::CTRL | Qt::Key_R), guardedRun([&d] { d.redReverse(); }));
    acInsertLine = action(QStringLiteral("插入分录(&I)"), QKeySequence(Qt::CTRL | Qt::Key_I), guardedRun([&d] { d.insertLine(); }),
                          QStringLiteral("插 分"));
    acDeleteLine = action(QStringLiteral("删除分录(&D)"), QKeySequence(Qt::CTRL | Qt::Key_D), guardedRun([&d] { d.deleteLine(); }),
                          QStringLiteral("删 分"));
    acSwapLine = action(QStringLiteral("切换分录"), {}, guardedRun([this, &d] {
                            // The swap is done by the grid directly, not by the document. The
                            // read-only test and the modified mark therefore have to be made here;
                            // without the mark, closing would not offer to save the change.
                            if (!d.readOnly()) {
                                m_grid->SwapDebitLendCurrent();
                                d.setModified();
                            }
                        }));
    acAutoBalance = action(QStringLiteral("自动找平"), {}, guardedRun([this, &d] {
                               if (!d.readOnly()) {
                                   m_grid->AutoBalanceCurrent();
                                   d.setModified();
                               }
                           }),
                           QStringLiteral("找 平"));
    acFirst = action(QStringLiteral("首张凭证"), QKeySequence(Qt::CTRL | Qt::Key_Home),
                     guardedRun([&d] { d.move(VoucherDocument::Move::First); }), QStringLiteral("首 张"));
    acPrevious = action(QStringLiteral("上张凭证"), QKeySequence(Qt::CTRL | Qt::Key_PageUp),
                        guardedRun([&d] { d.move(VoucherDocument::Move::Previous); }), QStringLiteral("上 张"));
    acNext = action(QStringLiteral("下张凭证"), QKeySequence(Qt::CTRL | Qt::Key_PageDown),
                    guardedRun([&d] { d.move(VoucherDocument::Move::Next); }), QStringLiteral("下 张"));
    acLast = action(QStringLiteral("末张凭证"), QKeySequence(Qt::CTRL | Qt::Key_End),
                    guardedRun([&d] { d.move(VoucherDocument::Move::Last); }), QStringLiteral("末 张"));
    acAuxiliary = action(QStringLiteral("辅助核算(&M)"), QKeySequence(Qt::CTRL | Qt::Key_M),
                         guardedRun([this, &d] { d.editLineAuxiliary(m_grid->Row(), 0); }));
    // Not wrapped in guardedRun, as it only shows a balance and changes nothing in the voucher. A
    // line without an account is passed over before the right is asked for.
    acBalance = action(QStringLiteral("当前余额(&B)"), QKeySequence(Qt::CTRL | Qt::Key_B), [this, &d] {
        const QString acid = d.line(m_grid->Row()).acid;
        if (!acid.isEmpty() && d.functionAllowed(QStringLiteral("当前科目余额")))
            ShowAccountCurrentBalance(m_dm, acid, d.pendingOfAccount(acid), this);
    });
    acForeignBalance = action(QStringLiteral("外币找平"), QKeySequence(Qt::Key_F11),
                              guardedRun([this, &d] { d.balanceForeign(m_grid->Row(), m_grid->Col()); }));
    acAudit = action(QStringLiteral("审核(&A)"), QKeySequence(Qt::CTRL | Qt::Key_A), guardedRun([&d] { d.audit(); }),
                     QStringLiteral("审 核"));
    acUnAudit = action(QStringLiteral("取消审核(&U)"), QKeySequence(Qt::CTRL | Qt::Key_U), guardedRun([&d] { d.unAudit(); }),
                       QStringLiteral("消 审"));
    acMarkError = action(QStringLiteral("审核标错(&E)"), QKeySequence(Qt::CTRL | Qt::Key_O), guardedRun([&d] { d.markError(); }),
                         QStringLiteral("标 错"));
    acCashier = action(QStringLiteral("出纳签字"), QKeySequence(Qt::CTRL | Qt::Key_S), guardedRun([&d] { d.cashierSign(); }),
                       QStringLiteral("签 字"));
    acSourceBill = action(QStringLiteral("联查原始单据"), {}, [&d] { d.openSourceBill(); });
    // The document is asked first, so the picker does not appear when a prepared voucher may not
    // be taken. The three values are used only if the picker returns true.
    acTakePrepared = action(QStringLiteral("引入凭证(&I)"), {}, guardedRun([this, &d] {
                                int kind = 0, billstyle = 0;
                                qint64 id = 0;
                                if (d.mayTakePrepared() && PickPreparedVoucher(m_dm, 2, kind, id, billstyle, this))
                                    d.takePrepared(kind, id, billstyle);
                            }));
    // Mode 2 opens the wizard for export; mode 1 would be import.
    acExportVouchers = action(QStringLiteral("导出凭证(&X)"), QKeySequence(Qt::CTRL | Qt::Key_E),
                              [this] { ShowVoucherImportExport(m_dm, 2, this); });
    // The desktop's own functions, opened by caption as its menu does.
    acCalculator = action(QStringLiteral("计算器"), QKeySequence(Qt::Key_F9), [] { client::openAreaFunction(QStringLiteral("计算器")); });
    acPeriods = action(QStringLiteral("会计期间"), QKeySequence(Qt::Key_F7), [] { client::openAreaFunction(QStringLiteral("会计期间")); });
    acHelp = action(
        QStringLiteral("帮助"), QKeySequence(Qt::Key_F1),
        [this] {
            HelpTopic = m_dm.GetFunctionHelp(QStringLiteral("凭证录入"));
            ShowFormHelp();
        },
        QStringLiteral("帮 助"));
    acExit = action(
        QStringLiteral("退出(&E)"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); }, QStringLiteral("退出"));
    acCashFlow = action(QStringLiteral("流量(&L)"), QKeySequence(Qt::CTRL | Qt::Key_L), guardedRun([this, &d] {
                            // The test is whether a net amount exists, not whether it differs from
                            // zero: a net of 0 still opens the allotment, while an empty result
                            // opens nothing.
                            if (const std::optional<double> net = d.cashFlowNet())
                                AllotVoucherCashFlow(m_dm, d.voucherId(), *net, this);
                        }),
                        QStringLiteral("流 量"));
    acGetVoucher = action(QStringLiteral("调阅凭证"), {}, guardedRun([&d] { d.getVoucher(); }));
    acSearch = action(QStringLiteral("查询(&K)"), QKeySequence(Qt::CTRL | Qt::Key_K), guardedRun([&d] { d.searchVoucher(); }),
                      QStringLiteral("查 询"));
    // The clean-up is a window of its own, opened by caption as the menu does.
    acCleanUp = action(QStringLiteral("整理凭证"), {}, [&d] {
        if (d.checkFunctionRight(QStringLiteral("凭证整理")))
            client::openAreaFunction(QStringLiteral("凭证整理"));
    });
    acLedger = action(QStringLiteral("联查明细账(&T)"), QKeySequence(Qt::CTRL | Qt::Key_T), [this, &d] {
        headerToDocument();
        // A line that carries neither an account code nor an account id has no ledger to open. The
        // arguments come from the document, which can still decline by returning an empty
        // optional.
        if (d.line(m_grid->Row()).AaCode.isEmpty() && d.line(m_grid->Row()).acid.isEmpty())
            return;
        if (const std::optional<QVariantList> args = d.lineLedgerArguments(m_grid->Row()))
            client::runAreaRoutine(QStringLiteral("OpenDetailLedgerForAccount"), *args, QStringLiteral("明细分类账"));
    });
    // The detail commands differ only in caption and in the letter that tells lineItemView which
    // item of the line is wanted. The row is read when the command runs, so it follows the cursor;
    // a line that gives no view for that letter opens nothing.
    const auto itemView = [this, &d](const QString& caption, QChar item) {
        return action(caption, {}, [this, &d, item] {
            if (const auto view = d.lineItemView(m_grid->Row(), item))
                client::runAreaRoutine(QStringLiteral("ShowBaseInfoView"), {view->first, view->second}, QStringLiteral("查看"));
        });
    };
    acPartnerView = itemView(QStringLiteral("查看单位详情"), u'B');
    acEmployeeView = itemView(QStringLiteral("查看职员详情"), u'E');
    acDepartmentView = itemView(QStringLiteral("查看部门详情"), u'D');
    acProjectView = itemView(QStringLiteral("查看项目详情"), u'M');
    acPrintNow = action(QStringLiteral("打  印"), {}, [this] { printCommand(u'G'); });
    acPreview = action(QStringLiteral("打印预览"), {}, [this] { printCommand(u'V'); });
    acTemplate = action(QStringLiteral("模板编辑"), {}, [this] { printCommand(u'P'); });
    // Repeats the mode last used by one of the print commands, and does nothing while no mode is
    // set.
    acPrint = action(QStringLiteral("打印(&P)"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] {
        if (!printMode.isNull())
            printCommand(printMode);
    });
}

// Remembers the mode for the plain print command, even if this run fails. The header is copied
// first so that what was just typed is printed, and the refresh shows any change printing has made
// to the document. The result is that of the print routine.
bool Tstandardcountvchwindow::printCommand(QChar mode, const QString& outputFile)
{
    printMode = mode;
    headerToDocument();
    const bool ok = printVoucherFromWindow(m_dm, *m_doc, *m_gridAccess, mode, outputFile);
    refresh();
    return ok;
}

// Hands the finished actions out to the button bar, the menu buttons and the pop-up menus. The
// same QAction stands in several places, so refresh enables, hides or renames it once for all of
// them.
void Tstandardcountvchwindow::createMenus()
{
    acExitDiscard = new QAction(QStringLiteral("放弃退出"), this);
    connect(acExitDiscard, &QAction::triggered, this, [this] { close(); });
    // Only the commands this window carries; a null stands for a separator.
    const auto menuButton = [this](const QString& caption, std::initializer_list<QAction*> items) {
        auto* menu = new QMenu(this);
        for (QAction* a : items) {
            if (a)
                menu->addAction(a);
            else
                menu->addSeparator();
        }
        auto* button = new QToolButton(ToolBar);
        button->setText(caption);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        // Kept so that refresh can hide a button whose menu has no command left to show.
        menuButtons.append(button);
        return button;
    };
    // The button bar, in its order.
    for (QAction* a : {acCashier, acAudit, acUnAudit, acMarkError, acNew, acSave, acSearch, acInsertLine, acDeleteLine, acAutoBalance,
                       acCashFlow, acFirst, acPrevious, acNext, acLast, acHelp, acExit})
        ToolBar->addAction(a);
    // The action now at the front of the bar is the fixed point: each menu button is inserted just
    // before it, so the buttons end up in the order listed, left of the plain commands. The
    // separator is inserted last and so falls between the two groups.
    QAction* first = ToolBar->actions().value(0);
    for (QToolButton* b : {menuButton(QStringLiteral(" 文件 "), {acPrint, nullptr, acExit}),
                           menuButton(QStringLiteral(" 制单 "),
                                      {acSave, acCancel, acNew, acDelete, acVoid, acRed, acCleanUp, nullptr, acInsertLine, acDeleteLine,
                                       acSwapLine, acAutoBalance, acForeignBalance}),
                           menuButton(QStringLiteral(" 审核 "), {acAudit, acUnAudit, acMarkError}),
                           menuButton(QStringLiteral(" 查看 "),
                                      {acGetVoucher, acSearch, acFirst, acPrevious, acNext, acLast, nullptr, acAuxiliary, acBalance,
                                       acLedger, acSourceBill, nullptr, acPartnerView, acEmployeeView, acDepartmentView, acProjectView}),
                           menuButton(QStringLiteral(" 工具 "), {acCalculator, acPeriods, acHelp, nullptr, acCashFlow}),
                           menuButton(QStringLiteral("打    印"), {acPrintNow, acPreview, acTemplate})})
        ToolBar->insertWidget(first, b);
    ToolBar->insertSeparator(first);
    pmBackground = new QMenu(this);
    pmBackground->setObjectName(QStringLiteral("pmBackground"));
    for (QAction* a : {acNew, acDelete, acRed, acPrevious, acNext, acCalculator, acPeriods})
        pmBackground->addAction(a);
    pmBackground->addSeparator();
    pmBackground->addAction(acExitDiscard);
    pmGridLine = new QMenu(this);
    pmGridLine->setObjectName(QStringLiteral("pmGridLine"));
    for (QAction* a : {acInsertLine, acDeleteLine, acBalance})
        pmGridLine->addAction(a);
    pmRemarks = new QMenu(this);
    pmRemarks->setObjectName(QStringLiteral("pmRemarks"));
    pmRemarks->addAction(acAuxiliary);
}

// Chooses the menu by place. Outside the grid, or on a row without an account, it is the
// background menu; below the total line it is the remarks menu; on a row with an account it is the
// line menu, except in the abstract column, where no menu is shown.
void Tstandardcountvchwindow::contextMenuEvent(QContextMenuEvent* e)
{
    // A right click in the grid has made its cell the current one.
    QMenu* menu = pmBackground;
    QWidget* at = childAt(e->pos());
    if (at && (at == m_grid || m_grid->isAncestorOf(at))) {
        // The remarks band lies under the total line.
        const bool remarks = m_grid->mapFrom(this, e->pos()).y() > m_grid->debitTotalCell()->geometry().bottom();
        const int row = m_grid->Row();
        if (remarks)
            menu = pmRemarks;
        else if (row >= 1 && row <= m_grid->RowCount() && !m_doc->line(row).acid.isEmpty())
            menu = m_grid->Col() == 1 ? nullptr : pmGridLine;
    }
    if (menu)
        menu->popup(e->globalPos());
}

// Opens the calculator on the amount of the current cell and writes its result back. The return
// value tells eventFilter whether the key was used: on false the "+" goes on to the widget that
// has the focus.
bool Tstandardcountvchwindow::plusKey()
{
    const int row = m_grid->Row(), col = m_grid->Col();
    if (m_doc->readOnly() || row < 1 || row > m_grid->RowCount() || !m_grid->GetRowEditable(row) || !calculate)
        return false;
    // A line holds an amount on one side only, so the calculator opens for the debit only if the
    // credit is zero, and the other way round. With 500 in the credit, "+" in the debit column
    // does nothing here.
    if (col == 3 && isZero(m_grid->Cells_Lend(row)))
        m_grid->SetCells_Debit(row, calculate(m_grid->Cells_Debit(row)));
    else if (col == 4 && isZero(m_grid->Cells_Debit(row)))
        m_grid->SetCells_Lend(row, calculate(m_grid->Cells_Lend(row)));
    else
        return false;
    m_doc->setModified();
    refresh();
    return true;
}

// Connects the grid's callbacks to the document. Columns are counted from 1: abstract, subject,
// debit and credit, with column 5 used when foreign currency is shown.
void Tstandardcountvchwindow::bindGrid()
{
    m_grid->OnButtonEditExit = [this](controls::TVtqBtnEdit* editor) {
        if (m_refreshing || m_doc->readOnly())
            return;
        // The cell comes from m_cell, the last one this window recorded, and not from the grid's
        // current position, so the text goes to the line it was typed in. Only the abstract and
        // the subject are handled; amounts are reported when the selection moves.
        if (m_cell.col == 1)
            m_doc->abstractLeft(m_cell.row, editor->Text());
        else if (m_cell.col == 2)
            m_doc->subjectLeft(m_cell.row, editor->Text());
    };
    m_grid->OnSelectCells = [this](controls::TNewAccountGrid2*, int row, int col) {
        // m_cell still names the cell being left at this point. amountLeft must therefore be
        // called before the new position is stored, or the wrong line would be checked.
        if (m_cell.col == 3 || m_cell.col == 4)
            m_doc->amountLeft(m_cell.row);
        m_cell = {row, col};
        lblCurrRow->setText(m_doc->currentRowText());
        lblDlyCount->setText(m_doc->rowCountText());
    };
    m_grid->OnButtonClick = [this](controls::TVtqBtnEdit*) {
        if (m_doc->readOnly())
            return;
        if (m_cell.col == 1) {
            QString text;
            // The hook may be unset, and the user may choose nothing; in both cases the cell and
            // the cursor stay as they are. After a choice the cursor goes on to the subject.
            if (m_doc->commonAbstract && m_doc->commonAbstract(text)) {
                m_grid->editor()->SetText(text.left(60));
                m_doc->abstractLeft(m_cell.row, text);
                moveToCell(m_cell.row, 2);
            }
            return;
        }
        if (m_cell.col != 2 || !m_grid->GetRowEditable(m_cell.row))
            return;
        // The cursor moves on only if an account was taken: to column 5 when foreign currency is
        // shown, otherwise straight to the debit in column 3.
        if (m_doc->selectLineAccount(m_cell.row, QString(), false))
            moveToCell(m_cell.row, m_doc->foreignShown() ? 5 : 3);
    };
    // A click on a remark of the current line opens the auxiliary dialog on
    // its page, when the line has the value.
    using Remark = controls::TNewAccountGrid2::Remark;
    // Quantity and price share page 5 of the auxiliary dialog, so a click on either opens the same
    // page. The numbers have to match the pages EditLineAuxiliary expects.
    const std::pair<Remark, int> pages[] = {{Remark::Department, 1}, {Remark::Person, 2}, {Remark::Partner, 4},
                                            {Remark::Quantity, 5},   {Remark::Price, 5},  {Remark::Item, 6}};
    for (const auto& [remark, page] : pages)
        m_grid->OnRemarkClick[std::size_t(remark)] = [this, page](QLabel* label) {
            const int row = m_grid->Row();
            if (m_doc->line(row).acid.isEmpty() || label->text().trimmed().isEmpty())
                return;
            m_doc->editLineAuxiliary(row, page);
            refresh();
        };
    m_grid->OnOutRateClick = [this](controls::TNewAccountGrid2*, int row) {
        const VoucherLine& l = m_doc->line(row);
        if (m_doc->readOnly() || l.acid.isEmpty() || !l.HasForeign)
            return;
        // The mouse position is taken at the moment of the click and passed on, so the rate dialog
        // can open where the user clicked.
        const QPoint at = QCursor::pos();
        m_doc->setLineRate(row, AskLineExchangeRate(at.x(), at.y(), m_grid->GetOutRate(row), this));
    };
    m_grid->OnEnterKeyDown = [this](QObject*) {
        const int row = m_grid->Row(), col = m_grid->Col();
        // Only the abstract and subject columns take their text from the grid's button editor; for
        // an amount column an empty string is passed on.
        const QString text = (col == 1 || col == 2) ? m_grid->editor()->Text() : QString();
        // The document processes the cell and names the next one. An empty result means that the
        // cursor stays, for example for the user to correct the entry, but the window is refreshed
        // in either case.
        const std::optional<VoucherDocument::Cell> next = m_doc->enterInCell(row, col, text);
        // The abstract a mnemonic named stands in the editor before it commits.
        if (col == 1 && row <= m_grid->RowCount())
            m_grid->editor()->SetText(m_grid->Cells_Abstract(row));
        if (next)
            moveToCell(next->row, next->col);
        refresh();
    };
}

// Sets the current cell from code, adding rows when the target lies below the last one: with 5
// rows, a move to row 6 makes the grid 6 rows long.
void Tstandardcountvchwindow::moveToCell(int row, int col)
{
    if (row > m_grid->RowCount())
        m_grid->SetRowCount(row);
    m_grid->SetRow(row);
    m_grid->SetCol(col);
    // Read back from the grid rather than copied from the arguments, so m_cell agrees with where
    // the grid really stands.
    m_cell = {m_grid->Row(), m_grid->Col()};
    lblCurrRow->setText(m_doc->currentRowText());
    lblDlyCount->setText(m_doc->rowCountText());
}

// The reverse of refresh for the text fields. The voucher type is not copied, because the box
// passes it to the document as soon as it is chosen. Calling refresh without this first would
// overwrite text typed but not yet handed over.
void Tstandardcountvchwindow::headerToDocument()
{
    m_doc->numberText = number_edit->text();
    m_doc->dateText = date_edit->text();
    m_doc->attachText = attach_edit->text();
    m_doc->description = base_edit->text();
}

// Puts the document's whole state on the screen. The document's changed hook can call it from
// within a command that refreshes again at the end, so it must give the same result however often
// it runs.
void Tstandardcountvchwindow::refresh()
{
    // Setting a widget below can set off a handler that leads back here; such a nested call
    // returns at once and the outer one finishes the work.
    if (m_refreshing)
        return;
    m_refreshing = true;
    const VoucherDocument& d = *m_doc;
    if (cbCountType->count() != d.types().size()) {
        cbCountType->clear();
        for (const VoucherType& t : d.types())
            cbCountType->addItem(t.fullName, t.id);
    }
    // A type id that is not in the list gives -1 and leaves the box without a selection.
    cbCountType->setCurrentIndex(cbCountType->findData(d.typeId()));
    if (const VoucherType* t = d.currentType()) {
        lblVoucherType->setText(t->shortName);
        setWindowTitle(t->fullName);
    }
    number_edit->setText(d.numberText);
    date_edit->setText(d.dateText);
    attach_edit->setText(d.attachText);
    base_edit->setText(d.description);
    for (QLineEdit* e : {date_edit, attach_edit, base_edit})
        e->setReadOnly(d.readOnly());
    const int picture = d.currentType() ? titlePicture(d.currentType()->fullName) : 0;
    // The title is redrawn only when the picture changes. On the first pass the property is unset
    // and reads as 0, the same as a blank picture, so the test for a null pixmap is what gets the
    // first one drawn.
    if (imgTitle->property("picture").toInt() != picture || imgTitle->pixmap().isNull()) {
        imgTitle->setPixmap(titlePixmap(picture));
        imgTitle->setProperty("picture", picture);
    }
    shpFlag->setVisible(d.mark().visible);
    static_cast<VoucherStamp*>(shpFlag)->pen = QColor(d.mark().colour);
    shpFlag->update();
    lblFlag->setText(d.mark().caption);
    QPalette stampText = lblFlag->palette();
    stampText.setColor(QPalette::WindowText, QColor(d.mark().colour));
    lblFlag->setPalette(stampText);
    const VoucherOperators& ops = d.operators();
    input_edit->setText(d.makerName());
    man_edit->setText(d.managerName());
    check_edit->setText(d.operatorName(ops.auditor));
    account_edit->setText(d.operatorName(ops.poster));
    casher_edit->setText(d.operatorName(ops.cashier));
    const VoucherCommands& c = d.commands();
    // Two separate things are set from here on: whether a command can be used now, from the state
    // of the voucher, and, further down, whether it is there at all, from the user's rights.
    acSave->setEnabled(c.save);
    acForeignBalance->setEnabled(d.foreignShown());
    acBalance->setVisible(d.functionAllowed(QStringLiteral("当前科目余额")));
    acInsertLine->setEnabled(c.insertLine);
    acDeleteLine->setEnabled(c.deleteLine);
    acAudit->setEnabled(c.audit);
    acUnAudit->setEnabled(c.unAudit);
    acMarkError->setEnabled(c.markError);
    acDelete->setEnabled(c.deleteVoucher);
    acCashier->setEnabled(c.cashierSign);
    acNew->setEnabled(c.newVoucher);
    // Without the entry function red reversal goes with new and save.
    acRed->setEnabled(d.functionAllowed(QStringLiteral("凭证录入")));
    acPrevious->setEnabled(c.previous);
    acNext->setEnabled(c.next);
    // One command both voids and restores, so its caption has to follow the state of the voucher.
    acVoid->setText(d.voidCaption());
    acSourceBill->setVisible(d.sourceBillShown());
    acSourceBill->setEnabled(d.sourceBillUsable());
    // The rights decide what is there at all.
    acCashier->setVisible(d.functionAllowed(QStringLiteral("出纳签字")));
    for (QAction* a : {acNew, acSave, acInsertLine, acDeleteLine, acAutoBalance, acSwapLine, acForeignBalance, acCashFlow})
        a->setVisible(d.functionAllowed(QStringLiteral("凭证录入")));
    // Marking an error takes the audit right on the server too.
    for (QAction* a : {acAudit, acMarkError})
        a->setVisible(d.functionAllowed(QStringLiteral("审核")));
    acUnAudit->setVisible(d.functionAllowed(QStringLiteral("反审核")));
    acDelete->setVisible(d.functionAllowed(QStringLiteral("凭证删除")));
    acVoid->setVisible(d.functionAllowed(QStringLiteral("凭证作废")));
    acRed->setVisible(d.functionAllowed(QStringLiteral("凭证红冲")));
    for (QAction* a : {acGetVoucher, acSearch, acFirst, acPrevious, acNext, acLast})
        a->setVisible(d.functionAllowed(QStringLiteral("凭证查找")));
    acCleanUp->setVisible(d.functionAllowed(QStringLiteral("凭证整理")));
    // A menu button with nothing to show is hidden.
    for (QToolButton* b : menuButtons) {
        // This has to come after the visibility of all the actions is set, as it reads that very
        // flag. Separators do not count, so a menu left with nothing but separators hides its
        // button.
        const QList<QAction*> items = b->menu()->actions();
        b->setVisible(std::any_of(items.begin(), items.end(), [](QAction* a) { return !a->isSeparator() && a->isVisible(); }));
    }
    lblDlyCount->setText(d.rowCountText());
    lblCurrRow->setText(d.currentRowText());
    m_refreshing = false;
}

void Tstandardcountvchwindow::closeEvent(QCloseEvent* e)
{
    // Copied before the questions below, so that a "yes" saves the header as it stands on the
    // screen.
    headerToDocument();
    // The question is put only if there is something to save and the user could save it; without
    // the entry right, or with a read-only voucher, the window closes at once.
    if (m_doc->functionAllowed(QStringLiteral("凭证录入")) && !m_doc->readOnly() && m_doc->isModified()) {
        const int answer = ShowMsg(QStringLiteral("凭证数据已经改变，您是否保存这张凭证？"), QString(), TMsgKind::mkInformation,
                                   TMsgButton::mbtYes | TMsgButton::mbtNo | TMsgButton::mbtCancel);
        // The window stays open on "cancel", and also on "yes" when saving fails, so the entries
        // are not lost. "No" falls through and closes without saving.
        if (answer == forms::mrCancel || (answer == forms::mrYes && !m_doc->saveVoucher())) {
            e->ignore();
            return;
        }
    }
    TfrmMDIParent::closeEvent(e);
}

// The filter is installed on the application, so it sees the keys of every window and must leave
// those of others alone. It handles "+" anywhere in this window, and the up and down arrows in the
// header fields; what it does not use goes on to the base class.
bool Tstandardcountvchwindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Inside this window (an MDI child shares its top-level window with
        // the others, so the widget's own window does not tell).
        const bool mine = watched->isWidgetType() && (watched == this || isAncestorOf(static_cast<QWidget*>(watched)));
        if (key == Qt::Key_Plus && mine && plusKey())
            return true;
        if (!mine || !(watched == number_edit || watched == date_edit || watched == attach_edit || watched == base_edit))
            return TfrmMDIParent::eventFilter(watched, event);
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            const bool down = key == Qt::Key_Down;
            QLineEdit* to = nullptr;
            // The arrows walk along date and attachments. The number goes to the date with either
            // key, and so do up from the attachments and up in the date itself, which just selects
            // the day again; down from the date and up from the description lead to the
            // attachments.
            if (watched == number_edit || (watched == date_edit && !down) || (watched == attach_edit && !down))
                to = date_edit;
            else if (watched == date_edit)
                to = attach_edit;
            else if (watched == base_edit && !down)
                to = attach_edit;
            if (to) {
                to->setFocus();
                // In a date such as 2024-05-17 the day takes positions 8 and 9 counted from 0, so
                // the next digits typed replace the day alone.
                if (to == date_edit)
                    date_edit->setSelection(8, 2); // the day
                return true;
            }
            // What is left here is down from the attachments or the description, which enters the
            // grid at its first cell.
            if (watched == attach_edit || watched == base_edit) {
                moveToCell(1, 1);
                return true;
            }
        }
    }
    return TfrmMDIParent::eventFilter(watched, event);
}

void Tstandardcountvchwindow::keyPressEvent(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Escape) {
        TfrmMDIParent::keyPressEvent(e);
        return;
    }
    // Moving the focus takes it from the field or cell being edited, so that its leave handler can
    // run before closeEvent asks whether to save.
    date_edit->setFocus();
    close();
}

// The same window as a separate dialog outside the MDI area. The flags are set in the constructor,
// before it is shown, because Qt hides a visible window when its flags change.
Tstandardcountvchwindow1::Tstandardcountvchwindow1(client::TdmClient& dm, QWidget* parent)
    : Tstandardcountvchwindow(dm, parent)
{
    setObjectName(QStringLiteral("standardcountvchwindowNew"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // This title stands only until refresh finds a current voucher type and puts its full name
    // there.
    setWindowTitle(QStringLiteral("standardcountvchwindowNew"));
    // Raises the minimum height of 492 set by the base constructor; the minimum width and the
    // maximum size stay as they were.
    setMinimumHeight(550);
    sbStatus->hide();
}

namespace {

// Shared by both ways of opening; Window is the class to create and mdi decides how it is shown
// and which message a failure gives. The result is null if opening is refused or fails, so callers
// must test it.
template <typename Window> Tstandardcountvchwindow* openWindow(client::TdmClient& dm, int id, QChar l1, QChar l2, QChar l3, bool mdi)
{
    // Asked before anything is built, so a refusal leaves no window behind and this function adds
    // no message of its own.
    if (!VoucherDocument::mayOpen(dm, id))
        return nullptr;
    // Declared outside the try block so that the handler can delete a window that failed while
    // loading. If the constructor itself throws, the pointer is still null and the delete does
    // nothing.
    Window* w = nullptr;
    try {
        w = new Window(dm);
        if (mdi)
            forms::ShowMdiChild(w);
        else
            w->show();
        // The window is already shown when the voucher is loaded. The refresh must follow the
        // loading, and the cursor is placed last, once the grid has its rows.
        w->document().open(id, l1, l2, l3);
        w->refresh();
        w->moveToCell(1, 1);
    } catch (const std::exception&) {
        delete w;
        ShowMsg(mdi ? QStringLiteral("发生系统错误，不能正常打开[凭证录入]，请重新启动程序再尝试此操作。")
                    : QStringLiteral("提取凭证数据出错。"),
                QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
        return nullptr;
    }
    return w;
}

} // namespace

// Opens the voucher in the main window's MDI area. The letters are passed unchanged to the
// document's open.
Tstandardcountvchwindow* OpenVoucherEntry(client::TdmClient& dm, int voucherId, QChar letter1, QChar letter2, QChar letter3)
{
    return openWindow<Tstandardcountvchwindow>(dm, voucherId, letter1, letter2, letter3, true);
}

// Opens the voucher in the dialog variant, beside the main window. A failure is reported as an
// error in fetching the voucher, without the advice to restart that the MDI form gives.
Tstandardcountvchwindow* OpenVoucherWindow(client::TdmClient& dm, int voucherId, QChar letter1, QChar letter2, QChar letter3)
{
    return openWindow<Tstandardcountvchwindow1>(dm, voucherId, letter1, letter2, letter3, false);
}

} // namespace ledra::vouchers
