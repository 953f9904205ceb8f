#include "suspects/RagdollBones.h"
