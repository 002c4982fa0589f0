/*
 * Lists the production templates and edits one of them in a modal dialog, with Suc_Scmb1 as the
 * procedure for reading and deleting. The list window passes the current row's kind, id and texts
 * to the editor and queries again once the editor was accepted. The editor keeps kind, id and
 * product in m_template, while the components live only in the grid cells until Template() gathers
 * them for a save. A template id of 0 means a new template throughout.
 */
#include "modules/inventory/TfrmProductAssemble.h"

#include "common/format/NumberFormat.h"
#include "common/numeric/Decimal.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "controls/plain/TSupGrids.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "session/AreaContext.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

// Column kinds by which CurrentCell reads the list. They belong to the fields 字符串 to 字符串4 bound in
// templatesDescription, so a change to those bindings has to be made here too.
constexpr int kNameKind = 171, kRemarkKind = 172, kIdKind = 173, kTypeKind = 174, kNumberKind = 175;
// Column positions in the editor's grid. The first eight follow the order of the headings set in
// the constructor, GoodsId and RowId are hidden, and Columns is the column count, so it has to
// stay last.
enum TemplateColumn { RowNo, Code, Name, Unit, Spec, Model, Qty, Rate, GoodsId, RowId, Columns };

// Parameter names of Suc_Scmb1. Values are passed as a separate list matched by position, so a
// call has to give eleven values in this order, with placeholders for those it does not need.
const QStringList& storeParameters()
{
    static const QStringList names{QStringLiteral("@lMode"), QStringLiteral("@DbName"), QStringLiteral("@NdxId"), QStringLiteral("@scId"),
                                   QStringLiteral("@wh_mc"), QStringLiteral("@dQty"),   QStringLiteral("@DlyId"), QStringLiteral("@BZ"),
                                   QStringLiteral("@ccID"),  QStringLiteral("@cMode"),  QStringLiteral("@zcID")};
    return names;
}

forms::QueryDescription templatesDescription()
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmProductAssemble");
    d.functionCaption = QStringLiteral("生产模板");
    d.title = QStringLiteral("生产模板");
    d.procedure = QStringLiteral("Suc_Scmb1");
    d.helpTopic = QStringLiteral("业务查询/生产模板管理");
    // The template's ID is bound here but left out of the shown columns: changing and deleting
    // read it from the current row, the user does not see it.
    d.columns.bindings = {QStringLiteral("字符串4;TypeACode"), QStringLiteral("字符串;wh_mc"),    QStringLiteral("字符串1;BZ"),
                          QStringLiteral("字符串2;ID"),        QStringLiteral("商品全名;Pwh_mc"), QStringLiteral("商品编号;ACode"),
                          QStringLiteral("规格;GG"),           QStringLiteral("型号;Type"),       QStringLiteral("产地;Area"),
                          QStringLiteral("字符串3;TypeName")};
    d.columns.shown = {QStringLiteral("行号;FIX"),
                       QStringLiteral("字符串3;模板类型"),
                       QStringLiteral("字符串4;模板编号"),
                       QStringLiteral("字符串;模板名称"),
                       QStringLiteral("商品全名"),
                       QStringLiteral("商品编号"),
                       QStringLiteral("规格"),
                       QStringLiteral("型号"),
                       QStringLiteral("产地"),
                       QStringLiteral("字符串1;备注")};
    return d;
}

// A Decimal is written through RoundTo4Str; a value of another type keeps its own text, so an
// empty variant gives an empty cell.
QString quantityText(const QVariant& v)
{
    return v.userType() == qMetaTypeId<Decimal>() ? RoundTo4Str(v.value<Decimal>().toDouble()) : v.toString();
}

} // namespace

