/*
 * Gives one input to the reference and to the program, and turns a difference into a text showing
 * both sides. The program's run works through process-wide state: Average and ValueCount are
 * cleared before it and read after it, while a fake platform feeds its input and keeps its output.
 * Runs therefore can't overlap.
 */
#include "differential/dialogue_agreement.h"


#include "console/text_stream.h"
#include "dialogue/run_dialogue.h"
#include "differential/agreement.h"
#include "failure/last_chance.h"
#include "reference/reference.h"
#include "support/fake_platform.h"
#include "support/run_floating_point.h"

namespace prumer::testing {

namespace {

struct Run {
  std::string out;
  std::string err;
  // Stays -1 when no ProcessExit arrives, which tells such a run from one that exited with 0.
  int exitCode = -1;
  std::int64_t count = 0;
  std::uint64_t meanBits = 0;
};

Run RunProgram(const std::string& input, SplitMix& rng) {
  RunFloatingPoint fp;
  FakePlatformScope fake;
  if (rng.OneIn(2)) {
    // Read ahead, its blocks ending anywhere.
    bool pipe = rng.OneIn(2);
    fake->input = ReadAheadScript(input, pipe, static_cast<std::int32_t>(64 + rng.Below(1000)),
                                  static_cast<std::int32_t>(1 + rng.Below(700)));
  } else {
    // Pieces of 1 to 200 bytes; substr clips the last, and an empty input adds none.
    for (std::size_t at = 0; at < input.size();) {
      std::size_t n = 1 + rng.Below(200);
      fake->AddInput(input.substr(at, n));
      at += n;
    }
  }
  // A failed run stores no mean, so without this reset it would show the mean of an earlier run.
  Average = 0.0;
  ValueCount = 0;
  Run run;
  try {
    RunGuarded(RunDialogue);
  } catch (const ProcessExit& e) {
    run.exitCode = e.code;
  }
  run.count = ValueCount;
  run.meanBits = BitsOf(Average);
  run.out = fake->Written(StdHandleId::Output);
  run.err = fake->Written(StdHandleId::Error);
  return run;
}

// Takes the word after the lead: "Exception EOverflow in" gives "EOverflow". With no later space,
// find returns npos and substr clips to the end. "(unknown)" equals no expected class, so such a
// report is a disagreement.
std::string ReportClass(const std::string& err) {
  const std::string lead = "Exception ";
  if (err.compare(0, lead.size(), lead) != 0) return err.empty() ? "(none)" : "(unknown)";
  return err.substr(lead.size(), err.find(' ', lead.size()) - lead.size());
}

}  // namespace

std::string DialogueDisagreement(const std::string& input, SplitMix& rng) {
  reference::Dialogue want = reference::RunDialogue(input);
  Run got = RunProgram(input, rng);
  std::string wantClass = want.ending == reference::Dialogue::Ending::Normal     ? "(none)"
                          : want.ending == reference::Dialogue::Ending::Overflow ? "EOverflow"
                                                                                 : "EInOutError";
  // The printed mean shows 15 digits; its bits show a sum that is one unit
  // off, and the count shows a line taken or refused by mistake. A failed
  // run stores no mean, but has counted up to its failure.
  bool sameMean = want.ending != reference::Dialogue::Ending::Normal || got.meanBits == want.meanBits;
  if (got.out == want.out && got.exitCode == want.exitCode && ReportClass(got.err) == wantClass &&
      got.count == want.count && sameMean)
    return {};
  return "dialogue of " + std::to_string(input.size()) + " bytes: " + Quoted(input.substr(0, 400)) +
         "\nprogram: exit " + std::to_string(got.exitCode) + ", " + Quoted(got.out) + ", report " +
         ReportClass(got.err) + ", count " + std::to_string(got.count) + ", mean " + HexBits(got.meanBits) +
         "\nreference: exit " + std::to_string(want.exitCode) + ", " + Quoted(want.out) + ", report " + wantClass +
         ", count " + std::to_string(want.count) + ", mean " + HexBits(want.meanBits);
}

}  // namespace prumer::testing
