// One frame of 10,000 mixed primitives and 100 outlined labels, recorded and
// batched into the canvas's command list (the CPU side of a frame; the GPU
// then runs one draw call per command).
//
//   build/bench/engine/bench_engine_canvas
//
// - BM_CanvasFrame: the frame with fixed text. Goals: at most 1 ms, under 50
//   draw calls.
// - BM_CanvasAgainstReference: the same frame built, frame by frame in turn,
//   by the canvas and by Dear ImGui's draw list (Debian's libimgui-dev,
//   linked into this benchmark only) with its default anti-aliasing: the
//   same rectangles, circles, lines, polygons, rounded rectangles, polylines
//   with round ends (a circle at each end, as the canvas draws them) and
//   pictures, of the same sizes and colours, and the same 100 labels drawn
//   twice (the outline pass and the fill; the reference neither shapes nor
//   outlines, it places one glyph per character). Prints the median of each
//   and their ratio. Goal: canvas / reference <= 1.
// - BM_ChangingText: the frame with fixed text and the same frame in which 20
//   of the labels (a score, a clock, counters) change their text every frame,
//   in turn. Prints the median extra cost. Goal: at most 0.5 ms.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/font.h"
#include "engine/random.h"

using namespace zumro;

namespace {

// Both paths are absolute, so a run needs these two fonts installed there; without a loaded font
// the benchmarks skip with an error instead of timing anything.
const char* ARABIC = "/usr/share/fonts/truetype/noto/NotoKufiArabic-Regular.ttf";
const char* LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float LABEL_SIZE = 28;
constexpr int LABELS = 100;
// The first CHANGING labels are the ones rewritten. It must not exceed LABELS, since change_labels
// indexes the vector without a check.
constexpr int CHANGING = 20;

// One primitive for both drawing sides. kind runs from 0 to 7, and the switches in the free record
// and in Reference::record give each number the same shape, so a new or changed kind must be
// edited in both.
struct Prim {
    int kind;
    Vec2 p;
    float s;
    Color c;
};

std::vector<Prim> make_prims(int n) {
    // The fixed seed gives the same list on every run. An extra draw from r, or another order of
    // draws, shifts all later values and makes a different scene, whose times no longer compare
    // with earlier ones.
    Random r(7);
    std::vector<Prim> v;
    v.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Prim p;
        p.kind = static_cast<int>(r.below(8));
        p.p = Vec2(static_cast<float>(r.below(1280)), static_cast<float>(r.below(720)));
        // s is a whole number from 4 to 31. Both sides rely on that when they cast it to int to
        // choose a picture.
        p.s = 4 + static_cast<float>(r.below(28));
        p.c = Color(r.below(256) / 255.0f, r.below(256) / 255.0f, r.below(256) / 255.0f, 0.9f);
        v.push_back(p);
    }
    return v;
}

std::vector<std::string> fixed_labels() {
    std::vector<std::string> v;
    // The number runs from 0 to 99 * 37 = 3663, so no two labels are equal. Each one mixes Arabic,
    // digits, a symbol and Latin letters.
    for (int i = 0; i < LABELS; ++i) v.push_back("النقاط " + std::to_string(i * 37) + " ★ Zumro");
    return v;
}

// The heads-up texts of frame f: a score, a clock and counters, new every frame.
void change_labels(std::vector<std::string>& v, int f) {
    for (int i = 0; i < CHANGING; ++i) {
        // The label's index shifts t by 131, so labels of one kind show different values in the
        // same frame. Frame 2, label 5 gives 14 + 655 = 669.
        int t = f * 7 + i * 131;
        switch (i % 4) {
            case 0:
                v[static_cast<size_t>(i)] = "النقاط: " + std::to_string(4500 + t);
                break;
            case 1:
                // t counts sixtieths of a second. For t = 669 the minutes are 669 / 3600 % 60 = 0,
                // the tens 669 / 600 % 6 = 1 and the units 669 / 60 % 10 = 1, so the text ends in
                // 0:11.
                v[static_cast<size_t>(i)] = "الوقت " + std::to_string(t / 3600 % 60) + ":" +
                                            std::to_string(t / 600 % 6) + std::to_string(t / 60 % 10);
                break;
            case 2:
                v[static_cast<size_t>(i)] = "الذهب " + std::to_string(t % 997) + " / 40";
                break;
            default:
                // The remainder by 101 keeps the percentage between 0 and 100.
                v[static_cast<size_t>(i)] = "الهوا " + std::to_string(t % 101) + "%";
                break;
        }
    }
}

