// The grid layout file "xtconfig.dat": slots, the list grid's record, and
// files that are short, damaged or written by something else.
#include "GridFixture.h"

#include "common/text/Cp936.h"
#include "controls/grid/model/XtConfigFile.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::controls;
using ledra::test::GridFixture;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

qint32 int32At(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

const QStringList kDefs{u"商品编号"_qs, u"商品全名"_qs, u"数量"_qs, u"金额"_qs};

} // namespace

TEST(XtConfigFile, SlotsAreFoundByKeyAndNewOnesStartAtTheNextBoundary)
{
    ledra::test::TempDir dir;
    const QString path = dir.file(u"data/xtconfig.dat"_qs);
    const XtConfigFile file(path);
    EXPECT_FALSE(file.readSlot(u"frmA.grid"));
    ASSERT_TRUE(file.writeSlot(u"frmA.grid", QByteArray(10, 'a')));
    QByteArray bytes = readAll(path);
    EXPECT_EQ(bytes.size(), 266) << "the first save creates the file (and its folder) with the key at offset 0";
    EXPECT_EQ(bytes.left(10), XtConfigFile::keyBytes(u"frmA.grid"));
    EXPECT_EQ(quint8(bytes[0]), 9);

    // A file of 10241 bytes has two slots: a new key goes to offset 20480.
    bytes.resize(10241, '\0');
    writeAll(path, bytes);
    ASSERT_TRUE(file.writeSlot(u"frmB.grid", QByteArray("bb")));
    bytes = readAll(path);
    EXPECT_EQ(bytes.size(), 20480 + 258);
    EXPECT_EQ(bytes.mid(20480, 10), XtConfigFile::keyBytes(u"frmB.grid"));
    // Rewriting a slot leaves the rest of it and the other slots alone.
    ASSERT_TRUE(file.writeSlot(u"frmA.grid", QByteArray(4, 'c')));
    bytes = readAll(path);
    EXPECT_EQ(bytes.mid(256, 10), QByteArray("ccccaaaaaa"));
    EXPECT_EQ(bytes.mid(20480 + 256, 2), QByteArray("bb"));
    EXPECT_EQ(file.readSlot(u"frmB.grid")->size(), 258) << "a short last slot reads as far as the file goes";

    // Keys compare byte for byte, length included; a Chinese key is stored in code page 936.
    EXPECT_FALSE(file.readSlot(u"frmA.gri"));
    EXPECT_FALSE(file.readSlot(u"FRMA.GRID"));
    ASSERT_TRUE(file.writeSlot(u"凭证列表", QByteArray()));
    EXPECT_EQ(readAll(path).mid(30720, 9), QByteArray(1, char(8)) + cp936::encode(u"凭证列表"));

    // A record that fills its slot exactly takes no continuation.
    ASSERT_TRUE(file.writeSlot(u"frmC.grid", QByteArray(kLayoutRecordSpace, 'x')));
    EXPECT_EQ(readAll(path).size(), 5 * kLayoutSlotSize);

    // One longer goes on in a continuation slot of its own key: every slot
    // keeps its size and the slots after it are untouched; the reader gets
    // the whole record back, and a shorter one later reads as itself.
    QByteArray longer(kLayoutRecordSpace * 2 + 7, 'y');
    longer[kLayoutRecordSpace] = 'Z';
    ASSERT_TRUE(file.writeSlot(u"frmD.grid", longer));
    bytes = readAll(path);
    EXPECT_EQ(bytes.size(), 7 * kLayoutSlotSize + kLayoutKeySize + 7);
    EXPECT_EQ(bytes.mid(6 * kLayoutSlotSize, 256).left(XtConfigFile::keyBytes(XtConfigFile::continuationKey(u"frmD.grid", 1)).size()),
              XtConfigFile::keyBytes(XtConfigFile::continuationKey(u"frmD.grid", 1)));
    EXPECT_EQ(bytes.mid(6 * kLayoutSlotSize + kLayoutKeySize, 1), QByteArray("Z"));
    EXPECT_EQ(file.readSlot(u"frmD.grid")->mid(kLayoutKeySize), longer);
    EXPECT_EQ(file.readSlot(u"frmC.grid")->size(), kLayoutSlotSize) << "a neighbour reads as before";
    ASSERT_TRUE(file.writeSlot(u"frmD.grid", QByteArray(5, 'w')));
    EXPECT_EQ(readAll(path).size(), bytes.size()) << "the slots are reused";
    EXPECT_EQ(file.readSlot(u"frmD.grid")->mid(kLayoutKeySize, 6), QByteArray("wwwwwy"));
}

