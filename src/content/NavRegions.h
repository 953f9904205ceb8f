#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace content {

// The baked navigation mesh cut into its regions: triangles that share a vertex belong to one
// region, so each walled room is a region of its own and the doorways' links are what join
// them. Built from the mesh surface the navigation hands out for drawing (three vertices per
// triangle); the level checks and the preview read it.
class NavRegions {
public:
    explicit NavRegions(const std::vector<platform::Vector3>& triangles);

    int count() const { return static_cast<int>(areas_.size()); }
    // Horizontal area of a region, square metres.
    float Area(int region) const { return areas_[static_cast<size_t>(region)]; }
    // A point of the region (the centre of its largest triangle), for naming it in a message.
    platform::Vector3 Landmark(int region) const { return landmarks_[static_cast<size_t>(region)]; }

    // The region under a point: a triangle within reach horizontally of it and within climb
    // vertically; the closest one when several are. -1 when none is.
    int At(platform::Vector3 point, float reach, float climb) const;
    // The region of each triangle, in the navigation's order.
    const std::vector<int>& TriangleRegions() const { return regionOf_; }

private:
    const std::vector<platform::Vector3>& triangles_;
    std::vector<int> regionOf_;
    std::vector<float> areas_;
    std::vector<platform::Vector3> landmarks_;
};

}  // namespace content
