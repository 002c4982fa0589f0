#pragma once

#include "common/data/DataPacket.h"
#include "db/catalogue/ProcedureCatalogue.h"
#include "db/catalogue/StatementCatalogue.h"
#include "db/engine/RowCursor.h"

#include <QtCore/QVariant>

#include <memory>
#include <vector>

namespace ledra::server {

// What one of the session's datasets is set to: a catalogue procedure with
// its parameter values, or a catalogue statement with its values. Preparing
// (OpenProc, OpenSQL, BaseSelect, a provider's command text) sets it; a
// provider fetch runs it. Rows of a fetch that asked for fewer rows than
// there were wait in pending for the next fetch.
struct PreparedDataset {
    enum class Kind { None, Procedure, Statement };
    Kind kind = Kind::None;
    const db::ProcedureDef* procedure = nullptr;
    QVariantList values; // the procedure's parameter values, 0 the return value
    QVariantHash extra;  // the statement values of a generic statement procedure
    const db::StatementDef* statement = nullptr;
    QVariantHash statementValues;
    bool hasPending = false;
    DataPacket pending;
    qsizetype sent = 0;
    // The open result of a procedure that answers its rows as a statement,
    // read page by page (GetRecordPage) instead of pending.
    std::shared_ptr<db::RowCursor> cursor;
    QStringList maskedColumns; // what each page of the cursor empties
    // Rows handed out by page, each counted once: when every row has gone
    // out the rows (or the cursor) are dropped.
    std::vector<bool> delivered;
    qsizetype deliveredCount = 0;

    void clear() { *this = PreparedDataset(); }
    void dropPending()
    {
        hasPending = false;
        pending = DataPacket();
        sent = 0;
        cursor.reset();
        maskedColumns.clear();
        delivered = {};
        deliveredCount = 0;
    }
};

// The datasets behind the named providers.
struct ProviderDatasets {
    PreparedDataset spExecute;     // "pv_sp_Execute"
    PreparedDataset spOpen;        // "pv_sp_Open": OpenProc, TestParams, the whole-table methods
    PreparedDataset qryExecute;    // "pv_qry_Execute"
    PreparedDataset qryOpen;       // "pv_qry_Open": OpenSQL
    PreparedDataset adoStoredProc; // "DataSetProvider": the TQueryDataSet requests
    PreparedDataset spTest;        // "pv_Test": "p_test;1"
    PreparedDataset qryBaseSelect; // "pv_qry_BaseSelect"
    PreparedDataset spBaseSelect;  // "pv_sp_BaseSelect": BaseSelect
    PreparedDataset dstCustom;     // "pv_dst_Custom": filled by nothing
    PreparedDataset timeProc;      // "timeProvider": exectimes

    // Drops the rows every dataset holds for later fetches (the session's
    // cursors); what each dataset is prepared with stays.
    void dropPendingRows()
    {
        for (PreparedDataset* ds :
             {&spExecute, &spOpen, &qryExecute, &qryOpen, &adoStoredProc, &spTest, &qryBaseSelect, &spBaseSelect, &dstCustom, &timeProc})
            ds->dropPending();
    }
    bool holdsPendingRows() const
    {
        for (const PreparedDataset* ds :
             {&spExecute, &spOpen, &qryExecute, &qryOpen, &adoStoredProc, &spTest, &qryBaseSelect, &spBaseSelect, &dstCustom, &timeProc})
            if (ds->hasPending)
                return true;
        return false;
    }
};

} // namespace ledra::server
