// Handheld vibration.
//
//   if (Haptics::is_handheld()) Haptics::vibrate(40);   // milliseconds, full strength
//
// A handheld is a mobile build or a machine with a direct touch screen.
// vibrate() plays a rumble on the first haptic device SDL offers on a mobile
// build (the phone's vibrator), opened on first use and kept for the
// program's life; a desktop build never vibrates (its haptic devices are game
// pads, not the screen in the player's hand). Returns whether a vibration was
// started. Main thread only. Nothing throws.
#pragma once

namespace zumro {

class Haptics {
public:
    static bool is_handheld();
    static bool vibrate(int ms);
};

}  // namespace zumro
