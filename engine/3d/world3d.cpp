/*
 * Turns the node tree into a culled, sorted draw list and hands it to the renderer. build() walks
 * the tree into _g, then brings particles and merged still meshes into the same item form as the
 * moving meshes. Order matters there: the camera axes must be known before particles are built,
 * and the lights must be listed before items pick theirs. _g and _list are refilled on each build,
 * while _batches stay until the signature of the still meshes changes. draw_under_canvas() runs
 * build() and the renderer, and reports whether a picture was drawn.
 */
#include "engine/3d/world3d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/3d/model_instance3d.h"
#include "engine/3d/particles3d.h"
#include "engine/3d/shader3d.h"
#include "engine/window.h"

namespace zumro {

namespace {

// Decodes an sRGB value to linear light: 0.5 gives about 0.214. Negative input becomes 0, and
// input above 1 is not capped, so it grows along the same curve.
float linear(float x) {
    x = std::max(x, 0.0f);
    return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f);
}
glm::vec3 linear(glm::vec3 c) {
    return {linear(c.r), linear(c.g), linear(c.b)};
}

struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm stores columns, so after the transpose t[i] is row i of m. Each plane is row 3 plus
        // or minus another row, which states -w <= x <= w and its like for y and z. The planes are
        // not normalised; sees() needs just the sign of the distance.
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    bool sees(const Aabb& b) const {
        if (b.empty()) return false;
        for (const glm::vec4& p : planes) {
            const glm::vec3 n(p);
            // The corner farthest along the plane's normal. If even that one lies behind the
            // plane, the whole box does. A box outside near an edge of the view may still pass,
            // which costs a draw but loses nothing visible.
            const glm::vec3 far(n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y,
                                n.z >= 0 ? b.max.z : b.min.z);
            if (glm::dot(n, far) + p.w < 0) return false;
        }
        return true;
    }
};

// FNV-1a: h carries over from call to call, so the result depends on the order of the bytes as
// well as their values.
void hash_bytes(uint64_t& h, const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
}

}  // namespace

// Scratch space for one build. It holds plain pointers into the tree, so its contents must not be
// used after nodes are removed; clear() empties the lists before the next walk.
struct World3D::Gathered {
    struct Still {
        MeshInstance3D* node;
        glm::mat4 global;
    };
    std::vector<DrawItem3D> items;
    std::vector<Still> statics;
    std::vector<std::pair<Particles3D*, glm::mat4>> particles;
    std::vector<std::pair<OmniLight3D*, glm::mat4>> omni;
    std::vector<std::pair<DirectionalLight3D*, glm::mat4>> directional;
    Camera3D* first_camera = nullptr;

    void clear() {
        items.clear();
        statics.clear();
        particles.clear();
        omni.clear();
        directional.clear();
        first_camera = nullptr;
    }
};

World3D::World3D() : gles(Window::is_mobile_build()), _g(std::make_unique<Gathered>()) {}

World3D::~World3D() = default;

void World3D::ready() {
    get_tree()->under_canvas = this;
}

void World3D::exit_tree() {
    // Another world may have taken the place since ready(), and its registration must survive this
    // one leaving.
    if (get_tree() && get_tree()->under_canvas == this) get_tree()->under_canvas = nullptr;
}

