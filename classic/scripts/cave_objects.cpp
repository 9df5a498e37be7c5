/*
 * Draws the object of one cell, choosing by its type: the skin's picture where there is one, plain
 * shapes otherwise, with tubes and enemies handed to their own helpers. Nothing is stored between
 * frames; movement is worked out from look.anim and the cell's coordinates, so the same inputs
 * give the same picture. The simulator is only read, for tube masks, alerts, directions, the magic
 * wall's state and the hero's place. The index i and the pair x, y must name the same cell, while
 * pos may lie between cells.
 */
#include "classic/scripts/cave_objects.h"

#include <bit>
#include <cmath>
#include <numbers>

#include "classic/scripts/cave_hash.h"
#include "engine/font.h"

namespace zumro::cave {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Swings between -1 and 1 about every 1.26 seconds (2 pi / 5). The x and y terms shift the phase,
// so neighbouring cells do not pulse together.
float wobble(double anim, int x, int y) {
    return static_cast<float>(std::sin(5 * anim + 1.7 * x + y));
}

bool has(const ObjectLook& look, SkinImage i) {
    return look.skin && look.skin->has(i);
}

// Dereferences look.skin without a test, so call it only after has() has said yes for the same
// picture.
void sprite(Canvas& c, const ObjectLook& look, SkinImage i, Vec2 pos) {
    CaveSkins::draw_sprite_cell(c, (*look.skin)[i], pos);
}

}  // namespace

// With m = 4 (side 2) and r = 1 the result is 2 (side 1). Side 0 turned once gives -1, and since %
// keeps the sign in C++, the added 4 brings it round to side 3.
int CaveObjects::rot_mask(int m, int r) {
    int out = 0;
    for (int d = 0; d < 4; ++d)
        if (m & (1 << d)) out |= 1 << (((d - r) % 4 + 4) % 4);
    return out;
}

int CaveObjects::tube_base(TubeKind k) {
    switch (k) {
        case TubeKind::cap:
            return TUBE_CAP;
        case TubeKind::straight:
            return TUBE_STRAIGHT;
        case TubeKind::corner:
            return TUBE_CORNER;
        case TubeKind::tee:
            return TUBE_TEE;
        case TubeKind::cross:
            return TUBE_CROSS;
        case TubeKind::none:
            break;
    }
    return 0;
}

TubePick CaveObjects::tube_pick(int mask) {
    // Only the four side bits count; higher bits would upset the count of open sides below.
    mask &= 15;
    TubeKind k = TubeKind::none;
    switch (std::popcount(static_cast<unsigned>(mask))) {
        case 1:
            k = TubeKind::cap;
            break;
        case 2:
            // Two open sides are opposite only as 0 and 2 (mask 5) or 1 and 3 (mask 10); the other
            // pairs are neighbours and make a corner.
            k = mask == 5 || mask == 10 ? TubeKind::straight : TubeKind::corner;
            break;
        case 3:
            k = TubeKind::tee;
            break;
        case 4:
            k = TubeKind::cross;
            break;
        default:
            return {};
    }
    // Tries the turns in order and keeps the first match. Mask 3 is a corner with base 12: one
    // turn gives 6, two give 3, so the pick is {corner, 2}. A cross matches at once with r = 0.
    for (int r = 0; r < 4; ++r)
        if (rot_mask(tube_base(k), r) == mask) return {k, r};
    return {k, 0};
}

EnemyAnim CaveObjects::enemy_anim(const Sim& sim, int t, int i, int x, double anim) {
    // The column shifts the phase, so enemies of one kind standing side by side move out of step.
    const double ph = anim + 1.3 * x;
    const size_t at = static_cast<size_t>(i);
    const auto f = [](double v) { return static_cast<float>(v); };
    switch (t) {
        case PROTOZOA:
            // Width and height change in opposite directions: at the peak the picture is 1.05 wide
            // and 0.95 high.
            return {f(1 + 0.05 * std::sin(6 * ph)), f(1 - 0.05 * std::sin(6 * ph)), 0, 0};
        case CAVEGULL:
            // The width runs from 0.78 to 1. Taking the absolute value of a sine at twice the
            // sway's rate gives four squeezes to each full sway.
            return {f(0.78 + 0.22 * std::fabs(std::sin(13 * ph))), 1, f(0.05 * std::sin(6.5 * ph)),
                    f(2.5 * std::sin(6.5 * ph))};
        case CILLA:
            // Moves only while it has a direction; -1 stands for none. The size test comes first,
            // so an index beyond the list leaves it still.
            if (at < sim.dirv.size() && sim.dirv[at] != -1)
                return {f(1 + 0.04 * std::sin(14 * ph)), f(1 - 0.04 * std::sin(14 * ph)),
                        f(0.14 * std::sin(9 * ph)), 0};
            break;
        case EATER:
            return {f(1 - 0.03 * std::sin(8 * ph)), f(1 + 0.06 * std::sin(8 * ph)), 0, 0};
        case AGGRESSOR:
            // Leans by 0.13 radians and hops only while alert. The lift is never positive, so the
            // hop goes up from the floor and not below it.
            if (at < sim.alert.size() && sim.alert[at] == 1)
                return {1, f(1 - 0.04 * std::fabs(std::sin(12 * ph))), 0.13f,
                        f(-2.5 * std::fabs(std::sin(12 * ph)))};
            break;
        default:
            break;
    }
    return {};
}

