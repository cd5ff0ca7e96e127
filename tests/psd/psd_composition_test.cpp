// Documents without a real composite: the rows are their layers composed, checked against
// a reference computed here, pixel by pixel in doubles, from the compositing formulas
// (source over backdrop with a blend mode; isolated folders on a clear backdrop;
// pass-through folders weighed against the backdrop by their opacity).
#include "psd/psd_layer_stack.h"
#include "psd/psd_test_open.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

using namespace psdtest;

namespace {

struct Pixel {
    double c[3] = {1, 1, 1};
    double a = 0;
};

class Reference {
public:
    Reference(int width, int height, int channels, int depth)
        : m_width(width), m_height(height), m_channels(channels), m_top(depth == 16 ? 65535.0 : 255.0)
    {
    }

    // The stack on white.
    std::vector<Pixel> compose(const std::vector<StackNode>& stack) const
    {
        std::vector<Pixel> canvas(size_t(m_width) * size_t(m_height));
        for (Pixel& p : canvas)
            p.a = 1;
        level(stack, canvas);
        return canvas;
    }

private:
    static double separable(const std::string& key, double b, double s)
    {
        auto screen = [](double b, double s) { return b + s - b * s; };
        auto hardLight = [&](double b, double s) { return s <= 0.5 ? b * 2 * s : screen(b, 2 * s - 1); };
        if (key == "norm") return s;
        if (key == "mul ") return b * s;
        if (key == "scrn") return screen(b, s);
        if (key == "over") return hardLight(s, b);
        if (key == "dark") return std::min(b, s);
        if (key == "lite") return std::max(b, s);
        if (key == "diff") return std::fabs(b - s);
        if (key == "smud") return b + s - 2 * b * s;
        if (key == "hLit") return hardLight(b, s);
        if (key == "div ") return b == 0 ? 0 : s == 1 ? 1 : std::min(1.0, b / (1 - s));
        if (key == "idiv") return b == 1 ? 1 : s == 0 ? 0 : 1 - std::min(1.0, (1 - b) / s);
        if (key == "lbrn") return std::max(0.0, b + s - 1);
        if (key == "lddg") return std::min(1.0, b + s);
        if (key == "sLit") {
            const double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
            return s <= 0.5 ? b - (1 - 2 * s) * b * (1 - b) : b + (2 * s - 1) * (d - b);
        }
        if (key == "vLit") {
            if (s <= 0.5)
                return s == 0 ? 0 : 1 - std::min(1.0, (1 - b) / (2 * s));
            return s == 1 ? 1 : std::min(1.0, b / (2 * (1 - s)));
        }
        if (key == "lLit") return std::clamp(b + 2 * s - 1, 0.0, 1.0);
        if (key == "pLit") return s <= 0.5 ? std::min(b, 2 * s) : std::max(b, 2 * s - 1);
        if (key == "hMix") return b + s > 1 || (b + s == 1 && b > 0.5) ? 1 : 0;
        if (key == "fsub") return std::max(0.0, b - s);
        if (key == "fdiv") return s == 0 ? (b == 0 ? 0 : 1) : std::min(1.0, b / s);
        ADD_FAILURE() << "no formula for " << key;
        return s;
    }

    static double lum(const double* c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }
    static void setLum(const double* c, double l, double* out)
    {
        const double d = l - lum(c);
        for (int k = 0; k < 3; ++k)
            out[k] = c[k] + d;
        const double L = lum(out), n = std::min({out[0], out[1], out[2]}), x = std::max({out[0], out[1], out[2]});
        for (int k = 0; k < 3; ++k) {
            if (n < 0)
                out[k] = L + (out[k] - L) * L / (L - n);
            if (x > 1)
                out[k] = L + (out[k] - L) * (1 - L) / (x - L);
        }
    }
    static double sat(const double* c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }
    static void setSat(const double* c, double s, double* out)
    {
        const double n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
        for (int k = 0; k < 3; ++k)
            out[k] = x > n ? (c[k] - n) * s / (x - n) : 0;
    }

    // The blend of a whole colour; on one grey channel the component modes act on a
    // colour without hue or saturation.
    void blend(const std::string& key, const double* b, const double* s, double* out) const
    {
        if (m_channels == 1) {
            const std::map<std::string, std::string> grey = {
                {"hue ", ""}, {"sat ", ""}, {"colr", ""}, {"lum ", "norm"}, {"dkCl", "dark"}, {"lgCl", "lite"}};
            const auto g = grey.find(key);
            out[0] = g == grey.end() ? separable(key, b[0], s[0]) : g->second.empty() ? b[0] : separable(g->second, b[0], s[0]);
            return;
        }
        double t[3];
        if (key == "hue ") {
            setSat(s, sat(b), t);
            setLum(t, lum(b), out);
        } else if (key == "sat ") {
            setSat(b, sat(s), t);
            setLum(t, lum(b), out);
        } else if (key == "colr") {
            setLum(s, lum(b), out);
        } else if (key == "lum ") {
            setLum(b, lum(s), out);
        } else if (key == "dkCl" || key == "lgCl") {
            const double* pick = (key == "dkCl") == (lum(s) < lum(b)) ? s : b;
            std::copy(pick, pick + 3, out);
        } else {
            for (int k = 0; k < 3; ++k)
                out[k] = separable(key, b[k], s[k]);
        }
    }

