/*
 * Zeroes secret bytes through explicit_bzero, skipping empty ranges; the string form also empties
 * the string.
 */
#include "platform/SecretMemory.h"

#include <string.h>  // explicit_bzero

namespace platform {

void WipeSecret(void* data, std::size_t size) {
    if (size != 0) ::explicit_bzero(data, size);
}

void WipeSecret(std::string& text) {
    WipeSecret(text.data(), text.size());
    text.clear();
}

}  // namespace platform
