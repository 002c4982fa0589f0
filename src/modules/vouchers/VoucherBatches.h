#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::vouchers {

// The period's renumbering ("凭证自动编号"): after its question, option 25
// renumbers in date order ("Pz_CleanUpAccount"), else in number order
// ("Pz_autoXLH"); posted vouchers keep their numbers. True when numbers
// changed; "没有凭证需要重新编号！" when none did.
bool renumberVouchers(client::TdmClient& dm);

// The unfinished vouchers ("凭证草稿") without their window.
class VoucherDrafts {
public:
    explicit VoucherDrafts(client::TdmClient& dm);
    client::TdmClient& dm() const { return m_dm; }
    struct Row {
        QString date, typeName, number, summary, maker;
        int typeId = 0, voucherId = 0;
    };
    // Loads the drafts dated begin..end ("yyyy-mm-dd", empty no bound);
    // whether there is one. A failed read shows "查找凭证草稿时出错！".
    bool load(const QString& begin = {}, const QString& end = {});
    const QList<Row>& rows() const { return m_rows; }
    // Deletes the drafts of rows first..last (0-based) after one question;
    // a refusal shows its reason and ends the run. The drafts deleted.
    int remove(int first, int last);

private:
    client::TdmClient& m_dm;
    QString m_begin, m_end;
    QList<Row> m_rows;
};

// The limits and the run of a posting wizard: 'W' posts, 'U' unposts, 'C'
// takes back the operator's audits, on the current period's vouchers.
struct PostingLimits {
    QString startDate, endDate; // "yyyy-mm-dd", empty no bound
    int startNumber = 0, endNumber = 0;
    int typeId = 0; // 0 all types
};
struct PostingResult {
    bool ran = false; // false: the warning was not confirmed, or the run refused
    int changed = 0;  // "@Prm_VchRow"
    int appCode = 0;
    QString message;
};
// The warning ("记账过程是不可逆的……"), then the procedure of the mode.
PostingResult runPosting(client::TdmClient& dm, QChar mode, const PostingLimits& limits);
// The word of the mode: "记账", "反记账", "反审核".
QString postingWord(QChar mode);

} // namespace ledra::vouchers
