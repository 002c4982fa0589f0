// The voucher text files through real servers on both engines: 500
// vouchers of one account set exported into a V350 file and imported into
// a second set, whose balances then equal the first's; a V800 file read
// through its account-code table, its header carrying each import; a file
// that is none, and a file naming an account the set lacks, refused before
// anything is stored; the check grid of the wizard mended in place (a date
// typed over, an amount typed, an account and a department picked) and
// checked again before the import.
#include "VoucherFixture.h"

#include "common/vouchers/VoucherTextFile.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "protocol/interface/ServerInterface.h"
#include "modules/vouchers/TfrmInOutVoucher.h"
#include "modules/vouchers/VoucherFiles.h"
#include "session/TdmClient.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtGui/QAction>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

namespace ledra::test {
namespace {

using namespace acct;

// The balance rows of the year, as texts, both tables.
QStringList balanceRows(db::Connection& c)
{
    QStringList out;
    for (const char* sql :
         {"SELECT acid, Period, Layer, DrAmt, CrAmt, DrFx, CrFx, DrQty, CrQty FROM Pz_AcBal WHERE Year = 2026 "
          "AND (DrAmt <> 0 OR CrAmt <> 0) ORDER BY acid, Period, Layer",
          "SELECT acid || '/' || proctid || '/' || dcid, Period, Layer, DrAmt, CrAmt, DrFx, CrFx, DrQty, CrQty FROM Pz_AuxBal "
          "WHERE Year = 2026 AND (DrAmt <> 0 OR CrAmt <> 0) ORDER BY acid, proctid, dcid, Period, Layer"}) {
        db::SqlQuery q(c, QString::fromLatin1(sql));
        q.exec();
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 9; ++i)
                cells.append(q.value(i).toString());
            out.append(cells.join(u' '));
        }
    }
    return out;
}

int savedVouchers(db::Connection& c)
{
    db::SqlQuery q(c, QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE Draft = 2"));
    q.exec();
    return q.next() ? q.value(0).toInt() : -1;
}

QString writeFile(const QString& path, const QStringList& lines)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(voucherfile::encodeLines(lines));
    return path;
}

// A voucher file line: its date, number, summary, account code, debit,
// credit and department, made by 制单员.
QString fileLine(const QString& date, const QString& number, const QString& summary, const QString& code, const QString& dr,
                 const QString& cr, const QString& dept)
{
    QStringList f(40);
    f[0] = date;
    f[1] = QStringLiteral("记");
    f[2] = number;
    f[3] = QStringLiteral("1");
    f[4] = summary;
    f[5] = code;
    f[6] = dr;
    f[7] = cr;
    f[12] = QStringLiteral("制单员");
    f[16] = dept;
    return voucherfile::joinFields(f);
}

class VoucherFilesTest : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override { LEDRA_SKIP_UNLESS_ENGINE(GetParam()); }
    ScriptedMessages messages;
    QTemporaryDir folder;
};

} // namespace

