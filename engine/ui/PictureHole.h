#pragma once
// The fully transparent middle of a picture (a vignette's clear centre), so that the UI can
// draw a picture stretched over the screen as a frame around it: nothing visible, nothing
// drawn. Found once per picture in texels, with a one-texel margin so that filtered sampling
// anywhere inside the hole reads only clear texels.
#include <vector>

namespace engine {

class Texture;

struct PictureHole {
    // Rows [row0, row1) and the columns [col0, col1) of them that are clear, in texels from
    // the picture's top-left corner; top band first.
    struct Band {
        int row0 = 0, row1 = 0, col0 = 0, col1 = 0;
    };
    std::vector<Band> bands;  // empty: nothing worth leaving out

    static PictureHole Of(const Texture& picture);
};

}  // namespace engine
