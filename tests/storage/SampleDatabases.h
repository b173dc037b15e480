#pragma once
// The project's sample tag databases, built through the model the way the dialogs build them.
// data/samples/ holds what the writer makes of them; the tests compare the two, and with
// VARNEL_WRITE_SAMPLES=1 they write the files anew.

#include "storage/StorageTestSupport.h"

namespace storagetest {

// One Ethernet unit at 127.0.0.1 port 2001 (the demo's device simulator).
inline void BuildMinimalDatabase(OpenDatabase& db) {
    auto unit = db.AddUnit<TlvDigitalAnalogIoUnit>("Demo_Rack", 0x800000, 8, "127.0.0.1");
    unit->SetDescription("Demo unit on the device simulator");
    db.data.UpdateItem(unit.get());
}

// Every communication feature of a unit in use: e-mail, two event messages (one with
// scratch-pad triggers), PPP with a phone number holding dial pauses, both ports of a serial
// module, the SNMP agent with two communities and two management hosts, and streaming.
inline void AddCommunication(OpenDatabase& db, int unitId) {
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
    auto copy = std::make_unique<TlvEventMessage>(unitId, 127);
    copy->SetName("Copy_Data");
    copy->messageText = "";
    copy->streamingEnabled = 1;
    copy->streamingPeriod = 5;
    copy->serialModuleEnabled = 1;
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
    const char* communities[] = {"public", "plant-rw"};
    for (int i = 0; i < 2; ++i) {
        agent->communities[static_cast<std::size_t>(i)] = std::make_unique<TlvCommunityGroup>();
        agent->communities[static_cast<std::size_t>(i)]->community = communities[i];
        agent->communities[static_cast<std::size_t>(i)]->writeAccess = i;
        agent->communities[static_cast<std::size_t>(i)]->trap = 1 - i;
        agent->hosts[static_cast<std::size_t>(i)] = std::make_unique<TlvManagementHost>();
        agent->hosts[static_cast<std::size_t>(i)]->community = communities[i];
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
inline void BuildRichDatabase(OpenDatabase& db) {
    // Mixed and modular, 4 positions per module.
    auto demo = db.AddUnit<TlvDigitalAnalogIoUnit>("Demo_Rack", 0x800000, 8, "127.0.0.1");
    demo->SetDescription("Demo unit, on the device simulator");
    demo->SetSecondaryAddress("127.0.0.2");
    db.data.UpdateItem(demo.get());
    db.storage.Objects<TlvIPAddress>().Add(std::make_unique<TlvIPAddress>(demo->GetId(), "192.0.2.10"));
    const char* inputs[] = {"Pump_Running", "Valve_Open", "Tank_High", "Tank_Low"};
    for (int i = 0; i < 4; ++i) db.AddDigital(*demo, inputs[i], i, 620, false);
    auto pump = db.AddDigital(*demo, "Pump_Start", 4, 620, true);
    pump->SetDescription("Starts the transfer pump");
    db.data.UpdateItem(pump.get());
    db.AddDigital(*demo, "Alarm_Horn", 5, 620, true);
    auto temperature = db.AddAnalog(*demo, "Tank_Temp", 8, 1001, false);
    temperature->SetUnits("Degrees C");
    temperature->SetZeroScale(-273.0f);
    temperature->SetFullScale(150.0f);
    temperature->SetDefaultEnabled(true);
    temperature->SetDefaultValue(20.5f);
    temperature->SetCoefficients({1.5e-3f, 2.25e-5f, -7.0e-8f, 0.0f});
    db.data.UpdateItem(temperature.get());
    auto level = db.AddAnalog(*demo, "Tank_Level", 9, 1001, false);
    level->SetUnits("");
    db.data.UpdateItem(level.get());
    auto setpoint = db.AddAnalog(*demo, "Flow_Setpoint", 12, 2003, true);
    setpoint->SetUnits("mA");
    setpoint->SetZeroScale(4.0f);
    setpoint->SetFullScale(20.0f);
    setpoint->SetWatchdogEnabled(true);
    setpoint->SetWatchdogValue(4.0f);
    setpoint->SetCustomScaling(true);
    setpoint->SetCustomScalingValues({4.0f, 20.0f, 0.0f, 100.0f});
    setpoint->SetOptionAEnabled(true);
    setpoint->SetOptionAValue1(0.25f);
    setpoint->SetOptionCEnabled(true);
    setpoint->SetOptionCValue(3);
    setpoint->SetRecordFlag(false);
    db.data.UpdateItem(setpoint.get());
    AddCommunication(db, demo->GetId());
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
    db.AddDigital(*line, "Door_Closed", 0, 600, false);
    db.AddDigital(*line, "Conveyor_Count", 2, 606, false, 0x2);
    auto motor = db.AddDigital(*line, "Motor_On", 8, 600, true);
    motor->SetWatchdogEnabled(true);
    motor->SetWatchdogState(1);
    db.data.UpdateItem(motor.get());

    // Analog, one position per module, in Fahrenheit.
    auto tank = db.AddUnit<TlvAnalogIoUnit>("Tank_Analog", 0x2000000, 8, "192.0.2.12");
    tank->SetFahrenheit(true);
    tank->SetIpPort(2002);
    db.data.UpdateItem(tank.get());
    auto flow = db.AddAnalog(*tank, "Flow_In", 0, 201, false);
    flow->SetUnits("mA");
    flow->SetFullScale(20.0f);
    db.data.UpdateItem(flow.get());
    db.AddAnalog(*tank, "Valve_Position", 4, 301, true);

    // Digital and modular, 4 positions per module.
    auto rack = db.AddUnit<TlvDigitalIoUnit>("Rack_Modular", 0x40000, 8, "198.51.100.20");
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
    db.AddAnalog(*serial, "Remote_Volts", 32, 1004, false);

    // New-style (written by type name), one position per module.
    auto fresh = db.AddUnit<TlvDigitalAnalogIoUnit>("New_Style", 0x4000000, 8, "203.0.113.30");
    fresh->SetSecondaryAddress("203.0.113.31");
    fresh->SetFahrenheit(false);
    db.data.UpdateItem(fresh.get());
    db.AddDigital(*fresh, "Lamp_Test", 0, 620, false);
    auto room = db.AddAnalog(*fresh, "Room_Temp", 2, 1001, false);
    auto fan = db.AddAnalog(*fresh, "Fan_Speed", 3, 2020, true);

    // PID loops of both kinds: inputs and setpoints from a point, the host and another loop.
    TlvPidLoop roomLoop;
    roomLoop.SetDescription("Room temperature");
    roomLoop.input = static_cast<std::uint32_t>(room->GetId());
    roomLoop.setpointSource = TlvPidLoop::kFromHost;
    roomLoop.setpoint = TlvPidLoop::FloatBits(21.5f);
    roomLoop.outputPointId = fan->GetId();
    roomLoop.outputTypeMask = fan->GetTypeMask();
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
    trimLoop.setpoint = static_cast<std::uint32_t>(room->GetId());
    trimLoop.outputSource = TlvPidLoop::kFromHost;
    trimLoop.mode = 1;
    trimLoop.algorithm = 1;
    db.AddPidLoop(trimLoop, *fresh, "Trim_Loop", 1);
    TlvPidLoop pavex;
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
}

}  // namespace storagetest
