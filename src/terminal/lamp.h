#pragma once

#include <QString>

#include <array>
#include <cstdint>

// Lamp codes of the terminal's key and panel lamps.
namespace Lamp {

constexpr uint8_t OFF = 3;
constexpr uint8_t RON = 7;  // first colour, steady
constexpr uint8_t GON = 13; // second colour, steady
constexpr uint8_t RF = 9;   // first colour, fast blink
constexpr uint8_t RS = 5;   // first colour, slow blink
constexpr uint8_t GF = 15;  // second colour, fast blink
constexpr uint8_t GS = 11;  // second colour, slow blink

constexpr int kCadenceCount = 8;

// Code of a cadence token: the first place the token occurs in
// "OFF-RON-GON-RF -RS -GF -GS -" picks the lamp; no match (or "") is OFF.
uint8_t FromToken(const QString& token);
// The eight lamps of a cadence text "OFF-RON-...": missing tokens are OFF.
std::array<uint8_t, kCadenceCount> ParseCadences(const QString& cad);

// Frame of a lamp image (0 dark, 1 first colour, 2 second colour) for a code,
// the blink counters and whether the terminal has two-colour lamps.
int Frame(uint8_t code, uint32_t fast, uint32_t slow, bool twoColour);
// Steady lamps are drawn on a full redraw only; blinking ones on every tick.
bool Blinks(uint8_t code);

} // namespace Lamp
