// Confirmation box: a one-line yes/no question in a double frame at a screen position; the
// screen and the console state are put back before it returns.
#pragma once

#include <cstdint>

namespace textui {

// Longest formatted prompt (longer output is cut).
inline constexpr int CONFIRM_FORMAT_MAX = 129;
// The prompt and place used when the box would not fit where it was asked for.
inline constexpr const char* CONFIRM_FALLBACK_PROMPT = "Confirm (Y,N)?";
inline constexpr std::int16_t CONFIRM_FALLBACK_X = 1;
inline constexpr std::int16_t CONFIRM_FALLBACK_Y = 1;

// confirm_box: shows the prompt (control characters removed) in a box 3 rows high and prompt
// length + 4 wide with its top-left corner at (x, y), and waits for y/Y or a left click (1)
// or n/N or a right click (0); every other key is ignored. A box that would reach the last
// screen column, start before column or row 1 or run below the screen shows the fallback
// prompt at (1, 1) instead; 0, drawing nothing, when even that does not fit or memory runs out.
std::int16_t confirm_box(std::int16_t x, std::int16_t y, std::uint8_t frame_attr,
                         std::uint8_t text_attr, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

}  // namespace textui