TEST_P(VoucherFilesTest, FiveHundredVouchersMoveToASecondAccountSetWithEqualBalances)
{
    auto first = makeVoucherBooks(GetParam());
    auto second = makeVoucherBooks(GetParam());
    // A month of vouchers: income by department, receivables by customer,
    // dollars, and a voucher of three lines.
    for (int i = 0; i < 500; ++i) {
        const QString date = QStringLiteral("2026-01-%1").arg(1 + i % 28, 2, 10, QChar(u'0'));
        const qint64 amount = 10000 * (100 + i);
        QList<TestLine> lines;
        switch (i % 4) {
        case 0:
            lines = {{k1001, amount, 0}, {k6001, 0, amount, kD1}};
            break;
        case 1:
            lines = {{k1122, amount, 0, {}, i % 8 == 1 ? kC1 : kC2}, {k6001, 0, amount, kD1}};
            break;
        case 2:
            lines = {{k100201, amount, 0, {}, {}, amount / 7, 0, 700000000}, {k1001, 0, amount}};
            break;
        default:
            lines = {{k6601, amount, 0}, {k2211, amount / 2, 0}, {k1001, 0, amount + amount / 2}};
        }
        ASSERT_GT(saveVoucherDirect(*first->db, date, lines), 0) << i;
    }

    client::TdmClient& from = *first->client->dm;
    const vouchers::ExportList list = vouchers::listExport(from, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"), {});
    EXPECT_EQ(list.voucherCount, 500);
    EXPECT_EQ(list.rows.size(), 4 * 125 * 2 + 125);
    const QString file = vouchers::writeExportFile(from, list, folder.path());
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("标准接口（")));
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xc6\xbe\xd6\xa4\xca\xe4\xb3\xf6,V350,"))) << "凭证输出 in code page 936";
    EXPECT_TRUE(bytes.contains("\r\n"));
    raw.close();

    client::TdmClient& to = *second->client->dm;
    vouchers::VoucherImport import(to);
    ASSERT_TRUE(import.open(file)) << messages.all().toStdString();
    EXPECT_TRUE(import.header().neverImported);
    import.read(vouchers::loadCodeTable(to, QStringLiteral("2")));
    ASSERT_TRUE(import.check()) << import.failures().join(u'\n').toStdString();
    const vouchers::VoucherImport::Result r = import.run();
    EXPECT_TRUE(r.stored) << r.errors.join(u'\n').toStdString();
    EXPECT_EQ(r.imported, 500);
    EXPECT_EQ(savedVouchers(*second->db), 500);
    EXPECT_EQ(balanceRows(*second->db), balanceRows(*first->db)) << "the trial balance of the second set equals the first's";
    EXPECT_TRUE(ledgerFaults(*second->db).isEmpty()) << ledgerFaults(*second->db).join(u'\n').toStdString();

    // The file now tells its import.
    EXPECT_FALSE(import.header().neverImported);
    EXPECT_EQ(import.header().importCount, 1);
    vouchers::VoucherImport again(to);
    ASSERT_TRUE(again.open(file));
    EXPECT_TRUE(again.header().label.contains(QStringLiteral("[导入次数:1]"))) << again.header().label.toStdString();
}

