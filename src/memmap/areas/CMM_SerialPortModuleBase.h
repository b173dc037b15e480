#pragma once
// What the serial, motion and Profibus module areas share: modules reached through serial-port
// settings that the device keeps in one table. Per module position N (0 .. 15) a 32-byte record
// at 0xF03A8000 + 32 * N holds the settings of port A (offset 0x00) and, for serial modules,
// port B (offset 0x10); the end-of-message character lists lie at 0xF03A8200 + 32 * N (A) and
// + 0x10 (B). Besides the module type and information block each class keeps its own verdict
// on what module the position holds (moduleKind).
//
// Every class reads each setting of its ports; a setting is valid only when the device answered
// it. Motion and Profibus modules differ from a serial module only in their defaults.

#include <array>
#include <cstdint>
#include <string>

#include "memmap/areas/CMM_ModuleBase.h"
#include "memmap/client/DeviceAddresses.h"

class CMM_SerialPortModuleBase : public CMM_ModuleBase {
public:
    static constexpr std::uint32_t kPortRecordBase = mmaddr::kSerialModulePorts;  // + 32 * N
    static constexpr std::uint32_t kEomBase = mmaddr::kSerialModuleEom;           // + 32 * N
    static constexpr std::uint32_t kRecordStride = 32;
    static constexpr std::uint32_t kPortBOffset = 0x10;
    static constexpr std::array<std::uint8_t, 4> kDefaultEom{0x0D, 0x0A, 0x00, 0x00};

    using Eom = std::array<std::uint8_t, 4>;

    struct Port {
        MMValue<std::int32_t> portNumber;
        MMValue<std::int32_t> baudRate;
        MMValue<std::uint8_t> parity;  // an ASCII letter
        MMValue<std::uint8_t> dataBits;
        MMValue<std::uint8_t> stopBits;
        MMValue<std::uint8_t> hardwareFlowControl;
        MMValue<std::uint8_t> powerUpTestMessage;
        MMValue<Eom> eomCharacters;  // as they stand on the device
    };

    std::int32_t moduleKind = 0;  // set by Read; 0: not a module of this class
    MMModuleInfo info;
    Port portA;

    // "None", "Even", "Mark", "Space" for 'N', 'E', 'M', 'S'; "Odd" for any other value.
    static std::string GetParityText(std::uint8_t parity);
    // "0x 0D0A0000".
    static std::string GetEomText(const Eom& eom);

    // The defaults of a port's serial parameters for the module class.
    struct PortSettings {
        std::int32_t baudRate;
        std::uint8_t parity;
        std::uint8_t stopBits;
    };

protected:
    CMM_SerialPortModuleBase() = default;
    explicit CMM_SerialPortModuleBase(int index) : CMM_ModuleBase(index) {}
    CMM_SerialPortModuleBase(const CMM_SerialPortModuleBase& other, CMM_Base::CopyLimitsTag tag)
        : CMM_ModuleBase(other, tag) {}

    // A class's verdict on what module the position holds, from its type and subtype.
    using KindRule = std::int32_t (*)(std::int32_t moduleType, std::uint8_t subtype);
    // 1 when moduleType is typeCode and the subtype is not 0, else 0: the verdict of the
    // modules with port A only.
    static std::int32_t PortAModuleKind(std::int32_t typeCode, std::int32_t moduleType,
                                        std::uint8_t subtype) {
        return moduleType == typeCode && subtype != 0 ? 1 : 0;
    }

    // The module kind, the module type and the information block, in the order of the read chain.
    void DeclareModuleCommon(MMFields& f);
    // The seven settings of port (0 A, 1 B) of this position.
    void DeclarePortRecord(MMFields& f, Port& p, int port, const PortSettings& s);
    // The end-of-message list of port (0 A, 1 B) of this position.
    void DeclareEom(MMFields& f, Port& p, int port);
    // The last step of Read: moduleKind from the module type and subtype just read.
    void DeclareModuleKind(MMFields& f, KindRule kindOf);
    // The whole layout of a module with port A only (motion, Profibus): the common part, port
    // A's settings and end-of-message list, then the module kind.
    void DeclarePortAModule(MMFields& f, const PortSettings& s, KindRule kindOf);

private:
    // The byte of port (0 A, 1 B) of this position in the table at base.
    std::uint32_t PortAddress(std::uint32_t base, int port) const;
};
