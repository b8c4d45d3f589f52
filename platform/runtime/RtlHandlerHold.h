#pragma once
// THandlerHold: takes an event handler (a std::function member such as OnChange) away for the
// length of a scope and gives it back when the scope ends, also when an exception leaves it;
// QSignalBlocker's job for the kit's std::function event handlers.
//
//     {
//         const THandlerHold quiet(props.OnChange);
//         props.SetColorScale(c); // reports nothing
//     }

#include <utility>

template <class F> class THandlerHold {
public:
    explicit THandlerHold(F& handler) : FHandler(handler), FHeld(std::move(handler)) {
        handler = nullptr;
    }
    // Whatever was assigned to the handler meanwhile is replaced by the held one.
    ~THandlerHold() { FHandler = std::move(FHeld); }

    THandlerHold(const THandlerHold&) = delete;
    THandlerHold& operator=(const THandlerHold&) = delete;

private:
    F& FHandler;
    F FHeld;
};
