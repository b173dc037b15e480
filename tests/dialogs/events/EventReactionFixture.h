#pragma once
// A new tag database over the shipped definitions plus an analog input range of -10, 0, 10,
// 10.5 (module 1999) and an analog reaction with id 25: a digital unit "Line" with 8 point
// positions (input "Door" at 0, counter input "Counter" at 1, outputs "Lamp" at 2 and "Motor"
// at 3), an analog unit "Rack" (input "Temp" scaled 0..100 on module 1999 at 0, output "Valve"
// scaled 0..4096 at 8, loops "LoopOld" and "LoopNew" of both kinds, event/reaction group
// "Shift"), and a second digital unit "Other" whose items must never be offered for "Line".

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogs/DialogTestFixture.h"
#include "controls/ControlIds.h"
#include "dialogs/events/TlvDlgEditEventReaction.h"
#include "dialogs/events/TlvEventReactionBuilder.h"
#include "model/TlvEventReactionGroup.h"

namespace evtest {

inline const TlvTypeMask kDigitalIn{0xC0000000u, 0, 0, 0, 0};
// A digital input with the counter, quadrature and period features.
inline const TlvTypeMask kCounterIn{0xC0000083u, 0, 0, 0, 0};
inline const TlvTypeMask kDigitalOut{0x30000000u, 0, 0, 0, 0};
inline const TlvTypeMask kAnalogIn{0, 1, 0, 0, 0};
inline const TlvTypeMask kAnalogOut{0, 2, 0, 0, 0};
inline const TlvTypeMask kOlderLoop{0, 0x200, 0, 0, 0};
inline const TlvTypeMask kCurrentLoop{0, 4, 0, 0, 0};
inline constexpr int kTestModule = 1999;
inline constexpr int kMissingModule = 4242;

class EventReactionFixture : public dialogtest::DialogFixture {
protected:
    EventReactionFixture() {
        databaseName = "events";
        runFactories = false;
    }
    void PrepareProgramFolder() override {
        AppendRecord("morvains.def", "12,1999,7F,F4E84330,7F,Test: range,VDC,-10,0,10,10.5,2,3,1,0,0,0,0");
        AppendRecord("morvareact.def", "125,25,2005008,Scaled Ramp,0,1,2,&Output Point:,0,3,&Rate:,0, ,0");
    }
    void SetUp() override {
        DialogFixture::SetUp();
        if (HasFatalFailure()) return;

        lineId = NewUnit<TlvDigitalIoUnit>("Line", dialogtest::kEthernetDigital, 8);
        AddPoint<TlvDigitalPoint>("Door", lineId, 0, kDigitalIn, 600);
        AddPoint<TlvDigitalPoint>("Counter", lineId, 1, kCounterIn, 600);
        AddPoint<TlvDigitalPoint>("Lamp", lineId, 2, kDigitalOut, 600);
        AddPoint<TlvDigitalPoint>("Motor", lineId, 3, kDigitalOut, 600);

        rackId = NewUnit<TlvAnalogIoUnit>("Rack", dialogtest::kAnalogRack64, -1);
        tempId = Scaled(AddPoint<TlvAnalogPoint>("Temp", rackId, 0, kAnalogIn, kTestModule), 0, 100);
        valveId = Scaled(AddPoint<TlvAnalogPoint>("Valve", rackId, 8, kAnalogOut, 2003), 0, 4096);
        // An older loop's output names a point or the host: the file keeps no older loop without one.
        auto oldLoop = AddLoop("LoopOld", rackId, 1, kOlderLoop);
        oldLoop->outputSource = TlvPidLoop::kFromHost;
        Data().UpdateItem(oldLoop.get());
        oldLoopId = oldLoop->GetId();
        newLoopId = AddLoop("LoopNew", rackId, 2, kCurrentLoop)->GetId();
        auto group = std::make_unique<TlvEventReactionGroup>(1, &App().ModelContext());
        group->SetName("Shift");
        group->SetId(NextId(TlvModelMasks::kEventReactionGroups));
        group->SetTypeMask(TlvModelMasks::kEventReactionGroups);
        group->ioUnitId = rackId;
        group->lastIndex = 15;
        Data().AddItem(group.get());

        otherId = NewUnit<TlvDigitalIoUnit>("Other", dialogtest::kEthernetDigital, -1);
        AddPoint<TlvDigitalPoint>("Foreign", otherId, 0, kDigitalOut, 600);
    }

