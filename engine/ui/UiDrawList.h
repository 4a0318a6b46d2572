#pragma once
// What one UI pass draws, in order, bottom first, in screen pixels (origin bottom-left, y up).
// The headless backend keeps it for tests; the real one replays it with Dear ImGui.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Texture;
class GameObject;
class TextArea;

struct UiDrawCommand {
    enum class Kind { Rect, Image, Text, TextArea };
    Kind kind = Kind::Rect;
    UiRect rect;
    Color color = Color::white();
    bool clipped = false;
    UiRect clip;  // meaningful when clipped
    // Image: the picture and the part of it shown (u right, v down from the picture's top).
    std::shared_ptr<Texture> texture;
    Vector2 uvMin{0, 0}, uvMax{1, 1};
    // Text and TextArea.
    std::string text;
    float fontSize = 14;  // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bestFit = false;
    float minFontSize = 10, maxFontSize = 40;  // pixels, with bestFit
    float lineSpacing = 1;
    Ref<TextArea> area;                  // TextArea: the component that takes edits back
    const GameObject* source = nullptr;  // the object that drew it (for tests and logs)
};

class UiDrawList {
public:
    std::vector<UiDrawCommand> commands;

    // Commands added from now on are clipped to this rectangle (none: not clipped).
    std::optional<UiRect> clip;

    void Clear() {
        commands.clear();
        clip.reset();
    }

    UiDrawCommand& Add(UiDrawCommand command);
    void FillRect(const UiRect& rect, Color color, const GameObject* source = nullptr);
    void Image(const std::shared_ptr<Texture>& texture, const UiRect& rect, Vector2 uvMin, Vector2 uvMax,
               Color color, const GameObject* source = nullptr);

    // Commands drawn by `source`, in order (tests).
    std::vector<const UiDrawCommand*> By(const GameObject* source) const;
};

}  // namespace engine
