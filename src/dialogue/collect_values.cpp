#include "dialogue/collect_values.h"

#include "number_text/read_value_line.h"
#include "console/text_stream.h"
#include "failure/store_double.h"

namespace prumer {

void CollectValues(double& Average, std::int64_t& Count) {
  WriteText(StdOut, u"Zadej hodnoty _ ukonci zapornym.");
  WriteLineBreak(StdOut);
  IoCheck<struct AfterPrompt>();

  Count = 0;
  double Sum = 0.0;
  for (;;) {
    ValueLine line = ReadValueLine<struct StoreOfValue>(StdIn);
    double X = line.value;
    // Sum and X widened, added in extended, the sum rounded back to double.
    // Sum is never a NaN: it grows from +0 by values that are none. A Small
    // X is finite and cannot take any such Sum to the overflow threshold:
    // there the store needs no check. Nor is there an I/O failure to check
    // for: a Small line leaves the code as it was, 0.
    if (line.kind == ValueLine::Kind::Small) [[likely]] {
      Sum = AddDoublesInRange(Sum, X);
    } else {
      IoCheck<struct AfterValueLine>();
      // The end of input ends the collection like a negative value: its +0
      // would otherwise be counted forever. Comparing the double itself is
      // comparing its exact widening: -0 equals 0, and no NaN can arrive.
      if (line.kind == ValueLine::Kind::None || X < 0.0) break;
      Sum = StoreDouble<struct StoreOfSum>(AddDoubles(Sum, X));
    }
    ++Count;
  }
  if (Count != 0) Average = StoreDouble<struct StoreOfAverage>(Div(FromDouble(Sum), FromInt64(Count)));
}

}  // namespace prumer
