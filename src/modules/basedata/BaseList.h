#pragma once

#include "modules/basedata/BaseListKinds.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <functional>

// The rules of the base list window, without the window: tree and list
// mode, entering and leaving a class, adding at the same level and below
// with the depth limits, modifying, deleting with the procedure's codes,
// the stopped and used checks. The window hands it its condition slots,
// its grid and the runs it cannot do itself (the list procedure into the
// grid, the path label, the enabling of its buttons). Qt Core only.
namespace ledra::controls {
class GeneralGridModel;
}
namespace ledra::forms {
class FrameworkServices;
class TConditions;
} // namespace ledra::forms

namespace ledra::basedata {

inline const QString kListProcedure = QStringLiteral("B_Base_lb;1");
inline const QString kTreeProcedure = QStringLiteral("B_Base_zu;1");

// What the list needs of its window.
class BaseListHost {
public:
    virtual ~BaseListHost() = default;
    virtual forms::TConditions& conditions() = 0;
    virtual controls::GeneralGridModel& grid() = 0;
    virtual void setProcName(const QString& procedure) = 0;
    // Runs the window's procedure with its slots and loads the rows into
    // the grid; the procedure's return code.
    virtual int runListProcedure() = 0;
    virtual void showPath() = 0;
    // The tool-bar state of tree mode (false) or list mode (true).
    virtual void applyListMode(bool listMode) = 0;
    virtual void setUpEnabled(bool enabled) = 0;
};

// The record dialog of a kind: (kind, mode 'A' / 'M' / 'V', id, template)
// -> true when a record was saved.
using RecordOpener = std::function<bool(int kind, QChar mode, const QString& id, const QString& templateId)>;
// The radio choice of the list toggle: (title, text numbers, default) -> 1-based choice, -1 cancelled.
using ChoiceAsker = std::function<int(const QString& title, const QList<int>& textNumbers, int defaultPosition)>;

class BaseList {
public:
    BaseList(forms::FrameworkServices& services, BaseListHost& host, const BaseListKind& kind);

    const BaseListKind& kind() const { return m_kind; }
    int kindNumber() const { return m_kind.kind; }
    bool listMode() const { return m_listMode; }
    const QString& listRoot() const { return m_listRoot; }
    // The name of the entered class at a level (1..9).
    QString pathName(int level) const;
    // The entered classes' names from level 1 to the shown level.
    QStringList pathNames() const;
    // The id of the class whose records are shown ("00000" the root).
    QString parentId() const;

    RecordOpener openRecord;
    ChoiceAsker askChoice;

    // Opening: tree mode at the root, then the first load.
    void start();
    // The list procedure of the mode; the return code.
    int refresh();

    // Enter (or double click) on a row: a class is entered, a leaf edited.
    void activateCurrent();
    void enterClass(int row);
    void up();
    void addSameLevel();
    void addBelow();
    void modify();
    // True when the record was deleted.
    bool deleteCurrent();
    void toggleList();

    // Current row of the grid: its id, its son count and its name column.
    QString currentId() const;
    int currentSonNum() const;
    QString currentName() const;

    // Server checks: stopped (or deleted) record; the used check's
    // "@Prm_Used" and its message.
    bool isStopped(const QString& id);
    struct UsedCheck {
        int used = 0;
        QString message;
    };
    UsedCheck usedCheck(const QString& id);

private:
    void setConditions();
    void setParent(const QString& id);
    void setPathName(int level, const QString& name);
    int levelOf(const QString& id) const { return int(id.size() / kTreeLevelWidth); }
    bool tenLevelKind() const;
    void info(const QString& text, const QString& caption = {});
    bool confirm(const QString& text);
    bool open(QChar mode, const QString& id, const QString& templateId);
    void reloadAfterAdd();
    int rowOfId(const QString& id) const;

    forms::FrameworkServices& m_services;
    BaseListHost& m_host;
    const BaseListKind& m_kind;
    bool m_listMode = false;
    QString m_listRoot;
    std::array<QString, kMaxLevels> m_pathNames;
};

} // namespace ledra::basedata

namespace ledra::basedata {

// The path label's text: "\" then each non-empty name and "\" while
// `fits` accepts the text so far with it; a name that does not fit adds
// "..." and ends the text. Empty when no name was added.
QString pathLabelText(const QStringList& names, const std::function<bool(const QString& text)>& fits);

} // namespace ledra::basedata
