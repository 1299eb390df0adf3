#include "dialogue/collect_values.h"

#include "console/code_site.h"
#include "console/read_real.h"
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

PRUMER_CODE_SITE double AddValue(double Sum, double X) { return StoreDouble(Add(FromDouble(Sum), FromDouble(X))); }

}  // namespace

void CollectValues(double& Average, std::int64_t& Count) {
  WriteText(StdOut, u"Zadej hodnoty _ ukonci zapornym.");
  WriteLineBreak(StdOut);
  IoCheck();

  Count = 0;
  double Sum = 0.0;
  const Extended zero = FromUint64(0);
  for (;;) {
    bool foundToken;
    double X = ReadValueLine(foundToken);
    // The end of input ends the collection like a negative value: its +0
    // would otherwise be counted forever.
    if (!foundToken || Less(FromDouble(X), zero)) break;
    Sum = AddValue(Sum, X);
    ++Count;
  }
  if (Count != 0) Average = StoreDouble(Div(FromDouble(Sum), FromInt64(Count)));
}

}  // namespace prumer
