#include "failure/error_kinds.h"

#include <iterator>

#include "console/console_hooks.h"
#include "platform/status_codes.h"

namespace prumer {

namespace {

// One row per kind; checked against the names and messages the reports
// must show by tests/failure/fault_table_test.cpp.
// - 0 to 2, the error hook's own: an I/O error, whose message is the I/O
//   message table's for its code, and the two memory failures.
// - 3 to 26, the run-time error table. Kinds 10, 15 to 21 and 23 to 26
//   cannot be reached by this program and carry no text of their own.
//   A fault builds its own message for 11 and 22 from the system's record.
constexpr ErrorKindRow kRows[] = {
    {"EInOutError", u""},                                      // 0
    {"EOutOfMemory", u"Out of memory"},                        // 1
    {"EInvalidPointer", u"Invalid pointer operation"},         // 2
    {"EDivByZero", u"Division by zero"},                       // 3
    {"ERangeError", u"Range check error"},                     // 4
    {"EIntOverflow", u"Integer overflow"},                     // 5
    {"EInvalidOp", u"Invalid floating point operation"},       // 6
    {"EZeroDivide", u"Floating point division by zero"},       // 7
    {"EOverflow", u"Floating point overflow"},                 // 8
    {"EUnderflow", u"Floating point underflow"},               // 9
    {"EInvalidCast", u""},                                     // 10
    {"EAccessViolation", u"Access violation"},                 // 11
    {"EPrivilege", u"Privileged instruction"},                 // 12
    {"EControlC", u"Control-C hit"},                           // 13
    {"EStackOverflow", u"Stack overflow"},                     // 14
    {"EVariantError", u""},                                    // 15
    {"EVariantError", u""},                                    // 16
    {"EVariantError", u""},                                    // 17
    {"EVariantError", u""},                                    // 18
    {"EVariantError", u""},                                    // 19
    {"EVariantError", u""},                                    // 20
    {"EAssertionFailed", u""},                                 // 21
    {"EExternalException", u"External exception %x"},          // 22
    {"EIntfCastError", u""},                                   // 23
    {"ESafecallException", u""},                               // 24
    {"EMonitorLockException", u""},                            // 25
    {"ENoMonitorSupportException", u""},                       // 26
};
static_assert(std::size(kRows) == kLastErrorKind + 1);

struct StatusRow {
  std::uint32_t status;
  int kind;
};
// The system's status codes, each with the kind of its failure; every other
// code is an external exception. Denormal operand and inexact result have
// no class of their own.
constexpr StatusRow kStatusRows[] = {
    {status::kFloatDenormalOperand, kErrorUnderflow},
    {status::kFloatDivideByZero, kErrorZeroDivide},
    {status::kFloatInexactResult, kErrorInvalidOp},
    {status::kFloatInvalidOperation, kErrorInvalidOp},
    {status::kFloatOverflow, kErrorOverflow},
    {status::kFloatStackCheck, kErrorInvalidOp},
    {status::kFloatUnderflow, kErrorUnderflow},
    {status::kIntegerDivideByZero, kErrorDivByZero},
    {status::kIntegerOverflow, kErrorIntOverflow},
    {status::kAccessViolation, kErrorAccessViolation},
    {status::kArrayBoundsExceeded, kErrorRangeError},
    {status::kPrivilegedInstruction, kErrorPrivilege},
    {status::kStackOverflow, kErrorStackOverflow},
    {status::kControlCExit, kErrorControlC},
};

}  // namespace

ErrorKindRow ErrorKindInfo(int kind) { return kRows[kind]; }

int ErrorKindOfStatus(std::uint32_t statusCode) {
  for (const StatusRow& row : kStatusRows) {
    if (row.status == statusCode) return row.kind;
  }
  return kErrorExternalException;
}

}  // namespace prumer
