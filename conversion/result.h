#pragma once

#include <utility>
#include <variant>

namespace conversion {

// The value of an operation that can fail, or why it failed. The core reports
// failures this way and never throws, so a caller cannot overlook one by
// forgetting a try block, and a failure can be shown to the user as it is.
template <typename Value, typename Failure> class [[nodiscard]] Result
{
public:
    Result(Value value)
        : state_(std::in_place_index<0>, std::move(value))
    { }
    Result(Failure failure)
        : state_(std::in_place_index<1>, std::move(failure))
    { }

    [[nodiscard]] bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only to be called when ok(), and failure() only when not.
    [[nodiscard]] const Value &value() const { return std::get<0>(state_); }
    [[nodiscard]] const Failure &failure() const { return std::get<1>(state_); }

private:
    std::variant<Value, Failure> state_;
};

} // namespace conversion
