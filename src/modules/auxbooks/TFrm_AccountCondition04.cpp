/*
 * Collects the range, account level, data rows and items for an item-by-account analysis. The
 * constructor builds the widgets, shows default conditions, then loads the schemes and the item
 * tree. conditions() and applyConditions() translate between the widgets and an
 * AnalysisConditions, which is also what the scheme hooks store and bring back. accept() has
 * confirm() work on a copy of the query, and the caller sees the new one only after the dialog was
 * accepted.
 */
#include "modules/auxbooks/TFrm_AccountCondition04.h"

#include "modules/auxbooks/TFrm_AccountCondition01.h"
#include "session/TdmClient.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>

namespace ledra::auxbooks {

TFrm_AccountCondition04::TFrm_AccountCondition04(client::TdmClient& dm, const QString& code, const AnalysisQuery& query, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_code(code.toUpper())
    , m_query(query)
{
    setObjectName(QStringLiteral("Frm_AccountCondition04"));
    setWindowTitle(analysisConditionCaption(m_code));
    // The one kind found here decides the chooser, its level label and the item list loaded below;
    // an empty code falls back to D.
    const AuxItemKind& kind = *auxItemKind(m_code.isEmpty() ? u'D' : m_code.at(0));
    auto* layout = new QHBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("请选择查询条件"), this);
    auto* form = new QFormLayout(box);
    Range = books::addBookRangeRows(form, box, dm.login().LoginDate);
    ComBox_SLevel = books::bookLevelBox(box);
    form->addRow(QStringLiteral("显示科目级次："), ComBox_SLevel);
    addDataRowBoxes(form, box, DataBoxes);
    Items = new ItemChooser(kind, box);
    Items->Label_ShowLevel->setText(QStringLiteral("显示") + kind.word + QStringLiteral("末级的级次："));
    form->addRow(Items);
    CBox_Accounte = books::addUnpostedAndButtons(form, box, this);
    Schemes = new books::SchemeTreeBox(dm, m_code, listSchemeHooks<AnalysisConditions>(this, m_code), this);
    layout->addWidget(box, 1);
    layout->addWidget(Schemes);

    // The dialog opens on defaults with the login day as its range. The query passed in is not
    // shown; it serves as the base that accept() completes.
    AnalysisConditions defaults(m_code);
    defaults.range.startDate = defaults.range.endDate = dm.login().LoginDate;
    applyConditions(defaults);
    Schemes->load();
    const bool projects = kind.letter == u'M';
    // Projects (kind M) are loaded down to level 10, the other kinds down to level 5.
    Items->load(dm, QStringLiteral("AuxBooks.Items.") + kind.letter, projects ? 10 : 5);
    if (projects)
        Items->XtypeTree0->topLevelItem(0)->setText(0, QStringLiteral("项目资料"));
}

AnalysisConditions TFrm_AccountCondition04::conditions() const
{
    AnalysisConditions c(m_code);
    Range.read(c.range.byPeriod, c.range.startPeriod, c.range.endPeriod, c.range.startDate, c.range.endDate);
    c.range.withUnposted = CBox_Accounte->isChecked();
    // The box's index is stored, not the level: with entries starting at "1", level 3 is index 2.
    c.levelIndex = ComBox_SLevel->currentIndex();
    // The order of DataBoxes is the order of c.rows: with only 借方 checked the rows are false,
    // true, false, false. applyConditions() relies on the same order.
    for (int i = 0; i < 4; ++i)
        c.rows[i] = DataBoxes[i]->isChecked();
    c.selection.setTexts(Items->selection().namesText(), Items->selection().idsText());
    return c;
}

void TFrm_AccountCondition04::applyConditions(const AnalysisConditions& c)
{
    Range.show(c.range.byPeriod, c.range.startPeriod, c.range.endPeriod, c.range.startDate, c.range.endDate);
    CBox_Accounte->setChecked(c.range.withUnposted);
    ComBox_SLevel->setCurrentIndex(c.levelIndex);
    for (int i = 0; i < 4; ++i)
        DataBoxes[i]->setChecked(c.rows[i]);
    Items->setSelection(c.selection);
}

void TFrm_AccountCondition04::accept()
{
    const AnalysisConditions c = conditions();
    // A copy is filled, so m_query keeps its values if confirm() or the scheme box refuses.
    AnalysisQuery q = m_query;
    auto dates = [this](int p, QString& b, QString& e) { return m_dm.GetPeriodDates(p, b, e); };
    if (const QString refusal = c.confirm(dates, m_dm.ReadSysValue(QStringLiteral("period")).toInt(), q); !refusal.isEmpty()) {
        books::informBook(refusal);
        // The same focus rule serves the refusals of the scheme hook.
        focusRefusal(refusal);
        return;
    }
    if (!Schemes->confirmChoice())
        return;
    m_query = q;
    QDialog::accept();
}

bool AskItemAccountAnalysisCondition(client::TdmClient& dm, const QString& code, AnalysisQuery& query, QWidget* parent)
{
    TFrm_AccountCondition04 dialog(dm, code, query, parent);
    // After a cancelled dialog the caller's query is left as it was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    query = dialog.query();
    return true;
}

void TFrm_AccountCondition04::applyScheme(const AnalysisConditions& c)
{
    applyConditions(c);
}

void TFrm_AccountCondition04::focusRefusal(const QString& refusal)
{
    // Only a refusal for too many items ("过多") moves the focus, to the button that shortens the
    // list; after other messages it stays where it is.
    if (refusal.contains(QStringLiteral("过多")))
        Items->Butt_DeleteOne->setFocus();
}

} // namespace ledra::auxbooks
