#include "platform/gfx/backend.h"

namespace gfx {

namespace {
class GLBackend : public Backend {
public:
    bool IsNull() const override { return false; }
    HRESULT Init(void*, const PresentParameters&) override { return ERR_NOTAVAILABLE; }
    HRESULT Reset(const PresentParameters&) override { return ERR_NOTAVAILABLE; }
    HRESULT Clear(const DeviceState&, DWORD, const Rect*, DWORD, COLOR, float, DWORD) override { return ERR_NOTAVAILABLE; }
    HRESULT Present() override { return ERR_NOTAVAILABLE; }
    HRESULT Draw(const DeviceState&, const DrawCall&) override { return ERR_NOTAVAILABLE; }
};
}  // namespace

std::unique_ptr<Backend> MakeGLBackend() { return std::make_unique<GLBackend>(); }

}  // namespace gfx
