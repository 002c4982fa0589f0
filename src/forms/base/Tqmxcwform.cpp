/*
 * Prints a form from what its visible controls show. Labelled controls are read into entries and
 * grids into rows of text; a click on the print button writes both to local tables and then hands
 * the same data to the report. ResolveControlNames serves the screen instead: it sends the
 * controls' ids to the look-ups, runs the query and puts the names and rows back into the
 * controls. Both paths walk the child widgets and skip those hidden within the form.
 */
#include "forms/base/Tqmxcwform.h"

#include "common/dbase/DATABASEFILE.h"
#include "common/error/UserError.h"
#include "common/format/FileRoutines.h"
#include "common/misc/CellGridRoutines.h"
#include "common/text/Cp936.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/LabelEdits.h"
#include "controls/edits/LabelLabel.h"
#include "controls/dataset/QueryDataSet.h"
#include "controls/grid/QmxGrid.h"
#include "common/data/DataPacket.h"
#include "common/numeric/Decimal.h"
#include "forms/print/FormPrint.h"
#include "forms/print/core/PrintData.h"
#include "session/messages/Messages.h"
#include "session/services/SharedLookups.h"

#include <QtCore/QDir>

#include <functional>
#include <optional>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::forms {

namespace {

// The table's messages go where every message of the window goes.
void tableMessage(const QString& text, const QString& caption)
{
    ShowMsg(text, caption, TMsgKind::mkInformation, TMsgButton::mbtOK);
}

// Starts the table of the letter anew in the data folder.
bool startTable(DATABASEFILE& table, QChar letter)
{
    // The folder may not exist yet, so it is made before the table file is created in it.
    QDir().mkpath(GetDataDir());
    return table.f_new(GetDataDir() + u'/' + localTableFile(letter));
}

// A labelled control as the form reads and fills it.
struct Labelled {
    QString caption, value, id;
    int kind = btNo;
    // Left empty for a control that takes no name back; ResolveControlNames tests it before use.
    // Where set, it holds a bare pointer to the control, so it must not be called after the
    // control is gone.
    std::function<void(const QString&)> show;
};

std::optional<Labelled> labelledOf(QWidget* c)
{
    if (auto* l = qobject_cast<controls::TLabelLabel*>(c))
        return Labelled{l->CaptionName(), l->CaptionValue(), l->Typeid(), l->Binding().BasicType,
                        [l](const QString& v) { l->SetCaptionValue(v); }};
    if (auto* m = qobject_cast<controls::TLabelMemo*>(c))
        return Labelled{m->Caption(), m->toPlainText(), m->Typeid(), m->Binding().BasicType, [m](const QString& v) { m->setPlainText(v); }};
    // A combo box gets neither an id nor a show function, so it is printed but takes no part in
    // the look-ups.
    if (auto* b = qobject_cast<controls::TLabelComboBox*>(c))
        return Labelled{b->Caption(), b->currentText(), QString(), b->Binding().BasicType, {}};
    if (auto* e = qobject_cast<controls::TLabelBtnEdit*>(c))
        return Labelled{e->Caption(), e->Text(), e->Typeid(), e->Binding().BasicType, [e](const QString& v) { e->SetText(v); }};
    return std::nullopt;
}

bool above0(const QVariant& v)
{
    return v.canConvert<Decimal>() && v.typeId() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toDouble() > 0 : v.toDouble() > 0;
}

} // namespace

QString lookupOfKind(int basicType)
{
    switch (basicType) {
    case btAtype:
        return QStringLiteral("Atype");
    case btPtype:
        return QStringLiteral("Ptype");
    case btBtype:
        return QStringLiteral("Btype");
    case btEtype:
        return QStringLiteral("Etype");
    case btKtype:
        return QStringLiteral("Ktype");
    case btDtype:
        return QStringLiteral("Dtype");
    case btArea:
        return QStringLiteral("Ztype");
    default:
        return {};
    }
}

