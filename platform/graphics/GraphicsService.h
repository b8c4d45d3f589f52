#pragma once
// A process-wide service that tests replace (the printer, the clipboard): made as TDefault on
// first use, replaced with Set, which hands back the previous one (null before first use).

#include <memory>
#include <utility>

template <class T, class TDefault> class TReplaceableService {
public:
    static T* Get() {
        auto& slot = Slot();
        if (!slot)
            slot = std::make_unique<TDefault>();
        return slot.get();
    }
    static std::unique_ptr<T> Set(std::unique_ptr<T> service) {
        std::swap(Slot(), service);
        return service;
    }

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> slot;
        return slot;
    }
};
