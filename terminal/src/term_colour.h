// How PC colours reach a terminal of a given colour depth: monochrome styles derived from the
// attributes, the sixteen colours as the 256-colour palette's nearest or as 24-bit values.
// Pure functions, no curses.
#pragma once

#include <textui/platform/screen.h>

#include <cstdint>
#include <string>

namespace textui {

struct Rgb {
  std::uint8_t r, g, b;
};

// The sixteen colours of the PC's VGA text mode, by PC colour number.
inline constexpr Rgb VGA_PALETTE[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};

// Monochrome styles, as the bits of the attribute mono_attr gives a cell.
inline constexpr std::uint8_t MONO_REVERSE = 0x01;
inline constexpr std::uint8_t MONO_UNDERLINE = 0x02;
inline constexpr std::uint8_t MONO_DIM = 0x04;
inline constexpr std::uint8_t MONO_BLINK = 0x80;

// mono_attr: the monochrome styles of cell x of a row of width cells. Reverse on a light
// background (anything but black and blue), so a highlight or a field stands apart from the
// text around it whichever of the two is light; underlined, a character whose foreground
// differs from the two cells beside it, which share its background and their foreground (a
// hot-key letter); dim, dark grey text, or light grey on a light background (a disabled
// item); blinking as bit 7 says.
std::uint8_t mono_attr(const Cell* row, int width, int x);
// palette_parse: the sixteen colours text names ("vga", or sixteen #RRGGBB separated by
// commas, colons or spaces) into out; false, out unchanged, for anything else.
bool palette_parse(const char* text, Rgb out[16]);
// rgb_to_256: the colour of the 256-colour palette's cube or grey ramp nearest to c.
int rgb_to_256(Rgb c);
// colour_param: the SGR parameter that sets a foreground (or background) to c: 38;2;r;g;b
// (48;...) in direct colour, else 38;5;n (48;5;n) with n from rgb_to_256.
std::string colour_param(Rgb c, bool background, bool direct);

}  // namespace textui
