#pragma once
// The map pictures by map index (plain and blurred), and the component that puts the chosen
// map's picture on an image when its scene starts.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Texture;
}  // namespace engine

namespace game {

struct Background {
    std::shared_ptr<engine::Texture> back;
    std::shared_ptr<engine::Texture> backBlured;
};

class MapsAttributes : public engine::Component {
public:
    NB_TYPENAME(MapsAttributes)
    std::vector<Background> backgrounds;  // in the order of the map panel's items

    // A map index the table does not hold shows map 0 (nothing when the table is empty).
    void SetImage(engine::Image* image, int mapIndex) const;
    void SetImageBlured(engine::Image* image, int mapIndex) const;

private:
    const Background* Entry(int mapIndex) const;
};

class MapsManager : public engine::Component {
public:
    NB_TYPENAME(MapsManager)
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<MapsAttributes> mapsAttributes;
    bool blurBackground = false;

    void Start() override;
};

}  // namespace game
