// Composes mock screens from the atlas exactly as the game draws pictures: nine-slice frames
// with their borders kept at display scale, and white pictures multiplied by a tint.
#include "Preview.h"

#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace uiart {

namespace {

// Paints two mock screens, one above the other, into a float image and writes it as a PNG. Each
// screen function lays its ground first and then its pictures from back to front, since every draw
// blends over what is already there. Draw looks a picture up on the atlas page and cuts it into
// nine patches; Blit samples the page for each screen pixel of a patch and hands the colour to
// Put. Screen only refers to the atlas, which must outlive it.
constexpr float ART_SCALE = 0.5f; // the art is drawn at twice its size on a 1280 x 720 screen
constexpr int SCREEN_W = 1280, SCREEN_H = 720;

class Screen {
public:
    Screen(const Atlas& atlas, int height) : _atlas(atlas), _height(height), _pixels(static_cast<size_t>(SCREEN_W * height) * 3) {}

    // Fills SCREEN_H rows from top. Put doesn't check its coordinates, so all these rows must lie
    // within the image.
    void Ground(int top, uint32_t light, uint32_t dark) {
        for (int y = top; y < top + SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x) {
                // An isometric checker stands in for the grass grid.
                const int u = (x + 2 * y) / 64, v = (x - 2 * y + 4096) / 64;
                // u and v count bands along the two diagonals, and the parity of their sum picks
                // the colour. The 4096 keeps v's dividend positive (at x = 0, y = 1439 it is
                // 1218), because integer division rounds towards zero and would double the band
                // there. It is 64 * 64, so it adds an even 64 and leaves the colours as they are.
                const Color c = Hex((u + v) % 2 ? light : dark);
                Put(x, y, {c.r, c.g, c.b, 1.0f});
            }
    }

    // Draws a picture into the rectangle (x, y, w, h) given in screen pixels.
    void Draw(const std::string& name, float x, float y, float w, float h, Color tint = Hex(0xFFFFFF)) {
        const Placement* p = _atlas.Find(name);
        if (!p) throw std::runtime_error("preview: no picture " + name);
        const auto& b = p->layout.border;
        const float sw = static_cast<float>(p->layout.width), sh = static_cast<float>(p->layout.height);
        // Cut lines in the picture's own pixels; the border is ordered left, top, right, bottom.
        const float srcX[4] = {0, static_cast<float>(b[0]), sw - static_cast<float>(b[2]), sw};
        const float srcY[4] = {0, static_cast<float>(b[1]), sh - static_cast<float>(b[3]), sh};
        // The same cuts on screen. Borders are scaled by ART_SCALE alone, and the middle takes up
        // the rest: with borders of 40 and w = 240 the cuts fall at 0, 20, 220 and 240 from x. A
        // zero border gives an empty strip, which Blit skips.
        const float dstX[4] = {x, x + static_cast<float>(b[0]) * ART_SCALE, x + w - static_cast<float>(b[2]) * ART_SCALE, x + w};
        const float dstY[4] = {y, y + static_cast<float>(b[1]) * ART_SCALE, y + h - static_cast<float>(b[3]) * ART_SCALE, y + h};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                Blit(*p, {srcX[i], srcY[j], srcX[i + 1], srcY[j + 1]}, {dstX[i], dstY[j], dstX[i + 1], dstY[j + 1]}, tint);
    }
    // A picture at its natural display size, centred on (cx, cy).
    void Icon(const std::string& name, float cx, float cy, float scale = 1.0f) {
        const Placement* p = _atlas.Find(name);
        // A picture 128 pixels wide at scale 0.85 comes out 128 * 0.5 * 0.85 = 54.4 wide on
        // screen.
        const float w = static_cast<float>(p->layout.width) * ART_SCALE * scale, h = static_cast<float>(p->layout.height) * ART_SCALE * scale;
        Draw(name, cx - w / 2, cy - h / 2, w, h);
    }

