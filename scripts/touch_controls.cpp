/*
 * Turns finger and mouse positions into a set of held button names, reports the changes through
 * on_pressed and on_released, and draws the buttons. Input events update the list of pointers,
 * after which _refresh() works out the held set from all of them and the current rectangles. Those
 * come from layout(), which has to run again when the viewport, the insets or the style, size or
 * offsets in the shared settings change. A long press on the stick's centre, timed in process(),
 * enters arrange mode, where the same pointers drag groups of buttons and store their offsets.
 */
#include "scripts/touch_controls.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <numbers>

#include "engine/cmdline.h"
#include "engine/haptics.h"
#include "engine/ui_panel_style.h"

namespace zumro {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float DEG = PI / 180.0f;

struct LabelRow {
    std::string_view name, label;
};
constexpr std::array<LabelRow, 18> LABELS = {{
    {"up", "▲"},
    {"down", "▼"},
    {"left", "◀"},
    {"right", "▶"},
    {"dig", "حفر"},
    {"tnt", "ديناميت"},
    {"tool", "الأداة"},
    {"menu", "☰"},
    {"gear", "جير"},
    {"jump", "قفز"},
    {"gas", "بنزين"},
    {"brake", "فرامل"},
    {"ok", "موافق"},
    {"back", "رجوع"},
    {"tab", "الورشة"},
    {"audio", "الصوت"},
    {"grab", "التقاط"},
    {"restart", "إعادة"},
}};

constexpr std::string_view STICK = "stick";
// The name of a group, not of a button: group_of() gives it for the arrows and the stick, and
// their shared offset is stored under it.
constexpr std::string_view CROSS = "cross";
// A pointer on no button holds the nearest of these within SNAP_PX; a tie keeps the earlier.
constexpr std::array<std::string_view, 6> SNAP = {"left", "right", "jump", "down", "gas", "brake"};
constexpr float SNAP_PX = 34;
constexpr float HIT_GROW = 12;    // a button is hit this far outside its rectangle
constexpr float STICK_GROW = 36;  // the stick is taken this far outside its rectangle
constexpr float PICK_GROW = 10;   // a group is picked for dragging this far outside
constexpr double DEAD_ZONE = 0.3;
constexpr double DIAGONAL = 0.6;    // dig adventure: the smaller axis counts above this share
// For a stick 256 px wide this is a circle of about 43.5 px around its centre.
constexpr float HOLD_SPOT = 0.17f;  // of the stick's width, from its centre
// A finger that strays farther than this from where it landed is steering, so the long press is
// dropped.
constexpr float HOLD_WANDER = 44;
constexpr double FADE_LAST_S = 0.6;
constexpr float IDLE = 0.3f;
constexpr double NOTE_FADE_S = 0.5;

constexpr std::string_view ARRANGE_TITLE = "ترتيب الأزرار";
constexpr std::string_view ARRANGE_LINE = "اسحب أي زر أو العصا للمكان اللي بدك ياه";
constexpr std::string_view DONE_TEXT = "تم";
constexpr std::string_view RESET_TEXT = "رجّع الأماكن";

// Brass rims, a dark wood face, a warm lit face for pressed buttons.
constexpr Color SHADOW(0, 0, 0);
constexpr Color RIM_DARK(0.33f, 0.2f, 0.08f);
constexpr Color RIM(0.84f, 0.62f, 0.29f);
constexpr Color RIM_LIGHT(1.0f, 0.9f, 0.62f);
constexpr Color WOOD(0.23f, 0.14f, 0.08f);
constexpr Color WOOD_SHADE(0.12f, 0.07f, 0.04f);
constexpr Color WELL(0.1f, 0.065f, 0.04f);
constexpr Color LIT(1.0f, 0.76f, 0.36f);
constexpr Color INK_LIGHT(1.0f, 0.95f, 0.84f);
constexpr Color INK_DARK(0.27f, 0.14f, 0.05f);
constexpr Color STICK_INK(0.78f, 0.66f, 0.47f);  // the guide chevrons, quieter than button ink
constexpr Color TEXT_OUTLINE(0.07f, 0.04f, 0.02f, 0.9f);
constexpr Color ARRANGE_EDGE(1.0f, 0.84f, 0.42f);
constexpr Color ARRANGE_TITLE_INK(1.0f, 0.9f, 0.62f);

bool is_arrow(std::string_view n) {
    return std::find(TouchControls::ARROWS.begin(), TouchControls::ARROWS.end(), n) !=
           TouchControls::ARROWS.end();
}

// The result is also the index into _fade, which runs parallel to FADING; -1 marks a button that
// does not fade.
int fading_index(std::string_view n) {
    for (size_t i = 0; i < TouchControls::FADING.size(); ++i)
        if (TouchControls::FADING[i] == n) return static_cast<int>(i);
    return -1;
}

// A negative n shrinks the rectangle, which _plaque() uses for its insets.
Rect2 grow(Rect2 r, float n) {
    return {r.pos - Vec2(n, n), r.size + Vec2(2 * n, 2 * n)};
}

Vec2 centre_of(Rect2 r) {
    return r.pos + r.size * 0.5f;
}

// From a point to a rectangle: 0 inside, else how far it lies outside on each axis.
float distance_to(Rect2 r, Vec2 p) {
    float dx = std::max({0.0f, r.pos.x - p.x, p.x - r.end().x});
    float dy = std::max({0.0f, r.pos.y - p.y, p.y - r.end().y});
    return std::sqrt(dx * dx + dy * dy);
}

const TouchButton* find_in(const TouchLayout& L, std::string_view name) {
    for (const TouchButton& b : L)
        if (b.name == name) return &b;
    return nullptr;
}

// A stroke with a dot of half its width at each end, as one shape, so that a
// see-through ink does not show the dots over the stroke.
void round_line(Canvas& c, Vec2 a, Vec2 b, Color ink, float w) {
    constexpr int HALF = 10;  // segments per end
    const float h = w * 0.5f;
    Vec2 d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Two equal points have no direction, and dividing by len would give NaN, so a single dot is
    // drawn.
    if (len <= 0) {
        c.draw_circle(a, h, ink, true);
        return;
    }
    d /= len;
    const float base = std::atan2(d.y, d.x);
    // Two half circles of 11 points: the first sweeps around b from -90 to 90 degrees off the
    // line's direction, the second carries on around a. The points thus follow the outline in
    // order, as one polygon needs.
    std::array<Vec2, 2 * (HALF + 1)> pts;
    for (int i = 0; i <= HALF; ++i) {
        float t = -PI / 2 + PI * static_cast<float>(i) / HALF;
        pts[static_cast<size_t>(i)] = b + Vec2(std::cos(base + t), std::sin(base + t)) * h;
        pts[static_cast<size_t>(HALF + 1 + i)] =
            a + Vec2(std::cos(base + PI + t), std::sin(base + PI + t)) * h;
    }
    c.draw_polygon(pts, ink, true);
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). A word of two Arabic letters
// takes four bytes and counts as 2.
size_t code_points(std::string_view s) {
    size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

// The held set: at most every button and the four stick directions, kept
// without allocating and copied by value around the signals.
struct NameSet {
    // The views point at string literals, so they stay valid when a layout is rebuilt while a set
    // is in use.
    std::array<std::string_view, 24> names{};
    size_t n = 0;
    bool has(std::string_view s) const {
        return std::find(names.begin(), names.begin() + n, s) != names.begin() + n;
    }
    void add(std::string_view s) {
        if (!has(s) && n < names.size()) names[n++] = s;
    }
};

}  // namespace

// ---- class-wide ------------------------------------------------------------

TouchSettings& TouchControls::settings() {
    // One object for all instances, created on first use.
    static TouchSettings s;
    return s;
}

// Changes just the shared settings. Style, size and offsets show after the next layout(), while
// opacity and the gear number are read during drawing.
void TouchControls::apply_saved(const Progress& p) {
    TouchSettings& s = settings();
    s.style = p.touch_style;
    s.size_pct = p.touch_size;
    s.opacity_pct = p.touch_opacity;
    s.haptics = p.haptics;
    s.gear_no = p.gear();
    s.offsets = p.touch_offsets();
}

// The strength picks a factor and anything above 3 counts as 3: 40 ms gives 40 at strength 2 and
// 64 at strength 3. The result is cut to whole milliseconds, so a very short buzz can come out as
// 0.
int TouchControls::buzz_length(int ms, int haptics) {
    static constexpr std::array<double, 4> FACTOR = {0.0, 0.6, 1.0, 1.6};
    if (haptics <= 0 || ms <= 0) return 0;
    return static_cast<int>(ms * FACTOR[static_cast<size_t>(std::min(haptics, 3))]);
}

// Returns the length really asked of the device, 0 when nothing was sent.
int TouchControls::buzz(int ms) {
    int n = buzz_length(ms, settings().haptics);
    if (n <= 0 || !Haptics::is_handheld()) return 0;
    Haptics::vibrate(n);
    return n;
}

std::string_view TouchControls::label(std::string_view name) {
    for (const LabelRow& r : LABELS)
        if (r.name == name) return r.label;
    return {};
}

float TouchControls::label_size(std::string_view name) {
    static constexpr std::array<std::string_view, 5> BIG = {"dig", "grab", "jump", "gas", "brake"};
    if (std::find(BIG.begin(), BIG.end(), name) != BIG.end()) return 40;
    // Its label has five letters and would get size 30 below, but it shares the plaque with the
    // redo arrow.
    if (name == "restart") return 26;
    return code_points(label(name)) <= 5 ? 30 : 26;
}

// Arrows and stick form one group, so a place chosen with one style holds for the other as well.
std::string_view TouchControls::group_of(std::string_view name) {
    return is_arrow(name) || name == STICK ? CROSS : name;
}

// ---- layout ----------------------------------------------------------------

TouchControls::TouchControls() {
    name = "TouchControls";
    keep_drawing = true;  // redrawn only when something changed
}

void TouchControls::ready() {
    // Gives the buttons rectangles before the first real viewport is known; a later layout() call
    // replaces them.
    layout({1280, 720}, 0, 0);
    if (CmdLine::has("--arrange")) _arrange = true;
}

// Builds both layouts in a fixed order: default rectangles, then the size scaling, then a copy to
// _default_play, then the stored offsets. For 1280 x 720 without insets l is 20, r is 1260 and b
// is 706, so "jump" covers x 1050..1260 and y 496..706. Everything is rebuilt from scratch, so
// calling it repeatedly, as a drag does, adds nothing up.
void TouchControls::layout(Vec2 vp, float inset_l, float inset_r) {
    _vp = vp;
    _inl = inset_l;
    _inr = inset_r;
    const TouchSettings& st = settings();
    const double l = 20.0 + inset_l, r = vp.x - 20.0 - inset_r, b = vp.y - 14.0;
    const bool stick = st.style == "stick";
    const bool run = kind == "platformer";

    auto put = [](TouchLayout& L, std::string_view n, double x, double y, double w, double h) {
        L.push_back({n, Rect2{{static_cast<float>(x), static_cast<float>(y)},
                              {static_cast<float>(w), static_cast<float>(h)}}});
    };
    // The stick is a single rectangle in place of the arrows. The platformer's set of arrows has
    // no "up".
    auto cross = [&](TouchLayout& L, bool run_cross) {
        if (stick) {
            put(L, STICK, l + 6, b - 262, 256, 256);
        } else if (run_cross) {
            put(L, "left", l, b - 132, S, S);
            put(L, "right", l + 136, b - 132, S, S);
            put(L, "down", l + 74, b - 272, 0.85 * S, 0.85 * S);
        } else {
            put(L, "up", l + 128, b - 380, S, S);
            put(L, "left", l, b - 252, S, S);
            put(L, "right", l + 256, b - 252, S, S);
            put(L, "down", l + 128, b - 124, S, S);
        }
    };
    auto big = [&](TouchLayout& L, std::string_view n) { put(L, n, r - 210, b - 210, 210, 210); };
    auto upper = [&](TouchLayout& L, std::string_view n) { put(L, n, r - 368, b - 212, 150, 102); };
    auto lower = [&](TouchLayout& L, std::string_view n) { put(L, n, r - 368, b - 102, 150, 102); };
    auto corner = [&](TouchLayout& L, std::string_view n) { put(L, n, r - 88, 90, 88, 88); };

    // A kind that matches none of the three names gets the digging buttons.
    _play.clear();
    if (kind == "classic") {
        cross(_play, false);
        big(_play, "grab");
        upper(_play, "restart");
        corner(_play, "menu");
        put(_play, "gear", r - 88, 190, 88, 88);
    } else if (run) {
        cross(_play, true);
        big(_play, "jump");
        corner(_play, "menu");
    } else if (kind == "racing") {
        put(_play, "brake", l + 8, b - 230, 230, 230);
        put(_play, "gas", r - 238, b - 230, 230, 230);
        corner(_play, "menu");
    } else {
        cross(_play, false);
        big(_play, "dig");
        lower(_play, "tnt");
        upper(_play, "tool");
        corner(_play, "menu");
        put(_play, "gear", r - 88, 190, 88, 88);
    }
    _menu.clear();
    cross(_menu, run);
    big(_menu, "ok");
    lower(_menu, "back");
    upper(_menu, "tab");
    corner(_menu, "audio");

    // The left cluster grows out of the bottom-left corner, the right-hand
    // buttons out of the bottom-right, the top-right ones keep their top edge.
    const double k = std::clamp(st.size_pct, 70, 130) / 100.0;
    // Each button is scaled about an anchor that stays put. At 70 percent "jump" moves from x 1050
    // to 1260 - 210 * 0.7 = 1113 and is 147 wide, so its right edge is still at 1260.
    if (k != 1.0) {
        for (TouchLayout* L : {&_play, &_menu})
            for (TouchButton& btn : *L) {
                double ax = r, ay = b;
                if (is_arrow(btn.name) || btn.name == STICK || btn.name == "brake") {
                    ax = l;
                } else if (btn.name == "menu" || btn.name == "audio" || btn.name == "gear") {
                    // With its own top as the anchor, the button keeps its y and just its height
                    // changes.
                    ay = btn.rect.pos.y;
                }
                btn.rect.pos = {static_cast<float>(ax + (btn.rect.pos.x - ax) * k),
                                static_cast<float>(ay + (btn.rect.pos.y - ay) * k)};
                btn.rect.size = {static_cast<float>(btn.rect.size.x * k),
                                 static_cast<float>(btn.rect.size.y * k)};
            }
    }

    // Copied before any offset is applied, because offsets are measured and clamped against the
    // default places. The menu layout gets no offsets at all.
    _default_play = _play;
    _groups.clear();
    for (const TouchButton& btn : _default_play) {
        std::string_view g = group_of(btn.name);
        if (std::find(_groups.begin(), _groups.end(), g) == _groups.end()) _groups.push_back(g);
    }
    for (std::string_view g : _groups) {
        // Clamped again at each use: an offset stored for a wider viewport is pulled inside this
        // one, while the stored value is left as it was.
        glm::dvec2 off = _clamped_offset(g, _stored_offset(g));
        if (off == glm::dvec2(0, 0)) continue;
        for (TouchButton& btn : _play)
            if (group_of(btn.name) == g)
                btn.rect.pos += Vec2(static_cast<float>(off.x), static_cast<float>(off.y));
    }
    queue_redraw();
}

// The smallest rectangle around the group's buttons. With no match it has zero size at the origin,
// which _draw_arrange() tests for before drawing an outline.
Rect2 TouchControls::_union(std::string_view group, const TouchLayout& from, bool shown_only) const {
    bool any = false;
    Vec2 lo{0, 0}, hi{0, 0};
    for (const TouchButton& btn : from) {
        if (group_of(btn.name) != group || (shown_only && _hidden_name(btn.name))) continue;
        lo = any ? glm::min(lo, btn.rect.pos) : btn.rect.pos;
        hi = any ? glm::max(hi, btn.rect.end()) : btn.rect.end();
        any = true;
    }
    return {lo, hi - lo};
}

glm::dvec2 TouchControls::_stored_offset(std::string_view group) const {
    const TouchOffsets& offs = settings().offsets;
    auto it = offs.find(std::string(group));
    return it == offs.end() ? glm::dvec2(0, 0) : glm::dvec2(it->second.x, it->second.y);
}

// Keeps the group's default union inside the safe area: the viewport less
// the side insets (a notch or rounded corner); a group too big for it keeps
// its top left edge inside.
glm::dvec2 TouchControls::_clamped_offset(std::string_view group, glm::dvec2 off) const {
    // Uses the default places and counts hidden buttons too, so the limits do not shift while the
    // group is dragged or when a button is hidden.
    Rect2 u = _union(group, _default_play, false);
    double lo_x = _inl - u.pos.x, hi_x = _vp.x - _inr - u.end().x;
    double lo_y = -u.pos.y, hi_y = _vp.y - u.end().y;
    // For "jump" at x 1050..1260 in a 1280 px viewport the limits are -1050 and 20, so an offset
    // of 50 becomes 20. The max is applied last so that the top left edge wins when the group is
    // too big and the limits cross; std::clamp does not allow crossed limits.
    return {std::max(lo_x, std::min(off.x, hi_x)), std::max(lo_y, std::min(off.y, hi_y))};
}

const TouchLayout& TouchControls::buttons() const {
    // Arrange mode works on the play buttons even when the menu was showing.
    return _arrange || _mode == "play" ? _play : _menu;
}

std::optional<Rect2> TouchControls::rect_of(std::string_view name) const {
    const TouchButton* b = find_in(buttons(), name);
    return b ? std::optional<Rect2>(b->rect) : std::nullopt;
}

// ---- state the game sets ---------------------------------------------------

void TouchControls::set_mode(const std::string& m) {
    // A mode sent while arranging is dropped, not kept for later. The new mode is set before the
    // release below, so a handler that asks for buttons() gets the new set.
    if (_arrange || m == _mode) return;
    _mode = m;
    _release_all();
    queue_redraw();
}

void TouchControls::set_hidden(const std::vector<std::string>& names) {
    if (names == _hidden) return;
    _hidden = names;
    // A button hidden while held drops out of the held set here and is reported released.
    _refresh();
}

bool TouchControls::_hidden_name(std::string_view name) const {
    return std::find(_hidden.begin(), _hidden.end(), name) != _hidden.end();
}

bool TouchControls::is_held(std::string_view name) const {
    return std::find(_held.begin(), _held.end(), name) != _held.end();
}

void TouchControls::show_note(std::string text) {
    _note = std::move(text);
    _note_t = NOTE_S;
    queue_redraw();
}

// Full strength until FADE_LAST_S is left, then down to IDLE: with 0.3 s left t is 0.5 and the
// factor 0.3 + 0.7 * 0.5 = 0.65. Pressing the button again refills its timer in _refresh().
float TouchControls::idle_mult(std::string_view name) const {
    int i = fading_index(name);
    if (_arrange || i < 0) return 1;
    float t = static_cast<float>(std::clamp(_fade[static_cast<size_t>(i)] / FADE_LAST_S, 0.0, 1.0));
    return IDLE + (1 - IDLE) * t;
}

// ---- pointers --------------------------------------------------------------

const Vec2* TouchControls::_pointer(int id) const {
    // The result points into _touches and is good only until a pointer is added or removed.
    for (const auto& [pid, p] : _touches)
        if (pid == id) return &p;
    return nullptr;
}

// A known pointer is changed in place and a new one goes to the end, so the list keeps the order
// of landing, by which the stick picks its finger.
void TouchControls::_set_pointer(int id, Vec2 p) {
    for (auto& [pid, q] : _touches)
        if (pid == id) {
            q = p;
            return;
        }
    _touches.emplace_back(id, p);
}

bool TouchControls::_remove_pointer(int id) {
    auto it = std::find_if(_touches.begin(), _touches.end(), [&](const auto& t) { return t.first == id; });
    if (it == _touches.end()) return false;
    _touches.erase(it);
    return true;
}

// A press of a finger that we still hold as down, or while we hold fingers
// the input layer no longer has, means their releases were lost: they are
// released first. A press whose mask lacks its own finger carries no mask.
void TouchControls::_drop_lost(int id, uint32_t fingers_down) {
    bool mask = id >= 0 && id < 32 && ((fingers_down >> id) & 1u);
    bool dropped = false;
    // Walks backwards so that erasing an entry does not skip the next one.
    for (size_t i = _touches.size(); i-- > 0;) {
        int pid = _touches[i].first;
        // The mouse has id -1 and is not part of the finger mask.
        if (pid < 0) continue;
        bool gone = mask && pid < 32 && !((fingers_down >> pid) & 1u);
        if (pid == id || gone) {
            _touches.erase(_touches.begin() + static_cast<std::ptrdiff_t>(i));
            dropped = true;
        }
    }
    // Reports the lost releases before the new press is added, so a button tapped twice gives a
    // release and a fresh press.
    if (dropped) _refresh();
}

void TouchControls::_press(int id, Vec2 p) {
    _set_pointer(id, p);
    _start_hold(id, p);
    _refresh();
}

void TouchControls::input(InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::TOUCH:
            // Any touch brings the controls into view; mouse events leave visibility as it is.
            visible = true;
            if (e.pressed) {
                _drop_lost(e.finger, e.fingers_down);
                _press(e.finger, e.pos);
            } else {
                _remove_pointer(e.finger);
                _refresh();
            }
            return;
        case T::TOUCH_DRAG:
            visible = true;
            _set_pointer(e.finger, e.pos);  // a finger forgotten by a release-all counts again
            _refresh();
            return;
        case T::MOUSE_BUTTON:
            // Emulated mouse events are skipped, otherwise one finger could count twice, as a
            // touch and as pointer -1.
            if (e.emulated || e.button != MouseButton::LEFT) return;
            if (e.pressed) {
                if (_remove_pointer(-1)) _refresh();  // its release was lost
                _press(-1, e.pos);
            } else {
                _remove_pointer(-1);
                _refresh();
            }
            return;
        case T::MOUSE_MOTION:
            // Motion matters only while the left button is down, which is when pointer -1 exists.
            if (e.emulated || !_pointer(-1)) return;
            _set_pointer(-1, e.pos);
            _refresh();
            return;
        default:
            return;
    }
}

