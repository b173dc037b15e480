#pragma once
// Expected request logs of presence scans.

#include <cstdint>
#include <string>
#include <vector>

#include "AreaTestSupport.h"

namespace areatest {

using Log = std::vector<std::string>;

// The block reads of a scan: blocks reads of blockBytes, back to back from base.
inline Log ScanReads(std::uint32_t base, std::uint32_t blockBytes, std::uint32_t blocks) {
    Log log;
    for (std::uint32_t i = 0; i < blocks; ++i) log.push_back(R(base + blockBytes * i, blockBytes));
    return log;
}

inline Log Concat(Log a, const Log& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace areatest