void FillDoubleGrid(const DataPacket& rows, controls::TQmxDoubleGrid& grid)
{
    const QStringList& definitions = grid.Body().Model().FieldName();
    const int columns = grid.Body().Model().AllColCount();
    const auto fieldText = [&](qsizetype row, QStringView name) {
        const int f = rows.fieldIndex(name.toString());
        // A field missing from the rows gives an empty variant: its column shows empty text, and a
        // row number gets no dots.
        return f < 0 ? QVariant() : rows.value(row, f);
    };
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        const int n = int(r) + 1;
        for (int c = 0; c < columns && c < definitions.size(); ++c) {
            // In a definition ending in "##行号n" the part is "行号n" and the field is "n": a value of
            // 3 in the second row shows "2..", a value of 0 shows "2". Without "##" the whole
            // definition is the part.
            const qsizetype at = definitions[c].indexOf(u"##");
            const QStringView part = at < 0 ? QStringView(definitions[c]) : QStringView(definitions[c]).mid(at + 2);
            if (part.startsWith(u"行号"))
                grid.SetCell(c, n, QString::number(n) + (above0(fieldText(r, part.mid(2))) ? QStringLiteral("..") : QString()));
            else
                grid.SetCell(c, n, fieldText(r, part).toString());
        }
    }
    // The count includes the heading row 0. With 3 rows it is 4, and the grid rows from 4 on are
    // emptied so that a longer earlier result does not show through.
    grid.SetTotalRowCount(int(rows.rowCount()) + 1);
    for (int n = int(rows.rowCount()) + 1; n < grid.GetRowCount(); ++n)
        for (int c = 0; c < columns; ++c)
            grid.SetCell(c, n, QString());
    grid.LoadLayout();
    grid.ApplyColumns();
}

QString UniqueCaption(const QList<QmxPrintEntry>& entries, int filled, const QString& caption)
{
    QString cut = caption.isEmpty() ? QStringLiteral("Ytx") : caption;
    const QByteArray bytes = cp936::encode(cut);
    if (bytes.size() > 8) {
        // The cut must not split a two-byte character. An odd number of bytes above 126 among the
        // first eight is read as a character left open at the end: one ASCII letter and four
        // Chinese characters make 9 bytes, with 7 high ones in the first 8, so 9 are kept.
        int high = 0;
        for (int i = 0; i < 8; ++i)
            if (static_cast<unsigned char>(bytes[i]) > 126)
                ++high;
        cut = cp936::decode(bytes.left(high % 2 == 1 ? 9 : 8));
    }
    const auto taken = [&](const QString& name) {
        for (int i = 0; i < filled && i < entries.size(); ++i)
            if (entries[i].caption == name)
                return true;
        return false;
    };
    QString unique = cut;
    // The number is added to the cut text: "Quantity A" and "Quantity B" become "Quantity" and
    // "Quantity1".
    for (int n = 1; taken(unique); ++n)
        unique = cut + QString::number(n);
    return unique;
}

QmxGridRows gridRowsOf(const QTableWidget& grid)
{
    QmxGridRows out;
    for (int c = 0; c < grid.columnCount(); ++c) {
        // A table widget returns null for a heading or cell that was never set; empty text takes
        // its place so that the columns stay aligned.
        const QTableWidgetItem* head = grid.horizontalHeaderItem(c);
        out.headings.append(head ? head->text() : QString());
        out.widths.append(grid.columnWidth(c));
    }
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.columnCount(); ++c)
            cells.append(grid.item(r, c) ? grid.item(r, c)->text() : QString());
        out.rows.append(cells);
    }
    return out;
}

QmxGridRows gridRowsOf(const controls::TQmxDoubleGrid& grid)
{
    const controls::QmxGridModel& model = grid.Body().Model();
    QmxGridRows out;
    for (int c = 0; c < model.AllColCount(); ++c) {
        // The heading cell keeps its options after "@@".
        const QString head = model.MasterCell(c, 0);
        // Without "@@" indexOf gives -1, and left then returns the whole heading.
        out.headings.append(head.left(head.indexOf(u"@@")));
        out.widths.append(model.Column(c).width);
    }
    for (int r = 1; r < std::max(model.TotalRowCount(), model.RowCount()); ++r) {
        QStringList cells;
        for (int c = 0; c < model.AllColCount(); ++c)
            cells.append(model.MasterCell(c, r));
        out.rows.append(cells);
    }
    return out;
}