// Updates which pointer owns the stick and how far it is pushed, and appends up to two directions
// to `out`. Without a stick in the layout, or with it hidden, the owner is forgotten and the push
// is zero.
void TouchControls::_stick_update(std::vector<std::string_view>& out) {
    _stick_vec = {0, 0};
    const TouchButton* st = find_in(buttons(), STICK);
    if (!st || _hidden_name("up") || _hidden_name(STICK)) {
        _stick_id = NONE;
        return;
    }
    // The owner keeps the stick until its pointer is gone, even when it slides far outside the
    // area; the area is tested only to choose a new owner.
    if (_stick_id != NONE && !_pointer(_stick_id)) _stick_id = NONE;
    if (_stick_id == NONE) {
        Rect2 area = grow(st->rect, STICK_GROW);
        for (const auto& [id, p] : _touches)
            if (area.has_point(p)) {
                _stick_id = id;
                break;
            }
        if (_stick_id == NONE) return;
    }
    const glm::dvec2 c(centre_of(st->rect));
    const double radius = st->rect.size.x * 0.5;
    glm::dvec2 v = (glm::dvec2(*_pointer(_stick_id)) - c) / radius;
    double len = std::sqrt(v.x * v.x + v.y * v.y);
    // Cuts the push to length 1 and keeps its direction, so the knob stays within its base and a
    // far finger can still steer.
    if (len > 1) v /= len;
    _stick_vec = Vec2(v);
    const double ax = std::fabs(v.x), ay = std::fabs(v.y);
    const bool diagonals = kind != "classic" && kind != "platformer" && kind != "racing";
    // Without diagonals the larger axis wins alone, and a tie goes to the horizontal one. With
    // them a push of (0.5, 0.4) gives right and down, since 0.4 is above the dead zone and above
    // 0.6 * 0.5 = 0.3; (0.5, 0.2) gives just right.
    if (ax > DEAD_ZONE && (ax >= ay || (diagonals && ax > DIAGONAL * ay)))
        out.push_back(v.x > 0 ? "right" : "left");
    if (ay > DEAD_ZONE && (ay > ax || (diagonals && ay > DIAGONAL * ax)))
        out.push_back(v.y > 0 ? "down" : "up");
}

