#pragma once
// The one pointer shape of the whole window: set by a handler, it holds over every control
// until a handler sets it again. None gives each control its own pointer back.

namespace kp::ui {

enum class Pointer { None, Hand, IBeam };

class PointerShape {
public:
    PointerShape() = default;
    PointerShape(const PointerShape&) = delete;
    PointerShape& operator=(const PointerShape&) = delete;
    ~PointerShape() { set(Pointer::None); }

    void set(Pointer shape);
    Pointer current() const { return current_; }

private:
    Pointer current_ = Pointer::None;
};

}  // namespace kp::ui