    // Source over backdrop: B(Cb, Cs) where both are there, the source alone where the
    // backdrop is clear; a clipped source leaves the backdrop's coverage as it was.
    void over(Pixel& d, const double* s, double as, const std::string& key, bool keepAlpha) const
    {
        if (as <= 0 || (keepAlpha && d.a <= 0))
            return;
        double mixed[3];
        blend(key, d.c, s, mixed);
        const double ab = d.a, ao = as + ab - as * ab;
        for (int k = 0; k < m_channels; ++k)
            d.c[k] = (as * ((1 - ab) * s[k] + ab * mixed[k]) + (1 - as) * ab * d.c[k]) / ao;
        if (!keepAlpha)
            d.a = ao;
    }

    double maskAt(const StackNode& node, int x, int y) const
    {
        if (!node.mask || node.mask->disabled)
            return 1;
        const StackMask& m = *node.mask;
        const int mx = x - m.rect.left, my = y - m.rect.top;
        if (mx < 0 || my < 0 || mx >= m.rect.width || my >= m.rect.height)
            return m.background / 255.0;
        return m.values[size_t(my) * size_t(m.rect.width) + size_t(mx)] / m_top;
    }

    void paint(const StackNode& node, std::vector<Pixel>& target, const std::string& key, double factor, bool keepAlpha) const
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                const int lx = x - node.rect.left, ly = y - node.rect.top;
                if (lx < 0 || ly < 0 || lx >= node.rect.width || ly >= node.rect.height)
                    continue;
                const size_t i = size_t(ly) * size_t(node.rect.width) + size_t(lx);
                double s[3];
                for (int k = 0; k < m_channels; ++k)
                    s[k] = node.colour[size_t(k)][i] / m_top;
                const double a = node.alpha.empty() ? 1 : node.alpha[i] / m_top;
                over(target[size_t(y) * size_t(m_width) + size_t(x)], s, a * maskAt(node, x, y) * factor, key, keepAlpha);
            }
    }

    void merge(const std::vector<Pixel>& source, const StackNode& owner, std::vector<Pixel>& target,
               const std::string& key, double factor, bool keepAlpha, bool withMask) const
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                const Pixel& s = source[size_t(y) * size_t(m_width) + size_t(x)];
                const double m = withMask ? maskAt(owner, x, y) : 1;
                over(target[size_t(y) * size_t(m_width) + size_t(x)], s.c, s.a * factor * m, key, keepAlpha);
            }
    }

    void node(const StackNode& n, std::vector<Pixel>& target, bool clipped) const
    {
        if (n.hidden)
            return;
        const std::string key = n.blend == "pass" && (clipped || !n.clipped.empty()) ? "norm" : n.blend;
        if (!n.clipped.empty()) {
            std::vector<Pixel> group(target.size());
            if (n.folder)
                level(n.children, group);
            else
                paint(n, group, "norm", n.fill / 255.0, false);
            for (const StackNode& c : n.clipped)
                node(c, group, true);
            merge(group, n, target, key, n.opacity / 255.0, clipped, n.folder);
        } else if (n.folder && key == "pass") {
            const std::vector<Pixel> saved = target;
            level(n.children, target);
            for (int y = 0; y < m_height; ++y)
                for (int x = 0; x < m_width; ++x) {
                    Pixel& d = target[size_t(y) * size_t(m_width) + size_t(x)];
                    const Pixel& s = saved[size_t(y) * size_t(m_width) + size_t(x)];
                    const double t = n.opacity / 255.0 * maskAt(n, x, y);
                    const double a = (1 - t) * s.a + t * d.a;
                    for (int k = 0; k < m_channels; ++k)
                        d.c[k] = a > 0 ? ((1 - t) * s.a * s.c[k] + t * d.a * d.c[k]) / a : s.c[k];
                    d.a = a;
                }
        } else if (n.folder) {
            std::vector<Pixel> content(target.size());
            level(n.children, content);
            merge(content, n, target, key == "pass" ? "norm" : key, n.opacity / 255.0, clipped, true);
        } else {
            paint(n, target, key, n.opacity / 255.0 * (n.fill / 255.0), clipped);
        }
    }

    void level(const std::vector<StackNode>& nodes, std::vector<Pixel>& target) const
    {
        for (const StackNode& n : nodes)
            node(n, target, false);
    }

    int m_width, m_height, m_channels;
    double m_top;
};

