/*
 * Lets the user choose a report template and maintain the template library's industries and the
 * templates under them. SelectTemplate() runs the chooser, two linked boxes. TfmlcTempCustom is a
 * two-step list, industries on page 0 and the templates of the chosen industry on page 1; m_page
 * and m_industry decide what fill(), showPath() and the edit buttons work on. Adding and changing
 * ask for a name and path through askEntry, by default AskTemplateEntry(), check for duplicates
 * and then call the library's edit(), whose UserError is shown as a message. Edits reach the
 * library at once, without waiting for the last step.
 */
#include "report/program/ui/TemplateDialogs.h"

#include "common/error/UserError.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::report {
namespace {

const QString kCaption = QStringLiteral("提示");

} // namespace

TfmlcTempSelectTemplate::TfmlcTempSelectTemplate(const TemplateLibrary& library, QWidget* parent)
    : TfmlcDialogParent(parent)
    , m_library(library)
{
    setWindowTitle(QStringLiteral("请选择报表模板"));
    auto* form = new QFormLayout;
    m_industry = new QComboBox(groupBox());
    m_template = new QComboBox(groupBox());
    form->addRow(QStringLiteral("行业名称："), m_industry);
    form->addRow(QStringLiteral("模板名称："), m_template);
    body()->addLayout(form);
    // Connected before the industries are added: the first item added to an empty box becomes
    // current and fires this signal, which fills the template box for it. Connected later, the
    // templates would stay empty until the user changed the industry.
    connect(m_industry, &QComboBox::currentTextChanged, this, [this](const QString& industry) {
        m_template->clear();
        m_template->addItems(m_library.templates(industry));
    });
    m_industry->addItems(library.industries());
}

// what is 0 for an industry and 1 for a template; how is 0 when adding and 1 when changing. An
// industry has no file, so its path row is hidden; a template being changed shows its path but
// keeps it locked.
TfmlcTempCustomSet::TfmlcTempCustomSet(int what, int how, const QString& name, const QString& path, QWidget* parent)
    : TfmlcDialogParent(parent)
    , m_what(what)
{
    setWindowTitle(QStringLiteral("定义模板"));
    auto* form = new QFormLayout;
    m_name = new QLineEdit(name, groupBox());
    form->addRow(what == 0 ? QStringLiteral("行业名称：") : QStringLiteral("模板名称："), m_name);
    m_path = new QLineEdit(path, groupBox());
    auto* browse = new QPushButton(QStringLiteral("浏览"), groupBox());
    auto* line = new QHBoxLayout;
    line->addWidget(m_path);
    line->addWidget(browse);
    auto* pathLabel = new QLabel(QStringLiteral("文件路径："), groupBox());
    form->addRow(pathLabel, line);
    body()->addLayout(form);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("报表文件 (*.exl)"));
        // Cancelling the file dialog returns an empty name, which must not wipe a path already
        // entered.
        if (!file.isEmpty())
            m_path->setText(file);
    });
    if (what == 0) {
        pathLabel->hide();
        m_path->hide();
        browse->hide();
    } else if (how == 1) {
        m_path->setEnabled(false);
        browse->setEnabled(false);
    }
}

// Accepts once the needed fields hold more than blanks; otherwise it shows a message, moves the
// focus to the empty field and leaves the dialog open. The path is required for templates alone.
void TfmlcTempCustomSet::okClicked()
{
    if (m_name->text().trimmed().isEmpty()) {
        forms::SystemMessageBox(QStringLiteral("请输入名称"), kCaption, forms::SystemIcon::Information);
        m_name->setFocus();
        return;
    }
    if (m_what == 1 && m_path->text().trimmed().isEmpty()) {
        forms::SystemMessageBox(QStringLiteral("请选择或输入模板文件路径"), kCaption, forms::SystemIcon::Information);
        m_path->setFocus();
        return;
    }
    accept();
}

