/*
 * Covers several small dialogs. These are the about box's texts built from version fields, the
 * message list's Copy button and its fixed margins on resize, the progress dialog's cancel state,
 * its updates from another thread and the owner state it gives back, and the restart prompt's
 * result codes. Each test builds the dialog directly, drives it with QTest clicks and keys, and
 * reads labels, the clipboard or the dialog result.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <thread>

#include "AppTestSupport.h"
#include "app/CAboutDlg.h"
#include "app/TlvDlgMessageList.h"
#include "app/TlvDlgProgress.h"
#include "app/TlvDlgRestartPrompt.h"
#include "controls/ControlIds.h"

namespace {

TEST(AboutTexts, FollowTheVersionRules) {
    ProgramVersionInfo full;
    full.productName = "Korelix";
    full.hasFixedInfo = true;
    // The high and low 16-bit halves of productVersionMs give major 3 and minor 1, shown as 3.1.
    full.productVersionMs = (3u << 16) | 1u;
    full.productVersionLs = (1u << 16) | 0u;
    full.privateBuild = "Build 7";
    full.legalCopyright = "Copyright (C) 2026";
    full.companyName = "Talvane";

    struct Case {
        const char* name;
        std::uint32_t stage, revision;
        bool company;
        AboutTexts expected;
    };
    const Case cases[] = {
        {"beta", 1, 0, true, {"Korelix Version B3.1a", "Build 7", "Copyright (C) 2026 Talvane"}},
        {"release z", 2, 25, true, {"Korelix Version R3.1z", "Build 7", "Copyright (C) 2026 Talvane"}},
        {"stage word 4", 4, 1, true, {"Korelix Version ?3.1b", "Build 7", "Copyright (C) 2026 Talvane"}},
        {"revision 26", 3, 26, true, {"Korelix Version S3.1?", "Build 7", "Copyright (C) 2026 Talvane"}},
        {"no company name", 0, 0, false, {"", "", ""}},
    };
    for (const Case& c : cases) {
        ProgramVersionInfo info = full;
        // In the low word the high half is the stage, giving the letter before the number (1 B, 2
        // R, 3 S, 4 ?), and the low half is the revision, giving the letter after it (0 a, 25 z,
        // 26 ?).
        info.productVersionLs = (c.stage << 16) | c.revision;
        if (!c.company) info.companyName.reset();
        const AboutTexts texts = MakeAboutTexts(info);
        EXPECT_EQ(texts.version, c.expected.version) << c.name;
        EXPECT_EQ(texts.build, c.expected.build) << c.name;
        EXPECT_EQ(texts.legal, c.expected.legal) << c.name;
    }
    // Without a legal notice nothing shows either.
    ProgramVersionInfo noLegal = full;
    noLegal.legalCopyright.reset();
    EXPECT_EQ(MakeAboutTexts(noLegal).version, "");

    // The box shows this build's texts.
    CAboutDlg box;
    // The box's version label must show the same text that Texts() reports for the running
    // program's own version data.
    EXPECT_EQ(box.findChild<QLabel*>(ControlName(CAboutDlg::kVersionText))->text().toStdString(), box.Texts().version);
    EXPECT_EQ(box.Texts().version.rfind("Korelix Version ", 0), 0u);
}

TEST(MessageList, CopiesItsLinesAndKeepsItsMarginsWhenResized) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));

    // With no lines, Copy leaves the clipboard as it was rather than clearing it.
    TlvDlgMessageList empty({}, "Nothing");
    empty.show();
    EXPECT_TRUE(empty.TextControl()->toPlainText().isEmpty());
    QTest::mouseClick(empty.CopyButton(), Qt::LeftButton);
    EXPECT_EQ(clipboard->text(), QStringLiteral("before"));

    TlvDlgMessageList list({"first", "second \xE9"}, "Status Read");
    list.show();
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Status Read"));
    QTest::mouseClick(list.CopyButton(), Qt::LeftButton);
    // Every line is followed by CR LF, the last one too; the lines' bytes are read as Latin-1, as
    // the expected text is built with fromLatin1.
    EXPECT_EQ(clipboard->text(), QString::fromLatin1("first\r\nsecond \xE9\r\n"));

    list.resize(700, 500);
    // The layout is applied when events run, so geometry is read only after processEvents.
    QApplication::processEvents();
    // QRect's bottom and right are inclusive, hence the +1; after the resize to 700 by 500, the
    // button's bottom margin, the text control's right margin and the gap between them each stay
    // 16 pixels.
    EXPECT_EQ(list.CopyButton()->geometry().bottom() + 1, list.height() - 16);
    EXPECT_EQ(list.TextControl()->geometry().right() + 1, list.width() - 16);
    EXPECT_EQ(list.TextControl()->geometry().bottom() + 1, list.CopyButton()->geometry().top() - 16);
}

TEST(ProgressDialog, CancelGreysAndTheOwnerComesBackAsItWas) {
    QWidget owner;
    owner.show();
    {
        TlvDlgProgress progress;
        // Create disables the owner while the dialog is up; the dialog itself stays enabled.
        ASSERT_TRUE(progress.Create(&owner));
        EXPECT_FALSE(owner.isEnabled());
        EXPECT_TRUE(progress.isEnabled());
        EXPECT_FALSE(progress.IsCancelled());
        // Cancel only records the request and greys the button; the job has to poll IsCancelled
        // and close the dialog itself.
        QTest::mouseClick(progress.CancelButton(), Qt::LeftButton);
        EXPECT_TRUE(progress.IsCancelled());
        EXPECT_FALSE(progress.CancelButton()->isEnabled());
        EXPECT_TRUE(progress.isVisible());  // it does not close by itself

        // A device job reports from its worker; the texts arrive by queued calls.
        std::thread worker([&progress] {
            progress.SetStatus("Sending...");
            progress.StepIt();
        });
        worker.join();
        QApplication::processEvents();
        EXPECT_EQ(progress.StatusLabel()->text(), QStringLiteral("Sending..."));
        // One StepIt from the start leaves the bar at 10.
        EXPECT_EQ(progress.Bar()->value(), 10);

        progress.DestroyWindow();
        EXPECT_TRUE(owner.isEnabled());
        EXPECT_FALSE(progress.isVisible());
    }

    // An owner already disabled before Create stays disabled after DestroyWindow: the dialog gives
    // back the state it found.
    owner.setEnabled(false);
    {
        TlvDlgProgress progress;
        progress.Create(&owner);
        progress.DestroyWindow();
    }
    EXPECT_FALSE(owner.isEnabled());
    owner.setEnabled(true);
    {
        // The destructor gives the owner back too.
        TlvDlgProgress progress;
        // Create without DestroyWindow; leaving the scope runs the destructor, which enables the
        // owner again.
        progress.Create(&owner);
    }
    EXPECT_TRUE(owner.isEnabled());
}

class RestartPrompt : public apptest::AppFixture {};

TEST_F(RestartPrompt, RestartGivesItsIdAndEverythingElseCancel) {
    {
        TlvDlgRestartPrompt prompt(App());
        prompt.show();
        // The Restart button ends the dialog with its own id, 10404.
        QTest::mouseClick(prompt.findChild<QPushButton*>(ControlName(TlvDlgRestartPrompt::kRestart)), Qt::LeftButton);
        EXPECT_EQ(prompt.result(), 10404);
    }
    {
        TlvDlgRestartPrompt prompt(App());
        prompt.show();
        // Escape ends it with 2, the cancel result.
        QTest::keyClick(&prompt, Qt::Key_Escape);
        EXPECT_EQ(prompt.result(), 2);
    }
}

}  // namespace
