#include "dialogue/collect_values.h"

#include "console/read_real.h"
#include "console/text_stream.h"
#include "failure/fp_model.h"

namespace prumer {

void CollectValues(double& Average, std::int64_t& Count) {
  WriteText(StdOut, u"Zadej hodnoty _ ukonci zapornym.");
  WriteLineBreak(StdOut);
  IoCheck();

  Count = 0;
  double Sum = 0.0;
  const Extended zero = FromUint64(0);
  for (;;) {
    bool foundToken;
    double X = StoreDouble(ReadReal(StdIn, foundToken));
    DiscardLine(StdIn);
    IoCheck();
    // The end of input ends the collection like a negative value: its +0
    // would otherwise be counted forever.
    if (!foundToken || Less(FromDouble(X), zero)) break;
    Sum = StoreDouble(Add(FromDouble(Sum), FromDouble(X)));
    ++Count;
  }
  if (Count != 0) Average = StoreDouble(Div(FromDouble(Sum), FromInt64(Count)));
}

}  // namespace prumer
