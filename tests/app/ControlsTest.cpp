/*
 * Tests shared controls: the fixed-pitch font helper, TlvUtilControlLayout's moving and stretching
 * of dialog controls when the dialog resizes, CLinkButton's keys, hover colours and sizing, and
 * TlvBitmap's file loading. Controls are tagged by WithId and found by FindControl. The layout
 * registers a control by id and dialog and finds it again at each Relayout, which is why a deleted
 * control is simply skipped.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "controls/CLinkButton.h"
#include "controls/ControlIds.h"
#include "controls/FixedPitchFont.h"
#include "controls/ResourceImages.h"
#include "controls/TlvBitmap.h"
#include "controls/TlvUtilControlLayout.h"
#include "support/ScratchFolder.h"

namespace {

// Whatever fonts the machine has, the font the fixed-pitch windows take resolves as one.
TEST(FixedPitchFont, ResolvesToAFixedPitchFontAtTheSizeAsked) {
    // Each size is checked both for fixed pitch and for keeping the asked point size.
    for (const int points : {8, 9, 10}) {
        const QFont font = FixedPitchFont(points);
        EXPECT_TRUE(QFontInfo(font).fixedPitch()) << QFontInfo(font).family().toStdString();
        EXPECT_EQ(points, font.pointSize());
    }
}

struct ModeCase {
    short horizontal;
    short vertical;
    QRect after;  // the control at (20, 30, 50, 40) once the dialog grew by 100 x 100
};

// Along each axis, mode 0 stretches the control by the dialog's growth, 1 leaves it alone, and 2
// moves it by the growth; mode 3 on either axis leaves the control where it was. Here the dialog
// grows from 300 x 200 to 400 x 300. So {0, 0} turns width 50 into 150 and height 40 into 140, and
// {2, 2} moves (20, 30) to (120, 130).
TEST(ControlLayout, NineModePairsAndModeThreeNeverMoves) {
    const ModeCase cases[] = {
        {0, 0, {20, 30, 150, 140}}, {0, 1, {20, 30, 150, 40}}, {0, 2, {20, 130, 150, 40}},
        {1, 0, {20, 30, 50, 140}},  {1, 1, {20, 30, 50, 40}},  {1, 2, {20, 130, 50, 40}},
        {2, 0, {120, 30, 50, 140}}, {2, 1, {120, 30, 50, 40}}, {2, 2, {120, 130, 50, 40}},
        {3, 0, {20, 30, 50, 40}},   {0, 3, {20, 30, 50, 40}},
    };
    QWidget dialog;
    dialog.resize(300, 200);
    TlvUtilControlLayout layout;
    // With nothing registered, Relayout reports false.
    EXPECT_FALSE(layout.Relayout(&dialog));
    int id = 1000;
    for (const ModeCase& c : cases) {
        auto* control = WithId(new QLabel(&dialog), id);
        control->setGeometry(20, 30, 50, 40);
        ASSERT_TRUE(layout.AddControl(id++, &dialog, c.horizontal, c.vertical));
    }
    // Registration fails for an id with no control in the dialog and for a null dialog.
    EXPECT_FALSE(layout.AddControl(1, &dialog, 0, 0));
    EXPECT_FALSE(layout.AddControl(1000, nullptr, 0, 0));

    // The fifth case's control is deleted; Relayout still succeeds, and the loop skips that index.
    delete FindControl(&dialog, 1000 + 4);  // a control that vanished is skipped
    dialog.resize(400, 300);
    ASSERT_TRUE(layout.Relayout(&dialog));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (i == 4) continue;
        const QWidget* control = FindControl(&dialog, 1000 + static_cast<int>(i));
        EXPECT_EQ(cases[i].after, control->geometry()) << cases[i].horizontal << "/" << cases[i].vertical;
    }
}

// A control inside a group box is still found by id and follows the dialog's growth of (50, 60),
// moving from (200, 150) to (250, 210), although its group was not resized.
TEST(ControlLayout, NestedControlsFollowTheDialog) {
    QWidget dialog;
    dialog.resize(300, 200);
    auto* group = new QWidget(&dialog);
    group->setGeometry(10, 10, 280, 180);
    auto* button = WithId(new QPushButton(group), 7);
    button->setGeometry(200, 150, 60, 20);
    TlvUtilControlLayout layout;
    ASSERT_TRUE(layout.AddControl(7, &dialog, 2, 2));
    dialog.resize(350, 260);
    layout.Relayout(&dialog);
    EXPECT_EQ(QRect(250, 210, 60, 20), button->geometry());
}

class LinkButtonInDialog : public ::testing::Test {
protected:
    // The link is given focus in an active dialog with a default OK button, so key tests can tell
    // whether Enter reaches the link or the default button.
    void SetUp() override {
        link = WithId(new CLinkButton(QStringLiteral("More Info"), &dialog), 10131);
        link->move(10, 10);
        ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->move(10, 60);
        ok->setDefault(true);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        link->setFocus();
    }
    QDialog dialog;
    CLinkButton* link = nullptr;
    QPushButton* ok = nullptr;
};

// Space clicks on release, as a push button does. Return and Enter neither click the link nor
// trigger the default OK, so the dialog stays open. A mouse click still clicks.
TEST_F(LinkButtonInDialog, SpaceClicksOnceEnterNever) {
    QSignalSpy clicks(link, &QAbstractButton::clicked);
    QSignalSpy defaults(ok, &QAbstractButton::clicked);
    QTest::keyPress(link, Qt::Key_Space);
    EXPECT_EQ(0, clicks.count());
    QTest::keyRelease(link, Qt::Key_Space);
    EXPECT_EQ(1, clicks.count());
    QTest::keyClick(link, Qt::Key_Return);
    QTest::keyClick(link, Qt::Key_Enter);
    EXPECT_EQ(1, clicks.count());
    EXPECT_EQ(0, defaults.count());
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(2, clicks.count());
}

// The text colour is (0, 0, 220) at rest and (32, 64, 255) while hovered, and it goes back on
// Leave.
TEST_F(LinkButtonInDialog, HoverColourAndUnderline) {
    EXPECT_EQ(QColor(0, 0, 220), link->CurrentTextColour());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(link, &enter);
    EXPECT_TRUE(link->IsHovered());
    EXPECT_EQ(QColor(32, 64, 255), link->CurrentTextColour());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_FALSE(link->IsHovered());
    EXPECT_EQ(QColor(0, 0, 220), link->CurrentTextColour());
}

// The width is set at construction to the text's advance plus 6, and setText does not refit it.
// Setting an image refits the width to text + image width 16 + gap 3 + 6 and the height to at
// least 16 + 4. SetBitmap(0, ...) removes the image and narrows the button again.
TEST(LinkButton, SizeFollowsTheContentOnlyWhenRefitted) {
    CLinkButton link(QStringLiteral("Scaling"));
    const QSize plain = link.size();
    EXPECT_EQ(QFontMetrics(link.font()).horizontalAdvance(QStringLiteral("Scaling")) + 6, plain.width());
    link.setText(QStringLiteral("Scaling and more text"));
    EXPECT_EQ(plain, link.size());
    link.SetImageGap(3);
    link.SetBitmap(resource_images::kLinkImages, 16, 16, 0x800080);
    link.SetImageIndex(2);
    EXPECT_EQ(QFontMetrics(link.font()).horizontalAdvance(QStringLiteral("Scaling and more text")) + 16 + 3 + 6,
              link.size().width());
    EXPECT_GE(link.size().height(), 16 + 4);
    link.SetBitmap(0, 16, 16, 0);
    EXPECT_LT(link.size().width(), QFontMetrics(link.font()).horizontalAdvance(link.text()) + 16);
}

TEST(LinkButton, AMultiLineButtonKeepsItsWidthAndWraps) {
    CLinkButton link(QStringLiteral("Files in RAM not preserved because of setting in Options.def"));
    link.SetMultiLine(true);
    link.resize(120, 10);
    // Called twice to show that refitting a multi-line button is stable: the width stays 120 and
    // only the height grows to wrap the text.
    link.SizeToContent();
    link.SizeToContent();
    EXPECT_EQ(120, link.width());
    EXPECT_GT(link.height(), 2 * QFontMetrics(link.font()).height());
}

// Two images are saved as BMP files. Loading a file that does not exist fails and leaves the
// bitmap null. The first real load succeeds, and a second load into the same bitmap returns false,
// while the pixmap keeps the first image's 32 x 32 size.
TEST(Bitmap, LoadsOnceFromAFile) {
    testsupport::ScratchFolder folder;
    const QString path = QString::fromStdString(folder.Str() + "/splash.bmp");
    ASSERT_TRUE(LoadResourceImage(resource_images::kProgramIcon).save(path, "BMP"));
    const QString other = QString::fromStdString(folder.Str() + "/other.bmp");
    ASSERT_TRUE(LoadResourceImage(resource_images::kLinkImages).save(other, "BMP"));

    TlvBitmap missing;
    EXPECT_FALSE(missing.LoadFromFile(QString::fromStdString(folder.Str() + "/none.bmp")));
    EXPECT_TRUE(missing.IsNull());
    TlvBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromFile(path));
    EXPECT_FALSE(bitmap.LoadFromFile(other));
    EXPECT_EQ(QSize(32, 32), bitmap.Pixmap().size());
}

}  // namespace
