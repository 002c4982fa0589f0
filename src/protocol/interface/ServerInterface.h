#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>

// The server's interface: every method a client may call, with its dispatch
// id, its parameters (kind and direction) and its result. Client and server
// share this one table; the server refuses any call that does not match it.
namespace ledra::iface {

enum class Kind : std::uint8_t { Text, Int32, Bool, Date, Variant };
enum class Dir : std::uint8_t { In, Out, InOut };

struct Param {
    const char* name;
    Kind kind;
    Dir dir;
};

struct Method {
    int dispId;
    const char* name;
    QList<Param> params;
    bool hasResult;
    Kind resultKind;
    // Answered before the session has logged in (what the log-in wizard
    // needs); every other method is refused until then.
    bool beforeLogin;
};

const QList<Method>& methods();
// By name, ignoring letter case; nullptr when the interface lacks it.
const Method* findMethod(QStringView name);
const Method* findMethod(int dispId);

// Base-data kinds.
enum enSelectBaseType {
    sbtAType = 0,
    sbtPType,
    sbtBType,
    sbtCBType,
    sbtSBType,
    sbtOBType,
    sbtOARBType,
    sbtOAPBType,
    sbtFBType,
    sbtArea,
    sbtKType,
    sbtEType,
    sbtZType,
    sbtDType,
    sbtJType,
    sbtMType,
    sbtVchtype,
    sbtOType,
    sbtGPType,
    sbtDWType,
    sbtCBObject,
    sbtATypeCW,
    sbtBrand,
    sbtClerk
};

// Account kinds.
enum enSubjectType {
    stAll = 0,
    stCash,
    stBank,
    stBankroll,
    stExpenses,
    stOperatinExpenses,
    stOverheadExpenses,
    stFinancialExpenses,
    stAsset,
    stLiability,
    stIncome,
    stOutlay,
    stPorfitLoss,
    stOwnerEquity,
    stCost
};

// Bill processing modes.
enum enProcessMode { pmSave = 0, pmSaveAs, pmDraft, pmUpdate, pmDelete, pmRed, pmAuditing, pmKeepAccount };

// Version text the server reports and the log-in wizard requires.
inline constexpr const char* kServerVersion = "cw8519";
// The server's upgrade script ("<server folder>/Data/<name>.sql"); the same
// text is the Versionno and DBVersion an account set has after it ran.
inline constexpr const char* kUpgradeScript = "cw8519";
// The upgrade level (system value versionnoDetail) that script leaves and
// the client works with; an account set below it is backed up and upgraded
// at log-in.
inline constexpr const char* kUpgradeLevel = "20120212";

} // namespace ledra::iface
