/*
 * Fills one unit of an open database with something for every sender: an analog input, a digital
 * output and a PID loop that drives it, a memory-map tag, an assembly instance, and one object of
 * each feature type keyed by the unit's id. The points must come first, because the loop takes the
 * output's id and type mask. The unit must already belong to the database, since only its id ties
 * the added records to it. Each object is appended to its storage list, so a second call adds a
 * second set beside the first.
 */
#pragma once
// A unit of the open database with something for every sender: points of both kinds, PID
// loops, memory-map tags, an assembly instance and an object of every feature, each in use.

#include <memory>

#include "storage/StorageTestSupport.h"

namespace sendtest {

inline void AddEveryFeature(storagetest::OpenDatabase& db, TlvIoUnit& unit) {
    const int id = unit.GetId();
    CVNXStorage& s = db.storage;
    // From the arguments as AddAnalog and AddDigital take them elsewhere (name, position,
    // definition, output): the analog input sits at position 0 with definition 1004, and the
    // digital output sits at position 32 with definition 600 and feature bits 0x10000.
    auto ai = db.AddAnalog(unit, "AI", 0, 1004, false);
    auto dout = db.AddDigital(unit, "DO", 32, 600, true, 0x10000);
    // The loop points at the output by both type mask and id. Reordering this block before
    // AddDigital would leave it without a real output point.
    TlvPidLoop loop;
    loop.outputTypeMask = dout->GetTypeMask();
    loop.outputPointId = dout->GetId();
    db.AddPidLoop(loop, unit, "Loop", 0);

    // The tag gets its unit, address and value type, and nothing else, before ownership passes to
    // the storage list.
    auto tag = std::make_unique<TlvMemMapTag>();
    tag->SetIoUnitId(id);
    tag->SetAddress(0xF0D81000);
    tag->SetValueType(TlvMemMapTag::kInt32);
    s.MemMapTags().Add(std::move(tag));
    // The instance is tied to the unit through the id passed as its second argument, and it gets
    // one member before being stored.
    auto instance = std::make_unique<CAssemblyInstance>(100, id);
    instance->AddMember(std::make_unique<CAssemblyMember>(0, 0x71, 32));
    s.AssemblyInstances().Add(std::move(instance));

    // Objects with a used flag get it set to 1 before they are stored. The others go in just as
    // their constructors leave them.
    auto agent = std::make_unique<TlvSNMPAgent>(id);
    agent->used = 1;
    s.Objects<TlvSNMPAgent>().Add(std::move(agent));
    s.Objects<TlvEventMessage>().Add(std::make_unique<TlvEventMessage>(id, 0));
    s.Objects<TlvSerialModule>().Add(std::make_unique<TlvSerialModule>(id, 0, TlvTalvaneString("A"), 1));
    auto stream = std::make_unique<TlvStreamObject>(id);
    stream->used = 1;
    s.Objects<TlvStreamObject>().Add(std::move(stream));
    auto mail = std::make_unique<TlvEmailObject>(id);
    mail->used = 1;
    s.Objects<TlvEmailObject>().Add(std::move(mail));
    auto ppp = std::make_unique<TlvPPPObject>(id);
    ppp->used = 1;
    s.Objects<TlvPPPObject>().Add(std::move(ppp));

    // Indexed objects use index 0. The extra constructor arguments of the digital, timer and WiFi
    // objects are passed through unchanged.
    s.Objects<TlvAlarmEvent>().Add(std::make_unique<TlvAlarmEvent>(id, 0));
    s.Objects<TlvDigitalEvent>().Add(std::make_unique<TlvDigitalEvent>(id, 0, 128));
    s.Objects<TlvSerialEvent>().Add(std::make_unique<TlvSerialEvent>(id, 0));
    s.Objects<TlvTimerEvent>().Add(std::make_unique<TlvTimerEvent>(id, 0, 512));
    s.Objects<TlvDataLogging>().Add(std::make_unique<TlvDataLogging>(id, 0));
    s.Objects<TlvPIDModule>().Add(std::make_unique<TlvPIDModule>(id, 0));
    s.Objects<TlvIPSecurity>().Add(std::make_unique<TlvIPSecurity>(id));
    s.Objects<TlvClockObject>().Add(std::make_unique<TlvClockObject>(id));
    s.Objects<TlvWiegandModule>().Add(std::make_unique<TlvWiegandModule>(id, 0));
    s.Objects<TlvWiegandEvent>().Add(std::make_unique<TlvWiegandEvent>(id, 0));
    // Every scratch-pad object uses index 0, which is inside the range the scratch-pad senders
    // accept.
    s.Objects<TlvScratchPadString>().Add(std::make_unique<TlvScratchPadString>(id, 0));
    s.Objects<TlvScratchPadInteger>().Add(std::make_unique<TlvScratchPadInteger>(id, 0));
    s.Objects<TlvScratchPadFloat>().Add(std::make_unique<TlvScratchPadFloat>(id, 0));
    s.Objects<TlvScratchPad64BitInteger>().Add(std::make_unique<TlvScratchPad64BitInteger>(id, 0));
    s.Objects<TlvScratchPadBitsObject>().Add(std::make_unique<TlvScratchPadBitsObject>(id));
    s.Objects<TlvModbusObject>().Add(std::make_unique<TlvModbusObject>(id));
    s.Objects<TlvWirelessConfigObject>().Add(std::make_unique<TlvWirelessConfigObject>(id));
    s.Objects<TlvStatusWriteObject>().Add(std::make_unique<TlvStatusWriteObject>(id));
    s.Objects<TlvBrevantConfig>().Add(std::make_unique<TlvBrevantConfig>(id));
    s.Objects<TlvCommPortControl>().Add(std::make_unique<TlvCommPortControl>(id));
    s.Objects<TlvNokiaTerminalComm>().Add(std::make_unique<TlvNokiaTerminalComm>(id));
    s.Objects<TlvNokiaTerminalConnection>().Add(std::make_unique<TlvNokiaTerminalConnection>(id, 0));
    s.Objects<TlvProfibusModule>().Add(std::make_unique<TlvProfibusModule>(id, 0));
    s.Objects<TlvMotionModule>().Add(std::make_unique<TlvMotionModule>(id, 0));
    s.Objects<TlvSSIModule>().Add(std::make_unique<TlvSSIModule>(id, 0));
    s.Objects<TlvCANModule>().Add(std::make_unique<TlvCANModule>(id, 0));
    s.Objects<TlvHARTModule>().Add(std::make_unique<TlvHARTModule>(id, 0));
    s.Objects<TlvWiFiConfigObject>().Add(std::make_unique<TlvWiFiConfigObject>(id, 0, 6));
}

}  // namespace sendtest
