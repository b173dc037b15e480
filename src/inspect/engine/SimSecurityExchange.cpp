/*
 * Sends one SIM security command over a single opened client and wipes every code it was given.
 * SendSimCommand checks the code count, then runs SendCode once, or twice in order for Change PIN,
 * inside OpenRunClose. SendCode writes the code, waits kAnswerWaitMs on the given clock and reads
 * the mailbox answer.
 */
#include "inspect/engine/SimSecurityExchange.h"

#include "platform/SecretMemory.h"

namespace simsecurity {

using Sim = CMM_NokiaTerminalSimConfig;

namespace {

// Writes the code to the command's mailbox, waits and reads the answer: 1 when it reads "OK"
// (up to its first zero, exact case), else the failing result (0 for another answer).
int SendCode(TlvFrellIoMemMap& client, platform::Clock& clock, Sim::Command command, const std::string& code) {
    Sim area;
    int result = area.WriteCommand(&client, command, code);
    if (result != kMemMapSuccess) return result;
    clock.Sleep(kAnswerWaitMs);
    std::string answer;
    result = area.ReadCommand(&client, command, &answer);
    if (result != kMemMapSuccess) return result;
    // The answer is cut at its first zero byte, so "OK\0\0" counts as accepted while "ok" or "OK "
    // does not.
    const std::string text = answer.substr(0, answer.find('\0'));
    return text == "OK" ? kMemMapSuccess : 0;
}

}  // namespace

SimCommandResult SendSimCommand(const DeviceOpener& open, platform::Clock& clock, Sim::Command command,
                                std::vector<std::string>& codes) {
    SimCommandResult result;
    const bool change = command == Sim::kChangePinCode;
    // Change PIN needs exactly two codes and any other command exactly one; any other count sends
    // nothing.
    if (codes.size() == (change ? 2u : 1u)) {
        OpenRunClose<TlvFrellIoMemMap>(
            open,
            [&](TlvFrellIoMemMap& client) {
                if (!change) return SendCode(client, clock, command, codes[0]);
                const std::string& newPin = codes[0];
                const std::string& oldPin = codes[1];
                // If the old PIN is refused, its code is returned here, so the change text is
                // never built or sent.
                int code = SendCode(client, clock, Sim::kEnableSimLock, oldPin);
                if (code != kMemMapSuccess) return code;
                std::string text = Sim::ChangePinText(oldPin, newPin);
                code = SendCode(client, clock, Sim::kChangePinCode, text);
                platform::WipeSecret(text);
                return code;
            },
            result);
        result.performed = result.opened && result.code == kMemMapSuccess;
    } else {
        result.code = kMemMapIndexOutOfRange;  // nothing to send
    }
    for (std::string& code : codes) platform::WipeSecret(code);
    return result;
}

}  // namespace simsecurity