// A file of the other vendor's format read through the account-code table
// of its kind, imported twice (each run counted in its header); the
// refusals of a file that is none and of one naming an unknown account.
TEST_P(VoucherFilesTest, AV800FileIsReadThroughItsCodesAndBadFilesStoreNothing)
{
    auto books = makeVoucherBooks(GetParam());
    client::TdmClient& dm = *books->client->dm;
    vouchers::saveCodeTable(dm, QStringLiteral("1"),
                            {{k1001, QStringLiteral("1001"), QString(), QStringLiteral("101")},
                             {k6001, QStringLiteral("6001"), QString(), QStringLiteral("501")}});
    const QList<vouchers::CodeRow> codes = vouchers::loadCodeTable(dm, QStringLiteral("1"));
    ASSERT_EQ(codes.size(), 2);
    EXPECT_EQ(codes[0].systemCode, QStringLiteral("1001"));
    EXPECT_TRUE(vouchers::loadCodeTable(dm, QStringLiteral("2")).isEmpty());

    const auto line = fileLine;
    const QString v800 = writeFile(folder.filePath(QStringLiteral("v800.txt")),
                                   {QStringLiteral("填制凭证,V800,外部账套,外部公司,2026"),
                                    line(QStringLiteral("2026/1/20"), QStringLiteral("7"), QStringLiteral("外部收入"),
                                         QStringLiteral("101"), QStringLiteral("250.50"), QStringLiteral("0"), QString()),
                                    line(QStringLiteral("2026/1/20"), QStringLiteral("7"), QStringLiteral("外部收入"),
                                         QStringLiteral("501"), QStringLiteral("0"), QStringLiteral("250.50"), QStringLiteral("D1"))});
    for (int run = 1; run <= 2; ++run) {
        vouchers::VoucherImport import(dm);
        ASSERT_TRUE(import.open(v800));
        EXPECT_EQ(import.header().kind, QStringLiteral("1"));
        EXPECT_TRUE(import.header().label.contains(QStringLiteral("[用友文件]")));
        import.read(codes);
        ASSERT_EQ(import.lines().size(), 2);
        EXPECT_EQ(import.lines()[0].field(6), QStringLiteral("1001")) << "the file's code translated";
        ASSERT_TRUE(import.check()) << import.failures().join(u'\n').toStdString();
        EXPECT_EQ(import.lines()[0].field(1), QStringLiteral("2026-01-20"));
        EXPECT_EQ(import.run().imported, 1);
        EXPECT_EQ(import.header().importCount, run);
    }
    EXPECT_EQ(savedVouchers(*books->db), 2) << "a second run makes the vouchers again";
    QFile written(v800);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString header = voucherfile::decodeLines(written.readAll()).value(0);
    EXPECT_TRUE(header.startsWith(QStringLiteral("凭证已引入,V800,,"))) << header.toStdString();
    EXPECT_EQ(voucherfile::field(header, 7), QStringLiteral("2"));

    // Files refused on the file page, in their order.
    const QString none = writeFile(folder.filePath(QStringLiteral("none.txt")), {QStringLiteral("日期,科目,金额")});
    const struct {
        QString file, message;
    } refusals[] = {{QString(), QStringLiteral("必须输入一个有效的文件名！")},
                    {folder.filePath(QStringLiteral("missing.txt")), QStringLiteral("凭证文件不存在，请重新输入一个有效的文件名！")},
                    {none, QStringLiteral("该文件不是一个有效的凭证列表文件！")}};
    for (const auto& r : refusals) {
        vouchers::VoucherImport import(dm);
        EXPECT_FALSE(import.open(r.file));
        EXPECT_EQ(messages.last(), r.message);
    }

    // An account the set lacks: the check lists the row, the run stores nothing.
    const QString unknown = writeFile(folder.filePath(QStringLiteral("unknown.txt")),
                                      {QStringLiteral("凭证输出,V350,测试,公司,2026"),
                                       line(QStringLiteral("2026-01-21"), QStringLiteral("1"), QStringLiteral("甲"), QStringLiteral("1001"),
                                            QStringLiteral("10"), QStringLiteral("0"), QString()),
                                       line(QStringLiteral("2026-01-21"), QStringLiteral("1"), QStringLiteral("甲"), QStringLiteral("9999"),
                                            QStringLiteral("0"), QStringLiteral("10"), QString())});
    vouchers::VoucherImport bad(dm);
    ASSERT_TRUE(bad.open(unknown));
    bad.read({});
    EXPECT_FALSE(bad.check());
    EXPECT_EQ(bad.failures(), QStringList({QStringLiteral("第3行: 6 9999")}));
    EXPECT_FALSE(bad.run().stored);
    EXPECT_EQ(savedVouchers(*books->db), 2);
}

