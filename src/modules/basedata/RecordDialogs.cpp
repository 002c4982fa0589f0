#include "modules/basedata/RecordDialogs.h"

#include "session/ClientDataSet.h"
#include "common/routines/NumberParsers.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "controls/edits/LabelEdits.h"
#include "forms/base/core/FrameworkServices.h"
#include "protocol/interface/ServerInterface.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::basedata {

using namespace ledra::controls;
using namespace ledra::iface;
using F = RecordField;
using X = ExtraControl;

namespace {

const QString kBuiltInCostingMethod = QStringLiteral("00001");

// ---- building a kind -----------------------------------------------------------------------

struct Builder {
    RecordKind k;
    int field(const QString& column, const QString& param, F::Type type = F::Text, F::Role role = F::Other)
    {
        F f;
        f.column = column;
        f.param = param;
        f.type = type;
        f.role = role;
        k.spec.fields << f;
        return int(k.spec.fields.size() - 1);
    }
    F& at(int field) { return k.spec.fields[field]; }
    // The fields of the plain kinds: full name, code, memo (its column and
    // parameter differ by kind) and mnemonic.
    void nameCodeMemoMnemonic(const QString& memoColumn, const QString& memoParam)
    {
        field(u"wh_mc"_qs, u"@wh_mc"_qs, F::Text, F::FullName);
        field(u"ACode"_qs, u"@ACode"_qs, F::Text, F::Code);
        field(memoColumn, memoParam, F::Text, F::Memo);
        field(u"mc_py"_qs, u"@mc_py"_qs, F::Text, F::Mnemonic);
    }
    void fixed(const QString& param, const QVariant& value, const QVariant& inUpdate = {})
    {
        F f = F::fixedValue(param, value);
        f.fixedInUpdate = inUpdate;
        k.spec.fields << f;
    }
    // A control beside the common ones.
    void control(int field, const QString& name, const QString& caption, int captionNo = 0, int limit = 0, X::Kind kind = X::Edit)
    {
        X c;
        c.field = field;
        c.name = name;
        c.caption = caption;
        c.captionNo = captionNo;
        c.limit = limit;
        c.kind = kind;
        k.controls << c;
    }
    X& last() { return k.controls.last(); }
    void picker(int field, const QString& name, const QString& caption, int captionNo, int basicType, const QString& nameColumn)
    {
        control(field, name, caption, captionNo, 0, X::Picker);
        last().basicType = basicType;
        at(field).role = F::PickedId;
        at(field).nameColumn = nameColumn;
    }
    void number(int field, const QString& caption, F::Check check, const QString& blank = {})
    {
        at(field).check = check;
        at(field).caption = caption;
        at(field).blankDefault = blank;
    }
};

void common(Builder& b, int kind, const QString& cBase, const QString& insert, const QString& update, const QString& parentParam,
            const QString& idParam)
{
    b.k.spec.kind = kind;
    b.k.spec.cBase = cBase;
    b.k.spec.insertProc = insert;
    b.k.spec.updateProc = update;
    b.k.spec.parentParam = parentParam;
    b.k.spec.idParam = idParam;
    b.k.spec.refreshKind = kind;
}

void captions(Builder& b, const QString& title, const QString& fullName, int fullNameNo, int fullNameLength, const QString& code,
              int codeNo, int codeLength, int mnemonicLength, int memoLength, const QString& copyBox = {})
{
    RecordCaptions& c = b.k.captions;
    c.title = title;
    c.fullName = fullName;
    c.fullNameNo = fullNameNo;
    c.fullNameLength = fullNameLength;
    c.code = code;
    c.codeNo = codeNo;
    c.codeLength = codeLength;
    c.mnemonicLength = mnemonicLength;
    c.memoLength = memoLength;
    c.copyBox = copyBox;
}

// The frame reads a field's value as text.
QString valueText(const RecordForm& form, int field)
{
    return form.fieldValue(field).toString().trimmed();
}

// ---- the product -----------------------------------------------------------------------------

struct ProductFields {
    int unit1 = -1, unit2 = -1, rate = -1, brand = -1, costing = -1, assist = -1, serial = -1;
};
ProductFields& productFields()
{
    static ProductFields f;
    return f;
}

const QStringList kAssistChoices{QStringLiteral("都不管理"), QStringLiteral("只管理批号"), QStringLiteral("管理序列号")};

class ProductFrame : public BaseRecordFrame {
public:
    using BaseRecordFrame::BaseRecordFrame;

protected:
    bool checkBeforeSave() override
    {
        const ProductFields& p = productFields();
        if (!valueText(m_form, p.unit1).isEmpty() && !valueText(m_form, p.unit2).isEmpty()
            && StrToFloat4B(valueText(m_form, p.rate)) <= 0) {
            message(QStringLiteral("请输入单位关系!"));
            m_form.focusField(p.rate);
            return false;
        }
        const int assist = m_form.fieldValue(p.assist).toInt();
        if (mode() == u'M' && assist != m_oldAssist) {
            const int serial = m_form.fieldValue(p.serial).toInt();
            // The tracking and the record are saved together or not at all.
            m_services.dataModule().ServerBeginTrans();
            m_inTransaction = true;
            int code = -1;
            try {
                code = m_services.ServerExecuteProc(QStringLiteral("B_Jc_spxlh;1"),
                                                    {QStringLiteral("@dataid"), QStringLiteral("@Assist"), QStringLiteral("@serial")},
                                                    {dataId(), assist, serial}, nullptr);
            } catch (...) {
                saveEnded(false);
                throw;
            }
            if (code < 0)
                saveEnded(false);
            if (code == -1) {
                const QString choice = assist == 2 && serial == 0 ? QStringLiteral("严格管理序列号") : kAssistChoices.value(assist);
                message(QStringLiteral("已有库存数量，不能将商品管理方式改为“") + choice + u'"');
            }
            if (code < 0)
                return false;
        }
        return true;
    }
    bool checkAfterDefaults() override
    {
        const ProductFields& p = productFields();
        // A brand edit emptied by the user names no brand.
        if (m_form.fieldName(p.brand).trimmed().isEmpty())
            m_form.setFieldValue(p.brand, QString());
        if (StrToFloat4B(valueText(m_form, p.rate)) == 0) {
            message(QStringLiteral("单位关系不能为零!"));
            return false;
        }
        return true;
    }
    void afterLoad(const client::ClientDataSet* row) override
    {
        const ProductFields& p = productFields();
        if (mode() == u'A' && !row) {
            m_form.setFieldValue(p.rate, QStringLiteral("1"));
            client::ClientDataSet method;
            m_services.ServerOpenProc(QStringLiteral("B_HQ_Base;1"), {QStringLiteral("@cBase"), QStringLiteral("@szdataid")},
                                      {QStringLiteral("GP"), kBuiltInCostingMethod}, method);
            if (method.recordCount() > 0) {
                method.first();
                m_form.setFieldValue(p.costing, kBuiltInCostingMethod);
                m_form.setFieldName(p.costing, method.fieldByName(u"wh_mc").asString().trimmed());
            }
        }
        m_oldAssist = m_form.fieldValue(p.assist).toInt();
        // The serial choice applies to serial-tracked goods only.
        m_form.setFieldEnabled(p.serial, m_oldAssist == 2 || (mode() == u'A' && !row));
    }

