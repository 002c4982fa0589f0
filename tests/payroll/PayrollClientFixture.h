#pragma once

#include "client/ClientFixture.h"
#include "client/QuietDispatchHost.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "forms/print/core/PrintData.h"
#include "print/PrintReport.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "session/AreaContext.h"
#include "session/dispatch/FunctionDispatcher.h"
#include "support/LedgerBooks.h"

#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>

#include <memory>

// The payroll's client tests: the manager logged in on a real server, the
// ledger's books in its account set (the accrued-wages key account is
// 2211) and a connection of the test's own to arrange and read the tables.
namespace ledra::test {

// Stands in for the print layer's interaction while it lives: the
// templates designed and previewed by name, the prints counted; the head
// entries and the body rows of the last hand-over read back.
struct PrintSeen {
    QStringList designed, previewed;
    int printed = 0;
    PrintSeen()
    {
        print::interaction().printerAvailable = [] { return false; };
        print::interaction().choosePrinter = [this](QWidget*, QPrinter&) {
            ++printed;
            return false;
        };
        print::interaction().editTemplate = [this](QWidget*, const QString& name, const DataPacket&, const DataPacket&) {
            designed << name;
            return false;
        };
        print::interaction().showPreview = [this](QWidget*, const print::ReportLayout&, const QString& name) {
            previewed << name;
            return 1;
        };
    }
    ~PrintSeen() { print::resetInteraction(); }
    PrintSeen(const PrintSeen&) = delete;
    PrintSeen& operator=(const PrintSeen&) = delete;
    // The head's entries as "name=value".
    static QStringList head()
    {
        const DataPacket& h = forms::PrintHeadData();
        QStringList out;
        for (int c = 0; c < h.fieldCount(); ++c)
            out << h.fields().at(c).name + u'=' + h.value(0, c).toString();
        return out;
    }
    static qsizetype bodyRows() { return forms::PrintBodyData().rowCount(); }
};

class PayrollClientTest : public LoggedInClientTest {
protected:
    void SetUp() override
    {
        LoggedInClientTest::SetUp();
        if (!client)
            return;
        m_engine = db::Engine::create(engineSettings(client->engine, client->server->folder() + QStringLiteral("/databases")));
        connection = m_engine->connect(client->server->accountSet());
        buildLedgerBooks(*connection);
        run(QStringLiteral("UPDATE Pz_KMDB SET acid = '") + acct::k2211 + QStringLiteral("' WHERE dbxm_mcEn = 'AccruedWages_ID'"));
    }
    void run(const QString& sql) { db::SqlQuery(*connection, sql).exec(); }
    // Employees 张三 (record 2, department D1, bank account 6222-01) and 李四
    // (record 3, no department).
    static inline const QString kEmployeeA = QStringLiteral("0000000002");
    static inline const QString kEmployeeB = QStringLiteral("0000000003");
    void addEmployees()
    {
        run(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, child, aCode, wh_mc, Rec, Department, Account) VALUES "
                           "('%1', '00000', 1, 0, '002', '张三', 2, '%3', '6222-01'), ('%2', '00000', 1, 0, '003', '李四', 3, '', '')")
                .arg(kEmployeeA, kEmployeeB, acct::kD1));
    }
    // The worked tax settings: threshold 1600 and four brackets, 5 % to 500,
    // 10 % to 2000, 15 % to 5000, 20 % above.
    void useWorkedBrackets()
    {
        run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1600' WHERE SubName = 'TaxIniJe'"));
        run(QStringLiteral("DELETE FROM Z_Gr_tax"));
        run(QStringLiteral("INSERT INTO Z_Gr_tax (Id, Min, Max, Rate, Tax) VALUES (1, 0, 5000000, 500, 0), "
                           "(2, 5000000, 20000000, 1000, 250000), (3, 20000000, 50000000, 1500, 1750000), "
                           "(4, 50000000, 200000000, 2000, 6250000)"));
    }
    // Employee A's piece-work of January (two records, 600 in all) and of February (900).
    void addWorkedPieceWork()
    {
        run(QStringLiteral("INSERT INTO Z_Gz_pce (zcid, Date, workoid, qty, total) VALUES ('%1', '2026-01-05', 1, 0, 40000000000), "
                           "('%1', '2026-01-31', 1, 0, 20000000000), ('%1', '2026-02-01', 1, 0, 90000000000)")
                .arg(kEmployeeA));
    }
    // Runs `act` while the account picker answers the account.
    template <typename F> static void withPickedAccount(const QString& id, const char* name, F act)
    {
        const auto previous = basedata::registerPickerOverride(iface::sbtATypeCW,
                                                               [id, name](const basedata::PickRequest&, basedata::TBaseArray& out) {
                                                                   basedata::TBaseRecord r;
                                                                   r.TypeID = id;
                                                                   r.FullName = QString::fromUtf8(name);
                                                                   out = {r};
                                                                   return true;
                                                               });
        act();
        basedata::registerPickerOverride(iface::sbtATypeCW, previous);
    }
    // The menu's function of the caption run; the visible window of type T it opened.
    template <typename T> T* openFromMenu(const QString& caption, void (*registerArea)(client::EntryRegistry&))
    {
        client::EntryRegistry registry;
        registerArea(registry);
        QuietDispatchHost host;
        client::FunctionDispatcher dispatcher(dm(), registry, host);
        client::setAreaDataModule(&dm());
        dispatcher.DispatchFunction(client::dcFunction, client::TFunParams{}, caption);
        client::setAreaDataModule(nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<T*>(w); found && found->isVisible())
                return found;
        return nullptr;
    }
    // The stored rows of a month as "rec/item/total", in key order (money units).
    QStringList stored(const char* date)
    {
        QStringList out;
        db::SqlQuery q(*connection, QStringLiteral("SELECT ETypeRec, Gz_id, Total FROM Z_gz_dj WHERE Date = :d ORDER BY ETypeRec, Gz_id"));
        q.bind(QStringLiteral("d"), QString::fromLatin1(date));
        q.exec();
        while (q.next())
            out.append(QStringLiteral("%1/%2/%3").arg(q.integer(0)).arg(q.integer(1)).arg(q.integer(2)));
        return out;
    }
    // The first value of a query, trimmed; empty without a row.
    QString text(const QString& sql)
    {
        db::SqlQuery q(*connection, sql);
        q.exec();
        return q.next() ? q.value(0).toString().trimmed() : QString();
    }

    std::unique_ptr<db::Engine> m_engine;
    std::unique_ptr<db::Connection> connection;
};

} // namespace ledra::test
