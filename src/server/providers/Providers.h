#pragma once

#include "common/data/DataPacket.h"
#include "server/providers/ProviderDatasets.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace ledra::server {

class TVornServer;

// The named providers of a session and the work on its datasets: preparing
// a dataset with a procedure or a statement, fetching its rows, executing
// it and reporting its parameters. Clients never send SQL: a provider's
// command text is the name of a catalogue procedure ("pv_sp_*",
// "timeProvider") or of a catalogue statement ("pv_qry_*"), its values
// travel in the parameter packet and are bound by name.
class Providers {
public:
    enum class Kind { Procedure, Statement, Client };
    struct Info {
        const char* name;
        PreparedDataset ProviderDatasets::*dataset;
        Kind kind;
        bool commandText;           // the client may name what the provider runs
        const char* fixedProcedure; // what the provider runs when nothing else was prepared
    };
    // The provider of that name (ignoring case); refused when there is none.
    static const Info& provider(const QString& name);

    explicit Providers(TVornServer& session)
        : m_session(session)
    {
    }

    void prepareProcedure(PreparedDataset& ds, const QString& name, const QVariant& nameValueList);
    void prepareProcedureFromPacket(PreparedDataset& ds, const QString& name, const QVariant& packet, bool blankTextAsSpace);
    void prepareStatement(PreparedDataset& ds, const QString& name, const QVariant& values);
    // A provider with a procedure of its own ("pv_Test") holds it until
    // something else is prepared.
    void prepareFixed(PreparedDataset& ds, const Info& provider);
    // Applies a client's parameter packet to what the dataset holds.
    void applyPacket(PreparedDataset& ds, const QVariant& packet);

    struct Fetch {
        DataPacket rows;
        qsizetype sent = 0;
        QVariant params; // the parameter packet after the run (procedures)
    };
    // count < 0: all rows; 0: the fields only; n: at most n rows, the rest
    // wait for the next fetch. A dataset whose rows were all sent runs
    // again at the next fetch.
    Fetch fetch(PreparedDataset& ds, int count, const Info* provider = nullptr);
    // The rows from..from+count-1 of the dataset's result (fewer at its end),
    // kept on the server between pages: the first page runs the dataset, later
    // pages read what it gave. total = the result's rows. Once every row has
    // been handed out the rows are dropped, and the next page runs it again.
    struct Page {
        DataPacket rows;
        qsizetype total = 0;
        QVariant params;
    };
    static constexpr int kMaxPageRows = 10000;
    Page page(PreparedDataset& ds, qsizetype from, int count, const Info& provider);
    struct Executed {
        QVariant params;      // the parameter packet after the run (procedures)
        int rowsAffected = 0; // rows a changing statement changed
    };
    // The sums of the named numeric fields over every row of the dataset's
    // kept result (kept as a page keeps it, no row marked as sent): from the
    // database for an open cursor, else from the kept rows. A name the
    // result lacks or a field that is no number is refused; a column the
    // caller may not see sums to null.
    QVariantList totals(PreparedDataset& ds, const QStringList& fields, const Info& provider);
    // Runs the dataset without rows.
    Executed execute(PreparedDataset& ds);
    // The parameter packet of what the dataset holds.
    static QVariant parameters(const PreparedDataset& ds);

private:
    // With cursor given, a procedure that answers its rows as a statement
    // leaves them there unread (the rows returned are then empty).
    DataPacket runForRows(PreparedDataset& ds, QVariant& params, std::optional<db::ResultQuery>* cursor = nullptr);
    // Runs the dataset unless its rows are kept from an earlier run; the
    // parameter packet either way. For pages a statement's rows stay in an
    // open cursor.
    QVariant keepRows(PreparedDataset& ds, bool forPages = false);
    // The rows kept for the dataset: from its cursor (masked as the call
    // asked) or from the rows of its last run.
    static qsizetype keptRowCount(const PreparedDataset& ds);
    static DataPacket keptRows(PreparedDataset& ds, qsizetype from, qsizetype count);

    TVornServer& m_session;
};

} // namespace ledra::server
