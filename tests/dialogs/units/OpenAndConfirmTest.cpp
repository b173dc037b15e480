// Opening an object in its editor and pressing OK without touching anything changes nothing: the
// rich sample saved after every point, PID loop and unit went through its editor is the file
// saved without them, and the document is not marked modified. The sample is given values that
// the file holds exactly but seven significant digits do not (a box that read its text back
// would store a neighbouring float), in every number box of a current and an older PID loop, an
// analog point with custom scaling, a pulsed digital output and a unit's watchdog.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "app/DialogRegistry.h"
#include "app/ShellDialogs.h"
#include "controls/ControlIds.h"
#include "controls/TlvListViewControl.h"
#include <QTest>

#include "dialogs/events/EventDialogsRegistration.h"
#include "dialogs/events/TlvDlgConfigureER.h"
#include "dialogs/events/TlvDlgEditEventReaction.h"
#include "dialogs/events/TlvDlgEventReactionGroup.h"
#include "dialogs/events/TlvDlgEditEventMessage.h"
#include "dialogs/units/TlvDlgConfigurePID.h"
#include "dialogs/units/PidDialogsRegistration.h"
#include "dialogs/units/PointDialogsRegistration.h"
#include "dialogs/units/TlvDlgEditAnalogPoint.h"
#include "dialogs/units/TlvDlgEditDigitalPoint.h"
#include "dialogs/units/TlvDlgEditPID.h"
#include "dialogs/units/UnitDialogsRegistration.h"
#include "dialogs/units/SampleEditorsFixture.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvEventMessage.h"
#include "model/TlvEventReaction.h"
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

class OpenAndConfirm : public SampleEditorsFixture {
protected:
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


    // Presses OK on the dialog that opens next; a dialog that stays open fails the test. The
    // action runs first (typing into a box, opening a dialog from this one).
    static void ConfirmNextDialog(const std::string& what, std::function<void(QWidget*)> first = {}) {
        WhenModal([what, first = std::move(first)](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << what;
            if (first) first(dialog);
            dialog->accept();
            if (dialog->isVisible()) {
                ADD_FAILURE() << what << ": OK was refused";
                dialog->reject();
            }
        });
    }
    void ConfirmNextEditor(const std::string& what) { ConfirmNextDialog(what); }

