#include "platform/render/MeshFilter.h"

namespace platform {

Mesh& MeshFilter::mesh() {
    if (!instance_ || sharedMesh != instance_) {
        instance_ = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
        if (sharedMesh) instance_->name += " (Instance)";
        instance_->isStatic = false;  // this copy is made to be changed
        sharedMesh = instance_;
    }
    return *instance_;
}

}  // namespace platform