// Works out the held names from nothing but the pointers and the rectangles, then reports the
// difference to the names held before. Since no press or release is tracked per button, a finger
// sliding from one button to the next releases the first and presses the second without lifting.
void TouchControls::_refresh() {
    if (_arrange) {
        _arrange_refresh();
        return;
    }
    // Reuses one buffer to avoid allocating at each event. A handler may cause another refresh
    // that overwrites it, so the reports below work on the copy in `now`.
    std::vector<std::string_view>& next = _scratch;
    next.clear();
    // Comes first because it settles _stick_id, which the search for the nearest button skips.
    _stick_update(next);
    auto add = [&](std::string_view n) {
        if (std::find(next.begin(), next.end(), n) == next.end()) next.push_back(n);
    };
    const TouchLayout& L = buttons();
    auto hittable = [&](const TouchButton& btn) { return btn.name != STICK && !_hidden_name(btn.name); };
    for (const TouchButton& btn : L) {
        if (!hittable(btn)) continue;
        Rect2 area = grow(btn.rect, HIT_GROW);
        // One pointer can hold two buttons where their grown areas overlap: "tnt" and "tool" lie 8
        // px apart at normal size, so a finger in the gap holds both. Several pointers on one
        // button count as one hold.
        for (const auto& [id, p] : _touches)
            if (area.has_point(p)) {
                add(btn.name);
                break;
            }
    }
    // A pointer on no button (and not on the stick) holds the nearest
    // movement button close by, measured to its own rectangle.
    for (const auto& [id, p] : _touches) {
        // The stick's finger may wander over other places while steering and must not snap to a
        // movement button there.
        if (id == _stick_id) continue;
        bool on_button = std::any_of(L.begin(), L.end(), [&, at = p](const TouchButton& btn) {
            return hittable(btn) && grow(btn.rect, HIT_GROW).has_point(at);
        });
        if (on_button) continue;
        std::string_view best;
        float best_d = SNAP_PX;
        for (std::string_view cand : SNAP) {
            const TouchButton* btn = find_in(L, cand);
            if (!btn || _hidden_name(cand)) continue;
            float d = distance_to(btn->rect, p);
            if (d < best_d) {
                best = cand;
                best_d = d;
            }
        }
        if (!best.empty()) add(best);
    }
    for (std::string_view n : next)
        if (int i = fading_index(n); i >= 0) _fade[static_cast<size_t>(i)] = FADE_S;

    // Copies of both sets, since the handlers called below may change _held and _scratch.
    NameSet before, now;
    for (std::string_view n : _held) before.add(n);
    for (std::string_view n : next) now.add(n);
    queue_redraw();
    // All presses come before the releases; each name is held from its
    // report on. A handler that releases everything (a mode change) ends
    // this report, so nothing is released that was not reported pressed;
    // so does a handler that changes the hidden names (a refresh of its own).
    const uint64_t epoch = ++_epoch;
    for (size_t i = 0; i < now.n && epoch == _epoch; ++i) {
        if (before.has(now.names[i])) continue;
        // Added before the report, so is_held() is already true inside the handler, and a release
        // of everything from there includes this name.
        _held.push_back(now.names[i]);
        if (on_pressed) on_pressed(now.names[i]);
    }
    for (size_t i = 0; i < before.n && epoch == _epoch; ++i) {
        if (now.has(before.names[i])) continue;
        // Looked up afresh because the position in _held may have moved. It is erased before the
        // report, so is_held() is false in the handler.
        if (auto it = std::find(_held.begin(), _held.end(), before.names[i]); it != _held.end())
            _held.erase(it);
        if (on_released) on_released(before.names[i]);
    }
    // Takes over the new order of names. It is skipped after a nested change, because `next` and
    // `before` are out of date by then.
    if (epoch == _epoch) _held.assign(next.begin(), next.end());
}

