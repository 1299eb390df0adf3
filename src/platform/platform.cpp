// Selection of the platform backend in force.
#include "platform/platform.h"

namespace prumer {

namespace {
Platform* current = nullptr;
}

Platform& CurrentPlatform() { return current != nullptr ? *current : NativePlatform(); }

void UsePlatform(Platform* platform) { current = platform; }

}  // namespace prumer
