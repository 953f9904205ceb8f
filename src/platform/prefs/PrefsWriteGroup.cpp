#include "platform/prefs/PrefsWriteGroup.h"

#include "platform/prefs/PrefsStore.h"

namespace platform {

PrefsWriteGroup::PrefsWriteGroup(PrefsStore& store) : PrefsWriteGroup(&store) {}

PrefsWriteGroup::PrefsWriteGroup(PrefsStore* store) : store_(store) {
    if (store_ == nullptr) return;
    // Even when the transaction cannot start, the group counts as open: the store then
    // refuses its writes instead of letting each of them commit on its own.
    store_->BeginGroup();
    open_ = true;
}

PrefsWriteGroup::~PrefsWriteGroup() {
    if (open_) store_->AbandonGroup();
}

bool PrefsWriteGroup::Commit() {
    if (!open_) return false;
    open_ = false;
    return store_->CommitGroup();
}

}  // namespace platform