struct Canvas {
    int width = 6, height = 5, channels = 3, depth = 8;
    bool large = false; // a large document (version 2)
};

// Rows through an entry point, or the reason there are none.
::testing::AssertionResult rowsAgree(const Bytes& file, Opener open, const Canvas& c, const std::vector<Pixel>& expected)
{
    const OpenedPsd opened = openBytes(file, open);
    if (opened.status != PSD_OK)
        return ::testing::AssertionFailure() << "open: " << opened.status;
    const int layout = c.channels == 3 ? PSD_ROWS_3CH : PSD_ROWS_1CH;
    if (opened.context->layout != layout)
        return ::testing::AssertionFailure() << "layout " << opened.context->layout;
    const std::vector<Bytes> rows = opened.rows();
    if (rows.size() != size_t(c.height))
        return ::testing::AssertionFailure() << "rows refused";
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            for (int k = 0; k < c.channels; ++k) {
                const double want = expected[size_t(y) * size_t(c.width) + size_t(x)].c[k] * 255;
                const int got = rows[size_t(y)][size_t(x) * size_t(c.channels) + size_t(k)];
                if (std::fabs(got - want) > 1.0)
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") channel " << k << ": "
                                                         << got << ", reference " << want;
            }
    return ::testing::AssertionSuccess();
}

void expectComposed(const Canvas& c, const std::vector<StackNode>& stack)
{
    const std::vector<Pixel> expected = Reference(c.width, c.height, c.channels, c.depth).compose(stack);
    const Bytes file = documentWithoutComposite(c.width, c.height, c.channels, c.depth, stack, c.large).bytes();
    EXPECT_TRUE(rowsAgree(file, psd_open_composite, c, expected)) << "psd_open_composite";
    if (c.depth == 8 && !c.large) // the full reader takes ordinary 8-bit documents only
        EXPECT_TRUE(rowsAgree(file, psd_open, c, expected)) << "psd_open";
}

StackNode layer(const Canvas& c, StackRect rect, uint32_t seed, const std::string& blend = "norm", bool alpha = true)
{
    StackNode n = patternLayer(rect, c.channels, c.depth, seed, alpha);
    n.blend = blend;
    return n;
}

StackNode background(const Canvas& c, uint32_t seed = 1) { return layer(c, {0, 0, c.width, c.height}, seed, "norm", false); }

StackNode folder(const std::string& blend, std::vector<StackNode> children, uint8_t opacity = 255)
{
    StackNode n;
    n.folder = true;
    n.blend = blend;
    n.opacity = opacity;
    n.children = std::move(children);
    return n;
}

StackMask maskOf(const Canvas& c, StackRect rect, uint8_t background, uint32_t seed)
{
    StackMask m;
    m.rect = rect;
    m.background = background;
    m.values = patternLayer(rect, 1, c.depth, seed, false).colour[0];
    return m;
}

const char* const kBlendKeys[] = {"norm", "mul ", "scrn", "over", "dark", "lite", "diff", "smud", "hLit",
                                  "sLit", "div ", "idiv", "lbrn", "lddg", "vLit", "lLit", "pLit", "hMix",
                                  "fsub", "fdiv", "hue ", "sat ", "colr", "lum ", "dkCl", "lgCl"};

} // namespace

TEST(PsdComposition, EveryBlendModeOverAnOpaqueLayer)
{
    for (int channels : {3, 1})
        for (const char* key : kBlendKeys) {
            SCOPED_TRACE(std::string(channels == 3 ? "RGB " : "grey ") + "'" + key + "'");
            const Canvas c{6, 5, channels, 8};
            expectComposed(c, {background(c), layer(c, {1, 0, 5, 4}, 7, key)});
        }
}

