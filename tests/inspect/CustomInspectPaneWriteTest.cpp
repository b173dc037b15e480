// The custom inspect pane's Apply as the user sees it: an edit of one of two lines on the same
// word is what the device keeps, and a device that stops answering during the write leaves the
// typed texts in their cells, named in a red status.

#include <QMenu>
#include <QPushButton>

#include "controls/TlvHorizontalListControl.h"
#include "inspect/TlvDlgInspectCustom.h"
#include "inspect/engine/TlvCustomInspectWindow.h"
#include "sim/DeviceSimulator.h"
#include "support/EventLoopWait.h"
#include "tests/inspect/InspectTestSupport.h"

namespace {

class CustomPaneWriteTest : public inspecttest::InspectFixture {
protected:
    void SetUp() override {
        InspectFixture::SetUp();
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        UseEthernet("Sim", "127.0.0.1", device.TcpPort(), 300);
    }
    TlvDlgInspectCustom* OpenPane(const std::string& file) {
        folder.Write("custom/test.ciw", file);
        RegisterCustomInspectPane(App());
        window = OpenWindow(false);
        window->MenuOfButton(7713)->actions().back()->trigger();
        auto* pane = dynamic_cast<TlvDlgInspectCustom*>(window->CurrentPane());
        if (pane) WaitForJob();
        return pane;
    }
    void WaitForJob() { EXPECT_EVENTUALLY(!window->IsDeviceJobRunning(), 20000); }
    QString Value(TlvDlgInspectCustom* pane, std::size_t line) const {
        return pane->List()->GetItemText(pane->RowOfLine(line), 2);
    }
    void Type(TlvDlgInspectCustom* pane, std::size_t line, const QString& text) {
        pane->List()->SetItemText(pane->RowOfLine(line), 2, text);
    }

    devsim::DeviceSimulator device;
    TlvDlgInspectMemMap* window = nullptr;
};

TEST_F(CustomPaneWriteTest, AnEditOfOneOfTwoLinesOnAWordIsWhatTheDeviceKeeps) {
    device.SetQuadlet(0xF0D81000, 0x11111111);
    TlvDlgInspectCustom* pane = OpenPane(
        "MENU=\"Same word\"\n"
        "\"sim\",F0D81000,INT,INT,RW,\"Word as INT\"\n"
        "\"sim\",F0D81000,UINT,HEX,RW,\"Same word as HEX\"\n");
    ASSERT_NE(nullptr, pane);
    Type(pane, 0, QStringLiteral("305419896"));
    pane->ApplyButton()->click();
    WaitForJob();
    EXPECT_EQ(0x12345678u, device.GetQuadlet(0xF0D81000));
    EXPECT_EQ(QStringLiteral("305419896"), Value(pane, 0));
    EXPECT_EQ(QStringLiteral("0x 12345678"), Value(pane, 1));
    EXPECT_FALSE(window->IsStatusRed()) << window->StatusText().toStdString();

    // Both edited: refused, naming both; nothing sent.
    device.ClearLog();
    Type(pane, 0, QStringLiteral("1"));
    Type(pane, 1, QStringLiteral("0x 00000002"));
    pane->ApplyButton()->click();
    WaitForJob();
    EXPECT_TRUE(device.Log().empty());
    EXPECT_EQ(QStringLiteral("Error with data at \"Word as INT\": shares bytes with \"Same word as HEX\", also edited. "
                             "Nothing written to brain."),
              window->StatusText());
    EXPECT_TRUE(window->IsStatusRed());
}

TEST_F(CustomPaneWriteTest, ADeviceLostDuringTheWriteLeavesTheTypedTextsNamedInRed) {
    std::string file = "MENU=\"Seven\"\n";
    for (int i = 0; i < 7; ++i) file += "\"sim\",F0D8" + std::to_string(1000 + 4 * i) + ",INT,INT,RW,\"Line " + std::to_string(i) + "\"\n";
    TlvDlgInspectCustom* pane = OpenPane(file);
    ASSERT_NE(nullptr, pane);
    for (std::size_t i = 0; i < 7; ++i) Type(pane, i, QString::number(100 + i));
    device.ClearLog();
    // The opening's requests (a read of the unit) and two lines answered, then silence.
    device.AddFault({devsim::FaultKind::NoReply, devsim::RequestKind::Write, 0, 0xFFFFFFFF, 2, 0});
    pane->ApplyButton()->click();
    WaitForJob();
    std::size_t writes = 0;
    for (const auto& r : device.Log()) writes += r.kind == devsim::RequestKind::Write ? 1 : 0;
    EXPECT_EQ(3u, writes) << "no write after the one left unanswered";
    EXPECT_EQ(100u, device.GetQuadlet(0xF0D81000));
    EXPECT_EQ(0u, device.GetQuadlet(0xF0D81008));
    EXPECT_TRUE(window->IsStatusRed());
    EXPECT_TRUE(window->StatusText().startsWith(QStringLiteral("Error writing area: ")));
    EXPECT_TRUE(window->StatusText().endsWith(
        QStringLiteral(" - not written: \"Line 2\", \"Line 3\", \"Line 4\", \"Line 5\", \"Line 6\"")))
        << window->StatusText().toStdString();
    for (std::size_t i = 2; i < 7; ++i) EXPECT_EQ(QString::number(100 + i), Value(pane, i)) << i;
    // Answering again, a second Apply writes the lines left.
    device.ClearFaults();
    device.ClearLog();
    pane->ApplyButton()->click();
    WaitForJob();
    EXPECT_EQ(106u, device.GetQuadlet(0xF0D81024));  // the addresses count on in decimal digits
    EXPECT_FALSE(window->IsStatusRed()) << window->StatusText().toStdString();
}

}  // namespace