TfrmProductAssemble::TfrmProductAssemble(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, templatesDescription(), parent)
    , m_dm(dm)
{
    AddCommand(QStringLiteral("btnAdd"), QStringLiteral("新增"), gbtNew, [this] { btnAddClick(); });
    AddCommand(QStringLiteral("btnModify"), QStringLiteral("修改"), gbtEdit, [this] { btnModifyClick(); });
    AddCommand(QStringLiteral("btnDel"), QStringLiteral("删除"), gbtDelete, [this] { btnDelClick(); });
    AddCommand(QStringLiteral("btnOrder"), QStringLiteral("模板订单统计"), gbtCustom01,
               [] { client::runAreaRoutine(QStringLiteral("OpenProdureOrderStockQuery"), {}, QStringLiteral("模板订单统计")); });
    AddPrintAndHelp();
    // The commands open the editor through this member and not directly, so it can be replaced
    // without changing them.
    editTemplate = [this](int kind, int id, const QString& number, const QString& name, const QString& remark) {
        return EditProductAssemble(m_dm, kind, id, number, name, remark);
    };
}

// Replaces the base's way of opening the query with a fixed call: R reads, Ndx asks for the
// template heads, and id 0 names no single template. The outputs parameter is not used. loadRows
// makes the same call with Dly and a real id to get one template's lines.
int TfrmProductAssemble::OpenQuery(controls::TParams*)
{
    return m_dm.OpenProcData(QStringLiteral("Suc_Scmb1"), storeParameters(),
                             {QStringLiteral("R"), QStringLiteral("Ndx"), 0, QStringLiteral("scId"), QStringLiteral(" wh_mc"), 0, 0,
                              QStringLiteral(" m "), QStringLiteral("0 "), 0, QString()},
                             cdsGetRecordSet);
}

void TfrmProductAssemble::btnAddClick()
{
    // The answer doubles as the template kind, 1 for assembly and 2 for split; anything below 1
    // means that nothing was chosen.
    const int chosen = basedata::SelectOneOf(m_dm, QStringLiteral("请选择模板类型"), {3054, 3055}, 1, this);
    if (chosen < 1)
        return;
    if (editTemplate(chosen, 0, QString(), QString(), QString()))
        Query();
}

void TfrmProductAssemble::btnModifyClick()
{
    if (CurrentCell(kNameKind).isEmpty())
        return;
    // The list holds the kind as text, so it is turned back into the number the editor takes.
    const QString type = CurrentCell(kTypeKind).trimmed();
    if (type == u"组装")
        m_kind = 1;
    else if (type == u"拆分")
        m_kind = 2;
    // toInt gives 0 for an empty or non-numeric cell, so the check below also stops a row without
    // a usable id. Without it the editor would open as for a new template.
    const int id = CurrentCell(kIdKind).toInt();
    if (id <= 0)
        return;
    if (editTemplate(m_kind, id, CurrentCell(kNumberKind), CurrentCell(kNameKind), CurrentCell(kRemarkKind)))
        Query();
}

bool TfrmProductAssemble::btnDelClick()
{
    // The id is tested first, so the question is not asked when the current row has no template.
    const int id = CurrentCell(kIdKind).toInt();
    if (id == 0 || !Confirmed(QStringLiteral("你确认要删除该条记录吗？删除将不能恢复。")))
        return false;
    // D deletes the template whose id is in the third position. A negative code ends here, before
    // the success message and the new query.
    if (m_dm.ExecProc(QStringLiteral("Suc_Scmb1"), storeParameters(),
                      {QStringLiteral("D"), QStringLiteral("Ndx"), id, QStringLiteral("scid"), QStringLiteral("wh_mc"), 0, 0,
                       QStringLiteral(" m "), QStringLiteral("0 "), 0, QString()})
        < 0)
        return false;
    Inform(QStringLiteral("删除成功。"));
    Query();
    return true;
}