    std::vector<uint8_t> Rgba() const {
        std::vector<uint8_t> out;
        for (size_t i = 0; i < _pixels.size(); i += 3) {
            // Clamping before rounding keeps the value within a byte.
            for (size_t c = 0; c < 3; ++c) out.push_back(static_cast<uint8_t>(std::lround(std::clamp(_pixels[i + c], 0.0f, 1.0f) * 255)));
            out.push_back(255);
        }
        return out;
    }
    int Height() const { return _height; }

private:
    // Blends a straight-alpha colour over the pixel. There is no range check: Blit clips
    // beforehand, and Ground depends on its top.
    void Put(int x, int y, Color c) {
        float* px = &_pixels[static_cast<size_t>(y * SCREEN_W + x) * 3];
        px[0] = c.r * c.a + px[0] * (1 - c.a);
        px[1] = c.g * c.a + px[1] * (1 - c.a);
        px[2] = c.b * c.a + px[2] * (1 - c.a);
    }
    // Bilinear sample of the page, premultiplied, at page coordinates.
    Color Sample(float u, float v) const {
        // Texel centres lie at half coordinates, hence the 0.5. For u = 10.25, x0 is 9 and fx is
        // 0.75, so texel 9 weighs a quarter and texel 10 three quarters.
        const int x0 = static_cast<int>(std::floor(u - 0.5f)), y0 = static_cast<int>(std::floor(v - 0.5f));
        const float fx = u - 0.5f - static_cast<float>(x0), fy = v - 0.5f - static_cast<float>(y0);
        Color sum;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const int sx = std::clamp(x0 + i, 0, _atlas.width - 1), sy = std::clamp(y0 + j, 0, _atlas.height - 1);
                const uint8_t* t = &_atlas.rgba[static_cast<size_t>(sy * _atlas.width + sx) * 4];
                const float weight = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
                // The page holds straight alpha. Weighting each colour by its alpha stops the
                // hidden colour of transparent texels from tinting the edges.
                const float a = static_cast<float>(t[3]) / 255.0f * weight;
                sum.r += static_cast<float>(t[0]) / 255.0f * a;
                sum.g += static_cast<float>(t[1]) / 255.0f * a;
                sum.b += static_cast<float>(t[2]) / 255.0f * a;
                sum.a += a;
            }
        return sum;
    }
    void Blit(const Placement& p, Box src, Box dst, Color tint) {
        // Skips the empty patches of borderless pictures, and keeps the divisions below from
        // dividing by zero.
        if (dst.Width() <= 0 || dst.Height() <= 0) return;
        for (int y = std::max(0, static_cast<int>(dst.top)); y < std::min(_height, static_cast<int>(std::ceil(dst.bottom))); ++y)
            for (int x = std::max(0, static_cast<int>(dst.left)); x < std::min(SCREEN_W, static_cast<int>(std::ceil(dst.right))); ++x) {
                const float tx = (static_cast<float>(x) + 0.5f - dst.left) / dst.Width();
                const float ty = (static_cast<float>(y) + 0.5f - dst.top) / dst.Height();
                // The loops cover whole pixels, but only those whose centre lies in the patch are
                // drawn: a patch from 20.6 leaves pixel 20, centred on 20.5, to its left
                // neighbour.
                if (tx < 0 || tx > 1 || ty < 0 || ty > 1) continue;
                const Color c = Sample(static_cast<float>(p.x) + src.left + tx * src.Width(), static_cast<float>(p.y) + src.top + ty * src.Height());
                if (c.a <= 0) continue;
                // Sample returns premultiplied colour and Put expects straight, so alpha is
                // divided out again; the check above rules out zero.
                Put(x, y, {c.r / c.a * tint.r, c.g / c.a * tint.g, c.b / c.a * tint.b, c.a * tint.a});
            }
    }

    const Atlas& _atlas;
    int _height;
    // Three floats per pixel, row by row from the top. No alpha is stored, as the ground makes the
    // image opaque; Rgba adds 255.
    std::vector<float> _pixels;
};

void ResourceBar(Screen& s, float y, const std::string& icon, Color tint, float fill) {
    s.Draw("bar_bg", 1000, y, 240, 34);
    // fill runs from 0 to 1 over 228 pixels, which leaves 6 free at each end of the bar. The width
    // never drops below the height: 0.1 would give 22.8 and becomes 24.
    s.Draw("bar_fill", 1006, y + 5, std::max(24.0f, 228 * fill), 24, tint);
    s.Icon(icon, 1000, y + 17, 0.85f);
}

void IconButton(Screen& s, const std::string& base, const std::string& icon, float x, float y, float w, float h, float iconScale = 1.0f) {
    s.Draw(base, x, y, w, h);
    // The icon sits 3 pixels above the middle, except on a pressed button, where it is centred and
    // so seems to sink.
    s.Icon(icon, x + w / 2, y + h / 2 - (base == "button_pressed" ? 0 : 3), iconScale);
}

