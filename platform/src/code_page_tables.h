// The glyph tables of the provided code pages (generated).
#pragma once

#include <array>

namespace textui {

using CodePageTable = std::array<char32_t, 256>;

extern const CodePageTable kCodePage437;
extern const CodePageTable kCodePage850;
extern const CodePageTable kCodePage852;
extern const CodePageTable kCodePage857;
extern const CodePageTable kCodePage866;
extern const CodePageTable kCodePage737;

}  // namespace textui
