// The shipped quillon.dat and hudcolor.dat, built into the layout editor so
// that it can start from them; generated from data/Quillon/ by the build.
#pragma once

#include <string_view>

namespace studio {

// By file number: 0 quillon.dat, 1 hudcolor.dat.
extern const std::string_view kShippedFiles[2];

}  // namespace studio
