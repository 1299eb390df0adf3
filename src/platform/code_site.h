// Marks a routine whose return address names a place in the program: it must
// exist once, neither inlined into its callers nor cloned. The program builds
// with GCC and clang only (MinGW on Windows), whose attributes these are.
#pragma once

#if defined(__clang__)
#define PRUMER_CODE_SITE __attribute__((noinline))
#else
#define PRUMER_CODE_SITE __attribute__((noinline, noclone))
#endif

#define PRUMER_RETURN_ADDRESS() __builtin_return_address(0)