bool CaveObjects::enemy_flipped(const Sim& sim, int t, int i, int x, const std::vector<uint8_t>* face) {
    if (t == AGGRESSOR) {
        // A negative x means there is no hero to face, and the remembered direction is used
        // instead. A hero in the same column leaves the picture unmirrored.
        const CellXY hero = sim.player_xy();
        if (hero.x >= 0) return hero.x < x;
    }
    const size_t at = static_cast<size_t>(i);
    // Only the value 2 (left) mirrors; a null or too short list counts as facing right.
    return face && at < face->size() && (*face)[at] == 2;
}

void CaveObjects::draw_alert_mark(Canvas& c, Vec2 p) {
    // The white disc goes first and is 2 px larger in radius, which leaves a white rim around the
    // red one.
    c.draw_circle(p, 12, Color(1, 1, 1, 0.9f));
    c.draw_circle(p, 10, Color(0.88f, 0.1f, 0.08f, 0.96f));
    c.draw_line(p + Vec2(0, -6), p + Vec2(0, 2), Color(1, 1, 1), 3);
    c.draw_circle(p + Vec2(0, 6), 1.8f, Color(1, 1, 1));
}

void CaveObjects::draw(Canvas& c, const Sim& sim, Vec2 pos, int x, int y, int t, int i,
                       const ObjectLook& look) {
    const Vec2 ctr = pos + Vec2(32, 32);
    const float wob = wobble(look.anim, x, y);
    switch (t) {
        case FRAGILE:
            if (has(look, SkinImage::fragile)) return sprite(c, look, SkinImage::fragile, pos);
            c.draw_rect({pos + Vec2(4, 4), {56, 56}}, Color(0.62f, 0.5f, 0.36f));
            // The tops are 12 px apart and the bottoms 8, so the cracks differ in slant: the first
            // runs from x 8 to 20, the last straight down at 44.
            for (int k = 0; k < 4; ++k)
                c.draw_line(pos + Vec2(8.0f + 12 * k, 6), pos + Vec2(20.0f + 8 * k, 58),
                            Color(0.25f, 0.18f, 0.1f, 0.7f), 2);
            return;
        case ORE:
            if (has(look, SkinImage::ore)) return sprite(c, look, SkinImage::ore, pos);
            c.draw_circle(ctr + Vec2(0, 3), 27, Color(0.3f, 0.28f, 0.25f));
            for (int k = 0; k < 6; ++k) {
                // The specks depend on the cell and k and not on time, so they do not flicker.
                // Adding 9 takes the second coordinate from indices 9 to 14, apart from the first
                // one's 0 to 5.
                const Vec2 at(static_cast<float>(-14 + 28 * CaveHash::hash(x, y, k)),
                              static_cast<float>(-14 + 28 * CaveHash::hash(x, y, k + 9)));
                c.draw_circle(ctr + at, 4.5f, Color(1.0f, 0.85f, 0.2f));
            }
            return;
        case BOMB: {
            if (has(look, SkinImage::bomb)) return sprite(c, look, SkinImage::bomb, pos);
            c.draw_circle(ctr + Vec2(0, 5), 25, Color(0.08f, 0.08f, 0.1f));
            c.draw_circle(ctr + Vec2(-8, -3), 7, Color(0.4f, 0.4f, 0.45f, 0.6f));
            const Vec2 end = ctr + Vec2(14, -28 + wob);
            c.draw_line(ctr + Vec2(6, -18), end, Color(0.8f, 0.7f, 0.4f), 3);
            c.draw_circle(end, 3.5f, Color(1, 0.7f, 0.2f));
            return;
        }
        case TNT:
            if (has(look, SkinImage::tnt)) return sprite(c, look, SkinImage::tnt, pos);
            c.draw_rect({pos + Vec2(8, 14), {48, 40}}, Color(0.75f, 0.14f, 0.12f));
            c.draw_rect({pos + Vec2(8, 14), {48, 8}}, Color(1, 1, 1, 0.2f));
            if (look.font) {
                TextStyle st;
                st.size = 20;
                st.color = Color(1, 1, 1);
                st.direction = TextDirection::LTR;
                st.align = TextAlign::LEFT;
                c.draw_text(*look.font, pos + Vec2(14, 44), "TNT", st);
            }
            return;
        case DETONATOR:
            if (has(look, SkinImage::detonator)) return sprite(c, look, SkinImage::detonator, pos);
            c.draw_rect({pos + Vec2(10, 24), {44, 36}}, Color(0.3f, 0.2f, 0.12f));
            c.draw_rect({pos + Vec2(28, 8), {8, 18}}, Color(0.7f, 0.7f, 0.72f));
            c.draw_rect({pos + Vec2(16, 4), {32, 8}}, Color(0.55f, 0.38f, 0.2f));
            return;
        case MAGIC:
            // No early return here, unlike the other pictures: the glow of an active wall goes
            // over both the picture and the plain rectangle.
            if (has(look, SkinImage::magic))
                sprite(c, look, SkinImage::magic, pos);
            else
                c.draw_rect({pos, {64, 64}}, Color(0.35f, 0.15f, 0.6f));
            if (sim.magic_state == MagicState::active) {
                c.draw_rect({pos, {64, 64}}, Color(0.8f, 0.4f, 1.0f, 0.22f + 0.14f * wob));
                c.draw_circle_outline(ctr, 16 + 4 * wob, 20, Color(1, 0.8f, 1, 0.6f), 2);
            }
            return;
        case AMOEBA:
            if (has(look, SkinImage::amoeba)) {
                // The offset undoes half of each size change, so the centre stays at 32, 32. With
                // wob = 1 the picture is 72 by 68 and starts at -4, -2.
                c.draw_texture_rect((*look.skin)[SkinImage::amoeba],
                                    {pos + Vec2(-3 - wob, -3 + wob), {70 + 2 * wob, 70 - 2 * wob}});
                return;
            }
            c.draw_circle(ctr, 26 + 2 * wob, Color(0.3f, 0.75f, 0.25f, 0.9f));
            c.draw_circle(ctr + Vec2(-8, -6), 6, Color(1, 1, 1));
            c.draw_circle(ctr + Vec2(8, 4), 5, Color(1, 1, 1));
            c.draw_circle(ctr + Vec2(-8, -5), 2.5f, Color(0.1f, 0.1f, 0.1f));
            c.draw_circle(ctr + Vec2(8, 5), 2.2f, Color(0.1f, 0.1f, 0.1f));
            return;
        case PLASMA:
            if (has(look, SkinImage::plasma)) return sprite(c, look, SkinImage::plasma, pos);
            c.draw_circle(ctr, 28, Color(1.0f, 0.9f, 0.5f, 0.35f));
            c.draw_circle(ctr, 17 + 3 * wob, Color(1.0f, 0.95f, 0.75f, 0.9f));
            return;
        case WALL_H:
        case WALL_V:
            if (has(look, SkinImage::wall)) {
                CaveSkins::draw_tex_cell(c, (*look.skin)[SkinImage::wall], x, y);
                c.draw_rect({pos, {64, 64}}, Color(1.0f, 0.8f, 0.5f, 0.18f));
                return;
            }
            c.draw_rect({pos, {64, 64}}, Color(0.5f, 0.3f, 0.22f));
            // Rows start at 2, 23 and 44 and are 18 high, which leaves 3 px of the darker ground
            // between them.
            for (int k = 0; k < 3; ++k)
                c.draw_rect({pos + Vec2(2, 2.0f + 21 * k), {60, 18}}, Color(0.62f, 0.38f, 0.28f));
            return;
        case TUBE:
            return _tube(c, sim, pos, i, look);
        default:
            if (Sim::is_enemy(t)) _enemy(c, sim, pos, x, t, i, look);
            return;
    }
}

