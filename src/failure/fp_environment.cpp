/*
 * Resets floating-point state; on x86 fldcw must follow fninit, which loads its own control word.
 */
#include "failure/fp_environment.h"

#include <cfenv>

namespace prumer {

void ResetFloatingPoint() {
#if defined(__i386__) || defined(__x86_64__)
  std::uint16_t word = kDefaultControlWord;
  asm volatile("fninit\n\tfldcw %0" : : "m"(word));
#else
  std::fesetenv(FE_DFL_ENV);
#endif
}

}  // namespace prumer
