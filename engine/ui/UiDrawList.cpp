/*
 * Records draw commands in paint order; FillRect and Image both end in Add, which stamps the clip
 * rectangle current at that moment onto the command.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/render/Texture.h"

namespace engine {

// The returned reference lasts only until the next Add, which may reallocate the vector.
UiDrawCommand& UiDrawList::Add(UiDrawCommand command) {
    if (clip) {
        command.clipped = true;
        command.clip = *clip;
    }
    commands.push_back(std::move(command));
    return commands.back();
}

void UiDrawList::FillRect(const UiRect& rect, Color color, const GameObject* source) {
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Rect;
    c.rect = rect;
    c.color = color;
    c.source = source;
    Add(std::move(c));
}

void UiDrawList::Image(const std::shared_ptr<Texture>& texture, const UiRect& rect, Vector2 uvMin,
                       Vector2 uvMax, Color color, const GameObject* source) {
    // Without a texture the area is still drawn, as a plain rectangle in the tint colour.
    if (!texture) {
        FillRect(rect, color, source);
        return;
    }
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Image;
    c.rect = rect;
    c.color = color;
    c.texture = texture;
    c.uvMin = uvMin;
    c.uvMax = uvMax;
    c.source = source;
    Add(std::move(c));
}

// The pointers refer into commands, so adding or clearing invalidates them.
std::vector<const UiDrawCommand*> UiDrawList::By(const GameObject* source) const {
    std::vector<const UiDrawCommand*> out;
    for (const auto& c : commands)
        if (c.source == source) out.push_back(&c);
    return out;
}

}  // namespace engine
