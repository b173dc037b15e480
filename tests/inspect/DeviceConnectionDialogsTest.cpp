// The device connection editor and the delete device dialog.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "inspect/TlvDlgDeleteDeviceConnection.h"
#include "inspect/TlvDlgInspectDeviceConnection.h"
#include "tests/inspect/InspectTestSupport.h"

namespace {

using inspecttest::InspectFixture;
using Editor = TlvDlgInspectDeviceConnection;

// The unchecked cast relies on the id naming a line edit. The same holds for Box and combo boxes.
QLineEdit* Edit(QWidget* dialog, int id) { return static_cast<QLineEdit*>(FindControl(dialog, id)); }
QComboBox* Box(QWidget* dialog, int id) { return static_cast<QComboBox*>(FindControl(dialog, id)); }

using EditorTest = InspectFixture;

// An editor given no connection opens in Add mode.
TEST_F(EditorTest, AddWithDefaultsAndANameMakesAnEthernetConnection) {
    Editor editor(App(), nullptr);
    editor.show();
    EXPECT_EQ(QStringLiteral("Add New Device"), editor.windowTitle());
    EXPECT_EQ(QStringLiteral("COM1"), Box(&editor, Editor::kComPort)->currentText());
    // The COM port box lists 255 ports, starting at COM1.
    EXPECT_EQ(255, Box(&editor, Editor::kComPort)->count());
    EXPECT_EQ(QStringLiteral("230400"), Box(&editor, Editor::kBaud)->currentText());
    EXPECT_EQ(QStringLiteral("Serial 2"), Box(&editor, Editor::kControllerSerialPort)->currentText());
    // Ethernet is the default type, so the serial fields start disabled.
    EXPECT_FALSE(FindControl(&editor, Editor::kComPort)->isEnabled());  // only Ethernet's fields
    editor.SetDeviceName(QStringLiteral("pump"));
    Edit(&editor, Editor::kAddress)->setText(QStringLiteral("10.0.0.5"));
    editor.accept();
    EXPECT_EQ(QDialog::Accepted, editor.result());
    const auto created = editor.TakeNewConnection();
    const auto* ethernet = dynamic_cast<TlvEthernetConnection*>(created.get());
    ASSERT_NE(nullptr, ethernet);
    EXPECT_EQ("pump", ethernet->GetName());
    EXPECT_EQ("10.0.0.5", ethernet->GetIPAddress());
    // Only a name and an address were entered, so port 2001 and timeout 3000 are the editor's
    // defaults.
    EXPECT_EQ(2001, ethernet->GetPort());
    EXPECT_EQ(3000u, ethernet->GetTimeout());
    // A successful add shows no message box.
    EXPECT_TRUE(ShownTexts().empty());
}

// Each case picks a connection type and fills valid names and addresses. It then gives one field a
// bad value and accepts. The editor must stay open, build nothing, and show exactly the listed
// message, or none when the message is empty.
TEST_F(EditorTest, BadValuesKeepTheEditorOpenWithTheirMessage) {
    const struct {
        int type;     // the radio button
        int control;  // the field given a bad value
        const char* value;
        const char* message;  // empty: a beep, no message
    } cases[] = {
        {Editor::kEthernetType, Editor::kName, "", ""},
        {Editor::kEthernetType, Editor::kName, "a\tb", "The device name cannot hold a tab or a line break."},
        {Editor::kEthernetType, Editor::kName, "a\x1B" "b", "The device name cannot hold a control character."},
        {Editor::kEthernetType, Editor::kAddress, "host\x01", "The IP address or host name cannot hold a control character."},
        {Editor::kEthernetType, Editor::kName, "\xE6\xB3\xB5 1",
         "The device name can only hold Western European (Latin-1) characters."},
        {Editor::kEthernetType, Editor::kTimeout, "5", "Please enter an integer between 10 and 1000000."},
        {Editor::kEthernetType, Editor::kTimeout, "x", "Please enter an integer between 10 and 1000000."},
        {Editor::kEthernetType, Editor::kPort, "0", "Please enter an integer between 1 and 65535."},
        {Editor::kEthernetType, Editor::kAddress, "host name", "Invalid character in Host Name"},
        // An empty address would keep the device list file from being saved at all.
        {Editor::kEthernetType, Editor::kAddress, "", "Please enter the IP address or host name of the device."},
        {Editor::kPassThroughType, Editor::kControllerAddress, "",
         "Please enter the IP address or host name of the device."},
        {Editor::kSerialType, Editor::kSerialAddress, "256", "Please enter an integer between 0 and 255."},
        {Editor::kPassThroughType, Editor::kControllerPortNumber, "70000",
         "Please enter an integer between 1 and 65535."},
        {Editor::kPassThroughType, Editor::kControllerAddress, "x", "Host Name can not be one character"},
        {Editor::kPassThroughType, Editor::kControllerSerialAddress, "-1", "Please enter an integer between 0 and 255."},
    };
    for (const auto& c : cases) {
        {
            // The recorded texts are cleared under their mutex at the start of each case, so
            // ShownTexts reports only this case's messages.
            std::lock_guard lock(shownMutex);
            shown.clear();
        }
        Editor editor(App(), nullptr);
        editor.show();
        // Clicking the radio button switches type, which enables the fields that belong to that
        // type.
        static_cast<QAbstractButton*>(FindControl(&editor, c.type))->click();
        Edit(&editor, Editor::kName)->setText(QStringLiteral("unit"));
        // Both the Ethernet and the controller address are filled, so the only bad value is the
        // one in c.control, whichever type is chosen.
        Edit(&editor, Editor::kAddress)->setText(QStringLiteral("10.0.0.1"));
        Edit(&editor, Editor::kControllerAddress)->setText(QStringLiteral("10.0.0.1"));
        Edit(&editor, c.control)->setText(QString::fromUtf8(c.value));
        editor.accept();
        EXPECT_TRUE(editor.isVisible()) << c.control << " " << c.value;
        EXPECT_EQ(nullptr, editor.TakeNewConnection());
        const auto texts = ShownTexts();
        if (*c.message) EXPECT_EQ(std::vector<std::string>{c.message}, texts) << c.value;
        else EXPECT_TRUE(texts.empty());
    }
}

// Passing an existing connection opens the editor in Modify mode. The type buttons are disabled,
// and accepting writes into the given object.
TEST_F(EditorTest, ModifyShowsTheStoredValuesAndKeepsAnUnlistedBaud) {
    // The constructor's 3 shows as COM3 and its 9600 as the baud rate. The 2000 comes back
    // unchanged from GetTimeout at the end.
    TlvSerialConnection serial("line", 2000, 7, 3, 9600);
    {
        Editor editor(App(), &serial);
        editor.show();
        EXPECT_EQ(QStringLiteral("Modify Device"), editor.windowTitle());
        EXPECT_EQ(QStringLiteral("COM3"), Box(&editor, Editor::kComPort)->currentText());
        EXPECT_EQ(QStringLiteral("9600"), Box(&editor, Editor::kBaud)->currentText());
        EXPECT_FALSE(FindControl(&editor, Editor::kEthernetType)->isEnabled());
        EXPECT_FALSE(FindControl(&editor, Editor::kSerialType)->isEnabled());
    }
    // A baud rate of 600000 and COM300 are not among the listed choices (the port box stops at
    // 255). The editor still shows them and keeps them through accept.
    serial.SetBaudRate(600000);
    serial.SetComPort(300);
    Editor editor(App(), &serial);
    editor.show();
    EXPECT_EQ(QStringLiteral("600000"), Box(&editor, Editor::kBaud)->currentText());
    EXPECT_EQ(QStringLiteral("COM300"), Box(&editor, Editor::kComPort)->currentText());
    Edit(&editor, Editor::kName)->setText(QStringLiteral("line 2"));
    Edit(&editor, Editor::kSerialAddress)->setText(QStringLiteral("9"));
    editor.accept();
    EXPECT_EQ(QDialog::Accepted, editor.result());
    // Modify builds no new connection. The name and serial address typed are stored on `serial`,
    // while the values not touched keep their old values.
    EXPECT_EQ(nullptr, editor.TakeNewConnection());
    EXPECT_EQ("line 2", serial.GetName());
    EXPECT_EQ(600000, serial.GetBaudRate());
    EXPECT_EQ(300, serial.GetComPort());
    EXPECT_EQ(9, serial.GetSerialAddress());
    EXPECT_EQ(2000u, serial.GetTimeout());
}

// The pass-through type enables the controller fields and disables the Ethernet address.
// GetIPAddress and GetPort then return the controller address and port number.
TEST_F(EditorTest, AddsAPassThroughConnectionWithEveryField) {
    Editor editor(App(), nullptr);
    editor.show();
    static_cast<QAbstractButton*>(FindControl(&editor, Editor::kPassThroughType))->click();
    EXPECT_TRUE(FindControl(&editor, Editor::kControllerBaud)->isEnabled());
    EXPECT_FALSE(FindControl(&editor, Editor::kAddress)->isEnabled());
    Edit(&editor, Editor::kName)->setText(QStringLiteral("behind"));
    Edit(&editor, Editor::kTimeout)->setText(QStringLiteral("1500"));
    Edit(&editor, Editor::kControllerAddress)->setText(QStringLiteral("10.0.0.2"));
    Edit(&editor, Editor::kControllerPortNumber)->setText(QStringLiteral("2002"));
    Box(&editor, Editor::kControllerSerialPort)->setCurrentIndex(1);
    Box(&editor, Editor::kControllerBaud)->setCurrentText(QStringLiteral("57600"));
    Edit(&editor, Editor::kControllerSerialAddress)->setText(QStringLiteral("12"));
    static_cast<QCheckBox*>(FindControl(&editor, Editor::kTwoWire))->setChecked(false);
    editor.accept();
    const auto created = editor.TakeNewConnection();
    const auto* pass = dynamic_cast<TlvPassThroughConnection*>(created.get());
    ASSERT_NE(nullptr, pass);
    EXPECT_EQ("10.0.0.2", pass->GetIPAddress());
    EXPECT_EQ(2002, pass->GetPort());
    EXPECT_EQ(1500u, pass->GetTimeout());
    // The index chosen in the controller serial port box comes back from GetControllerPort.
    EXPECT_EQ(1, pass->GetControllerPort());
    EXPECT_EQ(57600, pass->GetBaudRate());
    EXPECT_EQ(12, pass->GetSerialAddress());
    EXPECT_FALSE(pass->IsTwoWire());
}

using DeleteDialogTest = InspectFixture;

// Returns the row texts in the order the list shows them.
QStringList Rows(const TlvDlgDeleteDeviceConnection& dialog) {
    QStringList rows;
    for (int i = 0; i < dialog.List()->count(); ++i) rows << dialog.List()->item(i)->text();
    return rows;
}

// There are 60 names, "unit 100" to "unit 159", plus "Unit 120" and "alpha", which makes 62 rows.
// Sorted, "alpha" is row 0 and "unit 100"…"unit 120" fill rows 1–21. The twin follows at row 22,
// is the single selection, and is scrolled to the top of the view.
TEST_F(DeleteDialogTest, ListsSortedAndPreselectsTheGivenConnectionAtTheTop) {
    std::vector<TlvInspectHost::Connection> connections;
    for (int i = 0; i < 60; ++i) connections.push_back(UseEthernet("unit " + std::to_string(100 + i)));
    const auto twin = UseEthernet("Unit 120");  // the same name in another case, listed after
    UseEthernet("alpha");
    TlvDlgDeleteDeviceConnection dialog(App(), twin.get());
    dialog.show();
    const QStringList rows = Rows(dialog);
    ASSERT_EQ(62, rows.size());
    EXPECT_EQ(QStringLiteral("alpha"), rows[0]);
    EXPECT_EQ(QStringLiteral("unit 120"), rows[21]);
    EXPECT_EQ(QStringLiteral("Unit 120"), rows[22]);
    ASSERT_EQ(1, dialog.List()->selectedItems().size());
    EXPECT_EQ(twin.get(), dialog.RowConnection(dialog.List()->currentRow()));
    EXPECT_EQ(22, dialog.List()->currentRow());
    EXPECT_EQ(22, dialog.List()->indexAt(QPoint(2, 2)).row());  // scrolled to the top
}

// The recent list holds five names, newest first. Deleting "g" drops it and tops the list up with
// "a", the remaining device not yet in it. The current device becomes null.
TEST_F(DeleteDialogTest, DeletingTopsUpTheRecentListAndAsksForSeveral) {
    std::vector<TlvInspectHost::Connection> c;
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"}) c.push_back(UseEthernet(name));
    // recent: g f e d c
    {
        TlvDlgDeleteDeviceConnection dialog(App(), c[6].get());
        dialog.show();
        dialog.accept();
        EXPECT_TRUE(ShownTexts().empty());  // one device: no question
    }
    ASSERT_EQ(6u, List().GetDevices().size());
    std::vector<std::string> recent;
    for (const auto& connection : List().GetRecentDevices()) recent.push_back(connection->GetName());
    EXPECT_EQ((std::vector<std::string>{"f", "e", "d", "c", "a"}), recent);
    EXPECT_EQ(nullptr, List().GetCurrentDevice());

    // No preselection is given. Sorted rows 0, 2 and 4 are "a", "c" and "e". Answering No to the
    // count question keeps the dialog open and all six devices. Answering Yes removes the three
    // and leaves b, d, f.
    TlvDlgDeleteDeviceConnection dialog(App(), nullptr);
    dialog.show();
    for (int row : {0, 2, 4}) dialog.List()->item(row)->setSelected(true);
    nextYesNo = platform::Answer::No;
    dialog.accept();
    EXPECT_EQ(std::vector<std::string>{"3 devices are selected. Are you sure you want to remove these devices?"},
              ShownTexts());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(6u, List().GetDevices().size());
    nextYesNo = platform::Answer::Yes;
    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    std::vector<std::string> left;
    for (const auto& connection : List().GetDevices()) left.push_back(connection->GetName());
    EXPECT_EQ((std::vector<std::string>{"b", "d", "f"}), left);
}

TEST_F(DeleteDialogTest, TheInspectWindowFollowsADeletionThroughItsMenu) {
    auto alpha = UseEthernet("Alpha");
    auto beta = UseEthernet("Beta");
    // The registered handler opens the real delete dialog, selects every row and accepts it. The
    // window's delete command therefore removes both devices.
    App().Dialogs().RegisterModal(TlvDlgDeleteDeviceConnection::kSpec, [&](const DeleteDeviceConnectionArgs& args,
                                                                           const DialogRequest& request) {
        TlvDlgDeleteDeviceConnection dialog(App(), args.preselect, request.parent);
        dialog.show();
        for (int row = 0; row < dialog.List()->count(); ++row) dialog.List()->item(row)->setSelected(true);
        dialog.accept();
        return DialogRegistry::kOk;
    });
    auto* window = OpenWindow(false);
    window->OnCommand(inspect_commands::kDeleteDevice);
    // After the deletion the list is empty. The window holds no device, no device is current, and
    // the status shows the no-device text.
    EXPECT_TRUE(List().GetDevices().empty());
    EXPECT_EQ(nullptr, window->GetDeviceConnection());
    EXPECT_EQ(nullptr, List().GetCurrentDevice());
    EXPECT_EQ(QString::fromLatin1(TlvDlgInspectMemMap::kNoDeviceText), window->StatusText());
    delete window;
}

}  // namespace
