#pragma once

#include "component.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace korvex {

// A window described as data: its caption, client size and the components it owns, in the fixed
// order of its definition. Components never move in memory, so references to them stay valid.
class Form {
public:
    explicit Form(std::string name);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }

    std::string caption;
    int clientWidth = 0;
    int clientHeight = 0;
    int left = 0, top = 0; // initial position; centred when `centred` is set
    bool centred = false;
    bool toolWindow = false; // small caption, fixed size
    bool closeBox = true;
    Font font;

    // Appends a component; the returned reference stays valid for the life of the form.
    Component& Add(std::string name, ComponentClass cls, std::string parent = {});

    // The component of that name, or nullptr.
    Component* Find(std::string_view name);
    const Component* Find(std::string_view name) const;
    // The component of that name; the name must exist (a definition error otherwise aborts).
    Component& Get(std::string_view name);

    // Components in ownership order.
    std::deque<Component>& components() { return components_; }
    const std::deque<Component>& components() const { return components_; }

    // Key events of the form, with the Windows virtual-key code (which the handler may change) and the
    // modifiers. Bound by the logic; the window layer delivers every key-down and key-up here.
    std::function<void(std::uint16_t& key, ShiftState shift)> onKeyDown;
    std::function<void(std::uint16_t& key, ShiftState shift)> onKeyUp;

    // Refills the form from the trainer's state. The logic calls it right before it shows the form
    // modally (through Platform::ShowModal); calling it once more is harmless.
    std::function<void()> onShow;

    // Called after any visible property of a component changed (the window layer redraws it).
    std::function<void(Component&)> onChange;

private:
    friend class Component;
    void Notify(Component& c);
    void UncheckGroupOf(Component& c);

    std::string name_;
    std::deque<Component> components_;
};

} // namespace korvex
