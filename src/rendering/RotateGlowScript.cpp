/*
 * Adds to the local z angle alone, scaled by deltaTime so that the speed doesn't depend on the
 * frame rate.
 */
#include "rendering/RotateGlowScript.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace gridhold {

void RotateGlowScript::Update() {
    engine::Vector3 euler = transform().localEulerAngles();
    euler.z += -10 * engine::Time::deltaTime();
    transform().SetLocalEulerAngles(euler);
}

}  // namespace gridhold
