// The map legend's globals in the double.
#pragma once

#include <cstdint>

namespace testbed {

// 16-bit count of legend entries, kept right after the list of 16-bit codes.
constexpr std::uint32_t kLegendCount = 0xBA86B8;
constexpr std::uint32_t kLegendList = 0xBA8318;

}  // namespace testbed