TfrmProductAssembleDetail::TfrmProductAssembleDetail(client::TdmClient& dm, int kind, int id, const QString& number, const QString& name,
                                                     const QString& remark, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmProductAssembleDetail"));
    FunctionCaption = QStringLiteral("生产模板");
    // Only 2 means split, any other kind becomes assembly; a negative id becomes 0, a new
    // template.
    m_template.kind = kind == 2 ? 2 : 1;
    m_template.id = std::max(0, id);
    const bool split = m_template.kind == 2;
    SetTitle(split ? QStringLiteral("拆分模板") : QStringLiteral("组装模板"));
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* form = new QFormLayout;
    // Adds one labelled edit to the form. A length of 0 keeps Qt's own limit, as for the goods
    // name, which is not typed.
    auto edit = [&](const char* object, int captionNo, int length, const QString& text) {
        auto* e = new QLineEdit(text, pnlEntry);
        e->setObjectName(QString::fromLatin1(object));
        if (length > 0)
            e->setMaxLength(length);
        form->addRow(dm.GetLibString(captionNo), e);
        return e;
    };
    edtTempUserCode = edit("edtTempUserCode", 3056, 25, number.trimmed());
    edtTempName = edit("edtTempName", 1879, 100, name);
    edtGoodsName = edit("edtGoodsName", split ? 3057 : 3449, 0, QString());
    // The name is only filled by SetProduct, together with the product id in m_template, so the
    // two cannot drift apart through typing.
    edtGoodsName->setReadOnly(true);
    edtMem = edit("edtMem", 2541, 225, remark);
    layout->addLayout(form);
    auto* box = new QGroupBox(split ? QStringLiteral("该商品拆分成以下产品:") : QStringLiteral("该产品由以下商品组成:"), pnlEntry);
    box->setObjectName(QStringLiteral("GGroupBox1"));
    auto* boxLayout = new QVBoxLayout(box);
    GrdMain = new TSupGrids(box);
    GrdMain->setObjectName(QStringLiteral("GrdMain"));
    GrdMain->SetColCount(Columns);
    // Row 0 holds the headings, so components start at row 1 in all the loops below.
    GrdMain->core().setFixedRows(1);
    GrdMain->core().setFixedCols(1);
    GrdMain->SetFixedColor(QColor(229, 235, 247));
    const QStringList heads{QStringLiteral("行号"), QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                            QStringLiteral("规格"), QStringLiteral("型号"),     QStringLiteral("数量"),     QStringLiteral("金额拆分比例")};
    GrdMain->SetRowCount(21);
    for (int c = 0; c < heads.size(); ++c)
        GrdMain->SetCell(c, 0, heads[c]);
    // The split ratio matters only when one product is divided into several, so an assembly
    // template hides it. The cells are still filled and saved.
    GrdMain->setColumnHidden(Rate, !split);
    GrdMain->setColumnHidden(GoodsId, true);
    GrdMain->setColumnHidden(RowId, true);
    boxLayout->addWidget(GrdMain);
    layout->addWidget(box);
    auto* bottom = new QHBoxLayout(pnlBottom);
    auto button = [&](const char* object, const QString& caption, std::function<void()> f) {
        auto* b = new QPushButton(caption, pnlBottom);
        b->setObjectName(QString::fromLatin1(object));
        connect(b, &QPushButton::clicked, this, f);
        bottom->addWidget(b);
        return b;
    };
    button("btnAdd", QStringLiteral("新增"), [this] { btnAddClick(); });
    button("btnDel", QStringLiteral("删除"), [this] { btnDelClick(); });
    button("btnSave", QStringLiteral("保存单据"), [this] { btnSaveClick(false); });
    btnSaveAs = button("btnSaveAs", QStringLiteral("另存为"), [this] { btnSaveClick(true); });
    // Saving as new needs a template that already exists; btnSaveClick enables the button after
    // the first save.
    btnSaveAs->setEnabled(m_template.id > 0);
    button("btnPrint", QStringLiteral("打印"), [this] { TemplatePrint(QString()); });
    button("btnHlp", QStringLiteral("帮助"), [this] { ShowFormHelp(); });
    // Exit accepts the dialog, which makes EditProductAssemble return true and the list query
    // again.
    button("btnExit", QStringLiteral("退出"), [this] { accept(); });
    // Comes last because it writes into the grid and the goods name edit created above.
    loadRows();
}

