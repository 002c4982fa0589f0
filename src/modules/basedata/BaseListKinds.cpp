/*
 * Holds the fixed table of base-data kinds in memory and answers lookups in it by kind number. The
 * first call of baseListKinds runs build, which assembles the entries from small text and field
 * helpers; later calls return the same list, so pointers from baseListKind stay valid. Within an
 * entry the dataset fields pair a caption with a column of the data, and the visible columns and
 * the class-name column refer back to those captions, so the halves must agree. Captions with a
 * library number become text only when LibText::resolve is called with a library lookup.
 */
#include "modules/basedata/BaseListKinds.h"

#include "protocol/interface/ServerInterface.h"

namespace ledra::basedata {
namespace {

using namespace ledra::iface;

// Puts the son count and the record id behind the kind's own fields, so each list built through f
// ends with these two. The list comes in by value, so the caller's copy is not changed.
QStringList withTree(QStringList fields)
{
    fields << QStringLiteral("儿子数;child") << QStringLiteral("ID号;dataid");
    return fields;
}

// Each literal has the form "caption;field": "科目全名;wh_mc" ties the caption 科目全名 to the field
// wh_mc. fromUtf16 is given no length here, so the strings must be null-terminated, as literals
// are.
QStringList f(std::initializer_list<const char16_t*> lines)
{
    QStringList out;
    for (const char16_t* l : lines)
        out << QString::fromUtf16(l);
    return withTree(out);
}

// The fallback is what resolve answers when the library has no text for n. Pass a non-zero n,
// because 0 selects the literal without asking the library.
constexpr LibText t(int n, const char16_t* fallback)
{
    return LibText{n, fallback};
}
// Number 0 makes resolve skip the library, so this text appears as written here.
constexpr LibText lit(const char16_t* text)
{
    return LibText{0, text};
}

// The caption columns of the partners up to 法人代表.
#define PARTNER_FIELDS                                                                                                                     \
    u"电话;AREA", u"开户银行;YH_ZH", u"税号;NSH", u"单位地址;DH_DZ", u"地区全名;areaName", u"邮政编码;YZBM", u"单位传真;CZ",               \
        u"法人代表;PERSON"

// The entries are filled by position, in the member order of BaseListKind. Many neighbouring
// members are plain strings of one type, so two swapped values still compile, and a member
// inserted in the middle of the struct shifts the values after it in each entry.
QList<BaseListKind> build()
{
    const LibText py = t(2503, u"拼音码");
    const LibText memo = t(2504, u"备注");
    QList<BaseListKind> k;
    const QStringList accountFields = f({u"科目编号;ACODE", u"科目全名;wh_mc", u"拼音码;mc_py", u"备注;Notes"});
    // An id grows by five characters a level, so a maxIdLength of 25 lets classes take children
    // down to level 4 and stops them at level 5 (25 / 5). A column given without a display text,
    // such as 科目编号, keeps the catalogue's header.
    k.append({sbtAType,
              t(2531, u"会计科目"),
              u"A",
              u"atype1",
              u"Atype",
              u"ation_pz",
              u"atype",
              false,
              u"会计科目设置",
              u"科目全名",
              25,
              accountFields,
              {{u"科目编号"}, {u"科目全名"}, {u"拼音码", py}, {u"备注", memo}}});
    // The limit of 50 gives this tree ten levels instead of five. The fields 有效期, 成本模式 and 部门ID
    // are loaded without a visible column. 数量 and 字符串3 are general captions, so their columns need
    // a display text to say what they hold here.
    k.append({sbtPType,
              t(2571, u"商品信息"),
              u"P",
              u"gtion",
              u"gtion",
              u"gtion",
              u"gtion",
              true,
              u"商品信息",
              u"商品全名",
              50,
              f({u"商品编号;ACODE",     u"商品全名;wh_mc",     u"规格;GG",
                 u"型号;TYPE",          u"产地;AREA",          u"单位;unit_mc1",
                 u"辅助单位;unit_mc2",  u"有效期;ifallday",    u"供应商全名;Bwh_mc",
                 u"数量;AQ_DAY",        u"条码;BARCODE",       u"单位关系;Unit_pec1",
                 u"成本模式;CBSF",      u"部门ID;GOODSPROP",   u"字符串3;Brwh_mc",
                 u"预设售价1;ysprice1", u"预设售价2;ysprice2", u"预设售价3;ysprice3",
                 u"预设售价4;ysprice5", u"预设售价5;ysprice6", u"零售价;ysprice4"}),
              {{u"商品编号"},
               {u"商品全名"},
               {u"规格"},
               {u"型号"},
               {u"产地"},
               {u"单位"},
               {u"辅助单位"},
               {u"单位关系"},
               {u"供应商全名", lit(u"缺省供应商")},
               {u"数量", lit(u"安全库存天数")},
               {u"条码"},
               {u"字符串3", lit(u"品牌")},
               {u"预设售价1"},
               {u"预设售价2"},
               {u"预设售价3"},
               {u"预设售价4"},
               {u"预设售价5"},
               {u"零售价"}}});
    // Customers and suppliers name the same tables, so the letter and the layout suffix keep them
    // apart: C with ctionC here, B with ctionG in the next entry.
    k.append({sbtCBType,
              lit(u"客户"),
              u"C",
              u"ctionC",
              u"ction",
              u"ction",
              u"ction",
              true,
              u"客户资料",
              u"客户全名",
              25,
              f({u"客户编号;ACODE", u"客户全名;wh_mc", PARTNER_FIELDS, u"字符串1;RDate", u"字符串2;SK_LMT"}),
              {{u"客户编号"},
               {u"客户全名"},
               {u"单位地址"},
               {u"地区全名", lit(u"地区")},
               {u"电话"},
               {u"税号"},
               {u"邮政编码"},
               {u"单位传真"},
               {u"法人代表", lit(u"联系人")},
               {u"开户银行"},
               {u"字符串2", lit(u"信用额度")},
               {u"字符串1", lit(u"收款期限")}}});
    // SK_LMT travels as 金额1 here, while the customer entry carries it as 字符串2; for suppliers it
    // has no visible column.
    k.append({sbtSBType,
              t(3361, u"供应商"),
              u"B",
              u"ctionG",
              u"ction",
              u"ction",
              u"ction",
              true,
              u"供应商资料",
              u"供应商全名",
              25,
              f({u"供应商编号;ACODE", u"供应商全名;wh_mc", PARTNER_FIELDS, u"金额1;SK_LMT"}),
              {{u"供应商编号"},
               {u"供应商全名"},
               {u"单位地址"},
               {u"地区全名", lit(u"地区")},
               {u"电话"},
               {u"税号"},
               {u"邮政编码"},
               {u"单位传真"},
               {u"法人代表", lit(u"联系人")},
               {u"开户银行"}}});
    k.append({sbtArea,
              t(2509, u"地区"),
              u"R",
              u"Area",
              u"DQ_LX",
              u"DQ_LX",
              u"DQ_LX",
              true,
              u"地区信息",
              u"地区全名",
              25,
              f({u"地区编号;ACODE", u"地区全名;wh_mc", u"拼音码;mc_py", u"备注;Notes"}),
              {{u"地区编号"}, {u"地区全名"}, {u"拼音码", py}, {u"备注", memo}}});
    k.append({sbtKType,
              t(2506, u"仓库"),
              u"K",
              u"Ktype",
              u"stion",
              u"stion",
              u"stion",
              true,
              u"仓库信息",
              u"仓库全名",
              25,
              f({u"仓库编号;ACODE", u"仓库全名;wh_mc", u"拼音码;mc_py", u"备注;Notes"}),
              {{u"仓库编号"}, {u"仓库全名"}, {u"拼音码", py}, {u"备注", memo}}});
    // Several values use general captions and get a fitting header from the display text: 字符串
    // carries ZR_RQ and is shown as 入职日期. 部门ID and 金额 are loaded but have no column.
    k.append({sbtEType,
              t(2512, u"职员"),
              u"E",
              u"etion",
              u"etion",
              u"etion",
              u"etion",
              true,
              u"职员信息",
              u"职员全名",
              25,
              f({u"职员编号;ACODE", u"职员全名;wh_mc", u"拼音码;mc_py", u"备注;Notes", u"部门全名;EDEPT", u"部门ID;DEPARTMENT",
                 u"生日;YG_SR", u"电话;DH", u"金额;XY_MAX_LMT", u"单位地址;DZ", u"字符串;ZR_RQ", u"字符串1;Account", u"字符串2;XB"}),
              {{u"职员编号"},
               {u"职员全名"},
               {u"拼音码", py},
               {u"备注", memo},
               {u"部门全名", lit(u"所在部门")},
               {u"字符串2", lit(u"性别")},
               {u"生日", lit(u"出生日期")},
               {u"字符串", lit(u"入职日期")},
               {u"电话", lit(u"联系电话")},
               {u"单位地址", lit(u"住址")},
               {u"字符串1", lit(u"银行账号")}}});
    k.append({sbtDType,
              lit(u"部   门"),
              u"D",
              u"Department",
              u"Department",
              u"DEPARTMENT",
              u"Department",
              true,
              u"部门信息",
              u"部门全名",
              25,
              f({u"部门编号;ACODE", u"部门全名;wh_mc", u"拼音码;mc_py", u"备注;Notes"}),
              {{u"部门编号", t(2502, u"部门编号")}, {u"部门全名", t(2501, u"部门全名")}, {u"拼音码", py}, {u"备注", memo}}});
    // Shared by the next two kinds, which borrow the department captions. Their remark is read
    // from REMARK, unlike the department's own, which is read from Notes.
    const QStringList remarkFields = f({u"部门编号;ACODE", u"部门全名;wh_mc", u"拼音码;mc_py", u"备注;REMARK"});
    // The class-name column is 部门全名 because it refers to a caption in the fields, not to the
    // header on screen; that header, 结算方式全名, comes from the column's display text.
    k.append({sbtJType,
              lit(u"结算方式设置"),
              u"J",
              u"jtion",
              u"jtion",
              u"jtion",
              u"jtion",
              false,
              u"结算方式设置",
              u"部门全名",
              25,
              remarkFields,
              {{u"部门编号", t(1240, u"结算方式编号")}, {u"部门全名", t(3350, u"结算方式全名")}, {u"拼音码", py}, {u"备注", memo}}});
    k.append({sbtMType,
              lit(u"项   目"),
              u"M",
              u"mtion",
              u"mtion",
              u"Mtion",
              u"mtion",
              false,
              u"项目管理",
              u"部门全名",
              25,
              remarkFields,
              {{u"部门编号", t(2574, u"项目编号")}, {u"部门全名", t(2573, u"项目全名")}, {u"拼音码", py}, {u"备注", memo}}});
    // Borrows the customer captions, so a class is named by 客户全名 although its header reads 核算方法名称.
    // 客户编号, 字符串3 and 字符串4 are loaded without a column.
    k.append({sbtGPType,
              lit(u"存货核算方法"),
              u"GP",
              u"Ggtion",
              u"xb_sp_pro",
              u"xb_sp_pro",
              u"xb_sp_pro",
              false,
              u"货品属性",
              u"客户全名",
              50,
              f({u"客户编号;ACODE", u"客户全名;wh_mc", u"拼音码;mc_py", u"备注;BZ", u"字符串;PacidN", u"字符串1;IacidN", u"字符串2;OacidN",
                 u"字符串3;CacidN", u"字符串4;wacidn"}),
              {{u"客户全名", t(2563, u"核算方法名称")},
               {u"字符串", t(2565, u"库存商品科目")},
               {u"字符串1", t(2566, u"销售收入科目")},
               {u"字符串2", t(2567, u"销售成本科目")},
               {u"拼音码", py},
               {u"备注", memo}}});
    // The empty stoppedTable switches the stopped check off for this kind, and the delete and used
    // checks name two different tables. The conversion rate HSL is carried under the caption 数量.
    k.append({sbtDWType,
              t(2582, u"计量单位"),
              u"DW",
              u"DWtype",
              u"SC_T_JLDW",
              u"",
              u"SC_T_JLDWFZ",
              false,
              u"计量单位",
              u"部门全名",
              25,
              f({u"部门编号;BM", u"部门全名;MC", u"数量;HSL", u"字符串;JBDW"}),
              {{u"部门编号", t(2583, u"单位编号")},
               {u"部门全名", t(2584, u"单位名称")},
               {u"数量", t(2585, u"换算率")},
               {u"字符串", t(2586, u"基本单位")}}});
    // Has the same title as the first entry but is a kind of its own: its letter is AC, its ids
    // may reach 50 characters instead of 25, and it adds the field direction, shown as 借贷方向.
    k.append({sbtATypeCW,
              lit(u"会计科目"),
              u"AC",
              u"atype",
              u"ation_pz",
              u"ation_pz",
              u"ation_pz",
              false,
              u"会计科目设置",
              u"科目全名",
              50,
              f({u"科目编号;ACODE", u"科目全名;wh_mc", u"拼音码;mc_py", u"备注;Notes", u"字符串;direction"}),
              {{u"科目编号"}, {u"科目全名"}, {u"字符串", lit(u"借贷方向")}, {u"拼音码", py}, {u"备注", memo}}});
    // Code and name are carried as 字符串1 and 字符串2, so the class-name column is 字符串2 here.
    k.append({sbtBrand,
              lit(u"品   牌"),
              u"Q",
              u"Brand",
              u"Q_PP",
              u"Q_PP",
              u"Q_PP",
              true,
              u"品牌信息",
              u"字符串2",
              25,
              f({u"字符串1;ACODE", u"字符串2;wh_mc", u"拼音码;mc_py", u"备注;Notes"}),
              {{u"字符串1", lit(u"品牌编号")}, {u"字符串2", lit(u"品牌全名")}, {u"拼音码", py}, {u"备注", memo}}});
    return k;
}

#undef PARTNER_FIELDS

} // namespace

// The literal is the answer in three cases: number 0, an empty function object (calling one would
// throw), or a library that returns an empty text. t(2503, u"拼音码") thus gives the library's text
// 2503 if there is one, else 拼音码.
QString LibText::resolve(const std::function<QString(int)>& library) const
{
    if (number != 0 && library) {
        const QString text = library(number);
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf16(literal);
}

const QList<BaseListKind>& baseListKinds()
{
    // A static local is built once, on first use, even when several threads arrive together. The
    // list must not be changed afterwards, since references and pointers to its elements are kept
    // by callers.
    static const QList<BaseListKind> kinds = build();
    return kinds;
}

const BaseListKind* baseListKind(int kind)
{
    // The loop variable has to be a reference: the address returned below must be that of the
    // element in the static list, not of a copy that ends with the loop. The first match wins, so
    // a kind number should occur only once in build.
    for (const BaseListKind& k : baseListKinds())
        if (k.kind == kind)
            return &k;
    return nullptr;
}

} // namespace ledra::basedata
