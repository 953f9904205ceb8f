#pragma once

#include "platform/core/Component.h"

// A suspect's radio report: offered once the suspect is arrested. Reporting comes with the
// arrests.
class Report : public platform::Component {
public:
    bool canInteract = false;
};
