// A resource panel: a number and, when it has a maximum, a fill bar whose width shows the value
// against the maximum. TweenValueChange counts the shown value towards a new total one unit per
// frame and ends on the exact target; tweens started while one runs go on side by side.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace gridhold {

class ProgressPanelScript : public engine::Component {
public:
    engine::Handle<engine::RectTransform> Filler;
    engine::Handle<engine::Text> ValueLabel;
    bool hasMaxValue = false;

    float maxValue() const { return _maxValue; }
    void SetMaxValue(float maxValue);
    float value() const { return _value; }
    void SetValue(float value);

    void UpdateComponents();
    void SetProgress(float progress);
    void TweenValueChange(float changedValue);

    // What the value label shows now.
    std::string label() const;
    float fillerWidth() const;
    // The label text for a value: truncated towards zero, plain digits.
    static std::string FormatValue(float value);

    // Creation handlers of a window copy run once it is placed; the full bar is measured then.
    void OnEnable() override;

private:
    engine::Coroutine ValueTween(float target);

    float _maxValue = 0;
    float _value = 0;
    float _fillerInitialSize = 0;
    bool _measured = false;
};

}  // namespace gridhold