// Four columns going left from x = 1260 and 25 rows going down from y = 30. Label 99 lands in
// column 3, row 24, at (360, 678), still inside the 1280 x 720 frame.
Vec2 label_pos(int i) {
    return {1260.0f - static_cast<float>(i % 4) * 300.0f, 30.0f + static_cast<float>(i / 4) * 27.0f};
}

// Records one whole frame; the timed loops call it again and again on the same canvas. tex must
// point to at least four entries, and labels must hold LABELS strings.
void record(Canvas& c, const std::vector<Prim>& prims, Font& font, const TextureRef* tex,
            const std::vector<std::string>& labels) {
    c.begin_frame({1280, 720});
    c.set_layer(0);
    for (const Prim& p : prims) {
        switch (p.kind) {
            case 0:
                c.draw_rect({p.p, {p.s, p.s * 0.6f}}, p.c);
                break;
            case 1:
                c.draw_circle(p.p, p.s * 0.5f, p.c);
                break;
            case 2:
                // The last argument is all that separates this from kind 1. The reference mirrors
                // it by switching its anti-aliasing flags on for kind 2 and off for kind 1.
                c.draw_circle(p.p, p.s * 0.5f, p.c, true);
                break;
            case 3:
                c.draw_line(p.p, p.p + Vec2(p.s, p.s * 0.5f), p.c, 2, true);
                break;
            case 4: {
                const Vec2 pts[4] = {p.p, p.p + Vec2(p.s, 4), p.p + Vec2(p.s * 0.5f, p.s),
                                     p.p + Vec2(-4, p.s * 0.7f)};
                c.draw_polygon(pts, p.c);
                break;
            }
            case 5:
                // The radius of 0.3 s stays below half the shorter side, which is s, so the
                // corners never meet.
                c.draw_rounded_rect({p.p, {p.s * 2, p.s}}, p.c, CornerRadii::all(p.s * 0.3f));
                break;
            case 6: {
                const Vec2 pts[3] = {p.p, p.p + Vec2(p.s, p.s), p.p + Vec2(2 * p.s, 0)};
                c.draw_polyline(pts, p.c, 3, true, LineCap::ROUND);
                break;
            }
            default:
                // s = 13 picks tex[13 % 4] = tex[1]. Neighbouring primitives thus ask for
                // different pictures, which puts the batching to work.
                c.draw_texture_rect(tex[static_cast<int>(p.s) % 4], {p.p, {p.s, p.s}}, p.c,
                                    {.src = {{0, 0}, {32, 32}}});
                break;
        }
    }
    c.set_layer(10);
    // The fill and outline colours are repeated in Reference::record; change them in both places.
    TextStyle st{.size = LABEL_SIZE,
                 .color = Color(1, 0.97f, 0.85f),
                 .outline_size = 6,
                 .outline_color = Color(0, 0, 0, 0.85f),
                 .direction = TextDirection::RTL};
    for (int i = 0; i < LABELS; ++i) c.draw_text(font, label_pos(i), labels[static_cast<size_t>(i)], st);
}

// ---- the reference ---------------------------------------------------------

struct Reference {
    ImFont* font = nullptr;
    ImDrawList* list = nullptr;
    // Parallel to the prims given to init, so record must be passed that same list.
    std::vector<ImU32> colors;
    ImDrawListFlags aa = 0;

