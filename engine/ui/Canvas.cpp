/*
 * Gives a canvas its scale, its root placement and its answer to whether it is shown. Awake
 * numbers the canvas and adds a RectTransform if there is none; OnEnable and OnDisable then
 * register it with the world's UiSystem and remove it. RootPlacement divides the screen by the
 * scale that a CanvasScaler on the same object works out.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
struct CanvasSerials {
    std::uint64_t next = 0;
};
}  // namespace

float Canvas::scaleFactor() const {
    Vector2 screen = world().Service<UiSystem>().screenSize();
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        return scaler->ScaleFor(screen);
    return 1.0f;
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

bool Canvas::IsVisible() const {
    if (!isActiveAndEnabled()) return false;
    if (renderMode != RenderMode::ScreenSpaceCamera || !worldCamera) return true;
    const Camera* cam = worldCamera.get();
    return cam->isActiveAndEnabled() && (cam->cullingMask & (1 << (gameObject().layer() & 31))) != 0;
}

UiPlacement Canvas::RootPlacement(Vector2 screenSize) const {
    float k = scaleFactor();
    // Written as a negated test so that NaN is replaced too, before the division below.
    if (!(k > 0)) k = 1;
    Vector2 size = screenSize / k;
    Vector2 pivot{0.5f, 0.5f};
    if (auto* rt = GetComponent<RectTransform>()) pivot = rt->pivot;
    UiPlacement p;
    // At k = 2 on a 1600x1200 screen with a centred pivot, the size is 800x600, local starts at
    // (-400, -300) and origin is (800, 600), so the lower left corner lands on pixel (0, 0).
    p.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    p.origin = {pivot.x * screenSize.x, pivot.y * screenSize.y};
    p.scale = {k, k};
    return p;
}

void Canvas::Awake() {
    // The increment comes first, so serials start at 1 in each world and 0 means Awake has not
    // run.
    creationSerial = ++world().Statics<CanvasSerials>().next;
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    world().Service<UiSystem>().Register(this);
    // Touches reach the UI as soon as there is a canvas.
    world().Service<EventSystem>();
}

void Canvas::OnDisable() {
    if (auto* ui = world().TryService<UiSystem>()) ui->Unregister(this);
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    // Blending logarithms makes doubling and halving weigh the same: a 1600x600 screen against
    // 800x600 gives 1 and 0, and a match of 0.5 yields 2^0.5, about 1.41.
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Mathf::LerpUnclamped(logW, logH, Mathf::Clamp01(matchWidthOrHeight)));
}

}  // namespace engine