void CaveObjects::_tube(Canvas& c, const Sim& sim, Vec2 pos, int i, const ObjectLook& look) {
    const size_t at = static_cast<size_t>(i);
    // An index beyond the list gives mask 0, which is drawn as a closed body without openings.
    const int mask = at < sim.tube_mask.size() ? sim.tube_mask[at] & 15 : 0;
    const TubePick pick = tube_pick(mask);
    const Vec2 ctr = pos + Vec2(32, 32);
    // Indexed by TubeKind, so the order must follow the enum. The first entry only fills the place
    // of none, which is ruled out before the lookup.
    constexpr SkinImage BY_KIND[] = {SkinImage::tube_cross,  SkinImage::tube_cap, SkinImage::tube_straight,
                                     SkinImage::tube_corner, SkinImage::tube_tee, SkinImage::tube_cross};
    if (pick.kind != TubeKind::none && has(look, BY_KIND[static_cast<size_t>(pick.kind)])) {
        TextureDraw opt;
        opt.rotation = static_cast<float>(pick.r) * PI / 2;
        c.draw_texture_rect((*look.skin)[BY_KIND[static_cast<size_t>(pick.kind)]],
                            {ctr - Vec2(34, 34), {68, 68}}, Color(), opt);
        return;
    }
    c.draw_rect({pos + Vec2(6, 6), {52, 52}}, TUBE_BODY);
    // Each open side gets an 18 px square set 22 px from the centre. It spans 13 to 31 px outward
    // and so sticks out 5 px past the body.
    for (int d = 0; d < 4; ++d)
        if (mask & (1 << d))
            c.draw_rect({{ctr.x - 9 + 22.0f * DX[static_cast<size_t>(d)],
                          ctr.y - 9 + 22.0f * DY[static_cast<size_t>(d)]},
                         {18, 18}},
                        TUBE_OPEN);
}

