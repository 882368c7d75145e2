// Every window laid out at a desktop size, a wide phone and a 4:3 window: each text fits its box
// without being squeezed, no text runs into another text or an icon, no two controls (or their
// touch areas) overlap, controls are never smaller than a finger on a real phone, and nothing
// leaves the screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Screen.h"
#include "ui/ProgressPanelScript.h"
#include "ui/SettingsPanelScript.h"
#include "ui/UIManager.h"
#include "ui/WindowTemplates.h"
#include "unit/ui/GameUITestSupport.h"

using namespace engine;
using namespace gridhold;
using uitest::GameUIWorld;

namespace {

// One thing found on the screen, in window pixels. The path names it in failure messages, and the
// object lets related elements be told from strangers.
struct Element {
    std::string path;
    UIRect rect;
    const GameObject* object;
    UIRect touch{};  // controls: where a finger presses them
};

// A control's touch area: never smaller than a finger on the real screen.
UIRect TouchArea(const UIRect& r) {
    // The area grows around the control's centre, and only in the direction that is too small.
    // With a finger of 40 pixels, a 30 x 60 control becomes 40 x 60, 5 pixels wider on each side.
    float finger = Selectable::kMinTouchDp * Screen::densityScale();
    float w = std::max(r.width, finger), h = std::max(r.height, finger);
    return {r.center().x - w / 2, r.center().y - h / 2, w, h};
}

std::string PathOf(const GameObject& o) {
    std::string path = o.name();
    // Walks up to the root and puts each parent's name in front, so the result reads from the root
    // down.
    for (Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

// An object does not count as its own ancestor; callers compare for identity separately.
bool IsAncestor(const GameObject* ancestor, const GameObject* o) {
    for (Transform* t = o->transform().parent(); t; t = t->parent())
        if (&t->gameObject() == ancestor) return true;
    return false;
}

// The ink of a label: its measured block where the alignment puts it in the box.
UIRect InkOf(const Text& text, const UIPlacement& p) {
    // The block is measured at the size the text is really drawn with, then scaled from box units
    // to window pixels. The free space is shared out by the alignment: in a 200 wide box, ink 120
    // wide with a factor of 0.5 starts 40 from the left. The y axis points up, so the vertical
    // share is taken off the top edge and the height below it.
    Vector2 block = text.MeasureAt(text.FittedFontSize(p.size));
    UIRect box = p.ScreenRect();
    float w = block.x * p.scale.x, h = block.y * p.scale.y;
    float x = box.x + (box.width - w) * HorizontalFactor(text.alignment);
    float top = box.yMax() - (box.height - h) * VerticalFactor(text.alignment);
    return {x, top - h, w, h};
}

// Collect has to run before Check, which only compares the lists it finds. Both add to problems
// instead of failing at once, so one run reports everything wrong with a window.
struct Layout {
    std::vector<Element> texts, icons, controls, panels;
    std::vector<std::string> problems;

    void Collect() {
        for (Canvas* canvas : Canvas::SortedCanvases())
            canvas->Visit([this](const UIVisit& v) {
                // Fully transparent objects are not seen, so they cannot collide with anything.
                if (v.alpha <= 0) return;
                // A scroll area shows only what lies inside its clip; the rest is scrolled away.
                if (v.clipped && !v.clip.Overlaps(v.rect)) return;
                const GameObject* o = v.object;
                // Cuts an element to the visible part of its scroll area; otherwise a half
                // scrolled entry would seem to overlap what lies beyond the clip.
                auto shown = [&v](UIRect r) { return v.clipped ? r.Intersect(v.clip) : r; };
                std::string path = PathOf(*o);
                if (auto* text = o->GetComponent<Text>(); text && !text->text.empty()) {
                    Vector2 natural = text->MeasureAt(text->fontSize);
                    float fitted = text->FittedFontSize(v.placement.size);
                    Vector2 ink = text->MeasureAt(fitted);
                    // Compared in the box's own units, before scaling, with half a unit of slack
                    // for rounding.
                    if (ink.x > v.placement.size.x + 0.5f || ink.y > v.placement.size.y + 0.5f)
                        problems.push_back(path + " \"" + text->text + "\" does not fit its box");
                    // Shrinking to fit is allowed down to half the intended size: a 40 text fitted
                    // at 20 passes, one at 18 is reported.
                    if (fitted < text->fontSize * 0.5f && natural.x > 0)
                        problems.push_back(path + " \"" + text->text + "\" is squeezed to " + std::to_string(fitted));
                    texts.push_back({path, shown(InkOf(*text, v.placement)), o});
                }
                // Images that keep their aspect are taken as icons, and only the part they really
                // draw counts. Other images, such as stretched backgrounds, are left out because
                // texts may lie on them.
                if (auto* image = o->GetComponent<Image>(); image && image->preserveAspect)
                    icons.push_back({path, shown(image->DrawnRect(v.rect)), o});
                if (o->GetComponent<Selectable>())
                    controls.push_back({path, shown(v.rect), o, shown(TouchArea(v.rect))});
                if (o->GetComponent<ProgressPanelScript>()) panels.push_back({path, shown(v.rect), o});
            });
    }

    void ExpectApart(const std::vector<Element>& a, const std::vector<Element>& b, const char* what) {
        for (const Element& x : a)
            for (const Element& y : b) {
                // A label on its own button overlaps it by design, so an element is never compared
                // with itself or with its parents and children.
                if (x.object == y.object || IsAncestor(x.object, y.object) || IsAncestor(y.object, x.object)) continue;
                // When a list is compared with itself, each pair would come up twice. Elements of
                // one vector lie in address order, so this keeps only x before y: three elements
                // give 3 pairs, not 6.
                if (&a == &b && &x >= &y) continue;
                if (x.rect.Overlaps(y.rect)) problems.push_back(std::string(what) + ": " + x.path + " and " + y.path);
            }
    }

    void Check() {
        UIRect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        for (const auto* list : {&texts, &controls, &panels})
            for (const Element& e : *list)
                if (!screen.Encloses(e.rect, 0.5f)) problems.push_back(e.path + " leaves the screen");
        ExpectApart(texts, texts, "texts overlap");
        ExpectApart(texts, icons, "a text runs into an icon");
        ExpectApart(texts, panels, "a text runs into a resource panel");
        ExpectApart(controls, controls, "controls overlap");
        ExpectApart(controls, panels, "a control overlaps a resource panel");
        ExpectApart(panels, panels, "resource panels overlap");
        // ExpectApart looks at rect, so the touch areas are moved there in a copy. The object goes
        // along, or the test for related elements would not work.
        std::vector<Element> touch;
        for (const Element& c : controls) touch.push_back({c.path, c.touch, c.object});
        ExpectApart(touch, touch, "touch areas overlap");
    }
};

struct WindowCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and get everything they
    // need from the world passed in.
    void (*open)(GameUIWorld&);
    // The transition sets its own shorter time, because it has to be looked at while the cover is
    // still up.
    float settle = 1;  // seconds until it is looked at: after every show animation
};

const WindowCase kWindows[] = {
    {"village overlay with settings open",
     [](GameUIWorld& g) {
         g.ui->ShowGameOverlayWindow();
         g.Find("GameOverlayWindow/SettingsPanel")->SetActive(true);
     }},
    {"raid overlay", [](GameUIWorld& g) { g.ui->ShowAttackOverlayWindow(); }},
    {"victory", [](GameUIWorld& g) { g.ui->ShowResultWindow(true, 10, 10); }},
    {"defeat", [](GameUIWorld& g) { g.ui->ShowResultWindow(false, 0, 0); }},
    {"builders busy over the village",
     [](GameUIWorld& g) {
         g.ui->ShowGameOverlayWindow();
         g.ui->ShowBuildersBusyWindow();
     }},
    {"village not saved over the village",
     [](GameUIWorld& g) {
         g.ui->ShowGameOverlayWindow();
         g.ui->ShowWindow(WindowTemplates::SaveFailedWindow());
     }},
    {"item options over the village",
     [](GameUIWorld& g) {
         g.ui->ShowGameOverlayWindow();
         g.ui->ShowItemOptions();
     }},
    {"transition (while it covers the screen)", [](GameUIWorld& g) { g.ui->ShowSceneEnteringWindow({}); }, 0.31f},
    {"shop", [](GameUIWorld& g) { g.ui->ShowShopWidow(); }},
    {"training", [](GameUIWorld& g) { g.ui->ShowTrainTroopsWindow(); }},
    {"item information", [](GameUIWorld& g) { g.ui->ShowInfoWindow(); }},
};

TEST(WindowLayoutTest, EveryWindowFitsAtEverySize) {
    struct Size {
        int w, h;
        // The density changes no pixels of the window but enlarges the touch areas, which is why
        // 2400 x 1080 appears with 1 and with 2.625.
        float density;
    } sizes[] = {{1280, 720, 1}, {2400, 1080, 1}, {800, 600, 1}, {2400, 1080, 2.625f}, {2560, 1440, 2}};
    for (const Size& s : sizes)
        for (const WindowCase& window : kWindows) {
            SCOPED_TRACE(std::string(window.name) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                         " density " + std::to_string(s.density));
            // A new world for every size and window, so nothing left open by one case shows up in
            // the next.
            GameUIWorld game(s.w, s.h, s.density);
            game.SettleTransition();
            game.ui->CloseAllWindows();
            // Closed windows go away in the next frame; without it the start windows would still
            // be laid out beneath the one under test.
            game.Frame();
            window.open(game);
            game.RunFor(window.settle);
            Layout layout;
            layout.Collect();
            // Without this, a window that failed to open would pass, since empty lists hold no
            // problems.
            EXPECT_FALSE(layout.texts.empty() && layout.controls.empty()) << "the window shows something";
            layout.Check();
            for (const std::string& p : layout.problems) ADD_FAILURE() << p;
        }
}

}  // namespace
