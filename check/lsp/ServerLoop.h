#pragma once
// The language server's loop over standard input and output: a thread reads
// frames from the input while the loop hands them to the server, and checks
// the mod when the server's debounce has run out with no message waiting.

#include "check/lsp/ServerDefaults.h"

// Serves until the client says exit or the input ends; the exit code: 0
// after a shutdown request, 1 without one.
int RunLanguageServer(const tServerDefaults& defaults);