    void saveEnded(bool saved) override
    {
        if (!m_inTransaction)
            return;
        m_inTransaction = false;
        if (saved) {
            m_services.dataModule().ServerCommitTrans();
            m_oldAssist = m_form.fieldValue(productFields().assist).toInt();
        } else {
            m_services.dataModule().ServerRollbackTrans();
        }
    }

private:
    int m_oldAssist = 0;
    bool m_inTransaction = false;
};

RecordKind product()
{
    Builder b;
    common(b, sbtPType, QStringLiteral("P"), QStringLiteral("B_insert_sp;1"), QStringLiteral("B_update_sp;1"), QStringLiteral("@PId"),
           QStringLiteral("@dataid"));
    captions(b, QStringLiteral("商品信息"), QStringLiteral("全名"), 2542, 66, QStringLiteral("编号"), 2543, 50, 30, 256,
             QStringLiteral("复制到下一商品"));
    b.k.captions.title = QStringLiteral("商  品");
    b.k.pages = {QStringLiteral("基本信息"), QStringLiteral("价格信息"), QStringLiteral("其它信息")};
    b.k.spec.insertFixed = {{QStringLiteral("@dbName"), QStringLiteral("gtion")}};
    b.k.spec.updateFixed = {{QStringLiteral("@dbName"), QStringLiteral("Ptype")}};
    b.k.spec.shortNameBytes = 15;
    b.k.spec.templateErrorContinues = true;
    b.k.spec.clearsMnemonic = false;
    b.k.fullNameEnterPage = 1;
    b.k.saveKey = true;
    ProductFields& p = productFields();
    b.field(u"wh_mc"_qs, u"@wh_mc"_qs, F::Text, F::FullName);
    const int supplier = b.field(u"dcid"_qs, u"@dcid"_qs);
    const int safeDays = b.field(u"AQ_DAY"_qs, u"@AQ_DAY"_qs);
    p.costing = b.field(u"GoodsProp"_qs, u"@GoodsProp"_qs);
    b.at(p.costing).blankDefault = kBuiltInCostingMethod;
    const int shortName = b.field(u"Name"_qs, u"@Name"_qs, F::Text, F::ShortName);
    b.field(u"ACode"_qs, u"@ACode"_qs, F::Text, F::Code);
    const int standard = b.field(u"GG"_qs, u"@GG"_qs);
    const int model = b.field(u"Type"_qs, u"@Type"_qs);
    const int origin = b.field(u"Area"_qs, u"@Area"_qs);
    p.unit1 = b.field(u"unit_mc1"_qs, u"@unit_mc1"_qs);
    p.unit2 = b.field(u"unit_mc2"_qs, u"@unit_mc2"_qs);
    p.rate = b.field(u"unit_Pec1"_qs, u"@Unit_pec1"_qs);
    b.fixed(u"@Unit_pec2"_qs, 0);
    const int price1 = b.field(u"ysPrice1"_qs, u"@ysPrice1"_qs);
    const int price2 = b.field(u"ysPrice2"_qs, u"@ysPrice2"_qs);
    const int price3 = b.field(u"ysPrice3"_qs, u"@ysPrice3"_qs);
    const int retail = b.field(u"ysPrice4"_qs, u"@ysPrice4"_qs);
    b.fixed(u"@LifeMonth"_qs, 0);
    b.fixed(u"@LifeDay"_qs, u"0"_qs, 0);
    b.fixed(u"@cbsf"_qs, 0);
    b.field(u"Notes"_qs, u"@Notes"_qs, F::Text, F::Memo);
    b.field(u"mc_py"_qs, u"@mc_py"_qs, F::Text, F::Mnemonic);
    const int barCode = b.field(u"BarCode"_qs, u"@BarCode"_qs);
    // The fourth and fifth wholesale prices live in ysPrice5 and ysPrice6.
    const int price4 = b.field(u"ysPrice5"_qs, u"@ysPrice5"_qs);
    const int price5 = b.field(u"ysPrice6"_qs, u"@ysPrice6"_qs);
    b.fixed(u"@Price9"_qs, 0);
    b.fixed(u"@use_lbbh"_qs, 0);
    p.assist = b.field(u"hz_pz"_qs, u"@Assist"_qs, F::Integer);
    p.serial = b.field(u"xlh_pz"_qs, u"@Serial"_qs, F::Integer);
    const int lb2 = b.field(u"LB2"_qs, u"@LB2"_qs, F::Integer);
    p.brand = b.field(u"Branddataid"_qs, u"@Q_PP"_qs);
    b.field(u"deled"_qs, u"@deled"_qs, F::Integer, F::Stop);
    const int lowest = b.field(u"ZX_XS_JG"_qs, u"@ZX_XS_JG"_qs);

    b.number(safeDays, u"安全库存天数"_qs, F::NonNegative, u"0"_qs);
    b.number(p.rate, u"单位关系"_qs, F::NonNegative, u"1"_qs);
    const struct {
        int field;
        const char16_t* name;
        const char16_t* caption;
        int number;
    } prices[] = {{price1, u"edtPrice1", u"一级批发价", 2552}, {price2, u"edtPrice2", u"二级批发价", 2553},
                  {price3, u"edtPrice3", u"三级批发价", 2554}, {price4, u"edtPrice4", u"四级批发价", 2555},
                  {price5, u"edtPrice5", u"五级批发价", 2556}, {retail, u"edtPrice", u"参考零售价 ", 1522}};
    for (int f : {standard, model, origin, p.unit1, p.unit2, barCode, shortName})
        b.at(f).clears = true;
    b.at(p.rate).clears = true;

    auto page = [&](int n) { b.last().page = n; };
    b.control(shortName, u"edtName"_qs, u"简    名"_qs, 2505, 30);
    page(1);
    b.picker(p.brand, u"edtBrandType"_qs, u"品    牌"_qs, 0, btPinPai, u"Brwh_mc"_qs);
    page(1);
    b.control(model, u"edtType"_qs, u"型号"_qs, 2544, 20);
    page(1);
    b.control(standard, u"edtStandard"_qs, u"规格"_qs, 2545, 20);
    page(1);
    b.control(origin, u"edtArea"_qs, u"产地"_qs, 2546, 30);
    page(1);
    b.control(p.unit1, u"edtUnit"_qs, u"基本单位"_qs, 2548, 8);
    page(1);
    b.control(barCode, u"edtBarCode"_qs, u"条码"_qs, 2551, 50);
    page(1);
    b.control(p.unit2, u"edtUnit2"_qs, u"辅助单位"_qs, 2549, 8);
    page(1);
    b.control(p.rate, u"edtUnitRate"_qs, u"单位关系"_qs, 2550, 10);
    page(1);
    b.last().dataType = TDataType::dtDouble;
    b.last().enterPage = 2;
    b.picker(p.costing, u"edtGoodsProp"_qs, u"存货核算方法"_qs, 2569, btGPType, u"GPwh_mc"_qs);
    page(1);
    for (const auto& pr : prices) {
        b.number(pr.field, QString::fromUtf16(pr.caption).trimmed(), F::NonNegative, u"0"_qs);
        b.at(pr.field).clears = true;
        b.control(pr.field, QString::fromUtf16(pr.name), QString::fromUtf16(pr.caption), pr.number, 9);
        page(2);
        b.last().dataType = TDataType::dtPrice;
        if (pr.field == retail)
            b.last().enterPage = 3;
    }
    b.number(lowest, u"最低售价"_qs, F::NonNegative);
    b.control(lowest, u"edtMinSalePrice"_qs, u"最低售价"_qs, 0, 9);
    page(2);
    b.last().dataType = TDataType::dtPrice;
    b.picker(supplier, u"edtBtype"_qs, u"缺省供应商"_qs, 0, btStype, u"Bwh_mc"_qs);
    page(3);
    b.control(safeDays, u"edtSafeday"_qs, u"安全库存天数"_qs, 0, 9);
    page(3);
    b.last().dataType = TDataType::dtInteger;
    b.control(p.serial, u"edtSerial"_qs, u"序列号管理"_qs, 2560, 0, X::List);
    page(3);
    b.last().items = {u"严格管理"_qs, u"不严格管理"_qs};
    b.last().hidden = true;
    b.control(p.assist, u"edtAssist"_qs, u"商品管理"_qs, 2559, 0, X::List);
    page(3);
    b.last().items = kAssistChoices;
    b.last().hidden = true;
    b.control(lb2, u"edtLB2"_qs, QString(), 0, 0);
    page(3);
    b.last().hidden = true;

    b.k.spec.codeMessages = {
        {-10, u"该商品已被使用,不能修改存货核算方法!"_qs},
        {-9, u"此记录的编号和全名与其它记录相同，与你的配置不符.\r请更改记录或在基本信息设置模块更改配置."_qs},
        {-8, u"此记录已经使用，不能再分类！"_qs},
    };
    b.k.spec.codeFields = {{-13, p.costing}, {-12, supplier}, {-11, p.brand}};
    b.k.frame = [](forms::FrameworkServices& s, RecordForm& f, const RecordKindSpec& spec, QChar mode, QString id, QString t) {
        return std::make_unique<ProductFrame>(s, f, spec, mode, std::move(id), std::move(t));
    };
    return b.k;
}

// ---- customers and suppliers -------------------------------------------------------------------

class PartnerFrame : public BaseRecordFrame {
public:
    using BaseRecordFrame::BaseRecordFrame;

protected:
    void afterLoad(const client::ClientDataSet*) override
    {
        // A new partner's opening balance is entered with the openings.
        m_form.setFieldEnabled(spec().fieldOf(F::OpeningBalance), mode() != u'A');
    }
};

RecordKind partner(bool customer)
{
    Builder b;
    common(b, customer ? sbtCBType : sbtSBType, customer ? u"C"_qs : u"B"_qs, u"B_insert_DW;1"_qs, u"B_update_DW;1"_qs, u"@PId"_qs,
           u"@dataid"_qs);
    captions(b, customer ? u"客户"_qs : u"供应商"_qs, u"单位全名"_qs, 2520, 66, u"单位编号"_qs, 2521, 26, 30, customer ? 32767 : 256,
             customer ? u"复制到下一客户      "_qs : u"复制到下一供应商"_qs);
    b.k.captions.title = QString(); // the text library's (below)
    b.k.spec.readsRootInModify = !customer;
    b.k.spec.shortNameBytes = 14;
    b.k.spec.clearAfterSave = RecordKindSpec::ClearAfterSave::Never;
    b.k.spec.clearsMnemonic = true;
    b.k.mnemonicOnOwnExit = !customer;
    b.fixed(u"@dbName"_qs, u"ction"_qs);
    b.field(u"wh_mc"_qs, u"@wh_mc"_qs, F::Text, F::FullName);
    const int shortName = b.field(u"Name"_qs, u"@Name"_qs, F::Text, F::ShortName);
    b.field(u"ACode"_qs, u"@ACode"_qs, F::Text, F::Code);
    const int tel = b.field(u"Area"_qs, u"@Area"_qs);
    const int address = b.field(u"DH_DZ"_qs, u"@DH_DZ"_qs);
    const int post = b.field(u"YZBM"_qs, u"@YZBM"_qs);
    const int person = b.field(u"Person"_qs, u"@Person"_qs);
    const int tax = b.field(u"NSH"_qs, u"@NSH"_qs);
    const int bank = b.field(u"YH_ZH"_qs, u"@Account"_qs);
    const int opening = b.field(customer ? u"SKTotal00"_qs : u"FkTotal00"_qs, u"@SKTotal00"_qs, F::Float, F::OpeningBalance);
    b.number(opening, customer ? u"期初应收"_qs : u"期初应付"_qs, F::Number);
    b.fixed(u"@FKTotal00"_qs, 0);
    b.field(u"Notes"_qs, u"@BZ"_qs, F::Text, F::Memo);
    b.field(u"mc_py"_qs, u"@mc_py"_qs, F::Text, F::Mnemonic);
    b.fixed(u"@if_KH"_qs, customer ? 1 : 0);
    const int region = b.field(u"areacid"_qs, u"@Areacid"_qs);
    const int fax = b.field(u"CZ"_qs, u"@CZ"_qs);
    const int preset = b.field(u"ysPrice"_qs, u"@ysprice"_qs, F::Integer);
    b.at(preset).fromTemplate = customer;
    int limit = -1, term = -1;
    if (customer) {
        limit = b.field(u"SK_LMT"_qs, u"@UpperLimit"_qs);
        b.fixed(u"@FK_LMT"_qs, 0);
        term = b.field(u"RDate"_qs, u"@Rdate"_qs);
        b.number(term, u"缺省收款期限"_qs, F::NonNegative, u"0"_qs);
    } else {
        b.fixed(u"@upperlimit"_qs, 0);
        limit = b.field(u"FK_LMT"_qs, u"@FK_LMT"_qs);
        b.fixed(u"@Rdate"_qs, 0);
    }
    b.number(limit, u"信用额度"_qs, F::NonNegative, u"0"_qs);
    b.field(u"deled"_qs, u"@deled"_qs, F::Integer, F::Stop);

    b.control(shortName, u"edtName"_qs, u"单位简名"_qs, 2505, 30);
    b.control(address, u"edtAddress"_qs, u"单位地址"_qs, 2518, 66);
    b.control(tax, u"edtTaxNo"_qs, u"税    号"_qs, 2522, 50);
    b.control(bank, u"edtBank"_qs, u"开户银行"_qs, 2523, 50);
    b.control(fax, u"edtFax"_qs, u"传 真 号"_qs, 2524, 50);
    b.control(post, u"edtPostCode"_qs, u"邮    编"_qs, 2525, 50);
    b.control(tel, u"edtTel"_qs, u"单位电话"_qs, 2516, 49);
    b.control(person, u"edtPerson"_qs, u"联 系 人"_qs, 2526, 50);
    b.picker(region, u"edtAreaType"_qs, u"地    区"_qs, 2527, btArea, u"Rwh_mc"_qs);
    b.control(opening, u"edtArTTL"_qs, customer ? u"期初应收"_qs : u"期初应付"_qs, customer ? 2528 : 1218, 0);
    b.last().dataType = TDataType::dtTotal;
    b.control(preset, u"edtPrice"_qs, customer ? u"预设售价"_qs : u"预设进价"_qs, 0, 0, X::List);
    b.last().items = customer
        ? QStringList{u"使用最新售价"_qs,   u"使用本客户上次售价"_qs, u"使用一级批发价"_qs, u"使用二级批发价"_qs, u"使用三级批发价"_qs,
                      u"使用四级批发价"_qs, u"使用五级批发价"_qs,     u"使用参考零售价"_qs, u"不使用预设售价"_qs}
        : QStringList{u"使用最新进价"_qs, u"使用本供应商上次进价"_qs, u"不使用预设进价"_qs};
    b.control(limit, u"edtLimit"_qs, u"信用额度"_qs, 2519, 20);
    b.last().hidden = !customer;
    if (customer) {
        b.last().dataType = TDataType::dtTotal;
        b.control(term, u"edtRdate"_qs, u"缺省收款期限(天)"_qs, 0, 10);
        b.last().dataType = TDataType::dtInteger;
    }
    const QString used = customer ? u"该记录已在其它地方使用，不能再分类！"_qs : u"此记录已被使用，不能再分类！"_qs;
    b.k.spec.codeMessages =
        {{-11, u"该地区已被删除,请重新选择！"_qs}, {-10, QString()}, {-7, QString()}, {-6, QString()}, {-8, used}, {-2, used}};
    b.k.spec.codeFields = {{-11, region}};
    b.k.frame = [](forms::FrameworkServices& s, RecordForm& f, const RecordKindSpec& spec, QChar mode, QString id, QString t) {
        return std::make_unique<PartnerFrame>(s, f, spec, mode, std::move(id), std::move(t));
    };
    return b.k;
}

// ---- the employee --------------------------------------------------------------------------------

RecordKind employee()
{
    Builder b;
    common(b, sbtEType, u"E"_qs, u"B_Insert_zy;1"_qs, u"B_update_zy;1"_qs, u"@PId"_qs, u"@dataid"_qs);
    captions(b, u"职员"_qs, u"职员全名"_qs, 2513, 66, u"职员编号"_qs, 2514, 26, 30, 256, u"复制到下一职员       "_qs);
    b.k.captions.stopBox = u"离职"_qs;
    b.k.spec.missingNameMessage = u"全名不能为空！"_qs;
    b.k.spec.clearsMnemonic = true;
    b.fixed(u"@dbName"_qs, u"etion"_qs);
    b.field(u"wh_mc"_qs, u"@wh_mc"_qs, F::Text, F::FullName);
    b.field(u"ACode"_qs, u"@ACode"_qs, F::Text, F::Code);
    const int dept = b.field(u"Department"_qs, u"@Department"_qs);
    const int tel = b.field(u"DH"_qs, u"@DH"_qs);
    const int address = b.field(u"DZ"_qs, u"@DZ"_qs);
    b.field(u"Notes"_qs, u"@Notes"_qs, F::Text, F::Memo);
    b.field(u"mc_py"_qs, u"@mc_py"_qs, F::Text, F::Mnemonic);
    const int birth = b.field(u"YG_SR"_qs, u"@YG_SR"_qs, F::Date);
    const int limit = b.field(u"XY_MAX_LMT"_qs, u"@UpperLimit"_qs);
    b.number(limit, u"信用额度"_qs, F::NonNegative, u"0"_qs);
    const int clerk = b.field(u"clk"_qs, u"@clk"_qs, F::Integer);
    b.field(u"deled"_qs, u"@deled"_qs, F::Integer, F::Stop);
    const int onDuty = b.field(u"ZR_RQ"_qs, u"@ZR_RQ"_qs, F::DateTime);
    const int account = b.field(u"Account"_qs, u"@Account"_qs);
    const int sex = b.field(u"XB"_qs, u"@XB"_qs);
    for (int f : {tel, address, limit})
        b.at(f).clears = true;

    b.picker(dept, u"edtDept"_qs, u"所在部门"_qs, 2515, btDtype, u"Edept"_qs);
    b.control(address, u"edtAddress"_qs, u"住   址"_qs, 0, 66);
    b.control(tel, u"edtTel"_qs, u"联系电话"_qs, 2516, 20);
    b.control(birth, u"edtBirth"_qs, u"出生日期"_qs, 2517, 0, X::Date);
    b.control(onDuty, u"edtOnDutyDate"_qs, u"入职日期"_qs, 0, 0, X::Date);
    b.control(account, u"edtAccount"_qs, u"银行帐号"_qs, 0, 66);
    b.control(sex, u"edtSex"_qs, u"性    别"_qs, 0, 0, X::List);
    b.last().items = {u"男"_qs, u"女"_qs};
    b.control(limit, u"edtLimit"_qs, u"信用额度"_qs, 2519, 20);
    b.last().hidden = true;
    b.control(clerk, u"chkclerk"_qs, u"业务员"_qs, 0, 0, X::Check);
    b.last().hidden = true;
    b.k.spec.codeMessages = {{-8, u"此记录已被使用，不能再分类！"_qs},
                             {-12, u"该职员已被设置为操作员,不能做离职操作"_qs},
                             {-11, u"该部门已被删除,请重新选择！"_qs},
                             {-10, QString()},
                             {-7, QString()},
                             {-6, QString()}};
    b.k.spec.codeFields = {{-11, dept}};
    return b.k;
}

// ---- the small kinds -------------------------------------------------------------------------------

RecordKind warehouse()
{
    Builder b;
    common(b, sbtKType, u"K"_qs, u"B_Insert_ck;1"_qs, u"B_update_ck;1"_qs, u"@Pid"_qs, u"@dataid"_qs);
    captions(b, u"仓库"_qs, u"仓库全名"_qs, 2507, 66, u"仓库编号"_qs, 2508, 26, 30, 256, u"复制到下一仓库     "_qs);
    b.k.spec.shortNameBytes = 14;
    b.k.spec.okInView = RecordKindSpec::OkInView::Disabled;
    b.k.spec.copyInModify = true;
    b.k.spec.clearsMnemonic = true;
    b.fixed(u"@dbname"_qs, u"stion"_qs);
    b.field(u"wh_mc"_qs, u"@wh_mc"_qs, F::Text, F::FullName);
    const int shortName = b.field(u"Name"_qs, u"@Name"_qs, F::Text, F::ShortName);
    b.at(shortName).clears = true;
    b.field(u"ACode"_qs, u"@ACode"_qs, F::Text, F::Code);
    b.field(u"Notes"_qs, u"@Notes"_qs, F::Text, F::Memo);
    b.field(u"mc_py"_qs, u"@mc_py"_qs, F::Text, F::Mnemonic);
    b.field(u"deled"_qs, u"@deled"_qs, F::Integer, F::Stop);
    b.control(shortName, u"edtName"_qs, u"仓库简名"_qs, 2505, 30);
    return b.k;
}

RecordKind region()
{
    Builder b;
    common(b, sbtArea, u"R"_qs, u"B_insert_dqlx;1"_qs, u"B_update_dqlx;1"_qs, u"@dataid"_qs, u"@dataid"_qs);
    captions(b, u"地区"_qs, u"地区全名"_qs, 2510, 50, u"地区编号"_qs, 2511, 26, 26, 256, u"复制到下一地区"_qs);
    b.k.spec.okInView = RecordKindSpec::OkInView::Disabled;
    b.k.spec.clearAfterSave = RecordKindSpec::ClearAfterSave::Never;
    b.k.spec.keepsLastCode = false;
    b.k.spec.clearsMnemonic = true;
    b.k.spec.proposesNextCode = false;
    b.nameCodeMemoMnemonic(u"Notes"_qs, u"@Notes"_qs);
    b.field(u"deled"_qs, u"@deled"_qs, F::Integer, F::Stop);
    return b.k;
}

RecordKind project()
{
    Builder b;
    common(b, sbtMType, u"M"_qs, u"B_Insert_m;1"_qs, u"B_update_m;1"_qs, u"@Pid"_qs, u"@dataId"_qs);
    captions(b, u"项   目"_qs, u"项目全名"_qs, 2573, 66, u"项目编号"_qs, 2574, 26, 30, 256);
    b.k.spec.addRead = RecordKindSpec::AddRead::Nothing;
    b.k.spec.readsRootInModify = false;
    b.k.spec.unreadableMessage = u"该记录有误，请检查！"_qs;
    b.k.spec.clearAfterSave = RecordKindSpec::ClearAfterSave::Always;
    b.k.spec.reload = RecordKindSpec::Reload::Always;
    b.k.spec.proposesNextCode = false;
    b.k.spec.keepsLastCode = false;
    b.nameCodeMemoMnemonic(u"Remark"_qs, u"@BZ"_qs);
    const int responsible = b.field(u"FZR"_qs, u"@FzR"_qs);
    const int indicator = b.field(u"ZBLX"_qs, u"@ZBLX"_qs, F::Integer);
    b.picker(responsible, u"edtFzRen"_qs, u"负责人"_qs, 2576, btEtype, u"FZRName"_qs);
    b.last().hidden = true;
    b.control(indicator, u"edtZbLeiXing"_qs, u"指标类型"_qs, 2577, 0, X::List);
    b.last().itemTexts = {3336, 3337};
    b.last().hidden = true;
    return b.k;
}

RecordKind settlement()
{
    Builder b;
    common(b, sbtJType, u"J"_qs, u"B_Insert_j;1"_qs, u"B_update_j;1"_qs, u"@Pid"_qs, u"@dataid"_qs);
    captions(b, u"结算方式设置"_qs, u"结算方式全名"_qs, 3350, 26, u"结算方式编号"_qs, 1240, 50, 26, 66);
    b.k.spec.addRead = RecordKindSpec::AddRead::Parent;
    b.k.spec.unreadableMessage = u"该记录有误，请检查！"_qs;
    b.k.spec.clearAfterSave = RecordKindSpec::ClearAfterSave::Always;
    b.k.spec.reload = RecordKindSpec::Reload::Always;
    b.k.spec.proposesNextCode = false;
    b.k.spec.keepsLastCode = false;
    b.k.spec.focus = RecordKindSpec::Focus::None;
    b.nameCodeMemoMnemonic(u"REMARK"_qs, u"@BZ"_qs);
    return b.k;
}

RecordKind brand()
{
    Builder b;
    common(b, sbtBrand, u"Q"_qs, u"suc_insert_pp;1"_qs, u"suc_update_pp;1"_qs, u"@PId"_qs, u"@dataid"_qs);
    captions(b, u"品  牌"_qs, u"品牌全名"_qs, 0, 50, u"品牌编号"_qs, 0, 26, 26, 256, u"复制到下一品牌     "_qs);
    b.k.spec.parentAsTemplate = true;
    b.k.spec.clearAfterSave = RecordKindSpec::ClearAfterSave::Never;
    b.fixed(u"@dbname"_qs, u"Q_PP"_qs);
    b.nameCodeMemoMnemonic(u"Notes"_qs, u"@Notes"_qs);
    b.field(u"deled"_qs, u"@deled"_qs, F::Integer, F::Stop);
    return b.k;
}

RecordKind tradeAccount()
{
    Builder b;
    common(b, sbtAType, u"A"_qs, u"suc_insert_km;1"_qs, u"suc_update_km;1"_qs, u"@Pid"_qs, u"@dataid"_qs);
    captions(b, u"会计科目"_qs, u"科目全名"_qs, 2532, 50, u"科目编号"_qs, 2533, 26, 26, 256);
    b.k.spec.addRead = RecordKindSpec::AddRead::Parent;
    b.k.spec.unreadableMessage = u"该记录有误，请检查！"_qs;
    b.k.spec.clearAfterSave = RecordKindSpec::ClearAfterSave::Never;
    b.k.spec.reload = RecordKindSpec::Reload::Always;
    b.k.spec.proposesNextCode = false;
    b.k.spec.refreshKind = -1;
    b.k.spec.focus = RecordKindSpec::Focus::FullName;
    b.k.spec.escAsksInView = true;
    b.fixed(u"@dbname"_qs, u"atype"_qs);
    b.field(u"wh_mc"_qs, u"@wh_mc"_qs, F::Text, F::FullName);
    const int shortName = b.field(u"Name"_qs, u"@Name"_qs);
    b.field(u"ACode"_qs, u"@ACode"_qs, F::Text, F::Code);
    b.field(u"Notes"_qs, u"@BZ"_qs, F::Text, F::Memo);
    b.field(u"mc_py"_qs, u"@mc_py"_qs, F::Text, F::Mnemonic);
    b.control(shortName, u"edtName"_qs, u"科目简名"_qs, 2505, 30);
    return b.k;
}

class CostingMethodFrame : public BaseRecordFrame {
public:
    using BaseRecordFrame::BaseRecordFrame;

protected:
    void afterLoad(const client::ClientDataSet*) override
    {
        // The built-in method keeps its accounts.
        const bool builtIn = mode() == u'M' && dataId() == kBuiltInCostingMethod;
        for (const char16_t* column : {u"Pacid", u"Iacid", u"Oacid", u"Wacid"})
            m_form.setFieldEnabled(fieldOfColumn(column), !builtIn);
        // The cost difference belongs to the planned-cost method only.
        m_form.setFieldEnabled(fieldOfColumn(u"Cacid"),
                               !builtIn && m_services.ReadSysValue(QStringLiteral("usesamecostmode")).trimmed() == u"4");
    }

private:
    int fieldOfColumn(const char16_t* column) const
    {
        for (int i = 0; i < spec().fields.size(); ++i)
            if (spec().fields[i].column == QStringView(column))
                return i;
        return -1;
    }
};

RecordKind costingMethod()
{
    Builder b;
    common(b, sbtGPType, u"GP"_qs, u"B_Insert_xx;1"_qs, u"B_update_xx;1"_qs, u"@dataid"_qs, u"@dataid"_qs);
    captions(b, u" 存货核算方法"_qs, u"名称"_qs, 2563, 50, u"编号"_qs, 2564, 26, 30, 66);
    b.k.spec.addRead = RecordKindSpec::AddRead::Parent;
    b.k.spec.missingNameMessage = u"属性名不能为空!"_qs;
    b.k.spec.clearAfterSave = RecordKindSpec::ClearAfterSave::Always;
    b.k.spec.clearedRoles = {F::FullName, F::Code, F::Mnemonic};
    b.k.spec.reload = RecordKindSpec::Reload::Always;
    b.k.spec.proposesNextCode = false;
    b.k.spec.focus = RecordKindSpec::Focus::None;
    b.k.spec.escAsksInView = true;
    b.nameCodeMemoMnemonic(u"Notes"_qs, u"@Notes"_qs);
    const struct {
        const char16_t *column, *param, *nameColumn, *name, *caption;
        int number;
        const char16_t* required;
    } accounts[] = {
        {u"Pacid", u"@Pacid", u"PAwh_mc", u"edtPAtypeid", u"属性对应科目", 2565, u"请录入属性对应科目!"},
        {u"Iacid", u"@Iacid", u"IAwh_mc", u"edtIAtypeid", u"收入对应科目", 2566, u"请录入收入对应科目!"},
        {u"Oacid", u"@Oacid", u"OAwh_mc", u"edtOAtypeid", u"支出对应科目", 2567, u"请录入支出对应科目!"},
        {u"Cacid", u"@Cacid", u"CAwh_mc", u"edtCAtypeid", u"成本差异科目", 2568, u""},
        {u"Wacid", u"@Wacid", u"WAwh_mc", u"edtWAtypeid", u"委外加工科目", 0, u""},
    };
    for (const auto& a : accounts) {
        const int f = b.field(QString::fromUtf16(a.column), QString::fromUtf16(a.param));
        b.at(f).requiredMessage = QString::fromUtf16(a.required);
        b.picker(f, QString::fromUtf16(a.name), QString::fromUtf16(a.caption), a.number, btAtype, QString::fromUtf16(a.nameColumn));
        b.last().hidden = a.number == 2568 || a.number == 0;
    }
    b.fixed(u"@deled"_qs, 0);
    b.k.spec.codeMessages = {{-10, u"该存货核算方法已有业务单据,不能修改!"_qs},
                             {-9, u"全名与其它记录相同,不能增加!"_qs},
                             {-8, u"此记录已经过账，不能再分类！"_qs}};
    const char16_t* tipControls[] = {u"edtFullName", u"edtUserCode", u"edtNamepy",   u"edtPAtypeid",
                                     u"edtIAtypeid", u"edtOAtypeid", u"edtCAtypeid", u"edtWAtypeid"};
    for (int i = 0; i < int(std::size(tipControls)); ++i)
        b.k.fieldTips.append({QString::fromUtf16(tipControls[i]), costingMethodTip(i + 1)});
    b.k.fieldTips.append({u"edtMemo"_qs, QString()});
    b.k.frame = [](forms::FrameworkServices& s, RecordForm& f, const RecordKindSpec& spec, QChar mode, QString id, QString t) {
        return std::make_unique<CostingMethodFrame>(s, f, spec, mode, std::move(id), std::move(t));
    };
    return b.k;
}

} // namespace

