#pragma once
// The feature configuration classes: each is the feature object template with its area class
// and index rule (TlvFeatureObject.h). The date and time object adds its own operations
// (TlvClockObject.h); the DNS resolver object is a working object of its dialog only and has no
// array in the data store.

#include "memmap/areas/CMM_AlarmEvent.h"
#include "memmap/areas/CMM_BrevantConfig.h"
#include "memmap/areas/CMM_CANModule.h"
#include "memmap/areas/CMM_CommPortControl.h"
#include "memmap/areas/CMM_DNSResolver.h"
#include "memmap/areas/CMM_DataLogging.h"
#include "memmap/areas/CMM_DigitalEvent.h"
#include "memmap/areas/CMM_HARTModule.h"
#include "memmap/areas/CMM_Modbus.h"
#include "memmap/areas/CMM_MotionModule.h"
#include "memmap/areas/CMM_NokiaTerminalCommConfig.h"
#include "memmap/areas/CMM_NokiaTerminalConnectionConfig.h"
#include "memmap/areas/CMM_PidModule.h"
#include "memmap/areas/CMM_ProfibusModule.h"
#include "memmap/areas/CMM_SSIModule.h"
#include "memmap/areas/CMM_Security.h"
#include "memmap/areas/CMM_SerialEvent.h"
#include "memmap/areas/CMM_StatusWrite.h"
#include "memmap/areas/CMM_Timer.h"
#include "memmap/areas/CMM_WiFiConfig.h"
#include "memmap/areas/CMM_WiegandEvent.h"
#include "memmap/areas/CMM_WiegandModule.h"
#include "memmap/areas/CMM_WirelessConfig.h"
#include "model/TlvClockObject.h"
#include "model/TlvFeatureObject.h"

// clang-format off
using TlvAlarmEvent              = TlvFeatureObject<CMM_AlarmEvent, 63>;
using TlvCANModule               = TlvFeatureObject<CMM_CANModule, 15>;
using TlvCommPortControl         = TlvFeatureObject<CMM_CommPortControl, kFeatureNoIndex>;
using TlvDataLogging             = TlvFeatureObject<CMM_DataLogging, 63>;            // one log point
using TlvDigitalEvent            = TlvFeatureObject<CMM_DigitalEvent, kFeatureCountedIndex>;  // dialogs and reader: 128
using TlvDNSResolver             = TlvFeatureObject<CMM_DNSResolver, kFeatureNoIndex>;
using TlvBrevantConfig           = TlvFeatureObject<CMM_BrevantConfig, kFeatureNoIndex>;
using TlvHARTModule              = TlvFeatureObject<CMM_HARTModule, 15>;
using TlvIPSecurity              = TlvFeatureObject<CMM_Security, kFeatureNoIndex>;  // network security
using TlvModbusObject            = TlvFeatureObject<CMM_Modbus, kFeatureNoIndex>;
using TlvMotionModule            = TlvFeatureObject<CMM_MotionModule, 15>;
using TlvNokiaTerminalComm       = TlvFeatureObject<CMM_NokiaTerminalCommConfig, kFeatureNoIndex>;
using TlvNokiaTerminalConnection = TlvFeatureObject<CMM_NokiaTerminalConnectionConfig, 4>;  // one bearer connection
using TlvPIDModule               = TlvFeatureObject<CMM_PidModule, 15>;
using TlvProfibusModule          = TlvFeatureObject<CMM_ProfibusModule, 15>;
using TlvSerialEvent             = TlvFeatureObject<CMM_SerialEvent, 31>;
using TlvSSIModule               = TlvFeatureObject<CMM_SSIModule, 15>;
using TlvStatusWriteObject       = TlvFeatureObject<CMM_StatusWrite, kFeatureNoIndex, TlvAreaHeld::ByValue>;
using TlvTimerEvent              = TlvFeatureObject<CMM_Timer, kFeatureCountedIndex>;  // expanded digital event; reader: 512
using TlvWiegandEvent            = TlvFeatureObject<CMM_WiegandEvent, 31>;
using TlvWiegandModule           = TlvFeatureObject<CMM_WiegandModule, 15>;
using TlvWiFiConfigObject        = TlvFeatureObject<CMM_WiFiConfig, kFeatureCountedIndex>;  // one network block; 6
using TlvWirelessConfigObject    = TlvFeatureObject<CMM_WirelessConfig, kFeatureNoIndex>;
// clang-format on