TfmlcTempCustom::TfmlcTempCustom(TemplateLibrary& library, QWidget* parent)
    : QDialog(parent)
    , m_library(library)
{
    setWindowTitle(QStringLiteral("自定义模板"));
    // The entry dialog sits behind a replaceable function, so add() and change() can run with
    // another source of name and path. It returns false for a cancel.
    askEntry = [this](int what, int how, QString& name, QString& path) { return AskTemplateEntry(what, how, name, path, this); };
    auto* layout = new QVBoxLayout(this);
    m_caption = new QLabel(QStringLiteral("行业名称："), this);
    layout->addWidget(m_caption);
    m_list = new QListWidget(this);
    layout->addWidget(m_list);
    m_path = new QLabel(this);
    layout->addWidget(m_path);
    auto* edits = new QHBoxLayout;
    auto* addButton = new QPushButton(QStringLiteral("增加"), this);
    auto* changeButton = new QPushButton(QStringLiteral("修改"), this);
    auto* removeButton = new QPushButton(QStringLiteral("删除"), this);
    for (QPushButton* b : {addButton, changeButton, removeButton})
        edits->addWidget(b);
    layout->addLayout(edits);
    auto* steps = new QHBoxLayout;
    m_back = new QPushButton(QStringLiteral("上一步"), this);
    m_next = new QPushButton(QStringLiteral("下一步"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    for (QPushButton* b : {m_back, m_next, cancel})
        steps->addWidget(b);
    layout->addLayout(steps);
    connect(addButton, &QPushButton::clicked, this, [this] { add(); });
    connect(changeButton, &QPushButton::clicked, this, [this] { change(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { remove(); });
    connect(m_back, &QPushButton::clicked, this, [this] { back(); });
    connect(m_next, &QPushButton::clicked, this, [this] { next(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { showPath(); });
    // Comes last because fill() touches the list, both labels and the step buttons, which must all
    // exist by then.
    fill();
}

// Rebuilds the whole dialog for the current page, so m_page, and for page 1 also m_industry, must
// be set before the call. The first row is selected, whatever was selected before.
void TfmlcTempCustom::fill()
{
    m_list->clear();
    m_list->addItems(m_page == 0 ? m_library.industries() : m_library.templates(m_industry));
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    m_caption->setText(m_page == 0 ? QStringLiteral("行业名称：") : QStringLiteral("行业名称：") + m_industry);
    m_back->setEnabled(m_page == 1);
    m_next->setText(m_page == 0 ? QStringLiteral("下一步") : QStringLiteral("完成"));
    // Called outright as well as through the row signal, so that an empty list also clears the
    // path.
    showPath();
}

void TfmlcTempCustom::showPath()
{
    if (m_page == 0 || !m_list->currentItem()) {
        m_path->clear();
        return;
    }
    // No separator is added after the base folder, while one is put after the industry: folder
    // "T/", industry "A" and file "x.exl" show as "T/A/x.exl".
    m_path->setText(QStringLiteral("路    径：") + m_library.baseFolder() + m_industry + u'/'
                    + m_library.templateFile(m_industry, m_list->currentItem()->text()));
}

void TfmlcTempCustom::next()
{
    // On page 1 this button reads as finish and closes the dialog. On page 0 it needs a selected
    // industry, without which there are no templates to list.
    if (m_page == 1) {
        accept();
        return;
    }
    if (!m_list->currentItem())
        return;
    m_industry = m_list->currentItem()->text();
    m_page = 1;
    fill();
}

void TfmlcTempCustom::back()
{
    m_page = 0;
    fill();
}

// Tells the user about the clash itself, so callers just stop on true. except is the row being
// renamed, or -1 for none: with A, B, C, changing row 1 may keep B but not take C. The comparison
// is exact and covers the shown list, so two industries may each have a template of the same name.
bool TfmlcTempCustom::duplicate(const QString& name, int except) const
{
    for (int i = 0; i < m_list->count(); ++i)
        if (i != except && m_list->item(i)->text() == name) {
            forms::SystemMessageBox(QStringLiteral("“%1 ”已在行业列表中存在，请重新输入").arg(name), kCaption, forms::SystemIcon::Warning);
            return true;
        }
    return false;
}

void TfmlcTempCustom::add()
{
    QString name, path;
    if (!askEntry(m_page, 0, name, path) || duplicate(name, -1))
        return;
    try {
        // The position sent for an industry is the count before the addition, which is the row the
        // new item gets: with three industries it is "3".
        if (m_page == 0)
            m_library.edit(TemplateLibrary::Operation::Add, name, {}, {}, {}, QString::number(m_list->count()));
        else
            m_library.edit(TemplateLibrary::Operation::Add, m_industry, path, name, {}, {});
    } catch (const UserError& e) {
        forms::SystemMessageBox(e.message(), kCaption, forms::SystemIcon::Warning);
        return;
    }
    // Reached only after the library has accepted the entry, so a refused one doesn't appear in
    // the list.
    m_list->addItem(name);
}

void TfmlcTempCustom::change()
{
    QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    const QString old = item->text();
    QString name = old;
    // The file is looked up under the old name, the one the library still knows at this point.
    QString path = m_page == 1 ? m_library.templateFile(m_industry, old) : QString();
    if (!askEntry(m_page, 1, name, path) || duplicate(name, m_list->currentRow()))
        return;
    item->setText(name);
    try {
        if (m_page == 0)
            m_library.edit(TemplateLibrary::Operation::Rename, name, {}, {}, old, QString::number(m_list->currentRow()));
        else
            m_library.edit(TemplateLibrary::Operation::Rename, m_industry, path, name, old, {});
    } catch (const UserError& e) {
        forms::SystemMessageBox(e.message(), kCaption, forms::SystemIcon::Warning);
    }
    // Renaming an item leaves the current row as it is and sends no row signal, so the path label
    // is refreshed here.
    showPath();
}

void TfmlcTempCustom::remove()
{
    QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    // Copied now because the item is deleted further down. Any answer but Yes ends the removal.
    const QString name = item->text();
    const QString question = m_page == 0 ? QStringLiteral("您真的要删除行业 %1 ？") : QStringLiteral("您真的要删除模板 %1 ？");
    if (forms::SystemQuestionBox(question.arg(name), kCaption, forms::TMsgButton::mbtYes | forms::TMsgButton::mbtNo) != forms::mrYes)
        return;
    try {
        if (m_page == 0)
            m_library.edit(TemplateLibrary::Operation::Delete, name, {}, {}, {}, QString::number(m_list->currentRow()));
        else
            m_library.edit(TemplateLibrary::Operation::Delete, m_industry, {}, name, {}, {});
    } catch (const UserError& e) {
        forms::SystemMessageBox(e.message(), kCaption, forms::SystemIcon::Warning);
        return;
    }
    // takeItem() hands the item over to the caller, so it must be deleted here. The list changes
    // after the library does; a refusal leaves the row in place.
    delete m_list->takeItem(m_list->currentRow());
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    showPath();
}

// On a cancel both outputs keep their values. The name is empty if the template box has no entry.
bool SelectTemplate(const TemplateLibrary& library, QString& industry, QString& name, QWidget* parent)
{
    TfmlcTempSelectTemplate dialog(library, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    industry = dialog.industryBox()->currentText();
    name = dialog.templateBox()->currentText();
    return true;
}

// name and path go in as the starting texts and come back trimmed, the same form okClicked()
// tests. A cancel leaves both untouched. For an industry the path box is hidden, so the path
// passed in simply returns.
bool AskTemplateEntry(int what, int how, QString& name, QString& path, QWidget* parent)
{
    TfmlcTempCustomSet dialog(what, how, name, path, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    name = dialog.nameBox()->text().trimmed();
    path = dialog.pathBox()->text().trimmed();
    return true;
}

} // namespace ledra::report
