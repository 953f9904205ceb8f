#include "platform/render/MeshFilter.h"

namespace platform {

Mesh& MeshFilter::mesh() {
    if (!instance_ || sharedMesh != instance_) {
        instance_ = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
        if (sharedMesh) instance_->name += " (Instance)";
        sharedMesh = instance_;
    }
    return *instance_;
}

}  // namespace platform
