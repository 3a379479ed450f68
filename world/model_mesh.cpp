/*
 * Copies a loaded CGeomData model into a CModelMesh. It takes the frame names and world matrices
 * first, then the surface headers, then each surface's vertex positions and index list, read back
 * in stored order between OpenVertexData and CloseVertexData. FrameWorld and FrameName fall back
 * to the identity or an empty name for indices outside the copied frames.
 */
#include "world/model_mesh.h"

#include <cstring>

#include "engine/model/geom_data.h"
#include "engine/util/debug.h"

dx::Matrix CModelMesh::FrameWorld(int frame) const {
    // The range test also covers the default iFrame of -1, which gets the identity.
    if (frame >= 0 && frame < static_cast<int>(frames.size())) return frames[frame].mWorld;
    dx::Matrix id;
    dx::MatrixIdentity(&id);
    return id;
}

const char* CModelMesh::FrameName(int frame) const {
    if (frame >= 0 && frame < static_cast<int>(frames.size())) return frames[frame].szName;
    return "";
}

dx::Matrix ToDxMatrix(const CMatrix& m) {
    dx::Matrix out;
    std::memcpy(out.Floats(), m.Ptr(), sizeof(float) * 16);
    return out;
}

int LoadModelMesh(CGeomData* model, CModelMesh* out) {
    if (out == nullptr) return 0;
    // Both lists are emptied before the null check on model, so a failed call never leaves the
    // previous model's data in out.
    out->frames.clear();
    out->surfaces.clear();
    if (model == nullptr) return 0;

    // UpdateMatrices runs first so that GetWorldMatrix below returns current matrices.
    model->UpdateMatrices();
    const int frameCount = model->GetFrameCount();
    out->frames.resize(frameCount);
    for (int f = 0; f < frameCount; ++f) {
        const CBsoFrame* src = model->GetFrame(f);
        CMeshFrame& dst = out->frames[f];
        std::memcpy(dst.szName, src->szName, sizeof dst.szName);
        // szName holds 33 bytes, and byte 32 is forced to the terminator, so a 32-character name
        // still ends inside the array.
        dst.szName[32] = '\0';
        const dx::Matrix* w = model->GetWorldMatrix(f);
        if (w != nullptr) dst.mWorld = *w;
        else dx::MatrixIdentity(&dst.mWorld);
    }

    const int surfaceCount = model->GetSurfaceCount();
    // A model with no surfaces keeps its copied frames but still reports 0.
    if (surfaceCount == 0) return 0;
    out->surfaces.resize(surfaceCount);
    for (int s = 0; s < surfaceCount; ++s) {
        const CBsoSurface* src = model->GetSurface(s);
        CMeshSurface& dst = out->surfaces[s];
        std::memcpy(dst.szName, src->szName, sizeof dst.szName);
        dst.dwFlags = src->dwFlags;
        dst.iFrame = src->iFrame;
    }

    // The data of the surfaces lie one after another in the file: read them in order, and
    // stop at the first that cannot be read, since everything after it would be misplaced.
    if (!model->OpenVertexData()) {
        DebugPrintf("*** LoadModelMesh() : ERROR ! cannot read the vertex data of %s \n", model->GetPath());
        return 0;
    }
    int ok = 1;
    std::vector<CBsoVertex> vertices;
    for (int s = 0; s < surfaceCount && ok; ++s) {
        const CBsoSurface* src = model->GetSurface(s);
        CMeshSurface& dst = out->surfaces[s];
        // One scratch vertex array is reused for every surface, while the index list is sized in
        // place so the read fills the destination directly.
        vertices.assign(src->dwVertexCount, CBsoVertex{});
        dst.wIndices.assign(src->dwIndexCount, 0);
        // Zero counts pass null pointers rather than pointers into empty vectors.
        CSurfaceBufferPair pair{vertices.empty() ? nullptr : vertices.data(),
                                dst.wIndices.empty() ? nullptr : dst.wIndices.data()};
        if (!model->ReadSurfaceData(s, &pair)) {
            DebugPrintf("*** LoadModelMesh() : ERROR ! bad data in surface %d of %s \n", s, model->GetPath());
            // The failed surface loses its index list and gets no positions; the loop stops, so
            // later surfaces keep only their header fields.
            dst.wIndices.clear();
            ok = 0;
            break;
        }
        // Only x, y and z of each read vertex are kept.
        dst.vPositions.resize(vertices.size());
        for (size_t v = 0; v < vertices.size(); ++v)
            dst.vPositions[v] = dx::Vector3(vertices[v].x, vertices[v].y, vertices[v].z);
    }
    // Reached on success and on a failed surface alike, so the data opened above is always closed.
    model->CloseVertexData();
    return ok;
}
