#pragma once

#include "common/data/DataPacket.h"
#include "modules/auxbooks/AuxiliaryBooks.h"
#include "modules/auxbooks/ItemSelection.h"

#include <QtCore/QDate>
#include <QtCore/QStringList>

#include <functional>

// The conditions of the auxiliary books' dialogs without a window: the
// single-item dialog of the item-by-account, account-by-item and
// three-column books, and the multi-item dialog of the account-by-item
// books of customers and suppliers. Each keeps the range (by period, 13
// "本月", or by date), the unposted flag, the account and its item(s),
// goes into and out of the scheme slots of its book code, and checks 确定
// in the order the dialogs do.
namespace ledra::auxbooks {

inline const QString kAccountBlank = QStringLiteral("会计科目不能全为空！");
inline const QString kAccountUnresolved = QStringLiteral("请您先输入正确的会计科目的编号或全名！");
inline const QString kChooseAccountFirst = QStringLiteral("请先确定您要选择的科目条件！");

// The dialog caption of a single-item book code ("DXK" "部门科目总账选择框"
// ...), '' for a code the dialog does not serve.
QString singleItemCaption(const QString& code);
// The multi-item dialog's caption ("CKX" "科目客户总账选择框", "CSL" ...),
// '' for a code whose kind is not D, E, C or S.
QString multiItemCaption(const QString& code);
// The menu caption of a book code ("DXK" "部门科目账", "CKX" "科目客户账",
// "ESL" "职员三栏账", "DDL" "部门多栏账"), '' for another code.
QString bookCaption(const QString& code);
// The print title (and template name) of a book: the item word, the kind
// word ("科目", "三栏", "多栏"; a project book's crossed item with its
// view in brackets) and the level ("总账--" or "明细账--" and the display
// mode): "部门科目总账--金额式", "科目部门明细账--数量金额式", "部门多栏账".
QString auxBookPrintTitle(const QString& code, bool detail, const QString& displayMode, const QString& viewText = QString());
// The item label of the single-item dialog by kind ("部    门：" ...).
QString itemLabel(QChar kind);

// The account's id and project class from the account list ("PZ_KJZB_data"
// 'A') that the text names (up to its first blank: code, full name or
// mnemonic); false when none or several do.
bool resolveListedAccount(const DataPacket& accounts, const QString& text, QString& id, QString& projectClass);

using PeriodDates = std::function<bool(int period, QString& begin, QString& end)>;

struct RangeConditions {
    bool byPeriod = true;
    int startPeriod = 13, endPeriod = 13;
    QDate startDate, endDate;
    bool withUnposted = false;
};

// A scheme's range: the two values from firstValueSlot on (period numbers,
// 13 "本月", or dates "yyyy-mm-dd"), '1' by period at modeSlot; the text of
// the start or end value as stored.
void applyRangeSlots(RangeConditions& range, const QStringList& conditions, int firstValueSlot, int modeSlot);
QString rangeSlot(const RangeConditions& range, bool start);

struct SingleItemConditions {
    QString code;
    RangeConditions range;
    QString itemId, itemText;
    QString accountId, accountText, projectClassId;

    static SingleItemConditions defaults(const QString& code, const QDate& loginDate);
    // Slots 01/02 the range, 03 unposted, 04 item id, 05 item text, 06
    // account id, 07 account text, 08 project class, 09 '1' by period.
    void applyScheme(const QStringList& conditions);
    QStringList schemeSlots() const;
    // The checks of 增加 and 保存: '' or the first refusal.
    QString schemeRefusal() const;
    // After an account pick: the project three-column book clears its item
    // (its projects depend on the account's class).
    void accountChosen(const QString& id, const QString& text, const QString& projectClass);
    // The item picker's refusal: a project three-column book needs its
    // account first.
    QString itemPickRefusal() const;
    // 确定: the account resolved in the list, the item required, the range;
    // the message of the first failure, '' when the query is filled.
    QString confirm(const DataPacket& accounts, const PeriodDates& periodDates, int currentPeriod, AuxBookQuery& query) const;
};

inline const QString kChooseColumnSet = QStringLiteral("请选择多栏账科目！");

// The multi-column books' dialog ("DDL" .. "MDL"): the range, the unposted
// flag, the one item and the operator's column set, a row of
// "PZ_HQ_soncolation" 'R' "ASONCOLNDX" (aCODE, wh_mc, ORDERID, DIRECTION,
// dataid) shown as its code, a blank and its name.
struct MultiColumnItemConditions {
    QString code;
    RangeConditions range;
    QString itemId, itemText;
    QString setCaption;

