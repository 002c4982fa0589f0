#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::client {
class TdmClient;
}

namespace ledra::periods {

// The voucher clean-up ("凭证整理") without its window: the period's
// vouchers the server offers ("Pz_HQ_ZFsdleadlb"), their marks, the
// deletion of the marked ones one by one with the list of those that
// stayed, and the tidying of the period's numbers ("Pz_CleanUpAccount").
class VoucherCleanUp {
public:
    explicit VoucherCleanUp(client::TdmClient& dm);

    int period() const { return m_period; }
    // Reads the list again; the marks start unset. The procedure's code.
    int load();
    const DataPacket& rows() const { return m_rows; }
    qsizetype markedCount() const;
    bool marked(qsizetype row) const;

    // Rows without a voucher code are never marked.
    void markAll(bool on);
    void toggle(qsizetype row);

    // The delete button: the question, the deletions, the report, the
    // question of the tidying, and the list read again. The failure lines
    // ("凭证" + number + ":" + reason), empty when all went.
    QStringList deleteMarked();
    // The reason shown for a deletion's code.
    static QString reasonOf(int code, const QString& serverText);

private:
    void setMark(qsizetype row, bool on);
    qint64 codeOf(qsizetype row) const;
    client::TdmClient& m_dm;
    int m_period = 0;
    DataPacket m_rows;
};

} // namespace ledra::periods