    bool init(const std::vector<Prim>& prims) {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // no settings file in the working folder
        // Pairs of first and last code point, ended by zero: Latin, Arabic and the star. The array
        // is static because the font atlas keeps the pointer rather than a copy.
        static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0600, 0x06FF, 0x2605, 0x2605, 0};
        ImFontConfig cfg;
        font = io.Fonts->AddFontFromFileTTF(ARABIC, LABEL_SIZE, &cfg, ranges);
        if (!font) return false;
        // Merging adds the second font's glyphs to the first ImFont, so one font pointer serves
        // the whole mixed label.
        cfg.MergeMode = true;
        io.Fonts->AddFontFromFileTTF(LATIN, LABEL_SIZE, &cfg, ranges);
        unsigned char* px = nullptr;
        int w = 0, h = 0;
        // Called for its side effect: it builds the atlas, which must exist before NewFrame. The
        // pixels themselves are not used.
        io.Fonts->GetTexDataAsAlpha8(&px, &w, &h);
        // No picture is ever sampled, so any distinct id will do. The atlas takes 1 and the
        // pictures take 2 to 5, which makes a change of texture split the draw calls as it would
        // in a real frame.
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(intptr_t{1}));
        io.DisplaySize = ImVec2(1280, 720);
        io.DeltaTime = 1.0f / 60;
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // more than 65,536 vertices a frame
        ImGui::NewFrame();                                          // sets up the shared data draw lists read
        list = IM_NEW(ImDrawList)(ImGui::GetDrawListSharedData());
        ImGui::EndFrame();
        const ImGuiStyle& style = ImGui::GetStyle();
        // A list made by hand does not follow the style by itself, so the style's defaults are
        // gathered here for record to set on the anti-aliased kinds.
        aa = ImDrawListFlags_AllowVtxOffset;
        if (style.AntiAliasedLines) aa |= ImDrawListFlags_AntiAliasedLines;
        if (style.AntiAliasedLinesUseTex) aa |= ImDrawListFlags_AntiAliasedLinesUseTex;
        if (style.AntiAliasedFill) aa |= ImDrawListFlags_AntiAliasedFill;
        // Colours are packed once here, so the reference's timed part does not include the
        // conversion.
        for (const Prim& p : prims)
            colors.push_back(ImGui::ColorConvertFloat4ToU32({p.c.r, p.c.g, p.c.b, p.c.a}));
        return true;
    }
    ~Reference() {
        // The list points into the context's shared data, so it is deleted before the context.
        if (list) IM_DELETE(list);
        // If the canvas fonts were missing, init never ran and there is no context to destroy.
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    }

    void record(const std::vector<Prim>& prims, const std::vector<std::string>& labels) {
        ImDrawList& d = *list;
        // The reset empties the buffers but keeps their memory, so later frames do not allocate
        // again. It also drops the clip and texture stacks, hence the two pushes before anything
        // is added.
        d._ResetForNewFrame();
        d.PushClipRectFullScreen();
        d.PushTextureID(ImGui::GetIO().Fonts->TexID);
        const ImDrawListFlags plain = ImDrawListFlags_AllowVtxOffset;
        for (size_t i = 0; i < prims.size(); ++i) {
            const Prim& p = prims[i];
            const ImU32 col = colors[i];
            const ImVec2 a(p.p.x, p.p.y);
            switch (p.kind) {
                case 0:
                    // Flags stay set on the list from one primitive to the next, so each case sets
                    // its own.
                    d.Flags = plain;
                    d.AddRectFilled(a, ImVec2(a.x + p.s, a.y + p.s * 0.6f), col);
                    break;
                case 1:
                    d.Flags = plain;
                    d.AddCircleFilled(a, p.s * 0.5f, col);
                    break;
                case 2:
                    d.Flags = aa;
                    d.AddCircleFilled(a, p.s * 0.5f, col);
                    break;
                case 3:
                    d.Flags = aa;
                    d.AddLine(a, ImVec2(a.x + p.s, a.y + p.s * 0.5f), col, 2);
                    break;
                case 4: {
                    d.Flags = plain;
                    const ImVec2 pts[4] = {a, ImVec2(a.x + p.s, a.y + 4), ImVec2(a.x + p.s * 0.5f, a.y + p.s),
                                           ImVec2(a.x - 4, a.y + p.s * 0.7f)};
                    // This call needs a convex outline. These four points form one for every s
                    // from 4 upwards.
                    d.AddConvexPolyFilled(pts, 4, col);
                    break;
                }
                case 5:
                    d.Flags = aa;
                    d.AddRectFilled(a, ImVec2(a.x + p.s * 2, a.y + p.s), col, p.s * 0.3f);
                    break;
                case 6: {
                    d.Flags = aa;
                    const ImVec2 pts[3] = {a, ImVec2(a.x + p.s, a.y + p.s), ImVec2(a.x + 2 * p.s, a.y)};
                    d.AddPolyline(pts, 3, col, 0, 3);
                    // The radius 1.5 is half the line width of 3. Only the two ends get a circle;
                    // the middle point is a join.
                    d.AddCircleFilled(pts[0], 1.5f, col);
                    d.AddCircleFilled(pts[2], 1.5f, col);
                    break;
                }
                default: {
                    d.Flags = plain;
                    // s = 13 gives id 2 + 1 = 3, the counterpart of tex[1] on the canvas side.
                    auto id = reinterpret_cast<ImTextureID>(intptr_t{2 + static_cast<int>(p.s) % 4});
                    d.AddImage(id, a, ImVec2(a.x + p.s, a.y + p.s), ImVec2(0, 0), ImVec2(0.5f, 0.5f), col);
                    break;
                }
            }
        }
        const ImU32 fill = ImGui::ColorConvertFloat4ToU32({1, 0.97f, 0.85f, 1});
        const ImU32 outline = ImGui::ColorConvertFloat4ToU32({0, 0, 0, 0.85f});
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < LABELS; ++i) {
                const std::string& t = labels[static_cast<size_t>(i)];
                Vec2 at = label_pos(i);
                // AddText starts at the top left corner, so label 0 moves from (1260, 30) to
                // (1010, 2). Every label must stay inside the clip rectangle, as ImGui skips text
                // outside it and the reference would then do less work.
                d.AddText(font, LABEL_SIZE, ImVec2(at.x - 250, at.y - LABEL_SIZE), pass ? fill : outline,
                          t.data(), t.data() + t.size());
            }
        d.PopTextureID();
        d.PopClipRect();
    }
};

