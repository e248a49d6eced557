#pragma once
// A platform service used through an interface: the real one unless a test has
// installed a replacement.
namespace fw {

template <class Interface, class Real>
class ServiceSlot {
public:
    Interface& get() { return installed_ ? *installed_ : real(); }
    // nullptr puts the real service back.
    void install(Interface* service) { installed_ = service; }

private:
    static Interface& real()
    {
        static Real service;  // made on first use, after the application object
        return service;
    }
    Interface* installed_ = nullptr;
};

}  // namespace fw
