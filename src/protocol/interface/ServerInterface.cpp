/*
 * Holds the callable interface as one constant table and answers lookups in it by name or by
 * dispatch id. The first call of methods or of either findMethod makes index() build the table
 * and, from it, two hashes whose values point at the table's own elements; later calls only read.
 * checkArguments takes parameter order, kinds and directions from a row, so an edit to a row
 * changes which calls pass.
 */
#include "protocol/interface/ServerInterface.h"

#include <QtCore/QHash>

namespace ledra::iface {
namespace {

// Short forms for the rows below. A T parameter takes text only, without converting numbers or
// dates: szDate of GetVchNumber is T, so a QDate passed there is refused.
constexpr Kind T = Kind::Text;
constexpr Kind I = Kind::Int32;
constexpr Kind B = Kind::Bool;
// Used in the table only as a result kind, by GetServerDate and GetDatabaseDate; no parameter has
// it.
constexpr Kind D = Kind::Date;
constexpr Kind V = Kind::Variant;
constexpr Dir In = Dir::In;
constexpr Dir Out = Dir::Out;
// Unlike with Out, the caller's value is kind-checked and kept, and the position may not be left
// off at the end.
constexpr Dir InOut = Dir::InOut;

// Makes a row without a result. resultKind gets V as filler and means nothing while hasResult is
// false. The flag defaults to false, so opening a method before log-in has to be spelled out in
// its row.
Method m(int id, const char* name, QList<Param> params, bool before = false)
{
    return Method{id, name, std::move(params), false, V, before};
}
Method r(int id, const char* name, QList<Param> params, Kind result, bool before = false)
{
    return Method{id, name, std::move(params), true, result, before};
}

// Rows may stand in any order, since lookups go through the hashes, but each needs its own id and
// a name that differs from the others by more than letter case. Within a row the order is binding:
// checkArguments pairs arguments with parameters by position and uses the names only in its
// messages.
QList<Method> buildTable()
{
    // Before log-in: what the log-in wizard needs, and the methods that do nothing.
    constexpr bool kBeforeLogin = true;
    // Where an Out parameter stands matters. GetVchNumber ends in one, so four arguments are
    // enough for its five parameters. In AS_ApplyUpdates the Out parameter ErrorCount is followed
    // by the InOut OwnerData, so all five must be sent, with a placeholder for ErrorCount.
    return {
        // The provider interface (dispatch ids of the provider protocol).
        r(20000000, "AS_ApplyUpdates",
          {{"ProviderName", T, In}, {"Delta", V, In}, {"MaxErrors", I, In}, {"ErrorCount", I, Out}, {"OwnerData", V, InOut}}, V),
        r(20000001, "AS_GetRecords",
          {{"ProviderName", T, In},
           {"Count", I, In},
           {"RecsOut", I, Out},
           {"Options", I, In},
           {"CommandText", T, In},
           {"Params", V, InOut},
           {"OwnerData", V, InOut}},
          V, kBeforeLogin),
        r(20000002, "AS_DataRequest", {{"ProviderName", T, In}, {"Data", V, In}}, V),
        r(20000003, "AS_GetProviderNames", {}, V),
        r(20000004, "AS_GetParams", {{"ProviderName", T, In}, {"OwnerData", V, InOut}}, V, kBeforeLogin),
        r(20000005, "AS_RowRequest", {{"ProviderName", T, In}, {"Row", V, In}, {"RequestType", I, In}, {"OwnerData", V, InOut}}, V),
        m(20000006, "AS_Execute", {{"ProviderName", T, In}, {"CommandText", T, In}, {"Params", V, InOut}, {"OwnerData", V, InOut}}),

        r(1, "ConnectDB", {{"szComputerName", T, In}, {"szIPAddress", T, In}}, B, kBeforeLogin),
        r(2, "ExecuteProc", {{"szProcedureName", T, In}, {"vInputParams", V, In}, {"vOutParams", V, InOut}}, I, kBeforeLogin),
        r(3, "OpenProc", {{"szProcedureName", T, In}, {"vInputParams", V, In}}, I, kBeforeLogin),
        r(4, "ExecuteSQL", {{"szSQL", T, In}}, I),
        r(5, "OpenSQL", {{"szSQL", T, In}}, I, kBeforeLogin), // only statements flagged for it run before log-in
        r(6, "ChangeDB", {{"szDBName", T, In}}, B, kBeforeLogin),
        r(7, "CreateAccount", {{"szAccountName", T, In}, {"szLogin", T, In}, {"szPassword", T, In}}, B, kBeforeLogin),
        r(8, "DeleteAccount", {{"szAccountName", T, In}, {"szLogin", T, In}, {"szPassword", T, In}}, B, kBeforeLogin),
        r(9, "Login", {{"szLogin", T, In}, {"szPassword", T, In}}, B, kBeforeLogin),
        m(10, "TestParams", {}),
        r(11, "ForceCloseExpireAr", {{"nVchcode", I, In}}, B),
        r(12, "GetSysValue", {{"szName", T, In}}, T, kBeforeLogin),
        m(13, "SetSysValue", {{"szName", T, In}, {"szValue", T, In}}),
        r(14, "CheckSysCon", {{"nSysCon", I, In}}, B),
        r(15, "CheckLimit", {{"szOperatorID", T, In}, {"nLimit", I, In}}, B),
        r(16, "GetServerDate", {}, D, kBeforeLogin),
        r(17, "GetDatabaseDate", {}, D),
        m(19, "GetAllButtonType", {{"nVersion", I, In}}),
        m(20, "GetAllDataType", {{"nVersion", I, In}}),
        m(21, "GetAllStrings", {{"nVersion", I, In}}, kBeforeLogin),
        r(22, "GetStrings", {{"nVersion", I, In}, {"nStringNo", I, In}}, T, kBeforeLogin),
        r(23, "GetMessages", {{"nVersion", I, In}, {"nMessageNo", I, In}}, T, kBeforeLogin),
        r(18, "GetFullNameByID", {{"szParamName", T, In}, {"szTypeID", T, In}}, T),
        r(24, "GetATypeID", {{"nATypeIDNo", I, In}}, T),
        r(25, "BaseSelect",
          {{"enBaseType", I, In},
           {"szSearchType", T, In},
           {"szSearchString", T, In},
           {"szParID", T, In},
           {"szKTypeID", T, In},
           {"szAssistant1", T, In},
           {"szAssistant2", T, In},
           {"enSubjectType", I, In},
           {"SelectOptions", V, In},
           {"szOperatorID", T, In}},
          B),
        r(26, "GetVchNumber", {{"nWork", I, In}, {"nVchType", I, In}, {"szDate", T, In}, {"szNumberIn", T, In}, {"szNumber", T, Out}}, B),
        m(27, "GetBaseTree", {{"Param1", I, In}, {"Param2", I, In}, {"Param3", I, In}, {"Param4", I, In}}, kBeforeLogin),
        r(28, "GetVchPrefix", {{"nVchType", I, In}}, T),
        r(29, "ProcessBill", {{"pm", I, In}, {"bIsOrder", B, In}, {"OwnerData", V, In}, {"vOutParams", V, Out}}, I),
        r(31, "GetPriceTrack", {{"szBTypeID", T, In}, {"szPTypeID", T, In}, {"szKTypeID", T, In}, {"vPrice", V, Out}}, B),
        r(30, "GetColNames", {{"AFormName", T, In}}, T),
        m(32, "GetUserPass", {{"nRet1", T, InOut}, {"nRet2", T, InOut}, {"nRet3", T, InOut}, {"nRet4", T, InOut}, {"nRet5", T, InOut}}),
        // Before log-in only the backup of an account set that waits for its upgrade (the server checks).
        m(33, "BackUpDataBase", {{"Param1", T, In}, {"Param2", T, In}, {"Param3", I, InOut}}, kBeforeLogin),
        m(34, "DeleteBackup", {{"Param1", V, In}}),
        m(35, "RestoreDataBase", {{"Param1", V, In}, {"nRet", I, Out}}),
        m(36, "UpdateData", {{"Param1", V, In}, {"Param2", I, Out}, {"ErrorMsg", V, Out}}, kBeforeLogin), // the handler checks who may
        m(37, "CreateZT",
          {{"szUserName", V, In}, {"szPassword", V, In}, {"szFullname", V, In}, {"dbname", V, In}, {"IsDemo", V, In}, {"nRet", I, Out}},
          kBeforeLogin),
        m(38, "DeleteZT", {{"Param1", V, In}, {"Param2", V, In}, {"Param3", V, In}, {"Param4", I, Out}}, kBeforeLogin),
        m(39, "GetZT", {{"Param1", I, Out}}, kBeforeLogin),
        r(40, "RefreshTempTable", {}, B),
        m(43, "DisConnect", {{"szGUID", T, In}, {"szComputerName", T, In}, {"szIPAddress", T, In}}, kBeforeLogin),
        m(44, "Refresh", {}, kBeforeLogin),
        m(46, "GetServerVersion", {{"szReturn", V, Out}}, kBeforeLogin),
        m(47, "CheckCW", {{"Param1", I, Out}}, kBeforeLogin),
        m(48, "Checkqf", {{"Param1", I, Out}}, kBeforeLogin),
        m(49, "Checkhh", {{"Param1", I, Out}}, kBeforeLogin),
        m(50, "CheckCW40", {{"Param1", I, Out}}, kBeforeLogin),
        m(51, "CheckCW50", {{"Param1", I, Out}}, kBeforeLogin),
        m(52, "GetZThh", {{"Param1", I, Out}}, kBeforeLogin),
        m(53, "GetZTqf", {{"Param1", I, Out}}, kBeforeLogin),
        m(54, "CheckCW51", {{"Param1", I, Out}}, kBeforeLogin),
        m(55, "CheckCW52", {{"Param1", I, Out}}, kBeforeLogin),
        m(56, "CheckBackUp", {{"days", V, In}, {"Param1", I, Out}}),
        r(57, "ModifyBill", {{"pm", I, In}, {"bIsOrder", B, In}, {"OwnerData", V, In}, {"vOutParams", V, Out}}, I),
        // An open transaction holds locks: only after log-in.
        r(58, "BeginTrans", {}, I),
        r(59, "RollBackTrans", {}, I),
        r(60, "CommitTrans", {}, I),
        m(61, "ConnectTimeOut", {{"nValue", I, In}}),
        r(62, "GetPeriod", {{"nMode", I, In}, {"nPeriod", I, InOut}, {"szStartDate", T, InOut}, {"szEndDate", T, InOut}}, I, kBeforeLogin),
        m(63, "exectimes", {{"dcode", V, In}}),
        // The report program's log-in: a logged-in session issues a one-time
        // token, the report program's own session redeems it before log-in.
        r(9101, "IssueReportToken", {}, T),
        r(9102, "RedeemReportToken", {{"szToken", T, In}}, B, kBeforeLogin),
        // Large results in pages: one page of a provider's prepared dataset.
        r(9103, "GetRecordPage", {{"ProviderName", T, In}, {"FromRow", I, In}, {"Count", I, In}, {"TotalRows", I, Out}}, V),
        r(9104, "GetRecordTotals", {{"ProviderName", T, In}, {"Fields", V, In}}, V),
        // The head-office and store exchange: a package (the bytes of a zip
        // file) made of the tables of a direction, or loaded into them.
        r(9110, "ExportExchangePackage", {{"nDirection", I, In}, {"vPackage", V, Out}}, I),
        r(9111, "ImportExchangePackage", {{"nDirection", I, In}, {"szStore", T, In}, {"vPackage", V, In}}, I),
    };
}

// Keeps the table together with the hashes that point into it. The table must not change after
// construction: growing it could move its elements and leave the pointers dangling.
struct Index {
    QList<Method> table = buildTable();
    QHash<QString, const Method*> byName;
    QHash<int, const Method*> byId;
    Index()
    {
        // Iterates by reference because the addresses are stored; a copy per turn would leave
        // pointers to a dead local.
        for (const Method& method : table) {
            // insert replaces an existing key, so of two names equal in lower case only the later
            // row could be found.
            byName.insert(QString::fromLatin1(method.name).toLower(), &method);
            byId.insert(method.dispId, &method);
        }
    }
};

const Index& index()
{
    // Built on first use and once only, even when several threads arrive together; callers also
    // need not care in which order static objects of different files are initialised.
    static const Index idx;
    return idx;
}

} // namespace

// Gives the rows in table order, which is not id order: 18 comes after 23, and 31 before 30.
const QList<Method>& methods()
{
    return index().table;
}

const Method* findMethod(QStringView name)
{
    // Folds case the same way as the constructor of Index; the two must change together. OPENSQL
    // and OpenSQL both become opensql, and an unknown or empty name gives nullptr.
    return index().byName.value(name.toString().toLower(), nullptr);
}

const Method* findMethod(int dispId)
{
    // The ids have gaps, so a number within their range need not have a row: 41, 42 and 45 give
    // nullptr, and so does 0.
    return index().byId.value(dispId, nullptr);
}

} // namespace ledra::iface