QString costingMethodTip(int index)
{
    static const char16_t* const kTips[] = {
        u"存货核算方法用于用户自定义在业务单据过账生成会计凭证时，对应的借方科目和贷方科目，增强了业务与财务关联的灵活性。在新增商品信息时要求为商品选择属于哪种核算方法。",
        u"存货核算方法的编号。",
        u"系统根据类别名称的首字母自动生成。",
        u"单据过账生成会计凭证时货品金额对应的科目，通常是资产类科目。如材料对应会计科目\"原材料\"。",
        u"销售单、销售退货单过账生成会计凭证时，收入金额对应的科目，通常是收入类科目。如收入对应\"主营业务收入\"。",
        u"销售单、销售退货单过账生成会计凭证时，成本金额对应的科目，通常是支出类科目。如支出对应\"主营业务成本\"。",
        u"计划成本法下核算实际价与计划价之间差异的科目，通常是资产类科目中的\"材料成本差异\"。加权平均法下此项不可选。",
        u"委外加工领料单、委外加工退料单、委外加工验收单、委外加工费用单过账生成会计凭证时，委外加工金额对应的科目。通常是资产类科目中的\"委托加工物资\"。",
    };
    return index >= 1 && index <= int(std::size(kTips)) ? QString::fromUtf16(kTips[index - 1]) : QString();
}

