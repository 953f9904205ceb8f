#pragma once

#include "platform/assets/AssetReader.h"

namespace platform {

// One component's editor values as a loaded asset holds them. Check reads the object into a
// scratch component, so a bad value fails the file at load along with the rest of it; ApplyTo
// reads the same checked object again into each real component the asset builds. The asset
// keeps the checked object rather than a second copy of every field.
template <class T>
class CheckedFields {
public:
    using ReadFn = void (*)(const AssetReader& object, T& target);

    void Check(const AssetReader& object, ReadFn read) {
        T scratch;
        read(object, scratch);
        object_ = object;
        read_ = read;
    }

    void ApplyTo(T& target) const {
        if (read_) read_(object_, target);
    }

private:
    AssetReader object_;
    ReadFn read_ = nullptr;
};

}  // namespace platform
