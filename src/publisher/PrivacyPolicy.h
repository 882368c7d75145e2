// The privacy consent that stands before the game: on a first run the start panel asks the player
// to tick and accept the policy; the acceptance is kept in the persistent settings and every later
// run passes straight on to "MainScene". The policy window links to the privacy pages of the
// publisher and its services, holds the tracking opt-out switch and a quit button; a small banner
// opens it again. Every run begins with tracking restricted and the opt-out switch on.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "publisher/PublisherSettings.h"

namespace gridhold {

class PrivacyPolicy : public engine::Component {
public:
    static constexpr float kStartPolicyDelay = 0.2f;
    static constexpr float kDisabledAcceptOpacity = 0.3f;
    static constexpr const char* kAgreedStartPolicyKey = "AGREED_START_POLICY";
    static constexpr const char* kAgreedPolicyKey = "AGREED_POLICY";
    static constexpr const char* kOptOutKey = "OPT_OUT_TOGGLE";
    static constexpr const char* kGameScene = "MainScene";

    static inline engine::Handle<PrivacyPolicy> Instance;

    // Scene content; the ones marked optional may be missing.
    engine::Handle<engine::GameObject> _startPolicy;  // optional
    engine::Handle<engine::Toggle> _startPolicyToggle;
    engine::Handle<engine::GameObject> _startPolicyArrowA;  // optional: while the box is not ticked
    engine::Handle<engine::GameObject> _startPolicyArrowB;  // optional: while it is
    engine::Handle<engine::Button> _acceptStartPolicyButton;  // optional
    engine::Handle<engine::CanvasGroup> _acceptStartPolicyButtonCanvasGroup;
    engine::Handle<engine::GameObject> _UI;
    engine::Handle<engine::GameObject> _mainText;
    engine::Handle<engine::GameObject> _UIBanner;
    engine::Handle<engine::Toggle> _optOutToggle;  // optional
    engine::Handle<engine::Canvas> _canvas;

    static bool AgreedStartPolicy();
    static void SetAgreedStartPolicy(bool agreed);
    static bool AgreedPolicy();
    static void SetAgreedPolicy(bool agreed);
    static bool OptOut();
    static void SetOptOut(bool optOut);

    void Start() override;

    void OnClickAcceptStartPolicy();
    void UpdateStartPolicyUI();
    void ActivateStartPolicy();
    void ActivatePolicyGUI();
    void ClosePolicyGUI();
    void ShowPolicyBannerGUI();
    void ClosePolicyBannerGUI();
    void AgreePolicy();
    void AgreePolicyReset();
    void OnToggleTrackingOptOut();
    void RefreshToggleTracking();
    static void SetTracking(bool doTrack);

    // The links of the policy window.
    void OnButtonLinks() { OpenPage(PolicyPage::Publisher); }
    void OpenPage(PolicyPage page);
    void OnButtonOptOutQuit();

    bool IsUIActive() const;
    bool IsPolicyActive() const;

    // The toggles' change notifications.
    void OnStartPolicyToggled(bool) { UpdateStartPolicyUI(); }
    void OnOptOutToggled(bool) { OnToggleTrackingOptOut(); }

private:
    void RaiseCanvas(int by);
};

}  // namespace gridhold