using Clock = std::chrono::steady_clock;

// Google Benchmark calls each function several times while it sizes the run;
// the lines of the last call are printed once, after every table row.
struct Summary {
    std::string against, changing;
    ~Summary() {
        if (!against.empty()) std::printf("%s\n", against.c_str());
        if (!changing.empty()) std::printf("%s\n", changing.c_str());
    }
} summary;

// The arguments go through C varargs, so their types must match the format exactly, such as %zu
// for size_t, and a std::string cannot be passed. Text beyond 511 characters is cut off.
template <class... A>
std::string line(const char* fmt, A... a) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, a...);
    return buf;
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes a copy, so the caller's samples keep their order. An even count gives the upper of the two
// middle values: 1, 2, 3, 4 gives 3.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Built before the timed loop starts, so loading and generating cost nothing in the results. font
// is null if loading failed, and each benchmark checks it before use.
struct Setup {
    std::shared_ptr<Font> font = Font::load({ARABIC, LATIN});
    // Made-up references, enough for recording since nothing is rendered. record indexes them by s
    // % 4, so there must be four.
    const TextureRef tex[4] = {{1, 64, 64, true}, {2, 64, 64, true}, {3, 128, 128, true}, {4, 32, 32, false}};
    std::vector<Prim> prims = make_prims(10000);
    std::vector<std::string> labels = fixed_labels();
};

void BM_CanvasFrame(benchmark::State& state) {
    Setup s;
    if (!s.font) {
        state.SkipWithError("fonts missing");
        return;
    }
    Canvas c;
    record(c, s.prims, *s.font, s.tex, s.labels);  // warm: glyphs rasterised, layouts cached, buffers grown
    for (auto _ : state) {
        record(c, s.prims, *s.font, s.tex, s.labels);
        benchmark::DoNotOptimize(c.vertex_count());
    }
    // Read after the loop, so both counters describe the last recorded frame, not a sum over all
    // frames.
    state.counters["draw_calls"] = static_cast<double>(c.command_count());
    state.counters["vertices"] = static_cast<double>(c.vertex_count());
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMillisecond);

