/*
 * Treats a mobile build as handheld outright and otherwise looks for a direct touch device;
 * vibration keeps one SDL haptic device in function statics, opened by the first call that passes
 * the checks.
 */
#include "engine/haptics.h"

#include <SDL2/SDL.h>

#include "engine/window.h"

namespace zumro {

bool Haptics::is_handheld() {
    if (Window::is_mobile_build()) return true;
    for (int i = 0, n = SDL_GetNumTouchDevices(); i < n; ++i) {
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    }
    return false;
}

bool Haptics::vibrate(int ms) {
    if (ms <= 0 || !Window::is_mobile_build()) return false;
    static SDL_Haptic* device = nullptr;
    // Set before the opening, so a failure is remembered and later calls return false without
    // trying again.
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
            device = SDL_HapticOpen(0);
            if (device && SDL_HapticRumbleInit(device) != 0) {
                SDL_HapticClose(device);
                device = nullptr;
            }
        }
    }
    return device && SDL_HapticRumblePlay(device, 1.0f, static_cast<Uint32>(ms)) == 0;
}

}  // namespace zumro
