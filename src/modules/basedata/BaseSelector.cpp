/*
 * Drives a picker for base records arranged as a tree: it lists one level or the hits of a search,
 * lets the user go down and up, and hands back the chosen records. open() settles the options and
 * columns, then loads or searches; both ways end in fillGrid(), and later reads go through the
 * grid by caption. pickCurrent(), pickAll() and activate() set m_result and finish through the
 * host. The last parent and selection of each kind are kept in PickerMemory, which all pickers
 * share, so a later picker can start from them.
 */
#include "modules/basedata/BaseSelector.h"

#include "common/data/DataPacket.h"
#include "common/routines/NumberParsers.h"
#include "common/routines/TreeCodes.h"
#include "controls/grid/model/GeneralGridModel.h"
#include "forms/base/core/ConditionProcedures.h"
#include "forms/base/core/FrameworkServices.h"
#include "session/messages/Messages.h"

namespace ledra::basedata {

using namespace ledra::iface;
using forms::kNotRun;

namespace {

constexpr int kCostRight = 1519;
// The parent of the top level. An id is its parent's id plus kLevelWidth characters, so a
// top-level id has 10 characters and its child 15.
const QString kRoot = QStringLiteral("00000");
constexpr int kLevelWidth = 5;

// The system options the picker reads.
constexpr int kGoodsQuantityOption = 9;
constexpr int kRememberLevelOption = 22;
constexpr int kPartnerTotalsOption = 26;

// A range test on the enum: it holds only while the partner kinds stay together between sbtBType
// and sbtFBType.
bool isPartner(int kind)
{
    return kind >= sbtBType && kind <= sbtFBType;
}

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

} // namespace

// One object for the whole process, created at the first call, so what one picker remembers is
// seen by the next.
PickerMemory& PickerMemory::instance()
{
    static PickerMemory memory;
    return memory;
}

// An empty text means nothing is remembered: open() then starts at the root and restorePosition()
// leaves the current row alone.
void PickerMemory::clear()
{
    lastParentIds.fill(QString());
    lastSelectedIds.fill(QString());
}

// Swaps a digit for the sign at the same position in the second string, so '2' becomes '@'; a type
// other than '0' to '6' passes unchanged.
QChar recodeSearchType(QChar type)
{
    static const char16_t from[] = u"0123456";
    static const char16_t to[] = u"~!@#$^%";
    for (int i = 0; i < 7; ++i)
        if (type == QChar(from[i]))
            return QChar(to[i]);
    return type;
}

// Builds the grid's lists for a kind. An entry of fields pairs a grid caption with a column of the
// rows, as in 数量;qty, and calc pairs a caption with a formula. cell() and recordOf() look values
// up by these captions, so renaming one here without changing them loses the value.
PickerColumns pickerColumns(int kind, TBaseSelectOptions options, const QString& assistant1, const std::function<QString(int)>& library)
{
    using O = TBaseSelectOption;
    const bool qty = options.testFlag(O::bopDisplayQty);
    PickerColumns c;
    c.visible << s(u"行号;FIX");
    if (options.testFlag(O::bopMultiSelect))
        c.visible << s(u"是否;选择;FIX");
    // Loaded for each kind but not shown: rowId() and rowSonNum() read them to navigate and to
    // tell a class from a plain record.
    c.fields << s(u"ID号;dataid") << s(u"儿子数;child");
    if (kind != sbtVchtype && kind != sbtOType)
        c.fields << s(u"基本REC;Rec");
    auto text = [&](const char16_t* caption, int number) { return s(caption) + u';' + library(number); };
    // Besides adding the two columns it sets the captions under which open() compares a search hit
    // and recordOf() reads the code and name.
    auto codeName = [&](const char16_t* code, const char16_t* name) {
        c.visible << s(code) << s(name);
        c.fields << s(code) + QStringLiteral(";acode") << s(name) + QStringLiteral(";wh_mc");
        c.codeCaption = s(code);
        c.nameCaption = s(name);
    };
    switch (kind) {
    case sbtAType:
    case sbtATypeCW:
        codeName(u"科目编号", u"科目全名");
        if (kind == sbtATypeCW && qty) {
            c.visible << s(u"金额1;期初借方余额") << s(u"金额2;期初贷方余额") << s(u"金额3;本期借方发生") << s(u"金额4;本期贷方发生")
                      << s(u"金额5;当前借方余额") << s(u"金额6;当前贷方余额");
            c.fields << s(u"金额1;JF_PR00") << s(u"金额2;DF_PR00") << s(u"金额3;DF_T") << s(u"金额4;JF_T") << s(u"金额5;JF_PR")
                     << s(u"金额6;DF_PR");
            c.totalRow = true;
        }
        break;
    case sbtPType: {
        codeName(u"商品编号", u"商品全名");
        // These two options show quantities without price and amount, so the 金额 field and the unit
        // price formula that divides it by 数量 are left out together.
        const bool noPrices = options.testFlag(O::bopFactGoods) || options.testFlag(O::bopZeroGoods);
        if (qty) {
            c.visible << s(u"数量");
            c.fields << s(u"数量;qty");
            if (!noPrices) {
                c.visible << s(u"单价") << s(u"金额");
                c.fields << s(u"金额;total");
                c.calc << s(u"单价;金额/数量");
            }
            c.totalRow = true;
        }
        c.visible << s(u"单位") << s(u"规格") << s(u"型号") << s(u"产地") << s(u"条码");
        if (qty) {
            c.visible << s(u"辅助单位") << s(u"单位关系") << s(u"字符串3;辅助数量1") << s(u"数量4;辅助数量2");
            c.calc << s(u"数量4;数量/单位关系") << s(u"字符串3;MZW:单位;辅助单位;数量;单位关系");
        }
        // Loaded with or without quantities: recordOf() reads 辅助单位, 单位关系 and 成本模式 even when the
        // grid does not show them.
        c.fields << s(u"单位;Unit_mc1") << s(u"字符串;Unit") << s(u"规格;GG") << s(u"型号;Type") << s(u"产地;Area") << s(u"条码;BarCode")
                 << s(u"辅助单位;Unit_mc2") << s(u"单位关系;Unit_pec1") << s(u"成本模式;cbsf");
        break;
    }
    case sbtBType:
    case sbtCBType:
    case sbtSBType:
    case sbtOBType:
    case sbtOARBType:
    case sbtOAPBType:
    case sbtFBType:
        codeName(u"单位编号", u"单位全名");
        if (qty && !options.testFlag(O::bopFactGoods)) {
            if (kind == sbtBType || kind == sbtFBType)
                c.visible << s(u"应收金额") << s(u"应付金额");
            else if (kind == sbtCBType)
                c.visible << s(u"应收金额");
            else if (kind == sbtSBType)
                c.visible << s(u"应付金额");
            else
                c.visible << text(u"金额1", 1210) << text(u"金额2", 1211);
            // Both amounts are loaded even where one is shown, because recordOf() fills ARTotal
            // and APTotal for each partner kind. The comparison relies on sbtBType, sbtCBType and
            // sbtSBType coming first among the partner kinds.
            if (kind <= sbtSBType || kind == sbtFBType)
                c.fields << s(u"应收金额;skTotal") << s(u"应付金额;fkTotal");
            else
                c.fields << s(u"金额1;QT_YS") << s(u"金额2;QT_YF");
            c.totalRow = true;
        }
        break;
    case sbtArea:
        codeName(u"地区编号", u"地区全名");
        break;
    case sbtKType:
        codeName(u"仓库编号", u"仓库全名");
        break;
    case sbtEType:
        codeName(u"职员编号", u"职员全名");
        c.fields << s(u"部门ID;department");
        break;
    case sbtDType:
        codeName(u"部门编号", u"部门全名");
        c.fields << s(u"整数1;CostType");
        break;
    case sbtZType:
    case sbtJType:
    case sbtMType:
    case sbtGPType:
    case sbtDWType: {
        // The library text numbers of the code and name headings. A 0 in first place, as for
        // sbtGPType, leaves the code column out of the grid, though its field is still loaded.
        static const QHash<int, std::pair<int, int>> texts{{sbtZType, {1234, 1236}},
                                                           {sbtJType, {1240, 1239}},
                                                           {sbtMType, {1241, 1242}},
                                                           {sbtGPType, {0, 2563}},
                                                           {sbtDWType, {2583, 2584}}};
        const auto [a, b] = texts.value(kind);
        if (a)
            c.visible << text(u"字符串", a);
        c.visible << text(u"字符串1", b);
        c.fields << s(u"字符串;acode") << s(u"字符串1;wh_mc");
        c.codeCaption = s(u"字符串");
        c.nameCaption = s(u"字符串1");
        break;
    }
    case sbtVchtype:
        c.visible << text(u"字符串1", 1478);
        c.fields << s(u"单据类型;billstyle") << s(u"字符串1;name");
        c.codeCaption = s(u"科目编号");
        c.nameCaption = s(u"字符串1");
        break;
    case sbtOType:
        // With assistant "11" the heading is fixed, the same text that title() gives; otherwise it
        // comes from the library.
        c.visible << (assistant1 == u"11" ? s(u"字符串1;抹零类型") : text(u"字符串1", 2700)) << s(u"字符串2;科目编码")
                  << s(u"字符串3;科目名称");
        c.fields << s(u"字符串1;wh_mc") << s(u"字符串2;acode") << s(u"字符串3;awh_mc") << s(u"字符串4;rec");
        c.codeCaption = s(u"字符串");
        c.nameCaption = s(u"字符串1");
        break;
    case sbtCBObject:
        c.visible << text(u"字符串", 1572) << text(u"字符串1", 1573) << text(u"字符串2", 1410);
        c.fields << s(u"字符串;acode") << s(u"字符串1;wh_mc") << s(u"字符串2;cbdx_ph");
        c.codeCaption = s(u"字符串");
        c.nameCaption = s(u"字符串1");
        break;
    case sbtBrand:
        c.visible << s(u"字符串2;品牌编码") << s(u"字符串3;品牌名称");
        c.fields << s(u"字符串2;acode") << s(u"字符串3;wh_mc");
        c.codeCaption = s(u"字符串2");
        c.nameCaption = s(u"字符串3");
        break;
    case sbtClerk:
        c.visible << s(u"字符串;操作员编号") << s(u"字符串1;操作员名称");
        c.fields << s(u"字符串;acode") << s(u"字符串1;wh_mc");
        c.codeCaption = s(u"字符串");
        c.nameCaption = s(u"字符串1");
        break;
    // A kind without a case keeps just the shared columns, and its empty captions make cell()
    // return an empty text.
    default:
        break;
    }
    return c;
}

// ---- the picker ---------------------------------------------------------------------------

BaseSelector::BaseSelector(forms::FrameworkServices& services, BaseSelectorHost& host, PickRequest request)
    : m_services(services)
    , m_host(host)
    , m_request(std::move(request))
{
    // Replaced before anything else uses the request, so the column choice, the search and the
    // memory slots all work with the effective kind.
    m_request.kind = effectiveKind(m_request.kind);
}

// Builds a key from the kind's number and letters: a multi-select goods picker gets the number
// followed by PM. Multi-select has its own key, as its grid carries the extra 选择 column.
QString BaseSelector::layoutSuffix() const
{
    QString suffix = QString::number(kind());
    if (kind() == sbtPType)
        suffix += u'P';
    else if (kind() == sbtVchtype)
        suffix += u'V';
    if (multiSelect())
        suffix += u'M';
    return suffix;
}

QString BaseSelector::title() const
{
    if (kind() == sbtOType && m_request.assistant1 == u"11")
        return QStringLiteral("抹零类型");
    const BaseKindInfo* info = baseKindInfo(kind());
    return info ? m_services.kindCaption(info->captionKind).trimmed() : QString();
}

// Slot 0 is skipped because the writers of m_pathNames store from level 1 on. Levels without a
// known name come out as empty texts.
QStringList BaseSelector::pathNames() const
{
    QStringList names;
    for (int level = 1; level < int(m_pathNames.size()); ++level)
        names << m_pathNames[std::size_t(level)];
    return names;
}

// Returns true when the search text alone decided the pick, so that no dialog is needed. The order
// matters: the options must be final before pickerColumns() reads them, and the grid needs its
// field lists before the first fillGrid().
bool BaseSelector::open()
{
    using O = TBaseSelectOption;
    PickRequest& r = m_request;
    PickerMemory& memory = PickerMemory::instance();
    const bool remembersLevel = m_services.dataModule().SysOption(kRememberLevelOption);
    const QString& lastParent = memory.lastParentIds[std::size_t(kind())];
    m_parentId = remembersLevel && !lastParent.isEmpty() && kind() != sbtAType ? lastParent : kRoot;
    // Copied now because pickCurrent() below may overwrite the memory through remember(), while
    // loadPathNames() still needs the id from before this opening.
    m_openedSelectedId = memory.lastSelectedIds[std::size_t(kind())];
    r.assistant1 = commissionAssistant(r.options, r.assistant1);
    if (kind() == sbtPType && !m_services.dataModule().SysOption(kGoodsQuantityOption))
        r.options.setFlag(O::bopDisplayQty, false);
    if (isPartner(kind()) && !m_services.dataModule().SysOption(kPartnerTotalsOption))
        r.options.setFlag(O::bopDisplayQty, false);
    // Comes after the two system options on purpose: assistant "57" shows quantities even where
    // they switched them off.
    if (r.assistant2 == u"57")
        r.options.setFlag(O::bopDisplayQty, true);
    m_columns = pickerColumns(kind(), r.options, r.assistant1, [this](int n) { return m_services.GetLibString(n); });
    controls::GeneralGridModel& g = m_host.grid();
    g.FieldListAll() = m_columns.visible;
    g.FieldListNameVs() = m_columns.fields;
    g.FieldListCalc() = m_columns.calc;
    g.SetNeedTotalRow(m_columns.totalRow);

    static const QList<int> searchedAtOnce{sbtAType, sbtPType, sbtBType, sbtCBType, sbtSBType,  sbtKType, sbtEType,
                                           sbtDType, sbtJType, sbtMType, sbtDWType, sbtATypeCW, sbtBrand, sbtClerk};
    // Kinds whose single hit may be taken without asking; the others in searchedAtOnce always show
    // what was found.
    static const QList<int> exactKinds{sbtAType, sbtPType, sbtBType, sbtCBType, sbtSBType, sbtKType, sbtEType, sbtATypeCW};
    bool taken = false;
    if (!r.searchText.isEmpty() && searchedAtOnce.contains(kind())) {
        if (searchRecords(r.searchText)) {
            if (rowCount() == 1 && exactKinds.contains(kind())) {
                // For goods one hit is enough. For the other kinds the code or name must equal the
                // text: searching 01 takes a lone row with code 01, but leaves a lone row with
                // code 012 for the user to confirm.
                const bool exact = kind() == sbtPType || cell(m_columns.codeCaption, 1) == r.searchText
                    || cell(m_columns.nameCaption, 1) == r.searchText;
                if (exact) {
                    g.SetCurrentRow(1);
                    pickCurrent();
                    // A class hit (no class may be picked) was entered: the
                    // dialog shows it.
                    taken = !m_result.isEmpty();
                }
            }
        } else {
            loadData();
        }
    } else if (loadData() <= 0) {
        // An empty level is replaced by a search with an empty text, whose pattern becomes "%%".
        searchRecords(QString());
    }
    // Set after loading, since pickCurrent() may have entered a class and changed m_parentId
    // meanwhile.
    m_host.setUpEnabled(kind() != sbtOType && m_parentId != kRoot && !m_parentId.isEmpty());
    if (!taken)
        loadPathNames();
    return taken;
}

// Lists the children of m_parentId and returns their number. On an exception it shows the message
// and returns kNotRun; fillGrid() is then not reached, so the grid keeps its earlier rows although
// m_rows is already closed.
int BaseSelector::loadData()
{
    client::TdmClient& dm = m_services.dataModule();
    m_rows.close();
    m_rows.clearFilter();
    m_rows.params().Clear();
    try {
        // Two calls in a fixed order: BaseSelect gets the conditions, then AS_GetRecords fetches
        // the rows under the provider name. The values are positional, so their order must not
        // change.
        dm.call(u"BaseSelect",
                {kind(), QString(m_request.searchType), m_request.searchText, m_parentId, m_request.kTypeId, m_request.assistant1,
                 m_request.assistant2, m_request.subjectType, QVariant(selectOptionsArray(m_request.options)), dm.login().LoginOperatorId});
        m_rows.setProviderName(QStringLiteral("pv_sp_BaseSelect"));
        const auto rows = dm.call(u"AS_GetRecords", {m_rows.providerName(), -1, QVariant(), 0, QString(), QVariant(), QVariant()});
        m_rows.open(rows.result.value<DataPacket>());
    } catch (const std::exception& e) {
        forms::ShowMsg(QString::fromUtf8(e.what()), QString(), forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
        return kNotRun;
    }
    fillGrid(m_rows);
    return m_rows.recordCount();
}

// Fills the conditions the kind's search procedure expects and shows the hits. False means no
// procedure, a refused query or no hit: the first two leave the grid as it was, while a search
// without hits has already emptied it.
bool BaseSelector::searchRecords(const QString& text)
{
    const BaseKindInfo* info = baseKindInfo(kind());
    const QString procedure = info ? QString::fromUtf16(info->searchProc) : QString();
    if (procedure.isEmpty())
        return false;
    using O = TBaseSelectOption;
    forms::TConditions& c = m_conditions;
    // m_conditions is kept between searches, so a slot set by an earlier one would otherwise be
    // sent again.
    c.setAllNull();
    c.set(btOperator, m_services.dataModule().login().LoginOperatorId);
    const QString pattern = u'%' + text + u'%';
    const QString& a1 = m_request.assistant1;
    const bool qty = option(O::bopDisplayQty);
    switch (kind()) {
    case sbtAType:
    case sbtATypeCW:
        c.set(btCustom02, pattern);
        c.set(btCustom01, m_request.subjectType);
        c.set(btCustom03, qty ? 1 : 0);
        c.set(btCustom04, a1.trimmed().toInt());
        break;
    case sbtPType: {
        // The mode stays '0' without quantities. With them the first matching option wins:
        // bopFactGoods together with bopCommission gives '2', and none of the four gives '1'.
        QChar mode = u'0';
        if (qty)
            mode = option(O::bopFactGoods)     ? u'2'
                : option(O::bopCommission)     ? u'3'
                : option(O::bopSendCommission) ? u'4'
                : option(O::bopRecommission)   ? u'5'
                                               : u'1';
        c.set(btCustom01, pattern);
        c.set(btCustom02, QString(mode));
        c.set(btKtype, m_request.kTypeId);
        c.set(btCustom03, a1);
        break;
    }
    case sbtBType:
    case sbtCBType:
    case sbtSBType:
    case sbtFBType:
        c.set(btCustom01, pattern);
        c.set(btCustom03, kind() == sbtCBType ? QStringLiteral("1") : kind() == sbtSBType ? QStringLiteral("0") : QStringLiteral("5"));
        c.set(btCustom02, qty ? QStringLiteral("1") : QStringLiteral("0"));
        break;
    case sbtArea:
        break;
    case sbtDType:
    case sbtOType:
        c.set(btCustom01, pattern);
        c.set(btCustom02, a1.trimmed().toInt());
        break;
    case sbtMType:
    case sbtDWType:
        c.set(btCustom01, pattern);
        c.set(btCustom02, a1);
        break;
    case sbtBrand:
        c.set(btCustom01, pattern);
        c.set(btParID, kRoot);
        break;
    default:
        c.set(btCustom01, pattern);
        break;
    }
    client::ClientDataSet found(QStringLiteral("cdsGetRecordSet"));
    const int code = forms::runConditionQuery(m_services, procedure, c, found, forms::RefusalStyle::Dialog);
    if (code < 0)
        return false;
    fillGrid(found);
    return rowCount() > 0;
}

// The one place where rows enter the grid. The data must be loaded before masking and before the
// field list is applied, and the host is told last, when the current row is settled.
void BaseSelector::fillGrid(const client::ClientDataSet& rows)
{
    controls::GeneralGridModel& g = m_host.grid();
    // Lifts the mask of the previous fill, because the cost right is asked anew each time.
    g.ClearMaskedKinds();
    g.LoadFromDataSet(rows.data());
    if (!m_services.HasRight(kCostRight)) {
        // Amounts and prices of stock are cost.
        g.MaskKinds({385, 361});
        // The cells are emptied as well as masked, so the figures do not remain in the grid's
        // data.
        for (int kind : {385, 361})
            for (int r = 1; r <= g.DataRowCount(); ++r)
                g.SetDataCell(kind, r, QString());
    }
    g.ApplyFieldList();
    // Row 0 is not a record row, so more than one row means row 1 exists. It is the default that
    // restorePosition() may replace.
    if (g.RowCount() > 1)
        g.SetCurrentRow(1);
    restorePosition();
    m_host.rowsChanged();
}

// Looks for the remembered record among the rows just loaded; if it lies on another level, the
// current row stays as fillGrid() set it.
void BaseSelector::restorePosition()
{
    const QString& last = PickerMemory::instance().lastSelectedIds[std::size_t(kind())];
    if (last.isEmpty())
        return;
    for (int row = 1, rows = rowCount(); row <= rows; ++row)
        if (rowId(row) == last) {
            m_host.grid().SetCurrentRow(row);
            return;
        }
}

// Counts from row 1 up to the first row that maps to no data row, so a total row after the records
// is left out: three records and a total give 3.
int BaseSelector::rowCount() const
{
    controls::GeneralGridModel& g = m_host.grid();
    int rows = 0;
    for (int r = 1; r < g.RowCount() && g.DataRowOf(r) > 0; ++r)
        ++rows;
    return rows;
}

// An empty or unknown caption gives an empty text, which lets callers ask for columns that the
// kind does not have.
QString BaseSelector::cell(const QString& caption, int row) const
{
    if (caption.isEmpty())
        return {};
    controls::GeneralGridModel& g = m_host.grid();
    const int k = g.KindOfCaption(caption);
    return k > 0 ? g.GetCell(k, row).trimmed() : QString();
}

QString BaseSelector::rowId(int row) const
{
    return cell(QStringLiteral("ID号"), row);
}

// An empty or unreadable cell converts to 0, and the row then counts as a plain record, not as a
// class.
int BaseSelector::rowSonNum(int row) const
{
    return cell(QStringLiteral("儿子数"), row).toInt();
}

bool BaseSelector::ticked(int row) const
{
    return multiSelect() && cell(QStringLiteral("是否"), row) == u"T";
}

// Writes "T" or "F", the values ticked() compares with; a row that canTick() refuses is left
// unchanged.
bool BaseSelector::setTicked(int row, bool on)
{
    if (!canTick(row))
        return false;
    controls::GeneralGridModel& g = m_host.grid();
    g.SetCell(g.KindOfCaption(u"是否"), row, on ? QStringLiteral("T") : QStringLiteral("F"));
    return true;
}

// Builds the record from the grid's cells, not from the dataset, so it works the same after a load
// and after a search.
TBaseRecord BaseSelector::recordOf(int row) const
{
    TBaseRecord r;
    const int k = kind();
    auto number = [&](const char16_t* caption, int digits) {
        const QString t = cell(s(caption), row);
        return digits == 2 ? StrToMoney(t) : StrToFloat4B(t);
    };
    r.UserCode = cell(m_columns.codeCaption, row);
    r.FullName = cell(m_columns.nameCaption, row);
    // A document type has its own type number as the id, and the same cell fills BillType below.
    r.TypeID = k == sbtVchtype ? cell(s(u"单据类型"), row) : rowId(row);
    r.SonNum = rowSonNum(row);
    r.Rec = (k == sbtOType ? cell(s(u"字符串4"), row) : cell(s(u"基本REC"), row)).toInt();
    if (k == sbtVchtype)
        r.BillType = cell(s(u"单据类型"), row).toInt();
    if (k == sbtEType)
        r.DeptID = cell(s(u"部门ID"), row);
    if (k == sbtDType)
        r.DepAttr = cell(s(u"整数1"), row).toInt();
    if (k == sbtPType) {
        r.Standard = cell(s(u"规格"), row);
        r.Model = cell(s(u"型号"), row);
        r.UnitText = cell(s(u"字符串"), row);
        r.Unit1 = cell(s(u"单位"), row);
        r.Unit2 = cell(s(u"辅助单位"), row);
        r.Origin = cell(s(u"产地"), row);
        r.UnitRate1 = number(u"单位关系", 4);
        r.CostMode = cell(s(u"成本模式"), row).toInt();
        r.BarCode = cell(s(u"条码"), row);
        r.Qty = number(u"数量", 4);
        r.Total = number(u"金额", 2);
    }
    if (isPartner(k)) {
        r.ARTotal = number(u"应收金额", 2);
        r.APTotal = number(u"应付金额", 2);
        r.OtherARTotal = number(u"金额1", 2);
        r.OtherAPTotal = number(u"金额2", 2);
    }
    // Must stay last, after the texts have been filled in.
    clampRecordTexts(r);
    return r;
}

// Stores the id and the parent derived from it: a 15-character id gives its first 10 characters, a
// 10-character id gives 00000. An empty id resets the parent to the root and clears the selection.
void BaseSelector::remember(const QString& id)
{
    PickerMemory& memory = PickerMemory::instance();
    memory.lastParentIds[std::size_t(kind())] = id.size() <= kLevelWidth ? kRoot : id.left(id.size() - kLevelWidth);
    memory.lastSelectedIds[std::size_t(kind())] = id;
}

void BaseSelector::close(bool picked)
{
    m_host.finish(picked);
}

// Takes the ticked rows, or the current row when nothing is ticked. A class is accepted only with
// bopSelectClass; otherwise single selection enters it, and multi-select does nothing. The host is
// finished only when m_result has been set.
void BaseSelector::pickCurrent()
{
    controls::GeneralGridModel& g = m_host.grid();
    const int row = g.GetCurrentRow();
    const QString id = row >= 1 && row <= rowCount() ? rowId(row) : QString();
    // Done before the decision, so the position is remembered even when the row turns out to be a
    // class and is entered.
    remember(id);
    const bool selectClass = option(TBaseSelectOption::bopSelectClass);
    if (multiSelect()) {
        TBaseArray picked;
        for (int r = 1, rows = rowCount(); r <= rows; ++r)
            if (ticked(r))
                picked.append(recordOf(r));
        if (picked.isEmpty() && !id.isEmpty() && (selectClass || rowSonNum(row) <= 0))
            picked.append(recordOf(row));
        if (picked.isEmpty())
            return;
        m_result = picked;
        close(true);
        return;
    }
    if (id.isEmpty())
        return;
    if (!selectClass && rowSonNum(row) > 0) {
        enterClass(row);
        return;
    }
    m_result = {recordOf(row)};
    close(true);
}

void BaseSelector::pickAll()
{
    PickerMemory& memory = PickerMemory::instance();
    // Stores the level on display directly instead of through remember(), which would derive the
    // parent from the row: after a search the two can differ.
    memory.lastParentIds[std::size_t(kind())] = m_parentId;
    const int row = m_host.grid().GetCurrentRow();
    memory.lastSelectedIds[std::size_t(kind())] = row >= 1 && row <= rowCount() ? rowId(row) : QString();
    TBaseRecord all;
    all.FullName = kAllRecordName;
    all.TypeID = kRoot;
    all.SonNum = 100;
    m_result = {all};
    close(true);
}

// Unlike pickCurrent(), this enters a class even with bopSelectClass, so a class can be opened as
// well as picked.
void BaseSelector::activate(int row)
{
    if (row < 1 || row > rowCount())
        return;
    if (rowSonNum(row) > 0) {
        enterClass(row);
        return;
    }
    m_host.grid().SetCurrentRow(row);
    if (!multiSelect()) {
        pickCurrent();
        return;
    }
    // With rows already ticked, activating another row must not close the dialog; it only becomes
    // the current row.
    bool anyTicked = false;
    for (int r = 1, rows = rowCount(); r <= rows && !anyTicked; ++r)
        anyTicked = ticked(r);
    if (!anyTicked)
        pickCurrent();
}

// Names the column that gives a level its name in the path. A kind without a case yields an empty
// caption, and so an empty level name.
QString BaseSelector::nameOfLevelCaption() const
{
    switch (kind()) {
    case sbtAType:
    case sbtATypeCW:
        return s(u"科目全名");
    case sbtPType:
        return s(u"商品全名");
    case sbtCBType:
    case sbtSBType:
        return s(u"单位全名");
    case sbtArea:
        return s(u"地区全名");
    case sbtKType:
        return s(u"仓库全名");
    case sbtEType:
        return s(u"职员全名");
    case sbtDType:
    case sbtDWType:
        return s(u"部门全名");
    case sbtJType:
    case sbtMType:
        return s(u"字符串1");
    case sbtBrand:
        return s(u"字符串3");
    default:
        return {};
    }
}

// Goes one level down. The name must be read before loadData(), which replaces the rows it comes
// from.
void BaseSelector::enterClass(int row)
{
    const QString id = rowId(row);
    if (id.isEmpty())
        return;
    const int level = int(id.size() / kLevelWidth);
    // The level is the id's length over 5, so a 10-character id fills slot 2. Deeper levels than
    // the array holds are entered but get no name.
    if (level >= 1 && level < int(m_pathNames.size()))
        m_pathNames[std::size_t(level)] = cell(nameOfLevelCaption(), row);
    m_parentId = id;
    m_host.setUpEnabled(true);
    m_host.showPath();
    loadData();
}

// Goes one level up: it drops the name of the level left, works out the parent from the id and
// reloads unless the subject type forbids it. At the root or with an empty parent nothing happens.
void BaseSelector::up()
{
    if (m_parentId == kRoot || m_parentId.isEmpty())
        return;
    const QString old = m_parentId;
    const int level = int(old.size() / kLevelWidth);
    if (level >= 1 && level < int(m_pathNames.size()))
        m_pathNames[std::size_t(level)].clear();
    m_host.showPath();
    // Cuts 5 characters off: 15 become 10, and 10 become the root. An id of 5 or fewer characters
    // has no parent left and gives an empty text.
    m_parentId = old.size() <= kLevelWidth ? QString() : old.size() == 2 * kLevelWidth ? kRoot : old.left(old.size() - kLevelWidth);
    const int account = m_request.subjectType;
    // Some subject types may not list the upper levels: 3, 4, 10 and 11 stop account kinds before
    // the root, and 5, 6 and 7 stop any kind before a 10-character parent.
    const bool refused = kind() == sbtOType
        || ((kind() == sbtAType || kind() == sbtATypeCW) && m_parentId == kRoot && QList<int>{3, 4, 10, 11}.contains(account))
        || (QList<int>{5, 6, 7}.contains(account) && m_parentId.size() == 2 * kLevelWidth);
    if (refused || loadData() == kNotRun)
        return;
    // The class just left becomes the current row.
    for (int row = 1, rows = rowCount(); row <= rows; ++row)
        if (rowId(row) == old) {
            // Overrides the row that restorePosition() may have chosen during the reload.
            m_host.grid().SetCurrentRow(row);
            break;
        }
    m_host.setUpEnabled(m_parentId != kRoot && !m_parentId.isEmpty());
}

// Hits can come from different parents, so going up is disabled while they are shown.
void BaseSelector::find(const QString& text)
{
    searchRecords(text);
    m_host.setUpEnabled(false);
    m_host.searchShown();
}

// Checks the right first, then leaves the entry to the addDialog callback; without a callback
// nothing is added. The level is reloaded only after a successful add.
bool BaseSelector::addRecord()
{
    const BaseKindInfo* info = baseKindInfo(kind());
    if (info && info->addRight > 0 && !m_services.HasRight(info->addRight)) {
        forms::ShowMsg(kNoAddRightMessage, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return false;
    }
    const QString first = rowCount() > 0 ? rowId(1) : QString();
    // The new record goes beside the first row shown, under that row's parent; an empty list gives
    // the root.
    const QString parent = first.size() > 4 ? ParentCode5(first) : kRoot;
    bool added = false;
    if (addDialog && addDialog(kind(), parent)) {
        added = true;
        loadData();
    }
    m_host.setUpEnabled(kind() != sbtOType && m_parentId != kRoot && !m_parentId.isEmpty());
    m_pathNames.fill(QString());
    m_host.showPath();
    return added;
}

// Fills the path for a picker that starts at a remembered place, reading the names of the levels
// above the last selected record.
void BaseSelector::loadPathNames()
{
    const BaseKindInfo* info = baseKindInfo(kind());
    const QString table = info ? QString::fromUtf16(info->pathTable).trimmed() : QString();
    const QString& last = m_openedSelectedId;
    // An id of 9 or fewer characters is shorter than two full levels, so there are no ancestors to
    // name.
    if (kind() == sbtOType || table.isEmpty() || last.size() <= 9 || !m_services.dataModule().SysOption(kRememberLevelOption))
        return;
    // One catalogue statement per path table reads the ancestors (the
    // prefixes of 10, 15, ... characters shorter than the id); the id goes
    // as a value.
    client::ClientDataSet rows;
    if (m_services.dataModule().OpenSQLData(QStringLiteral("BaseSelect.PathNames.") + table.toLower(), rows,
                                            {{QStringLiteral("id"), last}})) {
        for (rows.first(); !rows.eof(); rows.next()) {
            // The length gives the slot, as in enterClass(): a 10-character dataid belongs in slot
            // 2.
            const int level = int(rows.fieldByName(u"dataid").asString().trimmed().size() / kLevelWidth);
            if (level >= 1 && level < int(m_pathNames.size()))
                m_pathNames[std::size_t(level)] = rows.fieldByName(u"wh_mc").asString().trimmed();
        }
    }
    m_host.showPath();
}

} // namespace ledra::basedata
