// What a PID loop uses is held while it uses it, on the rich sample: a point it reads or drives
// and a loop whose output it reads cannot be deleted from the point list, the point tree or the
// PID loop list (the message names the loop, and the file saved afterwards is the file saved
// before, byte for byte); the point it drives keeps its direction and its time-proportional
// feature. A loop of the older kind is converted only with the user's word, and the editor
// offers as sources only the loops the file can name.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <fstream>
#include <functional>
#include <sstream>

#include "controls/ControlIds.h"
#include "controls/TlvListViewControl.h"
#include "dialogs/DialogTestFixture.h"
#include "dialogs/units/PidDialogsRegistration.h"
#include "dialogs/units/PointDialogsRegistration.h"
#include "dialogs/units/TlvDlgConfigurePID.h"
#include "dialogs/units/TlvDlgConfigurePoint.h"
#include "dialogs/units/TlvDlgConfigurePoint2.h"
#include "dialogs/units/TlvDlgEditAnalogPoint.h"
#include "dialogs/units/TlvDlgEditDigitalPoint.h"
#include "dialogs/units/TlvDlgEditPID.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvPidLoop.h"

namespace {

using namespace dialogtest;

constexpr std::uint32_t kTimeProportional = 0x10000u;

class PidLoopUses : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        RegisterPointDialogs(App());
        RegisterPidDialogs(App());
        ASSERT_NE(OpenSample("rich.vnx", "rich.vnx"), nullptr);
    }

public:  // the cases' wiring calls these
    std::unique_ptr<TlvPidLoop> Loop(const char* name) {
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemByName(item, TlvTalvaneString(name), TlvModelMasks::kPidLoops);
        return CIoUnitData::As<TlvPidLoop>(std::move(item));
    }
    std::unique_ptr<TlvIoPoint> Point(const char* name) {
        for (const TlvTypeMask& list : {TlvModelMasks::kAnalogPoints, TlvModelMasks::kDigitalPoints}) {
            std::unique_ptr<TlvSelkinItem> item;
            Data().GetItemByName(item, TlvTalvaneString(name), list);
            if (auto point = CIoUnitData::As<TlvIoPoint>(std::move(item))) return point;
        }
        return nullptr;
    }
    void ChangeLoop(const char* name, const std::function<void(TlvPidLoop&)>& change) {
        auto loop = Loop(name);
        ASSERT_NE(loop, nullptr) << name;
        change(*loop);
        Data().UpdateItem(loop.get());
    }
    // The digital point gets the time-proportional feature, on itself and in its unit's slot.
    void MakeTimeProportional(const char* name) {
        auto point = Point(name);
        ASSERT_NE(point, nullptr) << name;
        auto unit = UnitCopy(point->GetIoUnitId());
        ASSERT_NE(unit, nullptr);
        unit->ReleasePointSlot(point->GetTypeMask(), point->GetPointIndex(), point->GetModuleDefinitionId());
        const TlvTypeMask kind(point->GetTypeMask().GetWord(0) | kTimeProportional, 0, 0, 0, 0);
        point->SetTypeMask(kind);
        unit->AssignPointSlot(kind, point->GetId(), point->GetPointIndex(), point->GetModuleDefinitionId());
        Data().UpdateItem(point.get());
        Data().UpdateItem(unit.get());
    }
    // Sets aside what the sample's event/reactions count on the point, so that only a loop holds it.
    void Unhold(const char* name) {
        auto point = Point(name);
        ASSERT_NE(point, nullptr) << name;
        point->ResetReferences();
        Data().UpdateItem(point.get());
    }
    // The loop drives the point as its output.
    void DriveWith(const char* loop, const char* pointName) {
        const auto point = Point(pointName);
        ASSERT_NE(point, nullptr) << pointName;
        ChangeLoop(loop, [&point](TlvPidLoop& l) {
            l.outputSource = TlvPidLoop::kFromPoint;
            l.outputTypeMask = point->GetTypeMask();
            l.outputPointId = point->GetId();
        });
    }
    void ReadWith(const char* loop, const char* pointName, bool setpoint) {
        const auto point = Point(pointName);
        ASSERT_NE(point, nullptr) << pointName;
        ChangeLoop(loop, [&](TlvPidLoop& l) {
            (setpoint ? l.setpointSource : l.inputSource) = TlvPidLoop::kFromPoint;
            (setpoint ? l.setpoint : l.input) = static_cast<std::uint32_t>(point->GetId());
        });
    }

