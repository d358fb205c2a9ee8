#pragma once
// How the graphics filer reports data that does not match what is being read.

// Throws HxError (invalid input) with the text as description; never returns.
[[noreturn]] void hxGsFilerFail(const char* message);