// The wizard's pages on the main path: an export of a month's vouchers
// written into the program folder, its file imported into a second set
// after the data check, with the account codes typed into the mapping grid.
TEST_P(VoucherFilesTest, TheWizardExportsAndImportsThroughItsPages)
{
    auto first = makeVoucherBooks(GetParam());
    auto second = makeVoucherBooks(GetParam());
    for (int i = 0; i < 3; ++i)
        ASSERT_GT(saveVoucherDirect(*first->db, QStringLiteral("2026-01-0%1").arg(i + 1),
                                    {{k1001, 10000 * (i + 1), 0}, {k6001, 0, 10000 * (i + 1), kD1}}),
                  0);
    // The export writes the file 1001 as "X1001" by its mapping.
    vouchers::saveCodeTable(*first->client->dm, QStringLiteral("2"), {{k1001, QStringLiteral("1001"), QString(), QStringLiteral("X1001")}});
    vouchers::TfrmInOutVoucher out(*first->client->dm, 2);
    EXPECT_EQ(out.windowTitle(), QStringLiteral("凭证导出向导"));
    ASSERT_EQ(out.page(), vouchers::TfrmInOutVoucher::ExportSelectDate);
    out.dtpBegin->setDate(QDate(2026, 1, 1));
    out.dtpEnd->setDate(QDate(2026, 1, 31));
    out.next();
    ASSERT_EQ(out.page(), vouchers::TfrmInOutVoucher::Advance);
    ASSERT_EQ(out.mappingRows().size(), 1);
    // The options stand in their boxes.
    QStringList boxes;
    for (const QGroupBox* g : out.findChildren<QGroupBox*>())
        boxes << g->title();
    for (const char* caption : {"导出辅助信息", "辅助信息格式", "对应科目设置"})
        EXPECT_TRUE(boxes.contains(QString::fromUtf8(caption))) << caption;
    EXPECT_EQ(qobject_cast<QGroupBox*>(out.rbCode->parentWidget())->title(), QStringLiteral("辅助信息格式"));
    // The mapping grid's pop-up: a blank row, the current row out (a blank
    // row stays), all out after the question, the table read again.
    QStringList menu;
    for (const QAction* a : out.pmMapping->actions())
        menu << a->text();
    EXPECT_EQ(menu,
              (QStringList{QStringLiteral("添加一条空白记录"), QStringLiteral("删除该项对应关系"), QStringLiteral("清空所有对应关系"),
                           QStringLiteral("重新导入对应关系")}));
    ASSERT_EQ(out.MapGrid->rowCount(), 2);
    out.acAddMapRow->trigger();
    EXPECT_EQ(out.MapGrid->rowCount(), 3);
    out.MapGrid->setCurrentCell(2, 1);
    out.acDeleteMapRow->trigger();
    EXPECT_EQ(out.MapGrid->rowCount(), 3) << "a row without a code stays";
    EXPECT_FALSE(out.mappingModified());
    out.MapGrid->setCurrentCell(0, 1);
    out.acDeleteMapRow->trigger();
    EXPECT_EQ(out.MapGrid->rowCount(), 2);
    EXPECT_TRUE(out.mappingRows().isEmpty());
    EXPECT_TRUE(out.mappingModified());
    out.acReloadMapping->trigger();
    EXPECT_EQ(out.mappingRows().size(), 1);
    EXPECT_FALSE(out.mappingModified());
    messages.answers = {forms::mrCancel};
    out.acClearMapping->trigger();
    EXPECT_TRUE(messages.contains(u"是否删除当前所有的科目对应关系记录？"));
    EXPECT_EQ(out.mappingRows().size(), 1);
    messages.answers = {forms::mrOk};
    out.acClearMapping->trigger();
    EXPECT_EQ(out.MapGrid->rowCount(), 7);
    EXPECT_TRUE(out.mappingRows().isEmpty());
    out.acReloadMapping->trigger();
    ASSERT_EQ(out.mappingRows().size(), 1);
    out.next();
    ASSERT_EQ(out.page(), vouchers::TfrmInOutVoucher::ViewVoucher);
    EXPECT_EQ(out.lblCount->text(), QStringLiteral("凭证张数:3"));
    EXPECT_EQ(out.ListGrid->item(0, 6)->text(), QStringLiteral("X1001"));
    out.start();
    ASSERT_FALSE(out.exportedFile.isEmpty());
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("数据文件成功导出，文件路径：")));

    vouchers::TfrmInOutVoucher in(*second->client->dm, 1);
    EXPECT_EQ(in.windowTitle(), QStringLiteral("凭证导入向导"));
    in.edtFileName->setText(out.exportedFile);
    in.next();
    ASSERT_EQ(in.page(), vouchers::TfrmInOutVoucher::Advance) << messages.all().toStdString();
    // The file's code typed into the grid with the system's code beside it.
    in.MapGrid->setRowCount(1);
    in.MapGrid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("X1001")));
    in.MapGrid->setItem(0, 2, new QTableWidgetItem(QStringLiteral("1001")));
    messages.answers = {forms::mrCancel}; // the typed rows are not kept in the table
    const QList<vouchers::CodeRow> typed = in.mappingRows();
    in.next();
    ASSERT_EQ(in.page(), vouchers::TfrmInOutVoucher::Run);
    EXPECT_FALSE(in.btnStart->isEnabled());
    EXPECT_FALSE(in.checkData()) << "the typed mapping went with the reload";
    EXPECT_EQ(in.ErrorList->count(), 3);
    in.back();
    in.setMappingRows(typed);
    in.next();
    ASSERT_TRUE(in.checkData()) << in.ErrorList->count();
    EXPECT_TRUE(in.btnStart->isEnabled());
    in.start();
    EXPECT_EQ(savedVouchers(*second->db), 3);
    EXPECT_EQ(balanceRows(*second->db), balanceRows(*first->db));
}