TEST(PsdComposition, LayersAndFolders)
{
    const Canvas c;
    auto withOpacity = [](StackNode n, uint8_t opacity, uint8_t fill) {
        n.opacity = opacity;
        n.fill = fill;
        return n;
    };
    auto masked = [&](StackNode n, uint8_t background, bool disabled) {
        n.mask = maskOf(c, {2, 1, 3, 3}, background, 11);
        n.mask->disabled = disabled;
        return n;
    };
    auto hidden = [](StackNode n) {
        n.hidden = true;
        return n;
    };
    auto compressed = [](StackNode n, Compression compression) {
        n.compression = compression;
        return n;
    };
    auto clipping = [](StackNode base, std::vector<StackNode> clipped, uint8_t opacity = 255) {
        base.clipped = std::move(clipped);
        base.opacity = opacity;
        return base;
    };
    auto withMask = [&](StackNode n) {
        n.mask = maskOf(c, {0, 2, 6, 2}, 255, 13);
        return n;
    };
    struct Case {
        const char* what;
        std::vector<StackNode> stack;
    };
    const Case cases[] = {
        {"layers on white alone", {layer(c, {0, 0, 6, 5}, 3), layer(c, {2, 1, 3, 3}, 4, "mul ")}},
        {"opacity and fill opacity", {background(c), withOpacity(layer(c, {0, 0, 6, 5}, 5, "scrn"), 150, 100)}},
        {"a layer mask, black outside", {background(c), masked(layer(c, {0, 0, 6, 5}, 5), 0, false)}},
        {"a layer mask, white outside", {background(c), masked(layer(c, {0, 0, 6, 5}, 5), 255, false)}},
        {"a disabled mask", {background(c), masked(layer(c, {0, 0, 6, 5}, 5), 0, true)}},
        {"a layer over the canvas edges", {background(c), compressed(layer(c, {-2, -1, 10, 4}, 6, "over"), Compression::PackBits)}},
        {"PackBits channels", {compressed(background(c), Compression::PackBits), compressed(layer(c, {0, 1, 6, 3}, 8), Compression::PackBits)}},
        {"zip channels", {compressed(background(c), Compression::Zip), compressed(layer(c, {1, 0, 4, 5}, 8, "diff"), Compression::Zip)}},
        {"zip channels with prediction", {compressed(background(c), Compression::ZipPredicted), compressed(layer(c, {1, 0, 4, 5}, 8, "lite"), Compression::ZipPredicted)}},
        {"a hidden layer", {background(c), hidden(layer(c, {0, 0, 6, 5}, 9))}},
        {"a hidden folder", {background(c), hidden(folder("pass", {layer(c, {0, 0, 6, 5}, 9)}))}},
        {"a clipping group", {background(c), clipping(layer(c, {1, 0, 4, 5}, 10), {layer(c, {0, 0, 6, 5}, 12, "mul "), withOpacity(layer(c, {0, 1, 6, 3}, 14, "scrn"), 128, 255)}, 200)}},
        {"a clipped layer on a hidden base", {background(c), hidden(clipping(layer(c, {1, 0, 4, 5}, 10), {layer(c, {0, 0, 6, 5}, 12)}))}},
        {"an isolated folder", {background(c), folder("norm", {layer(c, {0, 0, 6, 5}, 15), layer(c, {0, 0, 6, 5}, 16, "mul ")}, 128)}},
        {"a pass-through folder with opacity", {background(c), folder("pass", {layer(c, {0, 0, 6, 5}, 15), layer(c, {0, 0, 6, 5}, 16, "mul ")}, 128)}},
        {"a folder in multiply", {background(c), folder("mul ", {layer(c, {0, 0, 6, 5}, 17), layer(c, {1, 1, 3, 3}, 18, "scrn")})}},
        {"a pass-through folder with a mask", {background(c), withMask(folder("pass", {layer(c, {0, 0, 6, 5}, 19, "over")}))}},
        {"an isolated folder with a mask", {background(c), withMask(folder("norm", {layer(c, {0, 0, 6, 5}, 19, "over")}))}},
        {"nested folders", {background(c), folder("pass", {layer(c, {0, 0, 6, 5}, 20), folder("scrn", {layer(c, {0, 0, 3, 5}, 21), folder("pass", {layer(c, {2, 0, 4, 5}, 22, "diff")}, 100)})}, 200)}},
        {"a layer clipped to a folder", {background(c), clipping(folder("norm", {layer(c, {0, 0, 3, 5}, 23)}), {layer(c, {0, 0, 6, 5}, 24, "mul ")})}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        expectComposed(c, k.stack);
    }
}

// A document of 16 bits a channel keeps its layers in a block of their own; saved
// without a composite it used to come out as the white page stored in its place.
TEST(PsdComposition, SixteenBitLayersFromTheirOwnBlock)
{
    for (int channels : {3, 1}) {
        SCOPED_TRACE(channels == 3 ? "RGB" : "grey");
        const Canvas c{6, 5, channels, 16};
        StackNode top = layer(c, {1, 1, 4, 3}, 31, "mul ");
        top.compression = Compression::ZipPredicted;
        expectComposed(c, {background(c, 30), top});
    }
}

TEST(PsdComposition, LargeDocumentsToo)
{
    Canvas c;
    c.large = true;
    StackNode top = layer(c, {1, -1, 4, 5}, 41, "over");
    top.compression = Compression::PackBits;
    top.mask = maskOf(c, {0, 1, 5, 3}, 0, 42);
    expectComposed(c, {background(c, 40), folder("norm", {top, layer(c, {0, 0, 6, 5}, 43, "mul ")}, 200)});
}
