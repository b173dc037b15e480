// Escape, Close and F1 act without the text typed into a box: a device typed into the Inspect
// window's box and not taken is dropped with the window (never added to the device list), a
// refused value never keeps Escape from closing, and Escape meant for an open drop-down list
// closes the list only. A click on a button that takes the focus from a box refusing its text
// presses nothing, as a key would not: the refusal stays in sight.

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

#include "inspect/PointPanesRegistration.h"
#include "inspect/TlvDlgInspectAnalogPoint.h"
#include "sim/PointBehaviour.h"
#include "support/EventLoopWait.h"
#include "tests/inspect/InspectTestSupport.h"

namespace {

using inspecttest::InspectFixture;

constexpr const char* kTypedAddress = "198.51.100.7";

bool Listed(const TlvDeviceList& list, const std::string& name) {
    for (const auto& device : list.GetDevices())
        if (device->GetName() == name) return true;
    return false;
}

// Lets a closed window go (it is deleted later).
void Flush() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class CloseAndHelpKeysTest : public InspectFixture {
protected:
    void SetUp() override {
        InspectFixture::SetUp();
        first = UseEthernet("first");
        window = OpenWindow(false);
        ASSERT_NE(nullptr, window.data());
    }
    void TearDown() override {
        delete window.data();
        InspectFixture::TearDown();
    }

    TlvInspectHost::Connection first;
    QPointer<TlvDlgInspectMemMap> window;
};

TEST_F(CloseAndHelpKeysTest, HelpAndEscapeLeaveADeviceTypedIntoTheBoxUntaken) {
    const std::size_t devices = List().GetDevices().size();
    inspecttest::TypeIntoDeviceBox(window, QString::fromLatin1(kTypedAddress));
    QTest::keyClick(window->DeviceBox(), Qt::Key_F1);
    EXPECT_EQ(first, window->GetDeviceConnection());
    EXPECT_EQ(QString::fromLatin1(kTypedAddress), window->DeviceBox()->currentText());  // still there, as typed

    QTest::keyClick(window->DeviceBox(), Qt::Key_Escape);
    Flush();
    EXPECT_TRUE(!window || !window->isVisible());
    EXPECT_EQ(devices, List().GetDevices().size());
    EXPECT_FALSE(Listed(List(), kTypedAddress));
    EXPECT_EQ(first, List().GetCurrentDevice());
}

TEST_F(CloseAndHelpKeysTest, EscapeInAnOpenDropDownListClosesTheListOnly) {
    QComboBox* box = window->DeviceBox();
    box->showPopup();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(nullptr, popup);
    QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);  // as the keyboard gives it: to the list's window
    Flush();
    EXPECT_EQ(nullptr, QApplication::activePopupWidget());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());

    QTest::keyClick(box, Qt::Key_Escape);  // the next closes the window
    Flush();
    EXPECT_TRUE(!window || !window->isVisible());
}

// The two-point calibration of the analog point pane on a simulated unit.
class CalibrationKeysTest : public InspectFixture {
protected:
    void SetUp() override {
        InspectFixture::SetUp();
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        devsim::InstallPointBehaviour(device);
        UseEthernet("sim", "127.0.0.1", device.TcpPort(), 2000);
        App();
        RegisterPointPanes(*app);
        const auto layout = devsim::PointLayout::Points4096;
        devsim::SetPointLayout(device, layout);
        devsim::PresetModuleType(device, layout, 0, 0x41);
        devsim::PresetPointRecord(device, layout, 0, {0x41, 0x0C, 0, 0.5f, 2.0f, 10.0f, -10.0f, 0, 0, 0, "Level"});
        devsim::PresetAnalogValues(device, layout, 0, 2.0f, 100.0f, 1.0f, 9.0f, 77);
        window = OpenWindow(false);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        window->SetSelectedModule(0);
        window->SetSelectedPoint(0);
        window->OnCommand(41308);
        auto* pane = dynamic_cast<TlvDlgInspectAnalogPoint*>(window->CurrentPane());
        ASSERT_NE(nullptr, pane);
        Settle();
        qobject_cast<QPushButton*>(FindControl(window, 10419))->click();  // the two-point method
        Settle();
        expected = qobject_cast<QLineEdit*>(FindControl(window, 10405));
        ASSERT_NE(nullptr, expected);
        expected->setFocus();
        ASSERT_EQ(expected, QApplication::focusWidget());
        QTest::keyClicks(expected, QStringLiteral("1e40"));
        device.ClearLog();
    }
    void TearDown() override {
        // The window goes with the calibration box still focused (closed while typing): the
        // box's end of editing must not reach the pane that is being taken apart.
        delete window.data();
        InspectFixture::TearDown();
    }
    void Settle() {
        EXPECT_EVENTUALLY(!window || !window->IsDeviceJobRunning(), 10000);
        QApplication::processEvents();
    }

    devsim::DeviceSimulator device;
    QPointer<TlvDlgInspectMemMap> window;
    QLineEdit* expected = nullptr;
};

TEST_F(CalibrationKeysTest, ARefusedValueNeverKeepsEscapeFromClosing) {
    QTest::keyClick(expected, Qt::Key_Escape);
    Flush();
    EXPECT_TRUE(!window || !window->isVisible());
}

TEST_F(CalibrationKeysTest, AClickOnReadAfterARefusedValueLeavesTheRefusalInSight) {
    auto* read = qobject_cast<QPushButton*>(FindControl(window, 10408));
    ASSERT_NE(nullptr, read);
    for (QScrollArea* scroll : window->CurrentPane()->findChildren<QScrollArea*>()) scroll->ensureWidgetVisible(read);
    QApplication::processEvents();
    ASSERT_TRUE(read->isVisible());
    // As the mouse gives it: through the window, the button taking the focus on the press.
    const QPoint at = read->mapTo(window, read->rect().center());
    ASSERT_EQ(read, window->childAt(at));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    Settle();
    EXPECT_EQ(QStringLiteral("Error with data: \"1e40\" is beyond the range of a float."), window->StatusText());
    EXPECT_TRUE(window->IsStatusRed());
    EXPECT_TRUE(device.Log().empty());
    EXPECT_EQ(expected, QApplication::focusWidget());
}

}  // namespace
