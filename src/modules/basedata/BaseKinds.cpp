/*
 * Answers questions about a base-data kind from one constant table and prepares options and
 * records for the picker. The table is read by position in baseKindInfo and by letter in
 * kindOfLetter, so a row's place and its letter both matter. The other functions keep no state:
 * they turn option bits into server arguments and cut record texts to length.
 */
#include "modules/basedata/BaseKinds.h"

#include <array>

namespace ledra::basedata {
namespace {

using namespace ledra::iface;

// In kind order 0 .. 23.
const std::array<BaseKindInfo, kBaseKindCount> kKinds{{
    {sbtAType, QChar(), btAtype, u"会计科目", u"Jb_HQ_AtionSX;1", u"Jb_HQ_atype_lb", 1024, u"trade account", u""},
    {sbtPType, u'P', btPtype, u"商品", u"Jb_HQ_SpSX;1", u"Jb_HQ_SP_lb", 1023, u"product", u"gtion"},
    {sbtBType, u'B', btBtype, u"往来单位", u"Jb_HQ_ctionSX;1", u"Jb_HQ_ction_lb", 0, u"", u"ction"},
    {sbtCBType, u'C', btCType, u"客户", u"Jb_HQ_ctionSX;1", u"Jb_HQ_ction_lb", 1020, u"customer", u"ction"},
    {sbtSBType, u'S', btStype, u"供应商", u"Jb_HQ_ctionSX;1", u"Jb_HQ_ction_lb", 1021, u"supplier", u"ction"},
    {sbtOBType, u'O', btOType, u"其他往来单位", u"Jb_HQ_ctionSX;1", u"", 0, u"", u""},
    {sbtOARBType, u'R', btOARBType, u"其他应收单位", u"Jb_HQ_ctionSX;1", u"", 0, u"", u""},
    {sbtOAPBType, u'X', btOAPBType, u"其他应付单位", u"Jb_HQ_ctionSX;1", u"", 0, u"", u""},
    {sbtFBType, u'F', btFBType, u"往来单位", u"Jb_HQ_ctionSX;1", u"Jb_HQ_ction_lb", 0, u"", u""},
    {sbtArea, u'Z', btArea, u"地区", u"Jb_HQ_DQ_LXSX;1", u"Jb_HQ_DQ_LXSX", 1019, u"region", u""},
    {sbtKType, u'K', btKtype, u"仓库", u"Jb_HQ_stionSX;1", u"Jb_HQ_stion_lb", 1022, u"warehouse", u"stion "},
    {sbtEType, u'E', btEtype, u"职员", u"Jb_HQ_etionSX;1", u"Jb_HQ_etion_lb", 1018, u"employee", u"Etion"},
    {sbtZType, u'T', btZType, u"", u"Jb_HQ_FKC_lxSX;1", u"", 0, u"", u""},
    {sbtDType, u'D', btDtype, u"部门", u"Jb_HQ_DepartSX;1", u"Jb_HQ_depart_lb", 1017, u"department", u"DEPARTMENT"},
    {sbtJType, u'J', btSettleType, u"结算方式", u"JB_HQ_jtionSX;1", u"Jb_HQ_jtion_lb", 0, u"settlement method", u"Jtion"},
    {sbtMType, u'M', btProjectType, u"项目", u"JB_HQ_mtionSX;1", u"Jb_HQ_mtion_lb", 0, u"project", u"Mtion"},
    {sbtVchtype, u'I', btVchType, u"单据类型", u"JB_HQ_billstyleSX;1", u"Jb_HQ_billstyle_lb", 0, u"", u""},
    {sbtOType, u'Y', btOperatingType, u"业务类型", u"Jb_HQ_OTypeSX;1", u"Jb_HQ_otype_lb", 0, u"bill-type account", u""},
    {sbtGPType, QChar(), btGPType, u"货品属性", u"JB_HQ_SPXXSX;1", u"Jb_HQ_Ggtion_lb", 0, u"costing method", u""},
    {sbtDWType, QChar(), btDWtype, u"计量单位", u"p_base_GetDWTypeTree;1", u"Jb_HQ_ProduceBase_lb", 0, u"", u""},
    {sbtCBObject, QChar(), btCBObject, u"成本对象", u"P_SC_CBDX_TO_JXC;1", u"", 0, u"", u""},
    {sbtATypeCW, QChar(), btATypeCW, u"会计科目", u"Jb_HQ_ation_pzSX;1", u"Jb_HQ_ationpz_lb", 1024, u"finance account", u""},
    {sbtBrand, u'Q', btPinPai, u"品牌", u"Jb_HQ_PPSX;1", u"Jb_HQ_pp_lb", 1565, u"brand", u""},
    {sbtClerk, QChar(), btOperator, u"操作员", u"Jb_HQ_ClkSX;1", u"Jb_HQ_czy_lb", 0, u"", u""},
}};

QString clamp(const QString& text, int length)
{
    return text.left(length);
}

} // namespace

// The kind is used as the index, so row n must describe kind n; a row moved or inserted would
// shift the meaning of those after it. The pointer leads into the constant table and is not the
// caller's to free.
const BaseKindInfo* baseKindInfo(int kind)
{
    return kind >= 0 && kind < kBaseKindCount ? &kKinds[std::size_t(kind)] : nullptr;
}

// 'A' is answered before the loop because neither account row carries a letter. Case does not
// matter: 'k' gives sbtKType.
int kindOfLetter(QChar letter)
{
    const QChar up = letter.toUpper();
    if (up == u'A')
        return sbtATypeCW;
    // Rows without a letter are skipped, or a null letter would match the first of them instead of
    // falling through to the products.
    for (const BaseKindInfo& k : kKinds)
        if (!k.letter.isNull() && k.letter == up)
            return k.kind;
    return sbtPType;
}

// Options with bits 0 and 3 set give true at positions 0 and 3 and false at the other twelve; a
// bit above 13 would not reach the list.
QVariantList selectOptionsArray(TBaseSelectOptions options)
{
    QVariantList flags;
    for (int bit = 0; bit < 14; ++bit)
        flags.append(options.testFlag(TBaseSelectOption(1u << bit)));
    return flags;
}

// The order of the tests decides when several bits are set: bits 11 and 12 together give "5", and
// assistant1 is then ignored.
QString commissionAssistant(TBaseSelectOptions options, const QString& assistant1)
{
    if (options.testFlag(TBaseSelectOption::bopCommission))
        return QStringLiteral("1");
    if (options.testFlag(TBaseSelectOption::bopRecommission))
        return QStringLiteral("5");
    if (options.testFlag(TBaseSelectOption::bopSendCommission))
        return QStringLiteral("4");
    return assistant1;
}

// Changes the record in place and leaves its numbers alone. A Standard of 40 characters keeps its
// first 30; a second call changes nothing.
void clampRecordTexts(TBaseRecord& r)
{
    using L = TBaseRecordLimits;
    r.UserCode = clamp(r.UserCode, L::UserCode);
    r.FullName = clamp(r.FullName, L::FullName);
    r.TypeID = clamp(r.TypeID, L::TypeID);
    r.DeptID = clamp(r.DeptID, L::DeptID);
    r.Standard = clamp(r.Standard, L::Standard);
    r.Model = clamp(r.Model, L::Model);
    r.UnitText = clamp(r.UnitText, L::UnitText);
    r.Unit1 = clamp(r.Unit1, L::Unit1);
    r.Unit2 = clamp(r.Unit2, L::Unit2);
    r.Origin = clamp(r.Origin, L::Origin);
    r.BarCode = clamp(r.BarCode, L::BarCode);
}

} // namespace ledra::basedata
