#include "dialogue/collect_values.h"

#include "console/number_text/read_real.h"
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
  double plainValue = 0.0;  // set by every line that is Taken
  for (;;) {
    double X;
    PlainLine line = ReadPlainLine(StdIn, plainValue);
    if (line == PlainLine::Taken) [[likely]] {
      // The whole line is taken, with no read that failed: the I/O result
      // code is still 0. No sign and below 10^80: X is no negative value, its store cannot
      // overflow, and neither can the sum's, since adding so little to a
      // double rounds back to at most the largest double. Sum is never a
      // NaN: it grows from +0 by non-negative values.
      X = plainValue;
      Sum = AddDoublesInRange(Sum, X);
    } else {
      Count = count;
      bool foundToken;
      X = StoreDouble<struct StoreOfValue>(ReadReal(StdIn, foundToken, line == PlainLine::ReadFailed));
      DiscardLine(StdIn);
      IoCheck<struct AfterValueLine>();
      // The end of input ends the collection like a negative value: its +0
      // would otherwise be counted forever. Comparing the double itself is
      // comparing its exact widening: -0 equals 0, and no NaN can arrive.
      if (!foundToken || X < 0.0) break;
      // Sum and X widened, added in extended, the sum rounded back to double.
      Sum = StoreDouble<struct StoreOfSum>(AddDoubles(Sum, X));
    }
    ++count;
  }
  Count = count;
  if (count != 0) Average = StoreDouble<struct StoreOfAverage>(Div(FromDouble(Sum), FromInt64(count)));
}

}  // namespace prumer
