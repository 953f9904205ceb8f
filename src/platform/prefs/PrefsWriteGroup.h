#pragma once

namespace platform {

class PrefsStore;

// Several preference writes that land together or not at all: a purchase spends the dollars
// and records the item in one go, so a crash between the two can never keep one without the
// other.
//
//     PrefsWriteGroup group(store);
//     store.SetInt("Dollars", dollars);
//     store.SetInt("M16L", 1);
//     if (!group.Commit()) { ... nothing was written ... }
//
// Writes made while the group is open are seen by reads at once, and reach the file only on
// Commit. A group destroyed without Commit drops them. A group opened inside another one
// joins it: its Commit only reports whether the outer group can still commit, and dropping
// it makes the outer group fail too. Once any write of a group fails, the group can only be
// dropped and Commit returns false.
class PrefsWriteGroup {
public:
    explicit PrefsWriteGroup(PrefsStore& store);
    // With no store (none installed in Prefs), the group does nothing and Commit returns false.
    explicit PrefsWriteGroup(PrefsStore* store);
    ~PrefsWriteGroup();
    PrefsWriteGroup(const PrefsWriteGroup&) = delete;
    PrefsWriteGroup& operator=(const PrefsWriteGroup&) = delete;

    // True when every write of the group is committed and synced (for an inner group: when
    // the outer group can still commit them). A second call returns false.
    bool Commit();

    // Still open: neither committed nor dropped.
    bool IsOpen() const { return open_; }

private:
    PrefsStore* store_ = nullptr;
    bool open_ = false;
};

}  // namespace platform
