// Opening an object in its editor and pressing OK without touching anything changes nothing: the
// rich sample saved after every point, PID loop and unit went through its editor is the file
// saved without them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/DialogTestFixture.h"
#include "dialogs/units/PidDialogsRegistration.h"
#include "dialogs/units/PointDialogsRegistration.h"
#include "dialogs/units/UnitDialogsRegistration.h"
#include "model/TlvIoPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvPidLoop.h"

namespace {

using namespace dialogtest;

std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class OpenAndConfirm : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        RegisterUnitDialogs(App());
        RegisterPointDialogs(App());
        RegisterPidDialogs(App());
    }

    std::vector<int> Ids(const TlvTypeMask& list) {
        std::vector<int> ids;
        std::unique_ptr<TlvSelkinItem> item;
        for (Data().GetFirstItem(item, list, false); item; Data().GetNextItem(item, list, false))
            ids.push_back(item->GetId());
        return ids;
    }
    template <typename T>
    std::unique_ptr<T> Read(int id, const TlvTypeMask& list) {
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemById(item, id, list);
        return CIoUnitData::As<T>(std::move(item));
    }

    // Presses OK on the editor the command opens; an editor that stays open fails the test.
    void ConfirmNextEditor(const std::string& what) {
        WhenModal([what](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << what;
            dialog->accept();
            if (dialog->isVisible()) {
                ADD_FAILURE() << what << ": OK was refused";
                dialog->reject();
            }
        });
    }
};

TEST_F(OpenAndConfirm, EveryEditorConfirmedUntouchedLeavesTheSavedFileAsItWas) {
    ASSERT_NE(OpenSample("rich.vnx", "rich.vnx"), nullptr);
    ASSERT_EQ(Doc()->SaveTagDatabase(PathOf("plain.vnx")), 1);

    for (const TlvTypeMask& list : {TlvModelMasks::kDigitalPoints, TlvModelMasks::kAnalogPoints}) {
        const std::vector<int> ids = Ids(list);
        ASSERT_FALSE(ids.empty());
        for (const int id : ids) {
            auto point = Read<TlvIoPoint>(id, list);
            ASSERT_NE(point, nullptr);
            const std::string what = point->GetName().str();
            ConfirmNextEditor(what);
            EXPECT_EQ(point->RunEditDialog(point->GetIoUnitId(), point->GetPointIndex()), id) << what;
        }
    }
    const std::vector<int> loops = Ids(TlvModelMasks::kPidLoops);
    ASSERT_FALSE(loops.empty());
    for (const int id : loops) {
        auto loop = Read<TlvPidLoop>(id, TlvModelMasks::kPidLoops);
        ASSERT_NE(loop, nullptr);
        const std::string what = loop->GetName().str();
        ConfirmNextEditor(what);
        EXPECT_GE(loop->Edit(loop->ioUnitId, loop->GetLoopIndex()), 0) << what;
    }
    for (const int id : Ids(TlvModelMasks::kIoUnits)) {
        auto unit = Read<TlvIoUnit>(id, TlvModelMasks::kIoUnits);
        ASSERT_NE(unit, nullptr);
        const std::string what = unit->GetName().str();
        ConfirmNextEditor(what);
        EXPECT_EQ(unit->RunEditDialog(), id) << what;
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});

    ASSERT_EQ(Doc()->SaveTagDatabase(PathOf("edited.vnx")), 1);
    // Line by line, so that a failure names the records that changed.
    const std::vector<std::string> plain = FileLines(PathOf("plain.vnx"));
    const std::vector<std::string> after = FileLines(PathOf("edited.vnx"));
    for (std::size_t i = 0; i < std::max(plain.size(), after.size()); ++i) {
        const std::string before = i < plain.size() ? plain[i] : std::string("(none)");
        const std::string now = i < after.size() ? after[i] : std::string("(none)");
        EXPECT_EQ(now, before) << "line " << i + 1;
    }
}

}  // namespace
