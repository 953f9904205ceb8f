#include "interaction/HostileInteraction.h"
