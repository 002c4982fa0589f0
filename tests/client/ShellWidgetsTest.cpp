/*
 * Checks that the splash window takes its picture from FACE.JPG in the folder it is given, and
 * still shows its status text when that file is missing.
 */
#include "client/shell/TfrmSplash.h"

#include "support/TempDir.h"

#include <QtGui/QImage>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

using namespace ledra::client;

TEST(Splash, ShowsFaceJpgWhenThereIsOneAndItsStatusText)
{
    ledra::test::TempDir folder;
    {
        TfrmSplash bare(folder.path());
        EXPECT_EQ(bare.size(), QSize(451, 249));
        EXPECT_TRUE(bare.image()->pixmap().isNull()); // frame and status text only
        EXPECT_EQ(bare.prompt()->text(), "正在装入系统，请稍等...");
        bare.ShowStatus(QStringLiteral("正在装入系统，请稍后..."));
        EXPECT_EQ(bare.prompt()->text(), "正在装入系统，请稍后...");
    }
    // The picture is written only after the bare splash has been checked, so the same folder
    // serves both cases.
    QImage face(40, 20, QImage::Format_RGB32);
    face.fill(Qt::darkCyan);
    ASSERT_TRUE(face.save(folder.file(QStringLiteral("FACE.JPG")), "JPG"));
    TfrmSplash withFace(folder.path());
    EXPECT_FALSE(withFace.image()->pixmap().isNull());
}
