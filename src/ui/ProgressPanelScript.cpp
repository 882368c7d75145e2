/*
 * Keeps a number label and an optional fill bar in step with one stored value. Both setters end in
 * UpdateComponents, which rewrites the label and, if there is a maximum, passes the value to
 * SetProgress as a percentage. The tween steps through SetValue too, so the panel is redrawn on
 * every step.
 */
#include "ui/ProgressPanelScript.h"

#include <cmath>

namespace gridhold {

void ProgressPanelScript::OnEnable() {
    // A later enable must not measure again: SetProgress may have narrowed the filler by then, and
    // that width would be taken for the full bar.
    if (_measured) return;
    _measured = true;
    if (engine::RectTransform* filler = Filler.get()) _fillerInitialSize = filler->size().x;
}

void ProgressPanelScript::SetMaxValue(float maxValue) {
    _maxValue = maxValue;
    UpdateComponents();
}

void ProgressPanelScript::SetValue(float value) {
    _value = value;
    UpdateComponents();
}

std::string ProgressPanelScript::FormatValue(float value) {
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

void ProgressPanelScript::UpdateComponents() {
    if (engine::Text* label = ValueLabel.get()) label->text = FormatValue(_value);
    if (hasMaxValue) SetProgress(_value / _maxValue * 100);
}

void ProgressPanelScript::SetProgress(float progress) {
    engine::RectTransform* filler = Filler.get();
    if (!filler) return;
    // With a full width of 200, a value of 30 out of 120 arrives as 25 and gives a width of 50.
    float width = _fillerInitialSize / 100 * progress;
    // A maximum of 0 (or a value below 0) shows an empty bar rather than a broken one.
    filler->SetWidth(std::isfinite(width) && width > 0 ? width : 0);
}

std::string ProgressPanelScript::label() const {
    engine::Text* label = ValueLabel.get();
    return label ? label->text : std::string();
}

float ProgressPanelScript::fillerWidth() const {
    engine::RectTransform* filler = Filler.get();
    return filler ? filler->size().x : 0;
}

void ProgressPanelScript::TweenValueChange(float changedValue) { StartCoroutine(ValueTween(changedValue)); }

engine::Coroutine ProgressPanelScript::ValueTween(float target) {
    // Whole units are counted while _value keeps its fraction: from 10.6 to 13.2 the loop runs 3
    // times, through 11.6, 12.6 and 13.6, and the last SetValue lands on 13.2.
    auto i = static_cast<long long>(std::trunc(_value));
    const auto last = static_cast<long long>(std::trunc(target));
    if (target > static_cast<float>(i)) {
        while (i < last) {
            co_await engine::NextFrame{};
            SetValue(_value + 1);
            ++i;
        }
    } else {
        while (i > last) {
            co_await engine::NextFrame{};
            SetValue(_value - 1);
            --i;
        }
    }
    SetValue(target);
}

}  // namespace gridhold
