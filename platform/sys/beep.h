#pragma once

// The program's one beep. Every warning sound goes through it so that tests
// can count the beeps instead of hearing them.
namespace sys {

void Beep();

// Number of beeps since the start (or the last reset).
int BeepCount();
void ResetBeepCount();

// While muted, beeps are counted but not sounded (tests).
void SetBeepMuted(bool muted);

} // namespace sys