TEST(XtConfigFile, AccountGridWidths)
{
    ledra::test::TempDir dir;
    const XtConfigFile file(dir.file(u"xtconfig.dat"_qs));
    LayoutRecordWriter w;
    for (int i = 1; i <= 160; ++i)
        w.writeInt32(i == 3 ? -1 : i * 10);
    ASSERT_TRUE(file.writeSlot(u"frmBook.grid7", w.bytes()));
    const auto widths = readAccountGridWidths(file, u"frmBook.grid7");
    ASSERT_TRUE(widths);
    EXPECT_EQ((*widths)[0], 10);
    EXPECT_EQ((*widths)[2], -1);
    EXPECT_EQ((*widths)[159], 1600);
    ASSERT_TRUE(file.writeSlot(u"frmBook.grid8", QByteArray(100, '\1')));
    EXPECT_FALSE(readAccountGridWidths(file, u"frmBook.grid8")) << "a record cut short is ignored";
}

TEST(GeneralGridLayout, SaveWritesTheRecordAndLoadRestoresIt)
{
    GridFixture f;
    f.grid.SetNoteFileName(u"frmSale.gridDetail"_qs);
    f.grid.FieldListAll() = kDefs;
    f.grid.ApplyFieldList();
    f.grid.ColumnWidthChanged(1, 200); // the user widens 商品全名: saved at once
    const QByteArray bytes = readAll(f.grid.LayoutFile());
    ASSERT_EQ(bytes.size(), 268 + 256 * 8 + 89 * 4);
    EXPECT_EQ(int32At(bytes, 256), 4);
    EXPECT_EQ(bytes.mid(260, 9), QByteArray(1, char(8)) + cp936::encode(u"商品编号"));
    EXPECT_EQ(int32At(bytes, 260 + 256 * 4), 4);
    EXPECT_EQ(int32At(bytes, 264 + 256 * 8), 4);
    EXPECT_EQ(int32At(bytes, 268 + 256 * 8), 50);
    EXPECT_EQ(int32At(bytes, 268 + 256 * 8 + 89), 200);

    std::vector<ColumnSetupRow> rows = f.grid.ColumnSetupRows();
    rows[0].visible = false;
    rows[3].display = u"本期金额"_qs;
    f.grid.ApplyColumnSetup(rows);

    GridFixture g;
    g.grid.SetLayoutFile(f.grid.LayoutFile());
    g.grid.SetNoteFileName(u"frmSale.gridDetail"_qs);
    g.grid.FieldListAll() = kDefs;
    g.grid.ApplyFieldList();
    EXPECT_EQ(g.grid.VisibleOrder(), (QStringList{u"商品全名"_qs, u"数量"_qs, u"金额"_qs}));
    EXPECT_EQ(g.grid.AllColumns().front(), u"商品编号@@@");
    EXPECT_EQ(g.grid.ViewColumnWidth(0), 200);
    EXPECT_EQ(g.grid.ViewText(0, 2), u"本期金额");
}

// A grid no form named has no key: its widths are not written under the
// empty key where every other unnamed grid would read them.
TEST(GeneralGridLayout, AGridWithoutAKeyNeitherSavesNorLoadsALayout)
{
    GridFixture f;
    f.grid.FieldListAll() = kDefs;
    f.grid.ApplyFieldList();
    const int defaultWidth = f.grid.ViewColumnWidth(1);
    f.grid.ColumnWidthChanged(1, defaultWidth + 150);
    EXPECT_TRUE(readAll(f.grid.LayoutFile()).isEmpty());

    GridFixture g;
    g.grid.SetLayoutFile(f.grid.LayoutFile());
    g.grid.FieldListAll() = kDefs;
    g.grid.ApplyFieldList();
    EXPECT_EQ(g.grid.ViewColumnWidth(1), defaultWidth);
}

TEST(GeneralGridLayout, ChangedDefinitionsIgnoreTheSlotOnceAndShortListsFallBack)
{
    GridFixture f;
    f.grid.SetNoteFileName(u"frmList"_qs);
    f.grid.FieldListAll() = kDefs;
    f.grid.ApplyFieldList();
    f.grid.ColumnWidthChanged(0, 99);

    GridFixture g;
    g.grid.SetLayoutFile(f.grid.LayoutFile());
    g.grid.SetNoteFileName(u"frmList"_qs);
    g.grid.FieldListAll() = kDefs + QStringList{u"税额"_qs};
    g.grid.ApplyFieldList();
    EXPECT_EQ(g.grid.ViewColumnWidth(0), 50) << "a form that adds a line ignores its old layout";
    g.grid.ColumnWidthChanged(0, 77);
    GridFixture h;
    h.grid.SetLayoutFile(f.grid.LayoutFile());
    h.grid.SetNoteFileName(u"frmList"_qs);
    h.grid.FieldListAll() = g.grid.FieldListAll();
    h.grid.ApplyFieldList();
    EXPECT_EQ(h.grid.ViewColumnWidth(0), 77) << "and rewrites it on the next save";

    // A layout whose visible list has only two columns gives way to the definitions.
    std::vector<ColumnSetupRow> rows = h.grid.ColumnSetupRows();
    rows[2].visible = rows[3].visible = rows[4].visible = false;
    rows[1].display = u"名称"_qs;
    h.grid.ApplyColumnSetup(rows);
    GridFixture k;
    k.grid.SetLayoutFile(f.grid.LayoutFile());
    k.grid.SetNoteFileName(u"frmList"_qs);
    k.grid.FieldListAll() = g.grid.FieldListAll();
    k.grid.ApplyFieldList();
    EXPECT_EQ(k.grid.VisibleOrder().size(), 5);
    EXPECT_EQ(k.grid.ViewText(0, 1), u"名称") << "display captions read from the slot stay";
    EXPECT_EQ(k.grid.ViewColumnWidth(0), 77);
}

