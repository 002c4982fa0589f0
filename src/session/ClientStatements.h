/*
 * Gives the session sources one spelling for the names they send in place of SQL text. A caller
 * turns a constant into a QString and hands it to OpenSQLData or RunSQL together with named
 * values, so SQL text and values stay apart. The string has to match the catalogue's key exactly;
 * renaming a constant is harmless, changing its text is not.
 */
#pragma once

// The catalogue statements the client names (their SQL lives in the
// server's statement catalogue under src/db). Each is named after the
// client routine that uses it.
namespace ledra::client::stmt {

inline constexpr char16_t StringLibraryVersion[] = u"LoadStringLibrary.Version";
inline constexpr char16_t SysOptions[] = u"LoadSysOptions";
inline constexpr char16_t SameCostModeCW[] = u"GetSameCostModeCW";
inline constexpr char16_t CwEndStateIn[] = u"IsCwEndStateIn";
inline constexpr char16_t KeySubjects[] = u"LoadKeySubjects";
inline constexpr char16_t DetailRightFlags[] = u"GetDetailRightFlags";
inline constexpr char16_t FunctionDetailRights[] = u"GetFunctionDetailRights";
inline constexpr char16_t LimitPower[] = u"HasLimitPower";
inline constexpr char16_t FunctionHelp[] = u"GetFunctionHelp";
inline constexpr char16_t BillStyleHelp[] = u"GetBillStyleHelp";
inline constexpr char16_t MostUsedFunctions[] = u"MostUsedFunctions";
// The suffix after the dot keeps this name apart from the one above, which has the same stem.
inline constexpr char16_t MostUsedFunctionsClearHidden[] = u"MostUsedFunctions.ClearHidden";
inline constexpr char16_t FunctionUse[] = u"RecordFunctionUse";

// The look-ups of single values.
inline constexpr char16_t UnitYsPrice[] = u"GetUnitYsPrice";
inline constexpr char16_t UnitIsClient[] = u"GetUnitIsClient";
inline constexpr char16_t GoodsHzPz[] = u"GetGoodsHzPz";
inline constexpr char16_t GoodsXlhPz[] = u"GetGoodsXlhPz";
// The caller reads the price by position, so the statement must return it as the first column.
inline constexpr char16_t GoodsPriceField[] = u"GetGoodsPriceField";
inline constexpr char16_t FirstHzPzGoods[] = u"GetFirstHzPzGoods";
inline constexpr char16_t PacidExists[] = u"PacidExists";
inline constexpr char16_t FirstLeafSubject[] = u"GetFirstLeafSubject";
inline constexpr char16_t ForeignCurrencySubject[] = u"GetForeignCurrencySubject";
inline constexpr char16_t Ationwz[] = u"GetAtionwz";
inline constexpr char16_t WageSubject[] = u"GetWageSubject";
inline constexpr char16_t UnitIsBase[] = u"GetUnitIsBase";
inline constexpr char16_t OrderOverState[] = u"GetOrderOverState";
// Takes "code" and "isorder" (1 or 0) and must return a column if_KH.
inline constexpr char16_t BillPartnerKind[] = u"CheckBillPartnerKind";
inline constexpr char16_t ManagerName[] = u"GetManagerName";
inline constexpr char16_t ManagerId[] = u"GetManagerId";
inline constexpr char16_t BillRestriction[] = u"HasBillRestriction";
inline constexpr char16_t BaseRecordExists[] = u"BaseRecordExists";
// Run through RunSQL, like FunctionUse, since it yields no rows to read.
inline constexpr char16_t BillStyleDeleted[] = u"SetBillStyleDeleted";

} // namespace ledra::client::stmt
