#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace QuillGames::QATools
{

// The name a parameter's type goes by in the panel: the five kinds a text field can give, else the type's own.
template <class T> std::string QAToolsTypeName()
{
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, std::string>)
        return "String";
    else if constexpr (std::is_same_v<U, float>)
        return "Single";
    else if constexpr (std::is_same_v<U, int32_t>)
        return "Int32";
    else if constexpr (std::is_same_v<U, bool>)
        return "Boolean";
    else if constexpr (std::is_same_v<U, double>)
        return "Double";
    else
        return typeid(U).name();
}

// A QA operation: its name for messages, its parameters' type names, and a call with one value per parameter
// (each of the parameter's exact type) that answers what the operation returns (empty for none). A call with
// the wrong number or types of values throws std::invalid_argument.
struct QAToolsMethod
{
    std::string name;
    std::vector<std::string> parameterTypes;
    std::function<std::any(std::vector<std::any>)> call;
};

namespace detail
{
template <class R, class... A, class F, size_t... I>
std::any CallWith(F& function, std::vector<std::any>& values, std::index_sequence<I...>)
{
    if (values.size() != sizeof...(A))
        throw std::invalid_argument("expects " + std::to_string(sizeof...(A)) + " arguments, got " +
                                    std::to_string(values.size()));
    auto take = [&values]<class P>(size_t index) -> std::remove_cvref_t<P>
    {
        auto* value = std::any_cast<std::remove_cvref_t<P>>(&values[index]);
        if (!value)
            throw std::invalid_argument("argument " + std::to_string(index + 1) + " is not a " +
                                        QAToolsTypeName<P>());
        return std::move(*value);
    };
    if constexpr (std::is_void_v<R>)
    {
        function(take.template operator()<A>(I)...);
        return {};
    }
    else
        return std::any(function(take.template operator()<A>(I)...));
}
} // namespace detail

// An operation of the signature R(A...) from anything callable so (a function, a lambda).
template <class Signature> struct MethodOf;
template <class R, class... A> struct MethodOf<R(A...)>
{
    template <class F> static QAToolsMethod Make(std::string name, F function)
    {
        QAToolsMethod method;
        method.name = std::move(name);
        (method.parameterTypes.push_back(QAToolsTypeName<A>()), ...);
        method.call = [function = std::move(function)](std::vector<std::any> values) mutable
        { return detail::CallWith<R, A...>(function, values, std::index_sequence_for<A...>{}); };
        return method;
    }
};

template <class R, class... A> QAToolsMethod StaticMethod(std::string name, R (*function)(A...))
{
    return MethodOf<R(A...)>::Make(std::move(name), function);
}

template <class Signature, class F> QAToolsMethod Method(std::string name, F function)
{
    return MethodOf<Signature>::Make(std::move(name), std::move(function));
}

} // namespace QuillGames::QATools