// On a change of mode and on entering or leaving arrange mode. Fingers that
// stay down are forgotten until they move (touch) or press again (mouse).
void TouchControls::_release_all() {
    NameSet before;
    for (std::string_view n : _held) before.add(n);
    // Makes a _refresh() that is in the middle of its reports stop, since what it still had to say
    // no longer holds.
    ++_epoch;
    _held.clear();
    _touches.clear();
    _stick_id = NONE;
    _stick_vec = {0, 0};
    _hold_id = NONE;
    // The reports come last, when the pointers, the stick and the held names are already cleared,
    // so a handler may change the mode or the hidden names from here.
    for (size_t i = 0; i < before.n; ++i)
        if (on_released) on_released(before.names[i]);
}

uint64_t TouchControls::_now_ms() const {
    static const SystemClock system;
    return (clock ? clock : &system)->ticks_msec();
}

// ---- long press and arrange mode -------------------------------------------

void TouchControls::_start_hold(int id, Vec2 p) {
    // Starts timing a long press in play mode if the pointer landed near the stick's centre. With
    // the arrow style there is no stick to press, which leaves begin_arrange() as the way in. A
    // second finger landing there takes over the timing from the first.
    if (_arrange || _mode != "play") return;
    const TouchLayout& L = buttons();
    const TouchButton* st = find_in(L, STICK);
    if (L.empty() || !st || _hidden_name("up") || _hidden_name(STICK)) return;
    if (glm::length(p - centre_of(st->rect)) >= HOLD_SPOT * st->rect.size.x) return;
    _hold_id = id;
    _hold_pos = p;
    _hold_ms = _now_ms();
}

