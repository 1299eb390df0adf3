#include "dialogue/collect_values.h"

#include "console/number_text/read_real.h"
#include "console/text_stream.h"
#include "failure/store_double.h"

namespace prumer {

void CollectValues(double& Average, std::int64_t& Count) {
  WriteText(StdOut, u"Zadej hodnoty _ ukonci zapornym.");
  WriteLineBreak(StdOut);
  IoCheck<struct AfterPrompt>();

  // The count lives in a register; Count gets each new value of it.
  std::int64_t count = 0;
  Count = 0;
  double Sum = 0.0;
  for (;;) {
    double X;
    Extended shortValue;
    if (ReadShortReal(StdIn, shortValue)) [[likely]] {
      // No sign and below 10^40: X is no negative value, and neither its
      // store nor the sum's can overflow (Sum is never a NaN: it only grows
      // from +0 by non-negative values).
      X = StoreDoubleInRange(shortValue);
      DiscardLine(StdIn);
      IoCheck<struct AfterValueLine>();
      Sum = AddDoublesInRange(Sum, X);
    } else {
      bool foundToken;
      X = StoreDouble<struct StoreOfValue>(ReadReal(StdIn, foundToken));
      DiscardLine(StdIn);
      IoCheck<struct AfterValueLine>();
      // The end of input ends the collection like a negative value: its +0
      // would otherwise be counted forever. Comparing the double itself is
      // comparing its exact widening: -0 equals 0, and no NaN can arrive.
      if (!foundToken || X < 0.0) break;
      // Sum and X widened, added in extended, the sum rounded back to double.
      Sum = StoreDouble<struct StoreOfSum>(AddDoubles(Sum, X));
    }
    Count = ++count;
  }
  if (count != 0) Average = StoreDouble<struct StoreOfAverage>(Div(FromDouble(Sum), FromInt64(count)));
}

}  // namespace prumer
