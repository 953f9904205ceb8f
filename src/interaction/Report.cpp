#include "interaction/Report.h"
