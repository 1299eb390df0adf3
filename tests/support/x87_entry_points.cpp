#include "support/x87_entry_points.h"

#include "numeric/x87/extended_ops.h"

namespace prumer::x87 {

Extended FromDouble(double d) { return prumer::FromDouble(d); }
Extended Add(Extended a, Extended b) { return prumer::Add(a, b); }
Extended Mul(Extended a, Extended b) { return prumer::Mul(a, b); }
Extended Div(Extended a, Extended b) { return prumer::Div(a, b); }
DoubleStore ToDouble(Extended a) { return prumer::ToDouble(a); }
DoubleStore AddDoubles(double a, double b) { return prumer::AddDoubles(a, b); }

}  // namespace prumer::x87
