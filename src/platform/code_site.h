// The location of a place in the program where a failure is raised.
#pragma once

// Marks a routine whose return address names a place in the program: it must
// exist once, neither inlined into its callers nor cloned. The program builds
// with GCC and clang only (MinGW on Windows), whose attributes these are.
#if defined(__clang__)
#define PRUMER_CODE_SITE __attribute__((noinline))
#else
#define PRUMER_CODE_SITE __attribute__((noinline, noclone))
#endif

#define PRUMER_RETURN_ADDRESS() __builtin_return_address(0)

namespace prumer {

namespace detail {
// Never called: only its address is used, one routine for each place.
template <class Place>
[[gnu::noinline, gnu::cold]] void CodeSiteMarker() {}
}  // namespace detail

// Each place that raises a failure names a tag type of its own, declared
// where it is used (CodeSite<struct AfterPrompt>()), and its location is the
// address of the marker made for that tag. That address does not depend on
// what the compiler does to the code around the place: inlined, copied into
// several paths, or not optimised at all, a place keeps one location. The
// marker's name holds the tag and the routine that declares it, so a symbol
// table tells which place a location is. The cast from a routine's address
// to an object pointer is one that both compilers of the program define.
template <class Place>
inline const void* CodeSite() {
  return reinterpret_cast<const void*>(&detail::CodeSiteMarker<Place>);
}

}  // namespace prumer
