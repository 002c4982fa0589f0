#pragma once

// The template dialogs: the picker ("请选择报表模板"), the name dialog
// ("定义模板") and the manager ("自定义模板") that adds, renames and deletes
// industries and templates of the template library.

#include "report/program/TemplateLibrary.h"
#include "report/program/ui/PasswordDialogs.h"

#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace ledra::report {

class TfmlcTempSelectTemplate : public TfmlcDialogParent {
public:
    TfmlcTempSelectTemplate(const TemplateLibrary& library, QWidget* parent = nullptr);
    QComboBox* industryBox() const { return m_industry; }
    QComboBox* templateBox() const { return m_template; }

private:
    const TemplateLibrary& m_library;
    QComboBox* m_industry = nullptr;
    QComboBox* m_template = nullptr;
};

// what: 0 industry, 1 template; how: 0 new, 1 change.
class TfmlcTempCustomSet : public TfmlcDialogParent {
public:
    TfmlcTempCustomSet(int what, int how, const QString& name, const QString& path, QWidget* parent = nullptr);
    QLineEdit* nameBox() const { return m_name; }
    QLineEdit* pathBox() const { return m_path; }

protected:
    void okClicked() override;

private:
    int m_what;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_path = nullptr;
};

class TfmlcTempCustom : public QDialog {
public:
    TfmlcTempCustom(TemplateLibrary& library, QWidget* parent = nullptr);
    QListWidget* list() const { return m_list; }
    int page() const { return m_page; }
    const QString& industry() const { return m_industry; }
    QLabel* pathLabel() const { return m_path; }
    void next(); // "下一步" / "完成"
    void back(); // "上一步"
    void add();
    void change();
    void remove();
    // The name dialog (tests replace it): true with the name and path on OK.
    std::function<bool(int what, int how, QString& name, QString& path)> askEntry;

private:
    void fill();
    void showPath();
    bool duplicate(const QString& name, int except) const;

    TemplateLibrary& m_library;
    int m_page = 0;
    QString m_industry;
    QLabel* m_caption = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_path = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
};

// "报表模板(&T)...": true with the chosen industry and template.
bool SelectTemplate(const TemplateLibrary& library, QString& industry, QString& name, QWidget* parent = nullptr);
bool AskTemplateEntry(int what, int how, QString& name, QString& path, QWidget* parent = nullptr);

} // namespace ledra::report
