#pragma once

// The silent abort ends the running event handler and everything it called:
// every handler of the bill windows runs through here, so a refusal that has
// shown its message leaves the window as it was.

#include "platform/app/AppError.h"

#include <utility>

template <typename Handler> bool RunGuarded(Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const platform::SilentAbort &) {
        return false;
    }
}