// Walks depth first, multiplying placements on the way down. A hidden node is skipped together
// with everything below it. The starting node itself is not examined, so its placement must come
// in through parent.
void World3D::_gather(Node* n, const glm::mat4& parent, Gathered& g) {
    for (const auto& child : n->children()) {
        Node* c = child.get();
        if (!c->visible) continue;
        auto* c3 = dynamic_cast<Node3D*>(c);
        if (!c3) {
            // A node without a 3D placement breaks the chain: 3D nodes below it start again from
            // the identity, not from the placement above.
            _gather(c, glm::mat4(1.0f), g);
            continue;
        }
        const glm::mat4 global = c3->top_level ? c3->local_matrix() : parent * c3->local_matrix();
        if (auto* mi = dynamic_cast<MeshInstance3D*>(c3)) {
            if (mi->mesh && mi->material) {
                if (mi->is_static) {
                    g.statics.push_back({mi, global});
                } else {
                    DrawItem3D it;
                    it.mesh = mi->mesh.get();
                    it.material = mi->material.get();
                    it.model = global;
                    it.layers = mi->layers;
                    it.cast_shadow = mi->cast_shadow;
                    it.bounds =
                        (mi->custom_bounds ? *mi->custom_bounds : mi->mesh->bounds()).transformed(global);
                    it.variant = Shader3D::variant_of(*it.material, false);
                    g.items.push_back(it);
                }
            }
        } else if (auto* inst = dynamic_cast<ModelInstance3D*>(c3)) {
            const Model3D& model = inst->model();
            // One box serves all meshes of the instance, so they pass or fail the view test
            // together.
            const Aabb b = (inst->custom_bounds ? *inst->custom_bounds : inst->bounds()).transformed(global);
            for (size_t i = 0; i < model.meshes.size(); ++i) {
                const ModelMesh& mm = model.data->meshes[i];
                const bool skinned = mm.skin >= 0 && mm.data.skinned();
                DrawItem3D it;
                it.mesh = model.meshes[i].get();
                it.material =
                    inst->material_override ? inst->material_override.get() : model.materials[i].get();
                const bool placed =
                    mm.node >= 0 && static_cast<size_t>(mm.node) < inst->node_globals().size();
                // A skinned mesh gets the instance's placement alone, with its pose supplied
                // through joints. A rigid one also takes its model node's matrix, or falls back to
                // the instance's placement if the node index is out of range.
                it.model =
                    skinned || !placed ? global : global * inst->node_globals()[static_cast<size_t>(mm.node)];
                it.joints = skinned ? &inst->skin(mm.skin) : nullptr;
                it.layers = inst->layers;
                it.cast_shadow = inst->cast_shadow;
                it.bounds = b;
                it.variant = Shader3D::variant_of(*it.material, skinned);
                g.items.push_back(it);
            }
        } else if (auto* p = dynamic_cast<Particles3D*>(c3)) {
            if (p->material) g.particles.emplace_back(p, global);
        } else if (auto* o = dynamic_cast<OmniLight3D*>(c3)) {
            g.omni.emplace_back(o, global);
        } else if (auto* d = dynamic_cast<DirectionalLight3D*>(c3)) {
            g.directional.emplace_back(d, global);
        } else if (auto* cam = dynamic_cast<Camera3D*>(c3)) {
            if (!g.first_camera) g.first_camera = cam;
        }
        _gather(c3, global, g);
    }
}

// Merges still meshes into one batch per material, layer set and shadow flag. The signature covers
// the list as a whole, so moving a single node remakes all batches, and an unchanged scene costs
// just the hashing.
void World3D::_rebuild_static(Gathered& g) {
    uint64_t h = 1469598103934665603ull;
    for (const Gathered::Still& s : g.statics) {
        const void* ptrs[3] = {s.node, s.node->mesh.get(), s.node->material.get()};
        hash_bytes(h, ptrs, sizeof ptrs);
        hash_bytes(h, &s.node->layers, sizeof s.node->layers);
        hash_bytes(h, &s.node->cast_shadow, sizeof s.node->cast_shadow);
        hash_bytes(h, &s.global, sizeof s.global);
    }
    if (h == _static_signature && !_batches.empty() == !g.statics.empty()) return;
    _static_signature = h;
    _batches.clear();
    std::vector<MeshData> merged;
    for (const Gathered::Still& s : g.statics) {
        // merged[k] runs parallel to _batches[k]. Meshes with materials A, B, A and equal flags
        // give two batches, the third mesh being appended to merged[0].
        size_t k = 0;
        while (k < _batches.size() &&
               !(_batches[k].material == s.node->material && _batches[k].layers == s.node->layers &&
                 _batches[k].cast_shadow == s.node->cast_shadow))
            ++k;
        if (k == _batches.size()) {
            _batches.push_back({nullptr, s.node->material, s.node->layers, s.node->cast_shadow});
            merged.emplace_back();
        }
        merged[k].append(s.node->mesh->data(), s.global);
    }
    for (size_t k = 0; k < _batches.size(); ++k) {
        merged[k].joints.clear();
        merged[k].weights.clear();
        _batches[k].mesh = std::make_shared<Mesh3D>(std::move(merged[k]));
    }
}