// Fills the grid from the stored template, or only numbers the rows for a new one. The procedure
// returns the produced product and the components in one set, told apart by cMode.
void TfrmProductAssembleDetail::loadRows()
{
    if (m_template.id <= 0) {
        for (int r = 1; r < GrdMain->RowCount(); ++r)
            GrdMain->SetCell(RowNo, r, QString::number(r));
        return;
    }
    client::ClientDataSet rows(QStringLiteral("cdsTemplateRows"));
    if (m_dm.OpenProcData(QStringLiteral("Suc_Scmb1"), storeParameters(),
                          {QStringLiteral("R"), QStringLiteral("Dly"), m_template.id, QStringLiteral("scId"), QStringLiteral("wh_mc"), 0, 0,
                           QStringLiteral(" m "), QStringLiteral("0 "), 0, m_dm.login().LoginOperatorId},
                          rows)
        < 0)
        return;
    const DataPacket& p = rows.data();
    auto cell = [&](qsizetype r, const char16_t* field) { return p.value(r, p.fieldIndex(field)); };
    // Components are counted in a pass of their own so that the grid has its final size before
    // cells are written.
    int components = 0;
    for (qsizetype r = 0; r < p.rowCount(); ++r)
        components += cell(r, u"cMode").toString() == u"True" ? 1 : 0;
    // Heading plus at least 20 lines, with one blank line left after the components. With 3
    // components this is max(20, 4) + 1 = 21 rows; with 25 it is max(20, 26) + 1 = 27.
    GrdMain->SetRowCount(std::max(20, components + 1) + 1);
    int row = 1;
    for (qsizetype r = 0; r < p.rowCount(); ++r) {
        // A line whose cMode is not exactly the text True is the produced product. It goes to the
        // edit above the grid and does not advance row, so the components stay without gaps.
        if (cell(r, u"cMode").toString() != u"True") {
            SetProduct(cell(r, u"scid").toString(), cell(r, u"wh_mc").toString());
            continue;
        }
        GrdMain->SetCell(Name, row, cell(r, u"wh_mc").toString());
        GrdMain->SetCell(Code, row, cell(r, u"ACode").toString());
        GrdMain->SetCell(Spec, row, cell(r, u"GG").toString());
        GrdMain->SetCell(Unit, row, cell(r, u"Unit_mc1").toString());
        GrdMain->SetCell(Model, row, cell(r, u"Type").toString());
        GrdMain->SetCell(Qty, row, quantityText(cell(r, u"Qty")));
        GrdMain->SetCell(Rate, row, quantityText(cell(r, u"Rate")));
        GrdMain->SetCell(GoodsId, row, cell(r, u"scid").toString());
        GrdMain->SetCell(RowId, row, cell(r, u"ID").toString());
        ++row;
    }
    for (int r = 1; r < GrdMain->RowCount(); ++r)
        GrdMain->SetCell(RowNo, r, QString::number(r));
}

void TfrmProductAssembleDetail::SetProduct(const QString& goodsId, const QString& name)
{
    m_template.product = goodsId;
    edtGoodsName->setText(name);
}

// Row counts from 1, below the headings. A row past the end grows the grid just far enough: row 21
// in a grid of 21 rows makes it 22.
void TfrmProductAssembleDetail::SetComponent(int row, const QString& goodsId, const QString& name, const QString& qty, const QString& rate)
{
    if (row >= GrdMain->RowCount())
        GrdMain->SetRowCount(row + 1);
    GrdMain->SetCell(GoodsId, row, goodsId);
    GrdMain->SetCell(Name, row, name);
    GrdMain->SetCell(Qty, row, qty);
    GrdMain->SetCell(Rate, row, rate);
}

