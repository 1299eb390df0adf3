// The Extended API on the software backend.
#include "numeric/extended.h"
#include "numeric/soft/soft_extended.h"

namespace prumer {

Extended FromDouble(double d) { return soft::FromDouble(d); }
Extended Add(Extended a, Extended b) { return soft::Add(a, b); }
Extended Mul(Extended a, Extended b) { return soft::Mul(a, b); }
Extended Div(Extended a, Extended b) { return soft::Div(a, b); }
bool Less(Extended a, Extended b) { return soft::Less(a, b); }
DoubleStore ToDouble(Extended a) { return soft::ToDouble(a); }
const char* ExtendedBackendName() { return "soft"; }

}  // namespace prumer