TEST(GeneralGridLayout, DamagedShortOrForeignSlotsLeaveTheDefaultLayout)
{
    GridFixture f;
    f.grid.SetNoteFileName(u"frmX"_qs);
    f.grid.FieldListAll() = kDefs;
    f.grid.ApplyFieldList();
    f.grid.ColumnWidthChanged(0, 123);
    const QByteArray good = readAll(f.grid.LayoutFile());
    const qsizetype visibleCount = 264 + 256 * 8;

    auto damaged = [&](const std::function<void(QByteArray&)>& change) {
        QByteArray bytes = good;
        change(bytes);
        writeAll(f.grid.LayoutFile(), bytes);
        GridFixture g;
        g.grid.SetLayoutFile(f.grid.LayoutFile());
        g.grid.SetNoteFileName(u"frmX"_qs);
        g.grid.FieldListAll() = kDefs;
        g.grid.ApplyFieldList(); // never throws, never reads past the slot
        return std::pair{g.grid.VisibleOrder(), g.grid.ViewColumnWidth(0)};
    };
    const auto defaults = std::pair{kDefs, 50};
    // Cut inside the visible columns: the widths read so far stay, the rest is default.
    EXPECT_EQ(damaged([&](QByteArray& b) { b.truncate(visibleCount + 4 + 89 + 10); }).second, 123);
    EXPECT_EQ(damaged([&](QByteArray& b) { b.truncate(300); }), defaults);
    EXPECT_EQ(damaged([&](QByteArray& b) { qToLittleEndian<qint32>(200, b.data() + visibleCount); }).second, 50)
        << "a count of 200 or more stops the reading";
    EXPECT_EQ(damaged([&](QByteArray& b) { qToLittleEndian<qint32>(-5, b.data() + 260 + 256 * 4); }), defaults);
    EXPECT_EQ(damaged([&](QByteArray& b) { qToLittleEndian<qint32>(39, b.data() + 256); }), defaults)
        << "a record of another grid kind under the same key";
    EXPECT_EQ(damaged([&](QByteArray& b) { b[260 + 256 * 4 + 4] = char(250); }), defaults) << "a string longer than its field";
    EXPECT_EQ(damaged([&](QByteArray& b) { b.replace(264 + 256 * 4, 9, QByteArray(1, char(8)) + cp936::encode(u"单位全名")); }), defaults)
        << "an all-columns list naming another column";
    EXPECT_EQ(damaged([&](QByteArray& b) { b = QByteArray(); }), defaults);
}

// Regression: a list of more columns than one slot holds (the products
// list: 11,687 bytes) was refused, so its layout was never kept.
TEST(GeneralGridLayout, ALayoutLongerThanItsSlotIsKeptAndRestored)
{
    GridFixture f;
    f.grid.SetNoteFileName(u"frmWide"_qs);
    QStringList defs;
    for (int i = 1; i <= 18; ++i)
        defs.append(QStringLiteral("金额%1").arg(i <= 10 ? QString::number(i) : QStringLiteral("x%1").arg(i)));
    f.grid.FieldListAll() = defs;
    f.grid.ApplyFieldList();
    QString error;
    f.grid.ColumnWidthChanged(17, 123);
    ASSERT_TRUE(f.grid.SaveLayout(&error)) << error.toStdString();
    EXPECT_EQ(readAll(f.grid.LayoutFile()).size() / kLayoutSlotSize, 1) << "a main slot and a continuation";

    GridFixture g;
    g.grid.SetLayoutFile(f.grid.LayoutFile());
    g.grid.SetNoteFileName(u"frmWide"_qs);
    g.grid.FieldListAll() = defs;
    g.grid.ApplyFieldList();
    EXPECT_EQ(g.grid.ViewColumnWidth(17), 123);
}
