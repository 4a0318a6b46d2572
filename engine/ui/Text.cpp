/*
 * Turns a label into one text draw command, converting its font sizes from canvas units to pixels
 * with the vertical scale of its placement.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"

namespace engine {

void Text::Paint(UiDrawList& list, const UiNode& node) {
    // A focused but empty field still has to draw its caret.
    if (text.empty() && !showCaret) return;
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Text;
    c.rect = node.screen();
    c.color = drawColor(node.alpha);
    // The caret is part of the drawn string only; text itself stays unchanged.
    c.text = showCaret ? text + "|" : text;
    // Sizes are in canvas units; the draw list is in pixels.
    float k = node.placement.scale.y;
    c.fontSize = static_cast<float>(fontSize) * k;
    c.alignment = alignment;
    c.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    c.bestFit = resizeTextForBestFit;
    c.minFontSize = static_cast<float>(resizeTextMinSize) * k;
    c.maxFontSize = static_cast<float>(resizeTextMaxSize) * k;
    c.lineSpacing = lineSpacing;
    c.source = &gameObject();
    list.Add(std::move(c));
}

}  // namespace engine
