/*
 * Drives the consent panels by switching scene objects on and off, and keeps the answers as
 * integers in the persistent settings. Start either passes straight on to the game scene or shows
 * the start panel after a short delay. Changes of the opt-out switch go through
 * OnToggleTrackingOptOut, which stores the choice, to RefreshToggleTracking, which reads it back
 * and hands it to SetTracking for the advert networks. The setters for start acceptance, policy
 * agreement and opt-out use separate keys, so changing one leaves the others alone.
 */
#include "publisher/PrivacyPolicy.h"

#include "engine/Application.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "publisher/AdNetwork.h"

namespace gridhold {
namespace {
void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    // Optional scene objects may be absent, so an empty handle is passed over and callers need no
    // check of their own.
    if (engine::GameObject* o = object.get()) o->SetActive(active);
}
bool IsActive(const engine::Handle<engine::GameObject>& object) {
    engine::GameObject* o = object.get();
    return o && o->activeSelf();
}
}  // namespace

// A key that was never stored reads as 0, and just the value 1 counts as yes; the two getters
// below follow the same rule.
bool PrivacyPolicy::AgreedStartPolicy() { return engine::Settings::GetInt(kAgreedStartPolicyKey, 0) == 1; }
void PrivacyPolicy::SetAgreedStartPolicy(bool agreed) { engine::Settings::SetInt(kAgreedStartPolicyKey, agreed ? 1 : 0); }
bool PrivacyPolicy::AgreedPolicy() { return engine::Settings::GetInt(kAgreedPolicyKey, 0) == 1; }
void PrivacyPolicy::SetAgreedPolicy(bool agreed) { engine::Settings::SetInt(kAgreedPolicyKey, agreed ? 1 : 0); }
bool PrivacyPolicy::OptOut() { return engine::Settings::GetInt(kOptOutKey, 0) == 1; }
void PrivacyPolicy::SetOptOut(bool optOut) { engine::Settings::SetInt(kOptOutKey, optOut ? 1 : 0); }

void PrivacyPolicy::Start() {
    Instance = this;
    SetActive(_startPolicy, false);
    SetActive(_UI, false);
    // A stored acceptance takes the same path as a press of the button. The lines after this
    // branch still run once that call returns, so the tracking state is set up in both cases.
    if (AgreedStartPolicy())
        OnClickAcceptStartPolicy();
    else
        Invoke([this] { ActivateStartPolicy(); }, kStartPolicyDelay);
    // Must come before RefreshToggleTracking, which takes both the switch position and the
    // tracking state from this stored value.
    SetOptOut(true);  // every run starts opted out, whatever was stored
    SetTracking(false);
    RefreshToggleTracking();
}

void PrivacyPolicy::OnClickAcceptStartPolicy() {
    SetAgreedStartPolicy(true);
    SetActive(_startPolicy, false);
    engine::World::current().LoadScene(kGameScene);
}

void PrivacyPolicy::UpdateStartPolicyUI() {
    engine::Toggle* toggle = _startPolicyToggle.get();
    // A missing toggle counts as not ticked, which keeps the accept button disabled and its group
    // at an opacity of 0.3.
    bool ticked = toggle && toggle->isOn();
    SetActive(_startPolicyArrowA, !ticked);
    SetActive(_startPolicyArrowB, ticked);
    if (engine::Button* accept = _acceptStartPolicyButton.get()) accept->SetInteractable(ticked);
    if (engine::CanvasGroup* group = _acceptStartPolicyButtonCanvasGroup.get())
        group->alpha = ticked ? 1.0f : kDisabledAcceptOpacity;
}

void PrivacyPolicy::ActivateStartPolicy() {
    SetActive(_startPolicy, true);
    // Brings arrows and accept button in line with the toggle at once, since the toggle reports
    // only later changes.
    UpdateStartPolicyUI();
    RaiseCanvas(2);
}

void PrivacyPolicy::ActivatePolicyGUI() {
    gameObject().SetActive(true);
    SetActive(_UI, true);
    SetActive(_mainText, true);
    SetActive(_UIBanner, false);
    RaiseCanvas(2);
}

void PrivacyPolicy::ClosePolicyGUI() {
    SetActive(_UI, false);
    SetActive(_UIBanner, true);
}

void PrivacyPolicy::ShowPolicyBannerGUI() {
    SetActive(_UIBanner, true);
    RaiseCanvas(1);
}

void PrivacyPolicy::ClosePolicyBannerGUI() { SetActive(_UIBanner, false); }

void PrivacyPolicy::AgreePolicy() {
    // Stored under its own key; Start looks at the start policy's key alone, so this agreement
    // does not skip the start panel.
    SetAgreedPolicy(true);
    engine::World::current().LoadScene(kGameScene);
}

void PrivacyPolicy::AgreePolicyReset() { SetAgreedPolicy(false); }

void PrivacyPolicy::OnToggleTrackingOptOut() {
    engine::Toggle* toggle = _optOutToggle.get();
    SetOptOut(toggle && toggle->isOn());
    RefreshToggleTracking();
}

void PrivacyPolicy::RefreshToggleTracking() {
    engine::Toggle* toggle = _optOutToggle.get();
    bool optOut = OptOut();
    if (toggle) toggle->SetIsOn(optOut, false);
    SetTracking(!optOut);
}

void PrivacyPolicy::SetTracking(bool doTrack) {
    AdNetwork& interstitial = AdNetworks::interstitialNetwork();
    AdNetwork& banner = AdNetworks::bannerNetwork();
    if (doTrack) {
        interstitial.SetDataCollectionRestricted(false);
        banner.SetUserConsent(true);
        return;
    }
    engine::Application::SetLimitUserTracking(true);
    interstitial.SetDataCollectionRestricted(true);
    interstitial.SetUserConsent(false);  // personal data used for no behavioural advertising
    banner.SetUserConsent(false);
    banner.SetAgeRestricted(true);
}

void PrivacyPolicy::OpenPage(PolicyPage page) { OpenPublisherLink(PublisherSettings::Get().Link(page)); }

void PrivacyPolicy::OnButtonOptOutQuit() { engine::Application::Quit(); }

bool PrivacyPolicy::IsUIActive() const { return IsActive(_UI); }
// The banner is left out on purpose of the test: it counts neither as the window nor as the start
// panel.
bool PrivacyPolicy::IsPolicyActive() const { return IsActive(_UI) || IsActive(_startPolicy); }

void PrivacyPolicy::RaiseCanvas(int by) {
    // The step is added to the present order, not set as a layer: an order of 300 becomes 302
    // after RaiseCanvas(2).
    if (engine::Canvas* canvas = _canvas.get()) canvas->sortingOrder += by;
}

}  // namespace gridhold
