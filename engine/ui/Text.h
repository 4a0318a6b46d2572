#pragma once
// A UTF-8 label drawn inside its rectangle: wrapped at the rectangle's width, aligned by one
// of nine anchors; with bestFit the size shrinks (from resizeTextMaxSize down to
// resizeTextMinSize) until the text fits. Sizes are in canvas units. Fonts cover Latin,
// Cyrillic, Chinese, Japanese and Korean.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
public:
    NB_TYPENAME(Text)
    enum class HorizontalWrapMode { Wrap, Overflow };

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 1.0f;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // An input field that has the focus shows its caret after the text.
    bool showCaret = false;

    void Paint(UiDrawList& list, const UiNode& node) override;
};

}  // namespace engine
