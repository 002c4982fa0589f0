// The amount edit, its header and the foreign-currency cell on the screen:
// typed keys reach the amount, the digits are painted (or not) as the amount
// and focus say, clicks report their cell, and the foreign cell's rate and
// events.
#include "controls/voucher/VtqVoucherEdit.h"

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

using namespace ledra::controls;

namespace {

QImage render(QWidget& w)
{
    QImage image(w.size(), QImage::Format_RGB32);
    w.render(&image);
    return image;
}

// Whether cell i (1 = rightmost) holds ink of the colour (black or red; the
// text is smoothed, so near colours count).
bool cellHas(const QImage& image, int cell, Qt::GlobalColor ink)
{
    const auto matches = [ink](const QColor& c) {
        return ink == Qt::red ? c.red() > 150 && c.green() < 110 && c.blue() < 110 : c.red() < 110 && c.green() < 110 && c.blue() < 110;
    };
    const double w = image.width() / 12.0;
    const int x0 = int(image.width() - cell * w) + 2, x1 = int(image.width() - (cell - 1) * w) - 2;
    for (int x = x0; x < x1; ++x)
        for (int y = 2; y < image.height() - 2; ++y)
            if (matches(image.pixelColor(x, y)))
                return true;
    return false;
}

} // namespace

TEST(VoucherEditWidget, TypedKeysAndEvents)
{
    TVtqVoucherEdit edit;
    double asked = 0;
    edit.OnChange = [&](QObject* sender, double value, bool& canChange) {
        EXPECT_EQ(sender, &edit);
        asked = value;
        canChange = value < 1000;
    };
    int spaces = 0, equals = 0;
    QList<int> passed;
    edit.OnSpaceKey = [&](TVtqVoucherEdit*) { ++spaces; };
    edit.OnEqualKey = [&](TVtqVoucherEdit*) { ++equals; };
    edit.OnControlKeyDown = [&](TVtqVoucherEdit*, VoucherChildKey& key) { passed << key.key; };
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("123.45"));
    EXPECT_EQ(edit.Caption(), QStringLiteral("123.45"));
    EXPECT_EQ(edit.core().caretCell(), 1);
    // The handler vetoes 1000 and more: the amount stays.
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_9);
    EXPECT_DOUBLE_EQ(asked, 9123.45);
    EXPECT_EQ(edit.Caption(), QStringLiteral("123.45"));
    QTest::keyClick(&edit, Qt::Key_Minus);
    EXPECT_TRUE(edit.RedWord());
    QTest::keyClick(&edit, Qt::Key_Space);
    QTest::keyClick(&edit, Qt::Key_Equal);
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Down);
    QTest::keyClick(&edit, Qt::Key_Tab);
    EXPECT_EQ(spaces, 1);
    EXPECT_EQ(equals, 1);
    EXPECT_EQ(passed, (QList<int>{Qt::Key_Return, Qt::Key_Down, Qt::Key_Tab}));

    // Entering again puts the caret under the units; the bar blinks.
    edit.clearFocus();
    edit.setFocus();
    EXPECT_EQ(edit.core().caretCell(), 3);
    EXPECT_TRUE(edit.caretShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !edit.caretShown(); }, 1000));
}

TEST(VoucherEditWidget, PaintsDigitsByAmountAndFocus)
{
    TVtqVoucherEdit edit;
    edit.resize(120, 42);
    // A zero without the focus leaves the cells empty...
    QImage image = render(edit);
    EXPECT_FALSE(cellHas(image, 1, Qt::black));
    EXPECT_FALSE(cellHas(image, 3, Qt::black));
    // ...unless NeedDrawZero asks for "000".
    edit.SetNeedDrawZero(true);
    image = render(edit);
    for (int cell : {1, 2, 3})
        EXPECT_TRUE(cellHas(image, cell, Qt::black)) << cell;
    EXPECT_FALSE(cellHas(image, 4, Qt::black));

    // Red ink for a negative amount; the decimal rule in red between 元 and 角.
    edit.SetValue(-45.6);
    image = render(edit);
    EXPECT_TRUE(cellHas(image, 4, Qt::red));
    EXPECT_FALSE(cellHas(image, 4, Qt::black));
    EXPECT_EQ(image.pixelColor(100, 20), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(40, 20), QColor(0x80, 0x80, 0x80)); // thousands rule
}

