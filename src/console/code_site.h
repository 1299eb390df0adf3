// Marks a routine whose return address names a place in the program: it must
// exist once, neither inlined into its callers nor cloned.
#pragma once

#if defined(__clang__)
#define PRUMER_CODE_SITE __attribute__((noinline))
#elif defined(__GNUC__)
#define PRUMER_CODE_SITE __attribute__((noinline, noclone))
#else
#define PRUMER_CODE_SITE __declspec(noinline)
#endif

#if defined(_MSC_VER)
#include <intrin.h>
#define PRUMER_RETURN_ADDRESS() _ReturnAddress()
#else
#define PRUMER_RETURN_ADDRESS() __builtin_return_address(0)
#endif