// Called from process() because a finger that lies still sends no events by which to measure the
// time.
void TouchControls::_check_hold() {
    if (_arrange || _hold_id == NONE) return;
    const Vec2* p = _pointer(_hold_id);
    // The distance is taken from where the finger landed, not from the stick's centre.
    if (!p || glm::length(*p - _hold_pos) > HOLD_WANDER) {
        _hold_id = NONE;
        return;
    }
    if (_now_ms() - _hold_ms >= static_cast<uint64_t>(HOLD_MS)) {
        int id = _hold_id;
        _hold_id = NONE;
        _enter_arrange(id);
    }
}

void TouchControls::begin_arrange() {
    if (!_arrange) _enter_arrange(NONE);
}

void TouchControls::_enter_arrange(int id) {
    const Vec2* q = id == NONE ? nullptr : _pointer(id);
    const bool with_pointer = q != nullptr;
    // The position is copied because _release_all() empties the list that q points into.
    const Vec2 p = q ? *q : Vec2(0, 0);
    _release_all();
    _arrange = true;
    _arr_seen.clear();
    _drag_id = NONE;
    if (with_pointer) {
        // The finger that held the stick drags the cross at once.
        _touches.emplace_back(id, p);
        // Marked as seen so that _arrange_refresh() does not take the finger for a fresh press on
        // done or reset.
        _arr_seen.push_back(id);
        _begin_drag(id, p);
    }
    if (on_arrange_changed) on_arrange_changed(true);
    queue_redraw();
}

