#pragma once

#include "common/data/DataPacket.h"
#include "modules/analyses/MultiColumnLedger.h"
#include "modules/auxbooks/AuxItemKinds.h"
#include "modules/books/AccountBooks.h"
#include "modules/books/BookEngine.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

// The auxiliary books' levels without a window: the general level of the
// item-by-account ('XK') and account-by-item ('KX') books and of the
// three-column books ('SL'), and the detail level of all three, from
// "PZ_KJZB_data" and the openings of "PZ_HQ_Qctotal". Amounts are money
// units (scale 4), quantities scale 8.
namespace ledra::auxbooks {

inline const QString kAllItems = QStringLiteral("00000");
inline const QString kAccountNotFound = QStringLiteral("没有找到对应的科目信息！");
inline const QString kNoRows = QStringLiteral("没有任何符合查询条件的数据，请重新选择条件！");

// The conditions of a book as its dialog hands them back.
struct AuxBookQuery {
    QString code;               // "DXK", "CKX", "ESL", ...: the item kind, then the book
    QString startDate, endDate; // "yyyy-mm-dd"
    int withUnposted = 0;
    QString accountId = kAllItems, projectClassId;
    QString itemId = kAllItems;
    QString itemIdList; // quoted ids joined by commas ('' none)
    QString summaryFlags = books::kAllSummaryItems;

    // The project-by-item books ("MDMX", "MEXM", ...): the projects chosen
    // come in itemIdList, the crossed item in itemId (its kind the code's
    // second letter), listed down to itemLevel (0 as they are).
    int itemLevel = 0;
    QString bookDirection = QStringLiteral("d"); // the account's: "d" a debit book
    QString accountName;
    // The multi-column books ("DDL" .. "MDL"): the ORDERID of the operator's
    // column set; its account is accountId, its direction bookDirection.
    int columnSetId = 0;

    bool projectBook() const { return code.size() == 4; }
    QChar itemKind() const { return code.isEmpty() ? QChar() : code.at(projectBook() ? 1 : 0).toUpper(); }
    QString bookKind() const { return code.mid(projectBook() ? 2 : 1, 2).toUpper(); }
};

// One row of the item-by-account or account-by-item general level: the
// opening, the range's movement and the closing, each balance signed on
// the account's side (positive: the account's own side).
struct ItemAccountRow {
    QString id, code, name;
    bool debitAccount = true;
    qint64 opening = 0, openingQty = 0, openingFx = 0;
    qint64 dr = 0, cr = 0, drQty = 0, crQty = 0, drFx = 0, crFx = 0;
    qint64 closing = 0, closingQty = 0, closingFx = 0;
    bool total = false; // "合计：": its balances signed on the debit side

    // "借", "贷" or "平" of the balance.
    QString openingDirection() const;
    QString closingDirection() const;
};

// One row of a project-by-item book's general level: a project and item
// pair (by project 'MX': the project outside, the item inside; by item
// 'XM' the other way round), a subtotal of the outer group or the total.
struct ProjectBookRow {
    enum class Kind { Pair, Subtotal, Total };
    Kind kind = Kind::Pair;
    QString projectId, itemId; // pairs only
    QString outerName, innerName;
    ItemAccountRow figures;
};

// One row of a project-by-item book's detail level: a line with the
// running balance of its pair, a pair's subtotal, an outer group's or the
// total (books::RowKind::MonthTotal for the subtotals, YearTotal for the
// total); the balance reads debit − credit.
struct ProjectDetailRow {
    books::BookRow row;
    QString outerName, innerName;
};

// "PZ_KJZB_data" in the mode ("A", "XK", "KXM", ...) for the query's kind,
// range, flags and item (in its kind's slot), @prm_acid the account; the
// result code, a refusal not shown.
int openAuxBookData(client::TdmClient& dm, const QString& mode, const AuxBookQuery& q, const QString& account, DataPacket& out);

// 'DL': the multi-column ledger's conditions for the query's item (in its
// kind's slot, "00000" in the others), its column set and range.
analyses::MultiColumnConditions multiColumnConditions(const AuxBookQuery& q);

class AuxiliaryBooks {
public:
    explicit AuxiliaryBooks(client::TdmClient& dm);

    // 'XK' / 'KX': a row per account or item and the total row; rows whose
    // figures are all 0 left out when hideZeroRows. The result code (< 0:
    // shown), or 1 with message() set when the book stops or has no rows.
    int fillItemAccount(const AuxBookQuery& q, bool hideZeroRows = false);
    // 'SL': the opening row and per period that moved a month and a year
    // row (one of each for the range's end month when none moved).
    int fillThreeColumn(const AuxBookQuery& q);
    // 'XKM' / 'KXM' / 'SLM': per account (XK) or item (KX) its opening,
    // lines, month and year rows (books::detailLedgerRows); groups follow
    // each other in the order the server gives them.
    int fillDetail(const AuxBookQuery& q);

    // 'MX' / 'XM': the pairs of the chosen projects and the crossed item
    // (or every item to the level), a subtotal after each outer group and
    // the total; the openings from "ation_pz_DA" ('MX') or "ATYPECW_DA"
    // ('XM'), "_D" with unposted vouchers.
    int fillProjectBook(const AuxBookQuery& q);

    const QList<ItemAccountRow>& generalRows() const { return m_general; }
    // 'MXM' / 'XMM': per pair its lines, its subtotal, the outer group's
    // subtotal after each group, the total.
    int fillProjectDetail(const AuxBookQuery& q);
    const QList<ProjectBookRow>& projectRows() const { return m_project; }
    const QList<ProjectDetailRow>& projectDetail() const { return m_projectDetail; }
    const QList<books::BookRow>& rows() const { return m_rows; }
    // The group (account or item id) of each detail row.
    const QStringList& rowGroups() const { return m_groups; }
    const DataPacket& accounts() const { return m_accounts; }
    QString message() const { return m_message; }

private:
    int openBookData(const AuxBookQuery& q, const QString& mode, const QString& account, DataPacket& out);
    int readOpening(const AuxBookQuery& q, const QString& account, const QString& item, books::BookOpening& opening);
    int accountRow(const QString& acid) const;

    client::TdmClient& m_dm;
    DataPacket m_accounts;
    QList<ItemAccountRow> m_general;
    QList<ProjectBookRow> m_project;
    QList<ProjectDetailRow> m_projectDetail;
    QList<books::BookRow> m_rows;
    QStringList m_groups;
    QString m_message;
};

} // namespace ledra::auxbooks
