// The information window on the item that was selected when it opened: its name, its thumbnail
// and one row per catalogue number that applies to it. The instance is the open window, cleared
// when it goes.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "ui/WindowScript.h"

namespace engine {
class RawImage;
class Text;
}  // namespace engine

namespace gridhold {

class BaseItemScript;

// One row of the information window: a property and its value.
class InfoItemCtrl : public engine::Component {
public:
    engine::Text* Property = nullptr;
    engine::Text* Value = nullptr;

    void SetData(const std::string& property, const std::string& value);
};

class InfoWindowScript : public WindowScript {
public:
    static inline engine::Handle<InfoWindowScript> instance;

    engine::Template InfoItem;  // one row, carrying an InfoItemCtrl
    engine::Text* Title = nullptr;
    engine::RawImage* ThumbImage = nullptr;
    engine::GameObject* InfoPanel = nullptr;  // the rows, in creation order

    // The window's tree: a centred panel with the title, the thumbnail and the rows.
    static engine::GameObject* BuildWindow();

    // Once in place: registers itself and, in the game scene, shows the selected item.
    void OnEnable() override;
    void OnDestroy() override;
    void Init();
    void RenderInfo();
    void _RenderLevels(const BaseItemScript& item);
    void _CreateInfoItem(const std::string& property, const std::string& value);

    BaseItemScript* baseItem() const;
    // A catalogue number as the rows show it: general decimal form, up to seven significant digits.
    static std::string Decimal(float value);

private:
    engine::Handle<BaseItemScript> _baseItem;
    bool _created = false;
};

}  // namespace gridhold
