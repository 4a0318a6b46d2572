// The picture sets the generator writes. Each maker hands its canvases to `emit`
// with a path relative to content/pictures/ and without the .png extension; makers may
// call `emit` from several threads at once.
#pragma once

#include <functional>
#include <string>

#include "tools/pictures/Canvas.h"

namespace pictures {

using Emit = std::function<void(const std::string& path, const Canvas& canvas)>;

// nextbots/<id>_<name>, frame folders nextbots/<id>_<name>_frames/frame_NN, nextbots/null.
void MakeNextbots(const Emit& emit);
// ui/...: joystick, buttons, sound icons, vignette, items, bars, panel, button, icon.
void MakeUi(const Emit& emit);
// maps/<Map> and maps/<Map>_blur: the menu's top views.
void MakeMaps(const Emit& emit);
// textures/<surface> (tileable) and noise/noise_NN (tileable static).
void MakeTextures(const Emit& emit);
// The maps' surface pictures (content/maps/textures): the textures as colourless detail.
void MakeSurfaces(const Emit& emit);

}  // namespace pictures
