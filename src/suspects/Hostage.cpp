#include "suspects/Hostage.h"
