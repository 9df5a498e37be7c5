// GaragePage: the race garage ("garage"): the coins, one row per car to
// buy or choose, and the chosen car's four upgrades to buy level by level;
// and the drawn car icon its car rows carry.
//
//   GaragePage garage(menu, host);   // host: scripts/pages_host.h
//   garage.install();                // builder "garage" and the menu's car icons
//   garage.choose_car("beetle");     // what a car row does
//
// A purchase the player cannot afford changes nothing and says why in a
// toast; one that goes through pays, applies and saves the whole record in
// one write, then shows the page again on the same row. Coins never go
// below zero: a price is paid only from coins that cover it (Progress).
//
// Main thread only. Nothing throws.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/color.h"
#include "scripts/menu_item.h"
#include "scripts/pages_host.h"

namespace zumro {

class Canvas;
class Control;
class Menu;

class GaragePage {
public:
    // The icon's place in its row and the drawing's origin and scale in it.
    static constexpr float ICON_X = 14, ICON_Y = 6, ICON_W = 190, ICON_H = 82;
    static constexpr float ICON_ORIGIN_X = 95, ICON_ORIGIN_Y = 46, ICON_SCALE = 0.6f;
    static constexpr Color NOT_OWNED_SHADE{0.55f, 0.55f, 0.6f, 1};

    GaragePage(Menu& menu, PagesHost& host) : _menu(menu), _host(host) {}
    void install();

    MenuPage garage_items();
    // A car row: choose an owned car, else buy it.
    void choose_car(std::string_view id);
    // An upgrade row: one level more for the chosen car.
    void buy_upgrade(std::string_view id);

    // The drawn icon of a car for its row; unknown ids wear the first car's look.
    static std::unique_ptr<Control> car_icon(std::string_view id, bool owned);
    // Its drawing, in the icon's own units (190 x 82).
    static void draw_car(Canvas& c, std::string_view id, bool owned, float opacity = 1);

private:
    bool _owns(std::string_view id) const;
    void _short_of(long long price);

    Menu& _menu;
    PagesHost& _host;
};

}  // namespace zumro
