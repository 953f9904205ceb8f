#include "platform/core/MessageTable.h"

namespace platform {

const MessageTable::Entry* MessageTable::Find(std::string_view name) const {
    for (const MessageTable* table = this; table; table = table->base_)
        for (const Entry& e : table->entries_)
            if (e.name == name) return &e;
    return nullptr;
}

}  // namespace platform
