#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <string>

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
}

TEST(DialogRegistry, ADialogWithoutFactoryOpensThePlaceholder) {
    std::unique_ptr<QDialog> placeholder(DialogRegistry::CreatePlaceholder(kConfigurePid, nullptr));
    EXPECT_EQ(QStringLiteral("Configure PID Loops"), placeholder->windowTitle());
    const auto labels = placeholder->findChildren<QLabel*>();
    ASSERT_EQ(1, labels.size());
    EXPECT_EQ(QStringLiteral("This dialog is not built yet."), labels[0]->text());

    DialogRegistry registry;
    QString shownTitle;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shownTitle = modal->windowTitle();
            modal->close();
        }
    });
    EXPECT_EQ(DialogRegistry::kCancel, registry.RunModal({&kConfigurePid, nullptr, DialogMode::Configuration, {}}));
    EXPECT_EQ(QStringLiteral("Configure PID Loops"), shownTitle);

    QPointer<QWidget> modeless = registry.OpenModeless({&kFindDevices, nullptr, DialogMode::Configuration, {}});
    ASSERT_TRUE(modeless);
    EXPECT_TRUE(modeless->isVisible());
    modeless->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(modeless);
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
