// What an item shows over itself for the player: its selection (with the footprint grid while it
// is moved), build progress, health bar, collect note and level badge. The interface implements
// it and attaches one to each item it shows; an item in a world without an interface has none,
// and plays the same without it.
#pragma once

#include <string>

namespace gridhold {

class ItemOverlay {
public:
    // True shows the part if it is not shown yet; false removes it if it is.
    virtual void ShowSelectionUI(bool isTrue) = 0;
    virtual void ShowProgressUI(bool isTrue) = 0;
    virtual void ShowEnergyBarUI(bool isTrue) = 0;
    // A new note shows the icon of the product type; a note already shown keeps its icon.
    virtual void ShowCollectNotificationUI(bool isTrue, const std::string& type) = 0;
    // The badge of the level, for the levels that show one.
    virtual void ShowLevelBadge(int level) = 0;
    // The footprint grid of the selection while the item is moved, free or blocked.
    virtual void ShowPlacementGrid(bool isTrue) = 0;
    virtual void SetPlacementBlocked(bool blocked) = 0;
    // The health bar's share, when it is shown.
    virtual void SetEnergyBarProgress(float progress) = 0;
    // Marks the item as just bought: the player is shown which one is new.
    virtual void MarkNew() = 0;

protected:
    ~ItemOverlay() = default;
};

}  // namespace gridhold