namespace {

// The title text-library numbers of the kinds titled from the library.
int titleText(int kind)
{
    switch (kind) {
    case sbtSBType:
        return 3365;
    case sbtCBType:
        return 2570;
    case sbtEType:
        return 2512;
    case sbtKType:
        return 2506;
    case sbtArea:
        return 2509;
    case sbtAType:
        return 2531;
    case sbtPType:
        return 2571;
    default:
        return 0;
    }
}

} // namespace

const RecordKind* recordKind(int kind)
{
    static const QHash<int, RecordKind> kinds = [] {
        QHash<int, RecordKind> k;
        for (const RecordKind& r : {product(), partner(true), partner(false), employee(), warehouse(), region(), project(), settlement(),
                                    brand(), tradeAccount(), costingMethod()})
            k.insert(r.spec.kind, r);
        return k;
    }();
    const auto it = kinds.constFind(kind);
    return it == kinds.constEnd() ? nullptr : &*it;
}

// ---- the window --------------------------------------------------------------------------------

TKindRecordDialog::TKindRecordDialog(client::TdmClient& dm, const RecordKind& kind, QChar mode, const QString& dataId,
                                     const QString& templateId, QWidget* parent)
    : TBaseRecordDialog(dm, kind.spec, kind.captions, mode, dataId, templateId, parent)
    , m_kind(kind)
{
    auto* entry = qobject_cast<QVBoxLayout*>(pnlEntry->layout());
    auto* main = entry ? qobject_cast<QFormLayout*>(entry->itemAt(0)->layout()) : nullptr;
    QList<QFormLayout*> pageForms;
    if (!kind.pages.isEmpty()) {
        m_pages = new QTabWidget(pnlEntry);
        m_pages->setObjectName(QStringLiteral("PageControl1"));
        for (int i = 0; i < kind.pages.size(); ++i) {
            auto* page = new QWidget(m_pages);
            page->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
            auto* form = new QFormLayout(page);
            form->setContentsMargins(76, 8, 12, 8);
            pageForms << form;
            m_pages->addTab(page, kind.pages[i]);
        }
        // The memo belongs to the last page.
        if (main)
            main->removeWidget(edtMemo);
        edtMemo->setParent(m_pages->widget(m_pages->count() - 1));
        pageForms.last()->addRow(edtMemo);
        entry->addWidget(m_pages, 1);
    }
    for (const ExtraControl& c : kind.controls) {
        QFormLayout* form = c.page > 0 && c.page <= pageForms.size() ? pageForms[c.page - 1] : main;
        QWidget* owner = form && form->parentWidget() ? form->parentWidget() : pnlEntry;
        QWidget* w = nullptr;
        switch (c.kind) {
        case X::Edit:
        case X::Picker: {
            auto* e = new TLabelBtnEdit(owner);
            e->SetCaption(c.caption);
            e->Binding().ShowCustomCaption = true;
            e->Binding().CustomCaptionNo = c.captionNo;
            if (c.kind == X::Picker) {
                e->Binding().BasicType = TBasicType(c.basicType);
                e->SetBtnVisible(true);
                e->RunSelectBasic = true;
                e->SelectOptions = TBaseSelectOption::bopInsert;
            } else {
                e->SetBtnVisible(false);
                e->RunSelectBasic = false;
                e->SetDataType(c.dataType);
                if (c.limit > 0)
                    e->SetMaxLength(c.limit);
            }
            e->setMinimumHeight(22);
            if (c.enterPage > 0)
                e->Edit()->installEventFilter(this);
            w = e;
            break;
        }
        case X::List: {
            auto* combo = new TLabelComboBox(owner);
            combo->SetCaption(c.caption);
            QStringList items = c.items;
            if (!c.itemTexts.isEmpty()) {
                items.clear();
                for (int n : c.itemTexts)
                    items << services().GetLibString(n);
            }
            combo->addItems(items);
            w = combo;
            break;
        }
        case X::Check: {
            auto* box = new TGCheckBox(owner);
            box->setText(c.caption);
            box->setChecked(true);
            w = box;
            break;
        }
        case X::Date: {
            auto* date = new TLabelDate(owner);
            date->SetCaption(c.caption);
            // The pickers start at the layout's day and are never cleared.
            date->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(12, 0)));
            w = date;
            break;
        }
        }
        w->setObjectName(c.name);
        if (form)
            form->addRow(w);
        if (c.hidden)
            w->hide();
        bindField(c.field, w);
        m_extra.insert(c.field, w);
    }
    // A caption stands left of its field, outside the row: one wider than
    // the form's left margin was cut at the dialog's edge ("缺省收款期限(天)"
    // read "省收款期限(天)"). Each form's margin takes its widest caption.
    QList<QFormLayout*> forms = pageForms;
    if (main)
        forms.prepend(main);
    for (QFormLayout* form : std::as_const(forms)) {
        int widest = 0;
        for (int i = 0; i < form->count(); ++i)
            if (auto* e = dynamic_cast<LabelledEditor*>(form->itemAt(i)->widget()); e && e->EditLabel())
                widest = std::max(widest, e->EditLabel()->sizeHint().width() + e->LabelSpacing());
        QMargins margins = form->contentsMargins();
        if (margins.left() < widest + 2) {
            margins.setLeft(widest + 2);
            form->setContentsMargins(margins);
        }
    }
    if (!kind.fieldTips.isEmpty() && entry) {
        // "提示：" and the tip of the focused field, on the button face.
        auto* heading = new QPlainTextEdit(QStringLiteral("提示："), pnlEntry);
        heading->setObjectName(QStringLiteral("memTipHead"));
        m_tipBar = new QPlainTextEdit(pnlEntry);
        m_tipBar->setObjectName(QStringLiteral("TipicBar"));
        for (QPlainTextEdit* memo : {heading, m_tipBar}) {
            memo->setReadOnly(true);
            memo->setFocusPolicy(Qt::NoFocus);
            QPalette p = memo->palette();
            p.setColor(QPalette::Base, p.color(QPalette::Button));
            memo->setPalette(p);
        }
        heading->setMaximumHeight(24);
        m_tipBar->setMaximumHeight(72);
        entry->addWidget(heading);
        entry->addWidget(m_tipBar);
        for (const auto& [name, tip] : kind.fieldTips) {
            QWidget* c = findChild<QWidget*>(name);
            if (!c)
                continue;
            auto* edit = dynamic_cast<TCustomLabelBtnEdit*>(c);
            QObject* target = edit ? static_cast<QObject*>(edit->Edit()) : c;
            target->installEventFilter(this);
            m_tips.insert(target, tip);
        }
    }
    if (kind.fullNameEnterPage > 0)
        edtFullName->Edit()->installEventFilter(this);
    if (kind.mnemonicOnOwnExit) {
        edtFullName->OnExit = nullptr;
        edtNamepy->OnExit = [this](QObject*) { frame().fullNameLeft(); };
    }
    int title = titleText(kind.spec.kind);
    if (title > 0 && !services().GetLibString(title).isEmpty())
        SetTitle(services().GetLibString(title));
    else if (kind.captions.title.isEmpty())
        SetTitle(kind.spec.kind == sbtCBType ? QStringLiteral("客户") : QStringLiteral("供应商"));
    if (m_pages)
        resize(520, 420);
}