    // Every event/reaction confirmed in its editor, as the tree opens it and through its list's
    // Modify: neither marks the document.
    void ConfirmEveryEventReaction() {
        for (const int id : Ids(TlvModelMasks::kEventReactions)) {
            auto er = Read<TlvEventReaction>(id, TlvModelMasks::kEventReactions);
            ASSERT_NE(er, nullptr);
            const std::string what = er->GetName().str();
            Doc()->SetModifiedFlag(false);
            ConfirmNextEditor(what);
            EXPECT_EQ(er->RunEditDialog(er->ioUnitId, er->GetIndex()), id) << what;
            EXPECT_FALSE(Doc()->IsModified()) << what;

            TlvDlgConfigureER list(App(), er->ioUnitId, id, nullptr);
            ConfirmNextEditor(what + " from the list");
            static_cast<QAbstractButton*>(FindControl(&list, TlvDlgConfigureER::kModify))->click();
            EXPECT_FALSE(Doc()->IsModified()) << what << " from the list";
        }
        // Every group name of every unit passed through "Name E/R Groups" and closed.
        for (const int unitId : Ids(TlvModelMasks::kIoUnits)) {
            auto unit = Read<TlvIoUnit>(unitId, TlvModelMasks::kIoUnits);
            ASSERT_NE(unit, nullptr);
            if (unit->GetEventReactionCount() <= 0) continue;
            const std::string what = unit->GetName().str() + " groups";
            Doc()->SetModifiedFlag(false);
            TlvDlgConfigureER list(App(), unitId, -1, nullptr);
            ConfirmNextDialog(what, [](QWidget* names) {
                auto* groups = static_cast<QListWidget*>(FindControl(names, TlvDlgEventReactionGroup::kGroupList));
                for (int row = 0; row < groups->count(); ++row) groups->setCurrentRow(row);
            });
            static_cast<QAbstractButton*>(FindControl(&list, TlvDlgConfigureER::kNameGroups))->click();
            EXPECT_EQ(Messages(), std::vector<std::string>{}) << what;
            EXPECT_FALSE(Doc()->IsModified()) << what;
        }
    }
    void ConfirmEveryEventMessage() {
        std::vector<TlvEventMessage*> messages;
        for (const auto& entry : App().Store().Objects<TlvEventMessage>().Entries())
            if (entry) messages.push_back(entry.get());
        for (TlvEventMessage* message : messages) {
            const std::string what = message->GetName().str();
            Doc()->SetModifiedFlag(false);
            ConfirmNextEditor(what);
            TlvEventMessage* edited = nullptr;
            EXPECT_EQ(App().Dialogs().RunModal(TlvDlgEditEventMessage::kSpec,
                                               {message->GetId(), message, message->messageIndex, &edited}),
                      DialogRegistry::kOk)
                << what;
            EXPECT_FALSE(Doc()->IsModified()) << what;
        }
    }
    // Line by line, so that a failure names the records that changed.
    static void ExpectSameLines(const std::string& expectedPath, const std::string& path) {
        const std::vector<std::string> expected = FileLines(expectedPath);
        const std::vector<std::string> actual = FileLines(path);
        for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
            const std::string before = i < expected.size() ? expected[i] : std::string("(none)");
            const std::string now = i < actual.size() ? actual[i] : std::string("(none)");
            EXPECT_EQ(now, before) << "line " << i + 1;
        }
    }

    // The loop's editor as the PID loop list opens it (the tag database tree opens only loops of
    // the current kind); the loop id stored, -1 after Cancel.
    int EditLoop(const TlvPidLoop& loop) {
        int result = -1;
        const int answer = App().Dialogs().RunModal(shell_dialogs::kEditPidLoopDialog,
                                                    {false, loop.ioUnitId, loop.GetLoopIndex(), loop.GetId(), &result});
        return answer == DialogRegistry::kOk ? result : -1;
    }

    // The values below in the rich sample, saved and read again so that they come from the file.
    void GivePreciseValues() {
        for (const char* name : {"Room_Loop", "Zone_Pavex"}) {
            auto loop = Named<TlvPidLoop>(name, TlvModelMasks::kPidLoops);
            ASSERT_NE(loop, nullptr) << name;
            ASSERT_EQ(loop->setpointSource, TlvPidLoop::kFromHost) << name;
            loop->setpoint = TlvPidLoop::FloatBits(21.515625f);
            loop->inputLowRange = -1234.5625f;
            loop->inputHighRange = 4095.9375f;
            loop->outputLowerClamp = 10.015625f;
            loop->outputUpperClamp = 1000.0625f;
            loop->outputMaxChange = 100.03125f;
            loop->gain = 33.140625f;
            loop->integral = 10.234375f;
            loop->derivative = 11.078125f;
            // Fields that only the current kind keeps in the file.
            if (std::string(name) == "Room_Loop") {
                loop->inputSource = TlvPidLoop::kFromHost;
                loop->input = TlvPidLoop::FloatBits(2047.03125f);
                loop->scanRate = 12.015625f;
                loop->outputMinChange = 12.515625f;
                loop->outputUnderRangeValue = 25.015625f;
                loop->outputOverRangeValue = 75.015625f;
                loop->feedForwardGain = 13.046875f;
                loop->feedForwardInitial = 14.109375f;
            }
            Data().UpdateItem(loop.get());
        }
        // Custom pairs at the module's range ends: the scales are the scaled values exactly.
        auto analog = Named<TlvAnalogPoint>("Flow_Setpoint", TlvModelMasks::kAnalogPoints);
        ASSERT_NE(analog, nullptr);
        ASSERT_TRUE(analog->GetCustomScaling());
        analog->SetCustomScalingValues({4.0f, -1234.5625f, 20.0f, 4095.9375f});
        analog->SetZeroScale(-1234.5625f);
        analog->SetFullScale(4095.9375f);
        analog->SetDefaultEnabled(true);
        analog->SetDefaultValue(2047.03125f);
        analog->SetWatchdogValue(1023.015625f);
        Data().UpdateItem(analog.get());
        auto digital = Named<TlvDigitalPoint>("Dosing_Pulse", TlvModelMasks::kDigitalPoints);
        ASSERT_NE(digital, nullptr);
        digital->SetPeriod(12.015625f);
        digital->SetPercent(33.140625f);
        digital->SetInitialDelay(10.234375f);
        Data().UpdateItem(digital.get());
        auto unit = Named<TlvIoUnit>("Demo_Rack", TlvModelMasks::kIoUnits);
        ASSERT_NE(unit, nullptr);
        unit->SetWatchdogSeconds(999.015625f);
        Data().UpdateItem(unit.get());
        SaveAndReopen();
        const auto read = Named<TlvPidLoop>("Zone_Pavex", TlvModelMasks::kPidLoops);
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->inputHighRange, 4095.9375f) << "the file does not hold the value";
        ASSERT_NE(read->GetTypeMask(), TlvPidLoop::kCurrentKindMask);
    }
};

