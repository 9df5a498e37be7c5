/*
 * Builds the garage page from the player's progress record and the car tables, and carries out
 * what its rows do. install() hands the menu a page builder and an icon maker; the rows' closures
 * lead back to choose_car() and buy_upgrade(). Those two change the record, save it and have the
 * page shown again, while a refused purchase ends in a toast. The icons are separate surfaces
 * whose painter calls draw_car() with a car id and an owned flag fixed when the icon is made.
 */
#include "scripts/garage_page.h"

#include <algorithm>
#include <array>

#include "engine/canvas.h"
#include "engine/ui_draw_surface.h"
#include "racing/cars.h"
#include "scripts/menu.h"
#include "scripts/progress.h"

namespace zumro {

namespace {

using race::Cars;

Color color_of(const race::Color& c) {
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
            static_cast<float>(c.a)};
}

// A look's outline as canvas points; the looks hold a dozen points at most.
struct Outline {
    std::array<Vec2, 32> pts{};
    size_t n = 0;
    explicit Outline(std::span<const race::Point> from) {
        // Points past the 32nd are dropped, so a longer look is cut short instead of writing
        // beyond the array.
        n = std::min(from.size(), pts.size());
        for (size_t i = 0; i < n; ++i)
            pts[i] = {static_cast<float>(from[i].x), static_cast<float>(from[i].y)};
    }
    // The view points into this object, so the Outline must outlive every use of it.
    std::span<const Vec2> span() const { return {pts.data(), n}; }
};

std::string coins_text(long long coins) {
    return std::to_string(coins) + " عملة";
}

}  // namespace

void GaragePage::install() {
    // Both closures hold `this`, so the page object must outlive the menu's use of them.
    _menu.builders["garage"] = [this] { return garage_items(); };
    _menu.car_icon = [this](const MenuItem& it) { return car_icon(it.car, _owns(it.car)); };
}

