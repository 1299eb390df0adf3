// The location of a place in the program where a failure is raised.
#pragma once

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
