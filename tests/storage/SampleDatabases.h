/*
 * Builds two sample tag databases through the storage model: a minimal one with a single unit, and
 * a rich one with six units and their points, PID loops, event/reactions, feature and
 * communication records, memory-map tags, assemblies, network blocks and connections. Each helper
 * creates items with make_unique, fills their fields and hands ownership to a typed collection of
 * db.storage through Add, or to db.data through the OpenDatabase helpers. BuildRichDatabase calls
 * the helpers in an order that matters: an item's GetId is read only after the item has been
 * passed to its Add helper, and AddEventReactions comes last because it looks up the line and tank
 * points by name. References that could only point forward are filled in afterwards and written
 * back with UpdateItem. All functions are inline so several test files can include the header.
 */
#pragma once
// The project's sample tag databases, built through the model the way the dialogs build them.
// data/samples/ holds what the writer makes of them; the tests compare the two, and with
// VARNEL_WRITE_SAMPLES=1 they write the files anew.

#include "storage/StorageTestSupport.h"

namespace storagetest {

// One object of every event, logging, security, clock, scratch-pad, status, terminal and
// special module record for the unit, with the optional tails present, 64-bit masks whose two
// words are both non-zero and every scratch-pad kind.
inline void AddFeatureObjects(OpenDatabase& db, int unitId) {
    // Every record below is moved into a typed collection of this storage, which then owns it. All
    // field writes happen before the Add call, so nothing here touches an area after ownership has
    // passed.
    CVNXStorage& s = db.storage;
    {
        auto alarm = std::make_unique<TlvAlarmEvent>(unitId, 2);
        CMM_AlarmEvent& a = alarm->GetArea();
        a.high.enabled.value = true;
        a.high.level.value = 95.5f;
        a.high.band.value = 2.25f;
        // High word 0x00000001 and low word 0x00000004. A writer that dropped or swapped either
        // 32-bit half would change the sample output.
        a.high.bitsOn.value = 0x0000000100000004u;
        a.low.enabled.value = true;
        a.low.level.value = -10.0f;
        // Sets only the top and bottom bits, giving high word 0x80000000 and low word 0x00000001.
        // This catches a sign or truncation error in either half.
        a.low.bitsOff.value = 0x8000000000000001u;
        a.deviation.level.value = 50.0f;
        // The constant is above INT32_MAX, so the signed field holds a negative number with the
        // same bit pattern.
        a.watchedAddress.value = static_cast<std::int32_t>(0xF0600020u);
        a.valueIsFloat.value = true;
        s.Objects<TlvAlarmEvent>().Add(std::move(alarm));
    }
    {
        auto event = std::make_unique<TlvDigitalEvent>(unitId, 1, 128);
        event->GetArea().eventDigitalOn.value = 0x0000000200000001u;
        event->GetArea().reactionDigitalOn.value = 0x0000001000000020u;
        // The high word is all ones and the low word is 1, so a mask with its top half fully set
        // is also written.
        event->GetArea().reactionScratchPadOff.value = 0xFFFFFFFF00000001u;
        s.Objects<TlvDigitalEvent>().Add(std::move(event));
    }
    {
        auto serial = std::make_unique<TlvSerialEvent>(unitId, 0);
        CMM_SerialEvent& e = serial->GetArea();
        e.portsMask.value = 0x3;
        e.patternString.value = "ALARM*";
        e.resultingString.value = "";
        e.trapPeriod.value = 30;
        e.trapType.value = 7;
        e.trapPriority.value = 1;
        e.bitsOn.value = 0x0000000100000100u;
        e.emailEnabled.value = true;
        s.Objects<TlvSerialEvent>().Add(std::move(serial));
    }
    {
        auto timer = std::make_unique<TlvTimerEvent>(unitId, 300, 512);
        CMM_Timer& t = timer->GetArea();
        t.trigger1OnMask.value = 0x0000000100000001u;
        t.trigger2OffMask.value = 0x0000800000000002u;
        t.delay.value = 1500;
        t.reaction1OnMask.value = 0x0000000400000008u;
        t.trigger1Module.value = 2;
        t.trigger2Integer64.value = 12;
        t.reaction2Integer64.value = 13;
        // EncodeFlags packs the four kind constants and the flag into the single configuration
        // word.
        t.configurationWord.value =
            CMM_Timer::EncodeFlags(CMM_Timer::kHighDensityState, CMM_Timer::kScratchPadInteger64,
                                   CMM_Timer::kTargetDigitalPointState, CMM_Timer::kTargetScratchPadInteger64, true);
        // DecodeFlags runs only after configurationWord holds the encoded value, so whatever it
        // derives comes from that word and not from the area's defaults.
        t.DecodeFlags();
        s.Objects<TlvTimerEvent>().Add(std::move(timer));
    }
    // Two records that differ only in data format and in the second constructor argument: 0 for
    // the float format and 1 for the bitmask format. Every other field is set the same way.
    for (const std::int32_t format : {CMM_DataLogging::kFormatFloat, CMM_DataLogging::kFormatBitmask}) {
        auto log = std::make_unique<TlvDataLogging>(unitId, format == CMM_DataLogging::kFormatFloat ? 0 : 1);
        CMM_DataLogging& l = log->GetArea();
        l.triggerOn.value = 0x0000000100000010u;
        l.loggedAddress.value = 0xF0600000u;
        l.dataFormat.value = format;
        l.interval.value = 60000;
        l.emailEnabled.value = true;
        l.entriesPerEmail.value = 100;
        s.Objects<TlvDataLogging>().Add(std::move(log));
    }
    {
        auto pid = std::make_unique<TlvPIDModule>(unitId, 5);
        CMM_PidModule& p = pid->GetArea();
        p.controlWord.value = 0x11;
        p.scantimeBase.value = 100;
        p.setpoint.value = 500;
        p.outputHighLimit.value = 1000;
        s.Objects<TlvPIDModule>().Add(std::move(pid));
    }
    {
        auto security = std::make_unique<TlvIPSecurity>(unitId);
        CMM_Security& c = security->GetArea();
        // Only filter 0 is set, with a 24-bit network mask. The other filters keep their defaults.
        c.filters[0].address.value = 0xC0000200u;
        c.filters[0].mask.value = 0xFFFFFF00u;
        c.stopIncomingBroadcasts.value = true;
        c.ftpUserName.value = "maint";
        c.ftpPassword.value = "Pump-2024";
        c.webServerPort.value = 8080;
        s.Objects<TlvIPSecurity>().Add(std::move(security));
    }
    {
        auto clock = std::make_unique<TlvClockObject>(unitId);
        // The date and time go through the object's setters rather than through an area as in the
        // records above. The time takes a fourth, sub-second field.
        clock->SetDate(2024, 6, 30);
        clock->SetTime(23, 59, 58, 75);
        s.Objects<TlvClockObject>().Add(std::move(clock));
    }
    {
        auto wiegand = std::make_unique<TlvWiegandModule>(unitId, 6);
        CMM_WiegandModule& w = wiegand->GetArea();
        w.ports[0].portNumber.value = 22700;
        w.ports[0].dataLength.value = 26;
        // Port 0 sets parityCheck from an integer and port 1 sets it from a character literal.
        // Both end up in the same field.
        w.ports[0].parityCheck.value = 78;
        w.ports[1].portNumber.value = 22701;
        w.ports[1].parityCheck.value = 'Y';
        s.Objects<TlvWiegandModule>().Add(std::move(wiegand));
        auto event = std::make_unique<TlvWiegandEvent>(unitId, 4);
        event->GetArea().portsMask.value = 0x1;
        event->GetArea().patternString.value = "12??";
        event->GetArea().resultingString.value = "Badge";
        event->GetArea().bitsOff.value = 0x0000000200000002u;
        s.Objects<TlvWiegandEvent>().Add(std::move(event));
    }
    {
        // One object of each scratch-pad kind: text, 32-bit integer, 64-bit integer, float and
        // bits. Each is filled through its public fields rather than an area.
        auto text = std::make_unique<TlvScratchPadString>(unitId, 3);
        text->text = "Batch 42";
        s.Objects<TlvScratchPadString>().Add(std::move(text));
        auto integer = std::make_unique<TlvScratchPadInteger>(unitId, 5000);
        integer->value = -123456;
        s.Objects<TlvScratchPadInteger>().Add(std::move(integer));
        auto wide = std::make_unique<TlvScratchPad64BitInteger>(unitId, 1023);
        // The value is close to INT64_MIN and far outside the 32-bit range, so any path that
        // narrowed it would lose it.
        wide->value = -9000000000000000000;
        s.Objects<TlvScratchPad64BitInteger>().Add(std::move(wide));
        auto real = std::make_unique<TlvScratchPadFloat>(unitId, 10);
        // 0.1 has no exact binary form, so the field holds the nearest float. A writer that
        // printed too few digits would not read back the same bits.
        real->value = 0.1f;
        s.Objects<TlvScratchPadFloat>().Add(std::move(real));
        auto bits = std::make_unique<TlvScratchPadBitsObject>(unitId);
        // Bits and masks are held as separate high and low 32-bit halves. Each low half used here
        // either has its top bit set, a value above INT32_MAX, or is a small value paired with a
        // non-zero high half.
        bits->bitsHigh = 0x1;
        bits->bitsLow = 0x80000000u;
        bits->onMaskHigh = 0x1;
        bits->onMaskLow = 0x80000000u;
        bits->offMaskHigh = 0x2;
        bits->offMaskLow = 0x4;
        s.Objects<TlvScratchPadBitsObject>().Add(std::move(bits));
    }
    {
        auto modbus = std::make_unique<TlvModbusObject>(unitId);
        // Only one field of each of these two areas is changed; the rest keep the values the
        // constructors give.
        modbus->GetArea().floatFormat.value = CMM_Modbus::kWordSwapped;
        s.Objects<TlvModbusObject>().Add(std::move(modbus));
        auto wireless = std::make_unique<TlvWirelessConfigObject>(unitId);
        wireless->GetArea().mode.value = CMM_WirelessConfig::kModeAccessPoint;
        wireless->GetArea().essId.value = "PlantNet";
        s.Objects<TlvWirelessConfigObject>().Add(std::move(wireless));
    }
    {
        auto status = std::make_unique<TlvStatusWriteObject>(unitId);
        CMM_StatusWrite& w = status->GetArea();
        w.alwaysBootp.value = true;
        w.scannerFlags.value = 0x4;
        w.hostName.value = "demo-rack";
        w.domainName.value = "plant.example";
        w.ethernet2Ip.value = 0xC0A80102u;
        w.ethernet2Mask.value = 0xFFFFFF00u;
        w.strategyDownloadMethod.value = 1;
        w.turnAroundDelays[2].value = 15;
        w.commErrorBlinkCodes.value = 1;
        s.Objects<TlvStatusWriteObject>().Add(std::move(status));
        auto brevant = std::make_unique<TlvBrevantConfig>(unitId);
        brevant->GetArea().enableInterface.value = true;
        brevant->GetArea().serialPort.value = 2;
        brevant->GetArea().passThroughTimeout.value = 30;
        s.Objects<TlvBrevantConfig>().Add(std::move(brevant));
        auto ports = std::make_unique<TlvCommPortControl>(unitId);
        ports->GetArea().ports[1].controlFunction.value = CMM_CommPortControl::kFunctionPpp;
        ports->GetArea().ports[1].logging.value = 1;
        // Rs485ModeCode builds the mode code for port 1 from three flags. Here only the second
        // flag is true.
        ports->GetArea().modes[1].value = CMM_CommPortControl::Rs485ModeCode(false, true, false);
        s.Objects<TlvCommPortControl>().Add(std::move(ports));
        auto terminal = std::make_unique<TlvNokiaTerminalComm>(unitId);
        terminal->GetArea().incomingChapAuthentication.value = 1;
        terminal->GetArea().incomingChapUsername.value = "m2m";
        terminal->GetArea().incomingChapPassword.value = "Chap-In-9";
        terminal->GetArea().defaultConnection.value = 2;
        s.Objects<TlvNokiaTerminalComm>().Add(std::move(terminal));
        auto bearer = std::make_unique<TlvNokiaTerminalConnection>(unitId, 2);
        // The connection number 2 passed to the constructor matches the defaultConnection of 2 set
        // on the terminal record just above.
        bearer->GetArea().bearerType.value = CMM_NokiaTerminalConnectionConfig::kGprs;
        bearer->GetArea().destination.value = "internet.example";
        bearer->GetArea().gatewayAddress.value = "192.0.2.50";
        bearer->GetArea().chapUsername.value = "out";
        bearer->GetArea().chapPassword.value = "Chap-Out-7";
        bearer->GetArea().csdBitRate.value = 8;
        s.Objects<TlvNokiaTerminalConnection>().Add(std::move(bearer));
    }
    {
        auto profibus = std::make_unique<TlvProfibusModule>(unitId, 8);
        profibus->GetArea().portA.portNumber.value = 22516;
        profibus->GetArea().portA.baudRate.value = 19200;
        profibus->GetArea().portA.parity.value = 'E';
        profibus->GetArea().portA.dataBits.value = 7;
        profibus->GetArea().portA.stopBits.value = 1;
        profibus->GetArea().portA.hardwareFlowControl.value = 1;
        // The end-of-message field holds four bytes. Unused trailing slots are filled with zeros.
        profibus->GetArea().portA.eomCharacters.value = {0x0D, 0x0A, 0x00, 0x00};
        s.Objects<TlvProfibusModule>().Add(std::move(profibus));
        auto motion = std::make_unique<TlvMotionModule>(unitId, 9);
        motion->GetArea().portA.portNumber.value = 22518;
        motion->GetArea().portA.baudRate.value = 115200;
        motion->GetArea().portA.parity.value = 'E';
        motion->GetArea().portA.dataBits.value = 8;
        motion->GetArea().portA.stopBits.value = 2;
        motion->GetArea().portA.powerUpTestMessage.value = 1;
        motion->GetArea().portA.eomCharacters.value = {0x03, 0x00, 0x00, 0x00};
        s.Objects<TlvMotionModule>().Add(std::move(motion));
        auto ssi = std::make_unique<TlvSSIModule>(unitId, 10);
        ssi->GetArea().ports[0].enableScanning.value = 1;
        ssi->GetArea().ports[0].dataFrameLength.value = 25;
        ssi->GetArea().ports[1].dataEncoding.value = 1;
        s.Objects<TlvSSIModule>().Add(std::move(ssi));
        // The filter is set to 29 bits all ones, and the second data mask to 11 bits all ones.
        auto can = std::make_unique<TlvCANModule>(unitId, 11);
        can->GetArea().filters[0].value = 0x1FFFFFFF;
        can->GetArea().dataMasks[1].value = 0x7FF;
        can->GetArea().enableTransmit.value = true;
        s.Objects<TlvCANModule>().Add(std::move(can));
        auto hart = std::make_unique<TlvHARTModule>(unitId, 12);
        hart->GetArea().ports[0].retryLimit.value = 3;
        hart->GetArea().ports[1].preamblesCount.value = 5;
        s.Objects<TlvHARTModule>().Add(std::move(hart));
    }
}

// One Ethernet unit at 127.0.0.1 port 2001 (the demo's device simulator).
inline void BuildMinimalDatabase(OpenDatabase& db) {
    // AddUnit returns a handle to the new unit. In this header, every change made through such a
    // handle is followed by UpdateItem so that db.data holds it.
    auto unit = db.AddUnit<TlvDigitalAnalogIoUnit>("Demo_Rack", 0x800000, 8, "127.0.0.1");
    unit->SetDescription("Demo unit on the device simulator");
    db.data.UpdateItem(unit.get());
}

// Every communication feature of a unit in use: e-mail, two event messages (one with
// scratch-pad triggers), PPP with a phone number holding dial pauses, both ports of a serial
// module, the SNMP agent with two communities and two management hosts, and streaming.
inline void AddCommunication(OpenDatabase& db, int unitId) {
    // used = 1 switches the e-mail record on. The server is stored as a 32-bit address, as are the
    // other addresses in this function.
    auto email = std::make_unique<TlvEmailObject>(unitId);
    email->used = 1;
    email->smtpServer = 0xC0000205;  // 192.0.2.5
    email->smtpPort = 587;
    email->from = "demo-rack@plant.example";
    email->to = "operators@plant.example";
    email->subject = "Demo rack event";
    db.storage.Objects<TlvEmailObject>().Add(std::move(email));
    auto high = std::make_unique<TlvEventMessage>(unitId, 0);
    high->SetName("Tank_High_Msg");
    high->messageText = "Tank level is high";
    high->emailEnabled = 1;
    high->emailPeriod = 300;
    high->snmpTrapEnabled = 1;
    high->snmpTrapPeriod = 60;
    high->snmpTrapType = 2;
    high->scratchPadOnMaskLow = 0x00000001;
    high->scratchPadOffMaskHigh = 0x80000000u;
    db.storage.Objects<TlvEventMessage>().Add(std::move(high));
    // The second message is numbered 127 against the first one's 0. Its empty text covers a
    // message that carries no body and only drives streaming, serial and memory-map copy.
    auto copy = std::make_unique<TlvEventMessage>(unitId, 127);
    copy->SetName("Copy_Data");
    copy->messageText = "";
    copy->streamingEnabled = 1;
    copy->streamingPeriod = 5;
    copy->serialModuleEnabled = 1;
    // Here the ports mask and the copy address are given as hex text, whereas the feature records
    // above hold masks as numbers.
    copy->serialPortsMask = "0003";
    copy->snmpTrapPriorityHigh = 0;
    copy->memMapCopyEnabled = 1;
    copy->memMapCopyAddress = "F0D81000";
    copy->memMapCopyPeriod = 250;
    copy->memMapCopyIpAddress = 0xC0000206;  // 192.0.2.6
    db.storage.Objects<TlvEventMessage>().Add(std::move(copy));
    auto ppp = std::make_unique<TlvPPPObject>(unitId);
    ppp->used = 1;
    ppp->subnetMask = 0xFFFFFF00;
    ppp->modemInitString = "AT&F0|ATS0=0^M~";
    ppp->phoneNumber = "9,,555 0134";
    ppp->outgoingEnabled = 1;
    ppp->outgoingLogin = "demo";
    ppp->outgoingPassword = "dial-in-secret";
    ppp->maxDialRetries = 3;
    ppp->retryInterval = 30;
    db.storage.Objects<TlvPPPObject>().Add(std::move(ppp));
    for (const char* port : {"A", "B"}) {
        // Each ternary picks port A's value or port B's. A gets TCP port 22500, no parity, 8 data
        // bits and an end-of-message string; B gets 22501, even parity, 7 data bits and an empty
        // one. The last constructor argument is 1 only for A.
        auto module = std::make_unique<TlvSerialModule>(unitId, 6, TlvTalvaneString(port), port[0] == 'A' ? 1 : 0);
        module->tcpPort = port[0] == 'A' ? 22500 : 22501;
        module->parity = port[0] == 'A' ? "None" : "Even";
        module->dataBits = port[0] == 'A' ? 8 : 7;
        module->endOfMessage = port[0] == 'A' ? "0D0A0000" : "";
        db.storage.Objects<TlvSerialModule>().Add(std::move(module));
    }
    auto agent = std::make_unique<TlvSNMPAgent>(unitId);
    agent->used = 1;
    agent->sysName = "demo-rack";
    agent->sysLocation = "Control room";
    agent->sysContact = "";
    agent->authenticationTrap = 1;
    agent->trapVersion = 1;
    // Both arrays are written at indices 0 and 1. The loop counter doubles as a flag value:
    // "public" gets writeAccess 0 and trap 1, and "plant-rw" gets writeAccess 1 and trap 0.
    const char* communities[] = {"public", "plant-rw"};
    for (int i = 0; i < 2; ++i) {
        agent->communities[static_cast<std::size_t>(i)] = std::make_unique<TlvCommunityGroup>();
        agent->communities[static_cast<std::size_t>(i)]->community = communities[i];
        agent->communities[static_cast<std::size_t>(i)]->writeAccess = i;
        agent->communities[static_cast<std::size_t>(i)]->trap = 1 - i;
        agent->hosts[static_cast<std::size_t>(i)] = std::make_unique<TlvManagementHost>();
        agent->hosts[static_cast<std::size_t>(i)]->community = communities[i];
        // The hosts get consecutive addresses, the second one greater by 1, and each host names
        // the community at its own index.
        agent->hosts[static_cast<std::size_t>(i)]->address = 0xC0000207u + static_cast<std::uint32_t>(i);
    }
    db.storage.Objects<TlvSNMPAgent>().Add(std::move(agent));
    auto stream = std::make_unique<TlvStreamObject>(unitId);
    stream->used = 1;
    stream->streamingEnabled = 1;
    stream->mirroringEnabled = 1;
    stream->intervalMs = 500;
    stream->useDefaultDataArea = 0;
    stream->dataAddress = "F0D80000";
    stream->dataSize = 128;
    stream->targets[0] = 0xC0000209;  // 192.0.2.9
    stream->targets[1] = 0xC633640A;  // 198.51.100.10
    db.storage.Objects<TlvStreamObject>().Add(std::move(stream));
}

// Units of every creation group (digital, analog, mixed, modular, serial, new-style) with
// points and modules; the first unit is the demo's unit at 127.0.0.1 port 2001.
// Memory-map tags of every value kind, integers in both formats (one negative), one
// description empty. They lie in a block of their own, clear of the scratch-pad tables and of
// every area the unit's other objects write, so that a send leaves each value where it was put.
inline void AddMemMapTags(OpenDatabase& db, int unitId) {
    // Creates a tag for the given unit, value type, address and description, and adds it to the
    // memory-map tag collection. It returns the raw pointer taken before the move, so callers can
    // set the value afterwards. The pointer stays valid because moving the unique_ptr does not
    // move the tag itself.
    auto tag = [&](int type, std::uint32_t address, const char* description) {
        auto t = std::make_unique<TlvMemMapTag>();
        t->SetValueType(type);
        t->SetIoUnitId(unitId);
        t->SetAddress(address);
        t->SetDescription(TlvTalvaneString(description));
        TlvMemMapTag* raw = t.get();
        db.storage.MemMapTags().Add(std::move(t));
        return raw;
    };
    // Offsets from this base are 0, 4 and 8 for the 32-bit values, and 0x10, 0x18 and 0x20 for the
    // 64-bit values and the string. The 64-bit tags start on 8-byte boundaries, and 0xC to 0xF
    // stays unused.
    constexpr std::uint32_t kTags = 0xF0D90000u;
    // 1234567.5 is 2469135 halves, and 2469135 is below 2^24, so the float holds it exactly. A
    // text round trip must keep the .5.
    tag(TlvMemMapTag::kFloat, kTags, "Tank level in m")->SetFloatValue(1234567.5f);
    auto* hex = tag(TlvMemMapTag::kInt32, kTags + 4, "Status word");
    // The cast turns a constant above INT32_MAX into a negative 32-bit value. It is shown in hex,
    // while the next tag shows a negative value in decimal.
    hex->SetIntValue(static_cast<std::int32_t>(0xDEADBEEFu));
    hex->SetDisplayFormat(TlvMemMapTag::kHexadecimal);
    auto* dec = tag(TlvMemMapTag::kInt32, kTags + 8, "");
    dec->SetIntValue(-42);
    dec->SetDisplayFormat(TlvMemMapTag::kDecimal);
    auto* wide = tag(TlvMemMapTag::kInt64, kTags + 0x10, "Counter");
    // The value is given as two 32-bit words, one of them all ones, so a carry or sign error
    // between the words would show.
    wide->SetInt64Value(0x00000001u, 0xFFFFFFFFu);
    wide->SetDisplayFormat(TlvMemMapTag::kHexadecimal);
    auto* wideDec = tag(TlvMemMapTag::kInt64, kTags + 0x18, "Total");
    // 0x1E240 is 123456 in decimal. This pair is shown in decimal format, unlike the previous
    // 64-bit tag.
    wideDec->SetInt64Value(0x1E240u, 0x2u);
    wideDec->SetDisplayFormat(TlvMemMapTag::kDecimal);
    tag(TlvMemMapTag::kString, kTags + 0x20, "Site name")->SetStringValue(TlvTalvaneString("North plant"));
}

// An assembly instance with members (padding included) and an empty one; one wireless LAN
// network block per encryption kind, keys in both input forms, an empty network name.
inline void AddAssembliesAndNetworkBlocks(OpenDatabase& db, int unitId) {
    auto inputs = std::make_unique<CAssemblyInstance>(100, unitId, "Inputs");
    // Members are built with two constructor forms: an eight-argument one that names a member, and
    // the three-argument one used for padding at index 1.
    inputs->AddMember(std::make_unique<CAssemblyMember>(0, 1, "", 1, 1, "", 16, "Vendor"));
    inputs->AddMember(std::make_unique<CAssemblyMember>(1, 0, 16));
    inputs->AddMember(std::make_unique<CAssemblyMember>(2, 8, "", 3, 3, "", 1, "Lamp_Test"));
    db.storage.AssemblyInstances().Add(std::move(inputs));
    // Instance 115 is added with an empty name and no members.
    db.storage.AssemblyInstances().Add(std::make_unique<CAssemblyInstance>(115, unitId, ""));
    // Indexed by encryption kind, with kind 0 getting the empty entry. The loop reads keys[kind],
    // so CMM_WiFiConfig::kKindCount must not exceed these five entries.
    const char* keys[] = {"", "0A0B0C0D0E", "Plant key 128", "Pass phrase 1", "00112233445566778899aabbccddeeff"};
    for (int kind = 0; kind < CMM_WiFiConfig::kKindCount; ++kind) {
        auto block = std::make_unique<TlvWiFiConfigObject>(unitId, kind, CMM_WiFiConfig::kBlocks);
        CMM_WiFiConfig& a = block->GetArea();
        a.wlanEnable.value = true;
        a.wlanLogging.value = 2;
        a.reassociationTimeout.value = 120;
        a.blockInUse.value = true;
        // Each kind gets its own address: the base plus the kind number.
        a.ipAddress.value = 0xCB00711Eu + static_cast<std::uint32_t>(kind);  // 203.0.113.30 and up
        a.subnetMask.value = 0xFFFFFF00u;
        a.primaryGateway.value = 0xCB007101u;
        // Kind 0 leaves the secondary gateway and the network name empty. Every other kind sets
        // both, and the name carries the kind number, for example "Plant WLAN 3".
        a.secondaryGateway.value = kind == 0 ? 0u : 0xCB007102u;
        a.primaryDns.value = 0xCB007135u;
        a.networkName.value = kind == 0 ? "" : "Plant WLAN " + std::to_string(kind);
        // Even kinds mark the key as text and odd kinds as the other input form, so both forms
        // appear in the loop.
        a.keyIsText = kind % 2 == 0;
        a.SetEncryptionKind(kind);
        // Only the WEP kinds fill WEP key slot 0, and only kinds from kWpaTkip up fill the WPA
        // key. A kind that fits neither keeps both empty.
        if (kind == CMM_WiFiConfig::kWep64 || kind == CMM_WiFiConfig::kWep128) a.wepKeys[0].value = keys[kind];
        if (kind >= CMM_WiFiConfig::kWpaTkip) a.wpaKey.value = keys[kind];
        db.storage.Objects<TlvWiFiConfigObject>().Add(std::move(block));
    }
}

// The demo unit's wireless LAN: its second network block, WPA2 with a text key.
inline void AddDemoWirelessLan(OpenDatabase& db, int unitId) {
    auto block = std::make_unique<TlvWiFiConfigObject>(unitId, 1, CMM_WiFiConfig::kBlocks);
    CMM_WiFiConfig& a = block->GetArea();
    a.wlanEnable.value = true;
    a.wlanLogging.value = 1;
    a.reassociationTimeout.value = 120;
    a.blockInUse.value = true;
    a.ipAddress.value = 0xCB007128u;  // 203.0.113.40
    a.subnetMask.value = 0xFFFFFF00u;
    a.primaryGateway.value = 0xCB007101u;
    a.primaryDns.value = 0xCB007135u;
    a.networkName.value = "Demo WLAN";
    a.keyIsText = true;
    a.SetEncryptionKind(CMM_WiFiConfig::kWpa2Aes);
    a.wpaKey.value = "demo pass phrase";
    db.storage.Objects<TlvWiFiConfigObject>().Add(std::move(block));
}

// The demo unit's assembly instance: a member and padding, 32 bits in all.
inline void AddDemoAssembly(OpenDatabase& db, int unitId) {
    auto outputs = std::make_unique<CAssemblyInstance>(101, unitId, "Outputs");
    // The first member is declared 16 wide and the padding adds 16, which gives the 32 bits named
    // above.
    outputs->AddMember(std::make_unique<CAssemblyMember>(0, 1, "", 1, 1, "", 16, "Vendor"));
    outputs->AddMember(std::make_unique<CAssemblyMember>(1, 0, 16));
    db.storage.AssemblyInstances().Add(std::move(outputs));
}

// Connections of every kind; the serial unit's connection bears its name and serial address.
inline void AddConnections(OpenDatabase& db) {
    auto& connections = db.storage.Connections();
    // Uses the same loopback address and port 2001 as the demo unit.
    connections.Add(std::make_unique<TlvEthernetConnection>("Demo rack", 2000, "127.0.0.1", 2001));
    connections.Add(std::make_unique<TlvSerialConnection>("Bench port", 500, 7, 3, 115200));
    connections.Add(std::make_unique<TlvSerialConnection>("Serial_Rack", 500, 5, 1, 115200));
    // The only pass-through connection. Its remote address and port come first, followed by serial
    // settings and a final flag.
    connections.Add(std::make_unique<TlvPassThroughConnection>("Remote drop", 1500, "198.51.100.4", 2002, 12, 2, 9600, true));
}

// Groups and event/reactions of a digital and an analog unit, watching and acting on points,
// groups and each other, every item one of their own unit's, some naming items stored after
// them. (Event/reactions act on PID loops of analog brains only, and no unit here is one with
// loops.)
inline void AddEventReactions(OpenDatabase& db, const TlvIoUnit& line, const TlvIoUnit& tank) {
    // Passed as the last argument of AddEventReaction: kDigital for the line unit's items and
    // kAnalog for the tank's.
    constexpr std::uint32_t kDigital = 0x08, kAnalog = 0x10;
    // Looks a name up among the items of the given type mask and returns its id. A name that is
    // not found gives -1, not a failure, so a misspelled point only shows up as -1 in the output.
    const auto pointId = [&](const char* name, const TlvTypeMask& list) {
        std::unique_ptr<TlvSelkinItem> item;
        db.data.GetItemByName(item, TlvTalvaneString(name), list);
        return item ? item->GetId() : -1;
    };
    // Groups must be added before the event/reactions, because chain reads spare.GetId() below.
    TlvEventReactionGroup alarms(1, &db.context);
    alarms.SetDescription("Level flow and PID alarms");
    alarms.SetSecurity(1);
    // Tank_Alarms is given numbers 0 to 15 and Tank_Spare 16 to 31. The line's group is given 0 to
    // 15 on its own unit.
    db.AddGroup(alarms, tank, "Tank_Alarms", 0, 15);
    TlvEventReactionGroup spare(1, &db.context);
    db.AddGroup(spare, tank, "Tank_Spare", 16, 31);
    TlvEventReactionGroup conveyor(1, &db.context);
    conveyor.SetDescription("Conveyor");
    conveyor.SetSecurity(2);
    db.AddGroup(conveyor, line, "Line_Group", 0, 15);

    // Digital: a point, an event/reaction of a later unit, a counter with a pulse.
    TlvEventReaction door(1, &db.context);
    door.SetDescription("Door opened enables the count limit");
    door.eventDefinitionId = 2;  // point off
    // Door_Closed, Conveyor_Count and Motor_On must already be in db.data. BuildRichDatabase adds
    // them before it calls this function.
    door.eventItemId = pointId("Door_Closed", TlvModelMasks::kDigitalPoints);
    door.reactionDefinitionId = 9;  // enable event/reaction
    door.enabled = 1;
    door.interruptOnEvent = 1;
    // Door's reaction item is left unset here, because count has no id yet. It is filled in at the
    // end.
    db.AddEventReaction(door, line, "Door_Open", 0, kDigital);
    TlvEventReaction count(1, &db.context);
    count.SetSecurity(3);
    count.eventDefinitionId = 5;  // quadrature counter >= value
    count.eventItemId = pointId("Conveyor_Count", TlvModelMasks::kDigitalPoints);
    count.eventValue = 1000;
    count.eventIndex = 2;
    count.reactionDefinitionId = 7;  // on-pulse
    count.reactionItemId = pointId("Motor_On", TlvModelMasks::kDigitalPoints);
    count.reactionValue = 0x3F000000u;  // 0.5 s
    count.reactionIndex = 8;
    count.enabled = 1;
    count.scanOnRun = 1;
    db.AddEventReaction(count, line, "Limit_Count", 1, kDigital);
    TlvEventReaction idle(1, &db.context);
    idle.eventDefinitionId = 14;     // always
    idle.reactionDefinitionId = 14;  // no reaction
    db.AddEventReaction(idle, line, "Always_Idle", 2, kDigital);

    // Analog: event/reactions naming each other, a group and points.
    TlvEventReaction chain(1, &db.context);
    chain.SetDescription("Flow high then the spare group");
    chain.eventDefinitionId = 8;      // event/reaction occurred
    chain.reactionDefinitionId = 10;  // enable group scanning
    // The id is already valid, because AddGroup stored spare above.
    chain.reactionItemId = spare.GetId();
    chain.enabled = 1;
    // Chain watches flow, which is stored after it, so its event item is set only at the end.
    db.AddEventReaction(chain, tank, "Tank_Chain", 0, kAnalog);
    TlvEventReaction flow(1, &db.context);
    flow.eventDefinitionId = 1;  // input >= value
    flow.eventItemId = pointId("Flow_In", TlvModelMasks::kAnalogPoints);
    flow.eventValue = 0x41480000u;    // 12.5
    flow.reactionDefinitionId = 2;  // ramp output
    flow.reactionItemId = pointId("Valve_Position", TlvModelMasks::kAnalogPoints);
    flow.reactionValue = 0x40A00000u;   // 5.0 units/s, within the output's 4 to 20 mA
    flow.reactionValue2 = 0x41800000u;  // to 16.0
    flow.eventIndex = 1;
    flow.scanOnRun = 1;
    flow.interruptOnEvent = 1;
    db.AddEventReaction(flow, tank, "Flow_High", 1, kAnalog);
    TlvEventReaction stop(1, &db.context);
    stop.SetDescription("Stops the ramp near the end");
    stop.SetSecurity(3);  // the editor's highest level
    stop.eventDefinitionId = 4;  // output >= value
    stop.eventItemId = pointId("Valve_Position", TlvModelMasks::kAnalogPoints);
    stop.eventValue = 0x41700000u;     // 15.0, near the ramp's end
    stop.reactionDefinitionId = 9;  // disable event/reaction
    stop.enabled = 1;
    // Tank_Chain and Flow_High use numbers 0 and 1, inside the 0 to 15 range passed for
    // Tank_Alarms. Ramp_Stop uses 16, inside the 16 to 31 range passed for Tank_Spare.
    db.AddEventReaction(stop, tank, "Ramp_Stop", 16, kAnalog);

    // Back-references: flow and count now have ids. Each change is written with UpdateItem,
    // without which db.data would keep the values from the first add.
    chain.eventItemId = flow.GetId();
    db.data.UpdateItem(&chain);
    stop.reactionItemId = flow.GetId();
    db.data.UpdateItem(&stop);
    door.reactionItemId = count.GetId();
    db.data.UpdateItem(&door);
}

// The scaling the point editor gives a point of a module without custom scaling: the module's
// units and range, as zero and full scale and as both reference pairs; no coefficients.
inline void EditorScaling(OpenDatabase& db, TlvAnalogPoint& point, const char* units, float minimum, float maximum) {
    // No custom-scaling flag is set. Unlike Flow_Setpoint below, the point keeps the editor's
    // defaults.
    point.SetUnits(units);
    point.SetZeroScale(minimum);
    point.SetFullScale(maximum);
    // The pairs map the minimum to itself and the maximum to itself. For -273 and 150 this gives
    // {-273, -273, 150, 150}.
    point.SetCustomScalingValues({minimum, minimum, maximum, maximum});
    db.data.UpdateItem(&point);
}

// Builds the rich sample. Units and their points come first, then communication and PID loops on
// the units already made, then feature records, tags, assemblies, connections and, last, the
// event/reactions that look points up by name.
inline void BuildRichDatabase(OpenDatabase& db) {
    // Mixed and modular, 4 positions per module, with PID loops; in Celsius, as its status write
    // and its temperature input say.
    auto demo = db.AddUnit<TlvDigitalAnalogIoUnit>("Demo_Rack", 0x400000, 8, "127.0.0.1");
    demo->SetDescription("Demo unit on the device simulator");
    demo->SetSecondaryAddress("127.0.0.2");
    demo->SetFahrenheit(false);
    db.data.UpdateItem(demo.get());
    const char* inputs[] = {"Pump_Running", "Valve_Open", "Tank_High", "Tank_Low"};
    // Inputs go to positions 0 to 3 of module 620. The two outputs below go to positions 4 and 5
    // of the same module.
    for (int i = 0; i < 4; ++i) db.AddDigital(*demo, inputs[i], i, 620, false);
    auto pump = db.AddDigital(*demo, "Pump_Start", 4, 620, true);
    pump->SetDescription("Starts the transfer pump");
    db.data.UpdateItem(pump.get());
    db.AddDigital(*demo, "Alarm_Horn", 5, 620, true);
    auto temperature = db.AddAnalog(*demo, "Tank_Temp", 8, 1001, false);
    temperature->SetDefaultEnabled(true);
    temperature->SetDefaultValue(20.5f);
    EditorScaling(db, *temperature, "Degrees C", -273.0f, 150.0f);
    auto level = db.AddAnalog(*demo, "Tank_Level", 9, 1001, false);
    EditorScaling(db, *level, "Degrees C", -273.0f, 150.0f);
    auto setpoint = db.AddAnalog(*demo, "Flow_Setpoint", 12, 2003, true);
    setpoint->SetUnits("mA");
    setpoint->SetZeroScale(4.0f);
    setpoint->SetFullScale(20.0f);
    setpoint->SetWatchdogEnabled(true);
    setpoint->SetWatchdogValue(4.0f);
    setpoint->SetCustomScaling(true);
    // Unlike EditorScaling's identity pairs, these pairs take 4 to 0 and 20 to 100, and custom
    // scaling is switched on just above.
    setpoint->SetCustomScalingValues({4.0f, 20.0f, 0.0f, 100.0f});
    setpoint->SetOptionAEnabled(true);
    setpoint->SetOptionAValue1(0.25f);
    setpoint->SetOptionCEnabled(true);
    setpoint->SetOptionCValue(3);
    setpoint->SetRecordFlag(false);
    db.data.UpdateItem(setpoint.get());
    AddCommunication(db, demo->GetId());
    // A temperature loop on the rack's own points, and a loop fed by it.
    TlvPidLoop tempLoop;
    tempLoop.SetDescription("Tank temperature");
    // The input holds the temperature point's id. The output is given as both the setpoint point's
    // id and its type mask.
    tempLoop.input = static_cast<std::uint32_t>(temperature->GetId());
    tempLoop.setpointSource = TlvPidLoop::kFromHost;
    // The setpoint is stored as the bit pattern of the float. Trim_Loop further down instead
    // stores a point id in the same field.
    tempLoop.setpoint = TlvPidLoop::FloatBits(60.0f);
    tempLoop.outputPointId = setpoint->GetId();
    tempLoop.outputTypeMask = setpoint->GetTypeMask();
    tempLoop.scanRate = 1.0f;
    tempLoop.inputHighRange = 150.0f;
    tempLoop.outputUpperClamp = 100.0f;
    tempLoop.gain = 1.5f;
    tempLoop.integral = 0.25f;
    tempLoop.algorithm = 1;
    db.AddPidLoop(tempLoop, *demo, "Temp_Loop", 0);
    TlvPidLoop trim;
    trim.SetDescription("Follows the temperature loop");
    trim.inputSource = TlvPidLoop::kFromPidLoop;
    // The input is the first loop's id, which is valid because AddPidLoop stored tempLoop on the
    // line above.
    trim.input = static_cast<std::uint32_t>(tempLoop.GetId());
    trim.setpointSource = TlvPidLoop::kFromHost;
    trim.setpoint = TlvPidLoop::FloatBits(50.0f);
    trim.outputSource = TlvPidLoop::kFromHost;
    trim.mode = 1;
    trim.algorithm = 2;
    db.AddPidLoop(trim, *demo, "Temp_Trim", 1);
    {
        // A configured input module without points yet.
        auto unit = db.Unit("Demo_Rack");
        TypeMaskWithValue module;
        module.mask = TlvTypeMask(0xC0000000u, 0, 0, 0, 0);
        module.value = 620;
        unit->SetModuleSlot(4, module);
        db.data.UpdateItem(unit.get());
    }

    // Digital, one position per module: a quadrature pair and a watched output.
    auto line = db.AddUnit<TlvDigitalIoUnit>("Line_Digital", 0x1, 8, "192.0.2.11");
    line->SetWatchdogEnabled(true);
    line->SetWatchdogSeconds(2.5f);
    db.data.UpdateItem(line.get());
    // A further address; the demo unit has none, so that its send goes to the simulator only.
    db.storage.Objects<TlvIPAddress>().Add(std::make_unique<TlvIPAddress>(line->GetId(), "192.0.2.10"));
    db.AddDigital(*line, "Door_Closed", 0, 600, false);
    // Conveyor_Count and Shaft_Encoder are the only points added with a sixth argument, 0x2.
    db.AddDigital(*line, "Conveyor_Count", 2, 606, false, 0x2);
    auto motor = db.AddDigital(*line, "Motor_On", 8, 600, true);
    // The watched output is set to state 1 under the watchdog.
    motor->SetWatchdogEnabled(true);
    motor->SetWatchdogState(1);
    db.data.UpdateItem(motor.get());

    // Analog, one position per module, in Fahrenheit.
    auto tank = db.AddUnit<TlvAnalogIoUnit>("Tank_Analog", 0x2000000, 8, "192.0.2.12");
    tank->SetFahrenheit(true);
    // The only unit given a port other than its default here, matching the 2002 used by the
    // pass-through connection.
    tank->SetIpPort(2002);
    db.data.UpdateItem(tank.get());
    auto flow = db.AddAnalog(*tank, "Flow_In", 0, 201, false);
    EditorScaling(db, *flow, "mA", 0.0f, 20.0f);
    // The handle from AddAnalog is passed straight to EditorScaling, which does its own
    // UpdateItem.
    EditorScaling(db, *db.AddAnalog(*tank, "Valve_Position", 4, 301, true), "mA", 4.0f, 20.0f);

    // Digital and modular, 4 positions per module.
    auto rack = db.AddUnit<TlvDigitalIoUnit>("Rack_Modular", 0x40000, 8, "198.51.100.20");
    // This unit is disabled, while its points are still added.
    rack->SetEnabled(false);
    db.data.UpdateItem(rack.get());
    db.AddDigital(*rack, "Guard_1", 0, 621, false);
    db.AddDigital(*rack, "Guard_2", 1, 621, false);
    auto pulse = db.AddDigital(*rack, "Dosing_Pulse", 4, 621, true);
    pulse->SetPeriod(1.5f);
    pulse->SetPercent(25.0f);
    pulse->SetInitialDelay(0.25f);
    pulse->SetPulseCount(10);
    pulse->SetInvertPulse(true);
    db.data.UpdateItem(pulse.get());
    db.AddDigital(*rack, "Shaft_Encoder", 8, 605, false, 0x2);

    // Reached over a serial line, 32 positions per module.
    auto serial = db.AddUnit<TlvDigitalAnalogIoUnit>("Serial_Rack", 0x100, 2, "5");
    serial->SetFahrenheit(false);
    db.data.UpdateItem(serial.get());
    db.AddDigital(*serial, "Remote_Run", 0, 620, false);
    EditorScaling(db, *db.AddAnalog(*serial, "Remote_Volts", 32, 1004, false), "VDC", -10.0f, 10.0f);

    // New-style (written by type name), one position per module.
    auto fresh = db.AddUnit<TlvDigitalAnalogIoUnit>("New_Style", 0x4000000, 8, "203.0.113.30");
    fresh->SetSecondaryAddress("203.0.113.31");
    fresh->SetFahrenheit(false);
    db.data.UpdateItem(fresh.get());
    db.AddDigital(*fresh, "Lamp_Test", 0, 620, false);
    auto room = db.AddAnalog(*fresh, "Room_Temp", 2, 1001, false);
    EditorScaling(db, *room, "Degrees C", -273.0f, 150.0f);
    auto fan = db.AddAnalog(*fresh, "Fan_Speed", 3, 2020, true);
    EditorScaling(db, *fan, "mA", 4.0f, 20.0f);

    // PID loops of both kinds: inputs and setpoints from a point, the host and another loop.
    TlvPidLoop roomLoop;
    roomLoop.SetDescription("Room temperature");
    roomLoop.input = static_cast<std::uint32_t>(room->GetId());
    roomLoop.setpointSource = TlvPidLoop::kFromHost;
    roomLoop.setpoint = TlvPidLoop::FloatBits(21.5f);
    roomLoop.outputPointId = fan->GetId();
    roomLoop.outputTypeMask = fan->GetTypeMask();
    // Two option flags are combined with OR into one word.
    roomLoop.options = TlvPidLoop::kSquareRootInput | TlvPidLoop::kManualOutOfRange;
    roomLoop.scanRate = 0.5f;
    roomLoop.inputLowRange = -20.0f;
    roomLoop.inputHighRange = 60.0f;
    roomLoop.outputUpperClamp = 100.0f;
    roomLoop.outputMaxChange = 10.0f;
    roomLoop.outputUnderRangeValue = 0.0f;
    roomLoop.outputOverRangeValue = 100.0f;
    roomLoop.gain = 2.0f;
    roomLoop.integral = 0.125f;
    roomLoop.derivative = 0.0625f;
    roomLoop.algorithm = 6;
    roomLoop.feedForwardGain = 0.5f;
    roomLoop.initializeOn = 0;
    db.AddPidLoop(roomLoop, *fresh, "Room_Loop", 0);
    TlvPidLoop trimLoop;
    trimLoop.inputSource = TlvPidLoop::kFromPidLoop;
    trimLoop.input = static_cast<std::uint32_t>(roomLoop.GetId());
    // No setpoint source is set, and the setpoint field holds the room point's id rather than
    // FloatBits of a value.
    trimLoop.setpoint = static_cast<std::uint32_t>(room->GetId());
    trimLoop.outputSource = TlvPidLoop::kFromHost;
    trimLoop.mode = 1;
    trimLoop.algorithm = 1;
    db.AddPidLoop(trimLoop, *fresh, "Trim_Loop", 1);
    TlvPidLoop pavex;
    // The third loop is given its own type mask, which sets the loop's other kind. Its extra value
    // and the two words are filled only on this loop.
    pavex.SetTypeMask(TlvTypeMask(0, 0x200, 0, 0, 0));
    pavex.input = static_cast<std::uint32_t>(room->GetId());
    pavex.setpointSource = TlvPidLoop::kFromHost;
    pavex.setpoint = TlvPidLoop::FloatBits(18.0f);
    pavex.setpointHighRange = 40.0f;
    pavex.outputPointId = fan->GetId();
    pavex.outputTypeMask = fan->GetTypeMask();
    pavex.pavexValue = 3;
    pavex.pavexWord1 = 0x8001;
    pavex.pavexWord2 = 12;
    pavex.gain = 1.0f;
    db.AddPidLoop(pavex, *fresh, "Zone_Pavex", 2);

    // Feature, scratch-pad and module records of the demo unit.
    AddFeatureObjects(db, demo->GetId());

    // Memory-map tags of every kind and format, an assembly instance and a wireless LAN block on
    // the demo unit (the new-style unit's type is one the send dialog does not list), and
    // connections of every kind.
    AddAssembliesAndNetworkBlocks(db, fresh->GetId());
    // The demo unit's assembly uses instance number 101, which differs from the new-style unit's
    // 100 and 115.
    AddDemoAssembly(db, demo->GetId());
    AddDemoWirelessLan(db, demo->GetId());
    AddMemMapTags(db, demo->GetId());
    AddConnections(db);
    // This call must stay last: it looks up points of the line and tank by name, and those points
    // are all added above.
    AddEventReactions(db, *line, *tank);
}

}  // namespace storagetest