void VillageScreen(Screen& s) {
    s.Ground(0, 0x7CC456, 0x6DB54A);
    // A selected building being dragged: footprint cells, corner arrows, health bar.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) s.Draw(i == 2 && j == 0 ? "grid_cell_bad" : "grid_cell_ok", 120 + i * 32, 170 + j * 32, 32, 32);
    s.Icon("selection_arrow", 168, 150);
    s.Draw("health_bg", 132, 118, 72, 16);
    // The fill is inset by 3 on each side, so 46 of 66 pixels shows about 70 percent health.
    s.Draw("health_fill", 135, 121, 46, 10, Hex(0xFFEB04));
    ResourceBar(s, 20, "icon_gold", Hex(0xFFC928), 0.4f);
    ResourceBar(s, 66, "icon_elixir", Hex(0xD45CFF), 0.3f);
    ResourceBar(s, 112, "icon_diamond", Hex(0x3FE0A8), 1.0f);
    IconButton(s, "button_round", "icon_attack", 20, 590, 110, 110, 1.1f);
    IconButton(s, "button_round", "icon_shop", 1150, 590, 110, 110, 1.1f);
    IconButton(s, "button_round", "icon_settings", 20, 20, 72, 72, 0.8f);
    // The shop window with a row of tiles.
    s.Draw("panel", 240, 300, 800, 280);
    IconButton(s, "button_red", "icon_close", 1000, 286, 56, 56, 0.55f);
    const char* thumbs[] = {"icon_swordman", "icon_attack", "icon_gold", "icon_home", "icon_diamond"};
    for (int i = 0; i < 5; ++i) {
        s.Draw("tile", 270 + static_cast<float>(i) * 150, 330, 136, 160);
        s.Icon(thumbs[i], 338 + static_cast<float>(i) * 150, 400);
    }
    IconButton(s, "button", "icon_next", 560, 505, 160, 58, 0.6f);
    // Item options under a selection, and the builders-busy notice.
    const char* options[] = {"icon_info", "icon_upgrade", "icon_train", "icon_remove"};
    for (int i = 0; i < 4; ++i) IconButton(s, "button_round", options[i], 440 + static_cast<float>(i) * 84, 610, 76, 76, 0.75f);
    s.Draw("notice_busy", 470, 200, 340, 70);
    s.Icon("icon_hammer", 510, 232, 0.7f);
    s.Icon("icon_timer", 770, 232, 0.7f);
}

void RaidScreen(Screen& s) {
    s.Ground(SCREEN_H, 0xA9B86A, 0x98A85C);
    // Added to every y below, to place this screen in the lower half of the image.
    const float top = SCREEN_H;
    s.Draw("panel_dark", 20, top + 600, 260, 104);
    IconButton(s, "button_pressed", "icon_swordman", 34, top + 612, 110, 80, 0.62f);
    IconButton(s, "button", "icon_archer", 156, top + 612, 110, 80, 0.62f);
    IconButton(s, "button_green", "icon_next", 1020, top + 620, 110, 80, 0.7f);
    IconButton(s, "button_red", "icon_home", 1140, top + 620, 110, 80, 0.7f);
    IconButton(s, "button_disabled", "icon_attack", 890, top + 620, 110, 80, 0.7f);
    // The result window: ribbon and stars over a panel.
    s.Draw("panel", 360, top + 170, 560, 360);
    s.Draw("ribbon", 330, top + 130, 620, 90);
    s.Icon("star_full", 540, top + 280, 0.9f);
    s.Icon("star_full", 640, top + 262, 1.1f);
    s.Icon("star_empty", 740, top + 280, 0.9f);
    IconButton(s, "button_green", "icon_home", 560, top + 430, 160, 70, 0.7f);
    // The settings strip with toggles and sound icons (the music is switched off).
    s.Draw("panel_dark", 20, top + 20, 300, 140);
    s.Icon("icon_music", 60, top + 55, 0.6f);
    s.Icon("icon_off", 60, top + 55, 0.6f);
    s.Icon("toggle_off", 140, top + 55, 0.7f);
    s.Icon("icon_sound", 60, top + 120, 0.6f);
    s.Icon("toggle_on", 140, top + 120, 0.7f);
    s.Draw("cover", 1000, top + 20, 256, 128);
    // Lies over the right half of the cover before it, so one and two layers can be compared.
    s.Draw("cover", 1128, top + 20, 128, 128);
}

} // namespace

void WritePreview(const Atlas& atlas, const std::filesystem::path& file) {
    Screen screen(atlas, 2 * SCREEN_H);
    VillageScreen(screen);
    RaidScreen(screen);
    const auto png = EncodePng(SCREEN_W, screen.Height(), screen.Rgba());
    // Binary mode stops Windows from altering newline bytes in the PNG.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
}

} // namespace uiart