void CaveObjects::_enemy(Canvas& c, const Sim& sim, Vec2 pos, int x, int t, int i, const ObjectLook& look) {
    // Serves as an index into the pictures and the five colours, so the enemy types must be
    // numbered in a row starting with PROTOZOA.
    const size_t kind = static_cast<size_t>(t - PROTOZOA);
    const Vec2 ctr = pos + Vec2(32, 32);
    // Drawn first to lie under the enemy, and without the bob, so it stays on the floor while the
    // body moves.
    c.draw_circle(pos + Vec2(36, 58), 18, Color(0, 0, 0, 0.3f));
    const float bob = static_cast<float>(1.5 * std::sin(7 * look.anim + x));
    const size_t at = static_cast<size_t>(i);
    if (at < sim.alert.size() && sim.alert[at] == 1)
        draw_alert_mark(c, ctr + Vec2(0, static_cast<float>(-42 + 2 * std::sin(11 * look.anim + x))));
    if (look.enemies && look.enemies->of(kind)) {
        const EnemyAnim a = enemy_anim(sim, t, i, x, look.anim);
        const float sigma = enemy_flipped(sim, t, i, x, look.enemy_face) ? -1.0f : 1.0f;
        const bool floats = t == PROTOZOA || t == CAVEGULL;
        // The two floating kinds squash and turn about the cell's centre, the others about a point
        // near the floor, so their feet stay put.
        const Vec2 pivot(pos.x + 32, pos.y + (floats ? 32 : 58));
        // Relative to the pivot, which becomes the origin under the transform. With no bob or lift
        // it is -38 for a floating enemy and -64 for a walking one.
        const float top = pos.y - 6 + bob + a.dy - pivot.y;
        // Scaling applies first, then the turn and the move to the pivot. A negative sigma mirrors
        // the picture, and the angle takes the same sign so that the lean is mirrored with it.
        c.set_transform(Xform2D::make(a.rot * sigma, pivot) * Xform2D::scaling({sigma * a.sx, a.sy}));
        c.draw_texture_rect(look.enemies->of(kind), {{-ENEMY_SIZE / 2, top}, {ENEMY_SIZE, ENEMY_SIZE}});
        c.reset_transform();
        return;
    }
    c.draw_circle_outline(ctr + Vec2(0, 14), 30, 28, Color(1.0f, 0.3f, 0.25f, 0.55f), 2);
    c.draw_circle(ctr + Vec2(0, bob), 24, ENEMY_COLORS[kind]);
    for (float side : {-1.0f, 1.0f}) c.draw_circle(ctr + Vec2(8 * side, -5 + bob), 7, Color(1, 1, 1));
    c.draw_circle(ctr + Vec2(-7, -4 + bob), 3, Color(0.1f, 0.1f, 0.1f));
    c.draw_circle(ctr + Vec2(9, -4 + bob), 3, Color(0.1f, 0.1f, 0.1f));
    if (t == EATER) c.draw_rect({{ctr.x - 14, ctr.y + 6 + bob}, {28, 9}}, Color(0.1f, 0.05f, 0.05f));
}

}  // namespace zumro::cave
