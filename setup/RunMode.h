#pragma once

// How the setup program runs: with its window for a user (the default),
// with the window showing progress but asking nothing (--passive), or
// without any window (--quiet). The installers it starts follow suit.
enum TRunMode { rmInteractive, rmPassive, rmQuiet };
