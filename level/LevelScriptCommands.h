// Automation commands for level play:
//   launch 3                      launches level 3 of the catalogue as the level menu does, and waits until
//                                 its scene runs
//   expect gems 12                the gem wallet's balance
//   expect level 2 open           a catalogue level: open (may be played), locked, or won
//   expect secure IsUserWinLevel1 1   a secure saved entry, by its logical key
//   expect stored endeShow15 1    a plain saved entry (an integer)
#pragma once

namespace lumeko {

class ScriptRunner;

void AddLevelScriptCommands(ScriptRunner& runner);

}  // namespace lumeko
