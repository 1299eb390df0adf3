// Entry point of the averaging program: no arguments, no settings.
#include "dialogue/run_dialogue.h"
#include "failure/last_chance.h"

int main() {
  // The console-program mark is the executable's subsystem, set when linking.
  prumer::RunGuarded(prumer::RunDialogue);
}
