// The overlays over one item, each copied from its template under the item's UIRoot when it is
// asked for and removed again: the selection (four arrows, name and level, footprint grid), the
// build progress (a filling bar and the whole seconds left), the health bar (green, yellow, red)
// and the collect note (a gold or an elixir icon). The item's object is scaled by its footprint,
// so every overlay divides the scale of its parts by the item's size; the parts also follow the
// zoom, so an overlay keeps one size on screen whatever the footprint and the zoom, until the zoom
// at which it would cover its item: from there it shrinks with the world.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "items/ItemOverlay.h"

namespace engine {
class GameObject;
struct Picture;
class SpriteRenderer;
class TextMesh;
class Transform;
}  // namespace engine

namespace gridhold {

class BaseItemScript;

// What the four overlays share: their owning item and parts that keep their size on screen.
class BaseItemOverlayScript : public engine::Component {
public:
    // The nearest base item among the overlay's ancestors, or none.
    BaseItemScript* FindOwner() const;
    // The item's size along x (its grid size), 1 without an owner.
    float OwnerSize() const;

    void OnEnable() override;
    void LateUpdate() override;

protected:
    // Runs once, when the overlay is first in place under its item (before its creator gets it).
    virtual void OnCreated() {}
    // Divides the part's scale by the item's size; from then on the part also follows the zoom
    // out to the zoom at which it would cover an item of that size.
    void ShrinkByItemSize(engine::Transform* part, float size);

private:
    struct Part {
        engine::Transform* transform;
        engine::Vector3 scale;  // at the starting zoom
    };
    std::vector<Part> _parts;
    float _appliedZoom = 1;
    float _largestZoom = 1;  // past this zoom the parts would cover the item: they stop growing
    bool _created = false;
};

class BaseItemSelectionUIScript : public BaseItemOverlayScript {
public:
    static constexpr engine::Color kGreen{0, 1, 0, 1};
    static constexpr engine::Color kRed{1, 0, 0, 1};

    engine::Transform* ArrowRight = nullptr;
    engine::Transform* ArrowLeft = nullptr;
    engine::Transform* ArrowTop = nullptr;
    engine::Transform* ArrowBottom = nullptr;
    engine::Transform* ItemInfoContainer = nullptr;
    engine::Transform* Labels = nullptr;  // the name and level, in the info container
    engine::TextMesh* NameLabel = nullptr;
    engine::TextMesh* NameLabelShadow = nullptr;
    engine::TextMesh* LevelLabel = nullptr;
    engine::TextMesh* LevelLabelShadow = nullptr;
    engine::SpriteRenderer* Grid = nullptr;  // tiled: its drawn size is the footprint in cells
    const engine::Picture* GridGreen = nullptr;
    const engine::Picture* GridRed = nullptr;

    void Start() override;
    void ShowGrid(bool isTrue);
    // Green or red exactly picks the grid picture; any other colour changes nothing.
    void SetGridColor(engine::Color color);
    // The name and level stand above a build progress bar and its countdown while one shows, in
    // their place over the item otherwise.
    void LiftLabelsOverProgressBar(bool lift);
    static constexpr float kLabelsLiftOverProgressBar = 1.1f;  // the info container's units

    // Marks a new building: the overlay shows without a selection, its arrows pulse once (grow
    // and shrink back) as soon as no camera glide is under way, and a moment later the overlay
    // goes, unless the building has been selected meanwhile.
    void Mark();
    void Update() override;
    static constexpr float kPulseSeconds = 0.6f;
    static constexpr float kPulseGrowth = 0.45f;     // the arrows' largest size, over their size at rest
    static constexpr float kMarkHoldSeconds = 0.5f;  // shown after the pulse, before it goes

    // For the state dump and tests.
    bool gridShown() const;
    bool gridBlocked() const;
    // The grid is drawn over the items (over the building that stands on it) rather than on the ground.
    bool gridOverItems() const;
    // How much larger than at rest the arrows are drawn now (1 at rest).
    float pulseScale() const { return _pulse; }
    // Shown to mark a new building rather than for a selection.
    bool marked() const { return _marked; }

private:
    void ApplyPulse();
    enum class MarkStep { None, WaitingForCamera, Pulsing };
    MarkStep _markStep = MarkStep::None;
    float _markElapsed = 0;  // since the pulse began
    float _pulse = 1;
    bool _marked = false;    // the overlay goes when the mark ends
};

class BaseItemProgressUIScript : public BaseItemOverlayScript {
public:
    engine::Transform* ProgressContainer = nullptr;
    engine::TextMesh* TimerLabel = nullptr;
    engine::TextMesh* TimerLabelShadow = nullptr;
    engine::SpriteRenderer* ProgressFiller = nullptr;  // shrinks toward its left end

