// Models the flight scene preloads but nothing draws: each is one empty frame.
#include "tools/modelwrite/model_write.h"
#include "tools/worldgen/worldgen.h"

namespace worldgen {

bool WritePlaceholderModels(const Context& ctx) {
    for (const char* name : {"000001.BSO", "Kamome.BSO"}) {
        modelwrite::BsoSpec spec;
        modelwrite::FrameSpec root;
        root.name = "root";
        spec.frames.push_back(root);
        if (!WriteDataFile(ctx, name, modelwrite::BuildBso(spec))) return false;
    }
    return true;
}

}  // namespace worldgen
