// The number boxes of the editors reached from the tag database tree and its list dialogs, over
// one table: a text that no stored value of the box can stand for (beyond a float or too small for
// one, not a number, a negative count or time, beyond a 32-bit word) is refused with a message,
// the editor stays open, and nothing is stored: the document stays unmarked and the saved file as
// it was.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "controls/ControlIds.h"
#include "dialogs/events/EventDialogsRegistration.h"
#include "dialogs/events/TlvDlgEditEventMessage.h"
#include "dialogs/units/PidDialogsRegistration.h"
#include "dialogs/units/PointDialogsRegistration.h"
#include "dialogs/units/TlvDlgEditAnalogPoint.h"
#include "dialogs/units/TlvDlgEditDigitalPoint.h"
#include "dialogs/units/TlvDlgEditIOUnit.h"
#include "dialogs/units/TlvDlgEditPID.h"
#include "dialogs/units/UnitDialogsRegistration.h"
#include "dialogs/units/SampleEditorsFixture.h"
#include "model/TlvEventMessage.h"
#include "model/TlvIoPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvPidLoop.h"

namespace {

using namespace dialogtest;

// Reads the whole file in binary mode so no line endings are translated and the two saves compare
// byte for byte. A file that cannot be opened reads as an empty string.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a box holds: any finite float, a float that is a time or a share (not negative), a whole
// number in a range, a count (a whole number, not negative).
enum class Kind { Float, Time, Integer, Count };

// Every kind gets texts beyond float range (±1e39 is past the float maximum of about 3.4e38), inf,
// nan, a word and a malformed number. Float and Time add 1e-50, which is below the smallest float.
// Time and Count add -1. Integer and Count add 2^32 = 4294967296, one past a 32-bit word, and the
// fraction 2.5. For example, a Count box gets 6 + 1 + 2 = 9 texts.
std::vector<const char*> HostileTexts(Kind kind) {
    std::vector<const char*> texts = {"1e39", "-1e39", "inf", "nan", "twelve", "1.2.3"};
    if (kind == Kind::Float || kind == Kind::Time) texts.push_back("1e-50");
    if (kind == Kind::Time || kind == Kind::Count) texts.push_back("-1");
    if (kind == Kind::Integer || kind == Kind::Count) {
        texts.push_back("4294967296");
        texts.push_back("2.5");
    }
    return texts;
}

using EveryEditorNumbers = SampleEditorsFixture;

// A first save gives the file to compare against, and clearing the modified flag afterwards means
// any later IsModified() comes from an editor.
TEST_F(EveryEditorNumbers, HostileTextsAreRefusedAndStoreNothing) {
    ASSERT_NE(OpenSample("rich.vnx", "rich.vnx"), nullptr);
    ASSERT_EQ(Doc()->SaveTagDatabase(PathOf("before.vnx")), 1);
    Doc()->SetModifiedFlag(false);

    // Each factory returns a deferred opener. An ASSERT inside it returns only from the inner
    // lambda, and the missing-control check below then fails the case.
    const auto point = [this](const char* name, const TlvTypeMask& list) {
        return [this, name, list] {
            auto p = Named<TlvIoPoint>(name, list);
            ASSERT_NE(p, nullptr) << name;
            p->RunEditDialog(p->GetIoUnitId(), p->GetPointIndex());
        };
    };
    const auto loop = [this](const char* name) {
        return [this, name] {
            auto l = Named<TlvPidLoop>(name, TlvModelMasks::kPidLoops);
            ASSERT_NE(l, nullptr) << name;
            l->Edit(l->ioUnitId, l->GetLoopIndex());
        };
    };
    const auto unit = [this](const char* name) {
        return [this, name] {
            auto u = Named<TlvIoUnit>(name, TlvModelMasks::kIoUnits);
            ASSERT_NE(u, nullptr) << name;
            u->RunEditDialog();
        };
    };
    // Event messages are searched by name over the store's entries, skipping null entries; if
    // several share the name, the last one wins.
    const auto message = [this](const char* name) {
        return [this, name] {
            TlvEventMessage* found = nullptr;
            for (const auto& entry : App().Store().Objects<TlvEventMessage>().Entries())
                if (entry && entry->GetName().str() == name) found = entry.get();
            ASSERT_NE(found, nullptr) << name;
            TlvEventMessage* edited = nullptr;
            App().Dialogs().RunModal(TlvDlgEditEventMessage::kSpec, {found->GetId(), found, found->messageIndex, &edited});
        };
    };
    // Ticking this checkbox is what makes the analog default or watchdog box take part, so its
    // text is checked on OK.
    const auto check = [](int id) {
        return [id](QWidget* editor) { static_cast<QAbstractButton*>(FindControl(editor, id))->setChecked(true); };
    };
    // The horn as a pulse train: its timing rows count.
    const auto pulseTrain = [](QWidget* editor) {
        auto* features = static_cast<QComboBox*>(FindControl(editor, TlvDlgEditDigitalPoint::kFeatures));
        features->setCurrentIndex(features->findText(QStringLiteral("Pulse Train")));
    };

    using Digital = TlvDlgEditDigitalPoint;
    using Analog = TlvDlgEditAnalogPoint;
    using Pid = TlvDlgEditPID;
    using Unit = TlvDlgEditIOUnit;
    using Message = TlvDlgEditEventMessage;
    // One number box to attack: how to open its editor, the control id, the rules its value
    // follows, and an optional setup that puts the box in use.
    struct Box {
        const char* what;
        std::function<void()> open;
        int id;
        Kind kind;
        std::function<void(QWidget*)> first;  // makes the box count (a choice that shows it)
    };
    const Box boxes[] = {
        {"pulse period", point("Alarm_Horn", TlvModelMasks::kDigitalPoints), Digital::kPeriod, Kind::Time, pulseTrain},
        {"pulse percent", point("Alarm_Horn", TlvModelMasks::kDigitalPoints), Digital::kPercent, Kind::Time, pulseTrain},
        {"pulse delay", point("Alarm_Horn", TlvModelMasks::kDigitalPoints), Digital::kDelay, Kind::Time, pulseTrain},
        {"pulse count", point("Alarm_Horn", TlvModelMasks::kDigitalPoints), Digital::kPulses, Kind::Count, pulseTrain},
        {"analog default", point("Flow_Setpoint", TlvModelMasks::kAnalogPoints), Analog::kDefaultValue, Kind::Float,
         check(Analog::kDefaultYes)},
        {"analog watchdog", point("Flow_Setpoint", TlvModelMasks::kAnalogPoints), Analog::kWatchdogValue, Kind::Float,
         check(Analog::kWatchdogYes)},
        {"loop gain", loop("Room_Loop"), Pid::kGain, Kind::Float, {}},
        {"loop scan rate", loop("Room_Loop"), Pid::kScanRate, Kind::Time, {}},
        {"loop upper clamp", loop("Room_Loop"), Pid::kUpperClamp, Kind::Float, {}},
        {"unit interval", unit("Demo_Rack"), Unit::kInterval, Kind::Time, {}},
        {"unit port", unit("Demo_Rack"), Unit::kPort, Kind::Count, {}},
        {"message stream period", message("Tank_High_Msg"), Message::kStreamPeriodId, Kind::Count, {}},
        {"message e-mail period", message("Tank_High_Msg"), Message::kEmailPeriodId, Kind::Count, {}},
        {"message trap period", message("Tank_High_Msg"), Message::kTrapPeriodId, Kind::Count, {}},
        {"message copy period", message("Tank_High_Msg"), Message::kCopyPeriodId, Kind::Count, {}},
        {"message copy port", message("Tank_High_Msg"), Message::kPortId, Kind::Count, {}},
    };
    for (const Box& box : boxes) {
        // Every box is tried with every text for its kind, each time in a freshly opened editor.
        for (const char* text : HostileTexts(box.kind)) {
            const std::string what = std::string(box.what) + " " + text;
            ui.shown.clear();
            bool found = false, refused = false;
            // The callback runs on the modal the editor opens; whatever it records in found and
            // refused is read after box.open() returns.
            WhenModal([&](QWidget* modal) {
                auto* dialog = qobject_cast<QDialog*>(modal);
                // A modal that is not a QDialog is left alone.
                if (dialog == nullptr) return;
                if (box.first) box.first(dialog);
                auto* edit = qobject_cast<QLineEdit*>(FindControl(dialog, box.id));
                found = edit != nullptr;
                if (edit) edit->setText(QString::fromLatin1(text));
                dialog->accept();
                // A refused OK leaves the editor visible. Rejecting it then closes it so
                // box.open() can return without storing anything.
                refused = dialog->isVisible();
                if (refused) dialog->reject();
            });
            box.open();
            ASSERT_TRUE(found) << what;
            EXPECT_TRUE(refused) << what;
            // Refusal alone is not enough: the user must also have been shown a message.
            EXPECT_FALSE(Messages().empty()) << what;
            EXPECT_FALSE(Doc()->IsModified()) << what;
        }
    }
    // A second save after all the refusals must match the first byte for byte, showing that no
    // refused text reached the stored data.
    ASSERT_EQ(Doc()->SaveTagDatabase(PathOf("after.vnx")), 1);
    EXPECT_EQ(FileText(PathOf("after.vnx")), FileText(PathOf("before.vnx")));
}

}  // namespace
