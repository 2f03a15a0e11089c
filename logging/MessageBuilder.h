#pragma once
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>

namespace Vestra::FilteredLogger {

template <typename F>
concept MessageBuilderFunction = std::invocable<F&> && std::convertible_to<std::invoke_result_t<F&>, std::string>;

// A borrowed function that makes a message's text, called only for outputs that accept the
// message. It refers to the caller's callable, so it lives only for the logging call.
class MessageBuilder {
public:
    template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, MessageBuilder> && MessageBuilderFunction<F>)
        MessageBuilder(F&& function)  // NOLINT(google-explicit-constructor): used as a parameter type
        : m_Function(const_cast<void*>(static_cast<const void*>(std::addressof(function)))),
          m_Call([](void* f) -> std::string { return std::string((*static_cast<std::remove_reference_t<F>*>(f))()); }) {
    }

    std::string operator()() const { return m_Call(m_Function); }

private:
    void* m_Function;
    std::string (*m_Call)(void*);
};

}  // namespace Vestra::FilteredLogger