TEST_F(OpenAndConfirm, EveryEditorConfirmedUntouchedLeavesTheSavedFileAsItWas) {
    ASSERT_NE(OpenSample("rich.vnx", "rich.vnx"), nullptr);
    GivePreciseValues();
    ASSERT_FALSE(Doc()->IsModified());
    ASSERT_EQ(Doc()->SaveTagDatabase(PathOf("plain.vnx")), 1);

    for (const TlvTypeMask& list : {TlvModelMasks::kDigitalPoints, TlvModelMasks::kAnalogPoints}) {
        const std::vector<int> ids = Ids(list);
        ASSERT_FALSE(ids.empty());
        for (const int id : ids) {
            auto point = Read<TlvIoPoint>(id, list);
            ASSERT_NE(point, nullptr);
            const std::string what = point->GetName().str();
            Doc()->SetModifiedFlag(false);
            ConfirmNextEditor(what);
            EXPECT_EQ(point->RunEditDialog(point->GetIoUnitId(), point->GetPointIndex()), id) << what;
            EXPECT_FALSE(Doc()->IsModified()) << what;
        }
    }
    const std::vector<int> loops = Ids(TlvModelMasks::kPidLoops);
    ASSERT_FALSE(loops.empty());
    for (const int id : loops) {
        auto loop = Read<TlvPidLoop>(id, TlvModelMasks::kPidLoops);
        ASSERT_NE(loop, nullptr);
        const std::string what = loop->GetName().str();
        Doc()->SetModifiedFlag(false);
        ConfirmNextEditor(what);
        EXPECT_GE(EditLoop(*loop), 0) << what;
        EXPECT_FALSE(Doc()->IsModified()) << what;
    }
    for (const int id : Ids(TlvModelMasks::kIoUnits)) {
        auto unit = Read<TlvIoUnit>(id, TlvModelMasks::kIoUnits);
        ASSERT_NE(unit, nullptr);
        const std::string what = unit->GetName().str();
        Doc()->SetModifiedFlag(false);
        ConfirmNextEditor(what);
        EXPECT_EQ(unit->RunEditDialog(), id) << what;
        EXPECT_FALSE(Doc()->IsModified()) << what;
    }
    // The custom scaling confirmed in its own dialog too.
    auto analog = Named<TlvAnalogPoint>("Flow_Setpoint", TlvModelMasks::kAnalogPoints);
    ASSERT_NE(analog, nullptr);
    Doc()->SetModifiedFlag(false);
    ConfirmNextDialog("Flow_Setpoint", [](QWidget* editor) {
        ConfirmNextDialog("Scale Analog Readings");
        static_cast<QAbstractButton*>(FindControl(editor, TlvDlgEditAnalogPoint::kCustomScaling))->click();
    });
    EXPECT_EQ(analog->RunEditDialog(analog->GetIoUnitId(), analog->GetPointIndex()), analog->GetId());
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_FALSE(Doc()->IsModified());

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

// A box that was typed into is read as typed, whatever was kept for it, while the boxes beside it
// keep their stored values.
TEST_F(OpenAndConfirm, AnEditedValueIsStoredAsTyped) {
    ASSERT_NE(OpenSample("rich.vnx", "rich.vnx"), nullptr);
    GivePreciseValues();
    const struct {
        const char* loop;
        int box;
        const char* typed;
        float TlvPidLoop::*field;
        float expected;
    } kEdits[] = {
        {"Room_Loop", TlvDlgEditPID::kGain, "4095.9375", &TlvPidLoop::gain, 4095.9375f},
        {"Room_Loop", TlvDlgEditPID::kScanRate, "12.01563", &TlvPidLoop::scanRate, 12.01563f},
        {"Zone_Pavex", TlvDlgEditPID::kUpperClamp, "1000.5", &TlvPidLoop::outputUpperClamp, 1000.5f},
    };
    for (const auto& edit : kEdits) {
        auto loop = Named<TlvPidLoop>(edit.loop, TlvModelMasks::kPidLoops);
        ASSERT_NE(loop, nullptr);
        const std::string what = std::string(edit.loop) + " " + edit.typed;
        ConfirmNextDialog(what, [&edit](QWidget* editor) {
            static_cast<QLineEdit*>(FindControl(editor, edit.box))->setText(QString::fromLatin1(edit.typed));
        });
        EXPECT_EQ(EditLoop(*loop), loop->GetId()) << what;
        const auto stored = Named<TlvPidLoop>(edit.loop, TlvModelMasks::kPidLoops);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ((*stored).*edit.field, edit.expected) << what;
        EXPECT_EQ(stored->integral, 10.234375f) << what;
        EXPECT_EQ(stored->inputHighRange, 4095.9375f) << what;
        EXPECT_EQ(stored->GetTypeMask(), TlvPidLoop::kCurrentKindMask) << what;
    }
    auto analog = Named<TlvAnalogPoint>("Flow_Setpoint", TlvModelMasks::kAnalogPoints);
    ASSERT_NE(analog, nullptr);
    ConfirmNextDialog("Flow_Setpoint", [](QWidget* editor) {
        static_cast<QLineEdit*>(FindControl(editor, TlvDlgEditAnalogPoint::kDefaultValue))->setText("2047.032");
    });
    EXPECT_EQ(analog->RunEditDialog(analog->GetIoUnitId(), analog->GetPointIndex()), analog->GetId());
    const auto stored = Named<TlvAnalogPoint>("Flow_Setpoint", TlvModelMasks::kAnalogPoints);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetDefaultValue(), 2047.032f);
    EXPECT_EQ(stored->GetWatchdogValue(), 1023.015625f);
    EXPECT_EQ(stored->GetZeroScale(), -1234.5625f);
    // Only the question before the older loop became a current one (answered Yes).
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("Zone_Pavex is a PID loop of the older kind.", 0), 0u) << Messages()[0];
    EXPECT_TRUE(Doc()->IsModified());
}

// A shipped sample holds only values that its editors take and write back as they are: every
// event/reaction and event message confirmed in its editor, and every PID loop through the loop
// list's Modify, leave the saved file equal to the sample and the document unmarked.
TEST_F(OpenAndConfirm, EveryShippedSampleConfirmedInItsEditorsSavesAsShipped) {
    for (const char* sample : {"rich.vnx", "minimal.vnx"}) {
        SCOPED_TRACE(sample);
        ASSERT_NE(OpenSample(sample, sample), nullptr);
        ui.shown.clear();
        ConfirmEveryEventReaction();
        ConfirmEveryEventMessage();
        for (const int unitId : Ids(TlvModelMasks::kIoUnits)) {
            std::vector<std::unique_ptr<TlvPidLoop>> loops;
            for (const int id : Ids(TlvModelMasks::kPidLoops))
                if (auto loop = Read<TlvPidLoop>(id, TlvModelMasks::kPidLoops); loop && loop->ioUnitId == unitId)
                    loops.push_back(std::move(loop));
            if (loops.empty()) continue;
            TlvDlgConfigurePID list(App(), unitId, -1, nullptr);
            for (const auto& loop : loops) {
                const std::string what = loop->GetName().str();
                Doc()->SetModifiedFlag(false);
                list.List()->clearSelection();
                list.List()->SelectRow(loop->GetLoopIndex());
                QTest::keyClick(list.List(), Qt::Key_Control);  // a key press takes the row
                ConfirmNextEditor(what);
                static_cast<QAbstractButton*>(FindControl(&list, TlvDlgConfigurePID::kModify))->click();
                EXPECT_FALSE(Doc()->IsModified()) << what;
            }
        }
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        ASSERT_EQ(Doc()->SaveTagDatabase(PathOf("confirmed.vnx")), 1);
        ExpectSameLines(GetProgramFolder() + "/samples/" + sample, PathOf("confirmed.vnx"));
        CloseDocument();
    }
}