void BM_CanvasAgainstReference(benchmark::State& state) {
    Setup s;
    Reference ref;
    if (!s.font || !ref.init(s.prims)) {
        state.SkipWithError("fonts missing");
        return;
    }
    Canvas c;
    record(c, s.prims, *s.font, s.tex, s.labels);
    ref.record(s.prims, s.labels);
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        // Both sides run back to back in each iteration, so a slow spell of the machine tends to
        // hit both. t1 ends one span and starts the other.
        auto t0 = Clock::now();
        record(c, s.prims, *s.font, s.tex, s.labels);
        benchmark::DoNotOptimize(c.vertex_count());
        auto t1 = Clock::now();
        ref.record(s.prims, s.labels);
        benchmark::DoNotOptimize(ref.list->VtxBuffer.Size);
        auto t2 = Clock::now();
        ours.push_back(ms(t1 - t0));
        theirs.push_back(ms(t2 - t1));
        // Only the canvas's time goes to the benchmark's own column and counts towards the minimum
        // time; the reference appears in the counters and the summary line.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    double a = median(ours), b = median(theirs);
    state.counters["canvas_ms"] = a;
    state.counters["reference_ms"] = b;
    state.counters["ratio"] = b > 0 ? a / b : 0;
    summary.against = line(
        "canvas against the reference, medians of %zu frames: canvas %.3f ms (%zu draw calls, %zu vertices), "
        "reference %.3f ms (%d draw calls, %d vertices); canvas / reference %.2f (goal <= 1.00: %s); "
        "canvas <= 1 ms: %s",
        ours.size(), a, c.command_count(), c.vertex_count(), b, ref.list->CmdBuffer.Size,
        ref.list->VtxBuffer.Size, b > 0 ? a / b : 0, a <= b ? "met" : "MISSED", a <= 1.0 ? "met" : "MISSED");
}
BENCHMARK(BM_CanvasAgainstReference)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

void BM_ChangingText(benchmark::State& state) {
    Setup s;
    if (!s.font) {
        state.SkipWithError("fonts missing");
        return;
    }
    Canvas c;
    std::vector<std::string> changing = s.labels;
    record(c, s.prims, *s.font, s.tex, s.labels);
    int frame = 0;
    change_labels(changing, frame++);
    record(c, s.prims, *s.font, s.tex, changing);  // the digits' glyphs are in the atlas
    std::vector<double> fixed, moving;
    uint64_t shaped_fixed = 0, shaped_moving = 0;
    for (auto _ : state) {
        // The count is read outside both timed spans. Its growth across a record call is the
        // number of shaping runs that frame needed.
        uint64_t s0 = s.font->shape_count();
        auto t0 = Clock::now();
        record(c, s.prims, *s.font, s.tex, s.labels);
        benchmark::DoNotOptimize(c.vertex_count());
        auto t1 = Clock::now();
        uint64_t s1 = s.font->shape_count();
        // The new strings are built between t1 and t2, in neither span, so the extra cost covers
        // drawing the changed text and not composing it.
        change_labels(changing, frame++);
        auto t2 = Clock::now();
        record(c, s.prims, *s.font, s.tex, changing);
        benchmark::DoNotOptimize(c.vertex_count());
        auto t3 = Clock::now();
        shaped_fixed += s1 - s0;
        shaped_moving += s.font->shape_count() - s1;
        fixed.push_back(ms(t1 - t0));
        moving.push_back(ms(t3 - t2));
        state.SetIterationTime(std::chrono::duration<double>(t3 - t2).count());
    }
    double a = median(fixed), b = median(moving);
    // The means are printed beside the medians because a few slow frames raise a mean while
    // leaving the median almost unmoved.
    double mean_a = 0, mean_b = 0;
    for (double x : fixed) mean_a += x;
    for (double x : moving) mean_b += x;
    // The lower bound of 1 avoids a division by zero when no frame was timed.
    mean_a /= static_cast<double>(std::max<size_t>(1, fixed.size()));
    mean_b /= static_cast<double>(std::max<size_t>(1, moving.size()));
    state.counters["fixed_ms"] = a;
    state.counters["changing_ms"] = b;
    // This is the difference of the two medians, not the median of the differences frame by frame.
    state.counters["extra_ms"] = b - a;
    summary.changing = line(
        "%d of %d labels changing every frame, medians of %zu frames: fixed text %.3f ms, changing %.3f ms, "
        "extra %.3f ms (goal <= 0.5 ms: %s); means %.3f and %.3f ms; shaping runs per frame: %.1f with fixed "
        "text, %.1f with changing text",
        CHANGING, LABELS, fixed.size(), a, b, b - a, b - a <= 0.5 ? "met" : "MISSED", mean_a, mean_b,
        static_cast<double>(shaped_fixed) / static_cast<double>(std::max<size_t>(1, fixed.size())),
        static_cast<double>(shaped_moving) / static_cast<double>(std::max<size_t>(1, moving.size())));
}
BENCHMARK(BM_ChangingText)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace
