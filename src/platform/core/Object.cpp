#include "platform/core/Object.h"

namespace platform {

namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : lifeline_(new Lifeline{this, 1}), instanceId_(g_nextInstanceId++) {}

Object::~Object() {
    lifeline_->target = nullptr;
    lifeline_->Release();
}

}  // namespace platform
