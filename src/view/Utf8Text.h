#pragma once
// The view's texts (pane names, axis letters, markers) are UTF-8, as every
// string of the program; the glyph providers are asked one character (code
// point) at a time.

#include <cstddef>
#include <string>

// The character at p, and p moved past it. A byte that starts no valid
// sequence (a stray continuation byte, an overlong form, a surrogate, a
// sequence cut short) stands for U+FFFD and moves p by one byte, so broken
// text still draws what it can. p must not point at the terminating NUL.
unsigned NextUtf8Char(const char*& p);

// text cut to at most max bytes, never inside a character.
std::string CutUtf8Text(const std::string& text, size_t max);
