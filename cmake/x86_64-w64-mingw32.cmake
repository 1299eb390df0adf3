# Cross build of the 64-bit Windows console program with MinGW-w64. Its long
# double is the x87 80-bit type too, so the x87 backend serves unchanged.
set(PRUMER_MINGW_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
# Runs under the 64-bit loader directly: the host may have no 32-bit execution
# at all, where the wine front end (which prefers the 32-bit loader) fails.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
