#pragma once
// Drawing the art picture for tessitype-convert. The drawing needs Qt, whose libraries cost
// more start-up time than a whole text conversion; so it lives in a module beside the
// executable that is loaded only when a picture format is asked for.

#include <string>
#include <vector>

#include "convert/art_renderer.h"

namespace tessitype::cli {

// Loads the module and starts its GUI application object (offscreen unless QT_QPA_PLATFORM
// says otherwise). Call once, from the main thread, before any RenderArtPicture. Throws
// Error when the module cannot be loaded.
void StartPictureRendering(int argc, char** argv);

// RenderArt, run in the module. Safe from worker threads once rendering has started.
RenderedArt RenderArtPicture(const std::vector<ArtCell>& cells, const FontSpec& font,
                             TColor background);

}  // namespace tessitype::cli

// The module's entry points, looked up by name.
extern "C" {
using TessitypeStartGuiFn = void (*)(int* argc, char** argv);
using TessitypeRenderFn = void (*)(const std::vector<tessitype::ArtCell>* cells,
                                   const tessitype::FontSpec* font, tessitype::TColor background,
                                   tessitype::RenderedArt* out);
}