// The result refers to _list and is overwritten by the next call. With no camera it returns early,
// carrying just the environment.
const DrawList3D& World3D::build(float aspect) {
    DrawList3D& L = _list;
    L.clear();
    Gathered& g = *_g;
    g.clear();
    _gather(this, local_matrix(), g);
    Camera3D* cam = camera ? camera : g.first_camera;
    L.env = env;
    L.env.background = linear(env.background);
    L.env.ambient = linear(env.ambient);
    L.env.fog_color = linear(env.fog_color);
    if (!cam) return L;
    L.has_camera = true;
    const glm::mat4 cg = cam->global_matrix();
    L.view = glm::inverse(cg);
    L.projection = cam->projection(aspect);
    L.camera_position = glm::vec3(cg[3]);
    // Normalising removes any scale the camera inherits from its parents.
    L.camera_right = glm::normalize(glm::vec3(cg[0]));
    L.camera_up = glm::normalize(glm::vec3(cg[1]));
    L.camera_far = cam->far;

    for (const auto& [o, m] : g.omni) {
        if (L.omni.size() >= static_cast<size_t>(DrawList3D::MAX_OMNI)) break;
        DrawOmni d;
        d.position = glm::vec3(m[3]);
        d.range = std::max(o->range, 0.001f);
        d.color = linear(o->color) * o->energy;
        d.mask = o->mask;
        d.shadow = o->shadow;
        // The first shadowing light in tree order wins. Its index is the list's size before the
        // push, so this must come ahead of push_back().
        if (o->shadow && L.shadow_light < 0) L.shadow_light = static_cast<int>(L.omni.size());
        L.omni.push_back(d);
    }
    for (const auto& [d, m] : g.directional) {
        if (L.directional.size() >= static_cast<size_t>(DrawList3D::MAX_DIRECTIONAL)) break;
        // The w of 0 keeps the light's position out of its direction.
        L.directional.push_back(
            {glm::normalize(glm::vec3(m * glm::vec4(0, 0, -1, 0))), linear(d->color) * d->energy, d->mask});
    }

    for (const auto& [p, m] : g.particles) {
        p->build(L.camera_right, L.camera_up);
        DrawItem3D it;
        it.mesh = p->batch().get();
        it.material = p->material.get();
        it.layers = p->layers;
        it.cast_shadow = false;
        it.bounds = p->visibility ? *p->visibility : p->batch()->bounds();
        it.variant = Shader3D::variant_of(*it.material, false);
        g.items.push_back(it);
    }
    _rebuild_static(g);
    for (const Batch& b : _batches) {
        DrawItem3D it;
        it.mesh = b.mesh.get();
        it.material = b.material.get();
        it.layers = b.layers;
        it.cast_shadow = b.cast_shadow;
        it.bounds = b.mesh->bounds();
        it.variant = Shader3D::variant_of(*it.material, false);
        g.items.push_back(it);
    }

    const Frustum view(L.projection * L.view);
    const DrawOmni* shadow = L.shadow_light >= 0 ? &L.omni[static_cast<size_t>(L.shadow_light)] : nullptr;
    for (DrawItem3D& it : g.items) {
        const bool opaque = it.material->blend == Blend::OPAQUE;
        // Tested before the view cull, because an object off screen can still throw its shadow
        // into the picture. What counts here is reach of the shadow light.
        if (shadow && it.cast_shadow && opaque && !it.material->billboard &&
            it.bounds.intersects_sphere(shadow->position, shadow->range))
            L.shadow_casters.push_back(it);
        if (!view.sees(it.bounds)) continue;
        it.depth = glm::length(it.bounds.center() - L.camera_position);
        // Items share one flat list of light indices: omni first, then directional. If it already
        // holds 5 entries and an item is reached by omni 0 and 2 and directional 0, then
        // first_light is 5, the entries added are 0, 2, 0, and the counts are 2 and 1.
        it.first_light = static_cast<uint32_t>(L.light_refs.size());
        if (!it.material->unshaded) {
            for (size_t j = 0; j < L.omni.size(); ++j) {
                const DrawOmni& o = L.omni[j];
                if ((o.mask & it.layers) && it.bounds.intersects_sphere(o.position, o.range)) {
                    L.light_refs.push_back(static_cast<uint16_t>(j));
                    ++it.omni_count;
                }
            }
            for (size_t j = 0; j < L.directional.size(); ++j)
                if (L.directional[j].mask & it.layers) {
                    L.light_refs.push_back(static_cast<uint16_t>(j));
                    ++it.dir_count;
                }
        }
        (opaque ? L.opaque : L.transparent).push_back(it);
    }
    // Grouping by variant and material saves state changes; near before far lets the depth test
    // reject hidden pixels. std::less gives unrelated pointers a defined order, which plain < does
    // not.
    std::sort(L.opaque.begin(), L.opaque.end(), [](const DrawItem3D& a, const DrawItem3D& b) {
        if (a.variant != b.variant) return a.variant < b.variant;
        if (a.material != b.material) return std::less<const Material3D*>()(a.material, b.material);
        return a.depth < b.depth;
    });
    // Blending needs far before near. The stable sort keeps items of equal depth in gathering
    // order, so they don't swap from frame to frame.
    std::stable_sort(L.transparent.begin(), L.transparent.end(),
                     [](const DrawItem3D& a, const DrawItem3D& b) { return a.depth > b.depth; });
    return L;
}

bool World3D::draw_under_canvas(glm::ivec2 fb) {
    // Returning false tells the caller that nothing was drawn and the target still needs clearing.
    // The size test also keeps the aspect division below from dividing by zero.
    if (!visible || fb.x <= 0 || fb.y <= 0 || _renderer_failed) return false;
    if (!_renderer) {
        _renderer = std::make_unique<Renderer3D>();
        const ImageResult r = _renderer->init(gles);
        if (!r.ok) {
            std::fprintf(stderr, "zumro: %s\n", r.reason.c_str());
            // A failed start is remembered, so the message is printed once and later frames don't
            // try again.
            _renderer_failed = true;
            return false;
        }
    }
    build(static_cast<float>(fb.x) / static_cast<float>(fb.y));
    if (!_list.has_camera) return false;
    _stats = _renderer->render(_list, fb);
    return true;
}

}  // namespace zumro
