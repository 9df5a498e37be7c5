// A small stand-in of the dig scene for the look's tests and benchmarks: a
// generated level with its digger, bodies and creatures, stepped in the
// scene's tick order with scripted input, through the terrain, camera,
// effects, sound direction and drawing, and drawn on a canvas.
//
//   DigLookStage s;  s.build();            // needs a GL context (terrain, pictures)
//   s.install(3);                          // level index 3 (or dev = true: seed 7)
//   for (int i = 0; i < 120; ++i) s.tick(in);
//   s.frame(1.0 / 60, {1280, 720});  s.draw(canvas);
//
// Every draw is seeded, so a frame repeats exactly. The digger never takes
// the creatures' bites here (the scene's own business).
#pragma once

#include <memory>
#include <vector>

#include "engine/canvas.h"
#include "scripts/assets.h"
#include "scripts/creatures.h"
#include "scripts/dig_camera.h"
#include "scripts/dig_draw.h"
#include "scripts/dig_fields.h"
#include "scripts/dig_fx.h"
#include "scripts/dig_sound.h"
#include "scripts/levels.h"
#include "scripts/pabo.h"
#include "scripts/progress.h"
#include "scripts/rocks.h"
#include "scripts/run.h"
#include "scripts/speed_test.h"
#include "scripts/terrain.h"
#include "scripts/terrain_tools.h"
#include "scripts/world.h"
#include "tests/scripts/dig_look_fixture.h"

namespace zumro::dig::test {

class DigLookStage {
public:
    Progress progress;
    World world;
    std::unique_ptr<Pabo> pabo;
    std::unique_ptr<Rocks> rocks;
    std::unique_ptr<Creatures> creatures;
    Run run;
    DigSceneState f;
    HeardPort heard;
    DigEffects fx{f, heard, 11};
    DigCamera cam{12};
    Terrain terrain;
    DigDraw look{&heard, 13};
    int64_t ticks = 0;
    CellXY cam_cell{-1, -1};
    zumro::Vec2 viewport{1280, 720};

    DigBodies bodies() { return {&world, pabo.get(), rocks.get(), creatures.get(), &run}; }

    void build(bool rig = true, const std::string& shader = Terrain::SHADER) {
        terrain.build({}, shader);
        look.load({}, rig);
        look.font = Assets::arabic_font(600);
    }

    // The install of a level's world, as the scene does it.
    void install(int level, bool dev = false, bool with_creatures = true) {
        f = DigSceneState{};
        f.dev_mode = dev;
        f.mode = "play";
        world = World();
        world.setup(448, 720);
        world.threaded = false;
        const DigLevel& lv = Levels::get_level(level);
        if (dev)
            world.generate(f.seed_v);
        else
            world.generate(lv.seed, Levels::world_options(level));
        run = Run();
        run.start(progress, level);
        rocks = std::make_unique<Rocks>(&world, 5);
        pabo = std::make_unique<Pabo>(&world, &rocks->bodies);
        creatures = std::make_unique<Creatures>(&world);
        creatures->camp_rect = {0, 0, 328, 304};
        if (with_creatures && !dev) creatures->populate(Levels::creature_counts(level), lv.seed);
        auto ground = [&](int x) {
            int y = 0;
            while (y < 717 && !World::is_solid(world.get_cell(x, y))) ++y;
            return y;
        };
        pabo->pos = {160, 4.0 * ground(40) - 1};
        f.spawn_pos = pabo->pos;
        for (int x : {100, 128, 160}) rocks->add_rock({4.0 * x, 4.0 * (ground(x) - 10)}, 22);
        TerrainTools::scatter_rocks(world, *rocks, 14, f.seed_v);
        terrain.set_ambient(dev ? 0.09 : lv.ambient);
        cam.setup(world.W, world.H);
        cam.snap_next();
        ticks = 0;
    }

    // Puts the digger somewhere, with room around it.
    void place(Vec2 feet) {
        world.carve(feet.x / 4, feet.y / 4 - 4, 7, World::DIG_PICK);
        pabo->pos = feet;
        pabo->vel = {};
    }

    // One physics tick in the scene's order.
    void tick(const DigInput& in, double dt = 1.0 / 60) {
        if (f.mode != "play") return;
        f.anim += dt;
        ++ticks;
        DigBodies b = bodies();
        if (!fx.alive()) {
            fx.death_tick(dt, b);
        } else {
            f.pabo_prev = pabo->pos;
            pabo->step(dt, in);
            for (Pabo::Event e : pabo->events) fx.on_pabo_event(e, b);
            f.dig_held = pabo->digging_t > 0;
            fx.hazard_check(b);
            if (!f.dev_mode && fx.alive()) {
                run.update(dt, *pabo, pabo->pos.x / 4, pabo->pos.y / 4);
                for (Run::Event e : run.events)
                    if (e == Run::SUFFOCATE) fx.die(DigEffects::SUFFOCATED, b);
            }
            creatures->step(dt, pabo->center(), !run.in_camp);
        }
        world.step();
        fx.world_reactions(b);
        fx.step_boulders(dt, b);
        fx.step_particles(dt);
        fx.fade(dt);
    }

    void frame(double delta, double fraction = 1.0) {
        ++f.frame;
        const Vec2 feet = TerrainTools::pabo_shown(f.pabo_prev, pabo->pos, fraction);
        const Vec2 centre = TerrainTools::shown_centre(feet);
        cam.follow(delta, centre, cam_cell, f.shake, viewport);
        terrain.upload(world);
        terrain.set_frame(TerrainTools::lamp_pos(centre, pabo->facing), f.anim, f.flash * 0.5);
        terrain.set_quality(f.quality);
        terrain.set_light_radius(TerrainTools::lamp_radius(f.dev_mode, run.air_fraction()));
        _shown = feet;
        _delta = delta;
    }

    void draw(Canvas& c) {
        c.set_layer(Canvas::WORLD_LAYER);
        c.set_view(Canvas::WORLD_LAYER, cam.view(c.get_viewport()));
        terrain.draw(c, cam.visible(c.get_viewport()));
        DigBodies b = bodies();
        look.draw(c, b, f, _shown, _delta);
    }

private:
    Vec2 _shown;
    double _delta = 1.0 / 60;
};

}  // namespace zumro::dig::test
