/*
 * Cleans the fill amount on entry: 1.3 is stored as 1, NaN as 0.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace platform {

void Image::SetFillAmount(float amount) { fillAmount_ = std::isfinite(amount) ? Mathf::Clamp01(amount) : 0.0f; }

}  // namespace platform
