/*
 * Collects the conditions of a one-item auxiliary book: a range, an account, an item and the
 * unposted flag. Its free functions load a kind's accounts, build form rows and pick an item. In
 * the dialog, conditions gathers the widgets and the remembered ids into one value, and
 * applyConditions puts such a value back; the pickers and the saved schemes both go through this
 * pair. On accept the value is checked against the loaded accounts, and only when that and the
 * scheme box agree does it become the dialog's query.
 */
#include "modules/auxbooks/TFrm_AccountCondition01.h"

#include "controls/edits/PickOnTyping.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/auxbooks/ItemAccountAnalysis.h"
#include "session/AreaContext.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/ResultCodes.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace ledra::auxbooks {

// Fetches the accounts that keep the given kind by asking for data set "A" with nothing but the
// kind's letter in the query. Failures are reported here, -102 with a message naming the kind and
// other negative codes through CheckResultCode, so a caller only has to test the sign of the
// result.
int loadKindAccounts(client::TdmClient& dm, QChar kind, DataPacket& accounts)
{
    AuxBookQuery q;
    q.code = QString(kind);
    const int code = openAuxBookData(dm, QStringLiteral("A"), q, QString(), accounts);
    if (code == -102) {
        const AuxItemKind* k = auxItemKind(kind);
        forms::ShowMsg(QStringLiteral("系统没有核算%1的会计科目。").arg(k ? k->word : QString()), QString(), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
    } else if (code < 0) {
        client::DataModuleServices services(dm);
        forms::CheckResultCode(code, services);
    }
    return code;
}

// Adds four boxes, all checked, in the fixed order 期初, 借方, 贷方, 余额, so that index 0 to 3 tells a
// caller which row is meant. At least one always stays checked after a click.
void addDataRowBoxes(QFormLayout* form, QWidget* box, QCheckBox* (&boxes)[4])
{
    auto* data = new QGroupBox(QStringLiteral("数据选择"), box);
    auto* row = new QHBoxLayout(data);
    const QString captions[4] = {QStringLiteral("期初"), QStringLiteral("借方"), QStringLiteral("贷方"), QStringLiteral("余额")};
    for (int i = 0; i < 4; ++i) {
        boxes[i] = new QCheckBox(captions[i], data);
        boxes[i]->setChecked(true);
        row->addWidget(boxes[i]);
    }
    QCheckBox* const first = boxes[0];
    const QList<QCheckBox*> all{boxes[0], boxes[1], boxes[2], boxes[3]};
    // The signal is clicked, which setChecked does not raise, so checking a box from code never
    // sets this off again. If 余额 is the last one checked and the user clears it, 期初 is checked in
    // its place and the message follows; if 期初 was the last, it simply comes back.
    for (QCheckBox* b : all)
        QObject::connect(b, &QCheckBox::clicked, data, [first, all] {
            if (std::none_of(all.begin(), all.end(), [](const QCheckBox* c) { return c->isChecked(); })) {
                first->setChecked(true);
                books::informBook(kNoDataRow);
            }
        });
    form->addRow(data);
}

ItemRow addItemRow(QFormLayout* form, QWidget* box, QChar kind, const std::function<void()>& pick)
{
    ItemRow row;
    row.edit = new QLineEdit(box);
    row.edit->setReadOnly(true);
    auto* button = new QPushButton(QStringLiteral("选择"), box);
    auto* line = new QHBoxLayout;
    line->addWidget(row.edit);
    line->addWidget(button);
    row.label = new QLabel(itemLabel(kind), box);
    form->addRow(row.label, line);
    QObject::connect(button, &QPushButton::clicked, box, pick);
    // The edit is read-only and the typed text is dropped here: typing is just another way to
    // press the button.
    controls::openPickerOnTyping(row.edit, [pick](const QString&) { pick(); });
    return row;
}

bool pickKindItem(QChar kind, const QString& mode, const QString& search, int option, const QString& projectClass, QString& id,
                  QString& name)
{
    const QVariantList records = client::runAreaRoutine(QStringLiteral("SelectBaseByLetter"),
                                                        {QString(kind), mode, search, option, projectClass, QString()}, QString())
                                     .toList();
    // An empty list means that nothing was picked, and id and name are then left as they were.
    // Otherwise only the first record counts.
    if (records.isEmpty())
        return false;
    const QVariantMap record = records.first().toMap();
    id = record.value(QStringLiteral("TypeID")).toString();
    name = record.value(QStringLiteral("FullName")).toString();
    return true;
}

// Builds the rows first, then fills them. The kind is the first letter of the code, and the ids of
// the incoming query are laid over the defaults.
TFrm_AccountCondition01::TFrm_AccountCondition01(client::TdmClient& dm, const QString& code, const AuxBookQuery& query, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_code(code.toUpper())
    , m_query(query)
{
    setObjectName(QStringLiteral("Frm_AccountCondition01"));
    setWindowTitle(singleItemCaption(m_code));
    auto* layout = new QHBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("请选择查询条件"), this);
    auto* form = new QFormLayout(box);
    Range = books::addBookRangeRows(form, box, dm.login().LoginDate);
    Edit_Atype = books::addAccountRow(form, box, [this] { pickAccount(); });
    const ItemRow item = addItemRow(form, box, m_code.isEmpty() ? QChar() : m_code.at(0), [this] { pickItem(); });
    Label_Xtype = item.label;
    Edit_Xtype = item.edit;
    CBox_Accounte = books::addUnpostedAndButtons(form, box, this);
    // The scheme box reaches the dialog through three callbacks: one reads the present conditions
    // as slots, one shows a stored scheme, one tells whether the present conditions may be saved.
    // A scheme is applied on top of fresh defaults, not on what the dialog happens to show.
    Schemes = new books::SchemeTreeBox(dm, m_code,
                                       {[this] { return conditions().schemeSlots(); },
                                        [this](const QStringList& s) {
                                            SingleItemConditions c = SingleItemConditions::defaults(m_code, m_dm.login().LoginDate);
                                            c.applyScheme(s);
                                            applyConditions(c);
                                        },
                                        [this] {
                                            const QString refusal = conditions().schemeRefusal();
                                            if (refusal.isEmpty())
                                                return true;
                                            books::informBook(refusal);
                                            (refusal == kAccountBlank ? Edit_Atype : Edit_Xtype)->setFocus();
                                            return false;
                                        }},
                                       this);
    layout->addWidget(box, 1);
    layout->addWidget(Schemes);

    m_picked = SingleItemConditions::defaults(m_code, dm.login().LoginDate);
    m_picked.itemId = query.itemId;
    m_picked.accountId = query.accountId;
    m_picked.projectClassId = query.projectClassId;
    // The caption test comes first because an empty code has no first letter to take; the accounts
    // are then loaded only for a known book.
    m_ready = !singleItemCaption(m_code).isEmpty() && loadKindAccounts(dm, m_code.at(0), m_accounts) >= 0;
    applyConditions(m_picked);
    if (m_ready)
        Schemes->load();
}

// Starts from m_picked, since the ids have no widget of their own, and overwrites whatever the
// user can edit directly.
SingleItemConditions TFrm_AccountCondition01::conditions() const
{
    SingleItemConditions c = m_picked;
    Range.read(c.range.byPeriod, c.range.startPeriod, c.range.endPeriod, c.range.startDate, c.range.endDate);
    c.range.withUnposted = CBox_Accounte->isChecked();
    c.accountText = Edit_Atype->text();
    c.itemText = Edit_Xtype->text();
    return c;
}

// Texts and ids must be set together, or the edits would name one account or item and the query
// use another. Of the values without a widget only these three ids are kept, so a new one has to
// be added here to survive a pick. The constructor passes m_picked itself, which is harmless
// because the ids are then assigned to themselves.
void TFrm_AccountCondition01::applyConditions(const SingleItemConditions& c)
{
    Range.show(c.range.byPeriod, c.range.startPeriod, c.range.endPeriod, c.range.startDate, c.range.endDate);
    CBox_Accounte->setChecked(c.range.withUnposted);
    Edit_Atype->setText(c.accountText);
    Edit_Xtype->setText(c.itemText);
    m_picked.itemId = c.itemId;
    m_picked.accountId = c.accountId;
    m_picked.projectClassId = c.projectClassId;
}

bool TFrm_AccountCondition01::pickAccount()
{
    const AuxItemKind* kind = auxItemKind(m_code.isEmpty() ? QChar() : m_code.at(0));
    accounts::TAtypeBase a;
    // The tests run from left to right, so the kind's filter is read only once the kind is known
    // to exist.
    if (!kind || !accounts::SelectAccount(m_dm, QString(), Edit_Atype->text(), a, 0, true, true, kind->accountFilter, false, this))
        return false;
    // The widgets are read again before the account goes in, so a range or flag changed by the
    // user survives the pick.
    SingleItemConditions c = conditions();
    c.accountChosen(a.dataid, a.aCode + QStringLiteral(" ") + a.wh_mc, a.CheckMcID);
    applyConditions(c);
    return true;
}

bool TFrm_AccountCondition01::pickItem()
{
    const SingleItemConditions c = conditions();
    // Some conditions have to be met before an item can be picked; the focus goes to the account,
    // where the user can put that right.
    if (const QString refusal = c.itemPickRefusal(); !refusal.isEmpty()) {
        books::informBook(refusal);
        Edit_Atype->setFocus();
        return false;
    }
    const bool project = m_code.startsWith(u'M');
    // Projects search by the edit's text within the account's class (none
    // for the item-by-account and account-by-item books' own class).
    SingleItemConditions next = c;
    // For MSL both the edit's text and the project class are sent, for another code starting with
    // M only the text, and for the remaining kinds neither. The pick is written into a copy, so
    // giving up changes nothing.
    if (!pickKindItem(m_code.at(0), QStringLiteral("1"), project ? Edit_Xtype->text() : QString(), 8,
                      project && m_code == u"MSL" ? c.projectClassId : QString(), next.itemId, next.itemText))
        return false;
    applyConditions(next);
    return true;
}

void TFrm_AccountCondition01::accept()
{
    const SingleItemConditions c = conditions();
    AuxBookQuery q = m_query;
    auto dates = [this](int p, QString& b, QString& e) { return m_dm.GetPeriodDates(p, b, e); };
    // confirm checks the conditions and fills q, a copy, so a refusal at this point or by the
    // scheme box below leaves m_query untouched and the dialog open.
    const QString refusal = c.confirm(m_accounts, dates, m_dm.ReadSysValue(QStringLiteral("period")).toInt(), q);
    if (!refusal.isEmpty()) {
        books::informBook(refusal);
        // The focus is chosen by the refusal's wording: an unresolved account goes to its edit, a
        // text containing 条件不能为空 to the item, anything else to the start of the range. Rewording
        // those messages means changing these tests as well.
        if (refusal == kAccountUnresolved)
            Edit_Atype->setFocus();
        else if (refusal.contains(QStringLiteral("条件不能为空")))
            Edit_Xtype->setFocus();
        else
            (c.range.byPeriod ? static_cast<QWidget*>(Range.ComBox_SPeriod) : Range.DateTime_Start)->setFocus();
        return;
    }
    if (!Schemes->confirmChoice())
        return;
    m_query = q;
    QDialog::accept();
}

bool AskAuxBookCondition(client::TdmClient& dm, const QString& code, AuxBookQuery& query, QWidget* parent)
{
    // The dialog holds its own copy of the query and takes the ids it starts with from it.
    TFrm_AccountCondition01 dialog(dm, code, query, parent);
    return runConditionDialog(dialog, query);
}

} // namespace ledra::auxbooks
