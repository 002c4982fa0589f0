#pragma once

#include "forms/base/core/Conditions.h"
#include "modules/basedata/BaseKinds.h"

#include "session/ClientDataSet.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <functional>

// The base-record picker without its window: the kind's columns, the
// children of a class from the server's BaseSelect, the find box's search
// procedure, walking the class tree, the remembered level and record of
// every kind, ticking several rows, 全部, 新增 through the kind's record
// dialog and the records it answers. The window hands it its grid and the
// few things only a window can do. Qt Core only.
namespace ledra::controls {
class GeneralGridModel;
}
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::basedata {

// What a caller asks the picker.
struct PickRequest {
    int kind = iface::sbtPType;
    QChar searchType = u'~';
    QString searchText;
    QString kTypeId, assistant1, assistant2;
    int subjectType = 0;
    TBaseSelectOptions options;
};

inline constexpr int kPickerMemorySlots = 25;
// The level and the record each kind was last picked at, for the process.
struct PickerMemory {
    std::array<QString, kPickerMemorySlots> lastParentIds;
    std::array<QString, kPickerMemorySlots> lastSelectedIds;
    static PickerMemory& instance();
    void clear();
};

// The columns of a kind: the grid's visible caption lines, the field map
// ("caption;field") and the computed columns.
struct PickerColumns {
    QStringList visible, fields, calc;
    bool totalRow = false;
    QString codeCaption, nameCaption; // FillRecord's code and name columns
};
PickerColumns pickerColumns(int kind, TBaseSelectOptions options, const QString& assistant1, const std::function<QString(int)>& library);

// The text of the 全部 record.
inline const QString kAllRecordName = QStringLiteral("全部");
inline const QString kNoAddRightMessage = QStringLiteral("你没有增加该基本信息的权限，请先在权限设置中设置。");

// What the picker needs of its window.
class BaseSelectorHost {
public:
    virtual ~BaseSelectorHost() = default;
    virtual controls::GeneralGridModel& grid() = 0;
    // The grid's rows changed (the view is to be drawn again).
    virtual void rowsChanged() {}
    virtual void showPath() {}
    virtual void setUpEnabled(bool) {}
    // The find box ran: the path label and the add / change / delete
    // buttons go.
    virtual void searchShown() {}
    // The picker closes: with records (true) or without.
    virtual void finish(bool picked) = 0;
};

class BaseSelector {
public:
    BaseSelector(forms::FrameworkServices& services, BaseSelectorHost& host, PickRequest request);

    int kind() const { return m_request.kind; }
    const PickRequest& request() const { return m_request; }
    const TBaseArray& result() const { return m_result; }
    const QString& parentId() const { return m_parentId; }
    const PickerColumns& columns() const { return m_columns; }
    bool multiSelect() const { return option(TBaseSelectOption::bopMultiSelect); }
    bool option(TBaseSelectOption o) const { return m_request.options.testFlag(o); }
    QStringList pathNames() const;
    // The grid's layout key suffix: the kind, "P" / "V", "M" with ticks.
    QString layoutSuffix() const;
    QString title() const;

    // Opening steps: the arguments, the columns, the first list. True when
    // a single search hit was taken at once (the result holds it, the
    // dialog is not to be shown).
    bool open();
    // The children of ParentID into the grid; the number of rows (-20000
    // when the call failed).
    int loadData();
    // The kind's search procedure with the text into the grid; true when
    // the grid holds a row.
    bool searchRecords(const QString& text);
    // The find box (查找).
    void find(const QString& text);

    void pickCurrent(); // 选中
    void pickAll();     // 全部
    // Double click or Enter on a row.
    void activate(int row);
    void enterClass(int row);
    void up(); // 上一级
    // 新增: true when a record was added and the list reloaded.
    bool addRecord();
    // A tick of a row (a class cannot be ticked).
    bool setTicked(int row, bool on);
    bool ticked(int row) const;
    bool canTick(int row) const { return multiSelect() && row >= 1 && row <= rowCount() && rowSonNum(row) <= 0; }
    int rowCount() const;

    // Opens the record dialog of a kind for 新增 (kind, parent) -> saved.
    std::function<bool(int kind, const QString& parentId)> addDialog;

private:
    QString cell(const QString& caption, int row) const;
    QString rowId(int row) const;
    int rowSonNum(int row) const;
    TBaseRecord recordOf(int row) const;
    void fillGrid(const client::ClientDataSet& rows);
    void restorePosition();
    void remember(const QString& id);
    void loadPathNames();
    QString nameOfLevelCaption() const;
    void close(bool picked);

    forms::FrameworkServices& m_services;
    BaseSelectorHost& m_host;
    PickRequest m_request;
    PickerColumns m_columns;
    forms::TConditions m_conditions;
    client::ClientDataSet m_rows{QStringLiteral("ClientDataSet1")};
    QString m_parentId = QStringLiteral("00000");
    std::array<QString, 10> m_pathNames;
    TBaseArray m_result;
    QString m_openedSelectedId;
};

// The search type a letter's caller gives, as the picker takes it ('0' ->
// '~', '1' -> '!', ... '6' -> '%'; others unchanged).
QChar recodeSearchType(QChar type);

} // namespace ledra::basedata