// Starts from m_template for kind, id and product, then takes the texts from the edits and the
// rows from the grid. Blank grid lines are included with an empty goods id, so whoever reads
// t.rows has to expect them.
ProductionTemplate TfrmProductAssembleDetail::Template() const
{
    ProductionTemplate t = m_template;
    t.number = edtTempUserCode->text();
    t.name = edtTempName->text();
    t.remark = edtMem->text();
    t.rows.clear();
    for (int r = 1; r < GrdMain->RowCount(); ++r)
        t.rows.append({GrdMain->Cells(GoodsId, r), GrdMain->Cells(Qty, r), GrdMain->Cells(Rate, r)});
    return t;
}

// Checks, saves and takes over the id. It works on a copy, so a refused or failed save leaves
// m_template unchanged. The dialog stays open after a successful save.
bool TfrmProductAssembleDetail::btnSaveClick(bool asNew)
{
    ProductionTemplate t = Template();
    if (const QString refusal = templateSaveRefusal(t); !refusal.isEmpty()) {
        forms::ShowMsg(refusal, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return false;
    }
    // A negative code carries the number of the server's message: -5 shows message 5.
    if (const int code = saveProductionTemplate(m_dm, t, asNew); code < 0) {
        forms::ShowMsg(m_dm.GetServerMessage(-code), QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return false;
    }
    if (t.id <= 0)
        return false;
    // From now on Template() carries this id, so a further save refers to the stored template.
    m_template.id = t.id;
    forms::ShowMsg(QStringLiteral("保存成功"), QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    btnSaveAs->setEnabled(true);
    return true;
}

void TfrmProductAssembleDetail::btnAddClick()
{
    // Looks for a free line from the current row downwards, never above row 1. With the cursor on
    // row 3 and rows 3 and 4 filled, the new goods goes to row 5; if no free line is left, one is
    // appended.
    int row = std::max(1, GrdMain->Row());
    while (row < GrdMain->RowCount() && !GrdMain->Cells(GoodsId, row).isEmpty())
        ++row;
    if (row >= GrdMain->RowCount())
        GrdMain->SetRowCount(row + 1);
    basedata::PickRequest request;
    request.kind = iface::sbtPType;
    request.searchType = u'~';
    request.kTypeId = Conditions.text(btKType2);
    request.options = TBaseSelectOption::bopDisplayQty;
    basedata::TBaseArray picked;
    if (!basedata::SelectBase(m_dm, request, picked, this) || picked.isEmpty())
        return;
    // A goods stands in a template once: picking it again only moves the cursor to its line. The
    // whole grid is searched, not just the part below the cursor. Only the first goods picked is
    // used.
    for (int r = 1; r < GrdMain->RowCount(); ++r)
        if (GrdMain->Cells(GoodsId, r) == picked.first().TypeID) {
            GrdMain->SetRow(r);
            return;
        }
    SetComponent(row, picked.first().TypeID, picked.first().FullName, QString());
    GrdMain->SetRow(row);
}

void TfrmProductAssembleDetail::btnDelClick()
{
    const int row = GrdMain->Row();
    if (row < 1 || GrdMain->Cells(GoodsId, row).isEmpty())
        return;
    // The line is emptied in place and not removed, so the lines below keep their numbers and
    // btnAddClick can fill the gap. The row number is then written again.
    GrdMain->ClearRow(row);
    GrdMain->SetCell(RowNo, row, QString::number(row));
}

void OpenProductAssemble(client::TdmClient& dm)
{
    auto* window = new TfrmProductAssemble(dm);
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
}

bool EditProductAssemble(client::TdmClient& dm, int kind, int id, const QString& number, const QString& name, const QString& remark)
{
    TfrmProductAssembleDetail editor(dm, kind, id, number, name, remark);
    // True tells that the dialog was accepted, not that something was saved.
    return editor.exec() == QDialog::Accepted;
}

} // namespace ledra::inventory
