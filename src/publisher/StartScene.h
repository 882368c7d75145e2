// The scene the game starts in: the privacy consent, before "MainScene".
#pragma once

namespace gridhold {

inline constexpr const char* kStartSceneName = "StartScene";
void BuildStartScene();

}  // namespace gridhold
