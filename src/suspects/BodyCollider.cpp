#include "suspects/BodyCollider.h"