bool GaragePage::_owns(std::string_view id) const {
    const auto& owned = _host.progress().race_owned;
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

MenuPage GaragePage::garage_items() {
    const Progress& prog = _host.progress();
    MenuPage p{"الورشة", {}};
    p.items.push_back({.title = "رصيدك: " + coins_text(prog.race_coins), .header = true});
    for (const race::CarRow& car : Cars::CARS) {
        std::string id(car.id);
        // The chosen test comes first because a chosen car is normally owned too; only a car that
        // is neither chosen nor owned shows its price.
        std::string state = id == prog.race_car ? "✓ مختارة" : _owns(id) ? "اختيار" : coins_text(car.price);
        p.items.push_back({.title = std::string(car.name) + "     " + state,
                           .sub = std::string(car.desc),
                           .act = [this, id] { choose_car(id); },
                           .car = id});
    }
    const race::CarRow& current = Cars::car(prog.race_car);
    p.items.push_back({.title = "تحسينات: " + std::string(current.name), .header = true});
    race::UpgradeLevels levels = prog.race_levels(prog.race_car);
    for (const race::UpgradeRow& up : Cars::UPGRADES) {
        // The clamp keeps the stars and the price lookup in range whatever the record holds. At
        // level 2 the first two stars are filled and price_of(2) is the cost of reaching level 3;
        // at MAX_LEVEL no price is looked up and the row is disabled.
        int l = std::clamp(levels.level(up.id), 0, Cars::MAX_LEVEL);
        std::string stars;
        for (int k = 0; k < Cars::MAX_LEVEL; ++k) stars += k < l ? "★" : "☆";
        std::string next = l >= Cars::MAX_LEVEL ? "الأعلى" : "التالي: " + coins_text(Cars::price_of(l));
        std::string id(up.id);
        p.items.push_back({.title = std::string(up.name) + "     " + stars,
                           .sub = std::string(up.desc) + "   •   " + next,
                           .enabled = l < Cars::MAX_LEVEL,
                           .act = [this, id] { buy_upgrade(id); }});
    }
    p.items.push_back({.title = "رجوع", .act = [this] { _menu.back(); }});
    return p;
}

void GaragePage::_short_of(long long price) {
    _menu.toast("ما عندك عملات كفاية: بدك " + std::to_string(price) + " وعندك " +
                    std::to_string(_host.progress().race_coins),
                2.5);
}

void GaragePage::choose_car(std::string_view id) {
    Progress& prog = _host.progress();
    // From here on the found row's own id is used instead of the argument, so the ownership test,
    // the price and the record all speak of the same car.
    const race::CarRow& car = Cars::car(id);
    if (_owns(car.id)) {
        prog.race_car = std::string(car.id);
    } else {
        // A refusal returns before save_to() and before the page is shown again, so neither
        // happens for a failed purchase.
        if (!prog.race_buy_car(car.id, car.price)) {
            _short_of(car.price);
            return;
        }
        _menu.toast("اشتريت " + std::string(car.name) + "!", 2.0);
    }
    prog.save_to();
    _menu.show_page_again();
}

void GaragePage::buy_upgrade(std::string_view id) {
    Progress& prog = _host.progress();
    int l = prog.race_levels(prog.race_car).level(id);
    if (l >= Cars::MAX_LEVEL) return;  // its row is disabled there; nothing to buy
    // The price follows from the level just read, not from the row's label, so a page drawn
    // earlier cannot charge an outdated price.
    int price = Cars::price_of(l);
    if (!prog.race_buy_up(prog.race_car, id, price, Cars::MAX_LEVEL)) {
        _short_of(price);
        return;
    }
    prog.save_to();
    _menu.toast("تحسّنت السيارة!", 1.5);
    _menu.show_page_again();
}

// ---- the car icon ----

void GaragePage::draw_car(Canvas& c, std::string_view id, bool owned, float opacity) {
    const race::CarLook& look = Cars::look(id);
    // The shade multiplies into the body, its edge and the wheel hubs, and carries the opacity in
    // its alpha. The glass and the tyres take the opacity alone, so they keep their colours on a
    // car not owned.
    Color shade = owned ? Color() : NOT_OWNED_SHADE;
    shade.a = opacity;
    // Relative to the icon's own place (the canvas's base transform).
    c.set_transform(Xform2D::translation({ICON_ORIGIN_X, ICON_ORIGIN_Y}).scaled({ICON_SCALE, ICON_SCALE}));
    Outline body(look.body), window(look.window);
    // Bodies may be concave (the canvas fills them); the outline over the
    // edge smooths it.
    c.draw_polygon(body.span(), color_of(look.main) * shade);
    c.draw_polyline(body.span(), color_of(look.dark) * shade, 4, true, LineCap::BUTT, true);
    Color glass = color_of(look.glass);
    glass.a *= opacity;
    c.draw_polygon(window.span(), glass, true);
    // The radius is in drawing units, before ICON_SCALE: a wheel of 20 gets a hub of 12, and they
    // appear as 12 and 7.2. A wheel stat must stay above 8 for the hub to have a size.
    auto r = static_cast<float>(Cars::car(id).stats.wheel);
    for (float x : {54.0f, -54.0f}) {
        c.draw_circle({x, 26}, r, Color(0.12f, 0.1f, 0.1f, opacity), true);
        c.draw_circle({x, 26}, r - 8, Color(0.85f, 0.65f, 0.25f) * shade, true);
    }
    // Without this, whatever is drawn next on the same canvas would inherit the icon's offset and
    // scale.
    c.reset_transform();
}

std::unique_ptr<Control> GaragePage::car_icon(std::string_view id, bool owned) {
    auto icon = std::make_unique<DrawSurface>();
    icon->set_rect({{ICON_X, ICON_Y}, {ICON_W, ICON_H}});
    icon->mouse_filter = MouseFilter::IGNORE;
    // The painter runs later, when the characters behind the string_view may be gone, so it keeps
    // its own string. It does not hold `this`, so an icon may outlive the page.
    std::string car(id);
    icon->painter = [car, owned](Canvas& c, Vec2, float opacity) { draw_car(c, car, owned, opacity); };
    return icon;
}

}  // namespace zumro
