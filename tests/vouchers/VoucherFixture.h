#pragma once

#include "client/ClientFixture.h"
#include "controls/voucher/model/VoucherStore.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "modules/vouchers/VoucherDocument.h"
#include "support/LedgerBooks.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

// One real server per engine whose account set holds the ledger's test books
// (year 2026, the chart of support/LedgerBooks.h with mnemonics), the
// operators A (maker) and B (auditor) with the voucher rights and C with
// none of them, each with a data module of its own logged in on 2026-01-15.
namespace ledra::test {

inline const QString kOperatorC = QStringLiteral("0000000004");
inline const QString kPasswordC = QStringLiteral("none-Pass 4");
inline const QString kVoucherDate = QStringLiteral("2026-01-15");

struct VoucherBooks {
    std::unique_ptr<ClientWithServer> client;
    std::unique_ptr<db::Engine> engine;
    std::unique_ptr<db::Connection> db;
    std::unique_ptr<client::TdmClient> a, b, c;
};

std::map<TestEngine, std::unique_ptr<VoucherBooks>>& voucherBooksByEngine();
// A data module of its own for an operator of the books, logged in on 2026-01-15.
std::unique_ptr<client::TdmClient> logInAs(ClientWithServer& c, const QString& id, const QString& code, const QString& name,
                                           const QString& password);
VoucherBooks& voucherBooks(TestEngine engine);
// Fresh books of their own (a real server each), for a test that needs two account sets.
std::unique_ptr<VoucherBooks> makeVoucherBooks(TestEngine engine);
void releaseVoucherBooks();

// The windowless voucher of an operator over a bare grid store.
struct VoucherOnStore {
    explicit VoucherOnStore(client::TdmClient& dm)
        : grid(store)
        , doc(dm, grid)
    {
    }
    voucher::VoucherStore store;
    vouchers::StoreGrid grid;
    vouchers::VoucherDocument doc;
};

class VoucherTest : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        books = &voucherBooks(GetParam());
    }
    QVariant sqlValue(const QString& query, const QVariantList& values = {});
    int voucherCount() { return sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE Draft = 2")).toInt(); }
    int largestNumber()
    {
        return sqlValue(QStringLiteral("SELECT COALESCE(MAX(pz_no), 0) FROM Pz_sd_lead WHERE Draft = 2 AND TS_type = 1")).toInt();
    }
    // The voucher of type 1 with the largest number (draft ids come in
    // blocks per session, so the largest id need not be the last saved).
    int lastSavedVoucher()
    {
        return sqlValue(QStringLiteral("SELECT dcode FROM Pz_sd_lead WHERE Draft = 2 AND TS_type = 1 AND pz_no = :p1"), {largestNumber()})
            .toInt();
    }
    // A new voucher of two lines typed into the document: debit `dr` on
    // `debitAccount`, credit `cr` on `creditAccount`.
    void enterTwoLines(VoucherOnStore& v, const QString& debitAccount, double dr, const QString& creditAccount, double cr);
    // Posts the period's audited vouchers as operator B.
    int postAll();
    // A saved voucher of two lines (debit on one account, the same credit on
    // another) with its remark, made by the data module's operator; its id, 0
    // when refused.
    int saveVoucher(client::TdmClient& dm, const QString& debitAccount, double amount, const QString& creditAccount,
                    const QString& remark = {});
    // Operator B audits the voucher.
    void auditByB(int id);

    VoucherBooks* books = nullptr;
    ScriptedMessages messages;
};

} // namespace ledra::test