protected:
    std::string SavedBytes() {
        const std::string path = Doc()->GetPathName();
        EXPECT_EQ(Doc()->SaveTagDatabase(path), 1) << (Messages().empty() ? std::string() : Messages().back());
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Delete on the point's row in the points dialog its unit opens: the tree form for modular
    // units, the list form for the others.
    void DeleteInPointsDialog(const TlvIoPoint& point) {
        const int unitId = point.GetIoUnitId();
        auto unit = UnitCopy(unitId);
        ASSERT_NE(unit, nullptr);
        const int index = point.GetPointIndex();
        if (unit->IsModular()) {
            const int perModule = std::max(unit->GetPointsPerModule(), 1);
            TlvDlgConfigurePoint2 dialog(App(), unitId, std::move(unit));
            QTreeWidgetItem* module = dialog.Tree()->topLevelItem(index / perModule);
            ASSERT_NE(module, nullptr);
            dialog.Tree()->setCurrentItem(module->child(index % perModule));
            static_cast<QAbstractButton*>(FindControl(&dialog, TlvDlgConfigurePoint2::kDelete))->click();
        } else {
            TlvDlgConfigurePoint dialog(App(), unitId, point.GetId());
            dialog.List()->clearSelection();
            dialog.List()->SelectRow(index);
            QTest::keyClick(dialog.List(), Qt::Key_Control);  // a key press takes the row
            static_cast<QAbstractButton*>(FindControl(&dialog, TlvDlgConfigurePoint::kDelete))->click();
        }
    }
    void DeleteInLoopList(const TlvPidLoop& loop) {
        TlvDlgConfigurePID dialog(App(), loop.ioUnitId, loop.GetId());
        dialog.List()->clearSelection();
        dialog.List()->SelectRow(loop.loopIndex);
        QTest::keyClick(dialog.List(), Qt::Key_Control);
        static_cast<QAbstractButton*>(FindControl(&dialog, TlvDlgConfigurePID::kDelete))->click();
    }
};

