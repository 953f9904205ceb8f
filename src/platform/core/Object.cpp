/*
 * Each object takes the next id, counting from 1, and holds one reference on its cell until it is
 * destroyed.
 */
#include "platform/core/Object.h"

namespace platform {

namespace {
uint64_t g_nextInstanceId = 1;
}

void Lifeline::Release() {
    if (--refs == 0) delete this;
}

Object::Object() : lifeline_(new Lifeline{this, 1}), instanceId_(g_nextInstanceId++) {}

Object::~Object() {
    lifeline_->target = nullptr;
    lifeline_->Release();
}

}  // namespace platform
