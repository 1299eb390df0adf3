#!/bin/sh
# Fails unless a build's test list holds the differential tests against the
# exact reference: a build that lost them would otherwise pass without them.
# Usage: tests/check_differential.sh BUILD_DIR
set -eu
list=$(ctest --test-dir "$1" -N)
status=0
for name in TextToRealDifferential.RandomTokens TextToRealDifferential.DigitRunsEndingAnywhere \
            ReadRealDifferential.LinesInReadsOfAnySize ReadRealDifferential.FirstTokenCutByARefill \
            DialogueDifferential.RandomDialogues DialogueDifferential.SumsAtDoubleRoundingTies \
            DialogueDifferential.MeansAtDoubleRoundingTies \
            ValueLineDifferential.ShortAndPlainLinesAfterAnOpeningLine ValueLineDifferential.SumsAtDoubleRoundingTies \
            SumExamples.RoundedTwiceAsTheModelSays \
            Build/OperationsDifferential.ArithmeticOnExtendedValues/0 Build/OperationsDifferential.StoresIntoADouble/0 \
            Build/OperationsDifferential.SumsOfDoubles/0 Soft/OperationsDifferential.ArithmeticOnExtendedValues/0 \
            Soft/OperationsDifferential.StoresIntoADouble/0 Soft/OperationsDifferential.SumsOfDoubles/0 \
            UncheckedOperationsDifferential.AgreeWhereTheirCallersPromiseRange; do
  if ! printf '%s\n' "$list" | grep -q "Test *#[0-9]*: $name\$"; then
    echo "$1 does not run $name"
    status=1
  fi
done
exit $status
