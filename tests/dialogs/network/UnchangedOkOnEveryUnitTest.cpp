// Every feature dialog the I/O unit list opens, in configuration mode, confirmed without a
// change, on two units: the rich sample's demo unit, which holds a line of every optional
// feature, and the same unit holding only its points and modules. Neither the file saved
// afterwards nor the requests a Send of the unit makes differ from those before: an untouched
// OK stores nothing, and in particular no defaults for a feature the unit never had.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dialogs/DialogTestFixture.h"
#include "dialogs/EveryUnitDialog.h"
#include "dialogs/SendToSimulator.h"
#include "dialogs/events/EventDialogsRegistration.h"
#include "dialogs/modules/ModuleSlotDialogsRegistration.h"
#include "dialogs/modules/SerialPortDialogsRegistration.h"
#include "dialogs/network/NetworkServiceDialogsRegistration.h"
#include "dialogs/network/ScratchPadDialogsRegistration.h"
#include "dialogs/units/PidDialogsRegistration.h"
#include "dialogs/units/PointDialogsRegistration.h"
#include "dialogs/units/TlvUnitFeatureCommands.h"
#include "dialogs/units/UnitDialogsRegistration.h"
#include "inspect/InspectWindowEntry.h"
#include "inspect/pages/TlvFeaturePage.h"
#include "send/SendTestSupport.h"
#include "support/FeatureRowAccess.h"

namespace {

using namespace dialogtest;

constexpr const char* kUnit = "Demo_Rack";

// The record kinds a unit holds without any optional feature: its own line, points and modules.
bool PointOrUnitLine(const std::string& line) {
    for (const char* kind : {"IOUNIT,", "DIN,", "DOUT,", "AIN,", "AOUT,", "MODULE,"})
        if (line.rfind(kind, 0) == 0) return true;
    return false;
}

struct UnitShape {
    const char* name;
    bool optionalLines;
};

class UnchangedOkOnEveryUnit : public DialogFixture, public testing::WithParamInterface<UnitShape> {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        if (HasFatalFailure()) return;
        RegisterEveryUnitDialog(App());
        ASSERT_NE(OpenSample("rich.vnx", "rich.vnx"), nullptr);
        if (!GetParam().optionalLines) {
            // The demo unit alone, with its points and modules only.
            const std::vector<std::string> rich = FileLines(PathOf("rich.vnx"));
            std::ofstream out(PathOf("bare.vnx"), std::ios::binary);
            ASSERT_FALSE(rich.empty());
            out << rich[0] << '\n';
            for (std::size_t i = 1; i < rich.size() && rich[i].rfind("IOUNIT", 0) != 0; ++i)
                if (PointOrUnitLine(rich[i])) out << rich[i] << '\n';
            out.close();
            CloseDocument();
            ASSERT_NE(OpenDocumentFile(PathOf("bare.vnx")), nullptr);
        }
        ASSERT_NE(UnitNamed(kUnit), nullptr);
        ASSERT_EQ(Doc()->SaveTagDatabase(PathOf("base.vnx")), 1);
        base = FileLines(PathOf("base.vnx"));
        baseRequests = SendRequests();
        ASSERT_FALSE(baseRequests.empty());
    }

