#include "ui/RulesChoiceWindowScript.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

#include "engine/ui/UIAnimator.h"
#include "rules/RulesInForce.h"
#include "scene/SceneManager.h"
#include "ui/Widgets.h"

namespace gridhold {

using engine::GameObject;
using engine::Vector2;

namespace {
constexpr Vector2 kChoicePanelSize{980, 460};
// Under the 1.6 aspect at which a button puts its caption beside its icon: the picture stands above
// the rule set's name, and both names fit at the full caption size.
constexpr Vector2 kChoiceSize{430, 270};
constexpr float kSentenceWidth = 450;

// One choice: a big button with the rule set's picture and name, its sentence under it; returns the
// sentence.
engine::Text* MakeRulesChoice(GameObject* panel, const char* name, const char* icon, const char* caption, const char* line,
                float x, RulesChoiceWindowScript* script, void (RulesChoiceWindowScript::*onClick)()) {
    Widgets::ButtonParts choice =
        Widgets::MakeButton(name, panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 10}, kChoiceSize, "button", icon, caption);
    choice.button->onClick.Add(script, onClick);
    engine::RectTransform* sentence = Widgets::Box(std::string(name) + "Line", panel, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                   {x, -165}, {kSentenceWidth, 60});
    return Widgets::AddDarkLabel(&sentence->gameObject(), line, 28);
}

// The two sentences read as a pair: both at the size at which the longer one fits its box.
void ShowAtOneSize(std::initializer_list<engine::Text*> sentences) {
    float size = std::numeric_limits<float>::max();
    for (engine::Text* text : sentences) size = std::min(size, text->FittedFontSize({kSentenceWidth, 60}));
    for (engine::Text* text : sentences) text->fontSize = size;
}
}  // namespace

GameObject* RulesChoiceWindowScript::BuildWindow() {
    GameObject* root = Widgets::WindowRoot("RulesChoiceWindow");
    Widgets::AddBlocker(root);
    auto* script = root->AddComponent<RulesChoiceWindowScript>();
    GameObject* panel = &Widgets::Box("Panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, kChoicePanelSize)->gameObject();
    Widgets::AddPicture(panel, "panel", Widgets::Colors::kPanel);
    panel->AddComponent<engine::UIAnimator>()->SetShowHide(engine::UITweenClip::Kind::Pop, 0.22f);
    engine::RectTransform* title = Widgets::Box("Title", panel, {0.5f, 1}, {0.5f, 1}, {0, -22}, {800, 56});
    Widgets::AddDarkLabel(&title->gameObject(), "HOW WILL YOU PLAY?", 44);
    engine::Text* sandbox = MakeRulesChoice(panel, "SandboxChoice", "icon_hammer", "SANDBOX", kSandboxLine, -235, script,
               &RulesChoiceWindowScript::OnClickSandbox);
    engine::Text* progression = MakeRulesChoice(panel, "ProgressionChoice", "icon_upgrade", "PROGRESSION", kProgressionLine, 235, script,
               &RulesChoiceWindowScript::OnClickProgression);
    ShowAtOneSize({sandbox, progression});
    return root;
}

void RulesChoiceWindowScript::Choose(RulesKind kind) {
    Close();
    const bool changed = kind != RulesInForce::kind();
    RulesInForce::Choose(kind);
    if (SceneManager* scene = SceneManager::instance.get(); scene && changed) scene->ApplyRules();
}

}  // namespace gridhold