// Each way a loop uses a point, on a unit with the tree form (Demo_Rack) and one with the list
// form (Tank_Analog): the delete is refused with a message naming the loop, and the file saved
// after it is the file saved before.
TEST_F(PidLoopUses, APointALoopUsesIsNotDeletedFromEitherPointsForm) {
    const struct Case {
        const char* what;
        const char* point;
        std::function<void(PidLoopUses&)> wire;  // beyond the sample's own wiring
        bool treeForm;
    } cases[] = {
        {"input", "Tank_Temp", {}, true},
        {"setpoint", "Tank_Level", [](PidLoopUses& f) { f.ReadWith("Temp_Loop", "Tank_Level", true); }, true},
        {"analog output", "Flow_Setpoint", {}, true},
        {"time-proportional output", "Alarm_Horn",
         [](PidLoopUses& f) {
             f.MakeTimeProportional("Alarm_Horn");
             f.DriveWith("Temp_Loop", "Alarm_Horn");
         },
         true},
        // Tank_Analog's points, which its event/reactions use too.
        {"input", "Flow_In",
         [](PidLoopUses& f) {
             f.Unhold("Flow_In");
             f.ReadWith("Temp_Loop", "Flow_In", false);
         },
         false},
        {"setpoint", "Flow_In",
         [](PidLoopUses& f) {
             f.Unhold("Flow_In");
             f.ReadWith("Temp_Loop", "Flow_In", true);
         },
         false},
        {"analog output", "Valve_Position",
         [](PidLoopUses& f) {
             f.Unhold("Valve_Position");
             f.DriveWith("Temp_Loop", "Valve_Position");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.point);
        ASSERT_NE(OpenSample("rich.vnx", "rich.vnx"), nullptr);
        if (c.wire) c.wire(*this);
        const auto point = Point(c.point);
        ASSERT_NE(point, nullptr);
        ASSERT_EQ(point->GetTotalReferenceCount(), 0);  // nothing else holds it
        ASSERT_EQ(UnitCopy(point->GetIoUnitId())->IsModular(), c.treeForm);
        const std::string before = SavedBytes();
        ui.shown.clear();

        DeleteInPointsDialog(*point);
        EXPECT_EQ(Messages(), std::vector<std::string>{"This I/O point is used by the PID loop Temp_Loop.\n"
                                                       "It cannot be deleted while the loop uses it."});
        EXPECT_NE(Point(c.point), nullptr);
        EXPECT_EQ(SavedBytes(), before);
    }
}

// A loop whose output another loop reads, as its input (as the sample has it) or its setpoint.
TEST_F(PidLoopUses, ALoopAnotherLoopReadsIsNotDeletedFromTheLoopList) {
    const struct Case {
        const char* what;
        const char* loop;
        std::function<void(PidLoopUses&)> wire;
        const char* reader;
    } cases[] = {
        {"input source", "Room_Loop", {}, "Trim_Loop"},
        {"setpoint source", "Temp_Loop",
         [](PidLoopUses& f) {
             const int source = f.Loop("Temp_Loop")->GetId();
             f.ChangeLoop("Temp_Trim", [source](TlvPidLoop& l) {
                 l.inputSource = TlvPidLoop::kFromHost;
                 l.input = 0;
                 l.setpointSource = TlvPidLoop::kFromPidLoop;
                 l.setpoint = static_cast<std::uint32_t>(source);
             });
         },
         "Temp_Trim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(OpenSample("rich.vnx", "rich.vnx"), nullptr);
        if (c.wire) c.wire(*this);
        const auto loop = Loop(c.loop);
        ASSERT_NE(loop, nullptr);
        ASSERT_EQ(loop->GetTotalReferenceCount(), 0);
        const std::string before = SavedBytes();
        ui.shown.clear();

        DeleteInLoopList(*loop);
        EXPECT_EQ(Messages(), std::vector<std::string>{"This PID loop's output is used by the PID loop " +
                                                       std::string(c.reader) +
                                                       ".\nIt cannot be deleted while that loop uses it."});
        EXPECT_NE(Loop(c.loop), nullptr);
        EXPECT_EQ(SavedBytes(), before);
    }
    // A loop nothing uses still goes.
    const auto trim = Loop("Temp_Trim");
    ASSERT_NE(trim, nullptr);
    ui.shown.clear();
    DeleteInLoopList(*trim);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(Loop("Temp_Trim"), nullptr);
}

// The analog output a loop drives stays an output: the Type list is disabled and an output
// turned into an input is refused at OK, naming the loop; the file stays as it was.
TEST_F(PidLoopUses, TheOutputALoopDrivesKeepsItsDirection) {
    const auto fan = Point("Fan_Speed");
    ASSERT_NE(fan, nullptr);
    const std::string before = SavedBytes();
    bool listEnabled = true;
    WhenModal([&listEnabled](QWidget* modal) {
        auto* editor = dynamic_cast<TlvDlgEditAnalogPoint*>(modal);
        ASSERT_NE(editor, nullptr);
        auto* type = static_cast<QComboBox*>(FindControl(editor, TlvDlgEditAnalogPoint::kDirection));
        listEnabled = type->isEnabled();
        type->setCurrentIndex(0);
        Q_EMIT type->activated(0);  // "Input", as a choice in the list would
        editor->accept();
        if (editor->isVisible()) editor->reject();
    });
    fan->RunEditDialog(fan->GetIoUnitId(), fan->GetPointIndex());
    EXPECT_FALSE(listEnabled);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("the output of the PID loop Room_Loop"), std::string::npos) << Messages()[0];
    EXPECT_TRUE(Point("Fan_Speed")->GetTypeMask().Intersects(TlvModelMasks::kAnalogOutputPoint));
    EXPECT_EQ(SavedBytes(), before);

    // A point no loop drives still changes its direction.
    ui.shown.clear();
    const auto valve = Point("Valve_Position");
    ASSERT_NE(valve, nullptr);
    WhenModal([&listEnabled](QWidget* modal) {
        auto* editor = static_cast<TlvDlgEditAnalogPoint*>(modal);
        listEnabled = FindControl(editor, TlvDlgEditAnalogPoint::kDirection)->isEnabled();
        editor->reject();
    });
    valve->RunEditDialog(valve->GetIoUnitId(), valve->GetPointIndex());
    EXPECT_TRUE(listEnabled);
}

// The time-proportional output a loop drives keeps its feature: the feature list is disabled.
TEST_F(PidLoopUses, TheTimeProportionalOutputALoopDrivesKeepsItsFeature) {
    MakeTimeProportional("Alarm_Horn");
    DriveWith("Temp_Loop", "Alarm_Horn");
    const auto horn = Point("Alarm_Horn");
    ASSERT_NE(horn, nullptr);
    ASSERT_EQ(horn->GetTotalReferenceCount(), 0);
    const std::string before = SavedBytes();
    bool featuresEnabled = true;
    WhenModal([&featuresEnabled](QWidget* modal) {
        auto* editor = dynamic_cast<TlvDlgEditDigitalPoint*>(modal);
        ASSERT_NE(editor, nullptr);
        featuresEnabled = FindControl(editor, TlvDlgEditDigitalPoint::kFeatures)->isEnabled();
        editor->accept();
        if (editor->isVisible()) editor->reject();
    });
    horn->RunEditDialog(horn->GetIoUnitId(), horn->GetPointIndex());
    EXPECT_FALSE(featuresEnabled);
    EXPECT_NE(Point("Alarm_Horn")->GetTypeMask().GetWord(0) & kTimeProportional, 0u);
    EXPECT_EQ(SavedBytes(), before);
}

// Modify on a loop of the older kind asks before storing it as the current kind, naming the
// values it drops; No stores nothing. Opening it from the tag database tree does not edit it.
TEST_F(PidLoopUses, AnOlderLoopIsConvertedOnlyWithTheUsersWord) {
    const auto zone = Loop("Zone_Pavex");
    ASSERT_NE(zone, nullptr);
    ASSERT_FALSE(zone->IsCurrentKind());
    const std::string before = SavedBytes();

    bool opened = false;
    WhenModal([&opened](QWidget* modal) {
        opened = true;
        static_cast<QDialog*>(modal)->reject();
    });
    EXPECT_EQ(zone->Edit(zone->ioUnitId, zone->GetLoopIndex()), -1);
    QCoreApplication::processEvents();  // the watch above finds no dialog
    EXPECT_FALSE(opened);
    for (const platform::Answer answer : {platform::Answer::No, platform::Answer::Yes}) {
        ui.shown.clear();
        ui.answers = {answer};
        bool closed = false;
        WhenModal([&closed](QWidget* modal) {
            auto* list = dynamic_cast<TlvDlgConfigurePID*>(modal);
            ASSERT_NE(list, nullptr);
            WhenModal([&closed, list](QWidget* inner) {
                auto* editor = dynamic_cast<TlvDlgEditPID*>(inner);
                ASSERT_NE(editor, nullptr);
                static_cast<QLineEdit*>(FindControl(editor, TlvDlgEditPID::kGain))->setText("2");
                editor->accept();
                closed = !editor->isVisible();
                if (editor->isVisible()) editor->reject();
                list->reject();
            });
            list->List()->clearSelection();
            list->List()->SelectRow(2);  // Zone_Pavex's position
            QTest::keyClick(list->List(), Qt::Key_Control);
            static_cast<QAbstractButton*>(FindControl(list, TlvDlgConfigurePID::kModify))->click();
        });
        zone->ShowConfigureDialog(zone->ioUnitId);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], "Zone_Pavex is a PID loop of the older kind. Stored as a current PID loop it drops "
                                 "the pavex value 3, the setpoint range 0 to 40 and the words 32769 and 12.\n\n"
                                 "Store it as a current PID loop?");
        const auto stored = Loop("Zone_Pavex");
        if (answer == platform::Answer::No) {
            EXPECT_FALSE(closed);
            EXPECT_FALSE(stored->IsCurrentKind());
            EXPECT_EQ(stored->gain, 1.0f);
            EXPECT_EQ(SavedBytes(), before);
        } else {
            EXPECT_TRUE(closed);
            EXPECT_TRUE(stored->IsCurrentKind());
            EXPECT_EQ(stored->gain, 2.0f);
        }
    }
}

// The editor offers as input and setpoint sources only loops the file can name.
TEST_F(PidLoopUses, OnlyLoopsOfTheCurrentKindAreOfferedAsSources) {
    const auto trim = Loop("Trim_Loop");
    ASSERT_NE(trim, nullptr);
    QStringList offered;
    WhenModal([&offered](QWidget* modal) {
        auto* editor = static_cast<QDialog*>(modal);
        auto* input = static_cast<QComboBox*>(FindControl(editor, TlvDlgEditPID::kInput));
        for (int i = 0; i < input->count(); ++i) offered << input->itemText(i);
        editor->reject();
    });
    trim->Edit(trim->ioUnitId, trim->GetLoopIndex());
    EXPECT_EQ(offered.join(',').toStdString(), "Room_Loop");  // not Zone_Pavex, of the older kind
}

}  // namespace
