/*
 * Validates the typed time-out in three steps. The text's form is checked first, then its range on
 * the text itself, and only then is it converted.
 */
#include "send/engine/SendTimeoutText.h"

#include <charconv>

#include "framework/util/NumberTextChecks.h"
#include "send/engine/SendText.h"

bool ParseSendTimeout(std::string_view text, std::int32_t* value, std::string* message) {
    TlvTalvaneString trimmed{std::string(text)};
    trimmed.Trim();
    if (trimmed.IsEmpty() || !IsNumberText(trimmed.view(), kNumberSigned)) {
        if (message) *message = "Please enter a valid integer value.";
        return false;
    }
    // Range is judged on the text, so a number too large for 32 bits, such as "99999999999", gets
    // the range message rather than a failed conversion.
    if (!IsSignedTextInRange(trimmed, kSendTimeoutMinMs, kSendTimeoutMaxMs)) {
        if (message)
            *message = SendText("Please enter a valid integer value in the range of %d to %d.", kSendTimeoutMinMs,
                                kSendTimeoutMaxMs);
        return false;
    }
    std::int32_t parsed = 0;
    const std::string_view digits = trimmed.view();
    std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    // A null value pointer is allowed, which checks the text without storing anything.
    if (value) *value = parsed;
    return true;
}
