/*
 * Carries changes of a form's controls to whoever listens. A Component setter stores the value and
 * calls Changed, which goes through the owning Form's Notify to its onChange handler; a component
 * without an owner changes silently. Many setters return early when the value is the same, which
 * spares needless redraws. Form also creates the components and finds them by name.
 */
#include "form.h"

#include <cstdio>
#include <cstdlib>

namespace korvex {

void Component::Changed()
{
    if (owner_) owner_->Notify(*this);
}

void Component::SetCaption(std::string text)
{
    if (text == caption_) return;
    caption_ = std::move(text);
    Changed();
}

void Component::SetColour(Colour c)
{
    if (c == colour_) return;
    colour_ = c;
    Changed();
}

void Component::SetBevel(Bevel b)
{
    if (b == outerBevel) return;
    outerBevel = b;
    Changed();
}

void Component::SetEnabled(bool on)
{
    if (on == enabled_) return;
    enabled_ = on;
    Changed();
}

void Component::SetHint(std::string text)
{
    hint_ = std::move(text);
    Changed();
}

void Component::SetFont(Font f)
{
    font_ = std::move(f);
    Changed();
}

void Component::SetText(std::string t)
{
    text_ = std::move(t);
    // A shorter text pulls the caret back to its end, so the offset never points past the text.
    if (caret_ > static_cast<int>(text_.size())) caret_ = static_cast<int>(text_.size());
    Changed();
}

void Component::SetCaret(int pos)
{
    if (pos < 0) pos = 0;
    if (pos > static_cast<int>(text_.size())) pos = static_cast<int>(text_.size());
    if (pos == caret_) return;
    caret_ = pos;
    Changed();
}

void Component::SetRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    Changed();
}

void Component::SetPosition(int pos)
{
    if (pos == position_) return;
    position_ = pos;
    Changed();
}

void Component::SetTimerEnabled(bool on)
{
    if (on == timerEnabled_) return;
    timerEnabled_ = on;
    Changed();
}

void Component::SetChecked(bool on)
{
    if (on == checked_) return;
    checked_ = on;
    // This button is already checked when the others are cleared, and its own notification comes
    // last.
    if (on && cls == ComponentClass::RadioButton && owner_) owner_->UncheckGroupOf(*this);
    Changed();
}

void Component::SetPageIndex(int index)
{
    if (index == pageIndex_) return;
    pageIndex_ = index;
    Changed();
}

Form::Form(std::string name) : name_(std::move(name)) {}

// The owner is set here, so from now on the setters notify; the Init functions can still fill in
// the definition quietly.
Component& Form::Add(std::string name, ComponentClass cls, std::string parent)
{
    Component& c = components_.emplace_back();
    c.name = std::move(name);
    c.cls = cls;
    c.parent = std::move(parent);
    c.owner_ = this;
    return c;
}

// Searches in the order of adding, so the first of two equal names wins; nullptr if there is none.
Component* Form::Find(std::string_view name)
{
    for (Component& c : components_)
        if (c.name == name) return &c;
    return nullptr;
}

const Component* Form::Find(std::string_view name) const
{
    for (const Component& c : components_)
        if (c.name == name) return &c;
    return nullptr;
}

// For names that must exist: an unknown one is reported on stderr and ends the program, so callers
// need no null check.
Component& Form::Get(std::string_view name)
{
    Component* c = Find(name);
    if (!c) {
        std::fprintf(stderr, "form %s has no component %.*s\n", name_.c_str(), static_cast<int>(name.size()),
                     name.data());
        std::abort();
    }
    return *c;
}

void Form::Notify(Component& c)
{
    if (onChange) onChange(c);
}

void Form::UncheckGroupOf(Component& c)
{
    for (Component& other : components_) {
        if (&other == &c || other.cls != ComponentClass::RadioButton) continue;
        if (other.parent != c.parent || other.group != c.group || !other.checked_) continue;
        // Written directly, not through SetChecked, and announced here; buttons already clear were
        // skipped above and cause no notification.
        other.checked_ = false;
        Notify(other);
    }
}

} // namespace korvex
