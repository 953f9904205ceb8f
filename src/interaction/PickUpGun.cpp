#include "interaction/PickUpGun.h"
