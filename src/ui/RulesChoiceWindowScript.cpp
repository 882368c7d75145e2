#include "ui/RulesChoiceWindowScript.h"

#include "engine/ui/UIAnimator.h"
#include "rules/RulesInForce.h"
#include "scene/SceneManager.h"
#include "ui/Widgets.h"

namespace gridhold {

using engine::GameObject;
using engine::Vector2;

namespace {
constexpr Vector2 kChoicePanelSize{980, 460};
constexpr Vector2 kChoiceSize{430, 250};
constexpr engine::Color kChoicePanelFallback{0.97f, 0.92f, 0.8f, 1};

// One choice: a big button with the rule set's picture and name, its sentence under it.
void MakeRulesChoice(GameObject* panel, const char* name, const char* icon, const char* caption, const char* line,
                float x, RulesChoiceWindowScript* script, void (RulesChoiceWindowScript::*onClick)()) {
    Widgets::ButtonParts choice =
        Widgets::MakeButton(name, panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 10}, kChoiceSize, "button", icon, caption);
    choice.button->onClick.Add(script, onClick);
    engine::RectTransform* sentence = Widgets::Box(std::string(name) + "Line", panel, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                   {x, -160}, {kChoiceSize.x, 60});
    engine::Text* text = Widgets::AddLabel(&sentence->gameObject(), line, 28);
    text->color = Widgets::Colors::kDarkText;
    text->effect = engine::Text::Effect::None;
}
}  // namespace

GameObject* RulesChoiceWindowScript::BuildWindow() {
    GameObject* root = Widgets::WindowRoot("RulesChoiceWindow");
    Widgets::AddBlocker(root);
    auto* script = root->AddComponent<RulesChoiceWindowScript>();
    GameObject* panel = &Widgets::Box("Panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, kChoicePanelSize)->gameObject();
    Widgets::AddPicture(panel, "panel", kChoicePanelFallback);
    panel->AddComponent<engine::UIAnimator>()->SetShowHide(engine::UITweenClip::Kind::Pop, 0.22f);
    engine::RectTransform* title = Widgets::Box("Title", panel, {0.5f, 1}, {0.5f, 1}, {0, -22}, {800, 56});
    engine::Text* heading = Widgets::AddLabel(&title->gameObject(), "HOW WILL YOU PLAY?", 44);
    heading->color = Widgets::Colors::kDarkText;
    heading->effect = engine::Text::Effect::None;
    MakeRulesChoice(panel, "SandboxChoice", "icon_hammer", "SANDBOX", kSandboxLine, -235, script,
               &RulesChoiceWindowScript::OnClickSandbox);
    MakeRulesChoice(panel, "ProgressionChoice", "icon_upgrade", "PROGRESSION", kProgressionLine, 235, script,
               &RulesChoiceWindowScript::OnClickProgression);
    return root;
}

void RulesChoiceWindowScript::Choose(RulesKind kind) {
    Close();
    const bool changed = kind != RulesInForce::kind();
    RulesInForce::Choose(kind);
    if (SceneManager* scene = SceneManager::instance.get(); scene && changed) scene->ApplyRules();
}

}  // namespace gridhold