    void Start() override;
    void Update() override;
    void Init();
    void UpdateProgress();
    void OnFinishBuild();

private:
    engine::Handle<BaseItemScript> _baseItem;
    float _buildTime = 0;
    float _buildStartTime = 0;
    float _fillerFullLength = 0;
    float _fillerLeftEnd = 0;
};

class BaseItemEnergyBarUIScript : public BaseItemOverlayScript {
public:
    static constexpr engine::Color kGreen{0, 1, 0, 1};
    static constexpr engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};
    static constexpr engine::Color kRed{1, 0, 0, 1};

    engine::Transform* ProgressContainer = nullptr;
    engine::SpriteRenderer* ProgressFiller = nullptr;  // shrinks toward its left end

    // The share of health left: the filler's width, and green from 0.8, yellow from 0.5, else red.
    void SetProgress(float progress);
    void SetFillerColor(engine::Color color);
    float progress() const { return _progress; }

protected:
    void OnCreated() override;

private:
    engine::Handle<BaseItemScript> _baseItem;
    float _fillerFullLength = 0;
    float _fillerLeftEnd = 0;
    float _progress = 1;
};

class BaseItemCollectNotificationUIScript : public BaseItemOverlayScript {
public:
    // The collision layer of the note's tap area (a box around its icon, on Container).
    static constexpr const char* kTapLayer = "CollectNote";

    engine::Transform* Container = nullptr;
    engine::GameObject* GoldIcon = nullptr;
    engine::GameObject* ElixirIcon = nullptr;

    // "gold" shows the gold icon, "elixir" the elixir icon, anything else none.
    void SetIcon(const std::string& type);

protected:
    void OnCreated() override;

private:
    engine::Handle<BaseItemScript> _baseItem;
};

// The badge of a building from level 3 up: the upgrade mark with the level's number at the foot
// of the building, seen without selecting it.
class BaseItemLevelBadgeUIScript : public BaseItemOverlayScript {
public:
    engine::Transform* Container = nullptr;
    engine::TextMesh* Number = nullptr;
    engine::TextMesh* NumberShadow = nullptr;

    void SetLevel(int level);

protected:
    void OnCreated() override;
};

// The overlays of one item, on the item's own object: what the item asks to show through its
// ItemOverlay, and the shown parts for the camera's framing, the state dump and tests.
class UIScript : public engine::Component, public ItemOverlay {
public:
    // The first level that shows its badge.
    static constexpr int kBadgeLevel = 3;

    UIScript();

    // Gives the item its overlays, on the item's own object.
    static void AttachTo(BaseItemScript& item);
    // The item's overlays, none when it has none.
    static UIScript* Of(const BaseItemScript& item);

    engine::Template BaseItemSelectionUI;
    engine::Template BaseItemProgressUI;
    engine::Template BaseItemEnergyBarUI;
    engine::Template BaseItemCollectNotificationUI;
    engine::Template BaseItemLevelBadgeUI;
    engine::Handle<BaseItemSelectionUIScript> selectionUIInstance;
    engine::Handle<BaseItemProgressUIScript> progressUIInstance;
    engine::Handle<BaseItemEnergyBarUIScript> energyBarUIInstance;
    engine::Handle<BaseItemCollectNotificationUIScript> collectNotificationUIInstance;
    engine::Handle<BaseItemLevelBadgeUIScript> levelBadgeUIInstance;

    // An active copy of the template under the item's UIRoot, at its local origin.
    engine::GameObject* ShowUI(const engine::Template& tmpl);
    void ShowSelectionUI(bool isTrue) override;
    void ShowProgressUI(bool isTrue) override;
    void ShowEnergyBarUI(bool isTrue) override;
    void ShowCollectNotificationUI(bool isTrue, const std::string& type) override;
    // The level badge from kBadgeLevel up; none below.
    void ShowLevelBadge(int level) override;
    // The selection overlay's grid, green or red, while it is shown.
    void ShowPlacementGrid(bool isTrue) override;
    void SetPlacementBlocked(bool blocked) override;
    void SetEnergyBarProgress(float progress) override;
    // See BaseItemSelectionUIScript::Mark; a selection overlay already shown pulses as well but stays.
    void MarkNew() override;

    BaseItemScript* baseItem() const;
    bool progressShown() const { return static_cast<bool>(progressUIInstance); }
    bool energyBarShown() const { return static_cast<bool>(energyBarUIInstance); }
    // The middle of the build progress bar in the world; none while no bar shows.
    std::optional<engine::Vector3> ProgressBarMiddle() const;
    // The top of the highest label shown over the item (its name and level, or a build's
    // countdown), in the world; none when no label shows. What points at the item stands above it.
    std::optional<engine::Vector3> LabelsTop() const;
    float energyBarProgress() const;

private:
    template <typename T>
    void Show(engine::Handle<T>& instance, const engine::Template& tmpl, bool isTrue);
    void ArrangeLabels();

    engine::Handle<BaseItemScript> _baseItem;
};

}  // namespace gridhold
