#include "dialogue/collect_values.h"

#include "platform/code_site.h"
#include "console/number_text/read_real.h"
#include "console/text_stream.h"
#include "failure/fp_model.h"

namespace prumer {

namespace {

// Each step of the loop is a routine of its own, so that its checks and
// stores exist once whatever the optimiser does to the loop: a failure is
// then reported at the same place in every iteration.
PRUMER_CODE_SITE double ReadValueLine(bool& foundToken) {
  double X = StoreDouble(ReadReal(StdIn, foundToken));
  DiscardLine(StdIn);
  IoCheck();
  return X;
}

// Sum and X widened, added in extended, the sum rounded back to double.
PRUMER_CODE_SITE double AddValue(double Sum, double X) { return StoreDouble(AddDoubles(Sum, X)); }

}  // namespace

void CollectValues(double& Average, std::int64_t& Count) {
  WriteText(StdOut, u"Zadej hodnoty _ ukonci zapornym.");
  WriteLineBreak(StdOut);
  IoCheck();

  Count = 0;
  double Sum = 0.0;
  for (;;) {
    bool foundToken;
    double X = ReadValueLine(foundToken);
    // The end of input ends the collection like a negative value: its +0
    // would otherwise be counted forever. Comparing the double itself is
    // comparing its exact widening: -0 equals 0, and no NaN can arrive.
    if (!foundToken || X < 0.0) break;
    Sum = AddValue(Sum, X);
    ++Count;
  }
  if (Count != 0) Average = StoreDouble(Div(FromDouble(Sum), FromInt64(Count)));
}

}  // namespace prumer