TEST(VoucherEditWidget, ClickReportsTheCell)
{
    TVtqVoucherEdit edit;
    edit.resize(120, 42);
    edit.SetValue(123.45);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    int reported = 0;
    edit.OnMouseDownSelf = [&](TVtqVoucherEdit*, Qt::MouseButton, Qt::KeyboardModifiers, int cell, int) { reported = cell; };
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(3, 20));
    EXPECT_EQ(reported, 12);
    EXPECT_EQ(edit.core().caretCell(), 3);
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(75, 20));
    EXPECT_EQ(reported, 5);
    EXPECT_EQ(edit.core().caretCell(), 5);
}

TEST(VoucherEditWidget, HeaderAndForeignCell)
{
    TVtqVCHHeader header;
    header.InstalledFonts = [] { return QStringList{QStringLiteral("宋体"), QStringLiteral("Serif")}; };
    header.SetFontName(QStringLiteral("NotInstalled"));
    EXPECT_EQ(header.FontName(), QStringLiteral("宋体"));
    header.SetFontName(QStringLiteral("Serif"));
    EXPECT_EQ(header.FontName(), QStringLiteral("Serif"));
    EXPECT_FALSE(header.isEnabled());
    header.resize(120, 21);
    header.SetFontColor(Qt::blue);
    const QImage image = render(header);
    bool captions = false;
    for (int x = 0; x < image.width() && !captions; ++x)
        for (int y = 2; y < 19 && !captions; ++y)
            captions = image.pixelColor(x, y).blue() > 120 && image.pixelColor(x, y).red() < 100;
    EXPECT_TRUE(captions);
    // Regression: the digit captions overlapped where the font ignores the
    // stretch; at any ruler size a caption fits its cell.
    for (const QSize size : {QSize(120, 21), QSize(172, 26), QSize(90, 30)}) {
        const QFontMetrics fm(header.captionFont(size));
        const double cell = size.width() / 12.0;
        for (const QString& caption : {QStringLiteral("十"), QStringLiteral("亿"), QStringLiteral("分")})
            EXPECT_LE(fm.horizontalAdvance(caption), cell + 2) << size.width() << "x" << size.height();
    }

    QWidget form;
    TOutMoneyEdit out(&form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(out.RateLabel()->text(), QStringLiteral("0.00"));
    out.SetOutRate(0.00000005);
    EXPECT_EQ(out.RateLabel()->text(), QStringLiteral("0.00"));
    out.SetOutRate(8.276543219);
    EXPECT_EQ(out.RateLabel()->text(), QStringLiteral("8.276543"));
    EXPECT_DOUBLE_EQ(out.OutRate(), 8.276543);
    out.resize(120, 48);
    EXPECT_EQ(out.AmountCell()->geometry(), QRect(0, 0, 120, 24));
    EXPECT_EQ(out.RateLabel()->x(), 35);

    QObject* sender = nullptr;
    out.OnChange = [&](QObject* s, double, bool&) { sender = s; };
    int rateClicks = 0;
    out.OnOutRateClick = [&](TOutMoneyEdit*) { ++rateClicks; };
    out.SetCaption(QStringLiteral("25"));
    EXPECT_EQ(sender, &out);
    QTest::mouseClick(out.RateLabel(), Qt::LeftButton);
    EXPECT_EQ(rateClicks, 1);
    out.Clear();
    EXPECT_EQ(out.Caption(), QStringLiteral("0.00"));
    EXPECT_TRUE(out.OutKind().isEmpty());
    EXPECT_DOUBLE_EQ(out.OutRate(), 0.0);
}
