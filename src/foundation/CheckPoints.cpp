#include "foundation/CheckPoints.h"
