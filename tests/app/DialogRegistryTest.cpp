/*
 * Tests that DialogRegistry ties each dialog to one argument struct through DialogSpec. The
 * concepts below prove that calls and factories naming another struct are rejected at compile
 * time. The first test checks that requests reach factories with their struct, parent and mode,
 * and that blank requests carry a default struct. The second swaps the app's registry for a
 * recording one and inspects the requests it logs.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/DialogRegistry.h"
#include "support/RecordingDialogRegistry.h"

namespace {

struct PidArgs {
    int unitId = -1;
    int selectLoopId = -1;
};
struct NameArgs {
    std::string name{};
};

// kConfigurePid and kConfigurePidByName share template id 851 but differ in struct. Takes tells
// them apart.
constexpr DialogSpec<PidArgs> kConfigurePid{851, 0, "Configure PID Loops", nullptr, {}, 0, true};
constexpr DialogSpec<NoDialogArgs> kFindDevices{8401, 0, "Find Talvane Devices", nullptr, {}, 0, false};
// The same dialog as another caller might name it, with another struct.
constexpr DialogSpec<NameArgs> kConfigurePidByName{851, 0, "Configure PID Loops", nullptr, {}, 0, true};

// A caller or a factory that names a dialog with another struct does not compile.
template <typename Spec, typename Args>
concept Runs = requires(DialogRegistry& registry, const Spec& spec, Args args) { registry.RunModal(spec, args); };
template <typename Spec, typename Factory>
concept Registers = requires(DialogRegistry& registry, const Spec& spec, Factory factory) {
    registry.RegisterModal(spec, factory);
};
static_assert(Runs<DialogSpec<PidArgs>, PidArgs>);
static_assert(!Runs<DialogSpec<PidArgs>, NameArgs>);
static_assert(!Runs<DialogSpec<PidArgs>, int>);
// A factory may take the struct alone, or the struct together with the whole DialogRequest.
static_assert(Registers<DialogSpec<PidArgs>, int (*)(const PidArgs&)>);
static_assert(Registers<DialogSpec<PidArgs>, int (*)(const PidArgs&, const DialogRequest&)>);
static_assert(!Registers<DialogSpec<PidArgs>, int (*)(const NameArgs&)>);

TEST(DialogRegistry, FactoriesGetTheRequestsStructAndParent) {
    DialogRegistry registry;
    EXPECT_FALSE(registry.HasFactory(851));
    PidArgs seen;
    registry.RegisterModal(kConfigurePid, [&](const PidArgs& args) {
        seen = args;
        return DialogRegistry::kOk;
    });
    EXPECT_TRUE(registry.HasFactory(851));
    // {7, -1} fills PidArgs in member order: unitId 7, selectLoopId -1.
    EXPECT_EQ(DialogRegistry::kOk, registry.RunModal(kConfigurePid, {7, -1}));
    EXPECT_EQ(7, seen.unitId);
    EXPECT_EQ(-1, seen.selectLoopId);
    EXPECT_TRUE(registry.Takes(kConfigurePid));
    EXPECT_FALSE(registry.Takes(kConfigurePidByName));

    // A blank request carries the struct as it starts.
    seen.unitId = 3;
    // BlankRequest(851) holds a default-constructed PidArgs. The factory therefore sees unitId -1
    // in place of the 3 set just before.
    EXPECT_EQ(DialogRegistry::kOk, registry.Run([&] {
        DialogRequest blank = registry.BlankRequest(851);
        blank.spec = &kConfigurePid;
        return blank;
    }()));
    EXPECT_EQ(-1, seen.unitId);

    QWidget window;
    registry.RegisterModeless(kFindDevices, [&](const NoDialogArgs&, const DialogRequest& request) {
        EXPECT_EQ(&window, request.parent);
        EXPECT_EQ(DialogMode::Pane, request.mode);
        return &window;
    });
    // The parent and mode passed to OpenModeless arrive in the request that the factory checks.
    EXPECT_EQ(&window, registry.OpenModeless(kFindDevices, {}, &window, DialogMode::Pane));
    // Each list holds only the ids registered with its own kind.
    EXPECT_EQ(std::vector<int>{851}, registry.ModalTemplateIds());
    EXPECT_EQ(std::vector<int>{8401}, registry.ModelessTemplateIds());
}

using AppDialogs = apptest::AppFixture;

TEST_F(AppDialogs, TestsSeeWhichDialogWouldOpen) {
    auto recorder = std::make_unique<testsupport::RecordingDialogRegistry>();
    auto* record = recorder.get();
    // The queued answer is what the recorder returns for the next modal run.
    record->answers.push_back(DialogRegistry::kOk);
    App().ReplaceDialogRegistry(std::move(recorder));
    EXPECT_EQ(DialogRegistry::kOk, App().Dialogs().RunModal(kConfigurePid, {3, 12}));
    // Through the recorder a modeless open yields no window but is still logged, which makes two
    // requests.
    EXPECT_EQ(nullptr, App().Dialogs().OpenModeless(kFindDevices, {}));
    ASSERT_EQ(2u, record->requests.size());
    EXPECT_EQ(851, record->requests[0].templateId);
    EXPECT_TRUE(record->requests[0].modal);
    EXPECT_EQ(12, record->requests[0].As<PidArgs>().selectLoopId);
    // As checks the stored struct's type and throws logic_error on a mismatch.
    EXPECT_THROW(record->requests[0].As<NameArgs>(), std::logic_error);
    EXPECT_FALSE(record->requests[1].modal);
}

}  // namespace