// The check grid mended in place: the cells the check could not take are
// yellow; a date before the period is typed over, an amount that is no
// number typed anew (the wizard's own check of amounts), an unknown account
// picked on one line and a department name picked once for every line that
// holds it ("单个修改" off) or for one line only (on). Each correction asks
// for the check again; the second check passes and the import stores the
// vouchers as mended.
TEST_P(VoucherFilesTest, TheCheckGridIsMendedInPlaceAndCheckedAgain)
{
    auto books = makeVoucherBooks(GetParam());
    client::TdmClient& dm = *books->client->dm;
    const QString file =
        writeFile(folder.filePath(QStringLiteral("mend.txt")),
                  {QStringLiteral("凭证输出,V350,测试,公司,2026"),
                   fileLine(QStringLiteral("2025-12-31"), QStringLiteral("1"), QStringLiteral("甲"), QStringLiteral("1001"),
                            QStringLiteral("100"), QStringLiteral("0"), QString()),
                   fileLine(QStringLiteral("2025-12-31"), QStringLiteral("1"), QStringLiteral("甲"), QStringLiteral("6001"),
                            QStringLiteral("0"), QStringLiteral("1O0"), QStringLiteral("销售一部")),
                   fileLine(QStringLiteral("2026-01-22"), QStringLiteral("2"), QStringLiteral("乙"), QStringLiteral("9999"),
                            QStringLiteral("40"), QStringLiteral("0"), QString()),
                   fileLine(QStringLiteral("2026-01-22"), QStringLiteral("2"), QStringLiteral("乙"), QStringLiteral("6001"),
                            QStringLiteral("0"), QStringLiteral("25"), QStringLiteral("销售一部")),
                   fileLine(QStringLiteral("2026-01-22"), QStringLiteral("2"), QStringLiteral("乙"), QStringLiteral("6001"),
                            QStringLiteral("0"), QStringLiteral("15"), QStringLiteral("销售一部"))});
    vouchers::TfrmInOutVoucher in(dm, 1);
    in.edtFileName->setText(file);
    in.next();
    ASSERT_EQ(in.page(), vouchers::TfrmInOutVoucher::Advance) << messages.all().toStdString();
    in.next();
    ASSERT_EQ(in.page(), vouchers::TfrmInOutVoucher::Run);
    const auto cell = [&](int row, int field) { return in.ListGrid->item(row, field); };
    const auto yellow = [&](int row, int field) { return cell(row, field)->background().color() == QColor(Qt::yellow); };
    const auto typable = [&](int row, int field) { return bool(cell(row, field)->flags() & Qt::ItemIsEditable); };
    EXPECT_FALSE(typable(0, 1)) << "a date is typed over only once the check failed it";

    EXPECT_FALSE(in.checkData());
    EXPECT_EQ(messages.last(), QStringLiteral("检查出有未知信息，请将变色的数据修改后再运行导入。"));
    const struct {
        int row, field;
        bool yellow, typable;
    } marks[] = {
        {0, 1, true, true},   {1, 1, true, true},   {2, 1, false, false}, // dates: before the period / in it
        {1, 8, true, true},   {0, 7, false, true},                        // "1O0" is no number; amounts are typed anyway
        {2, 6, true, false},  {0, 6, false, false},                       // the account 9999 the set lacks: picked, not typed
        {1, 17, true, false}, {3, 17, true, false}, {4, 17, true, false}, // the department name the set lacks
        {0, 5, false, false},                                             // the summary is neither checked nor typed
    };
    for (const auto& m : marks) {
        EXPECT_EQ(yellow(m.row, m.field), m.yellow) << m.row << "/" << m.field;
        EXPECT_EQ(typable(m.row, m.field), m.typable) << m.row << "/" << m.field;
    }

    // Typed: the dates of voucher 1 and its credit.
    for (int row : {0, 1})
        cell(row, 1)->setText(QStringLiteral("2026-01-21"));
    cell(1, 8)->setText(QStringLiteral("100"));
    EXPECT_EQ(in.btnStart->isEnabled(), false);

    // Picked: the account of one line, the department of every line with
    // that name but the last, which "单个修改" mends alone.
    int pickedAccounts = 0, pickedDepartments = 0;
    const auto accounts = basedata::registerPickerOverride(iface::sbtATypeCW, [&](const basedata::PickRequest&, basedata::TBaseArray& out) {
        ++pickedAccounts;
        basedata::TBaseRecord r;
        r.TypeID = k1001;
        r.UserCode = QStringLiteral("1001");
        r.FullName = QStringLiteral("库存现金");
        out = {r};
        return true;
    });
    const auto departments = basedata::registerPickerOverride(iface::sbtDType,
                                                              [&](const basedata::PickRequest&, basedata::TBaseArray& out) {
                                                                  ++pickedDepartments;
                                                                  basedata::TBaseRecord r;
                                                                  r.TypeID = kD1;
                                                                  r.UserCode = QStringLiteral("D1");
                                                                  r.FullName = pickedDepartments == 1 ? QStringLiteral("销售部")
                                                                                                      : QStringLiteral("D1");
                                                                  out = {r};
                                                                  return true;
                                                              });
    in.cbSingle->setChecked(true);
    in.pickIntoCheckGrid(4, 17);
    EXPECT_EQ(cell(4, 17)->text(), QStringLiteral("销售部"));
    EXPECT_EQ(cell(3, 17)->text(), QStringLiteral("销售一部")) << "单个修改: the one line";
    EXPECT_TRUE(yellow(3, 17));
    EXPECT_FALSE(yellow(4, 17));
    in.cbSingle->setChecked(false);
    in.pickIntoCheckGrid(1, 17);
    for (int row : {1, 3})
        EXPECT_EQ(cell(row, 17)->text(), QStringLiteral("D1")) << row << ": every line with the same name";
    EXPECT_EQ(cell(4, 17)->text(), QStringLiteral("销售部")) << "a line already mended keeps its name";
    EXPECT_FALSE(yellow(3, 17));
    in.pickIntoCheckGrid(2, 6);
    EXPECT_EQ(cell(2, 6)->text(), QStringLiteral("1001")) << "an account by its code";
    EXPECT_EQ(cell(3, 6)->text(), QStringLiteral("6001"));
    in.pickIntoCheckGrid(2, 5); // the summary has no picker
    EXPECT_EQ(pickedAccounts, 1);
    EXPECT_EQ(pickedDepartments, 2);
    basedata::registerPickerOverride(iface::sbtATypeCW, accounts);
    basedata::registerPickerOverride(iface::sbtDType, departments);

    EXPECT_FALSE(in.btnStart->isEnabled());
    ASSERT_TRUE(in.checkData()) << in.ErrorList->count() << " " << messages.all().toStdString();
    EXPECT_EQ(messages.last(), QStringLiteral("数据检查成功!可以运行导入。"));
    EXPECT_TRUE(in.btnStart->isEnabled());
    in.start();
    EXPECT_EQ(savedVouchers(*books->db), 2) << messages.all().toStdString();
    db::SqlQuery q(*books->db,
                   QStringLiteral(
                       "SELECT h.Date, d.acid, d.JF_Ttotal, d.DF_Ttotal, d.proctid FROM Pz_sd d "
                       "JOIN Pz_sd_lead h ON h.dcode = d.dcode WHERE h.Draft = 2 ORDER BY h.Date, d.JF_Ttotal DESC, d.DF_Ttotal DESC"));
    q.exec();
    QStringList stored;
    while (q.next())
        stored.append(QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(q.value(0).toString().left(10), q.value(1).toString())
                          .arg(q.value(2).toDouble() / 10000)
                          .arg(q.value(3).toDouble() / 10000)
                          .arg(q.value(4).toString()));
    EXPECT_EQ(stored,
              (QStringList{QStringLiteral("2026-01-21 %1 100 0 ").arg(k1001), QStringLiteral("2026-01-21 %1 0 100 %2").arg(k6001, kD1),
                           QStringLiteral("2026-01-22 %1 40 0 ").arg(k1001), QStringLiteral("2026-01-22 %1 0 25 %2").arg(k6001, kD1),
                           QStringLiteral("2026-01-22 %1 0 15 %2").arg(k6001, kD1)}));
    EXPECT_TRUE(ledgerFaults(*books->db).isEmpty()) << ledgerFaults(*books->db).join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, VoucherFilesTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

} // namespace ledra::test
