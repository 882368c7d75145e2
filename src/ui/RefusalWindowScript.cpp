/*
 * Writes the reason into the text found through the window's Notice and its Message child; when a
 * step of that path is absent, nothing changes.
 */
#include "ui/RefusalWindowScript.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"

namespace gridhold {

void RefusalWindowScript::SetMessage(const std::string& message) {
    engine::Transform* notice = transform().Find("Notice");
    engine::Transform* line = notice ? notice->Find("Message") : nullptr;
    if (engine::Text* text = line ? line->gameObject().GetComponentInChildren<engine::Text>() : nullptr) text->text = message;
}

}  // namespace gridhold
