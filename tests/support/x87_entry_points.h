// The x87 backend's own operations under a namespace of their own, so that a
// test can hold them beside the software backend's (prumer::soft). Built only
// where x87 is the build's backend: anywhere else its inline operations would
// meet the other backend's of the same names.
#pragma once

#include "numeric/extended_type.h"

namespace prumer::x87 {

Extended FromDouble(double d);
Extended Add(Extended a, Extended b);
Extended Mul(Extended a, Extended b);
Extended Div(Extended a, Extended b);
DoubleStore ToDouble(Extended a);
DoubleStore AddDoubles(double a, double b);

}  // namespace prumer::x87