    static MultiColumnItemConditions defaults(const QString& code, const QDate& loginDate);
    // The caption of a column set's row.
    static QString setCaptionOf(const DataPacket& sets, int row);
    // Slots 01/02 the range, 03 unposted, 04 item id, 05 item text, 06 the
    // set's caption, 07 '1' by period; 08-20 empty.
    void applyScheme(const QStringList& conditions);
    QStringList schemeSlots() const;
    // The checks of 增加 and 保存: the item required.
    QString schemeRefusal() const;
    // 确定 on the set's row (-1 none chosen): the set, the item, the range;
    // the first refusal, '' when the query is filled (its column set,
    // account and direction the row's).
    QString confirm(const DataPacket& sets, int setRow, const PeriodDates& periodDates, int currentPeriod, AuxBookQuery& query) const;
};

struct MultiItemConditions {
    QString code;
    RangeConditions range;
    QString accountId, accountText, projectClassId;
    ItemSelection selection;

    explicit MultiItemConditions(const QString& code);
    // Slots 01/02 the range, 03 unposted, 04 account id, 05 account text,
    // 06 project class, 08-11 the names, 12-19 the ids (512 bytes each),
    // 20 '1' by period. False when a list does not fit its slots.
    void applyScheme(const QStringList& conditions);
    bool schemeSlots(QStringList& conditions) const;
    // The checks of 增加 and 保存: the account, then the list lengths
    // (names 2,048 bytes, ids 4,096) and their fit in the slots.
    QString schemeRefusal() const;
    QString confirm(const DataPacket& accounts, const PeriodDates& periodDates, int currentPeriod, AuxBookQuery& query) const;

private:
    QString lengthRefusal() const;
};

inline constexpr qsizetype kMultiItemIdBytes = 4096;
inline constexpr qsizetype kProjectIdBytes = 3584;
inline const QString kNoProjectChosen = QStringLiteral("请选择您需要查看的项目信息！");

// The dialog caption of a project-by-item book's two letters ("MD"
// "项目部门总账条件选择框" ...), '' for another code; its account filter
// string (projects and the crossed kind).
QString projectBookCaption(const QString& code);
QString projectBookAccountFilter(const QString& code);

// The conditions of the project-by-item books: the range, the unposted
// vouchers, the account keeping projects and the crossed kind, its
// projects, and either one item of the crossed kind or the level the book
// lists it at (index 1..5; 0 none).
struct ProjectItemConditions {
    QString code; // "MD", "ME", "MC", "MS"
    RangeConditions range;
    QString accountId, accountText, projectClassId;
    int levelIndex = 0;
    QString itemId, itemText;
    ItemSelection selection;

    explicit ProjectItemConditions(const QString& code);
    // A level chosen empties the item; an item picked clears the level.
    void levelChosen(int index);
    void itemPicked(const QString& id, const QString& text);
    // Slots 01 the mode, 02/03 the range, 04 unposted, 05 the level (when
    // one is chosen) or the item id, 06 '' or the item's text, 07 the
    // project class, 08/09 the account, 10-13 the names, 14-20 the ids.
    void applyScheme(const QStringList& conditions);
    bool schemeSlots(QStringList& conditions) const;
    QString schemeRefusal() const; // the list lengths (ids 3,584 bytes) and their fit
    // 确定: the account resolved (its name and direction too), a project
    // required, the lengths, the range; the book code by project ("MDMX").
    QString confirm(const DataPacket& accounts, const PeriodDates& periodDates, int currentPeriod, AuxBookQuery& query) const;
};

} // namespace ledra::auxbooks
