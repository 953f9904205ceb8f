#pragma once

#include "platform/core/Component.h"

// A civilian, as far as body parts name it. Its behaviour comes with the civilians.
class Hostage : public platform::Component {};
