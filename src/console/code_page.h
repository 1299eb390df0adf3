// The code page that output texts are converted to, read at start-up.
#pragma once

#include <cstdint>

namespace prumer::detail {
extern std::uint32_t ansiCodePage;
}
