// The component base with its ownership rules, and the event types that components raise.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace toolkit {

// The base of every component: it has a name and an owner, and it destroys the components it owns, the last
// created first. A component with an owner is made with new and belongs to that owner from then on.
class TComponent {
public:
    explicit TComponent(TComponent* AOwner);
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    // Destroys what is still owned, then leaves the owner's list.
    virtual ~TComponent();

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);

    // The owned components in the order they were created.
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const;

protected:
    // Destroys the owned components, the last created first; for an owner that must see them gone before it tears
    // down its own parts.
    void DestroyComponents();

private:
    void RemoveComponent(TComponent* component);

    TComponent* owner_;
    std::string name_;
    std::vector<TComponent*> components_;
};

// A handler together with the object it belongs to; raised only when assigned. The object tells whether a
// handler is still the one some component installed.
template <typename... Args>
class TEvent {
public:
    TEvent() = default;
    TEvent(const void* object, std::function<void(Args...)> code) : object_(object), code_(std::move(code)) {}
    template <typename T>
    TEvent(T* object, void (T::*method)(Args...))
        : TEvent(object, [object, method](Args... args) { (object->*method)(args...); }) {}

    explicit operator bool() const noexcept { return static_cast<bool>(code_); }
    const void* Object() const noexcept { return object_; }
    void operator()(Args... args) const { code_(args...); }

private:
    const void* object_ = nullptr;
    std::function<void(Args...)> code_;
};

enum TMouseButton : std::uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

enum TShiftFlag : std::uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };

// The keys and mouse buttons held down with a mouse event, as a set of TShiftFlag bits.
class TShiftState {
public:
    constexpr TShiftState() = default;
    constexpr TShiftState(TShiftFlag flag) : bits_(flag) {}

    constexpr bool Contains(TShiftFlag flag) const { return (bits_ & flag) != 0; }
    constexpr std::uint8_t Bits() const { return bits_; }
    constexpr TShiftState operator|(TShiftState other) const { return TShiftState(bits_ | other.bits_); }
    constexpr TShiftState& operator|=(TShiftState other) {
        bits_ |= other.bits_;
        return *this;
    }
    friend constexpr bool operator==(TShiftState, TShiftState) = default;

private:
    constexpr explicit TShiftState(int bits) : bits_(static_cast<std::uint8_t>(bits)) {}
    std::uint8_t bits_ = 0;
};

constexpr TShiftState operator|(TShiftFlag a, TShiftFlag b) { return TShiftState(a) | b; }

// Sender is always the component that raises the event.
using TNotifyEvent = TEvent<TComponent*>;
using TMouseEvent = TEvent<TComponent*, TMouseButton, TShiftState, std::int32_t, std::int32_t>;
using TMouseMoveEvent = TEvent<TComponent*, TShiftState, std::int32_t, std::int32_t>;

}  // namespace toolkit