// A file may hold what the boxes of the event/reaction editor, the group names dialog and the
// event message editor do not offer: a security level above 3, a value type without a text, a
// reserved word, names with other characters than letters, digits and '_', a serial ports text
// longer than a typed one may be. Confirmed unchanged they stay as they are; an edit elsewhere
// keeps the ones the boxes show untouched.
TEST_F(OpenAndConfirm, EventReactionValuesBeyondTheBoxesAreShownAndKept) {
    const struct {
        const char* record;
        const char* name;
        std::size_t field;  // of the record line, the keyword being field 0
        const char* value;
    } kStored[] = {
        {"EVENTREACTION", "Flow_High", 3, "9"},             // security
        {"EVENTREACTION", "Flow_High", 16, "7"},            // event value type
        {"EVENTREACTION", "Ramp_Stop", 3, "255"},           // security
        {"EVENTREACTION", "Always_Idle", 22, "5"},          // reserved word
        {"EVENTREACTION", "Door_Open", 1, "Door-Open"},     // name
        {"EVENTREACTIONGROUP", "Line_Group", 1, "Line.Group"},  // name
        {"EVENTMESSAGE", "Tank_High_Msg", 9, "00000000FF03"},   // serial ports, not in use
    };
    std::vector<std::string> lines = FileLines(GetProgramFolder() + "/samples/rich.vnx");
    for (const auto& stored : kStored) {
        const std::string head = std::string(stored.record) + ",";
        const std::string name = std::string(",") + stored.name + ",";
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(head, 0) == 0 && l.find(name) != std::string::npos;
        });
        ASSERT_NE(line, lines.end()) << stored.name;
        const bool crlf = !line->empty() && line->back() == '\r';
        if (crlf) line->pop_back();
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const std::size_t comma = line->find(',', start);
            fields.push_back(line->substr(start, comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        ASSERT_LT(stored.field, fields.size()) << stored.name;
        fields[stored.field] = stored.value;
        line->clear();
        for (const std::string& f : fields) *line += (line->empty() ? "" : ",") + f;
        if (crlf) *line += '\r';
    }
    {
        std::ofstream out(PathOf("beyond.vnx"), std::ios::binary);
        for (const std::string& l : lines) out << l << '\n';
    }
    ASSERT_NE(OpenDocumentFile(PathOf("beyond.vnx")), nullptr);
    ASSERT_EQ(Named<TlvEventReaction>("Flow_High", TlvModelMasks::kEventReactions)->GetSecurity(), 9);
    ui.shown.clear();
    ConfirmEveryEventReaction();
    ConfirmEveryEventMessage();
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    ASSERT_EQ(Doc()->SaveTagDatabase(PathOf("confirmed.vnx")), 1);
    ExpectSameLines(PathOf("beyond.vnx"), PathOf("confirmed.vnx"));

    // The boxes show the stored values; a description typed keeps them and the stored name.
    for (const char* name : {"Door-Open", "Flow_High"}) {
        auto er = Named<TlvEventReaction>(name, TlvModelMasks::kEventReactions);
        ASSERT_NE(er, nullptr) << name;
        ConfirmNextDialog(name, [](QWidget* editor) {
            static_cast<QLineEdit*>(FindControl(editor, TlvDlgEditEventReaction::kDescription))->setText("Edited");
        });
        EXPECT_EQ(er->RunEditDialog(er->ioUnitId, er->GetIndex()), er->GetId()) << name;
        const auto stored = Named<TlvEventReaction>(name, TlvModelMasks::kEventReactions);
        ASSERT_NE(stored, nullptr) << name << " was renamed";
        EXPECT_EQ(stored->GetDescription().str(), "Edited") << name;
    }
    auto er = Named<TlvEventReaction>("Flow_High", TlvModelMasks::kEventReactions);
    ASSERT_NE(er, nullptr);
    ConfirmNextDialog("Flow_High", [](QWidget* editor) {
        EXPECT_EQ(static_cast<QSpinBox*>(FindControl(editor, TlvDlgEditEventReaction::kSecurity))->value(), 9);
        EXPECT_EQ(static_cast<QComboBox*>(FindControl(editor, TlvDlgEditEventReaction::kEventValueType))
                      ->currentText()
                      .toStdString(),
                  "<7>");
        static_cast<QLineEdit*>(FindControl(editor, TlvDlgEditEventReaction::kDescription))->setText("Edited again");
    });
    EXPECT_EQ(er->RunEditDialog(er->ioUnitId, er->GetIndex()), er->GetId());
    EXPECT_TRUE(Doc()->IsModified());
    er = Named<TlvEventReaction>("Flow_High", TlvModelMasks::kEventReactions);
    EXPECT_EQ(er->GetDescription().str(), "Edited again");
    EXPECT_EQ(er->GetSecurity(), 9);
    EXPECT_EQ(er->eventIndex, 7);

    // Once the user moves the level into the offered ones, it stays among them.
    ConfirmNextDialog("Flow_High lowered", [](QWidget* editor) {
        auto* security = static_cast<QSpinBox*>(FindControl(editor, TlvDlgEditEventReaction::kSecurity));
        security->setValue(2);
        security->stepBy(5);
    });
    EXPECT_EQ(er->RunEditDialog(er->ioUnitId, er->GetIndex()), er->GetId());
    EXPECT_EQ(Named<TlvEventReaction>("Flow_High", TlvModelMasks::kEventReactions)->GetSecurity(), 3);
}