QWidget* TKindRecordDialog::control(int field) const
{
    return m_extra.value(field);
}

QWidget* TKindRecordDialog::control(const QString& name) const
{
    return findChild<QWidget*>(name);
}

std::unique_ptr<BaseRecordFrame> TKindRecordDialog::makeFrame(QChar mode, const QString& dataId, const QString& templateId)
{
    if (m_kind.frame)
        return m_kind.frame(services(), *this, m_kind.spec, mode, dataId, templateId);
    return TBaseRecordDialog::makeFrame(mode, dataId, templateId);
}

bool TKindRecordDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && m_tipBar) {
        if (const auto it = m_tips.constFind(watched); it != m_tips.constEnd())
            m_tipBar->setPlainText(*it);
    }
    if (event->type() == QEvent::KeyPress && m_pages) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            int page = watched == edtFullName->Edit() ? m_kind.fullNameEnterPage : 0;
            for (const ExtraControl& c : m_kind.controls)
                if (auto* e = dynamic_cast<TCustomLabelBtnEdit*>(m_extra.value(c.field)); e && e->Edit() == watched)
                    page = c.enterPage;
            if (page > 0 && page <= m_pages->count()) {
                m_pages->setCurrentIndex(page - 1);
                // The page's first field takes the focus.
                for (auto* e : m_pages->widget(page - 1)->findChildren<TCustomLabelBtnEdit*>())
                    if (e->isVisible() || !e->isHidden()) {
                        e->Edit()->setFocus();
                        break;
                    }
                return true;
            }
        }
    }
    return TBaseRecordDialog::eventFilter(watched, event);
}

void TKindRecordDialog::keyPressEvent(QKeyEvent* e)
{
    if (m_kind.saveKey && e->key() == Qt::Key_S && e->modifiers().testFlag(Qt::ControlModifier)) {
        frame().saveKeepingOpen();
        return;
    }
    TBaseRecordDialog::keyPressEvent(e);
}

bool ShowRecordDialog(client::TdmClient& dm, int kind, QChar mode, const QString& dataId, const QString& templateId, QWidget* parent)
{
    const RecordKind* k = recordKind(kind);
    if (!k)
        return false;
    TKindRecordDialog dialog(dm, *k, mode, dataId, templateId, parent);
    return dialog.run();
}

} // namespace ledra::basedata
