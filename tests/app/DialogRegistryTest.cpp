#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/DialogRegistry.h"
#include "support/RecordingDialogRegistry.h"

namespace {

constexpr DialogDefinition kConfigurePid{851, 0, "Configure PID Loops", nullptr, {}, 0, true};
constexpr DialogDefinition kFindDevices{8401, 0, "Find Talvane Devices", nullptr, {}, 0, false};

TEST(DialogRegistry, FactoriesGetTheRequestsArguments) {
    DialogRegistry registry;
    EXPECT_FALSE(registry.HasFactory(851));
    int seenUnit = 0;
    int seenLoop = 0;
    registry.RegisterModal(851, [&](const DialogRequest& request) {
        seenUnit = request.Arg<int>(0);
        seenLoop = request.Arg<int>(1, -99);
        return DialogRegistry::kOk;
    });
    EXPECT_TRUE(registry.HasFactory(851));
    EXPECT_EQ(DialogRegistry::kOk, registry.RunModal({&kConfigurePid, nullptr, DialogMode::Configuration, {7, -1}}));
    EXPECT_EQ(7, seenUnit);
    EXPECT_EQ(-1, seenLoop);

    DialogRequest wrongType{&kConfigurePid, nullptr, DialogMode::Configuration, {std::string("7")}};
    EXPECT_EQ(5, wrongType.Arg<int>(0, 5));
    EXPECT_EQ(5, wrongType.Arg<int>(3, 5));

    QWidget window;
    registry.RegisterModeless(8401, [&](const DialogRequest& request) {
        EXPECT_EQ(&window, request.parent);
        return &window;
    });
    EXPECT_EQ(&window, registry.OpenModeless({&kFindDevices, &window, DialogMode::Configuration, {}}));
    EXPECT_EQ(std::vector<int>{851}, registry.ModalTemplateIds());
    EXPECT_EQ(std::vector<int>{8401}, registry.ModelessTemplateIds());
}

using AppDialogs = apptest::AppFixture;

TEST_F(AppDialogs, TestsSeeWhichDialogWouldOpen) {
    auto recorder = std::make_unique<testsupport::RecordingDialogRegistry>();
    auto* record = recorder.get();
    record->answers.push_back(DialogRegistry::kOk);
    App().ReplaceDialogRegistry(std::move(recorder));
    EXPECT_EQ(DialogRegistry::kOk, App().Dialogs().RunModal({&kConfigurePid, nullptr, DialogMode::Configuration, {3, 12}}));
    EXPECT_EQ(nullptr, App().Dialogs().OpenModeless({&kFindDevices, nullptr, DialogMode::Configuration, {}}));
    ASSERT_EQ(2u, record->requests.size());
    EXPECT_EQ(851, record->requests[0].templateId);
    EXPECT_TRUE(record->requests[0].modal);
    EXPECT_EQ(12, record->requests[0].request.Arg<int>(1));
    EXPECT_FALSE(record->requests[1].modal);
}

}  // namespace