    // Adds a record to a copied definition file and counts it in its first line.
    void AppendRecord(const std::string& file, const std::string& record) {
        const auto path = folder.Path() / "def" / file;
        std::ifstream in(path);
        std::string first;
        std::getline(in, first);
        std::stringstream rest;
        rest << in.rdbuf();
        in.close();
        std::string body = rest.str();
        if (!body.empty() && body.back() != '\n') body += '\n';
        std::ofstream out(path, std::ios::trunc);
        out << std::stoi(first) + 1 << '\n' << body << record << '\n';
    }

    // A unit with its tree node (and group nodes); pointCount -1 keeps its type's count.
    template <typename Unit>
    int NewUnit(const char* name, std::uint64_t typeKey, int pointCount) {
        auto unit = AddUnit<Unit>(name, typeKey);
        if (pointCount >= 0) {
            unit->SetPointCount(pointCount);
            unit->AllocPointSlots(pointCount, true);
        }
        unit->SetHasEventReactionGroups(true);
        Data().UpdateItem(unit.get());
        Tree().InsertObjectNode(unit.get());
        Data().UpdateItem(unit.get());
        return unit->GetId();
    }

    int Scaled(std::unique_ptr<TlvAnalogPoint> point, float low, float high) {
        point->SetZeroScale(low);
        point->SetFullScale(high);
        Data().UpdateItem(point.get());
        return point->GetId();
    }

    template <typename T>
    std::unique_ptr<T> Stored(int id, const TlvTypeMask& kind) {
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemById(item, id, kind);
        return CIoUnitData::As<T>(std::move(item));
    }
    std::unique_ptr<TlvEventReaction> StoredByName(const char* name) {
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemByName(item, TlvTalvaneString(name), TlvModelMasks::kEventReactions);
        return CIoUnitData::As<TlvEventReaction>(std::move(item));
    }
    int References(int id, const TlvTypeMask& kind) {
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemById(item, id, kind);
        return item ? item->GetTotalReferenceCount() : -1;
    }

    TlvEventReactionBuilder Builder(int unitId) { return TlvEventReactionBuilder(Data(), App().Definitions(), unitId); }

    int lineId = -1, rackId = -1, otherId = -1;
    int tempId = -1, valveId = -1, oldLoopId = -1, newLoopId = -1;
};

// Finds a control of a dialog by its id, as the class the test expects.
template <typename W>
W* Control(QWidget* dialog, int id) {
    return qobject_cast<W*>(FindControl(dialog, id));
}

// Selects the entry with the text in a definition combo and runs the dialog's handler.
inline bool ChooseType(TlvDlgEditEventReaction& dialog, bool reaction, const char* name) {
    auto* combo = Control<QComboBox>(&dialog, reaction ? TlvDlgEditEventReaction::kReactionType
                                                       : TlvDlgEditEventReaction::kEventType);
    const int row = combo ? combo->findText(QString::fromLatin1(name)) : -1;
    if (row < 0) return false;
    combo->setCurrentIndex(row);
    if (reaction)
        dialog.OnSelchangeReactionType();
    else
        dialog.OnSelchangeEventType();
    return true;
}

inline QStringList Entries(const QComboBox* combo) {
    QStringList texts;
    for (int row = 0; row < combo->count(); ++row) texts << combo->itemText(row);
    return texts;
}

}  // namespace evtest
