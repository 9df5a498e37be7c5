/*
 * Finds, loads and caches cave pictures, and draws them into 64 px cells. skin() and enemies()
 * fill a whole set on first request through _load(), then answer from their maps. Failed loads are
 * cached too, so a file that appears later is not picked up by the same object.
 */
#include "classic/scripts/cave_skin.h"

#include "engine/texture.h"
#include "scripts/assets.h"

namespace zumro::cave {

std::string_view CaveSkins::base_of(std::string_view skin) {
    return skin == "ice" || skin == "volcano" ? "crystal" : "";
}

std::string CaveSkins::path_of(std::string_view skin, std::string_view name) {
    std::string s(skin);
    return std::string(ART) + "/" + s + "/" + s + "_" + std::string(name) + ".png";
}

SkinPicture CaveSkins::_load(const std::string& path) const {
    if (load_picture) return load_picture(path);
    auto tex = std::make_shared<Texture>(Assets::load_texture(path));
    if (!tex->ok()) return {};
    // The shared pointer travels with the ref, so the texture lives as long as any copy of the
    // picture.
    return {tex->ref(), tex};
}

const SkinSet& CaveSkins::skin(std::string_view name) {
    if (auto it = _skins.find(name); it != _skins.end()) return it->second;
    SkinSet set;
    if (!name.empty()) {
        const std::string_view base = base_of(name);
        for (size_t i = 0; i < SKIN_IMAGES; ++i) {
            SkinPicture p = _load(path_of(name, NAMES[i]));
            if (!p.ref && !base.empty()) p = _load(path_of(base, NAMES[i]));
            if (p.ref) set.pictures[i] = std::move(p);
        }
    }
    // Map nodes do not move, so references handed out earlier stay valid when further skins are
    // added.
    return _skins.emplace(std::string(name), std::move(set)).first->second;
}

const EnemySet& CaveSkins::enemies(std::string_view skin) {
    // The cache key is the set, not the skin, so all skins of one set share a single load.
    const char letter = skin == "crystal" || skin == "ice" ? 'C' : 'B';
    if (auto it = _enemies.find(letter); it != _enemies.end()) return it->second;
    EnemySet set;
    for (size_t k = 0; k < ENEMY_KINDS; ++k) {
        const std::string name(ENEMY_NAMES[k]);
        SkinPicture p;
        if (letter == 'B') p = _load(std::string(ART) + "/enemies/enemy_B_" + name + ".png");
        if (!p.ref) p = _load(std::string(ART) + "/crystal/enemy_C_" + name + ".png");
        if (p.ref) set.pictures[k] = std::move(p);
    }
    return _enemies.emplace(letter, std::move(set)).first->second;
}

void CaveSkins::draw_tex_cell(Canvas& c, const TextureRef& image, int x, int y) {
    const int w = image.width;
    if (w <= 0) return;
    const int step = w / 8;
    // The second modulo keeps negative cells in range: with a 512 px picture the step is 64, so x
    // = 9 gives 576 and wraps to 64, while x = -1 gives -64 and wraps to 448.
    const auto wrap = [w](int64_t v) { return static_cast<float>(((v % w) + w) % w); };
    TextureDraw opt;
    opt.src = {{wrap(static_cast<int64_t>(x) * step), wrap(static_cast<int64_t>(y) * step)},
               {static_cast<float>(step), static_cast<float>(step)}};
    c.draw_texture_rect(image, {{x * 64.0f, y * 64.0f}, {64, 64}}, Color(), opt);
}

void CaveSkins::draw_sprite_cell(Canvas& c, const TextureRef& image, Vec2 pos, float margin) {
    c.draw_texture_rect(image, {pos - Vec2(margin, margin), {64 + 2 * margin, 64 + 2 * margin}});
}

}  // namespace zumro::cave
