/*
 * Builds the shared pieces of the serial-port module layouts: the common type and information
 * block, a port's settings record, its end-of-message list, and a read hook that sets moduleKind.
 * Every port address comes from PortAddress: the position's 32-byte record in the chosen table,
 * plus 0x10 for port B. Subclasses combine these pieces in their own Layout. The kind hook reads
 * moduleType and info.subtype, so it only gives a meaningful verdict once those fields have been
 * read.
 */
#include "memmap/areas/CMM_SerialPortModuleBase.h"

#include <cstdio>

void CMM_SerialPortModuleBase::DeclareModuleCommon(MMFields& f) {
    f.Local("Module Kind", moduleKind, mm::Cpy, 0);
    DeclareTypeAndInfo(f, info);
}

std::uint32_t CMM_SerialPortModuleBase::PortAddress(std::uint32_t base, int port) const {
    // For position 3, port B, this gives base + 3 × 32 + 0x10 = base + 0x70.
    return RecordAddress(base, kRecordStride) + kPortBOffset * static_cast<std::uint32_t>(port);
}

void CMM_SerialPortModuleBase::DeclarePortRecord(MMFields& f, Port& p, int port,
                                                 const PortSettings& s) {
    const std::uint32_t a = PortAddress(kPortRecordBase, port);
    f.Long(a + 0x00, "Port Number", p.portNumber, mm::Rw, DefaultPortNumber(port));
    f.Long(a + 0x04, "Baud Rate", p.baudRate, mm::Rw, s.baudRate);
    f.Byte(a + 0x08, "Parity", p.parity, mm::Rw, s.parity);
    f.Byte(a + 0x09, "Data Bits", p.dataBits, mm::Rw, 8);
    f.Byte(a + 0x0A, "Stop Bits", p.stopBits, mm::Rw, s.stopBits);
    f.Byte(a + 0x0B, "Hardware Flow Control?", p.hardwareFlowControl, mm::Rw, 0);
    // The seven settings span bytes 0x00 to 0x0C, so port A's thirteen bytes end before port B's
    // block at 0x10.
    f.Byte(a + 0x0C, "Power-up Test Message?", p.powerUpTestMessage, mm::Rw, 1);
}

void CMM_SerialPortModuleBase::DeclareEom(MMFields& f, Port& p, int port) {
    f.Bytes(PortAddress(kEomBase, port), "EOM Character List", p.eomCharacters, mm::Rw,
            kDefaultEom);
}

void CMM_SerialPortModuleBase::DeclareModuleKind(MMFields& f, KindRule kindOf) {
    // moduleType and info.subtype are read when the hook runs, not when Layout runs.
    f.OnRead([this, kindOf] { moduleKind = kindOf(moduleType.value, info.subtype.value); });
}

void CMM_SerialPortModuleBase::DeclarePortAModule(MMFields& f, const PortSettings& s,
                                                  KindRule kindOf) {
    DeclareModuleCommon(f);
    DeclarePortRecord(f, portA, 0, s);
    DeclareEom(f, portA, 0);
    DeclareModuleKind(f, kindOf);
}

std::string CMM_SerialPortModuleBase::GetParityText(std::uint8_t parity) {
    switch (parity) {
    case 'N': return "None";
    case 'E': return "Even";
    case 'M': return "Mark";
    case 'S': return "Space";
    // Every byte other than N, E, M or S, including unexpected ones, is shown as "Odd".
    default: return "Odd";
    }
}

std::string CMM_SerialPortModuleBase::GetEomText(const Eom& eom) {
    char text[16];
    // The result is "0x " followed by eight hex digits, 11 characters plus the terminator in 16
    // bytes; {0x0D, 0x0A, 0, 0} gives "0x 0D0A0000".
    std::snprintf(text, sizeof text, "0x %2.2X%2.2X%2.2X%2.2X", unsigned{eom[0]}, unsigned{eom[1]},
                  unsigned{eom[2]}, unsigned{eom[3]});
    return text;
}