// A stored name with characters the name boxes do not take (the file holds them) is shown with
// '_' in their place; left as shown it stays as stored, whatever else was edited.
TEST_F(OpenAndConfirm, AStoredNameTheNameBoxShowsOtherwiseIsKept) {
    std::ifstream in(GetProgramFolder() + "/samples/rich.vnx", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [from, to] : {std::pair{"Door_Closed", "Door-Closed"}, std::pair{"Trim_Loop", "Trim-Loop"}})
        text = std::regex_replace(text, std::regex(std::string(",") + from + "(?=[,\r\n])"), std::string(",") + to);
    std::ofstream(PathOf("names.vnx"), std::ios::binary) << text;
    ASSERT_NE(OpenDocumentFile(PathOf("names.vnx")), nullptr);
    ASSERT_EQ(Doc()->SaveTagDatabase(PathOf("opened.vnx")), 1);

    const auto point = [this] {
        auto p = Named<TlvIoPoint>("Door-Closed", TlvModelMasks::kDigitalPoints);
        if (p) EXPECT_EQ(p->RunEditDialog(p->GetIoUnitId(), p->GetPointIndex()), p->GetId());
        return p != nullptr;
    };
    const auto loop = [this] {
        auto l = Named<TlvPidLoop>("Trim-Loop", TlvModelMasks::kPidLoops);
        if (l) EXPECT_EQ(EditLoop(*l), l->GetId());
        return l != nullptr;
    };
    const struct {
        const char* what;
        std::function<bool()> edit;
        int description;
    } kEditors[] = {
        {"Door-Closed", point, TlvDlgEditDigitalPoint::kDescription},
        {"Trim-Loop", loop, TlvDlgEditPID::kDescription},
    };
    for (const auto& editor : kEditors) {
        ConfirmNextDialog(editor.what);
        ASSERT_TRUE(editor.edit()) << editor.what;
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    ASSERT_EQ(Doc()->SaveTagDatabase(PathOf("confirmed.vnx")), 1);
    ExpectSameLines(PathOf("opened.vnx"), PathOf("confirmed.vnx"));

    for (const auto& editor : kEditors) {
        ConfirmNextDialog(editor.what, [&editor](QWidget* dialog) {
            static_cast<QLineEdit*>(FindControl(dialog, editor.description))->setText("Edited");
        });
        ASSERT_TRUE(editor.edit()) << editor.what;
    }
    EXPECT_NE(Named<TlvIoPoint>("Door-Closed", TlvModelMasks::kDigitalPoints), nullptr) << "renamed";
    const auto edited = Named<TlvPidLoop>("Trim-Loop", TlvModelMasks::kPidLoops);
    ASSERT_NE(edited, nullptr) << "renamed";
    EXPECT_EQ(edited->GetDescription().str(), "Edited");
}

}  // namespace
