#pragma once

#include <memory>
#include <string>

namespace tessarine {

// Whether a JACK port is still the one that was opened. A device unplugged and plugged in again
// between two looks comes back under the same name (and often in the same slot), so the name
// cannot tell; the server's unregistration notice can, however short the gap.
class JackPortWatch
{
public:
    // One port as it was when watched; gone() turns true once the server unregistered it.
    class Token
    {
    public:
        virtual ~Token() = default;
        virtual bool gone() const = 0;
    };

    // Watches the port named `name` (as JACK names it, "client:port"); null when the server or
    // the port cannot be reached, in which case the name alone has to do.
    static std::shared_ptr<Token> watch(const std::string& name);
};

} // namespace tessarine