bool WriteLabelTable(const QList<QmxPrintEntry>& entries)
{
    DATABASEFILE table(tableMessage);
    if (!startTable(table, u'+'))
        return false;
    // A value of 12 characters comes from labelledEntries with width 17 and gets a field of 27.
    for (const QmxPrintEntry& e : entries)
        table.f_addfield(e.caption, u'C', 0, e.width + 10);
    // OpenLocalTable answers true on failure, the reverse of startTable.
    if (OpenLocalTable(table, u'+'))
        return false;
    table.f_appendblank();
    for (int i = 0; i < entries.size(); ++i)
        table.ReplaceNoString(i + 1, entries[i].value);
    return table.f_Close();
}

bool WriteGridTable(const QmxGridRows& grid)
{
    DATABASEFILE table(tableMessage);
    if (!startTable(table, u'-'))
        return false;
    // The column names are kept apart from the labelled controls' names:
    // each table is unique within itself.
    QList<QmxPrintEntry> names;
    // Columns past the limit are left out, here and in the rows below, since those run over names.
    // A column 140 pixels wide gets a field of 140 / 7 + 100 = 120.
    for (int c = 0; c < grid.headings.size() && c < kMaxQmxPrintEntries; ++c) {
        names.append({UniqueCaption(names, c, grid.headings[c].left(30)), 0, {}});
        table.f_addfield(names.last().caption, u'C', 0, grid.widths.value(c) / 7 + 100);
    }
    if (OpenLocalTable(table, u'-'))
        return false;
    qsizetype last = grid.rows.size();
    const auto blank = [](const QStringList& cells) {
        for (const QString& s : cells)
            if (!s.trimmed().isEmpty())
                return false;
        return true;
    };
    // Only blank rows at the end are dropped; a blank row between filled ones is written, so the
    // rows keep their places.
    while (last > 0 && blank(grid.rows[last - 1]))
        --last;
    for (qsizetype r = 0; r < last; ++r) {
        table.f_appendblank();
        for (int c = 0; c < names.size(); ++c)
            table.ReplaceNoString(c + 1, grid.rows[r].value(c));
    }
    return table.f_Close();
}

Tqmxcwform::Tqmxcwform(client::TdmClient& dm, QWidget* parent)
    : TLedraForm(dm, parent)
{
    auto* layout = new QVBoxLayout(this);
    pnlBody = new QWidget(this);
    pnlBody->setObjectName(QStringLiteral("pnlBody"));
    layout->addWidget(pnlBody, 1);
    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    m_bottomRow = new QHBoxLayout(pnlBottom);
    m_bottomRow->setContentsMargins(0, 0, 0, 0);
    // The stretch is item 0 and the two buttons are items 1 and 2, so a descendant inserts its own
    // button at index 1 to have it stand before them.
    m_bottomRow->addStretch();
    BitBtn2 = new QPushButton(QStringLiteral("打印"), pnlBottom);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = new QPushButton(QStringLiteral("退出"), pnlBottom);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    for (QPushButton* b : {BitBtn2, BitBtn1}) {
        b->setAutoDefault(false);
        m_bottomRow->addWidget(b);
    }
    layout->addWidget(pnlBottom);
    connect(BitBtn2, &QPushButton::clicked, this, &Tqmxcwform::BitBtn2Click);
}