void TouchControls::_exit_arrange() {
    _arrange = false;
    _drag_id = NONE;
    _drag_group = {};
    _arr_seen.clear();
    // Forgets the pointers too, so the finger that pressed done does not hold a play button lying
    // under it.
    _release_all();
    if (on_arranged) on_arranged();
    if (on_arrange_changed) on_arrange_changed(false);
    layout(_vp, _inl, _inr);
}

void TouchControls::_begin_drag(int id, Vec2 p) {
    // The first match in layout order wins where grown rectangles overlap. Hidden buttons cannot
    // be picked, but they move along with their group.
    for (const TouchButton& btn : _play) {
        if (_hidden_name(btn.name) || !grow(btn.rect, PICK_GROW).has_point(p)) continue;
        _drag_id = id;
        _drag_group = group_of(btn.name);
        _drag_start = p;
        _drag_off0 = _stored_offset(_drag_group);
        return;
    }
}

// Done and reset act only on a fresh press inside them; one group moves at
// a time; a stored offset always keeps its group inside the safe area.
void TouchControls::_arrange_refresh() {
    for (size_t i = 0; i < _touches.size(); ++i) {
        const auto [id, p] = _touches[i];
        if (std::find(_arr_seen.begin(), _arr_seen.end(), id) == _arr_seen.end()) {
            _arr_seen.push_back(id);
            if (done_rect().has_point(p)) {
                // Leaving arrange mode empties _touches, so the loop must not go on.
                _exit_arrange();
                return;
            }
            if (reset_rect().has_point(p)) {
                settings().offsets.clear();
                if (on_arranged) on_arranged();
                layout(_vp, _inl, _inr);
                // The finger that pressed reset starts no drag, even if a group lies under the
                // button.
                continue;
            }
            if (_drag_id == NONE) _begin_drag(id, p);
        }
        if (id == _drag_id) {
            // Adds the whole way since the start to the starting offset instead of small steps. A
            // finger that runs past the edge and comes back therefore finds the group again at the
            // same spot under it.
            glm::dvec2 off = _clamped_offset(_drag_group, _drag_off0 + glm::dvec2(p - _drag_start));
            if (off != _stored_offset(_drag_group)) {
                settings().offsets[std::string(_drag_group)] = {off.x, off.y};
                layout(_vp, _inl, _inr);
            }
        }
    }
    // Forgets the ids of lifted pointers, so the same finger counts as a fresh press next time.
    // Lifting the dragging one ends the drag, and on_arranged is called once for it, not at each
    // move.
    for (size_t i = _arr_seen.size(); i-- > 0;) {
        int id = _arr_seen[i];
        if (_pointer(id)) continue;
        _arr_seen.erase(_arr_seen.begin() + static_cast<std::ptrdiff_t>(i));
        if (id == _drag_id) {
            _drag_id = NONE;
            _drag_group = {};
            if (on_arranged) on_arranged();
        }
    }
    queue_redraw();
}

// ---- per frame -------------------------------------------------------------

void TouchControls::process(double dt) {
    // Runs down the fade and note timers and polls the long press. A redraw is asked for only
    // while a timer runs, as the last drawing is kept otherwise.
    bool redraw = false;
    for (double& f : _fade)
        if (f > 0) {
            f = std::max(0.0, f - dt);
            redraw = true;  // also the frame it reaches 0, which dims the button
        }
    _check_hold();
    if (_note_t > 0) {
        _note_t = std::max(0.0, _note_t - dt);
        redraw = true;
    }
    if (redraw) queue_redraw();
}

// ---- drawing ---------------------------------------------------------------

float TouchControls::_body_opacity() const {
    // The floor of 40 percent keeps the buttons visible whatever value was saved.
    return std::clamp(settings().opacity_pct, 40, 100) / 100.0f;
}

void TouchControls::draw(Canvas& c) {
    // The dimming goes under the buttons, while the outlines and texts of arrange mode go on top
    // of them.
    if (_arrange) c.draw_rect({{0, 0}, _vp}, SHADOW.with_alpha(0.5f));
    for (const TouchButton& b : buttons())
        if (!_hidden_name(b.name)) _draw_button(c, b);
    _draw_note(c);
    if (_arrange) _draw_arrange(c);
}

void TouchControls::_text(Canvas& c, Vec2 baseline, float box, std::string_view text, float size,
                          float outline, Color color, TextAlign align) {
    // Without a font the texts are left out; the shapes still draw.
    if (!font || text.empty()) return;
    TextStyle st{.size = size,
                 .color = color,
                 .outline_size = outline,
                 .outline_color = TEXT_OUTLINE.with_alpha(TEXT_OUTLINE.a * color.a),
                 .align = align,
                 .box_width = box};
    c.draw_text(*font, baseline, text, st);
}

