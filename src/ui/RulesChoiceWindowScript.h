// The panel a first-time player sees over the village right after the privacy consent: two
// choices, one sentence each — the sandbox or the progression rules. The choice is stored and
// played at once; the panel cannot be dismissed without one.
#pragma once

#include "engine/GameObject.h"
#include "rules/Rules.h"
#include "ui/WindowScript.h"

namespace gridhold {

class RulesChoiceWindowScript : public WindowScript {
public:
    static constexpr const char* kSandboxLine = "Sandbox: build anything, free.";
    static constexpr const char* kProgressionLine = "Progression: earn, build, upgrade, raid for loot.";

    static engine::GameObject* BuildWindow();

    void OnClickSandbox() { Choose(RulesKind::Sandbox); }
    void OnClickProgression() { Choose(RulesKind::Progression); }
    // A choice is needed: the back button does nothing here.
    bool OnBackButton() override { return true; }

private:
    void Choose(RulesKind kind);
};

}  // namespace gridhold