void Tqmxcwform::ResolveControlNames(controls::TQueryDataSet& query)
{
    // ftDataSet asks for the rows only, ftTypes for the look-ups only, and any other fetch type
    // for both.
    const bool types = query.FetchType() != controls::TFetchType::ftDataSet;
    const bool rows = query.FetchType() != controls::TFetchType::ftTypes;
    const auto lookupOf = [&](const Labelled& l) -> controls::TTypeLookupItem* {
        const QString name = lookupOfKind(l.kind);
        return name.isEmpty() || l.id.isEmpty() ? nullptr : query.TypesSet().FindItem(name);
    };
    const QList<QWidget*> controls = findChildren<QWidget*>();
    // The ids have to be in the look-ups' parameters before the query runs. isVisibleTo(this) also
    // accepts the controls of a form not yet shown, where isVisible would be false for all of
    // them.
    if (types)
        for (QWidget* c : controls)
            if (const auto l = labelledOf(c); l && c->isVisibleTo(this))
                if (controls::TTypeLookupItem* item = lookupOf(*l))
                    if (controls::TParam* id = item->Params().FindParam(u"@ID"))
                        id->Value = l->id;
    // Look-ups alone run without the rows' request.
    if (rows)
        query.Open();
    else
        query.Execute();
    for (QWidget* c : controls) {
        if (!c->isVisibleTo(this))
            continue;
        // A control with an empty id, or of a kind without a look-up, gets no item here and keeps
        // its text.
        if (const auto l = labelledOf(c); l && types && l->show) {
            if (controls::TTypeLookupItem* item = lookupOf(*l))
                if (const controls::TParam* name = item->Params().FindParam(u"@Name"))
                    l->show(name->AsString());
        } else if (auto* grid = qobject_cast<controls::TQmxDoubleGrid*>(c); grid && rows) {
            FillDoubleGrid(query.Data(), *grid);
        }
    }
    // The names and rows are read from the query above, so it is closed only after the last
    // control is filled.
    query.Close();
}

QList<QmxPrintEntry> Tqmxcwform::labelledEntries() const
{
    QList<QmxPrintEntry> entries;
    const auto add = [&](const QString& caption, const QString& value) {
        if (entries.size() >= kMaxQmxPrintEntries)
            return;
        const QString cut = value.left(80);
        entries.append({UniqueCaption(entries, int(entries.size()), caption.left(30)), int(cut.size()) + 5, cut});
    };
    for (QWidget* c : findChildren<QWidget*>())
        if (const auto l = labelledOf(c); l && c->isVisibleTo(this))
            add(l->caption, l->value);
    return entries;
}

QList<QmxGridRows> Tqmxcwform::visibleGridRows() const
{
    QList<QmxGridRows> grids;
    // The table inside a double grid can itself be a QTableWidget; it is skipped because the
    // double grid around it is added as a whole in its own turn.
    for (QWidget* g : findChildren<QWidget*>())
        if (!g->isVisibleTo(this))
            continue;
        else if (const auto* plain = qobject_cast<const QTableWidget*>(g);
                 plain && !qobject_cast<const controls::TQmxDoubleGrid*>(g->parentWidget()))
            grids.append(gridRowsOf(*plain));
        else if (const auto* twin = qobject_cast<const controls::TQmxDoubleGrid*>(g))
            grids.append(gridRowsOf(*twin));
    return grids;
}

bool Tqmxcwform::writePrintTables()
{
    // Each grid writes the rows table as it comes; the last one stays.
    for (const QmxGridRows& g : visibleGridRows())
        if (!WriteGridTable(g))
            return false;
    return WriteLabelTable(labelledEntries());
}

void Tqmxcwform::BitBtn2Click()
{
    if (!writePrintTables())
        return;
    QList<TPrintHeadItem> head;
    // Reading the entries again gives the head the same captions that were just used as field
    // names.
    for (const QmxPrintEntry& e : labelledEntries())
        head.append(PrintHeadEntry(e.caption, e.value));
    try {
        SetPrintHead(int(head.size()), head);
        const QList<QmxGridRows> grids = visibleGridRows();
        if (!grids.isEmpty()) {
            // The last grid is the one printed, the same whose rows writePrintTables left in the
            // rows table.
            const QmxGridRows& rows = grids.last();
            QList<QStringList> table{rows.headings};
            table.append(rows.rows);
            PrintBodyFromSupGrid(RowsCellGrid(table), false);
        }
        PrintReport(YtxFile.isEmpty() ? windowTitle() : YtxFile);
    } catch (const UserError& e) {
        // Only a UserError from the print steps is shown here; other exceptions pass on to the
        // caller.
        ShowMsg(e.message(), QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
    }
}

} // namespace ledra::forms
