#include "dialogue/collect_values.h"

#include "number_text/read_value_line.h"
#include "console/text_stream.h"
#include "failure/store_double.h"

namespace prumer {

void CollectValues(double& Average, std::int64_t& Count) {
  WriteText(StdOut, u"Zadej hodnoty _ ukonci zapornym.");
  WriteLineBreak(StdOut);
  IoCheck<struct AfterPrompt>();

  // The count lives in a register; Count is brought up to date before
  // every step that could end the run.
  std::int64_t count = 0;
  Count = 0;
  double Sum = 0.0;
  for (;;) {
    Count = count;
    bool foundToken;
    double X = ReadValueLine<struct StoreOfValue>(StdIn, foundToken);
    IoCheck<struct AfterValueLine>();
    // The end of input ends the collection like a negative value: its +0
    // would otherwise be counted forever. Comparing the double itself is
    // comparing its exact widening: -0 equals 0, and no NaN can arrive.
    if (!foundToken || X < 0.0) break;
    // Sum and X widened, added in extended, the sum rounded back to double.
    // Both are finite: X is a stored number, and Sum grows from +0 by such
    // values, each store checked. An X below 2^969, under half a unit in
    // the last place of the largest double, cannot take any such Sum to
    // the overflow threshold: there the store needs no check.
    if (X < 0x1p969) [[likely]] {
      Sum = AddDoublesInRange(Sum, X);
    } else {
      Sum = StoreDouble<struct StoreOfSum>(AddFiniteDoubles(Sum, X));
    }
    ++count;
  }
  Count = count;
  if (count != 0) Average = StoreDouble<struct StoreOfAverage>(Div(FromDouble(Sum), FromInt64(count)));
}

}  // namespace prumer