void TouchControls::_draw_button(Canvas& c, const TouchButton& b) {
    if (b.name == STICK) {
        _draw_stick(c, b.rect);
        return;
    }
    static constexpr std::array<std::string_view, 7> DISCS = {"dig",  "grab", "menu", "gear",
                                                              "jump", "gas",  "brake"};
    const bool down = is_held(b.name);
    const float mult = idle_mult(b.name);
    const Vec2 ctr = centre_of(b.rect);
    const float rad = std::min(b.rect.size.x, b.rect.size.y) * 0.5f - 3;
    const bool disc = is_arrow(b.name) || std::find(DISCS.begin(), DISCS.end(), b.name) != DISCS.end();
    if (disc)
        _disc(c, ctr, rad, down, mult);
    else
        _plaque(c, b.rect, down);
    Color ink = down ? INK_DARK : INK_LIGHT;
    ink.a *= mult;

    if (is_arrow(b.name)) {
        static constexpr float TURN[4] = {0, 180, -90, 90};  // by ARROWS: up, down, left, right
        // is_arrow() has matched the name, so the search finds it and dir is a valid index into
        // TURN.
        size_t dir = static_cast<size_t>(std::find(ARROWS.begin(), ARROWS.end(), b.name) - ARROWS.begin());
        float s = 0.34f * rad;
        Xform2D xf = Xform2D::make(TURN[dir] * DEG, ctr);
        // The three points form a chevron pointing up, and the transform turns it and moves it to
        // the button's centre.
        Vec2 p0 = xf.apply({-s, 0.45f * s}), p1 = xf.apply({0, -0.55f * s}), p2 = xf.apply({s, 0.45f * s});
        round_line(c, p0, p1, ink, 9);
        round_line(c, p1, p2, ink, 9);
        return;
    }
    if (b.name == "menu") {
        for (float k : {-0.3f, 0.0f, 0.3f})
            round_line(c, ctr + Vec2(-0.36f * rad, k * rad), ctr + Vec2(0.36f * rad, k * rad), ink, 5);
        return;
    }
    if (b.name == "gear") {
        _cog(c, ctr, 0.62f * rad, ink, down);
        return;
    }
    const float size = label_size(b.name);
    const float outline = down ? 0 : 7;
    if (b.name == "restart") {
        // A redo arrow: clockwise from -60 degrees to 215, open at the top,
        // with its head at the 215-degree end pointing on clockwise.
        const Vec2 ac = ctr - Vec2(0, 16);
        const float ar = 17;
        c.draw_arc(ac, ar, -60 * DEG, 215 * DEG, 28, ink, 5, true);
        const float a = 215 * DEG;
        const Vec2 n(std::cos(a), std::sin(a)), t(-std::sin(a), std::cos(a));
        const Vec2 e = ac + n * ar;
        const Vec2 head[3] = {e + t * 10.0f, e - t * 3.0f + n * 9.0f, e - t * 3.0f - n * 9.0f};
        c.draw_polygon(head, ink, true);
        _text(c, {b.rect.pos.x, ctr.y + 0.36f * 30 + 18}, b.rect.size.x, label(b.name), size, outline, ink,
              TextAlign::CENTER);
        return;
    }
    // The baseline lies 0.36 of the text size below the centre, 14.4 px for size 40, so that the
    // letters look centred in height.
    _text(c, {b.rect.pos.x, ctr.y + 0.36f * size}, b.rect.size.x, label(b.name), size, outline, ink,
          TextAlign::CENTER);
}

void TouchControls::_disc(Canvas& c, Vec2 ctr, float rad, bool down, float mult) {
    const float o = _body_opacity() * mult;
    if (down) rad *= 0.94f;
    c.draw_circle(ctr + Vec2(0, 5), rad + 1, SHADOW.with_alpha(0.34f * o), true);
    // Full circles drawn from large to small, each covering the inside of the last, which leaves
    // rings of 2.5, 4 and 1.5 px around the face. Changing the order would hide the smaller ones.
    c.draw_circle(ctr, rad, RIM_DARK.with_alpha(o), true);
    c.draw_circle(ctr, rad - 2.5f, RIM.with_alpha(o), true);
    c.draw_circle(ctr, rad - 6.5f, RIM_DARK.with_alpha(o), true);
    c.draw_circle(ctr, rad - 8, down ? LIT.with_alpha(0.92f * o) : WOOD.with_alpha(0.9f * o), true);
    if (!down) c.draw_circle(ctr + Vec2(0, 0.16f * rad), rad - 14, WOOD_SHADE.with_alpha(0.55f * o), true);
    // With y pointing down, 205 to 335 degrees is the upper part of the rim; the arc runs along
    // the middle of the 4 px ring.
    c.draw_arc(ctr, rad - 4.5f, 205 * DEG, 335 * DEG, 24, RIM_LIGHT.with_alpha(o), 2.5f, true);
}

void TouchControls::_plaque(Canvas& c, Rect2 r, bool down) {
    const float o = _body_opacity();
    // A pressed plaque shrinks by 10 px a side instead of 6, which looks like sinking in.
    const Rect2 q = grow(r, down ? -10.0f : -6.0f);
    const float corner = static_cast<float>(static_cast<int>(0.32f * std::min(q.size.x, q.size.y)));
    c.draw_rounded_rect({q.pos + Vec2(0, 5), q.size}, SHADOW.with_alpha(0.34f * o), CornerRadii::all(corner));
    PanelStyle rim{.bg = RIM.with_alpha(o),
                   .border = Sides::all(2),
                   .border_color = RIM_DARK.with_alpha(o),
                   .radius = CornerRadii::all(corner)};
    rim.draw(c, q);
    PanelStyle face{.bg = down ? LIT.with_alpha(o) : WOOD.with_alpha(0.92f * o),
                    .border = Sides::all(2),
                    .border_color = RIM_DARK.with_alpha(o),
                    .radius = CornerRadii::all(std::max(corner - 4, 4.0f))};
    face.draw(c, grow(q, -5));
    // Starts the highlight line past most of the rounded corner, so that it does not stick out of
    // the shape.
    const float inset = 0.9f * corner;
    c.draw_line(q.pos + Vec2(inset, 8), Vec2(q.end().x - inset, q.pos.y + 8), RIM_LIGHT.with_alpha(0.7f * o),
                1.5f, true);
}

