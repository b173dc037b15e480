#pragma once
// The send road's report lines are made from the program's own formats; names and addresses
// from the tag database are only ever arguments.

#include <string>

std::string SendText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "    <kind> <index> not sent: index out of range." for an entry outside the device's table.
std::string IndexOutOfRangeText(const char* kind, int index);
