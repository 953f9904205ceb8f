/*
 * Searches a class's own table before its bases, so a derived entry hides a base entry of that
 * name.
 */
#include "platform/core/MessageTable.h"

namespace platform {

const MessageTable::Entry* MessageTable::Find(uint32_t id) const {
    if (id == 0) return nullptr;
    for (const MessageTable* table = this; table; table = table->base_)
        for (const Entry& e : table->entries_)
            if (e.id == id) return &e;
    return nullptr;
}

}  // namespace platform
