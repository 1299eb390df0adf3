#include "dialogue/run_dialogue.h"

#include "number_text/exponent_text.h"
#include "console/text_input.h"
#include "console/text_stream.h"
#include "dialogue/collect_values.h"

namespace prumer {

double Average = 0.0;
std::int64_t ValueCount = 0;

void RunDialogue() {
  CollectValues(Average, ValueCount);

  WriteText(StdOut, u"Prumer je:");
  WriteReal(StdOut, FromDouble(Average));
  WriteText(StdOut, u"Poc hodnot:");
  WriteInteger(StdOut, ValueCount);
  WriteLineBreak(StdOut);
  IoCheck<struct AfterReportLine>();

  DiscardLine(StdIn);  // waits for Enter
  IoCheck<struct AfterFinalWait>();

  // Hand the output over while a failure can still be reported: otherwise a
  // lost output (full disk, closed pipe) would end with exit code 0.
  WriteOut(StdOut);
  IoCheck<struct AfterWriteOut>();
}

}  // namespace prumer
