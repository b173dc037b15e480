#pragma once
// Clearing memory that held a secret (a password, a PIN, a key). The writes go through a call
// the compiler may not drop as dead stores, although the memory is freed or reused right after.

#include <cstddef>
#include <string>

namespace platform {

// Overwrites size bytes at data with zeros.
void WipeSecret(void* data, std::size_t size);

// Overwrites the text's bytes with zeros and empties it (its buffer is kept).
void WipeSecret(std::string& text);

}  // namespace platform
