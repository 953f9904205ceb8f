#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// Body points at which suspects aim their sight tests; on the player and on each officer.
// The sight test uses the first three.
class CheckPoints : public platform::Component {
public:
    std::vector<platform::Ref<platform::Transform>> points;
};