    void Fresh() {
        CloseDocument();
        std::filesystem::copy_file(PathOf("base.vnx"), PathOf("work.vnx"),
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_NE(OpenDocumentFile(PathOf("work.vnx")), nullptr);
        Doc()->SetModifiedFlag(false);
        ui.shown.clear();
    }

    // The requests a Send of the demo unit makes to a simulator, with the bytes each writes.
    std::vector<std::string> SendRequests() {
        const auto unit = UnitNamed(kUnit);
        return unit ? SendUnitRequests(App().Store(), unit->GetId(), device.sim) : std::vector<std::string>{};
    }

    // Opens the command's dialog on the demo unit as the unit list does and hands it to look;
    // a dialog look leaves open is cancelled.
    void Open(const TlvUnitFeatureCommand& command, const std::function<void(QDialog&)>& look) {
        const auto unit = UnitNamed(kUnit);
        bool looked = false;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog) return;
            looked = true;
            look(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        App().Dialogs().RunModal(command.spec, {unit.get()}, nullptr, DialogMode::Configuration);
        EXPECT_TRUE(looked) << command.spec.caption << ": no dialog came up";
    }

    // The lines of one list that the other lacks, each named with its side.
    static std::vector<std::string> Difference(const std::vector<std::string>& before,
                                               const std::vector<std::string>& after) {
        std::vector<std::string> out;
        std::multiset<std::string> left(before.begin(), before.end()), right(after.begin(), after.end());
        for (const std::string& line : before)
            if (const auto it = right.find(line); it != right.end()) right.erase(it);
            else out.push_back("gone: " + line);
        for (const std::string& line : after)
            if (const auto it = left.find(line); it != left.end()) left.erase(it);
            else out.push_back("came: " + line);
        return out;
    }

    sendtest::Device device;
    std::vector<std::string> base;
    std::vector<std::string> baseRequests;
};

TEST_P(UnchangedOkOnEveryUnit, StoresNothingAndSendsWhatItSentBefore) {
    for (const TlvUnitFeatureCommand& command : kUnitFeatureCommands) {
        const std::string what = command.spec.caption;
        Fresh();
        bool confirmed = false;
        Open(command, [&](QDialog& dialog) {
            dialog.accept();
            QApplication::processEvents();
            confirmed = !dialog.isVisible();
        });
        if (!confirmed) {
            // A dialog may ask for a secret it keeps no copy of; it stored nothing then.
            EXPECT_FALSE(Doc()->IsModified()) << what;
            continue;
        }
        ASSERT_EQ(Doc()->SaveTagDatabase(PathOf("after.vnx")), 1) << what;
        EXPECT_EQ(Difference(base, FileLines(PathOf("after.vnx"))), std::vector<std::string>{}) << what << ": file";
        const std::vector<std::string> requests = SendRequests();
        EXPECT_EQ(Difference(baseRequests, requests), std::vector<std::string>{}) << what << ": Send";
        EXPECT_EQ(requests.size(), baseRequests.size()) << what << ": Send";
    }
}

// A value the unit keeps once but every log point carries, set on the first log point, is the
// value the device ends with after a Send (the log points are sent in number order).
TEST_P(UnchangedOkOnEveryUnit, AUnitWideValueSetOnTheFirstLogPointIsWhatTheDeviceEndsWith) {
    if (!GetParam().optionalLines) GTEST_SKIP() << "no log points";
    const auto command = std::find_if(std::begin(kUnitFeatureCommands), std::end(kUnitFeatureCommands),
                                      [](const TlvUnitFeatureCommand& c) {
                                          return std::string(c.spec.caption) == "Configure Data Logging";
                                      });
    ASSERT_NE(command, std::end(kUnitFeatureCommands));
    const auto last = [](const std::vector<std::string>& requests) {
        std::string value;
        for (const std::string& request : requests)
            if (request.rfind("W F3000704 4 ", 0) == 0) value = request.substr(13);
        return value;
    };
    ASSERT_EQ("00000064", last(baseRequests));  // 100 on both log points
    Fresh();
    Open(*command, [&](QDialog& dialog) {
        auto* page = dynamic_cast<TlvFeaturePage*>(&dialog);
        ASSERT_NE(page, nullptr);
        page->NumberCombo()->setCurrentIndex(page->NumberCombo()->findData(0));
        QApplication::processEvents();
        testsupport::EditRowValue(page, "Number of Datalog entries per E-mail", QStringLiteral("50"));
        dialog.accept();
        QApplication::processEvents();
    });
    EXPECT_EQ("00000032", last(SendRequests()));
}

INSTANTIATE_TEST_SUITE_P(Units, UnchangedOkOnEveryUnit,
                         testing::Values(UnitShape{"AllOptionalLines", true}, UnitShape{"NoOptionalLines", false}),
                         [](const testing::TestParamInfo<UnitShape>& info) { return std::string(info.param.name); });

}  // namespace