void TouchControls::_draw_stick(Canvas& c, Rect2 r) {
    const float o = _body_opacity();
    const Vec2 ctr = centre_of(r);
    const float rad = r.size.x * 0.5f - 6;
    c.draw_circle(ctr + Vec2(0, 6), rad, SHADOW.with_alpha(0.3f * o), true);
    c.draw_circle(ctr, rad, RIM_DARK.with_alpha(o), true);
    c.draw_circle(ctr, rad - 2.5f, RIM.with_alpha(o), true);
    c.draw_circle(ctr, rad - 6.5f, RIM_DARK.with_alpha(o), true);
    c.draw_circle(ctr, rad - 11, WELL.with_alpha(0.78f * o), true);
    c.draw_circle_outline(ctr, rad - 24, 64, RIM.with_alpha(0.3f * o), 2, true);
    const float s = 0.085f * rad;
    static constexpr float OUTWARD[4] = {0, 90, 180, -90};  // top, right, bottom, left
    const Color ink = STICK_INK;
    for (float turn : OUTWARD) {
        // The shift to the top is applied first and the turn about the centre second, so one
        // chevron serves all four sides.
        Xform2D xf = Xform2D::make(turn * DEG, ctr) * Xform2D::translation({0, -0.76f * rad});
        Vec2 p0 = xf.apply({-s, 0.45f * s}), p1 = xf.apply({0, -0.55f * s}), p2 = xf.apply({s, 0.45f * s});
        round_line(c, p0, p1, ink, 9);
        round_line(c, p1, p2, ink, 9);
    }
    const bool moved = _stick_vec != Vec2(0, 0);
    // The push is at most 1, so the knob's centre moves up to 0.5 rad; with its radius of 0.4 rad
    // it reaches 0.9 rad and stays inside the base.
    const Vec2 kc = ctr + _stick_vec * (0.5f * rad);
    const float kr = 0.4f * rad;
    c.draw_circle(kc + Vec2(0, 5), kr, SHADOW.with_alpha(0.4f * o), true);
    c.draw_circle(kc, kr, RIM_DARK.with_alpha(o), true);
    c.draw_circle(kc, kr - 2.5f, RIM.with_alpha(o), true);
    c.draw_circle(kc, kr - 6, moved ? LIT.with_alpha(0.95f * o) : WOOD.with_alpha(0.95f * o), true);
    c.draw_circle(kc + Vec2(-0.22f, -0.26f) * kr, 0.36f * kr, RIM_LIGHT.with_alpha(0.35f * o), true);
}

void TouchControls::_cog(Canvas& c, Vec2 ctr, float rad, Color ink, bool down) {
    std::array<Vec2, 32> pts;
    const float w = 45 * DEG;
    // Eight teeth of four points each: up the flank, along the tip and down again, with the
    // valleys at 0.76 of the radius.
    for (int i = 0; i < 8; ++i) {
        const float a0 = 2 * PI * static_cast<float>(i) / 8;
        const float angle[4] = {a0 - 0.3f * w, a0 - 0.2f * w, a0 + 0.2f * w, a0 + 0.3f * w};
        const float radius[4] = {0.76f, 1, 1, 0.76f};
        for (int k = 0; k < 4; ++k)
            pts[static_cast<size_t>(i * 4 + k)] =
                ctr + Vec2(std::cos(angle[k]), std::sin(angle[k])) * (radius[k] * rad);
    }
    c.draw_polygon(pts, ink, true);
    // The hub is painted over the cog in the face's colour, not cut out, and the gear number goes
    // on top of it.
    c.draw_circle(ctr, 0.56f * rad, down ? LIT : WOOD, true);
    const float size = static_cast<float>(static_cast<int>(0.95f * rad));
    _text(c, {ctr.x - rad, ctr.y + 0.36f * size}, 2 * rad, std::to_string(settings().gear_no), size, 0, ink,
          TextAlign::CENTER);
}

void TouchControls::_draw_note(Canvas& c) {
    if (_note_t <= 0 || !font) return;
    // The note hangs to the left of the gear button. In a layout without one nothing is drawn,
    // though its time still runs out.
    const TouchButton* gear = find_in(buttons(), "gear");
    if (!gear) return;
    // Full strength until the last half second, then fading: 0.25 s left gives 0.5.
    const float a = static_cast<float>(std::clamp(_note_t / NOTE_FADE_S, 0.0, 1.0));
    _text(c, {gear->rect.pos.x - 460, centre_of(gear->rect).y + 10}, 440, _note, 30, 8,
          INK_LIGHT.with_alpha(a), TextAlign::RIGHT);
}

void TouchControls::_draw_arrange(Canvas& c) {
    if (!font) return;
    const PanelStyle edge{
        .border = Sides::all(4), .border_color = ARRANGE_EDGE, .radius = CornerRadii::all(40)};
    for (std::string_view g : _groups) {
        // Takes the moved places and the shown buttons only, so the outline fits what is seen and
        // a wholly hidden group gets none.
        Rect2 u = _union(g, _play, true);
        if (u.size.x > 0 && u.size.y > 0) edge.draw(c, grow(u, 6));
    }
    _text(c, {0, _vp.y / 2 - 90}, _vp.x, ARRANGE_TITLE, 44, 9, ARRANGE_TITLE_INK, TextAlign::CENTER);
    _text(c, {0, _vp.y / 2 - 40}, _vp.x, ARRANGE_LINE, 28, 7, INK_LIGHT, TextAlign::CENTER);
    for (auto [r, text] : {std::pair{done_rect(), DONE_TEXT}, std::pair{reset_rect(), RESET_TEXT}}) {
        _plaque(c, r, false);
        _text(c, {r.pos.x, centre_of(r).y + 11}, r.size.x, text, 32, 7, INK_LIGHT, TextAlign::CENTER);
    }
}

}  // namespace zumro
