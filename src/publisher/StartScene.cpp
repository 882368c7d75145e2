// The consent screen's content: a backdrop, the start-policy panel with its tick box, hint arrows
// and accept button, the policy window with its links, opt-out switch, agree and quit buttons, and
// the small banner that opens the window again; a returning player, who passes straight on, gets
// none of it.
#include "publisher/StartScene.h"

#include "engine/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRoot.h"
#include "publisher/PrivacyPolicy.h"
#include "publisher/PublisherCanvas.h"
#include "ui/Widgets.h"

namespace gridhold {
namespace {
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;
using namespace Widgets;

constexpr Vector2 kCentre{0.5f, 0.5f};

// The anchor is a point of the parent and the pivot a point of the new box, both as fractions from
// the lower left; position is the offset between them. With both at {0.5, 1}, a position of {0,
// -40} puts the box's top edge 40 below the parent's.
engine::Text* AddDarkText(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pivot, Vector2 position,
                          Vector2 size, const std::string& text, float fontSize,
                          TextAnchor alignment = TextAnchor::MiddleCenter) {
    RectTransform* rt = Box(name, parent, anchor, pivot, position, size);
    return AddDarkLabel(&rt->gameObject(), text, fontSize, alignment);
}

// The pivot is the centre, so position names the middle of the 64 by 64 box. One image serves both
// states: the toggle gets it as its graphic, along with a picture for on and one for off.
engine::Toggle* MakeTickBox(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position) {
    RectTransform* rt = Box(name, parent, anchor, kCentre, position, {64, 64});
    auto* image = rt->gameObject().AddComponent<engine::Image>();
    image->type = engine::Image::Type::Simple;
    auto* toggle = rt->gameObject().AddComponent<engine::Toggle>();
    toggle->graphic = image;
    toggle->onSprite = Picture("tickbox_on");
    toggle->offSprite = Picture("tickbox_off");
    return toggle;
}

// The pivot is the middle of the top edge, so position is where the arrow's top touches and the 56
// units of its body hang below, under the control it points at.
GameObject* MakeHintArrow(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position) {
    RectTransform* rt = Box(name, parent, anchor, {0.5f, 1}, position, {56, 56});
    AddIcon(&rt->gameObject(), "selection_arrow", {1, 0.85f, 0.2f, 1});
    return &rt->gameObject();
}

void BuildBackdrop(GameObject* canvas) {
    auto* cover = Fill("Backdrop", canvas)->gameObject().AddComponent<engine::Image>();
    cover->sprite = Picture("cover");
    cover->type = engine::Image::Type::Tiled;
    cover->pixelsPerUnit = kPixelsPerUnit;
    // With a picture the white tint leaves its colours alone; without one the image has no sprite
    // and the tint itself becomes a plain green backdrop.
    cover->color = cover->sprite ? engine::Color{1, 1, 1, 1} : engine::Color{0.3f, 0.55f, 0.25f, 1};
    // Pure decoration, so it must not catch clicks.
    cover->raycastTarget = false;
    auto* title = Box("GameTitle", canvas, {0.5f, 1}, {0.5f, 1}, {0, -24}, {800, 90});
    AddLabel(&title->gameObject(), "Gridhold", 72);
}

// Builds the panel first, then stores its parts in the policy's fields and connects the controls
// to the policy's methods. DescribeConsent reads several of the same fields, so one left unset
// here also changes the state dump.
void BuildStartPanel(PrivacyPolicy& policy, GameObject* canvas) {
    // Between the title and the strip the policy banner takes along the bottom edge.
    RectTransform* rt = Box("StartPolicy", canvas, kCentre, kCentre, {0, -10}, {880, 470});
    GameObject* panel = &rt->gameObject();
    AddPicture(panel, "panel", Widgets::Colors::kPanel);
    AddDarkText(panel, "Title", {0.5f, 1}, {0.5f, 1}, {0, -40}, {760, 60}, "Welcome!", 46);
    AddDarkText(panel, "Message", {0.5f, 1}, {0.5f, 1}, {0, -110}, {780, 110},
                "Before you play, please read our Privacy Policy.\n"
                "It says what the game and its advertising partners\n"
                "collect, and how you can limit it.", 28);
    // The box spans -322 to -258 across and the label starts at -240, which leaves 18 between
    // them. Both sit at height -40 with a vertical pivot of one half, so they stay in line if both
    // heights change together.
    engine::Toggle* tick = MakeTickBox(panel, "StartPolicyToggle", {0.5f, 0.5f}, {-290, -40});
    AddDarkText(panel, "TickLabel", {0.5f, 0.5f}, {0, 0.5f}, {-240, -40}, {600, 56},
                "I have read and accept the Privacy Policy", 28, TextAnchor::MiddleLeft);
    ButtonParts read = MakeButton("ReadPolicyButton", panel, {0.5f, 0}, {0.5f, 0}, {-100, 44}, {260, 84}, "button", "",
                                  "Read policy");
    // Hangs from the lower right corner, while the read button hangs from the bottom centre. On
    // the 880 wide panel the read button spans -230 to 30 and this one 132 to 392, measured from
    // the middle.
    ButtonParts accept = MakeButton("AcceptStartPolicyButton", panel, {1, 0}, {1, 0}, {-48, 44}, {260, 84},
                                    "button_green", "", "ACCEPT");
    // The group gives the button and its caption one shared opacity; the state dump reports it as
    // "acceptOpacity".
    auto* group = accept.button->gameObject().AddComponent<engine::CanvasGroup>();

    policy._startPolicy = panel;
    policy._startPolicyToggle = tick;
    // The tick box is centred at -40 and is 64 high, so its lower edge is at -72 and the arrow
    // starts 4 below it. Move the two together.
    policy._startPolicyArrowA = MakeHintArrow(panel, "StartPolicyArrowA", {0.5f, 0.5f}, {-290, -76});
    // The accept button's centre is 48 + 260 / 2 = 178 from the right edge, and its lower edge is
    // at 44, so this arrow also starts 4 below its control. A change to the button's size or place
    // needs new numbers here.
    policy._startPolicyArrowB = MakeHintArrow(panel, "StartPolicyArrowB", {1, 0}, {-178, 40});
    policy._acceptStartPolicyButton = accept.button;
    policy._acceptStartPolicyButtonCanvasGroup = group;
    tick->onValueChanged.Add(&policy, &PrivacyPolicy::OnStartPolicyToggled);
    accept.button->onClick.Add(&policy, &PrivacyPolicy::OnClickAcceptStartPolicy);
    // Leads to the same window as the policy banner's button.
    read.button->onClick.Add(&policy, &PrivacyPolicy::ActivatePolicyGUI);
}

void AddLinkButtons(PrivacyPolicy& policy, GameObject* panel) {
    struct Link {
        const char* name;
        const char* caption;
        PolicyPage page;
    };
    // The order decides the place on the panel: the first four entries fill the upper row, the
    // other three the lower one.
    static constexpr Link kLinks[] = {
        {"PublisherPolicyButton", "Our policy", PolicyPage::Publisher},
        {"StoreServicesPolicyButton", "Store services", PolicyPage::StoreServices},
        {"InterstitialNetworkPolicyButton", "Advert network A", PolicyPage::InterstitialNetwork},
        {"VideoNetworkPolicyButton", "Video adverts", PolicyPage::VideoNetwork},
        {"BannerNetworkPolicyButton", "Advert network B", PolicyPage::BannerNetwork},
        {"AnalyticsOptOutButton", "Analytics opt-out", PolicyPage::AnalyticsOptOut},
        {"EngineAdsPolicyButton", "Engine adverts", PolicyPage::EngineAds},
    };
    // The bound repeats the number of entries in kLinks and must change with it. Column is i % 4
    // and row is i / 4, so entry 5 lands in column 1 of row 1, at (-330 + 220, 40 - 76) = (-110,
    // -36). Steps of 220 and 76 leave gaps of 14 and 10 around buttons of 206 by 66. An eighth
    // entry would still fit the lower row; a ninth would start a third.
    for (int i = 0; i < 7; ++i) {
        Vector2 position{-330.0f + 220 * static_cast<float>(i % 4), 40.0f - 76 * static_cast<float>(i / 4)};
        ButtonParts link = MakeButton(kLinks[i].name, panel, kCentre, kCentre, position, {206, 66}, "button", "",
                                      kLinks[i].caption);
        PolicyPage page = kLinks[i].page;
        // OpenPage needs to know which page, so a lambda carries it in place of a plain member
        // pointer. It holds a handle, not the reference, so a click after the policy is gone does
        // nothing, and it copies the page because the loop variable ends with each turn.
        engine::Handle<PrivacyPolicy> owner(&policy);
        link.button->onClick.Add([owner, page] {
            if (PrivacyPolicy* p = owner.get()) p->OpenPage(page);
        });
    }
}

// The window is a full-canvas object that holds both the blocker and the panel. Storing that outer
// object in _UI means that switching it off takes the blocker away too, so it cannot go on
// catching clicks meant for the start panel.
void BuildPolicyWindow(PrivacyPolicy& policy, GameObject* canvas) {
    GameObject* window = &Fill("PolicyWindow", canvas)->gameObject();
    AddBlocker(window);
    RectTransform* rt = Box("Panel", window, kCentre, kCentre, {0, 0}, {980, 620});
    GameObject* panel = &rt->gameObject();
    AddPicture(panel, "panel", Widgets::Colors::kPanel);
    AddDarkText(panel, "Title", {0.5f, 1}, {0.5f, 1}, {0, -36}, {760, 60}, "Privacy Policy", 44);
    engine::Text* text = AddDarkText(panel, "MainText", {0.5f, 1}, {0.5f, 1}, {0, -100}, {880, 120},
                                     "Gridhold shows adverts from two advertising networks.\n"
                                     "They may use data about your device to choose adverts.\n"
                                     "Each page below explains what is collected.", 26);
    AddLinkButtons(policy, panel);
    // Label and switch share the height 172 and a vertical pivot of one half, so their middles
    // line up though one is 56 high and the other 58.
    AddDarkText(panel, "OptOutLabel", {0, 0}, {0, 0.5f}, {60, 172}, {520, 56}, "Limit tracking (opt out)", 28,
                TextAnchor::MiddleLeft);
    RectTransform* switchRt = Box("OptOutToggle", panel, {0, 0}, {0, 0.5f}, {560, 172}, {104, 58});
    // Put together like the tick box, but from the wider switch pictures and placed by its left
    // edge, which is why MakeTickBox, with its fixed square size and centre pivot, does not serve
    // here.
    auto* switchImage = switchRt->gameObject().AddComponent<engine::Image>();
    switchImage->type = engine::Image::Type::Simple;
    auto* optOut = switchRt->gameObject().AddComponent<engine::Toggle>();
    optOut->graphic = switchImage;
    optOut->onSprite = Picture("toggle_on");
    optOut->offSprite = Picture("toggle_off");
    ButtonParts agree = MakeButton("AgreePolicyButton", panel, {1, 0}, {1, 0}, {-48, 40}, {240, 80}, "button_green", "",
                                   "AGREE");
    ButtonParts quit = MakeButton("QuitButton", panel, {0, 0}, {0, 0}, {48, 40}, {240, 80}, "button_red", "", "QUIT");
    engine::Button* close = MakeCloseButton(panel);

    policy._UI = window;
    // The field takes the text's game object, not the Text component.
    policy._mainText = &text->gameObject();
    policy._optOutToggle = optOut;
    // Connected after the pictures and the policy's field are set, so the handler finds a complete
    // switch.
    optOut->onValueChanged.Add(&policy, &PrivacyPolicy::OnOptOutToggled);
    agree.button->onClick.Add(&policy, &PrivacyPolicy::AgreePolicy);
    quit.button->onClick.Add(&policy, &PrivacyPolicy::OnButtonOptOutQuit);
    // Closing and agreeing go to different methods, so the close button does not stand for consent
    // by itself.
    close->onClick.Add(&policy, &PrivacyPolicy::ClosePolicyGUI);
}

void BuildPolicyBanner(PrivacyPolicy& policy, GameObject* canvas) {
    // Low enough that it and its close button stay clear of the start panel and its hint arrows.
    RectTransform* rt = Box("PolicyBanner", canvas, {0.5f, 0}, {0.5f, 0}, {0, 8}, {520, 72});
    GameObject* banner = &rt->gameObject();
    AddPicture(banner, "panel_dark", {0.2f, 0.15f, 0.1f, 0.9f});
    // Shifted 30 left of the middle: on the 520 wide banner it leaves 40 free on the left and 100
    // on the right, where the close button needs the room.
    ButtonParts open = MakeButton("OpenPolicyButton", banner, kCentre, kCentre, {-30, 0}, {380, 56}, "button", "",
                                  "Privacy Policy");
    engine::Button* close = MakeCloseButton(banner);
    policy._UIBanner = banner;
    open.button->onClick.Add(&policy, &PrivacyPolicy::ActivatePolicyGUI);
    close->onClick.Add(&policy, &PrivacyPolicy::ClosePolicyBannerGUI);
    // Built hidden, so the banner is not on screen until its object is made active through
    // _UIBanner.
    banner->SetActive(false);
}
}  // namespace

// Sets up the font, the event handling and the canvas with its policy component, then adds the
// visible parts if they are needed. The order matters: the builders take the policy by reference
// and hang their objects under the canvas, so both must exist first.
void BuildStartScene() {
    // Comes before the first label, so that every text built below has a default font to use.
    engine::Text::SetDefaultFont(engine::Font::Load("fonts/GameFont.ttf"));
    GameObject* ui = GameObject::Create("PrivacyPolicyUI");
    ui->AddComponent<engine::EventSystem>();
    ui->AddComponent<engine::UIRoot>();
    GameObject* canvas = MakePublisherCanvas("PolicyCanvas", PublisherLayer::kConsent);
    // Added before the test for a returning player, so that the policy exists in both cases. For a
    // returning player its panel fields simply stay empty.
    auto* policy = canvas->AddComponent<PrivacyPolicy>();
    policy->_canvas = canvas->GetComponent<engine::Canvas>();
    // A returning player passes straight on to the village at the end of the first frame, which
    // is not drawn: the backdrop and the consent panels are built only for a player who has still
    // to answer (laying out and lettering a backdrop nobody sees took longer than building the village).
    if (PrivacyPolicy::AgreedStartPolicy()) return;
    // Each builder fills its own fields of the policy and reads none set by another; what they
    // share is the canvas and the policy.
    BuildBackdrop(canvas);
    BuildStartPanel(*policy, canvas);
    BuildPolicyWindow(*policy, canvas);
    BuildPolicyBanner(*policy, canvas);
}

}  // namespace gridhold
